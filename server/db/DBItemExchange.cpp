/*
 * Runs the item exchange, where characters put items up for sale in posts. A post is an
 * item_exchange_list row with price and remaining count, and one item_exchange_item_info row per
 * unit, whose possession is 1 while the post still holds it. WriteItemExchange creates both and
 * moves the units to the exchange form; the readers page through open posts and check or load a
 * single one. After a sale, separate calls lower the count, release the units and record the
 * buyer, and they must agree on the same units. Closing a post sets stop_selling and keeps the
 * row.
 */
#include "server/db/DBItemExchange.h"

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemSearch.h"
#include "gamedata/messages/ExchangeMessages.h"
#include "server/db/DBAccess.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

namespace Lumra::DB {

using RowHelpers::ChangeRequired;
using RowHelpers::PrepareStatement;

namespace {

// Runs a "select COUNT(...)" and reads its value; `count` is untouched on a
// failure.
bool ReadCount(cSQLStatement& st, std::uint32_t& count)
{
    if (!st.IsValid() || st.Step() != cSQLStatement::kRow) {
        return false;
    }
    // Held aside until the second step confirms the end of the result, so a late error cannot
    // leave a value in `count`.
    const std::uint32_t value = ColU32(st, 0);
    if (st.Step() != cSQLStatement::kDone) {
        return false;
    }
    count = value;
    return true;
}

// The top four bits of a mode say whose posts are listed and the other 28 say which kind of item;
// ItemExchangeAttributeMask reads the latter. A mode of 0x30000001 is compared here as 0x30000000.
bool ListsOthers(std::uint32_t mode)
{
    return (mode & 0xF0000000u) == kItemExchangeOthersMode;
}

} // namespace

// Gives the bits that the queries test with item_attr & mask, where a result other than 0 lets a
// post through. The masks 1, 6 and 0xFFFFFFF8 share no bit and together make 0xFFFFFFFF, so each
// attribute bit belongs to one of the three kinds. An item with attribute 4 is a wearable (4 & 6 =
// 4) and not a weapon (4 & 1 = 0).
std::uint32_t ItemExchangeAttributeMask(std::uint32_t mode)
{
    switch (mode & 0x0FFFFFFFu) {
    case Msg::kExchangeAllItems:
        return 0xFFFFFFFFu;
    case Msg::kExchangeWeapons:
        return 1;
    case Msg::kExchangeWearables:
        return 6;
    case Msg::kExchangeOtherItems:
        return 0xFFFFFFF8u;
    default:
        // A kind that is not known gets an empty mask, so the queries run but match no post.
        return 0;
    }
}

// Counts only posts that are still open, so closed ones, whose rows remain, do not add to the
// character's number. `count` is written only on success.
bool GetItemExchangeWriteCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                               std::uint32_t& count)
{
    cSQLStatement st;
    std::uint32_t value = 0;
    if (!PrepareStatement(st,
                          u"select COUNT(id) from item_exchange_list where user_id = %u and pc_server_num = %u and "
                          u"pc_char_slot_num = %u and stop_selling = 0;",
                          userId, serverNum, slotNum) ||
        !ReadCount(st, value)) {
        return false;
    }
    count = value;
    return true;
}

// Post ids run over all servers, with no server number in the query, unlike the ids of generated
// items. A largest id of 41 gives 42, and an empty table gives NULL and so 0. The id is not
// reserved: the insert has to follow before anyone else asks.
bool GetNextItemExchangeID(std::uint64_t& id)
{
    cSQLStatement st;
    if (!Prepare(u"select MAX(id) from item_exchange_list;", st) || st.Step() != cSQLStatement::kRow) {
        return false;
    }
    id = 0;
    if (!st.IsNull(0)) {
        id = ColU64(st, 0) + 1;
    }
    return st.Step() == cSQLStatement::kDone;
}

