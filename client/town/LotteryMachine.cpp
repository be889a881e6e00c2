/*
 * Runs a lottery screen where the player picks one of three tabs, pays for a special or a normal
 * draw and gets hair, a costume or a dragon egg. SetMode moves between menu, tabs and draw, and
 * runs the entry step of the new mode before switching. A draw goes from UpdateTab through CanDraw
 * to SendDraw; the reply reaches OnReply, which updates the player and leaves a result code and
 * prize text for UpdateResult to show. The chosen row links these steps: it sets the price, is
 * sent to the server and decides how the answer is read.
 */
#include "client/town/LotteryMachine.h"

#include "client/core/ReadReply.h"
#include "client/core/SendRequest.h"
#include "client/core/BarButtons.h"
#include "client/core/RefusalTexts.h"
#include "client/core/ScreenKit.h"
#include "client/town/ShopState.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/TalkManager.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameDraws.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Lumra {
namespace {

enum eText : std::uint32_t {
    kLotteryTextNoGold = 3,
    kLotteryTextBagFull = 4,
    kTextTown = 86,
    kLotteryTextBack = 134,
    kTextCannotPay = 135,
    kTextNoBagRoom = 136,
    kTextNoHabitat = 137,
    kTextHairTab = 15300,
    kTextCostumeTab = 15301,
    kTextEggTab = 15302,
    // The row number is added to this: rows 0 to 5 use 15303 to 15308, so these texts must stay in
    // row order.
    kTextFirstLines = 15303, // special then normal, per tab
    // One line for each tab, in tab order: 15309 to 15311.
    kTextTabLines = 15309,
    kTextMenuLine = 15312,
    kTextPriceOpen = 15313,
    kLotteryTextCash = 15314,
    kLotteryTextGold = 15315,
    kTextToken = 15316,
    kTextPriceClose = 15317,
    kLotteryTextNoCash = 15318,
    kTextNoToken = 15319,
    kTextHairPrize = 15320,
    kTextCostumePrize = 15321,
    kTextEggPrize = 15322,
};

// The machine reads the clicks itself: the buttons do nothing of their own.
using Lottery = cLotteryMachine;
// The back key is used in both groups with different captions, so a click must be asked for with
// its group as well as its key.
const BarButton kLotteryBarButtons[] = {
    {Lottery::kMenuGroup, Lottery::kKeyHair, u"ResourceFiles/Buttons/2_6.lsf", kTextHairTab, cShopState::kSelectSound},
    {Lottery::kMenuGroup, Lottery::kKeyCostume, u"ResourceFiles/Buttons/2_3.lsf", kTextCostumeTab,
     cShopState::kSelectSound},
    {Lottery::kMenuGroup, Lottery::kKeyEgg, u"ResourceFiles/Buttons/8_1.lsf", kTextEggTab, cShopState::kSelectSound},
    {Lottery::kMenuGroup, Lottery::kKeyBack, u"ResourceFiles/Buttons/0_2.lsf", kTextTown, cShopState::kBackSound},
    {Lottery::kTabGroup, Lottery::kKeyBack, u"ResourceFiles/Buttons/0_3.lsf", kLotteryTextBack, cShopState::kBackSound},
};

// What the machine says when the server refuses a draw.
constexpr RefusalText kLotteryRefusals[] = {
    {eBRPE_NOT_ENOUGH_GOLD, kLotteryTextNoGold}, {eBRPE_NOT_ENOUGH_CASH, kLotteryTextNoCash},
    {eBRPE_NOT_ENOUGH_TOKEN, kTextNoToken},      {eBRPE_INVENTORY_FULL, kLotteryTextBagFull},
    {eBRPE_HABITAT_FULL, kTextNoHabitat},
};

constexpr std::int32_t kLabelFontSize = 13;
constexpr std::int32_t kButtonMargin = 16;
constexpr std::int32_t kButtonGap = 8;
constexpr std::int32_t kLabelX = 14;

// Relies on the three tab modes being consecutive, with hair first and egg last.
bool IsTab(std::int32_t mode)
{
    return mode >= cLotteryMachine::kModeHair && mode <= cLotteryMachine::kModeEgg;
}

// Rows 2 x (tab - 1) and the one after: special, then normal.
std::uint32_t SpecialRow(std::int32_t tab)
{
    return std::uint32_t(tab - 1) * 2;
}

} // namespace

