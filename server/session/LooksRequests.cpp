// The assistant's costume, the costume and hair dyes and the hairstyle.
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"
#include "server/db/DBCharacterKey.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameDraws.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/LooksMessages.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBConventions.h"
#include "server/db/DBCostumes.h"
#include "server/session/PlayerChange.h"
#include "server/user/BrisaleUser.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Lumra {

namespace {

// Handles a session's requests to change the assistant's looks: a costume put on or taken off, a
// costume or the hair dyed, and a new hairstyle. The dyes and the hairstyle are paid for and share
// one path: a price list comes from the game data, ChooseLook accepts or refuses the entry asked
// for, and PayForLook spends the gold and makes the change in one transaction. The choice is made
// before that transaction, so a refusal costs nothing. A costume change has no price; it opens its
// own transaction and puts the assistant's record back itself on failure.
cGameManager& LooksGame()
{
    return *cSingleTone<cGameManager>::GetInstance();
}

// What a paid look change settles on.
struct LookChoice {
    std::size_t index = 0; // the entry applied
    // The price of the entry asked for, even when a random draw applies another one.
    std::int32_t price = 0;
};

// The shared rules of the price lists: the last entry is the random one,
// rare entries come only from it, and the current look is not sold again.
// 0 and the choice, or the refusal code.
template <typename Entry>
std::uint32_t ChooseLook(const std::vector<Entry>& list, std::uint32_t listIndex, std::int32_t gold,
                         const std::function<bool(const Entry&)>& differs,
                         const std::function<bool(std::size_t&)>& drawRandom, LookChoice& out)
{
    // The bounds are tested before `rare`, so an empty list or a bad index never reaches
    // list[listIndex].
    if (list.empty() || listIndex >= list.size() || list[listIndex].rare) {
        return eBRPE_INVALID_VALUE;
    }
    const Entry& entry = list[listIndex];
    if (gold < entry.price) {
        return eBRPE_NOT_ENOUGH_GOLD;
    }
    // In a list of 5 entries, index 4 is the random one. It skips the differs test because its own
    // look is not what gets applied.
    const bool random = listIndex + 1 == list.size();
    if (!random && !differs(entry)) {
        return eBRPE_NOTHING_TO_DO;
    }
    // With index 4 asked at 300 gold and index 1 drawn, the user pays 300 and gets entry 1,
    // whatever entry 1 costs.
    out.price = entry.price;
    out.index = listIndex;
    // The draw overwrites out.index. A failed draw leaves `out` partly filled, so callers read it
    // only when the result is 0.
    if (random && !drawRandom(out.index)) {
        return eBRPE_PROCESS_ERROR;
    }
    return 0;
}

// A dye settled on: its price and the colour it gives.
struct DyeChoice {
    std::int32_t price = 0;
    std::uint32_t color = 0;
};

// A colour other than the one worn, named or drawn, that the user's gold
// pays for: 0, else the refusal code.
std::uint32_t ChooseDye(const cBrisaleUser& user, const std::vector<DyeOption>& list, std::uint32_t listIndex,
                        std::uint32_t current, DyeChoice& out)
{
    LookChoice choice;
    // Entry is named explicitly because it cannot be deduced from lambdas passed as std::function.
    const std::uint32_t refused = ChooseLook<DyeOption>(
        list, listIndex, user.GetPlayerInfo().gold, [&](const DyeOption& o) { return o.color != current; },
        [&](std::size_t& index) { return LooksGame().GetRandomDyeingIdx(list, current, index); }, choice);
    // The colour comes from the entry applied and the price from the entry asked for; `out` stays
    // untouched on a refusal.
    if (refused == 0) {
        out = {choice.price, list[choice.index].color};
    }
    return refused;
}

// The price paid and `change` made in one transaction; the player's and
// the assistant's records are put back when it fails.
template <typename Change> bool PayForLook(cBrisaleUser& user, std::int32_t price, Change&& change)
{
    // A copy, not a reference, so it still holds the old look after `change` has run.
    const AssistantInfo assistantBefore = user.GetAssistantInfo();
    // A free entry skips SpentGold. Otherwise the gold goes first, and a failed payment keeps
    // `change` from running.
    if (!ChangePlayerInTransaction(user, [&] { return (price == 0 || user.SpentGold(price)) && change(); })) {
        user.SetAssistantRecord(assistantBefore);
        return false;
    }
    return true;
}

} // namespace

