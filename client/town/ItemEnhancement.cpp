/*
 * Drives the window that raises an item's level by one step, as a small state machine run once per
 * frame. Open takes over the replies, fills the bag and enters select mode, where a clicked cell
 * becomes the selection and is previewed. The enhance button starts a timed bar; when it fills,
 * the request goes out and the mode becomes sent. The reply handler refreshes the bag and leaves a
 * text number in m_resultText, which the sent mode shows after resetting the window. The
 * selection, the material and its count are shared by all these steps.
 */
#include "client/town/ItemEnhancement.h"

#include "client/core/ReadReply.h"
#include "client/core/UiLook.h"
#include "client/core/SendRequest.h"
#include "client/core/ReplyNotices.h"
#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"

#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/CharacterBody.h"
#include "client/town/NpcComment.h"
#include "client/town/ShopDialogs.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/PacketIds.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/LooksMessages.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Lumra {

namespace {

using namespace ShopDialog;

constexpr char16_t kEnhanceWindowImage[] = u"ResourceFiles/ItemEnhancement/ie_dlg.lsf";
constexpr char16_t kLabelImage[] = u"ResourceFiles/ItemEnhancement/ie_item_info_img.lsf";
constexpr char16_t kEnhanceImage[] = u"ResourceFiles/Common/PopupYesBtn.lsf";
constexpr char16_t kCancelImage[] = u"ResourceFiles/Common/PopupNoBtn.lsf";
constexpr const char16_t* kEnhanceBarBackground[3] = {u"ResourceFiles/ItemEnhancement/ie_progress_bg_l.lsf",
                                                      u"ResourceFiles/ItemEnhancement/ie_progress_bg_m.lsf",
                                                      u"ResourceFiles/ItemEnhancement/ie_progress_bg_r.lsf"};
constexpr const char16_t* kBarFill[3] = {u"ResourceFiles/ItemEnhancement/ie_progress_bar_l.lsf",
                                         u"ResourceFiles/ItemEnhancement/ie_progress_bar_m.lsf",
                                         u"ResourceFiles/ItemEnhancement/ie_progress_bar_r.lsf"};
// Used for the middle piece of both the background and the fill, so the two stretch to the same
// width and stay aligned.
constexpr std::uint32_t kBarMiddleWidth = 257;
constexpr std::int32_t kEnhanceButtonFontSize = 18;
constexpr std::int32_t kIconFontSize = 14;
constexpr std::int32_t kEnhanceListHeight = 361;
constexpr std::int32_t kBottomMargin = 128;
// Icon boxes from the window's top left: the item, the material, the result.
constexpr std::int32_t kIconOffsets[3][2] = {{33, 67}, {177, 67}, {104, 203}};
// A level label sits this far from its icon's corner.
constexpr std::int32_t kLabelOffsetX = 55, kLabelOffsetY = 53;
// How close to 1.0 the bar must be to count as full. At 2999 of 3000 ms the gap is about 0.00033,
// still too wide, so the request waits for the whole time.
constexpr double kFull = 0.00001;

// The first three are the outcomes a reply can report. The worn text serves twice: for the check
// made here before the bar starts, and for the server's own refusal of an equipped item.
enum : int {
    kTextItemLost = 32,
    kTextStepFailed = 33,
    kTextEnhanced = 34,
    kEnhanceTextWorn = 56,
    kEnhanceTextCancel = 98,
    kTextEnhance = 1780,
};

// The box's text replaced by `text`, centred in it.
void EnhanceDrawCentred(cStaticText& box, std::u16string_view text, std::int32_t dy)
{
    const std::int32_t width = box.MeasureText(text);
    // Half the spare room goes on each side: a text 40 wide in a box 100 wide starts at 30. A text
    // wider than the box gives a negative x and spills equally to both sides; 110 in 100 starts at
    // -5.
    const std::int32_t x = (std::int32_t(box.GetWidth()) - width) / 2;
    const std::int32_t y = (std::int32_t(box.GetHeight()) - box.GetLineHeight()) / 2 + dy;
    box.DrawTextW(x, y, text, UiLook::kWhite, true, true);
}

std::u16string Number(const char* format, std::uint32_t value)
{
    // The largest 32-bit value has ten digits, so with a leading "x" and the terminator it takes
    // 12 of the 24 characters. The formatted text is plain ASCII, so widening it character by
    // character is enough.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

} // namespace

cItemEnhancement::cItemEnhancement()
{
    m_selection = EmptySlot();
}

cItemEnhancement::~cItemEnhancement() = default;

bool cItemEnhancement::Init(cClientHost* app, cRenderer* renderer, const std::string& fontFile)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    const std::int32_t W = std::int32_t(LogicalScreenSize().width);
    const std::int32_t H = std::int32_t(LogicalScreenSize().height);