// The second line lists only prices above 0, in the order cash, gold, token, so a row that costs
// one currency names just that one. Nothing is put between two prices.
std::u16string LotteryPriceLabel(std::u16string_view firstLine, const LotteryMachineInfo& row)
{
    std::u16string label(firstLine);
    label += u'\n';
    label += TextOf(kTextPriceOpen);
    const std::pair<std::int32_t, std::uint32_t> prices[] = {
        {row.cash, kLotteryTextCash}, {row.gold, kLotteryTextGold}, {row.token, kTextToken}};
    for (const auto& [price, currency] : prices) {
        if (price > 0) {
            label += FormatThousands(price) + TextOf(currency);
        }
    }
    label += TextOf(kTextPriceClose);
    return label;
}

// The colour is taken apart by bytes, with the highest byte written last: 0x80FF4020 gives
// RGB(255,64,32,128).
std::u16string LotteryCostumeText(std::u16string_view itemName, const LotteryCostumePrize& prize)
{
    const std::uint32_t c = prize.dyeing_color;
    std::u16string text = TextOf(kTextCostumePrize);
    text += itemName;
    text += u" Lev." + ToU16(std::uint32_t(prize.current_lev)) + u"\n RGB(" + ToU16((c >> 16) & 0xFFu) + u"," +
            ToU16((c >> 8) & 0xFFu) + u"," + ToU16(c & 0xFFu) + u"," + ToU16(c >> 24) + u")]" + u" x" +
            ToU16(std::uint32_t(prize.count));
    return text;
}

cLotteryMachine::cLotteryMachine() = default;

cLotteryMachine::~cLotteryMachine()
{
    // The manager deletes a screen it leaves without releasing it first.
    cLotteryMachine::Release();
}

// Builds everything hidden or idle and ends by entering the menu, which sets her line and the bar.
// The two draw buttons and the capsule stay invisible until a tab or a draw needs them.
bool cLotteryMachine::Init(cClientHost* app, cRenderer* renderer)
{
    if (!AttachBuilt(app, renderer)) {
        return false;
    }
    cGameStateManager& manager = Manager();
    // Paired with the Drop in Release.
    m_replies.Take();

    // The room is the ground the screen writes on.
    m_background.SetPlate(true);
    if (m_background.Create(renderer, 1, 1)) {
        // A picture that does not load leaves the screen dark; the machine still works.
        m_background.AddImageFile(kBackgroundImage);
        manager.FitBackground(&m_background);
        m_background.SetDepth(0);
    }

    cPlayer& player = manager.Player();
    const bool shown = player.HasAssistant();
    if (shown) {
        player.ShowCharacter(m_npcIndex);
    } else {
        player.HideCharacter(m_npcIndex);
    }
    player.SetAssistantShown(shown);
    player.SetCharacterLine(m_npcIndex, u"");
    // She stands where the cottage and the region list put her, whole on screen.
    player.PlaceAssistantAtHome(std::int32_t(manager.GetQuickBarHeight()));

    if (!ShowBarButtons(kLotteryBarButtons)) {
        return false;
    }
    manager.SwitchBarGroup(kMenuGroup);

    const LogicalSize& screen = LogicalScreenSize();
    // Bold lines outlined in ink: white alone washes out on the light wood.
    const std::string bold = Game().GetFontFile(1, 1);
    // Without a bold face the ordinary interface font is used, so the labels can still be drawn.
    const std::string font = bold.empty() ? UiFontFile() : bold;
    for (cButton* button : {&m_special, &m_normal}) {
        if (!button->Create(renderer, 1, 1)) {
            return false;
        }
        button->AddImageFile(kDrawButtonImage);
        button->LoadFont(font, kLabelFontSize);
        button->SetTextStyle(kTextOutline);
        button->SetOutlineColor(UiLook::kInk);
        button->SetEnable(false);
        button->SetVisible(false);
    }
    // Both buttons use the same picture, so the size of the first serves for placing both. On a
    // screen 768 high, buttons 80 high start at 344 and at 432, with the gap of 8 between them.
    const auto width = std::int32_t(m_special.GetWidth());
    const auto height = std::int32_t(m_special.GetHeight());
    const std::int32_t x = std::int32_t(screen.width) - width - kButtonMargin;
    const std::int32_t y = std::int32_t(screen.height) / 2 - height / 2;
    m_special.SetPosition(x, y);
    m_normal.SetPosition(x, y + height + kButtonGap);

    if (m_capsule.Create(renderer, 1, 1)) {
        // Never fed input; left enabled so it is not drawn dimmed.
        m_capsule.AddImageFile(kCapsuleImage);
        m_capsule.SetVisible(false);
    }
    m_drawing = false;
    m_prizeText.clear();
    m_resultCode = 0;
    return SetMode(kModeMenu);
}

