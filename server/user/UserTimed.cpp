// Item orders, gatherings and free activities: starting and completing them.
#include "server/user/BrisaleUser.h"

#include "framework/GameClock.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBCare.h"
#include "server/db/DBConventions.h"
#include "server/db/DBGather.h"
#include "server/db/DBItemMaking.h"
#include "server/user/UserFail.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumra {

namespace {

// Share of the trip that has passed, from 0 to 1. A 30-minute trip lasts 1,800,000 ms, so 900,000
// ms after the start it gives 0.5. The longest 16-bit period, 65535 minutes, is 3,932,100,000 ms
// and still fits 32 bits.
float TripProgress(std::uint32_t start, std::uint16_t minutes)
{
    const std::uint32_t duration = static_cast<std::uint32_t>(minutes) * 60000u;
    // A trip without duration is complete at once; this also avoids dividing by zero.
    if (duration == 0) {
        return 1.0f;
    }
    // Unsigned subtraction stays right when the millisecond clock wraps between start and now: a
    // start 296 ms before the wrap and a reading of 704 give 1000.
    const std::uint32_t elapsed = timeGetTime() - start;
    return std::clamp(static_cast<float>(elapsed) / static_cast<float>(duration), 0.0f, 1.0f);
}

// Allows for float rounding near 1. For a 30-minute trip the tolerance is about 18 ms.
bool TripComplete(float progress)
{
    return std::fabs(1.0f - progress) < 0.00001f;
}

// Completes every running trip whose time is up. An entry is marked done
// only together with its stored completion and items (one transaction each);
// a failure leaves it running so the next update tries again.
template <typename Entry, typename Store> bool CompleteDueTrips(std::vector<Entry>& entries, Store store)
{
    for (Entry& entry : entries) {
        if (entry.is_done != 0) {
            continue;
        }
        // Progress is refreshed for running trips that are not yet due as well, so the entries
        // show the current state after each update.
        entry.progress = TripProgress(entry.start_clock, entry.task_period);
        if (!TripComplete(entry.progress)) {
            continue;
        }
        // Opened anew for each due trip, so trips committed earlier in the loop stay complete when
        // a later one fails. The return then leaves the entries behind it for the next call.
        DB::cTransaction transaction;
        if (!transaction.IsActive() || !store(entry) || !transaction.Commit()) {
            return false;
        }
        entry.is_done = 1;
    }
    return true;
}

} // namespace

// ---- Item making.

bool cBrisaleUser::AddItemMakingList(std::uint32_t shopKind, std::uint32_t orderSheetId)
{
    // Adds the recipes of an order sheet that the character does not have yet. Each one is checked
    // and inserted separately, and known ones are skipped, so using the same sheet again adds no
    // duplicates.
    std::vector<MakingItemInfo> recipes;
    if (!DB::GetMakingOrderItemInfo(orderSheetId, recipes)) {
        return UserFail(u"AddItemMakingList", u"order sheet");
    }
    const int kind = ShopKindIndex(shopKind);
    for (const MakingItemInfo& recipe : recipes) {
        bool known = false;
        if (!DB::CheckPCItemMaking(m_userInfo.id, m_serverNum, m_slotNum, recipe.item_id, known)) {
            return UserFail(u"AddItemMakingList", u"check");
        }
        if (known) {
            continue;
        }
        if (!DB::RowHelpers::KeptChange(u"insert into pc_making_item_list (user_id,pc_server_num,pc_char_slot_num,"
                                        u"item_id) values(?1,?2,?3,?4);",
                                        m_userInfo.id, m_serverNum, m_slotNum, recipe.item_id)) {
            return UserFail(u"AddItemMakingList", u"write");
        }
        // A shop kind without an index still gets its recipes stored in the database; only the
        // list in memory is left out.
        if (kind >= 0) {
            m_orderSheets[static_cast<std::size_t>(kind)].push_back(recipe);
        }
    }
    return true;
}