// Takes no item_slot row away; PopPCItem does that and returns the generated ids needed here. It
// also clears is_the_current_owner, which the update below sets again. The count is stored as
// given and not compared with the number of ids, so the caller must pass both in agreement. A
// false from within the loop comes after the post has been written.
bool WriteItemExchange(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                       std::uint32_t color, std::uint8_t count, std::uint16_t level, std::int32_t price,
                       const std::vector<std::uint64_t>& generatedItemIds)
{
    std::uint64_t postId = 0;
    if (!GetNextItemExchangeID(postId)) {
        return false;
    }
    const std::vector<ItemInfo>& items = cSingleTone<cGameManager>::GetInstance()->Items();
    const auto item = std::find_if(items.begin(), items.end(), [itemId](const ItemInfo& i) { return i.id == itemId; });
    // The item must be known to the game data, because its attribute is copied into the post for
    // the kind filter. This is settled before the first insert.
    if (item == items.end()) {
        return false;
    }
    if (!ChangeRequired(u"insert into item_exchange_list (id,user_id,pc_server_num,pc_char_slot_num,item_id,"
                        u"item_attr,item_color,price,item_cnt,item_current_lev,stop_selling) "
                        u"values(%I64u,%u,%u,%u,%u,%u,%u,%d,%u,%u,0);",
                        postId, userId, serverNum, slotNum, itemId, item->attribute, color, price, count, level)) {
        return false;
    }
    // Each unit needs both statements: the first ties it to the post, the second moves it out of
    // its previous possession form.
    for (std::uint64_t generatedId : generatedItemIds) {
        if (!ChangeRequired(u"insert into item_exchange_item_info (item_exchange_list_id,pc_server_num,"
                            u"generated_item_id,possession,update_time) values(%I64u,%u,%I64u,1,%s);",
                            postId, serverNum, generatedId, kNowLocal)) {
            return false;
        }
        // A post must never hold an item that does not exist.
        if (!ChangeRequired(u"update generated_item set user_id = %u, pc_char_slot_num = %u, possession_form = %d, "
                            u"is_the_current_owner = 1, last_update_date = %s where pc_server_num = %u and id = %I64u;",
                            userId, slotNum, 2, kNowLocal, serverNum, generatedId)) {
            return false;
        }
    }
    return true;
}

// Closed posts count too, as stop_selling is not tested, so the id may be one that
// ReadItemExchangeList does not return. It still works as the boundary for kItemExchangeNewest,
// which asks for ids up to and including it.
bool GetItemExchangeMaxID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t mode,
                          std::uint64_t& id)
{
    const std::uint32_t mask = ItemExchangeAttributeMask(mode);
    // Both texts number their parameters alike, so one set of binds serves either. The listing of
    // others leaves out only the asking character: posts by another slot of the same account on
    // that server are included.
    cSQLStatement* st = Kept(ListsOthers(mode) ? u"select MAX(id) from item_exchange_list where pc_server_num = ?2 and "
                                                 u"(not (user_id = ?1 and pc_char_slot_num = ?3)) and (item_attr & ?4);"
                                               : u"select MAX(id) from item_exchange_list where user_id = ?1 and "
                                                 u"pc_server_num = ?2 and pc_char_slot_num = ?3 and (item_attr & ?4);");
    if (st == nullptr || !st->Bind(1, userId) || !st->Bind(2, serverNum) || !st->Bind(3, slotNum) ||
        !st->Bind(4, mask) || st->Step() != cSQLStatement::kRow) {
        return false;
    }
    id = 0;
    if (!st->IsNull(0)) {
        id = ColU64(*st, 0);
    }
    return st->Step() == cSQLStatement::kDone;
}