    if (!InitInventoryList(m_list, app, renderer, kEnhanceListHeight)) {
        return false;
    }
    m_list.SetPosition(W - m_list.GetWidth() - 10, H - m_list.GetHeight() - kBottomMargin);
    m_list.GoldBar().SetVisible(false);

    if (!m_window.Create(renderer, 10, 10) || !m_window.AddImageFile(kEnhanceWindowImage)) {
        return false;
    }
    const std::int32_t wx = 10;
    // Window and list both stand kBottomMargin above the screen's lower edge, so their feet line
    // up whatever their heights. On a screen 768 high, a window 400 high starts at 768 - 400 - 128
    // = 240.
    const std::int32_t wy = H - std::int32_t(m_window.GetHeight()) - kBottomMargin;
    m_window.SetPosition(wx, wy);
    Show(m_window, false);

    if (!m_overlay.Create(renderer, std::uint32_t(W), std::uint32_t(H))) {
        return false;
    }
    m_overlay.SetColor(UiLook::kDim);
    m_overlay.SetCovering(true);
    Show(m_overlay, false);

    const char16_t* images[2] = {kEnhanceImage, kCancelImage};
    const char16_t* captions[2] = {TextOf(kTextEnhance), TextOf(kEnhanceTextCancel)};
    const std::string iconFont = Game().GetFontFile(2, 1); // style 2: the bold face
    for (int i = 0; i < 2; ++i) {
        cButton& button = m_buttons[i];
        // Bold captions outlined in ink: white alone washes out on the light
        // green and orange buttons.
        if (!button.Create(renderer, 1, 1) || !button.AddImageFile(images[i]) ||
            !button.LoadFont(iconFont.empty() ? fontFile : iconFont, kEnhanceButtonFontSize)) {
            return false;
        }
        const std::int32_t bw = std::int32_t(button.GetWidth());
        const std::int32_t bh = std::int32_t(button.GetHeight());
        // The buttons run left to right from 11 inside the window with a gap of 11. For a width of
        // 100 they start at x = 21 and x = 132. The size is read after the image is loaded, since
        // the button is created at 1 by 1.
        button.SetPosition(wx + 11 + (bw + 11) * i, wy + std::int32_t(m_window.GetHeight()) - bh - 6);
        button.SetTextStyle(kTextOutline);
        button.SetOutlineColor(UiLook::kInk);
        // Stepped down where a language's word would reach the rounded ends.
        FitTextToPlate(button, captions[i], kEnhanceButtonFontSize, CaptionRoom(button), bh, kMinLabelFontSize, 1);
        EnhanceDrawCentred(button, captions[i], 0);
        Show(button, false);
    }

    for (int i = 0; i < 3; ++i) {
        if (!m_icons[i].Create(renderer, 1, 1) || !m_icons[i].LoadFont(iconFont, kIconFontSize)) {
            return false;
        }
        m_icons[i].SetTextStyle(kTextOutline);
        m_icons[i].SetPosition(wx + kIconOffsets[i][0], wy + kIconOffsets[i][1]);
        Show(m_icons[i], false);
    }
    // Maps each label to the icon it stands on, because the two arrays are ordered differently:
    // icons go item, material, result, while labels go level, next level, material count. Label 1
    // therefore sits on icon 2, at x = 10 + 104 + 55 = 169, and label 2 on icon 1, at x = 10 + 177
    // + 55 = 242.
    constexpr int kLabelIcon[3] = {0, 2, 1};
    for (int i = 0; i < 3; ++i) {
        const int icon = kLabelIcon[i];
        m_labels[i].SetPlate(true);
        if (!m_labels[i].Create(renderer, 1, 1) || !m_labels[i].AddImageFile(kLabelImage) ||
            !m_labels[i].LoadFont(iconFont, kIconFontSize)) {
            return false;
        }
        m_labels[i].SetTextStyle(kTextOutline);
        m_labels[i].SetPosition(wx + kIconOffsets[icon][0] + kLabelOffsetX, wy + kIconOffsets[icon][1] + kLabelOffsetY);
        Show(m_labels[i], false);
    }