bool cBrisaleSession::SetAssistantCostumeReq(cStdPacket& request)
{
    Msg::SetAssistantCostumeReq body;
    if (!ReadRequest(request, body) || m_user == nullptr) {
        return m_user == nullptr ? Fail(request, eBRPE_INVALID_VALUE) : false;
    }
    std::uint32_t held = 0;
    if (!m_user->GetInventoryItemID(body.slot_idx, body.inven_idx, held)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Zero stands for no item on either side, so it is refused by itself; otherwise a request for
    // item 0 would match a position that reports 0.
    if (body.item_id == 0 || held == 0 || held != body.item_id) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Only the character's own assistant, and a costume only in its own position.
    if (body.assistant_id != m_user->GetAssistantInfo().id) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Only putting a costume on needs the game data, to compare the costume's attribute with the
    // position asked for. Taking one off hands the attribute on to the delete call.
    if (body.take_off == 0) {
        CostumeItemInfo costume;
        if (!LooksGame().GetCostumeItemInfo(body.item_id, costume) || costume.costume_attribute != body.attribute) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
    }

    const AssistantInfo before = m_user->GetAssistantInfo();
    AssistantStatus status;
    bool ok = false;
    {
        // The braces end the transaction before `ok` is looked at, so the restore and the reply
        // come after it has closed.
        DB::cTransaction transaction;
        const auto [user, server, slot] = UserKey();
        // The chain stops at the first failure: the costume row is written, then
        // ApplyStatInEquipItem fills the status for the answer, and the commit comes last so that
        // nothing is kept unless both worked.
        ok = transaction.IsActive() &&
             (body.take_off != 0
                  ? DB::DeleteAssistantCostume(user, server, slot, body.assistant_id, body.attribute, body.item_id)
                  : DB::SetAssistantCostumeReq(user, server, slot, body.assistant_id, body.attribute, body.item_id,
                                               body.slot_idx, body.inven_idx)) &&
             m_user->ApplyStatInEquipItem(status) && transaction.Commit();
    }
    if (!ok) {
        m_user->SetAssistantRecord(before);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request, Msg::SetAssistantCostumeAns{status});
}

// Colours a costume lying in the inventory. The item named must be the one held at that position
// and must be a costume.
bool cBrisaleSession::DyeCostumeReq(cStdPacket& request, Msg::DyeCostumeReq& body)
{
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const InvenSlot& asked = body.item;
    std::uint32_t held = 0;
    if (!m_user->GetInventoryItemID(asked.slot_idx, asked.inven_idx, held)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (held == 0 || held != asked.item_id || !LooksGame().IsCostumeItem(held)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // The stored stack decides, not the count the request claims: dyeing
    // colours the whole position.
    InvenSlot item;
    // A stored stack of 3 is refused even when the request says 1.
    if (asked.count != 1 || !m_user->GetItemInfo(held, asked.slot_idx, asked.inven_idx, item) || item.count != 1) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    std::vector<DyeOption> list;
    if (!LooksGame().GetCostumeDyeingSet(m_user->GetAssistantStatus().level, held, list)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    DyeChoice dye;
    // The colour worn is read from the stored item, so the refusal of an unchanged colour does not
    // rest on the request.
    if (const std::uint32_t refused = ChooseDye(*m_user, list, body.list_index, item.dyeing_color, dye); refused != 0) {
        return Fail(request, refused);
    }
    const std::uint32_t color = dye.color;

    std::vector<CostumeSlot> equipment;
    // The equipment for the answer is read inside the transaction, so a failed read also undoes
    // the dye and the payment.
    if (!PayForLook(*m_user, dye.price, [&] {
            return m_user->DyeCostume(asked.slot_idx, asked.inven_idx, color) &&
                   DB::GetAssistantEquipInfo(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(),
                                             m_user->GetAssistantInfo().id, equipment);
        })) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const PlayerInfo& player = m_user->GetPlayerInfo();
    return SendLargeAnswer(request, Msg::DyeCostumeAns{player.inventory, player.gold, equipment, color});
}

bool cBrisaleSession::DyeHairReq(cStdPacket& request, Msg::DyeHairReq& body)
{
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const AssistantInfo& assistant = m_user->GetAssistantInfo();
    // The request must name the character and hair the assistant has now; one made for an earlier
    // hairstyle is refused before any price is looked at.
    if (body.char_id != assistant.char_id || body.hair_id != assistant.hair_id) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::vector<DyeOption> list;
    if (!LooksGame().GetHairDyeingSet(assistant.char_id, assistant.status.level, assistant.hair_id, list)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    DyeChoice dye;
    if (const std::uint32_t refused = ChooseDye(*m_user, list, body.list_index, assistant.hair_color, dye);
        refused != 0) {
        return Fail(request, refused);
    }
    const std::uint32_t color = dye.color;

    if (!PayForLook(*m_user, dye.price, [&] { return m_user->DyeHair(body.char_id, body.hair_id, color); })) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const PlayerInfo& player = m_user->GetPlayerInfo();
    return SendLargeAnswer(request, Msg::DyeHairAns{player.inventory, player.gold, color});
}

// Works like the hair dye, but calls ChooseLook directly because the list holds hairstyles rather
// than dyes. The hairstyle worn is taken from the assistant's record and serves both the differs
// test and the random draw.
bool cBrisaleSession::ChangingHairstyleReq(cStdPacket& request, Msg::ChangingHairstyleReq& body)
{
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const AssistantInfo& assistant = m_user->GetAssistantInfo();
    if (body.char_id != assistant.char_id) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::vector<HairStyleInfo> list;
    if (!LooksGame().GetHairStyleSet(assistant.char_id, assistant.status.level, list)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const std::uint16_t current = assistant.hair_id;
    LookChoice choice;
    const std::uint32_t refused = ChooseLook<HairStyleInfo>(
        list, body.list_index, m_user->GetPlayerInfo().gold,
        [&](const HairStyleInfo& h) { return h.hair_id != current; },
        [&](std::size_t& index) { return LooksGame().GetRandomHairStyleIdx(list, current, index); }, choice);
    if (refused != 0) {
        return Fail(request, refused);
    }
    // Looked up by the settled index, which may be a drawn entry, so a rare style can be reached
    // this way.
    const std::uint16_t hairId = list[choice.index].hair_id;

    if (!PayForLook(*m_user, choice.price, [&] { return m_user->ChangingHairstyle(body.char_id, hairId); })) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const PlayerInfo& player = m_user->GetPlayerInfo();
    return SendLargeAnswer(request, Msg::ChangingHairstyleAns{player.inventory, player.gold, hairId});
}

} // namespace Lumra