// Returns one page of open posts, newest first in each of the three directions. With posts 1 to 10
// and a limit of 3, newest from 10 gives 10, 9, 8; older than 8 gives 7, 6, 5; newer than 5 gives
// 8, 7, 6.
bool ReadItemExchangeList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t mode,
                          std::uint32_t direction, std::uint64_t boundaryId, std::uint32_t limit,
                          std::u16string_view search, std::vector<ItemExchangeListEntry>& out)
{
    const std::uint32_t mask = ItemExchangeAttributeMask(mode);
    // The search text is bound, never spliced, and its wildcards match
    // themselves.
    // The matching item kinds are found once, not per post walked.
    const std::u16string nameClause =
        search.empty() ? u" " : u"and i.item_id in (select id from item where " + Widen(kItemNameLikeClause) + u")";

    // Kept per shape (mode, direction, search): the values are bound.
    const char16_t* paging = direction == kItemExchangeNewest  ? u"and i.id <= ?6 ORDER BY i.id DESC LIMIT ?7"
                             : direction == kItemExchangeOlder ? u"and i.id < ?6 ORDER BY i.id DESC LIMIT ?7"
                                                               : u"and i.id > ?6 ORDER BY i.id ASC LIMIT ?7";
    // Two modes, three directions and search or no search make at most 12 different texts. The
    // item kind does not add to them, since its mask is bound. The join also drops posts whose
    // item is not in the item table.
    std::u16string sql;
    const bool built =
        ListsOthers(mode)
            ? Format(sql,
                     u"select i.id,i.item_id,i.item_color,i.price,i.item_cnt,i.item_current_lev from "
                     u"item_exchange_list as i join item where item.id = i.item_id and pc_server_num = ?2 and (not "
                     u"(user_id = ?3 and pc_char_slot_num = ?4)) and (i.item_attr & ?5) and i.stop_selling = 0 %s %s;",
                     nameClause, paging)
            : Format(sql,
                     u"select i.id,i.item_id,i.item_color,i.price,i.item_cnt,i.item_current_lev from "
                     u"item_exchange_list as i join item where item.id = i.item_id and user_id = ?3 and pc_server_num "
                     u"= ?2 and pc_char_slot_num = ?4 and (i.item_attr & ?5) and i.stop_selling = 0 %s %s;",
                     nameClause, paging);
    cSQLStatement* kept = built ? Kept(sql) : nullptr;
    if (kept == nullptr || !kept->Bind(2, serverNum) || !kept->Bind(3, userId) || !kept->Bind(4, slotNum) ||
        !kept->Bind(5, mask) || !kept->Bind(7, limit)) {
        return false;
    }
    // A boundary past the signed range compares as the number it names.
    constexpr auto kLargestId = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Database integers are signed 64-bit, so the largest unsigned boundary bound as an integer
    // would become -1 and "up to the boundary" would match nothing. As a floating-point number it
    // stays above every stored id.
    if (!(boundaryId > kLargestId ? kept->Bind(6, static_cast<double>(boundaryId)) : kept->Bind(6, boundaryId))) {
        return false;
    }
    cSQLStatement& st = *kept;
    // The name clause is the only place that uses ?1, so without search text there is nothing to
    // bind.
    if (!search.empty() && !st.Bind(1, ItemNameContainsPattern(search))) {
        return false;
    }

    // Emptied only once all values are bound, so an earlier failure leaves the caller's list as it
    // was.
    out.clear();
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        ItemExchangeListEntry entry;
        cRowColumns(st).Read(entry.id, entry.item_id, entry.item_color, entry.price, entry.item_cnt,
                             entry.item_current_lev);
        out.push_back(entry);
    }
    // Turns the ascending rows round, so this direction reads newest first like the other two.
    if (direction == kItemExchangeNewer) {
        std::reverse(out.begin(), out.end());
    }
    return step == cSQLStatement::kDone;
}

// True in `own` needs an open post with that id and the full character key. A closed post, an
// unknown one and someone else's all give false in `own` while the call itself succeeds.
bool CheckItemExID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint64_t postId,
                   bool& own)
{
    cSQLStatement st;
    std::uint32_t count = 0;
    if (!PrepareStatement(st,
                          u"select COUNT(id) from item_exchange_list where user_id = %u and pc_server_num = %u and "
                          u"pc_char_slot_num = %u and id = %I64u and stop_selling = 0;",
                          userId, serverNum, slotNum, postId) ||
        !ReadCount(st, count)) {
        return false;
    }
    own = count != 0;
    return true;
}

// With 3 units left, a request for 3 is available and one for 4 is not. The answer holds only for
// the moment of the query, as nothing is set aside for the buyer.
bool CheckItemExState(std::uint8_t count, bool& available, std::uint64_t postId)
{
    cSQLStatement st;
    std::uint32_t found = 0;
    if (!PrepareStatement(
            st, u"select COUNT(id) from item_exchange_list where id = %I64u and stop_selling = 0 and item_cnt >= %u;",
            postId, count) ||
        !ReadCount(st, found)) {
        return false;
    }
    available = found != 0;
    return true;
}

// Loads a post whether open or closed, since stop_selling is not tested. An unknown id leaves the
// entry at its defaults and still returns true, so success alone does not prove that the post
// exists.
bool GetNeedItemGoldsOfItemEx(ItemExchangeEntry& out, std::uint64_t postId)
{
    cSQLStatement st;
    if (!PrepareStatement(
            st,
            u"select id,user_id,pc_server_num,pc_char_slot_num,item_id,item_color,price,item_cnt,item_current_lev from "
            u"item_exchange_list where id = %I64u;",
            postId)) {
        return false;
    }
    out = ItemExchangeEntry{};
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        // The seller's whole server and slot numbers: the takings are mailed
        // to exactly this character.
        cRowColumns(st)
            .Read(out.id, out.user_id, out.pc_server_num, out.pc_char_slot_num)
            .Read(out.item_id, out.item_color, out.price, out.item_cnt, out.item_current_lev);
    }
    return step == cSQLStatement::kDone;
}