    if (!m_progress.Create(renderer, 1, 1, nullptr, 0)) {
        return false;
    }
    m_progress.SetBackgroundFirst(true);
    if (!m_progress.SetBgLeftImage(kEnhanceBarBackground[0]) ||
        !m_progress.SetBgMiddleImage(kEnhanceBarBackground[1], kBarMiddleWidth) ||
        !m_progress.SetBgRightImage(kEnhanceBarBackground[2]) || !m_progress.MainLeft().AddImageFile(kBarFill[0]) ||
        !m_progress.SetMainMiddleImage(kBarFill[1], kBarMiddleWidth) || !m_progress.SetMainRightImage(kBarFill[2])) {
        return false;
    }
    m_progress.MainLeft().SetDrawLayers(true);
    m_progress.SetColor(UiLook::kWhite);
    m_progress.SetValue(0.0f, true);
    const std::int32_t bw = std::int32_t(m_progress.GetWidth());
    const std::int32_t bh = std::int32_t(m_progress.GetHeight());
    m_progressX = wx + (std::int32_t(m_window.GetWidth()) - bw) / 2;
    m_progressY = wy + std::int32_t(m_window.GetHeight()) - 22 - bh;
    m_progress.SetPosition(m_progressX, m_progressY);
    Show(m_progress, false);

    m_closed = true;
    return true;
}

bool cItemEnhancement::FillList()
{
    cPlayer& player = ClientPlayer();
    if (!FillInventoryStand(player, m_list)) {
        return false;
    }
    m_list.SetGold(player.GetPlayerInfo().gold);
    return true;
}

bool cItemEnhancement::Open()
{
    // The result is kept rather than tested at once, so a failed start is still reported to the
    // caller after the list and the flags are switched on.
    const bool started = Start();
    m_list.SetVisible(true);
    m_shown = m_active = true;
    return started;
}

void cItemEnhancement::Close()
{
    cEmbedded::Close();
    m_list.SetVisible(false);
}

bool cItemEnhancement::Start()
{
    m_closed = false;
    m_replies.Take();
    if (!FillList()) {
        return false;
    }
    // The filters work on what the list holds, so they follow FillList; OnEnhanceReply repeats the
    // same three calls in the same order after it changes the bag.
    m_list.ApplyEnhancementFilter();
    m_list.SetItemFilter(1);
    if (!Prepare()) {
        return false;
    }
    m_mode = kModeSelect;
    return true;
}

bool cItemEnhancement::Prepare()
{
    // The cells are reset along with the selection: UpdateSelect copies the slot of a selected
    // cell into m_selection on each pass, so a cell left selected would bring the old item back on
    // the next frame.
    m_list.ResetCellStates();
    m_list.SetVisible(true);
    Show(m_window, true);
    for (cButton& button : m_buttons) {
        Show(button, true);
    }
    EnhanceButton().SetEnable(false);
    HidePreview();
    m_selection = EmptySlot();
    m_materialId = 0;
    m_materialCount = 0;
    return true;
}

void cItemEnhancement::HidePreview()
{
    for (cStaticText& box : m_icons) {
        Show(box, false);
    }
    for (cStaticText& box : m_labels) {
        Show(box, false);
    }
}

bool cItemEnhancement::UpdateInput(const UIInputEvent* events, int count)
{
    const FrameInput input{events, count};
    // Input is fed to the controls before the mode's step runs, because UpdateSelect reads the
    // cell and button states that this produces. A failure in one control ends the frame here.
    if (!FeedInput(input, m_window) || !m_list.Update() || !FeedEach(input, m_buttons, m_icons, m_labels) ||
        !FeedInput(input, m_overlay, m_progress)) {
        return false;
    }
    switch (m_mode) {
    case kModeSelect:
        return UpdateSelect();
    case kModeProgress:
        return UpdateProgress();
    case kModeSent:
        return UpdateResult();
    default:
        return true;
    }
}

bool cItemEnhancement::UpdateSelect()
{
    for (std::size_t i = 0; i < CellCount(m_list); ++i) {
        const std::int32_t state = CellState(m_list, i);
        if (state == kControlSelected) {
            m_selection = CellSlot(m_list, i);
        } else if (state == kControlClicked) {
            m_selection = CellSlot(m_list, i);
            // A click on a cell ends the pass, so the buttons are not read until a later frame,
            // when the enhance button has been enabled or disabled for this item.
            return ShowPreview();
        }
    }
    if (EnhanceButton().GetState() == kControlClicked) {
        if (IsWorn(m_selection)) {
            Manager().ShowText(kEnhanceTextWorn);
            return true;
        }
        if (!StartProgress()) {
            return false;
        }
        m_mode = kModeProgress;
    } else if (CancelButton().GetState() == kControlClicked) {
        m_list.ResetCellStates();
        // Cancelling marks the dialog closed and drops the selection, but hides nothing itself;
        // hiding the list is left to Close.
        m_closed = true;
        m_selection = EmptySlot();
    }
    return true;
}