bool cBrisaleUser::SetRequestItem(std::uint32_t localId, const MakingItemInfo& recipe, std::int32_t count,
                                  std::uint32_t* makingId)
{
    if (count <= 0 || recipe.price < 0) {
        return UserFail(u"SetRequestItem", u"count");
    }
    // Multiplied in 64 bits because the product of two valid values can be too large: 50,000 ×
    // 50,000 is 2,500,000,000, above the 32-bit limit that SpentGold accepts.
    const std::int64_t gold = static_cast<std::int64_t>(recipe.price) * count;
    if (gold > std::numeric_limits<std::int32_t>::max()) {
        return UserFail(u"SetRequestItem", u"price");
    }
    // Every running order travels in the character load's reply.
    if (m_making.size() >= kMaxItemMakingOrders) {
        return UserFail(u"SetRequestItem", u"too many orders");
    }
    // Finds the lowest id not used by a running order: with 0, 1 and 3 taken, the new order gets
    // 2. Ids of orders no longer in m_making are used again.
    std::uint32_t nextId = 0;
    while (std::any_of(m_making.begin(), m_making.end(),
                       [nextId](const ItemMakingState& e) { return e.making_id == nextId; })) {
        ++nextId;
    }

    // The order is paid, its ingredients taken and its row written in one
    // transaction, so a failed step neither charges nor loses anything; the
    // money and inventory in memory are put back with it.
    const PlayerInfo before = m_playerInfo;
    DB::cTransaction transaction;
    // Undoes both sides together. The copy of m_playerInfo is enough for memory, because the steps
    // inside the transaction change only gold and inventory there.
    auto fail = [&](const char16_t* step) {
        transaction.Rollback();
        m_playerInfo = before;
        return UserFail(u"SetRequestItem", step);
    };
    // Nothing has been changed yet at this point, so there is nothing to restore.
    if (!transaction.IsActive()) {
        return UserFail(u"SetRequestItem", u"begin");
    }
    if (gold != 0 && !SpentGold(static_cast<std::int32_t>(gold))) {
        return fail(u"gold");
    }
    for (const MakingIngredient& ingredient : recipe.ingredients) {
        const std::uint64_t need =
            static_cast<std::uint64_t>(ingredient.number_of_required) * static_cast<std::uint64_t>(count);
        // The product is checked before it is narrowed; a wrapped value would take too few
        // ingredients. PopItem may have emptied some stacks before it fails, which is why this
        // path goes through fail.
        if (need > std::numeric_limits<std::uint32_t>::max() ||
            !PopItem(ingredient.ingredient_item_id, static_cast<std::uint32_t>(need))) {
            return fail(u"ingredients");
        }
    }
    if (!DB::RowHelpers::KeptChange(u"insert into making_item_state (user_id,pc_server_num,pc_char_slot_num,item_id,"
                                    u"local_id,start_time,item_cnt,making_id,is_complete) values(?1,?2,?3,?4,?5,"
                                    u"datetime('now', 'localtime'),?6,?7,0);",
                                    m_userInfo.id, m_serverNum, m_slotNum, recipe.item_id, localId, count, nextId)) {
        return fail(u"write");
    }
    if (!transaction.Commit()) {
        m_playerInfo = before;
        return UserFail(u"SetRequestItem", u"commit");
    }
    // The order enters m_making only after the commit, so the list never shows an order that was
    // rolled back. The entry runs on the millisecond clock, while the row stores the database's
    // local date and time.
    ItemMakingState entry;
    entry.local_id = localId;
    entry.item_id = recipe.item_id;
    entry.start_clock = timeGetTime();
    entry.item_cnt = count;
    entry.making_id = nextId;
    m_making.push_back(entry);
    // The id is optional for the caller and is written only on success.
    if (makingId != nullptr) {
        *makingId = nextId;
    }
    return true;
}

// ---- Gathering and free activities.

bool cBrisaleUser::SetGather(std::uint8_t assistantId, std::uint32_t dragonId, std::uint16_t taskPeriod,
                             std::uint16_t regionId)
{
    // Database first: the base class records the trip in memory only after the row was written, so
    // a failed write starts nothing.
    if (!DB::SetGather(m_userInfo.id, m_serverNum, m_slotNum, assistantId, dragonId, taskPeriod, regionId)) {
        return UserFail(u"SetGather", u"write");
    }
    return cCommonUserData::SetGather(assistantId, dragonId, taskPeriod, regionId);
}

bool cBrisaleUser::SetFreeActivities(std::uint32_t dragonId, std::uint16_t taskPeriod, std::uint16_t regionId)
{
    if (!DB::SetFreeActivities(m_userInfo.id, m_serverNum, m_slotNum, dragonId, taskPeriod, regionId)) {
        return UserFail(u"SetFreeActivities", u"write");
    }
    return cCommonUserData::SetFreeActivities(dragonId, taskPeriod, regionId);
}

bool cBrisaleUser::UpdateGather()
{
    // The steps passed to CompleteDueTrips run inside its transaction and stop at the first
    // failure. Their order matters: marking the trip complete supplies completeId, picking fills
    // items, and the last step stores both. UserFail is reached only when a trip could not be
    // completed.
    return CompleteDueTrips(m_gathers,
                            [this](GatherState& entry) {
                                std::uint32_t completeId = 0;
                                std::vector<ItemPair> items;
                                return DB::SetGatherComplete(m_userInfo.id, m_serverNum, m_slotNum, entry.assistant_id,
                                                             &completeId) &&
                                       Game()->PickGatherItems(entry, items) &&
                                       DB::SetGatherItems(m_userInfo.id, m_serverNum, m_slotNum, entry.assistant_id,
                                                          entry.dragon_id, completeId, items);
                            }) ||
           UserFail(u"UpdateGather", u"complete");
}

bool cBrisaleUser::UpdateFreeActivities()
{
    // Follows the same three steps as UpdateGather, but finds its row by dragon_id alone, as a
    // free activity has no assistant.
    return CompleteDueTrips(m_freeActivities,
                            [this](FreeActivitiesState& entry) {
                                std::uint32_t completeId = 0;
                                std::vector<ItemPair> items;
                                return DB::SetFreeActivitiesComplete(m_userInfo.id, m_serverNum, m_slotNum,
                                                                     entry.dragon_id, &completeId) &&
                                       Game()->PickFreeActivitiesItems(entry, items) &&
                                       DB::SetFreeActivitiesItems(m_userInfo.id, m_serverNum, m_slotNum,
                                                                  entry.dragon_id, completeId, items);
                            }) ||
           UserFail(u"UpdateFreeActivities", u"complete");
}

} // namespace Lumra
