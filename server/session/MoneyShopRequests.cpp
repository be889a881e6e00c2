// Egg adoption, buying and enlarging habitats, and the cash and gold shops.
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"

#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDragons.h"
#include "server/db/DBHabitats.h"
#include "server/session/NewDragon.h"
#include "server/session/PlayerChange.h"
#include "server/user/BrisaleUser.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// Each call returns the one shared instance by reference, so the requests below read the same game
// data without keeping a pointer of their own.
cGameManager& MoneyShopGame()
{
    return *cSingleTone<cGameManager>::GetInstance();
}

// Turns a price label into cash: a label of 1.99 costs 199 cash.
constexpr double kCashPerPriceUnit = 100.0;

} // namespace

// Only reads, so it can run before anything is charged. `place` is written on the last path alone;
// after a nonzero return it still holds whatever the caller put there.
std::uint32_t FindNewDragonPlace(cBrisaleUser& user, HabitatSlot& place)
{
    std::vector<HabitatSlot> free;
    if (!user.GetDragonHabitatEmptyListAll(free)) {
        return eBRPE_PROCESS_ERROR;
    }
    // The count is read from the database, while the free positions come from the user object.
    std::uint32_t dragons = 0;
    if (!DB::GetDragonSize(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), dragons)) {
        return eBRPE_PROCESS_ERROR;
    }
    // Every dragon row travels in the character load, so their number is bounded.
    if (free.empty() || dragons >= kMaxDragons) {
        // Two shortages share this code: no free position, or a row count already at the bound. A
        // character with kMaxDragons rows is therefore refused even when a habitat still has room.
        return eBRPE_HABITAT_FULL;
    }
    place = free.front();
    return 0;
}

// Must run inside the caller's transaction: the row has to disappear again if a later step fails.
// `out` is both the record to store and the one the caller goes on using, so it is valid only when
// true is returned.
bool CreateReferenceDragon(cBrisaleUser& user, const ReferencePetInfo& reference, const HabitatSlot& place,
                           DragonInfo& out)
{
    // Cleared first, so that nothing left in the caller's record reaches the stored row; what is
    // not set below keeps its default.
    out = DragonInfo{};
    out.user_habitat_id = place.habitat_id;
    out.habitat_idx = static_cast<std::int16_t>(place.slot_idx);
    out.type = reference.type;
    out.genome = reference.genome;
    return DB::CreateDragon(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), out);
}