bool cItemEnhancement::IsWorn(const InvenSlot& slot) const
{
    return m_body != nullptr && slot.item_id != 0 && m_body->WearsStack(slot);
}

bool cItemEnhancement::StepMaterial(std::uint16_t& level, std::uint32_t& materialId, std::uint32_t& count) const
{
    InvenSlot held;
    level = 0;
    // The level comes from the player's current data rather than from the copied selection, which
    // may be older. If the stack is not found there, the level stays 0.
    if (ClientPlayer().GetItemInfo(m_selection.item_id, m_selection.slot_idx, m_selection.inven_idx, held)) {
        level = held.current_lev;
    }
    std::uint32_t material = 0;
    std::uint16_t pieces = 0;
    if (!Game().GetEnhancementInfo(m_selection.item_id, level, &material, &pieces)) {
        materialId = 0;
        count = 0;
        return false;
    }
    materialId = material;
    count = pieces;
    return true;
}

bool cItemEnhancement::ShowPreview()
{
    cGameManager* game = &Game();
    cPlayer& player = ClientPlayer();
    std::uint16_t level = 0;
    // An item at its top level shows only itself: there is no next step.
    const bool canStep = StepMaterial(level, m_materialId, m_materialCount);

    // The result is the same item one level higher, so it shares the item's picture and differs in
    // its label.
    const std::uint32_t ids[3] = {m_selection.item_id, m_materialId, m_selection.item_id};
    for (int i = 0; i < 3; ++i) {
        cStaticText& icon = m_icons[i];
        const bool show = i == 0 || canStep;
        const char16_t* file = show ? game->GetItemIconFile(ids[i]) : nullptr;
        icon.EraseText();
        ShowPicture(icon, file);
        Show(icon, show);
    }
    EnhanceDrawCentred(m_labels[0], Number("%u", level), 1);
    Show(m_labels[0], true);
    m_labels[1].EraseText();
    Show(m_labels[1], canStep);
    m_labels[2].EraseText();
    Show(m_labels[2], canStep);

    // Stays false at the top level, which keeps the enhance button disabled there. Otherwise
    // holding exactly the needed amount is enough: a step that takes 3 pieces passes with 3 held
    // and fails with 2.
    bool enough = false;
    if (canStep) {
        EnhanceDrawCentred(m_labels[1], Number("%u", std::uint32_t(level) + 1), 1);
        // The count on its own plate at the material's foot, as the levels
        // stand at theirs: written across the whetstone it hid the picture.
        cStaticText& count = MaterialCountLabel();
        const std::u16string pieces = Number("x%u", m_materialCount);
        FitTextToPlate(count, pieces, kIconFontSize, std::int32_t(count.GetWidth()) - 4,
                       std::int32_t(count.GetHeight()), kMinLabelFontSize, 1);
        EnhanceDrawCentred(count, pieces, 1);
        std::uint32_t held = 0;
        enough = player.GetItemTotalCnt(m_materialId, held) && m_materialCount <= held;
        MaterialIcon().SetEnable(enough);
    }
    EnhanceButton().SetEnable(enough);

    if (npcComments) {
        std::u16string text;
        game->GetEnhancementText(m_selection.item_id, level, text);
        Comment(m_comment, text);
    }
    return true;
}

bool cItemEnhancement::StartProgress()
{
    Show(m_overlay, true);
    Show(m_progress, true);
    m_progress.SetValue(0.0f, true);
    for (cButton& button : m_buttons) {
        Show(button, false);
    }
    m_startTime = timeGetTime();
    return true;
}

bool cItemEnhancement::UpdateProgress()
{
    // The unsigned 32-bit difference stays right when the millisecond clock wraps: a start of
    // 0xFFFFFF00 and a reading of 0x00000100 give 512 ms. The clamp below holds the bar at full
    // after a long frame.
    const double elapsed = double(std::uint32_t(timeGetTime() - m_startTime));
    const double p = std::clamp(elapsed / double(kProgressMs), 0.0, 1.0);
    m_progress.SetValue(float(p), false);
    if (std::fabs(1.0 - p) < kFull) {
        if (!SendEnhance()) {
            return false;
        }
        m_mode = kModeSent;
    }
    return true;
}