// Lists the units still held by the post: those WriteItemExchange stored with possession 1 and no
// Disable call has since set to 0.
bool GetEnableItemExchangeItemInfo(std::vector<std::uint64_t>& out, std::uint64_t postId)
{
    cSQLStatement st;
    if (!PrepareStatement(st,
                          u"select generated_item_id from item_exchange_item_info where item_exchange_list_id = %I64u "
                          u"and possession = 1;",
                          postId)) {
        return false;
    }
    out.clear();
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        out.push_back(ColU64(st, 0));
    }
    return step == cSQLStatement::kDone;
}

// `count` is what remains, not what was sold: after 2 of 5 units are bought, pass 3. At 0 the same
// statement also closes the post, so it is never left open and empty by this call.
bool SetItemCountInItemEx(std::uint8_t count, std::uint64_t postId)
{
    if (count != 0) {
        return ChangeRequired(u"update item_exchange_list set item_cnt = %u where id = %I64u;", count, postId);
    }
    return ChangeRequired(u"update item_exchange_list set stop_selling = 1, item_cnt = %u where id = %I64u;", count,
                          postId);
}

// Closes the post but keeps item_cnt, so the row still shows how many units were unsold. The units
// themselves are released separately, by DisableItemExchangeItemInfoAll.
bool SetSaleFailsOfItemExchangeList(std::uint64_t postId)
{
    return ChangeRequired(u"update item_exchange_list set stop_selling = %u where id = %I64u;", 1, postId);
}

// Builds one update for all the ids; 5 and 9 end it with "(generated_item_id = 5 or
// generated_item_id = 9)". The brackets matter: `and` binds tighter than `or`, so without them the
// second id would match in any post. An empty list is refused, as it would leave the brackets
// empty.
bool DisableItemExchangeItemInfo(const std::vector<std::uint64_t>& generatedItemIds, std::uint64_t postId)
{
    if (generatedItemIds.empty()) {
        return false;
    }
    std::u16string sql;
    if (!Format(sql,
                u"update item_exchange_item_info set possession = 0, update_time = %s where item_exchange_list_id = "
                u"%I64u and (",
                kNowLocal, postId)) {
        return false;
    }
    for (std::size_t i = 0; i < generatedItemIds.size(); ++i) {
        std::u16string piece;
        if (!Format(piece, u"generated_item_id = %I64u", generatedItemIds[i])) {
            return false;
        }
        if (i != 0) {
            sql += u" or ";
        }
        sql += piece;
    }
    sql += u");";
    cSQLStatement st;
    if (!Prepare(sql, st) || !st.Run()) {
        return false;
    }
    // Every id must be one of the post's items, or a bought item would stay
    // on the board.
    const std::set<std::uint64_t> distinct(generatedItemIds.begin(), generatedItemIds.end());
    // Repeated ids match one row, hence the set: 5, 5, 9 must change 2 rows. If 9 belongs to
    // another post only 1 row changes and the result is false, although the row for 5 has already
    // been updated.
    return static_cast<std::size_t>(st.Changes()) == distinct.size();
}

// Succeeds even when the post has no item rows, because `applied` is not looked at; the version
// with a list insists on every id.
bool DisableItemExchangeItemInfoAll(std::uint64_t postId)
{
    bool applied = false;
    return ExecuteChange(
        applied,
        u"update item_exchange_item_info set possession = 0, update_time = %s where item_exchange_list_id = %I64u;",
        kNowLocal, postId);
}

// Records who bought which units, with the buyer's account, server and slot. Post 12 with units 5
// and 9 becomes one insert with two value groups, so both rows are written or neither. An empty
// list is refused because "values" needs at least one group.
bool SetItemExchangeBuyingInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                               std::uint64_t postId, const std::vector<std::uint64_t>& generatedItemIds)
{
    if (generatedItemIds.empty()) {
        return false;
    }
    std::u16string sql = u"insert into item_exchange_buying_info (item_exchange_list_id,generated_item_id,user_id,"
                         u"pc_server_num,pc_char_slot_num,buying_time) values";
    for (std::size_t i = 0; i < generatedItemIds.size(); ++i) {
        std::u16string group;
        if (!Format(group, u"(%I64u,%I64u,%u,%u,%u,%s)", postId, generatedItemIds[i], userId, serverNum, slotNum,
                    kNowLocal)) {
            return false;
        }
        if (i != 0) {
            sql += u",";
        }
        sql += group;
    }
    sql += u";";
    bool applied = false;
    cSQLStatement st;
    return Prepare(sql, st) && RunChange(st, applied) && applied;
}

} // namespace Lumra::DB
