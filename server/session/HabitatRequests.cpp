// Moving a dragon between the character's habitats and hatching an egg.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/WorldRecords.h"
#include "gamedata/messages/HabitatMessages.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDragons.h"
#include "server/db/DBHabitats.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// Counted in UTF-16 units, as u16string::size() does.
constexpr std::size_t kMaxDragonName = 16;

} // namespace

bool cBrisaleSession::DragonHabitatToMoveReq(cStdPacket& request, Msg::DragonHabitatToMoveReq& body)
{
    if (!m_user->CheckDragonID(body.dragon_id) || !m_user->CheckDragonHabitat(body.habitat_id)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint16_t free = 0;
    if (!m_user->GetDragonHabitatEmptyIdx(body.habitat_id, free)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const auto slot = static_cast<std::int16_t>(free);
    DragonInfo dragonBefore;
    // ResetDragonHabitat and SetUserDragonHabitatID run before the commit, so the habitat list and
    // the dragon's record are both copied first for the failure branch.
    const std::vector<DragonHabitat> habitatsBefore = m_user->GetDragonHabitatList();
    bool ok = m_user->GetDragonInfo(body.dragon_id, dragonBefore);
    {
        DB::cTransaction transaction;
        // The old place is cleared in memory, the database is updated, the new place is filled in
        // memory, and the commit comes last. The chain stops at the first failure, and leaving the
        // block without a commit rolls the database back.
        ok = ok && transaction.IsActive() && m_user->ResetDragonHabitat(body.dragon_id, body.habitat_id) &&
             DB::SetDragonHabitatToMove(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(),
                                        body.dragon_id, body.habitat_id, slot) &&
             m_user->SetUserDragonHabitatID(body.dragon_id, body.habitat_id, slot) && transaction.Commit();
    }
    if (!ok) {
        m_user->SetDragonHabitatList(habitatsBefore);
        m_user->SetDragonInfo(body.dragon_id, dragonBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request, Msg::DragonHabitatToMoveAns{body.dragon_id, body.habitat_id, slot});
}

// The name, the assistant's level and the egg's state are all tested before anything is written;
// only then do the database and memory change together.
bool cBrisaleSession::DragonHatchingReq(cStdPacket& request, Msg::DragonHatchingReq& body)
{
    const std::uint32_t dragonId = body.dragon_id;
    const std::u16string& name = body.name;
    if (!m_user->CheckDragonID(dragonId)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Stored exactly as given (bound, never spliced): only what escaping
    // would change is refused.
    if (name.empty() || name.size() > kMaxDragonName || !IsPlainName(name)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // The return value says whether the lookup worked, the out value whether the name is in use,
    // and each gets its own code. The two state checks further down follow the same pattern.
    std::uint8_t taken = 0;
    if (!DB::CheckDragonName(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(), name, taken)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (taken != 0) {
        return Fail(request, eBRPE_NOT_FOUND);
    }
    std::uint16_t type = 0;
    PetInfo pet;
    if (!m_user->GetDragonType(dragonId, type) || !cSingleTone<cGameManager>::GetInstance()->GetPetInfo(type, pet)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // The egg's kind sets the level the assistant needs: with a pet level of 5, an assistant at 4
    // is refused and one at 5 may hatch it.
    if (m_user->GetAssistantStatus().level < pet.level) {
        return Fail(request, eBRPE_WRONG_STATE);
    }
    std::uint8_t hatched = 0;
    if (!m_user->IsDragonHatching(dragonId, hatched)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (hatched != 0) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Not being hatched yet is not enough: the egg must also be in the wait state.
    std::uint8_t waiting = 0;
    if (!m_user->IsDragonWaitState(dragonId, waiting)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (waiting == 0) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }

    // Memory is changed before the commit, so a failed commit would leave the dragon hatched in
    // memory only; this copy undoes that.
    DragonInfo before;
    bool ok = m_user->GetDragonInfo(dragonId, before);
    {
        DB::cTransaction transaction;
        ok = ok && transaction.IsActive() &&
             DB::SetDragonHatching(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(), dragonId, name) &&
             m_user->SetDragonHatching(dragonId, name.c_str()) && transaction.Commit();
    }
    if (!ok) {
        m_user->SetDragonInfo(dragonId, before);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request, Msg::DragonHatchingAns{dragonId});
}

} // namespace Lumra
