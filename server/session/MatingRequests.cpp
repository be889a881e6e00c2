// Selective mating: a new dragon from two of the character's dragons.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/WorldRecords.h"
#include "gamedata/messages/MatingMessages.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDragons.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// What a failed mating transaction may have changed in memory: money, the
// dragon list (the child added, a parent gone with its last mating) and the
// decks a departing parent left.
struct MatingMemory {
    PlayerInfo player;
    UserInfo account;
    std::vector<DragonInfo> dragons;
    std::vector<DeckSlot> decks;

    // Copies the records one by one, since the dragons can only be walked by index and id here. An
    // index that yields no id is left out.
    explicit MatingMemory(cBrisaleUser& user)
        : player(user.GetPlayerInfo()), account(user.GetUserInfo()), decks(user.GetUserDeckList())
    {
        dragons.reserve(user.GetDragonCount());
        for (std::size_t i = 0; i < user.GetDragonCount(); ++i) {
            std::uint32_t id = 0;
            if (user.GetDragonID(static_cast<int>(i), id)) {
                // The id has just come from the user's own list, so the lookup is dereferenced
                // directly; the dragon is stored by value and outlives later changes to that list.
                dragons.push_back(*user.FindDragonInfo(id));
            }
        }
    }

    void Restore(cBrisaleUser& user) const
    {
        user.SetPlayerInfo(player);
        user.SetUserInfo(account);
        // The saved list replaces the current one as a whole, which drops an added child and
        // brings back a departed parent in one step.
        user.SetDragonInfo(dragons);
        user.SetUserDeckList(decks);
    }
};

} // namespace

// Breeds a child from two dragons for gold and cash. The parents, the price, the room and the
// matings left are checked before the snapshot and the transaction, so those refusals change
// nothing.
bool cBrisaleSession::CreatePetReq(cStdPacket& request, Msg::CreatePetReq& body)
{
    const bool special = body.mating_type == Msg::CreatePetReq::kSpecial;
    if (!special && body.mating_type != Msg::CreatePetReq::kNormal) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // The order matters later: the dragon named by female_id is the one whose habitat receives the
    // child.
    const std::uint32_t first = body.female_id;
    const std::uint32_t second = body.male_id;
    // One dragon cannot be both parents, and both must belong to this character.
    if (!m_user->CheckDragonID(first) || !m_user->CheckDragonID(second) || first == second) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint16_t type = 0;
    std::uint16_t otherType = 0;
    if (!m_user->GetDragonType(first, type) || !m_user->GetDragonType(second, otherType)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // The parents must share one type, because it becomes the child's type and selects the price
    // record.
    if (type != otherType) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint8_t firstHatched = 0;
    std::uint8_t secondHatched = 0;
    if (!m_user->IsDragonHatching(first, firstHatched) || !m_user->IsDragonHatching(second, secondHatched)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Both flags must be non-zero; a failed lookup was already refused above with another code.
    if (firstHatched == 0 || secondHatched == 0) {
        return Fail(request, eBRPE_NOTHING_TO_DO);
    }
    PetInfo pet;
    if (!cSingleTone<cGameManager>::GetInstance()->GetPetInfo(type, pet)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // The mating type picks one pair of prices. Each price may equal what the player holds: 500
    // gold pays for a price of 500.
    const std::int32_t goldPrice = special ? pet.special_mating_gold : pet.normal_mating_gold;
    const std::int32_t cashPrice = special ? pet.special_mating_cash : pet.normal_mating_cash;
    if (goldPrice > m_user->GetPlayerInfo().gold) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    if (cashPrice > m_user->GetUserInfo().cash) {
        return Fail(request, eBRPE_NOT_ENOUGH_CASH);
    }
    std::uint32_t habitat = 0;
    std::vector<std::uint16_t> free;
    if (!m_user->GetUserDragonHabitatID(first, habitat) || !m_user->GetDragonHabitatEmptyList(habitat, free)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Only the first parent's habitat takes the child; the character's whole
    // stable is bounded too.
    if (free.empty() || m_user->GetDragonCount() >= kMaxDragons) {
        return Fail(request, eBRPE_HABITAT_FULL);
    }
    std::int16_t firstCount = 0;
    std::int16_t secondCount = 0;
    if (!m_user->GetDragonMatingCount(first, firstCount) || !m_user->GetDragonMatingCount(second, secondCount)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Each parent needs at least one mating left, since the transaction takes one from both.
    if (firstCount <= 0 || secondCount <= 0) {
        return Fail(request, eBRPE_WRONG_STATE);
    }

    // Taken before the first change; a later snapshot would already include spent money or the new
    // child.
    const MatingMemory before(*m_user);
    DragonInfo child;
    child.user_habitat_id = habitat;
    // The first free position is used: with 2 and 5 free, the child goes to 2.
    child.habitat_idx = static_cast<std::int16_t>(free.front());
    child.type = type;
    std::uint8_t removed = 0;
    bool ok = false;
    {
        DB::cTransaction transaction;
        // The order matters: DragonBreed fills the genome before CreateDragon stores the child,
        // and the child joins the list in memory after its row exists. The mating counts go down
        // last, because a parent may leave with its last mating while breeding still needs both.
        ok = transaction.IsActive() && (goldPrice <= 0 || m_user->SpentGold(goldPrice)) &&
             (cashPrice <= 0 || m_user->SpentCash(cashPrice)) &&
             m_user->DragonBreed(first, second, child.genome, special) &&
             DB::CreateDragon(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(), child) &&
             m_user->AddDragonInfo(child) && m_user->SubDragonMatingCount(first, removed) &&
             m_user->SubDragonMatingCount(second, removed) && transaction.Commit();
    }
    if (!ok) {
        // The database was rolled back; memory follows it.
        before.Restore(*m_user);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Gold and cash are read again here, so the answer shows the amounts after payment.
    return SendLargeAnswer(request,
                           Msg::CreatePetAns{m_user->GetPlayerInfo().gold, m_user->GetUserInfo().cash, {{child}}});
}

} // namespace Lumra