// The entry step runs first, and the mode changes only if it succeeds: a draw that can't be sent
// leaves the player on the tab. With `enter` true, a mode that is none of the known ones is
// refused. With `enter` false the modes are only recorded.
bool cLotteryMachine::SetMode(std::int32_t mode, bool enter)
{
    if (enter) {
        bool entered = false;
        if (mode == kModeMenu) {
            entered = EnterMenu();
        } else if (IsTab(mode)) {
            entered = EnterTab(mode);
        } else if (mode == kModeDraw) {
            entered = SendDraw();
        }
        if (!entered) {
            return false;
        }
    }
    // UpdateResult uses this to find the tab a draw was started from.
    m_previousMode = m_mode;
    m_mode = mode;
    return true;
}

bool cLotteryMachine::EnterMenu()
{
    cPlayer& player = Manager().Player();
    // The portraits keep the bubble empty while her talk bar speaks.
    player.SetAssistantLine(player.IsCharacterTalkShown(m_npcIndex) ? u"" : TextOf(kTextMenuLine));
    ShowDrawButtons(false);
    Manager().SwitchBarGroup(kMenuGroup);
    return true;
}

// The labels are written anew on each entry, from the rows of this tab. Tab 3 has rows 4 and 5, so
// its buttons start with texts 15307 and 15308.
bool cLotteryMachine::EnterTab(std::int32_t tab)
{
    const std::uint32_t first = SpecialRow(tab);
    cButton* buttons[2] = {&m_special, &m_normal};
    for (std::uint32_t i = 0; i < 2; ++i) {
        LotteryMachineInfo row;
        Game().GetLotteryMachineInfo(first + i, row);
        cButton& button = *buttons[i];
        const std::u16string label = LotteryPriceLabel(TextOf(kTextFirstLines + first + i), row);
        // The label has two lines, so starting one line height above the middle centres it on the
        // button.
        button.DrawTextW(kLabelX, std::int32_t(button.GetHeight()) / 2 - button.GetLineHeight(), label, 0xFFFFFFFFu,
                         true, true);
    }
    cPlayer& player = Manager().Player();
    player.SetAssistantLine(
        player.IsCharacterTalkShown(m_npcIndex) ? u"" : TextOf(kTextTabLines + std::uint32_t(tab - kModeHair)));
    ShowDrawButtons(true);
    Manager().SwitchBarGroup(kTabGroup);
    return true;
}

