// Mail between characters: sending gold and items, listing the mailbox and
// taking a mail's contents.
#include "server/session/BrisaleSession.h"

#include "framework/StdPacket.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/MailMessages.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/db/DBMail.h"
#include "server/session/OfferedItems.h"
#include "server/session/PlayerChange.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// Carries out the mail requests of a session: sending gold and items to another character, listing
// a page of the mailbox, and taking the contents of one mail. Sending and receiving check what
// they can first, then change the player and the database together through
// ChangePlayerInTransaction, and put back by hand the records they saved themselves. Mails are
// addressed by numbers that run from 0 to the total less one, with the newest at the top; MailPage
// and the flags for newer and older pages rest on that numbering. Names longer than this limit,
// counted in UTF-16 units, are refused.
constexpr std::size_t kMaxReceiverName = 16;

// The mail numbers (a, b) of the page the request asks for, from the number
// of mails `total`; false for an unknown mode.
bool MailPage(const Msg::ReadMailBoxReq& req, std::uint32_t total, std::int32_t& a, std::int32_t& b)
{
    // With no mails this stays 0 rather than -1, so the page bounds do not go negative here.
    const std::int64_t last = std::max<std::int64_t>(std::int64_t(total) - 1, 0);
    const std::int64_t size = std::min<std::uint32_t>(req.page_size, Msg::ReadMailBoxReq::kMaxPageSize);
    // The range the client already shows is the default; it is kept when there is nothing newer or
    // older to move to.
    std::int64_t lo = req.first;
    std::int64_t hi = req.last;
    switch (req.mode) {
    case Msg::ReadMailBoxReq::kNewest:
        // With 25 mails and a page of 10 the newest page is 15 to 24. With 4 mails the lower bound
        // stops at 0.
        lo = std::max<std::int64_t>(std::int64_t(total) - size, 0);
        hi = last;
        break;
    case Msg::ReadMailBoxReq::kNewer:
        if (req.last < last) {
            // Starts just above the range shown: after 5 to 14, a page of 10 gives 15 to 24, cut
            // off at the last mail.
            lo = std::min<std::int64_t>(std::int64_t(req.last) + 1, last);
            hi = std::min<std::int64_t>(lo + size - 1, last);
        }
        break;
    case Msg::ReadMailBoxReq::kOlder:
        if (req.first > 0) {
            // Ends just below the range shown: before 15 to 24, a page of 10 gives 5 to 14. If
            // fewer than 10 remain, the page starts at 0.
            hi = std::max<std::int64_t>(std::int64_t(req.first) - 1, 0);
            lo = hi >= size ? hi - size + 1 : 0;
        }
        break;
    default:
        return false;
    }
    a = static_cast<std::int32_t>(lo);
    b = static_cast<std::int32_t>(hi);
    return true;
}

Msg::MailEntry ToEntry(const MailInfo& mail)
{
    Msg::MailEntry e;
    e.expired = mail.expired ? 1 : 0;
    e.received = mail.received ? 1 : 0;
    e.id = mail.id;
    e.gold = mail.gold;
    e.cash = mail.cash;
    e.token = mail.token;
    e.days_left = mail.days_left;
    e.shipment_date = mail.shipment_time;
    e.sender_name = mail.sender_name;
    e.mail_number = mail.mail_number;
    // The listing carries one id for each mailed piece, so an item mailed twice appears twice.
    for (const MailItem& item : mail.items) {
        e.item_ids.push_back(item.item_id);
    }
    return e;
}

// The mailed items by kind, with how many of each the mail holds.
std::vector<ItemCount> CountsByItem(const std::vector<MailItem>& items)
{
    std::vector<ItemCount> counts;
    for (const MailItem& item : items) {
        // Pieces with ids 7, 7 and 9 become 7 with a count of 2 and 9 with a count of 1.
        auto it =
            std::find_if(counts.begin(), counts.end(), [&](const ItemCount& c) { return c.item_id == item.item_id; });
        if (it == counts.end()) {
            counts.push_back({item.item_id, 0});
            // push_back may move the elements, so the iterator is taken anew.
            it = counts.end() - 1;
        }
        // The count stops at 65535 instead of wrapping to 0 in its 16 bits.
        it->count = static_cast<std::uint16_t>(std::min<std::uint32_t>(it->count + 1u, 0xFFFF));
    }
    return counts;
}

} // namespace

