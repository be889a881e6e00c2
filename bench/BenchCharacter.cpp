/*
 * Brings the logged-in character of a warm database back to a repeatable state between measured
 * requests. Item changes go through the user object inside InTransaction, while FreeDragon deletes
 * rows with its own SQL and then drops the dragon from memory. The helpers choose what to change
 * from the user object in memory, so after SQL that touches the character's rows directly, Reload
 * has to run before they see the change. Those that return bool report false when a step failed or
 * nothing suitable was found.
 */
#include "bench/BenchCharacter.h"

#include "framework/GameDatabases.h"
#include "framework/SQLite.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "server/db/DBConventions.h"
#include "server/session/BrisaleSession.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <vector>

namespace Lumra::Bench {
namespace {

// An item that GetItemInfo does not find counts as not stacking.
bool Stacks(std::uint32_t itemId)
{
    ItemInfo info;
    return cSingleTone<cGameManager>::GetInstance()->GetItemInfo(itemId, info, false) && info.is_group_item;
}

} // namespace

bool InTransaction(const std::function<bool()>& change)
{
    DB::cTransaction transaction;
    // The order matters: the change does not run without an active transaction, and Commit is
    // reached only when the change returned true.
    return transaction.IsActive() && change() && transaction.Commit();
}

bool Execute(const std::string& sql)
{
    return GetUserDB()->Execute(sql);
}

bool Reload(cWarmUserDatabase& db)
{
    cStdPacket reply;
    const std::uint32_t account = db.Session().GetAccountId();
    // Asks for the session's own account, as the client would. Only the success of the request
    // counts; the reply is dropped.
    return db.Succeeds(cWarmUserDatabase::Request(Msg::GetPlayerInfoReq{account, 0, 0}), reply);
}

InvenSlot FindItem(cWarmUserDatabase& db, std::uint32_t itemId)
{
    for (const InvenSlot& slot : db.User().GetPlayerInfo().inventory) {
        if (slot.item_id == itemId && slot.count > 0) {
            // Returned as a copy, so it stays usable after the inventory changes.
            return slot;
        }
    }
    return {};
}

bool FreePosition(cWarmUserDatabase& db, std::initializer_list<std::uint32_t> keep)
{
    cBrisaleUser& user = db.User();
    if (user.CheckInventorySpaceCount() < user.GetPlayerInfo().inven_space_cnt) {
        return true;
    }
    for (const InvenSlot& slot : user.GetPlayerInfo().inventory) {
        // A single item that does not stack is taken, because removing one of it empties the whole
        // position.
        if (slot.item_id != 0 && slot.count == 1 && !Stacks(slot.item_id) &&
            std::find(keep.begin(), keep.end(), slot.item_id) == keep.end()) {
            // Copied first, since PopItem changes the inventory that the reference points into.
            const InvenSlot taken = slot;
            return InTransaction([&] { return user.PopItem(taken.item_id, 1, taken.slot_idx, taken.inven_idx); });
        }
    }
    return false;
}

bool TrimStacks(cWarmUserDatabase& db, std::uint16_t size)
{
    cBrisaleUser& user = db.User();
    // Collected before anything is removed, so PopItem does not change the inventory while it is
    // being walked.
    std::vector<InvenSlot> over;
    for (const InvenSlot& slot : user.GetPlayerInfo().inventory) {
        if (slot.item_id != 0 && slot.count > size && Stacks(slot.item_id)) {
            over.push_back(slot);
        }
    }
    return over.empty() || InTransaction([&] {
               for (const InvenSlot& slot : over) {
                   // Takes only the excess: with a size of 50, a stack of 53 loses 3.
                   if (!user.PopItem(slot.item_id, slot.count - size, slot.slot_idx, slot.inven_idx)) {
                       return false;
                   }
               }
               return true;
           });
}

bool Restock(cWarmUserDatabase& db, std::uint32_t itemId, std::uint16_t count)
{
    cBrisaleUser& user = db.User();
    std::uint32_t held = 0;
    user.GetItemTotalCnt(itemId, held);
    if (held >= count) {
        return true;
    }
    InvenSlot item;
    item.item_id = itemId;
    // The early return leaves held below count, so the difference is positive and fits 16 bits:
    // count 50 with 20 held pushes 30.
    item.count = static_cast<std::uint16_t>(count - held);
    item.dyeing_color = kUndyedColor;
    return InTransaction([&] { return user.PushItem(item); });
}

bool FreeDragon(cWarmUserDatabase& db, std::initializer_list<std::uint32_t> keep)
{
    cBrisaleUser& user = db.User();
    std::uint32_t newest = 0;
    bool found = false;
    // The highest id counts as the newest. The found flag marks whether there is a candidate yet,
    // so no id value has to stand for none.
    for (int i = 0; i < static_cast<int>(user.GetDragonCount()); ++i) {
        std::uint32_t id = 0;
        if (user.GetDragonID(i, id) && std::find(keep.begin(), keep.end(), id) == keep.end() &&
            (!found || id > newest)) {
            newest = id;
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    const std::string key = "user_id = " + std::to_string(user.GetUserId()) +
                            " and pc_server_num = " + std::to_string(user.GetServerNum()) +
                            " and pc_char_slot_num = " + std::to_string(user.GetSlotNum());
    const std::string id = std::to_string(newest);
    // Three tables hold rows of the dragon, and one SQL transaction clears them. The copy in
    // memory goes only after that succeeded.
    return Execute("begin; delete from dragon_info where " + key + " and id = " + id +
                   "; delete from dragon_genome where " + key + " and dragon_id = " + id +
                   "; delete from dragon_skill where " + key + " and dragon_id = " + id + "; commit;") &&
           user.DeleteDragon(newest);
}

} // namespace Lumra::Bench
