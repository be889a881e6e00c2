/*
 * Builds and runs the SQL on sale_board_list: paging through posts, adding and rewriting them, and
 * taking them off the board. A post belongs to a character, given by user, server and slot
 * together. Numbers are formatted into the statement, while titles, descriptions and search texts
 * are bound as parameters. Queries of one value go through ReadSingle and changes of texts through
 * ChangePostTexts. Taking a post off sets stop_selling and keeps the row, so each query decides
 * for itself whether such posts still count.
 */
#include "server/db/DBSaleBoard.h"

#include "server/db/DBAccess.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"
#include "gamedata/ColumnParse.h"
#include "gamedata/ItemSearch.h"

#include <algorithm>

namespace Lumra::DB {

namespace {

// Texts come back through a buffer of 1024 wide characters.
constexpr std::size_t kTextUnits = 1023;

// Runs a select of one value; `read` gets the first row's first column (null
// when there is no row or the value is NULL).
template <typename Read> bool ReadSingle(const std::u16string& sql, Read read)
{
    // The flag lets only the first row reach `read`, and afterwards tells whether there was a row
    // at all.
    bool first = true;
    const bool ran = RowHelpers::ForEachRow(sql, [&](cSQLStatement& st) {
        if (first) {
            read(st.ColumnText(0));
            first = false;
        }
    });
    if (!ran) {
        return false;
    }
    // A result without rows still calls `read`, with null, which the converters turn into 0. A
    // failed run has already returned false, so "nothing found" and "could not ask" stay apart.
    if (first) {
        read(nullptr);
    }
    return true;
}

// A change that must touch a row, with the post's title and description bound
// as ?1 and ?2.
template <typename... Args>
bool ChangePostTexts(const char16_t* title, const char16_t* description, std::u16string_view format,
                     const Args&... args)
{
    std::u16string sql;
    cSQLStatement st;
    // Kept apart from the result of RunChange: a statement can run well and touch no row, and that
    // must give false here too.
    bool applied = false;
    // The chain stops at the first failure, so nothing is bound to a statement that was not
    // prepared. Numbered parameters let the format place ?1 and ?2 wherever its SQL needs them.
    return Format(sql, format, args...) && Prepare(sql, st) && st.Bind(1, title) && st.Bind(2, description) &&
           RunChange(st, applied) && applied;
}
} // namespace

bool GetSaleBoardMaxID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t listKind,
                       std::uint64_t& maxId)
{
    maxId = 0;
    std::u16string sql;
    // MAX over no rows gives one row holding NULL, which ToU64 reads as 0, so an empty list is a
    // success. For user 7 in slot 0 the first form leaves out only that character: a post of user
    // 7 in slot 1 still counts.
    const bool built =
        listKind == kSaleBoardOthers
            ? Format(sql,
                     u"select MAX(id) from sale_board_list where pc_server_num = %u and (not (user_id = %u and "
                     u"pc_char_slot_num = %u));",
                     serverNum, userId, slotNum)
            : Format(sql,
                     u"select MAX(id) from sale_board_list where user_id = %u and pc_server_num = %u and "
                     u"pc_char_slot_num = %u;",
                     userId, serverNum, slotNum);
    return built && ReadSingle(sql, [&](const char* text) { maxId = ToU64(text); });
}

