/*
 * Stores, lists and hands out character mail in SQLite: mailbox holds one row per mail, and
 * mailbox_item ties generated items to it. Storing a mail reads its id and number first, then
 * inserts it and moves the items to the receiver; listing reads the mails and then their items in
 * batches; receiving turns items into inventory rows. One SQL condition decides how long a mail
 * stays, written by StillKept and filled by BindStillKept, which must agree on five consecutive
 * parameters. Storing and receiving take several writes, so after a false return the caller has to
 * roll back its transaction.
 */
#include "server/db/DBMail.h"

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/ColumnParse.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBClock.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBConventions.h"
#include "server/db/DBInventory.h"
#include "server/db/DBJewels.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

namespace Lumra::DB {

using RowHelpers::ChangeRequired;

namespace {

// Limit for copying the shipment moment into a listed mail; a datetime() text takes 19 characters.
constexpr std::size_t kShipmentTimeUnits = 63;

// Supplies two separate periods: minute_to_keep, in minutes, limits how long the contents can be
// received, and viewing_period, in days, limits how long the mail is listed.
const MailboxConfig& Config()
{
    return cSingleTone<cGameManager>::GetInstance()->Mailbox();
}

} // namespace

// With first = 4 the text uses ?4 for the period, ?5 for the switch that permits the range test,
// ?6 and ?7 for its ends and ?8 for now. `column` is written into the SQL as it stands, so it must
// be a column name fixed in code. Where datetime() gives NULL the condition is NULL as well, which
// a where clause treats as no match.
std::u16string StillKept(std::u16string_view column, int first, bool days)
{
    const auto p = [&](int offset) { return u"?" + ToU16(first + offset); };
    return u"(case when " + p(1) + u" and plain_moment(" + std::u16string(column) + u") then " +
           std::u16string(column) + u" between " + p(2) + u" and " + p(3) + u" else datetime(" +
           std::u16string(column) + u", '+' || " + p(0) + (days ? u" || ' Day')" : u" || ' Minute')") + u" >= " + p(4) +
           u" end)";
}

// `first` and `days` must be those given to StillKept, because `days` picks the unit the bounds
// are computed in. With a period of 1440 minutes and now at noon, the lower bound is noon
// yesterday and the upper one 9999-12-30 23:59:59.
bool BindStillKept(cSQLStatement& st, int first, std::int32_t period, bool days, const std::string& now)
{
    std::string from;
    std::string to;
    // Stays false for a negative period or when now or a bound is no plain moment; the switch is
    // then bound as 0 and the condition falls through to the arithmetic.
    bool use = false;
    // A negative period is no modifier to datetime(): the arithmetic says so.
    if (period >= 0) {
        cSQLStatement* bounds =
            days ? Kept(u"select datetime(?2, '-' || ?1 || ' Day'), datetime('9999-12-31 23:59:59', '-' || ?1 || ' "
                        u"Day');")
                 : Kept(u"select datetime(?2, '-' || ?1 || ' Minute'), datetime('9999-12-31 23:59:59', '-' || ?1 || "
                        u"' Minute');");
        if (bounds == nullptr || !bounds->Bind(1, period) || !bounds->Bind(2, now) ||
            bounds->Step() != cSQLStatement::kRow) {
            return false;
        }
        // Both pointers refer to the statement's current row, so they are checked and copied into
        // strings before Reset ends that row.
        const char* low = bounds->ColumnText(0);
        const char* high = bounds->ColumnText(1);
        use = IsPlainMoment(now) && low != nullptr && high != nullptr && IsPlainMoment(low) && IsPlainMoment(high);
        if (use) {
            from = low;
            to = high;
        }
        bounds->Reset();
    }
    // The five values are bound in either case: SQLite keeps old bindings across a reset, so a
    // skipped one could carry over from an earlier call.
    return st.Bind(first, period) && st.Bind(first + 1, use ? 1 : 0) && st.Bind(first + 2, from) &&
           st.Bind(first + 3, to) && st.Bind(first + 4, now);
}

// MAX over an empty table still gives one row, holding NULL, which leaves the id at 0; a largest
// id of 41 gives 42. The id is only read, not reserved, so the insert that uses it belongs in the
// same transaction.
bool GetNextMailBoxID(std::uint64_t& id)
{
    cSQLStatement st;
    if (!Prepare(u"select MAX(id) from mailbox;", st) || st.Step() != cSQLStatement::kRow) {
        return false;
    }
    id = 0;
    if (!st.IsNull(0)) {
        id = ColU64(st, 0) + 1;
    }
    return st.Step() == cSQLStatement::kDone;
}

// With `all` set, the count includes read and expired mails, which is what AddMailBox numbers by.
// Otherwise the statement carries the keep condition in parameters 4 to 8, so minute_to_keep and
// now must be bound as well.
bool GetMailCount(std::uint16_t serverNum, std::uint32_t userId, std::uint16_t slotNum, std::uint32_t& count, bool all)
{
    // Read with every mail page: kept, its values bound.
    static const std::u16string unread = u"select COUNT(mail_number) from mailbox where to_user_id = ?1 and "
                                         u"pc_server_num = ?2 and to_pc_char_slot_num = ?3 and receipt = 0 and " +
                                         StillKept(u"date_of_shipment", 4, false) + u";";
    cSQLStatement* kept = all ? Kept(u"select COUNT(mail_number) from mailbox where to_user_id = ?1 and "
                                     u"pc_server_num = ?2 and to_pc_char_slot_num = ?3;")
                              : Kept(unread);
    if (kept == nullptr || !kept->Bind(1, userId) || !kept->Bind(2, serverNum) || !kept->Bind(3, slotNum)) {
        return false;
    }
    std::string now;
    if (!all && (!ReadNowLocal(now) || !BindStillKept(*kept, 4, Config().minute_to_keep, false, now))) {
        return false;
    }
    cSQLStatement& st = *kept;
    if (st.Step() != cSQLStatement::kRow) {
        return false;
    }
    // Held in a local until the second Step reports the end, so a read that fails there does not
    // touch `count`.
    const std::uint32_t read = static_cast<std::uint32_t>(ColI32(st, 0));
    if (st.Step() != cSQLStatement::kDone) {
        return false;
    }
    count = read;
    return true;
}

// Works in a fixed order: id, number, mail row, then two writes for each item. A failure at a
// later item leaves the earlier rows written, which only the caller's rollback removes.
bool AddMailBox(std::uint16_t serverNum, std::uint32_t fromUserId, std::uint16_t fromSlotNum, std::uint32_t toUserId,
                std::uint16_t toSlotNum, std::int32_t gold, std::int32_t cash, std::int32_t token,
                const std::vector<std::uint64_t>& generatedItemIds)
{
    std::uint64_t id = 0;
    if (!GetNextMailBoxID(id)) {
        return false;
    }
    // Counting every stored mail before the insert numbers from 0: a receiver with five mails gets
    // the new one as number 5.
    std::uint32_t number = 0;
    if (!GetMailCount(serverNum, toUserId, toSlotNum, number, true)) {
        return false;
    }
    bool applied = false;
    // kNowLocal goes in unquoted as an SQL expression, so the database itself supplies the
    // shipment time. The mail starts unreceived, with receipt 0 and no date of receipt.
    if (!ExecuteChange(applied,
                       u"insert into mailbox (id,pc_server_num,from_user_id,from_pc_char_slot_num,to_user_id,"
                       u"to_pc_char_slot_num,gold,date_of_shipment,receipt,the_date_of_receipt,mail_number,cash,"
                       u"token) values(%I64u,%u,%u,%u,%u,%u,%d,%s,0,null,%d,%d,%d);",
                       id, serverNum, fromUserId, fromSlotNum, toUserId, toSlotNum, gold, kNowLocal,
                       static_cast<std::int32_t>(number), cash, token) ||
        !applied) {
        return false;
    }
    // Each item gets a link row and a new owner. possession_form 1 is its state while in the mail;
    // ReceiveItem sets it back to 0.
    for (std::uint64_t generatedId : generatedItemIds) {
        if (!ChangeRequired(
                u"insert into mailbox_item (mailbox_id,pc_server_num,generated_item_id) values(%I64u,%u,%I64u);", id,
                serverNum, generatedId)) {
            return false;
        }
        // A mail must never carry an item that does not exist.
        if (!ChangeRequired(
                u"update generated_item set user_id = %u, pc_char_slot_num = %u, possession_form = %d, "
                u"is_the_current_owner = 1, last_update_date = %s  where pc_server_num = %u and id = %I64u;",
                toUserId, toSlotNum, 1, kNowLocal, serverNum, generatedId)) {
            return false;
        }
    }
    return true;
}

// Two periods apply at once: the where clause drops mails past viewing_period, while a result
// column tells whether minute_to_keep has passed. A mail can therefore be listed with its contents
// already expired.
bool ReadMailBox(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::vector<MailInfo>& out,
                 std::int32_t lowestNumber, std::int32_t highestNumber, std::optional<std::uint64_t> mailId)
{
    const MailboxConfig& config = Config();
    // The sender's name comes with its mail (no read per mail); a sender
    // whose character is gone reads as an empty name.
    // Kept in two shapes (a page, or one mail of it); every value is bound.
    static const std::u16string page =
        u"select m.id, m.from_user_id, m.from_pc_char_slot_num, m.gold, m.cash, m.token, m.receipt, m.mail_number, " +
        StillKept(u"m.date_of_shipment", 8, false) +
        u", julianday(m.date_of_shipment,'start of day','+' || ?1 || ' Minute') - julianday('now', 'localtime','start "
        u"of day'), m.date_of_shipment, p.char_name from mailbox m left join pc_info p on p.user_id = m.from_user_id "
        u"and p.server_num = ?2 and p.char_slot_num = m.from_pc_char_slot_num where m.rowid in (select rowid from "
        u"mailbox "
        u"where to_user_id = ?3 and pc_server_num = ?2 and to_pc_char_slot_num = ?4 and mail_number >= ?5 and "
        u"mail_number <= ?6) and m.to_user_id = ?3 and "
        u"m.pc_server_num = ?2 and m.to_pc_char_slot_num = ?4 and m.mail_number >= ?5 and m.mail_number <= ?6 and " +
        StillKept(u"m.date_of_shipment", 13, true);
    // In stored order, whichever index finds them.
    const std::u16string sql = page + (mailId ? u" and m.id = ?7 order by m.rowid;" : u" order by m.rowid;");
    // One reading of now serves both keep conditions, so they judge a mail at the same moment.
    std::string now;
    if (!ReadNowLocal(now)) {
        return false;
    }

    {
        // Parameter 7 is set aside for the mail id even when none is given, so both shapes place
        // the keep conditions at 8 to 12 and 13 to 17.
        cSQLStatement* kept = Kept(sql);
        if (kept == nullptr || !kept->Bind(1, config.minute_to_keep) || !kept->Bind(2, serverNum) ||
            !kept->Bind(3, userId) || !kept->Bind(4, slotNum) || !kept->Bind(5, lowestNumber) ||
            !kept->Bind(6, highestNumber) || (mailId && !kept->Bind(7, *mailId)) ||
            !BindStillKept(*kept, 8, config.minute_to_keep, false, now) ||
            !BindStillKept(*kept, 13, config.viewing_period, true, now)) {
            return false;
        }
        cSQLStatement& st = *kept;
        // Cleared only once everything is bound: an earlier failure leaves the old contents of
        // `out`, a later one may leave a partial list.
        out.clear();
        cSQLStatement::eStep step;
        while ((step = st.Step()) == cSQLStatement::kRow) {
            MailInfo mail;
            cRowColumns(st).Read(mail.id, mail.from_user_id, mail.from_char_slot_num, mail.gold, mail.cash, mail.token,
                                 mail.received, mail.mail_number);
            // Read took columns 0 to 7, so the rest are addressed by number; changing the select
            // list means changing these numbers too.
            mail.expired = ColI32(st, 8) == 0;
            // Column 9 compares starts of days, not exact moments: with 10080 minutes to keep, a
            // mail shipped two days ago has 7 - 2 = 5 days left. An expired mail gets -1, which
            // sets it apart from one on its last day with 0.
            mail.days_left = mail.expired ? -1 : ColI32(st, 9);
            mail.shipment_time = ColumnText(st.ColumnText(10), kShipmentTimeUnits);
            char16_t name[kCharNameUnits] = {};
            ToText(name, st.ColumnText(11));
            mail.sender_name = name;
            out.push_back(std::move(mail));
        }
        if (step != cSQLStatement::kDone) {
            return false;
        }
    }
    // Besides saving a read, this guards the batch loop, where out.size() - 1 would wrap around on
    // an empty list.
    if (out.empty()) {
        return true;
    }

    // The listed mails' items, a fixed number of mails per read so one kept
    // statement serves every page length (a short last read repeats its last
    // id); each mail's items in the order stored.
    constexpr int kMailsPerItemRead = 20;
    // The natural join matches on every column name the two tables share, pc_server_num among
    // them, which keeps out another server's item with the same id. Giving both tables a further
    // column of one name would silently change the result.
    static const std::u16string itemsSql =
        u"select mailbox_id, id, item_id from mailbox_item natural join generated_item where mailbox_id in (" +
        RowHelpers::NumberedParameters(1, kMailsPerItemRead) +
        u") and generated_item_id = generated_item.id order by mailbox_item.rowid;";
    std::unordered_map<std::uint64_t, MailInfo*> byId;
    for (MailInfo& mail : out) {
        // The map points into `out`, so no mail may be added or removed from here on.
        byId.emplace(mail.id, &mail);
    }
    cSQLStatement::eStep step = cSQLStatement::kDone;
    // With 45 mails the reads start at 0, 20 and 40; the last binds mails 40 to 44 and then the id
    // of 44 fifteen more times. Repeats inside an IN list yield no extra rows. A read that does
    // not end in kDone stops the loop and becomes the false result.
    for (std::size_t first = 0; first < out.size() && step == cSQLStatement::kDone; first += kMailsPerItemRead) {
        cSQLStatement* items = Kept(itemsSql);
        if (items == nullptr) {
            return false;
        }
        for (int i = 0; i < kMailsPerItemRead; ++i) {
            const std::size_t at = std::min(first + static_cast<std::size_t>(i), out.size() - 1);
            if (!items->Bind(i + 1, out[at].id)) {
                return false;
            }
        }
        while ((step = items->Step()) == cSQLStatement::kRow) {
            const auto it = byId.find(ColU64(*items, 0));
            if (it != byId.end()) {
                it->second->items.push_back(MailItem{ColU64(*items, 1), ColU32(*items, 2), 0});
            }
        }
    }
    return step == cSQLStatement::kDone;
}

// AddMailBox already made the receiver the owner, so only the possession form changes here. Three
// items give three item_slot rows at the same slotIdx and invenIdx; an empty list writes nothing
// and just reads the position. The mail itself is not marked, so the caller pairs this with
// SetMailReceived.
bool ReceiveItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                 const std::vector<MailItem>& items, std::uint32_t slotIdx, std::uint32_t invenIdx, InvenSlot& out)
{
    for (const MailItem& item : items) {
        // Generated item ids repeat across servers: only this server's item
        // leaves the mail.
        if (!ChangeRequired(u"update generated_item set possession_form = %d where pc_server_num = %u and id = %I64u;",
                            0, serverNum, item.generated_item_id)) {
            return false;
        }
        // The inventory row takes its item id, level and dye colour from the stored generated
        // item, not from the MailItem passed in.
        InvenSlot generated;
        if (!GetGeneratedItemInfo(serverNum, item.generated_item_id, generated)) {
            return false;
        }
        if (!ChangeRequired(
                u"insert into item_slot (user_id,pc_server_num,pc_char_slot_num,id,current_lev,count,"
                u"dyeing_color,slot_idx,inven_idx,generated_item_id) values(%u,%u,%u,%u,%u,%u,%u,%u,%u,%I64u);",
                userId, serverNum, slotNum, generated.item_id, generated.current_lev, 1, generated.dyeing_color,
                slotIdx, invenIdx, item.generated_item_id)) {
            return false;
        }
    }
    return GetPCItemSlot(userId, serverNum, slotNum, slotIdx, invenIdx, out);
}

// Testing receipt = 0 in the same statement that sets it lets only one of two calls for a mail
// succeed. Treating false as a reason to roll back keeps its contents from being handed out twice.
bool SetMailReceived(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint64_t mailId)
{
    return ChangeRequired(u"update mailbox set receipt = 1, the_date_of_receipt = %s where id = %I64u and "
                          u"to_user_id = %u and pc_server_num = %u and to_pc_char_slot_num = %u and receipt = 0;",
                          kNowLocal, mailId, userId, serverNum, slotNum);
}

} // namespace Lumra::DB
