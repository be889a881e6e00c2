// Buying items for gold and cash and selling them back for gold.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ShopMessages.h"
#include "server/db/DBConventions.h"
#include "server/db/DBCostumes.h"
#include "server/session/PlayerChange.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <limits>

namespace Lumra {

namespace {

// Trades items against gold and cash, with prices taken from the game data and not from the
// request. Both handlers work out the total in 64 bits, refuse what does not fit this limit, and
// then hand a lambda to ChangePlayerInTransaction that moves the items first and the money second.
// Inventory and balances for the answer are read from m_user after that call, so they show the
// finished trade.
constexpr std::int64_t kMaxTotal = std::numeric_limits<std::int32_t>::max();

} // namespace

// Checks gold, cash and inventory space in that order, and the first one that falls short decides
// the code the client sees.
bool cBrisaleSession::BuyItemAcceptReq(cStdPacket& request, Msg::BuyItemAcceptReq& body)
{
    ItemInfo item;
    if (!cSingleTone<cGameManager>::GetInstance()->GetItemInfo(body.item.item_id, item, false)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Totals in 64 bits: a count of 65535 at a large price would wrap in 32.
    // Money never exceeds the 32-bit range, so a larger total is simply unaffordable.
    const std::uint16_t count = body.item.count;
    // At a price of 100000, a count of 65535 gives 6553500000, well above the 2147483647 of
    // kMaxTotal.
    const std::int64_t goldTotal = static_cast<std::int64_t>(item.gold) * count;
    const std::int64_t cashTotal = static_cast<std::int64_t>(item.cash) * count;
    const std::int32_t gold = m_user->GetPlayerInfo().gold;
    const std::int32_t cash = m_user->GetUserInfo().cash;
    // The unit price is tested first, so even a count of 0 needs one item's price.
    if (item.gold > gold || goldTotal > gold || goldTotal > kMaxTotal) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    if (item.cash > cash || cashTotal > cash || cashTotal > kMaxTotal) {
        return Fail(request, eBRPE_NOT_ENOUGH_CASH);
    }
    // Asked ahead of the transaction so that a full inventory gets its own code instead of the
    // general process error.
    if (!m_user->CheckInventorySpace(body.item.item_id, count)) {
        return Fail(request, eBRPE_INVENTORY_FULL);
    }

    // A shop item is new: level 0 and undyed, whatever the request says.
    InvenSlot bought;
    bought.item_id = body.item.item_id;
    bought.count = count;
    bought.current_lev = 0;
    bought.dyeing_color = kUndyedColor;
    // Cash sits in the user record, not in the player record, so it is copied here and put back
    // separately on failure.
    const UserInfo accountBefore = m_user->GetUserInfo();
    // A price of 0 skips its payment call, so an item sold for gold alone does not touch cash. The
    // casts lose nothing, because totals above kMaxTotal were refused earlier.
    if (!ChangePlayerInTransaction(*m_user, [&] {
            return m_user->PushItem(bought) &&
                   (item.gold <= 0 || goldTotal == 0 || m_user->SpentGold(static_cast<std::int32_t>(goldTotal))) &&
                   (item.cash <= 0 || m_user->SpentCash(static_cast<std::int32_t>(cashTotal)));
        })) {
        m_user->SetUserInfo(accountBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    cStdPacket reply = BeginReply(request);
    Msg::BuyItemAcceptAns{m_user->GetPlayerInfo().inventory, m_user->GetPlayerInfo().gold, m_user->GetUserInfo().cash}
        .Write(reply);
    return SendLargeReply(reply);
}

bool cBrisaleSession::SellItemAcceptReq(cStdPacket& request, Msg::SellItemAcceptReq& body)
{
    // A reference into body, so body.item must stay unchanged until the sale is done.
    const InvenSlot& sold = body.item;
    ItemInfo item;
    if (!cSingleTone<cGameManager>::GetInstance()->GetItemInfo(sold.item_id, item, true)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    bool worn = false;
    // The item is identified by id, slot and inventory index together, so another copy of a worn
    // item can still be sold. A failed query refuses the sale too, since worn would then say
    // nothing.
    if (!DB::CheckAssistantEquipmentItem(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(),
                                         sold.item_id, sold.slot_idx, sold.inven_idx, worn)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (worn) {
        return Fail(request, eBRPE_ITEM_EQUIPPED);
    }
    // Three items at a price of 500 bring 1500. The limit is tested before the cast to 32 bits
    // below.
    const std::int64_t proceeds = static_cast<std::int64_t>(item.gold) * sold.count;
    if (proceeds > kMaxTotal) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }

    // Gold is credited only after PopItem reports success, so a sale that cannot take the items
    // pays nothing.
    if (!ChangePlayerInTransaction(*m_user, [&] {
            return m_user->PopItem(sold.item_id, sold.count, sold.slot_idx, sold.inven_idx) &&
                   m_user->SaveGold(static_cast<std::int32_t>(proceeds));
        })) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendLargeAnswer(request,
                           Msg::SellItemAcceptAns{m_user->GetPlayerInfo().inventory, m_user->GetPlayerInfo().gold});
}

} // namespace Lumra