// Needs m_selectedRow to be set already. The draw buttons and the tab's bar stay as they are,
// which lets a refused draw go back to the tab without entering it again.
bool cLotteryMachine::SendDraw()
{
    if (!SendRequest(Msg::DrawALotteryReq{m_selectedRow})) {
        return false;
    }
    SetWaiting(true);
    // The capsule tumbles while the machine draws.
    m_drawing = true;
    // The animation's time counts from sending, not from the reply, so a slow answer uses up part
    // of the tumble or all of it.
    m_drawStart = timeGetTime();
    m_prizeText.clear();
    m_capsule.SetVisible(true);
    AnimateCapsule();
    return true;
}

void cLotteryMachine::ShowDrawButtons(bool show)
{
    for (cButton* button : {&m_special, &m_normal}) {
        button->SetEnable(show);
        button->SetVisible(show);
    }
}

bool cLotteryMachine::Update()
{
    // Nothing below runs until OnReply ends the wait. The capsule keeps the place SendDraw gave
    // it, and a second draw can't be started meanwhile.
    if (IsWaiting()) {
        return false;
    }
    cGameStateManager& manager = Manager();
    const UIInputEvent* events = manager.FrameEvents();
    const int count = manager.FrameEventCount();
    // The buttons take this frame's input before the mode is handled, because UpdateTab reads
    // their state.
    if (!m_background.ProcessInput(events, count) || !m_special.ProcessInput(events, count) ||
        !m_normal.ProcessInput(events, count)) {
        return false;
    }
    if (m_mode == kModeMenu) {
        UpdateMenu();
    } else if (IsTab(m_mode)) {
        UpdateTab();
    } else if (m_mode == kModeDraw) {
        UpdateResult();
    }
    return true;
}

bool cLotteryMachine::UpdateMenu()
{
    cGameStateManager& manager = Manager();
    // The keys stand in the order of the tab modes, since the index is added to kModeHair; a
    // changed order would open the wrong tab.
    const std::int32_t keys[3] = {kKeyHair, kKeyCostume, kKeyEgg};
    for (std::int32_t i = 0; i < 3; ++i) {
        if (manager.IsBarButtonClicked(kMenuGroup, keys[i])) {
            return SetMode(kModeHair + i);
        }
    }
    if (manager.IsBarButtonClicked(kMenuGroup, kKeyBack)) {
        manager.Player().SetAssistantLine(u"");
        manager.PopState(true);
    }
    return true;
}

// A click on a draw button comes before the back button, and the special one before the normal
// one, so one frame starts at most one action.
bool cLotteryMachine::UpdateTab()
{
    const bool special = m_special.GetState() == kControlClicked;
    const bool normal = !special && m_normal.GetState() == kControlClicked;
    if (!special && !normal) {
        if (Manager().IsBarButtonClicked(kTabGroup, kKeyBack)) {
            SetMode(kModeMenu);
        }
        return true;
    }
    // On tab 3 the special button gives row 4 and the normal one row 5.
    const std::uint32_t row = SpecialRow(m_mode) + (special ? 0 : 1);
    if (!CanDraw(row)) {
        return true;
    }
    // Set before the mode changes, because entering the draw mode sends this row at once.
    m_selectedRow = row;
    return SetMode(kModeDraw);
}