bool cBrisaleSession::SendMailReq(cStdPacket& request, Msg::SendMailReq& body)
{
    // A mail must carry gold or at least one item; an amount of zero or less counts as no gold.
    if (body.gold <= 0 && body.items.empty()) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const std::u16string& name = body.receiver;
    if (name.empty() || name.size() > kMaxReceiverName || !IsPlainName(name)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // The sender is always the session's own character.
    const auto [fromUser, server, fromSlot] = UserKey();
    if (!DB::CheckPCName(server, name)) {
        return Fail(request, eBRPE_NOT_FOUND);
    }
    std::uint32_t toUser = 0;
    std::uint16_t toSlot = 0;
    bool found = false;
    if (!DB::GetPCID(server, name, toUser, toSlot, found)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // The lookup can work and still find nobody, which is a different refusal from a failed query.
    if (!found) {
        return Fail(request, eBRPE_NOT_FOUND);
    }
    // User and slot are compared together, so mail to another character of the same user is
    // allowed.
    if (toUser == fromUser && toSlot == fromSlot) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (body.gold > 0 && body.gold > m_user->GetPlayerInfo().gold) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Checked before the transaction so that the client gets the refusal code of the item
    // concerned.
    for (const InvenSlot& item : body.items) {
        InvenSlot held;
        std::uint32_t code = 0;
        if (!CheckOfferedItem(*m_user, item.item_id, item.slot_idx, item.inven_idx, item.count, held, code)) {
            return Fail(request, code);
        }
    }

    // Saved because the failure branch below has to put the jewel list back itself.
    const std::vector<JewelPlacement> jewelsBefore = m_user->GetJewelList();
    // The structured bindings are captured as named copies, since not every C++ standard lets a
    // lambda capture them directly.
    if (!ChangePlayerInTransaction(*m_user, [&, server = server, fromUser = fromUser, fromSlot = fromSlot] {
            std::vector<std::uint64_t> generated;
            for (const InvenSlot& item : body.items) {
                std::vector<std::uint64_t> removed; // filled afresh by each removal
                if (!m_user->PopItem(item.item_id, item.count, item.slot_idx, item.inven_idx, &removed)) {
                    return false;
                }
                generated.insert(generated.end(), removed.begin(), removed.end());
            }
            // The mail is written last, with the numbers gathered from all the removals; if that
            // fails, the items and gold are not lost.
            return (body.gold <= 0 || m_user->SpentGold(body.gold)) &&
                   DB::AddMailBox(server, fromUser, fromSlot, toUser, toSlot, std::max(body.gold, 0), 0, 0, generated);
        })) {
        m_user->SetJewelList(jewelsBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const PlayerInfo& player = m_user->GetPlayerInfo();
    return SendLargeAnswer(request, Msg::SendMailAns{player.inventory, player.gold});
}

bool cBrisaleSession::ReadMailBoxReq(cStdPacket& request, Msg::ReadMailBoxReq& body)
{
    const auto [userId, server, slot] = UserKey();
    std::uint32_t total = 0;
    // With true the count covers the whole mailbox; the later call with false gives the unread
    // mails.
    if (!DB::GetMailCount(server, userId, slot, total, true)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    std::int32_t a = 0;
    std::int32_t b = 0;
    if (!MailPage(body, total, a, b)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::vector<MailInfo> mails;
    if (!DB::ReadMailBox(userId, server, slot, mails, a, b)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    std::uint32_t unread = 0;
    if (!DB::GetMailCount(server, userId, slot, unread, false)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    m_user->SetMailCount(unread);

    const std::int32_t last = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t(total) - 1, 0));
    Msg::ReadMailBoxAns answer;
    answer.unread = unread;
    std::int32_t highest = -1;
    std::int32_t lowest = 0;
    for (const MailInfo& mail : mails) {
        answer.mails.push_back(ToEntry(mail));
        // The first mail sets the lowest number; the starting 0 would otherwise win each
        // comparison.
        lowest = answer.mails.size() == 1 ? mail.mail_number : std::min(lowest, mail.mail_number);
        highest = std::max(highest, mail.mail_number);
    }
    // With 25 mails and page 5 to 14 shown, 14 is below 24 and 5 is at least 1, so both flags are
    // set.
    answer.newer = highest < last ? 1 : 0;
    answer.older = !mails.empty() && lowest >= 1 ? 1 : 0;
    return SendLargeAnswer(request, answer);
}

bool cBrisaleSession::ReceiveMailReq(cStdPacket& request, Msg::ReceiveMailReq& body)
{
    const auto [userId, server, slot] = UserKey();
    std::uint32_t total = 0;
    if (!DB::GetMailCount(server, userId, slot, total, true)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const auto last = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t(total) - 1, 0));
    std::vector<MailInfo> mails;
    // The range spans the whole mailbox and the mail id picks the mail, so it is found whatever
    // its number.
    if (!DB::ReadMailBox(userId, server, slot, mails, 0, last, body.mail_id)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Anything but exactly one match is refused, as is a mail that has expired or was already
    // taken.
    if (mails.size() != 1 || mails.front().expired || mails.front().received) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const MailInfo& mail = mails.front();
    // Every piece must fit, not only one of each kind.
    if (!mail.items.empty() && !m_user->CheckInventorySpace(CountsByItem(mail.items))) {
        return Fail(request, eBRPE_INVENTORY_FULL);
    }

    const UserInfo accountBefore = m_user->GetUserInfo();
    const std::uint32_t unreadBefore = m_user->GetMailCount();
    std::uint32_t unread = 0;
    if (!ChangePlayerInTransaction(*m_user, [&, server = server, userId = userId, slot = slot] {
            // Counted after the mail is received and in the same transaction, so the number sent
            // reflects this receipt.
            return m_user->ReceiveMail(mail) && DB::GetMailCount(server, userId, slot, unread, false);
        })) {
        m_user->SetUserInfo(accountBefore);
        m_user->SetMailCount(unreadBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    m_user->SetMailCount(unread);
    const PlayerInfo& player = m_user->GetPlayerInfo();
    cStdPacket reply = BeginReply(request);
    Msg::ReceiveMailAns{mail.id, player.inventory, player.gold, m_user->GetUserInfo().cash, player.token, unread}.Write(
        reply);
    return SendLargeReply(reply);
}

} // namespace Lumra