// Refuses whatever can be refused by reading alone, then draws a reference dragon, and only then
// opens the transaction that charges the price and stores the dragon.
bool cBrisaleSession::AdoptionEggReq(cStdPacket& request, Msg::AdoptionEggReq& body)
{
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    EggSellInfo price;
    // The pet type must be known to the game data and also have a price for this user. The price
    // is taken from the server's side, never from the request.
    if (MoneyShopGame().FindPetInfo(body.pet_type) == nullptr || !m_user->GetEggSellInfo(body.pet_type, price)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // A price of 0 or less means the egg is not sold for that currency, and the same test decides
    // below whether it is charged. For 500 gold and 0 cash, 499 gold is refused, 500 passes, and
    // SpentCash is not called.
    if (price.gold > 0 && price.gold > m_user->GetPlayerInfo().gold) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    if (price.cash > 0 && price.cash > m_user->GetUserInfo().cash) {
        return Fail(request, eBRPE_NOT_ENOUGH_CASH);
    }
    HabitatSlot place;
    if (const std::uint32_t refused = FindNewDragonPlace(*m_user, place); refused != 0) {
        return Fail(request, refused);
    }
    std::vector<std::uint16_t> ids;
    // The empty list has to be refused here, because the draw below divides by its size.
    if (!DB::GetReferencePetIDList(body.pet_type, ids) || ids.empty()) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    ReferencePetInfo reference;
    // The remainder keeps the index inside the list: with 3 ids and a draw of 7 the index is 1.
    // The cast comes first, so the remainder is unsigned.
    const std::uint16_t drawn = ids[static_cast<std::size_t>(GameRandom().Next()) % ids.size()];
    if (!DB::GetReferencePetInfo(drawn, reference)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }

    // Both records are copied before the first change: the player's holds the gold, the user's the
    // cash.
    const PlayerInfo before = m_user->GetPlayerInfo();
    const UserInfo userBefore = m_user->GetUserInfo();
    DragonInfo dragon;
    // Kept apart from `ok`, because the commit can still fail after the dragon has joined the user
    // object, and only then must it be taken out again.
    bool added = false;
    bool ok = false;
    {
        // The inner block ends the transaction's lifetime before the failure branch starts to
        // restore memory.
        DB::cTransaction transaction;
        // The chain stops at its first failure, so the dragon is not created unless the whole
        // price was taken, and it joins the user object only once its row is stored.
        ok = transaction.IsActive() && (price.gold <= 0 || m_user->SpentGold(price.gold)) &&
             (price.cash <= 0 || m_user->SpentCash(price.cash)) &&
             CreateReferenceDragon(*m_user, reference, place, dragon) && m_user->AddDragonInfo(dragon);
        added = ok;
        ok = ok && transaction.Commit();
    }
    if (!ok) {
        // The database was rolled back; memory follows it.
        if (added) {
            m_user->DeleteDragon(dragon.id);
        }
        m_user->SetPlayerInfo(before);
        m_user->SetUserInfo(userBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request, Msg::AdoptionEggAns{m_user->GetPlayerInfo().gold, m_user->GetUserInfo().cash, dragon});
}

// Charges the price, adds the habitat row and reloads the habitat list as one change. The reply
// carries the list as read back, so the client sees the stored rows.
bool cBrisaleSession::BuyHabitatReq(cStdPacket& request, Msg::BuyHabitatReq& body)
{
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    HabitatInfo kind;
    if (!MoneyShopGame().GetDragonHabitat(body.habitat_kind, kind)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (kind.gold > 0 && kind.gold > m_user->GetPlayerInfo().gold) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    if (kind.cash > 0 && kind.cash > m_user->GetUserInfo().cash) {
        return Fail(request, eBRPE_NOT_ENOUGH_CASH);
    }
    // Every habitat travels in the character load, so their number is bounded.
    if (m_user->GetDragonHabitatList().size() >= kMaxHabitats) {
        return Fail(request, eBRPE_HABITAT_FULL);
    }

    // ChangePlayerInTransaction restores the player's record only; cash and habitats are outside
    // it, so this method saves and restores them itself.
    const UserInfo userBefore = m_user->GetUserInfo();
    const std::vector<DragonHabitat> habitatsBefore = m_user->GetDragonHabitatList();
    // Declared outside the change because the reply needs the list after the commit.
    std::vector<DragonHabitat> habitats;
    if (!ChangePlayerInTransaction(*m_user, [&] {
            return (kind.gold <= 0 || m_user->SpentGold(kind.gold)) &&
                   (kind.cash <= 0 || m_user->SpentCash(kind.cash)) &&
                   DB::AddUserDragonHabitat(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(),
                                            body.habitat_kind) &&
                   DB::GetUserDragonHabitatList(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(),
                                                habitats) &&
                   m_user->SetDragonHabitatList(habitats);
        })) {
        // Also runs when the change stopped before the list was replaced; it then writes back the
        // same list, which changes nothing.
        m_user->SetDragonHabitatList(habitatsBefore);
        m_user->SetUserInfo(userBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request, Msg::BuyHabitatAns{m_user->GetPlayerInfo().gold, m_user->GetUserInfo().cash, habitats});
}

bool cBrisaleSession::DragonHabitatAdditionReq(cStdPacket& request, Msg::DragonHabitatAdditionReq& body)
{
    DragonHabitat habitat;
    if (m_user == nullptr || !m_user->GetDragonHabitatByID(body.habitat_id, habitat)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    HabitatInfo kind;
    // Two ids are in play: habitat.habitat_id is the kind, looked up in the game data, while
    // habitat.id names the character's own habitat in the write below.
    if (!MoneyShopGame().GetDragonHabitat(habitat.habitat_id, kind)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Wide sum: a unit near the top of the range must not wrap past the cap.
    if (static_cast<std::uint64_t>(habitat.slot_size) + kind.addition_space_unit > kind.max_size) {
        // Reaching the cap exactly is allowed. With a unit of 4 and a cap of 12, a size of 8 grows
        // to 12, while a size of 10 is refused.
        return Fail(request, eBRPE_HABITAT_FULL);
    }
    if (m_user->GetPlayerInfo().gold < kind.addition_gold) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    if (m_user->GetUserInfo().cash < kind.addition_cash) {
        return Fail(request, eBRPE_NOT_ENOUGH_CASH);
    }

    const UserInfo userBefore = m_user->GetUserInfo();
    const DragonHabitat habitatBefore = habitat;
    // The database is given the increment and the user object the whole enlarged record, so this
    // sum must use the same unit as the write.
    habitat.slot_size += kind.addition_space_unit;
    if (!ChangePlayerInTransaction(*m_user, [&] {
            return (kind.addition_gold <= 0 || m_user->SpentGold(kind.addition_gold)) &&
                   (kind.addition_cash <= 0 || m_user->SpentCash(kind.addition_cash)) &&
                   DB::AddUserDragonHabitatSlot(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(),
                                                habitat.id, kind.addition_space_unit) &&
                   m_user->UpdateDragonHabitat(habitat);
        })) {
        m_user->UpdateDragonHabitat(habitatBefore);
        m_user->SetUserInfo(userBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request,
                      Msg::DragonHabitatAdditionAns{m_user->GetPlayerInfo().gold, m_user->GetUserInfo().cash, habitat});
}

bool cBrisaleSession::CashPurchaseReq(cStdPacket& request, Msg::CashPurchaseReq& body)
{
    CashShopInfo row;
    // The row is looked up to refuse an unknown shop id.
    if (m_user == nullptr || !MoneyShopGame().GetCashShopItem(body.shop_id, row)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Cash is bought outside the game: the shop only reports the balance.
    return SendAnswer(request, Msg::CashPurchaseAns{m_user->GetUserInfo().cash});
}

bool cBrisaleSession::CashExchangeReq(cStdPacket& request, Msg::CashExchangeReq& body)
{
    GoldShopInfo row;
    if (m_user == nullptr || !MoneyShopGame().GetGoldShopItem(body.shop_id, row)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Gold is paid for in cash: the row's price label counts in hundredths of
    // its unit, one cash each (the cash shop's rate), so gold never comes free.
    const double label = static_cast<double>(row.money);
    // Written as a negated comparison so that NaN is refused along with negative labels. The upper
    // bound keeps the price within 32 signed bits, which the cast in the change below relies on.
    if (!(label >= 0.0) || label * kCashPerPriceUnit > 2147483647.0) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Rounded, not truncated: a label such as 4.99 has no exact binary form, and its product may
    // land just under 499.
    const std::int64_t price = std::llround(label * kCashPerPriceUnit);
    if (price > m_user->GetUserInfo().cash) {
        return Fail(request, eBRPE_NOT_ENOUGH_CASH);
    }

    // Cash lies outside the record that ChangePlayerInTransaction restores, so a failed exchange
    // puts it back from this copy.
    const UserInfo userBefore = m_user->GetUserInfo();
    if (!ChangePlayerInTransaction(*m_user, [&] {
            return m_user->SpentCash(static_cast<std::int32_t>(price)) && (row.gold <= 0 || m_user->SaveGold(row.gold));
        })) {
        m_user->SetUserInfo(userBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request, Msg::CashExchangeAns{m_user->GetPlayerInfo().gold, m_user->GetUserInfo().cash});
}

} // namespace Lumra
