#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/MailRecords.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Lumra::DB {

// Mail carries gold, cash, tokens and items to a character. Sender and
// receiver share one server. Callers own the transaction and mark a mail
// received themselves.

// The highest mail id + 1, or 0 when no mail was ever stored.
bool GetNextMailBoxID(std::uint64_t& id);

// A mail stays (its contents receivable, or listed) while its shipment moment
// plus a period of minutes or days has not passed: datetime(moment, '+N
// Minute') >= now. Exactly that, without date arithmetic on each mail: a plain
// moment (IsPlainMoment) is kept when it lies between now less the period and
// the last moment the period can still be added to (past the year 9999 the sum
// is NULL); other texts, and periods whose bounds are no plain moments, take
// the arithmetic. StillKept is the condition on `column` with parameters
// ?first (the period), ?first+1 .. ?first+3 (the bounds), ?first+4 (now);
// BindStillKept binds them for `now`, a datetime() text.
std::u16string StillKept(std::u16string_view column, int first, bool days);
bool BindStillKept(cSQLStatement& st, int first, std::int32_t period, bool days, const std::string& now);

// all: every mail of the character; otherwise the unread mails whose contents
// can still be received. `count` is left as it was when the read fails.
bool GetMailCount(std::uint16_t serverNum, std::uint32_t userId, std::uint16_t slotNum, std::uint32_t& count, bool all);

// Stores a mail numbered after the receiver's earlier mails and hands the
// generated items to the receiver (they travel in the mail). False when a
// generated item does not exist.
bool AddMailBox(std::uint16_t serverNum, std::uint32_t fromUserId, std::uint16_t fromSlotNum, std::uint32_t toUserId,
                std::uint16_t toSlotNum, std::int32_t gold, std::int32_t cash, std::int32_t token,
                const std::vector<std::uint64_t>& generatedItemIds);

// The character's mails numbered lowest..highest that are still within the
// viewing period, each with its items and its sender's name; with `mailId`
// only that mail.
bool ReadMailBox(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::vector<MailInfo>& out,
                 std::int32_t lowestNumber, std::int32_t highestNumber,
                 std::optional<std::uint64_t> mailId = std::nullopt);

// Puts the mailed items into one inventory position (one row of count 1 per
// item) and reads that position back into `out`.
bool ReceiveItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                 const std::vector<MailItem>& items, std::uint32_t slotIdx, std::uint32_t invenIdx, InvenSlot& out);

// Marks the character's own unreceived mail as received now. False when no
// such mail exists: an unknown mail, another character's or one already
// received is never marked.
bool SetMailReceived(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint64_t mailId);

} // namespace Lumra::DB