// Checks money first and then room for the prize, so that a draw bound to fail isn't sent. The
// server may still refuse, which UpdateResult handles. Hair takes no room and passes once it can
// be paid.
bool cLotteryMachine::CanDraw(std::uint32_t row) const
{
    cGameStateManager& manager = Manager();
    const cPlayer& player = manager.Player();
    LotteryMachineInfo price;
    Game().GetLotteryMachineInfo(row, price);
    // All three currencies are compared even where the row costs nothing in them: with gold at -5
    // and a gold price of 0, the draw is blocked.
    const PlayerInfo& info = player.GetPlayerInfo();
    // Signed on purpose: a debt in any currency blocks every draw.
    if (info.gold < price.gold || player.GetUserInfo().cash < price.cash || info.token < price.token) {
        manager.ShowText(kTextCannotPay);
        return false;
    }
    switch (Msg::LotteryPrizeOf(row)) {
    case Msg::LotteryPrize::kCostume:
        // The count is compared with the bag's size and blocks on reaching it, so it serves here
        // as the number of slots taken.
        if (player.CheckInventorySpaceCount() >= info.inven_space_cnt) {
            manager.ShowText(kTextNoBagRoom);
            return false;
        }
        return true;
    case Msg::LotteryPrize::kEgg: {
        std::vector<HabitatSlot> places;
        // If the list of places can't be had, the draw is blocked without a message; the text
        // below is only for a list that is empty.
        if (!player.GetDragonHabitatEmptyListAll(places)) {
            return false;
        }
        if (places.empty()) {
            manager.ShowText(kTextNoHabitat);
            return false;
        }
        return true;
    }
    default:
        return true;
    }
}

void cLotteryMachine::AnimateCapsule()
{
    // It drops onto the tray in front of the machine and bounces, a little
    // lower each time.
    const LogicalSize& screen = LogicalScreenSize();
    // Runs from 0 at sending to 1 at kDrawMs. It is capped at 1 below, as a later time would make
    // the shrinking factor negative and push the capsule under the tray.
    const float t = float(timeGetTime() - m_drawStart) / float(kDrawMs);
    // The cosine makes one and a half turns, so the capsule touches the tray at 1/6, 1/2 and 5/6
    // of the time. The factor lowers the peaks from 1 to 2/3 and 1/3, and it rests at 0 in the
    // end.
    const float bounce = std::fabs(std::cos(std::min(t, 1.0f) * 3.0f * 3.14159265f)) * (1.0f - std::min(t, 1.0f));
    const auto width = std::int32_t(m_capsule.GetWidth());
    const auto height = std::int32_t(m_capsule.GetHeight());
    const std::int32_t floor = std::int32_t(screen.height) / 2 + height;
    // At rest its top edge is at half the screen's height. On a screen 768 high it starts a
    // quarter higher, at 384 - 192 = 192, and the next peak is at 256.
    m_capsule.SetPosition(std::int32_t(screen.width) / 2 - width / 2,
                          floor - height - std::int32_t(bounce * float(screen.height) / 4.0f));
}

// Runs only after the reply has come, since Update stops earlier while waiting. A won draw lets
// the capsule finish its time first; a refusal ends the animation at once.
bool cLotteryMachine::UpdateResult()
{
    if (m_drawing) {
        AnimateCapsule();
        if (m_resultCode == 0 && timeGetTime() - m_drawStart < kDrawMs) {
            return true;
        }
        m_drawing = false;
        m_capsule.SetVisible(false);
    }
    cGameStateManager& manager = Manager();
    if (m_resultCode == 0) {
        if (!m_prizeText.empty()) {
            // The text is cleared after it was shown, so one prize is announced once. Without a
            // text the screen goes straight back to the tab.
            manager.ShowMessageBox(m_prizeText, 0);
            m_prizeText.clear();
        }
        // The labels are drawn again for the money now left.
        SetMode(m_previousMode);
        return true;
    }
    const int refusal = RefusalTextOf(m_resultCode, kLotteryRefusals);
    // A code the machine does not know leaves the result up as it is.
    if (refusal == 0) {
        return true;
    }
    manager.ShowText(refusal);
    // Back to the tab as it was: its labels still hold.
    std::swap(m_mode, m_previousMode);
    return true;
}

// The screen comes in as a plain pointer and must be the cLotteryMachine itself for the cast to
// hold. Packets other than the draw's answer are dropped.
void cLotteryMachine::OnPacket(cStdPacket& packet, void* machine)
{
    if (packet.GetId() != kPacketDrawALotteryAns || machine == nullptr) {
        return;
    }
    static_cast<cLotteryMachine*>(machine)->OnReply(packet);
}

