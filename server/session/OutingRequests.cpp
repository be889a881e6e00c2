// Gathering (the assistant with one dragon) and free activities (a dragon
// alone): sending them out and handing over what they found.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemPair.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/WorldRecords.h"
#include "gamedata/messages/OutingMessages.h"
#include "server/db/DBCare.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/db/DBGather.h"
#include "server/session/PlayerChange.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// The lowest loyalty that still goes out: 70 passes, 69 is refused.
constexpr std::int16_t kFreeActivityLoyalty = 70;

// The checks both outings share: the region allows the outing and the
// dragon is hatched, of a level the region takes, and at home.
std::uint32_t CheckDeparture(cBrisaleUser& user, std::uint32_t dragonId, std::uint16_t regionId, bool gathering)
{
    // Returns 0 when the outing may start. A broken rule gives the invalid value and a failed
    // lookup the processing error, so the two stay distinguishable for the caller.
    const cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    if (!game->CheckRegionID(regionId)) {
        return eBRPE_INVALID_VALUE;
    }
    RegionInfo region;
    if (!game->GetRegionInfo(regionId, region)) {
        return eBRPE_PROCESS_ERROR;
    }
    // `gathering` picks which of the region's two permissions counts; a region may allow one
    // outing and not the other.
    if (!(gathering ? region.enable_collection_mode : region.enable_freedom_mode)) {
        return eBRPE_INVALID_VALUE;
    }
    std::uint32_t level = 0;
    if (!user.GetDragonLevel(dragonId, level)) {
        return eBRPE_PROCESS_ERROR;
    }
    // Both limits are inclusive: a region for levels 10 to 20 takes 10 and 20 and refuses 9 and
    // 21. The unsigned level is widened to a signed type so that comparing it with a signed limit
    // cannot turn a negative limit into a huge one.
    if (static_cast<std::int64_t>(level) < region.min_level || static_cast<std::int64_t>(level) > region.max_level) {
        return eBRPE_INVALID_VALUE;
    }
    std::uint8_t hatched = 0;
    if (!user.IsDragonHatching(dragonId, hatched)) {
        return eBRPE_PROCESS_ERROR;
    }
    // Whatever the call's name suggests, nonzero is the state a departure needs, and 0 is refused.
    if (hatched == 0) {
        return eBRPE_INVALID_VALUE;
    }
    std::uint8_t waiting = 0;
    if (!user.IsDragonWaitState(dragonId, waiting)) {
        return eBRPE_PROCESS_ERROR;
    }
    // The assistant's state counts for gathering alone; a dragon can leave on a free activity
    // while the assistant is away.
    if (waiting == 0 || (gathering && user.GetAssistantInfo().is_wait_state == 0)) {
        return eBRPE_INVALID_VALUE;
    }
    return 0;
}

// The found items summed per item id, in 64 bits so no sum wraps; false
// when one sum is beyond what a request can hold (it never fits).
bool SumFound(const std::vector<ItemPair>& found, std::vector<ItemCount>& out)
{
    // A plain list searched from the front, which keeps the items in the order they were first
    // found.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> sums;
    for (const ItemPair& pair : found) {
        auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == pair.item_id; });
        if (it == sums.end()) {
            sums.push_back({pair.item_id, pair.count});
        } else {
            it->second += pair.count;
        }
    }
    out.clear();
    for (const auto& [itemId, count] : sums) {
        // Rows of 40000 and 30000 for one item sum to 70000, past 65535, and are refused here
        // instead of wrapping to 4464. `out` may then be partly filled, so it must not be used
        // after false.
        if (count > 0xFFFF) {
            return false;
        }
        out.push_back({itemId, static_cast<std::uint16_t>(count)});
    }
    return true;
}

// Every found row into the inventory, new and undyed, written at once.
bool PushFound(cBrisaleUser& user, const std::vector<ItemPair>& found)
{
    // Call it only after SumFound has accepted the same rows: no row is larger than its item's
    // sum, so the 16-bit cast below loses nothing. Rows are not merged here; counts of 3 and 5 for
    // one item go in as two entries.
    std::vector<InvenSlot> items;
    for (const ItemPair& pair : found) {
        // A row with a count of 0 would otherwise become an inventory entry holding nothing.
        if (pair.count == 0) {
            continue;
        }
        InvenSlot item;
        item.item_id = pair.item_id;
        item.count = static_cast<std::uint16_t>(pair.count);
        item.dyeing_color = kUndyedColor;
        items.push_back(item);
    }
    return user.PushItems(items);
}

} // namespace

