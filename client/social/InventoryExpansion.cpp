// The expand button of a stand that shows the player's own inventory: one
// more inventory page (16 cells) for 3000 gold through request 188.

#include "client/core/ReadReply.h"

#include "client/core/ScreenKit.h"
#include "client/core/SendRequest.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/RefusalTexts.h"
#include "client/social/DisplayStand.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ServiceMessages.h"

namespace Lumra {

namespace {

enum : std::uint32_t {
    kTextInventoryAtLargest = 239,
    kTextExpansionNoGold = 240,
    kTextExpansionServerNoGold = 242,
    kTextExpansionQuestion = 1539,
};

// Pairs a server reply code with the text that explains it. UpdateMode looks the expansion result
// up here, so a further refusal that needs its own wording gets its row in this table.
constexpr RefusalText kExpansionRefusals[] = {{eBRPE_NOT_ENOUGH_GOLD, kTextExpansionServerNoGold}};

// The question with its one placeholder replaced by the price.
std::u16string PriceQuestion(std::int32_t price)
{
    // Works on a copy of the text. The first '%' and the one character after it are replaced
    // together, so "%d gold" loses both "%d" characters to the formatted price. A '%' that ends
    // the text has nothing after it and stays as it is.
    std::u16string text = TextOf(kTextExpansionQuestion);
    const std::size_t at = text.find(u'%');
    if (at != std::u16string::npos && at + 1 < text.size()) {
        text.replace(at, 2, FormatThousands(price));
    }
    return text;
}

} // namespace

bool cDisplayStand::SetInventoryMode(bool on)
{
    m_inventoryMode = on;
    m_expand.SetEnable(on);
    m_expand.SetVisible(on);
    // The label is redrawn only when the mode turns on; turning it off just hides and disables the
    // button and succeeds.
    return !on || UpdateSlotCountText();
}

bool cDisplayStand::UpdateSlotCountText()
{
    if (!m_inventoryMode) {
        return true;
    }
    const cPlayer& player = Player();
    m_slotCountText = ToU16(player.CheckInventorySpaceCount()) + u"/" + ToU16(player.GetPlayerInfo().inven_space_cnt);
    // Centres the text, then shifts it 6 to the right: a button 120 wide with text 40 wide gives
    // 60 - 20 + 6 = 46.
    const std::int32_t x = std::int32_t(m_expand.GetWidth()) / 2 - m_expand.MeasureText(m_slotCountText) / 2 + 6;
    const std::int32_t y = std::int32_t(m_expand.GetHeight()) / 2 - m_expand.GetLineHeight() / 2;
    m_expand.DrawTextW(x, y, m_slotCountText, 0xFFFFFFFFu, true, true);
    return true;
}

bool cDisplayStand::SetMode(std::int32_t mode, bool enter)
{
    // Without `enter` the mode is only recorded. With it, a request that cannot be sent returns
    // before m_mode changes, so the stand stays in the mode it had.
    if (enter) {
        if (mode == kModeIdle) {
            EnterIdleMode();
        } else if (mode == kModeExpansion && !RequestExpansion()) {
            return false;
        }
    }
    m_mode = mode;
    return true;
}

bool cDisplayStand::EnterIdleMode()
{
    return true;
}

bool cDisplayStand::UpdateMode(const UIInputEvent* events, int count)
{
    if (m_mode == kModeIdle) {
        return UpdateIdleMode(events, count);
    }
    if (m_mode != kModeExpansion) {
        return true;
    }
    // The reply handler goes back before any message box is shown. The flag makes this happen once
    // for each time it was taken.
    if (m_holdsHandler) {
        m_replies.Restore();
        m_holdsHandler = false;
    }
    if (m_expansionResult != 0) {
        const std::uint32_t text = RefusalTextOf(m_expansionResult, kExpansionRefusals);
        if (text == 0) {
            return true;
        }
        Manager().ShowMessageBox(TextOf(text), 0);
    }
    return SetMode(kModeIdle, true);
}

bool cDisplayStand::UpdateIdleMode(const UIInputEvent*, int)
{
    if (m_expand.GetState() != kControlClicked) {
        return true;
    }
    cGameStateManager* manager = &Manager();
    const PlayerInfo& info = Player().GetPlayerInfo();
    // The size limit is tested before the question, so a player already at the largest bag is
    // never asked to pay.
    if (info.inven_space_cnt >= kMaxInventorySpace) {
        manager->ShowMessageBox(TextOf(kTextInventoryAtLargest), 0);
        return true;
    }
    // Only a yes buys: no answer at all (no message box) must not spend gold.
    if (manager->ShowMessageBox(PriceQuestion(kExpansionGold), 1) != 0) {
        return true;
    }
    // Gold is read again after the question has been answered. Exactly kExpansionGold is enough.
    if (Player().GetPlayerInfo().gold >= kExpansionGold) {
        return SetMode(kModeExpansion, true);
    }
    manager->ShowMessageBox(TextOf(kTextExpansionNoGold), 0);
    return true;
}

bool cDisplayStand::RequestExpansion()
{
    // Sending comes first: if it fails, the reply handler is left untouched and m_waiting stays
    // unset.
    if (!SendRequest(Msg::InventoryExpansionReq{})) {
        return false;
    }
    // A second request keeps the pair saved by the first.
    if (!m_holdsHandler) {
        m_replies.Take();
        m_holdsHandler = true;
    } else {
        m_replies.Retake();
    }
    m_waiting = true;
    return true;
}

void cDisplayStand::OnExpansion(cStdPacket& reply)
{
    // Any other packet is ignored and leaves m_waiting set, so the wait goes on until the
    // expansion answer arrives.
    if (reply.GetId() != Msg::InventoryExpansionAns::kId) {
        return;
    }
    Msg::InventoryExpansionAns answer;
    m_expansionResult = std::int32_t(ReadReply(reply, answer));
    if (m_expansionResult == 0) {
        cPlayer& player = Player();
        // Changes a copy and applies it whole. The gold is the server's new total, not the old one
        // less the price. The label is redrawn last because it reads its numbers back from the
        // player.
        PlayerInfo info = player.GetPlayerInfo();
        info.gold = answer.gold;
        player.ApplyPlayerInfo(info);
        player.InventoryExpansion();
        UpdateSlotCountText();
    }
    // Cleared on a refusal as well as on success; UpdateMode tells the two apart by
    // m_expansionResult.
    m_waiting = false;
}

} // namespace Lumra