// A refusal only stores its code and leaves the player unchanged. Otherwise the money is applied
// first, for every kind of prize, and then the prize itself. Each way out ends the wait, without
// which Update would stay blocked.
void cLotteryMachine::OnReply(cStdPacket& packet)
{
    Msg::DrawALotteryAns answer;
    // Set before reading, so that the answer knows which row it belongs to while its body is read.
    answer.mode = m_selectedRow;
    if (const std::uint32_t code = ReadReply(packet, answer); code != 0) {
        m_resultCode = code;
        SetWaiting(false);
        return;
    }
    cPlayer& player = Manager().Player();
    const Msg::LotteryPrize prize = Msg::LotteryPrizeOf(m_selectedRow);
    // Copies are changed and written back, so that everything the answer doesn't carry stays. The
    // bag is replaced only for a costume; for other prizes the player's own bag must be kept.
    PlayerInfo info = player.GetPlayerInfo();
    if (prize == Msg::LotteryPrize::kCostume) {
        info.inventory = std::move(answer.inventory);
    }
    info.gold = answer.gold;
    info.token = answer.token;
    UserInfo account = player.GetUserInfo();
    account.cash = answer.cash;
    player.SetUserInfo(account);
    player.ApplyPlayerInfo(info);

    switch (prize) {
    case Msg::LotteryPrize::kHair:
        // She wears it at once, before the capsule opens.
        player.SetHairStyle(answer.hair_id);
        FormatText(m_prizeText, Game().GetString(kTextHairPrize), std::int32_t(answer.hair_id), 0, 0);
        break;
    case Msg::LotteryPrize::kCostume: {
        // An item without a name still gets its text, with the name left empty.
        const char16_t* name = Game().GetItemName(answer.costume.item_id);
        m_prizeText = LotteryCostumeText(name != nullptr ? name : u"", answer.costume);
        break;
    }
    case Msg::LotteryPrize::kEgg: {
        // A dragon the list already holds cannot be a new one: the money
        // went, but the screen shows the failure rather than a second copy.
        if (player.FindDragonInfo(answer.dragon.id) != nullptr) {
            m_resultCode = eBRPE_PROCESS_ERROR;
            SetWaiting(false);
            return;
        }
        player.AddDragonInfo(answer.dragon);
        std::u16string species;
        Game().GetPetName(answer.dragon.type, species);
        m_prizeText = TextOf(kTextEggPrize) + species;
        break;
    }
    case Msg::LotteryPrize::kNone:
        break;
    }
    // UpdateResult takes 0 for a won draw, so a code left from an earlier refusal has to be
    // overwritten here.
    m_resultCode = 0;
    SetWaiting(false);
}

bool cLotteryMachine::Render()
{
    if (!IsBuilt()) {
        return true;
    }
    if (!m_background.Render() || !Manager().Player().Render()) {
        return false;
    }
    // While a talk is showing, the buttons and the capsule are left out, but the room and the
    // portraits are still drawn.
    if (IsTalkShowing()) {
        return true;
    }
    return m_special.Render() && m_normal.Render() && m_capsule.Render();
}

// TakeBuilt lets the body run once for each Init, so the destructor can call this again after an
// earlier release. Each part is released even if one before it failed, and the result tells
// whether all succeeded.
bool cLotteryMachine::Release()
{
    if (!TakeBuilt()) {
        return true;
    }
    bool ok = m_background.Release();
    ok = m_special.Release() && ok;
    ok = m_normal.Release() && ok;
    ok = m_capsule.Release() && ok;
    cGameStateManager& manager = Manager();
    manager.Player().SetAssistantShown(false);
    manager.Player().HideCharacter(m_npcIndex);
    m_replies.Drop();
    return ok;
}

void RegisterLotteryMachine(cGameStateFactory& factory)
{
    factory.Register(kStateLotteryMachine, []() -> cGameState* { return new cLotteryMachine; });
}

} // namespace Lumra