bool cItemEnhancement::SendEnhance()
{
    std::uint16_t level = 0;
    // Worked out again at the moment of sending, so the material and count match the stack's level
    // now, not the one seen when the preview was drawn.
    StepMaterial(level, m_materialId, m_materialCount);
    Msg::EnhanceItemReq request{m_selection.item_id, m_selection.slot_idx, m_selection.inven_idx, m_materialId,
                                m_materialCount};
    if (!SendRequest(request)) {
        return false;
    }
    // Cleared so that the text of an earlier attempt cannot be shown for this one.
    m_resultText = 0;
    m_waiting = true;
    return true;
}

bool cItemEnhancement::UpdateResult()
{
    Show(m_overlay, false);
    Show(m_progress, false);
    // Taken out and cleared before the text is shown, so one reply gives one message. The window
    // is reset first, which puts the message over a window ready for the next choice.
    const int text = m_resultText;
    m_resultText = 0;
    if (!Prepare()) {
        return false;
    }
    m_mode = kModeSelect;
    if (text != 0) {
        Manager().ShowText(text);
    }
    return true;
}

void cItemEnhancement::OnPacket(cStdPacket& packet, void* dialog)
{
    // The pointer is the one handed to m_replies with this handler. It passes through void*, so it
    // must have been a cItemEnhancement pointer at that end too; with several base classes, a base
    // pointer could hold another address.
    RouteReply(packet, static_cast<cItemEnhancement*>(dialog), kPacketEnhanceItemAns,
               &cItemEnhancement::OnEnhanceReply);
}

void cItemEnhancement::OnEnhanceReply(cStdPacket& packet)
{
    m_waiting = false;
    if (const std::uint32_t code = ReadReplyCode(packet); code != 0) {
        // A refusal carries nothing more that is read here: the bag stays as it was and just the
        // message is chosen, with the equipped case given its own text.
        m_resultText = NoticeText(code, {kNoticeRefused, kNoticeFailed, {eBRPE_ITEM_EQUIPPED, kEnhanceTextWorn}});
        return;
    }
    std::uint8_t enhanced = 0;
    std::vector<InvenSlot> inventory;
    // The fields are read in the order they lie in the packet: the enhanced flag, the inventory,
    // then the destroyed flag. A short or unreadable packet stops here before the player's data is
    // touched.
    packet.ReadU8(enhanced);
    if (packet.IsUnderflowed() || !Msg::ReadInventory(packet, inventory)) {
        m_resultText = kTextFailed;
        return;
    }
    cPlayer& player = ClientPlayer();
    PlayerInfo info = player.GetPlayerInfo();
    // An empty inventory in the reply leaves the bag as it was instead of wiping it. The change is
    // made on a copy of the player's info, which is then applied whole.
    if (!inventory.empty()) {
        info.inventory = std::move(inventory);
    }
    player.ApplyPlayerInfo(info);
    FillList();
    m_list.ApplyEnhancementFilter();
    m_list.SetItemFilter(1);
    if (enhanced != 0) {
        m_resultText = kTextEnhanced;
        return;
    }
    // Read just when the step failed. Zero, its starting value, selects the text for a failed
    // step, and any other value the one for a lost item.
    std::uint8_t destroyed = 0;
    Msg::ReadOptional(packet, destroyed);
    m_resultText = destroyed != 0 ? kTextItemLost : kTextStepFailed;
}

bool cItemEnhancement::Render()
{
    if (!m_shown) {
        return true;
    }
    // The drawing order sets what covers what: the overlay comes after the list and before the
    // window, so it dims the bag but not the window or the bar. The labels follow the icons
    // because their plates overlap them.
    if (!m_list.Render() || !m_overlay.Render() || !m_window.Render()) {
        return false;
    }
    for (cButton& button : m_buttons) {
        if (!button.Render()) {
            return false;
        }
    }
    for (cStaticText& box : m_icons) {
        if (!box.Render()) {
            return false;
        }
    }
    for (cStaticText& box : m_labels) {
        if (!box.Render()) {
            return false;
        }
    }
    return m_progress.Render();
}

bool cItemEnhancement::Release()
{
    bool ok = m_list.Release();
    // The call stands left of && on purpose: with ok first, one failure would short-circuit the
    // rest and leave the later controls unreleased. The result still reports a failure from any of
    // them.
    ok = m_window.Release() && ok;
    for (cStaticText& box : m_labels) {
        ok = box.Release() && ok;
    }
    for (cButton& button : m_buttons) {
        ok = button.Release() && ok;
    }
    for (cStaticText& box : m_icons) {
        ok = box.Release() && ok;
    }
    ok = m_overlay.Release() && ok;
    return m_progress.Release() && ok;
}

} // namespace Lumra