bool cBrisaleSession::SetGatherReq(cStdPacket& request, Msg::SetGatherReq& body)
{
    // The assistant must be the one loaded for this character and the dragon one of its own;
    // CheckDeparture relies on the caller for both.
    if (body.assistant_id != m_user->GetAssistantInfo().id || !m_user->CheckDragonID(body.dragon_id)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (const std::uint32_t code = CheckDeparture(*m_user, body.dragon_id, body.region_id, true); code != 0) {
        return Fail(request, code);
    }
    // Stores the outing and both away flags in a transaction of its own.
    if (!m_user->SetGather(body.assistant_id, body.dragon_id, body.task_period, body.region_id)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // The copies in memory change only after the store succeeded, so a refused request leaves
    // assistant and dragon at home.
    AssistantInfo assistant = m_user->GetAssistantInfo();
    assistant.is_wait_state = 0;
    m_user->SetAssistantRecord(assistant);
    // The qualified name selects the cCommonUserData version of the call even where cBrisaleUser
    // declares its own; the away flag was already stored by SetGather.
    m_user->cCommonUserData::SetDragonWaitState(body.dragon_id, 0);
    cStdPacket reply = BeginReply(request);
    return SendReply(reply);
}

bool cBrisaleSession::SetFreeActivitiesReq(cStdPacket& request, Msg::SetFreeActivitiesReq& body)
{
    if (!m_user->CheckDragonID(body.dragon_id)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (const std::uint32_t code = CheckDeparture(*m_user, body.dragon_id, body.region_id, false); code != 0) {
        return Fail(request, code);
    }
    NurturingElements care;
    if (!m_user->GetDragonNurturingElements(body.dragon_id, care)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Low loyalty has a code of its own, which sets it apart from a wrong region, level or state.
    if (care.loyalty < kFreeActivityLoyalty) {
        return Fail(request, eBRPE_WRONG_STATE);
    }
    if (!m_user->SetFreeActivities(body.dragon_id, body.task_period, body.region_id)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Runs after the store for the same reason as in SetGatherReq; no assistant flag changes, as
    // the dragon goes alone.
    m_user->cCommonUserData::SetDragonWaitState(body.dragon_id, 0);
    cStdPacket reply = BeginReply(request);
    return SendReply(reply);
}

// Pays out one finished gathering: the reads and checks come first, then items, both wait states
// and the paid mark go into one transaction, and memory follows after the commit. A refusal on the
// way leaves the gathering unpaid.
bool cBrisaleSession::GatheringCompleteReq(cStdPacket& request, Msg::GatheringCompleteReq& body)
{
    const std::uint8_t assistantId = body.assistant_id;
    const std::uint32_t dragonId = body.dragon_id;
    if (assistantId != m_user->GetAssistantInfo().id || !m_user->CheckDragonID(dragonId)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint8_t waiting = 0;
    if (!m_user->IsDragonWaitState(dragonId, waiting)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Both must still be away. If either is at home, this pair has no gathering to finish.
    if (waiting != 0 || m_user->GetAssistantInfo().is_wait_state != 0) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (!m_user->FindGatherState(assistantId, dragonId)) {
        // This refusal carries the current gather list along with its code, so the client can
        // bring its own view up to date. The reply is already sent here, and false only reports
        // the failure.
        cStdPacket reply = BeginFailure(request, eBRPE_OUT_OF_STEP);
        Msg::GatheringNotDone{m_user->GetGatherList()}.Write(reply);
        SendLargeReply(reply);
        return false;
    }
    const auto [userId, server, slot] = UserKey();
    std::vector<std::uint32_t> unpaid;
    std::uint32_t count = 0xFFFFFFFF; // stays so only when the query failed
    // A false result alone is not treated as a failure: when the query did set `count`, the flow
    // goes on and the size of `unpaid` decides.
    if (!DB::CheckUnpaidItemsInGatherComplete(userId, server, slot, assistantId, dragonId, unpaid, &count) &&
        count == 0xFFFFFFFF) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Exactly one unpaid gathering must match, since its id selects both the items to hand over
    // and the row to mark as paid.
    if (unpaid.size() != 1) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    std::vector<ItemPair> found;
    std::vector<ItemCount> sums;
    if (!DB::GetGatherItems(userId, server, slot, assistantId, dragonId, unpaid.front(), found)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Space is tested on the sums per item, before the transaction. SumFound comes first because
    // its result is usable only when it returned true.
    if (!SumFound(found, sums) || !m_user->CheckInventorySpace(sums)) {
        return Fail(request, eBRPE_INVENTORY_FULL);
    }

    // The key parts are captured by initialisers because C++17 does not let a lambda capture
    // structured bindings directly. Items and paid mark must commit together: the items alone
    // would leave the gathering payable a second time, the mark alone would lose them.
    if (!ChangePlayerInTransaction(*m_user, [&, userId = userId, server = server, slot = slot] {
            return PushFound(*m_user, found) && DB::SetAssistantWaitState(userId, server, slot, assistantId, true) &&
                   DB::SetDragonWaitState(userId, server, slot, dragonId, true) &&
                   DB::SetUnpaidStateToPaidStateInGatherComplete(userId, server, slot, assistantId, unpaid.front());
        })) {
        // ChangePlayerInTransaction has already put the inventory back, and the wait states in
        // memory are still untouched, so nothing is left to restore.
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    AssistantInfo assistant = m_user->GetAssistantInfo();
    assistant.is_wait_state = 1;
    m_user->SetAssistantRecord(assistant);
    m_user->cCommonUserData::SetDragonWaitState(dragonId, 1);
    // Erased before the reply is built, because the reply sends the gather list as it stands.
    m_user->EraseGatherState(assistantId, dragonId);
    cStdPacket reply = BeginReply(request);
    Msg::GatheringCompleteAns{assistantId, dragonId, m_user->GetPlayerInfo().inventory, m_user->GetPlayerInfo().gold,
                              m_user->GetGatherList()}
        .Write(reply);
    return SendLargeReply(reply);
}

// Follows the same path as GatheringCompleteReq with the dragon alone: no assistant is checked or
// brought home.
bool cBrisaleSession::FreeActivitiesingCompleteReq(cStdPacket& request, Msg::FreeActivitiesingCompleteReq& body)
{
    const std::uint32_t dragonId = body.dragon_id;
    if (!m_user->CheckDragonID(dragonId)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint8_t waiting = 0;
    if (!m_user->IsDragonWaitState(dragonId, waiting)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (waiting != 0) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (!m_user->FindFreeActivitiesState(dragonId)) {
        cStdPacket reply = BeginFailure(request, eBRPE_OUT_OF_STEP);
        Msg::FreeActivitiesNotDone{m_user->GetFreeActivitiesList()}.Write(reply);
        SendLargeReply(reply);
        return false;
    }
    const auto [userId, server, slot] = UserKey();
    std::vector<std::uint32_t> unpaid;
    // Here a false result is itself a refusal, unlike in the gathering query.
    if (!DB::CheckUnpaidItemsInFreeActivitiesComplete(userId, server, slot, dragonId, unpaid)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // At least one unpaid activity is needed, and the first is the one paid; further ones do not
    // stop the request.
    if (unpaid.empty()) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    std::vector<ItemPair> found;
    std::vector<ItemCount> sums;
    if (!DB::GetFreeActivitiesItems(userId, server, slot, dragonId, unpaid.front(), found)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!SumFound(found, sums) || !m_user->CheckInventorySpace(sums)) {
        return Fail(request, eBRPE_INVENTORY_FULL);
    }
    std::uint16_t taskPeriod = 0;
    std::uint16_t regionId = 0;
    DragonStatus status;
    // Read before the transaction, so that a failed read refuses the request while nothing has
    // been paid. The reply therefore shows the dragon's status as it was before the payout.
    if (!m_user->GetFreeActivitiesStateTaskPeriod(dragonId, taskPeriod) ||
        !m_user->GetFreeActivitiesStateRegionID(dragonId, regionId) || !m_user->GetDragonStatus(dragonId, status)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }

    // As for a gathering, the items, the dragon's return and the paid mark stand or fall together.
    if (!ChangePlayerInTransaction(*m_user, [&, userId = userId, server = server, slot = slot] {
            return PushFound(*m_user, found) && DB::SetDragonWaitState(userId, server, slot, dragonId, true) &&
                   DB::SetUnpaidStateToPaidStateInFreeActivitiesComplete(userId, server, slot, dragonId,
                                                                         unpaid.front());
        })) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    m_user->cCommonUserData::SetDragonWaitState(dragonId, 1);
    // The reply below sends the remaining activities, so the finished one has to leave the list
    // first.
    m_user->EraseFreeActivitiesState(dragonId);
    cStdPacket reply = BeginReply(request);
    Msg::FreeActivitiesingCompleteAns{dragonId, m_user->GetPlayerInfo().inventory, m_user->GetPlayerInfo().gold,
                                      m_user->GetFreeActivitiesList(), status}
        .Write(reply);
    return SendLargeReply(reply);
}

} // namespace Lumra
