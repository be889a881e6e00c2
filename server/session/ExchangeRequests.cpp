// The item exchange board: items posted for gold leave the inventory for the
// post; buying and withdrawing hand gold and items over by mail.
#include "server/session/BrisaleSession.h"

#include "framework/StdPacket.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ExchangeMessages.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/db/DBItemExchange.h"
#include "server/db/DBMail.h"
#include "server/session/BoardPaging.h"
#include "server/session/OfferedItems.h"
#include "server/session/PlayerChange.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Lumra {

namespace {

// With 9 posts standing a tenth is accepted; with 10 the request is refused.
constexpr std::uint32_t kMaxSellingPosts = 10;
// Also keeps the unit count within the std::uint8_t it is cast to when the post is written.
constexpr std::uint16_t kMaxPostUnits = 99;

// The unread mails after the board mailed this character.
void RefreshMailCount(cBrisaleUser& user)
{
    std::uint32_t unread = 0;
    // If the count cannot be read, the old number stays and the request still succeeds, because
    // the board change is already committed when this runs.
    if (DB::GetMailCount(user.GetServerNum(), user.GetUserId(), user.GetSlotNum(), unread, false)) {
        user.SetMailCount(unread);
    }
}

} // namespace

// Checks the seller's limit and the offered item first, then takes the item from the inventory and
// writes the post in one transaction, so that neither stands without the other.
bool cBrisaleSession::WriteItemExchangeReq(cStdPacket& request, Msg::WriteItemExchangeReq& body)
{
    const auto [userId, server, slot] = UserKey();
    std::uint32_t selling = 0;
    if (!DB::GetItemExchangeWriteCount(userId, server, slot, selling)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (selling >= kMaxSellingPosts || body.price <= 0 || body.count < 1 || body.count > kMaxPostUnits) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    InvenSlot held;
    std::uint32_t code = 0;
    if (!CheckOfferedItem(*m_user, body.item_id, body.slot_idx, body.inven_idx, body.count, held, code)) {
        return Fail(request, code);
    }

    // Copied before PopItem runs, because the failure branch puts this jewel list back itself.
    const std::vector<JewelPlacement> jewelsBefore = m_user->GetJewelList();
    // Begun before the transaction because writing the inventory into it is the lambda's last
    // step: if that fails, the whole posting fails and this reply is dropped for a failure reply.
    cStdPacket reply = BeginReply(request);
    if (!ChangePlayerInTransaction(*m_user, [&, userId = userId, server = server, slot = slot] {
            std::vector<std::uint64_t> units;
            // PopItem reports the units it removed. Their number must match the count, otherwise
            // the post would offer more or fewer units than it holds.
            return m_user->PopItem(body.item_id, body.count, body.slot_idx, body.inven_idx, &units) &&
                   units.size() == body.count &&
                   DB::WriteItemExchange(userId, server, slot, body.item_id, held.dyeing_color,
                                         static_cast<std::uint8_t>(body.count), held.current_lev, body.price, units) &&
                   Msg::WriteItemExchangeAns{m_user->GetPlayerInfo().inventory}.Write(reply);
        })) {
        m_user->SetJewelList(jewelsBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendLargeReply(reply);
}

bool cBrisaleSession::LoadItemExchangeListReq(cStdPacket& request, Msg::LoadItemExchangeListReq& body)
{
    const auto [userId, server, slot] = UserKey();
    const BoardPaging::OpenedPage page = BoardPaging::Open(body, UserKey(), &DB::GetItemExchangeMaxID);
    if (page.code != 0) {
        return Fail(request, page.code);
    }
    Msg::LoadItemExchangeListAns answer;
    if (!DB::ReadItemExchangeList(userId, server, slot, body.list, body.mode, page.anchor, BoardPaging::PageSize(body),
                                  BoardPaging::Search(body), answer.posts)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Works on the posts just read, so it has to follow the list query.
    BoardPaging::Flags(body, answer.posts, page.newestId, answer.newer, answer.older);
    return SendAnswer(request, answer);
}

bool cBrisaleSession::CancelItemExchangeReq(cStdPacket& request, Msg::CancelItemExchangeReq& body)
{
    const auto [userId, server, slot] = UserKey();
    std::uint32_t code = eBRPE_PROCESS_ERROR;
    bool ok = false;
    {
        DB::cTransaction transaction;
        bool own = false;
        if (transaction.IsActive() && DB::CheckItemExID(userId, server, slot, body.post_id, own)) {
            // From here the code tells a post that is not this character's from a later step that
            // failed on its own post.
            code = own ? eBRPE_PROCESS_ERROR : eBRPE_ENTRY_UNAVAILABLE;
            // The units are collected before they are disabled, since the mail has to list them. A
            // post with none left is closed without a mail.
            std::vector<std::uint64_t> units;
            // The units still on the post go back to the seller by mail.
            ok = own && DB::SetSaleFailsOfItemExchangeList(body.post_id) &&
                 DB::GetEnableItemExchangeItemInfo(units, body.post_id) &&
                 (units.empty() || DB::AddMailBox(server, userId, slot, userId, slot, 0, 0, 0, units)) &&
                 DB::DisableItemExchangeItemInfoAll(body.post_id) && transaction.Commit();
        }
    }
    if (!ok) {
        return Fail(request, code);
    }
    RefreshMailCount(*m_user);
    cStdPacket reply = BeginReply(request);
    return SendReply(reply);
}

bool cBrisaleSession::BuyingItemExchangeReq(cStdPacket& request, Msg::BuyingItemExchangeReq& body)
{
    // Plain names, not a structured binding: the lambda below captures them,
    // which clang 14 does not allow for bindings.
    const DB::CharacterKey key = UserKey();
    const std::uint32_t userId = key.user_id;
    const std::uint16_t server = key.server_num;
    const std::uint16_t slot = key.char_slot_num;
    std::uint32_t code = eBRPE_PROCESS_ERROR;
    // Each step decides the code of a failure from there on.
    const auto buy = [&]() -> bool {
        bool available = false;
        if (!DB::CheckItemExState(body.count, available, body.post_id)) {
            return false;
        }
        ItemExchangeEntry post;
        if (!available) {
            code = eBRPE_ENTRY_UNAVAILABLE;
            return false;
        }
        // The price and the seller come from the stored post, not from the request.
        if (!DB::GetNeedItemGoldsOfItemEx(post, body.post_id)) {
            return false;
        }
        // Only the posts of the buyer's own server are on its board.
        if (post.pc_server_num != server) {
            code = eBRPE_ENTRY_UNAVAILABLE;
            return false;
        }
        // Multiplied in 64 bits: 50 units at 50,000,000 make 2,500,000,000, which is over the
        // 2,147,483,647 limit below and is refused instead of wrapping. A count of zero gives a
        // total of 0 and is refused too.
        const std::int64_t total = std::int64_t{body.count} * post.price;
        if (total < 1 || total > std::numeric_limits<std::int32_t>::max()) {
            code = eBRPE_INVALID_VALUE;
            return false;
        }
        if (total > m_user->GetPlayerInfo().gold) {
            code = eBRPE_NOT_ENOUGH_GOLD;
            return false;
        }
        const auto gold = static_cast<std::int32_t>(total);
        std::vector<std::uint64_t> units;
        // The gold mail goes from the buyer to the seller. Gold is already spent when the units
        // are counted, so finding too few must fail the lambda to undo the payment with the rest.
        if (!m_user->SpentGold(gold) ||
            !DB::AddMailBox(server, userId, slot, post.user_id, post.pc_char_slot_num, gold, 0, 0, {}) ||
            !DB::GetEnableItemExchangeItemInfo(units, body.post_id) || units.size() < body.count) {
            return false;
        }
        // Takes the first units in the order read: with 10 on the post and 3 wanted, these three
        // are disabled and mailed, and the post's count is set to 7.
        const std::vector<std::uint64_t> bought(units.begin(), units.begin() + body.count);
        return DB::SetItemCountInItemEx(static_cast<std::uint8_t>(units.size() - body.count), body.post_id) &&
               DB::DisableItemExchangeItemInfo(bought, body.post_id) &&
               DB::SetItemExchangeBuyingInfo(userId, server, slot, body.post_id, bought) &&
               DB::AddMailBox(server, post.user_id, post.pc_char_slot_num, userId, slot, 0, 0, 0, bought);
    };
    // A step that set no code of its own is answered with eBRPE_PROCESS_ERROR.
    if (!ChangePlayerInTransaction(*m_user, buy)) {
        return Fail(request, code);
    }
    RefreshMailCount(*m_user);
    return SendAnswer(request, Msg::BuyingItemExchangeAns{m_user->GetPlayerInfo().gold});
}

} // namespace Lumra