bool ReadSaleBoardList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t listKind,
                       std::uint32_t pagingMode, std::uint64_t anchorId, std::uint32_t pageSize,
                       std::u16string_view search, std::vector<SaleBoardPost>& out)
{
    out.clear();
    // The search text is bound, never written into the statement, and its
    // wildcards match themselves.
    const std::u16string_view titleFilter = search.empty() ? u" " : u"and s.post_title like ?1 escape '\\'";
    std::u16string paging;
    bool built = false;
    if (pagingMode == kSalePageNewest) {
        built = Format(paging, u"and s.id <= %I64u ORDER BY s.id DESC LIMIT %u", anchorId, pageSize);
    } else if (pagingMode == kSalePageOlder) {
        built = Format(paging, u"and s.id < %I64u ORDER BY s.id DESC LIMIT %u", anchorId, pageSize);
    } else {
        // Ascending order makes LIMIT keep the posts nearest the anchor. With ids 1 to 9, anchor 5
        // and pages of 3, this takes 6, 7, 8; descending order would take 9, 8, 7 and skip 6. The
        // newest mode gives 5, 4, 3 and the older mode 4, 3, 2.
        built = Format(paging, u"and s.id > %I64u ORDER BY s.id ASC LIMIT %u", anchorId, pageSize);
    }
    const bool others = listKind == kSaleBoardOthers;
    std::u16string sql;
    if (others) {
        // `built &&` keeps an earlier failure of the paging text from being overwritten by a
        // success here. The join needs a matching pc_info row for the seller, so a post whose
        // character has none is not listed.
        built = built &&
                Format(sql,
                       u"select s.id,s.dragon_id,s.price,s.post_title,s.post_desc,pc_info.char_name from "
                       u"sale_board_list as s join pc_info where s.user_id = pc_info.user_id and s.pc_server_num = "
                       u"pc_info.server_num and s.pc_char_slot_num = pc_info.char_slot_num and s.pc_server_num = %u "
                       u"and (not (s.user_id = %u and s.pc_char_slot_num = %u)) and s.stop_selling = 0 %s %s;",
                       serverNum, userId, slotNum, titleFilter, paging);
    } else {
        built = built &&
                Format(sql,
                       u"select s.id,s.dragon_id,s.price,s.post_title,s.post_desc from sale_board_list as s where "
                       u"s.user_id = %u and s.pc_server_num = %u and s.pc_char_slot_num = %u and s.stop_selling = 0 "
                       u"%s %s;",
                       userId, serverNum, slotNum, titleFilter, paging);
    }
    cSQLStatement st;
    // ?1 stands in the statement only when there is a search text, so it is bound only then.
    if (!built || !Prepare(sql, st) || (!search.empty() && !st.Bind(1, ItemNameContainsPattern(search)))) {
        return false;
    }
    const bool ran = RowHelpers::ForEachKeptRow(&st, [&](cSQLStatement& row) {
        SaleBoardPost& post = out.emplace_back();
        // Reads columns 0 to 2 in the order of both select lists; a change to either list must
        // keep these positions, and the text columns 3 and 4 after them, in step. Column 5 exists
        // only in the joined form.
        cRowColumns(row).Read(post.id, post.dragon_id, post.price);
        post.title = ColumnText(row.ColumnText(3), kTextUnits);
        post.description = ColumnText(row.ColumnText(4), kTextUnits);
        if (others) {
            post.seller_name = ColumnText(row.ColumnText(5), kTextUnits);
        }
    });
    // Rows read before a failure stay in `out`, so the list counts only when the call returns
    // true.
    if (!ran) {
        return false;
    }
    // Must match the final else of the paging choice above: those rows came in ascending order and
    // are turned round, 6, 7, 8 into 8, 7, 6, so that each mode gives the newest first.
    if (pagingMode != kSalePageNewest && pagingMode != kSalePageOlder) {
        std::reverse(out.begin(), out.end());
    }
    return true;
}

bool GetSaleBoardWriteCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t& count)
{
    count = 0;
    std::u16string sql;
    return Format(sql,
                  u"select COUNT(id) from sale_board_list where user_id = %u and pc_server_num = %u and "
                  u"pc_char_slot_num = %u and stop_selling = 0;",
                  userId, serverNum, slotNum) &&
           ReadSingle(sql, [&](const char* text) { count = ToU32(text); });
}

bool GetNextSaleBoardID(std::uint64_t& id)
{
    return NextId(u"sale_board_list", u"id", u"", id);
}

bool WriteSaleBoard(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                    std::int32_t price, const char16_t* title, const char16_t* description)
{
    if (title == nullptr || description == nullptr) {
        return false;
    }
    // A failed id read has to stop here: 0 is a real id, that of the first post on an empty board,
    // and cannot serve as an error mark.
    std::uint64_t id = 0;
    if (!GetNextSaleBoardID(id)) {
        return false;
    }
    return ChangePostTexts(title, description,
                           u"insert into sale_board_list (id,user_id,pc_server_num,pc_char_slot_num,dragon_id,price,"
                           u"post_title,post_desc,stop_selling) values(%I64u,%u,%u,%u,%u,%d,?1,?2,0);",
                           id, userId, serverNum, slotNum, dragonId, price);
}

bool ModificationSaleBoard(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint64_t postId,
                           const char16_t* title, const char16_t* description)
{
    if (title == nullptr || description == nullptr) {
        return false;
    }
    // The where clause does the ownership check: a post of another character, or one already taken
    // off, matches no row, and the call returns false without a separate query.
    return ChangePostTexts(title, description,
                           u"update sale_board_list set post_title = ?1, post_desc = ?2 where id = %I64u and "
                           u"user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and stop_selling = 0;",
                           postId, userId, serverNum, slotNum);
}

bool CheckSaleBoard(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint64_t postId,
                    bool& valid)
{
    valid = false;
    std::u16string sql;
    // One count tests the id, the owner and the on-board state together, so `valid` does not tell
    // which of them failed.
    return Format(sql,
                  u"select COUNT(id) from sale_board_list where user_id = %u and pc_server_num = %u and "
                  u"pc_char_slot_num = %u and id = %I64u and stop_selling = 0;",
                  userId, serverNum, slotNum, postId) &&
           ReadSingle(sql, [&](const char* text) { valid = ToU32(text) != 0; });
}

bool SetSaleFailsOfSaleBoardList(std::uint64_t postId)
{
    // Only the id is tested, so a post that is already off the board is matched again.
    return RowHelpers::ChangeRequired(u"update sale_board_list set stop_selling = %u where id = %I64u;", 1u, postId);
}

bool GetEntityIDOfSaleBoard(std::uint64_t postId, std::uint32_t& dragonId)
{
    dragonId = 0;
    std::u16string sql;
    // Posts taken off the board are found too, as stop_selling is not tested. An unknown id still
    // returns true, with dragonId at 0.
    return Format(sql, u"select dragon_id from sale_board_list where id = %I64u;", postId) &&
           ReadSingle(sql, [&](const char* text) { dragonId = ToU32(text); });
}

} // namespace Lumra::DB
