/*
 * Shows a message box with a title, an optional text and a row of reward slots above one OK
 * button. SetRewards stores the content, and Open then draws it on the frame, builds a slot for
 * each reward and lays everything out. WaitModal waits on the open popup, and Close settles
 * m_answer as the result or -1. The slots in m_slots live from one Open to the next, or until
 * Release, and the update and drawing methods walk them after the base class has done its part.
 */
#include "client/social/QuestPopup.h"

#include "client/core/ScreenKit.h"
#include "client/core/UiLook.h"
#include "client/social/SocialLook.h"
#include "client/core/TextEllipsis.h"
#include "framework/SingleTone.h"
#include "framework/StringUtil.h"
#include "framework/Utf16.h"
#include "gamedata/GameManager.h"
#include "sound/Sound.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"

#include <string>
#include <vector>

namespace Lumra {

namespace {

constexpr char16_t kLayout[] = u"ResourceFiles/Quest/quest_complete_popup.xml";
constexpr char16_t kOkButton[] = u"ResourceFiles/Common/PopupOkBtn.lsf";
constexpr char16_t kSlotImage[] = u"ResourceFiles/Quest/quest_complete_popup_item_slot.lsf";
constexpr std::uint32_t kExpName = 305;

constexpr std::int32_t kIconSize = 60;
// The icon covers rows 1 to 60 of the slot, so it ends just above the amount strip, which starts
// at 62.
constexpr std::int32_t kIconTop = 1;
constexpr std::int32_t kIconFontSize = 9;
// Below the icon: the amount on its dark strip, then the name along the
// slot's foot, each stepped down until it fits the slot's width.
constexpr std::int32_t kAmountTop = 62, kAmountHeight = 15, kAmountFontSize = 12;
constexpr std::int32_t kNameFontSize = 11, kNameBottomMargin = 2, kSlotTextMargin = 5;
// White, not pale blue: the slot's wood shade is dark enough only for white.
constexpr std::uint32_t kNameColour = 0xFFFFFFFFu;
constexpr std::uint32_t kAmountShadow = 0xDC000000u;
constexpr std::uint32_t kAmountColour = 0xFFE6E6E6u;
constexpr std::uint32_t kTextColour = 0xFFFFFFFFu;
// Rows of the frame, from its top edge.
constexpr std::int32_t kButtonRow = 586;
constexpr std::int32_t kSlotRow = 474;
constexpr std::int32_t kNoRewardsSize = 16;
// The line that replaces the slots is centred on row 474 + 41 = 515 of the frame.
constexpr std::int32_t kNoRewardsDrop = 41;
constexpr std::int32_t kButtonGap = 16;

} // namespace

cQuestPopup::cQuestPopup() = default;

cQuestPopup::~cQuestPopup()
{
    // If the base release fails, the slots are still freed with the member that owns them.
    if (cMessageBox::Release()) {
        ClearRewards();
    }
}

// The same label is passed for all three button texts, so the caller's wording appears whichever
// one the base class uses.
bool cQuestPopup::Create(cMessageBoxHost* host, cRenderer* renderer, const char16_t* okLabel)
{
    // An ink outline all round keeps white text readable on the green OK button.
    if (!cMessageBox::Create(host, renderer, kLayout, kWidth, kHeight, UiFontFile(), 1, 0, nullptr, 0xFFFFFFFFu,
                             okLabel, okLabel, okLabel, kTextOutline, UiLook::kInk)) {
        return false;
    }
    SetButtonImage(kOkButton);
    SetButtonSounds();
    // A popup without its sound still opens.
    SetPopupSound();
    return true;
}

// Fills in the icon file and name for a reward and returns whether it has an icon to show. Both
// outputs are cleared first, so nothing is left over from an earlier call. Gold and items fail
// without an icon file, though their name is still filled in; a missing name alone is not a
// failure.
bool cQuestPopup::DescribeReward(const QuestPopupReward& reward, std::u16string& icon, std::u16string& name)
{
    icon.clear();
    name.clear();
    switch (reward.kind) {
    case QuestPopupReward::kExp:
        icon = SocialLook::kExpIcon;
        name = TextOf(kExpName);
        return true;
    case QuestPopupReward::kGold: {
        const char16_t* file = Game().GetDefaultItemIconFile();
        icon = file != nullptr ? file : u"";
        name = TextOf(SocialLook::kTextGold);
        return file != nullptr;
    }
    case QuestPopupReward::kCash:
        icon = SocialLook::kCashIcon;
        name = TextOf(SocialLook::kTextCash);
        return true;
    case QuestPopupReward::kItem: {
        const char16_t* file = Game().GetItemIconFile(reward.id);
        const char16_t* item = Game().GetItemName(reward.id);
        icon = file != nullptr ? file : u"";
        name = item != nullptr ? item : u"";
        return file != nullptr;
    }
    case QuestPopupReward::kDragon: {
        icon = SocialLook::kEggIcon;
        PetInfo pet;
        // Only the low 16 bits of the id pick the pet, so 0x10005 looks up 5. If none is found the
        // name stays empty and the egg icon is still used.
        if (Game().GetPetInfo(std::uint16_t(reward.id & 0xFFFFu), pet)) {
            name = pet.name;
        }
        return true;
    }
    default:
        return false;
    }
}

std::u16string cQuestPopup::AmountLabel(std::int32_t amount)
{
    // The amount is read as unsigned, so a minus sign can never follow the plus.
    return u"+" + FormatThousands(static_cast<long long>(static_cast<std::uint32_t>(amount)));
}

// Drops what the last Open built but keeps the title and info from SetRewards, which is why Open
// can call it before drawing them.
bool cQuestPopup::ClearRewards()
{
    for (QuestPopupSlot& slot : m_slots) {
        slot.icon.reset();
        slot.slot.reset();
    }
    m_slots.clear();
    m_text.clear();
    return true;
}

// Makes the plate with amount and name, and the icon as a label of its own. Both texts are drawn
// on the plate, so their sizes are worked out from the plate's measurements. Returning false makes
// Open give up the whole popup.
bool cQuestPopup::BuildSlot(QuestPopupSlot& entry)
{
    const std::string font = UiFontFile();
    entry.slot = std::make_unique<cStaticText>();
    cStaticText& slot = *entry.slot;
    slot.SetPlate(true);
    if (!slot.Create(m_renderer, 1, 1) || !slot.AddImageFile(kSlotImage) || !slot.LoadFont(font, kNameFontSize)) {
        return false;
    }
    entry.icon = std::make_unique<cStaticText>();
    cStaticText& icon = *entry.icon;
    if (!icon.Create(m_renderer, 1, 1) || !icon.LoadFont(font, kIconFontSize)) {
        return false;
    }
    std::u16string iconFile, name;
    const bool known = DescribeReward(entry.reward, iconFile, name);
    // DescribeReward reports such kinds as unknown, which is accepted here but counts as a failure
    // for the kinds up to kDragon. The test relies on kDragon being the highest kind that
    // DescribeReward handles.
    const bool otherKind = entry.reward.kind > QuestPopupReward::kDragon;
    // A kind no caller makes keeps its slot and amount, without an icon.
    if (!otherKind && (!known || !icon.AddImageFile(iconFile))) {
        return false;
    }

    if (!icon.SetSize(kIconSize, kIconSize)) {
        return false;
    }
    const std::int32_t slotWidth = std::int32_t(slot.GetWidth());
    const std::int32_t slotHeight = std::int32_t(slot.GetHeight());
    const std::int32_t room = slotWidth - 2 * kSlotTextMargin;

    // The amount stands below the icon, never over its picture.
    const std::u16string amount = AmountLabel(entry.reward.amount);
    FitTextToPlate(slot, amount, kAmountFontSize, room, kAmountHeight, kMinLabelFontSize, 1);
    // Measured after the fitting, so that width and line height belong to the size the amount is
    // drawn in.
    const std::int32_t amountWidth = slot.MeasureText(amount);
    const std::int32_t amountY = kAmountTop + (kAmountHeight - slot.GetLineHeight()) / 2;
    // The shadow goes first, one pixel right and down, and the amount over it. The fifth argument
    // is true for the first text drawn on the slot and false for the later ones, name lines
    // included.
    if (!slot.DrawTextW(slotWidth / 2 - amountWidth / 2 + 1, amountY + 1, amount, kAmountShadow, true, true) ||
        !slot.DrawTextW(slotWidth / 2 - amountWidth / 2, amountY, amount, kAmountColour, false, true)) {
        return false;
    }

    // The name steps down to fit, in one line or two (broken at a space, or
    // anywhere in a name without one); one still too long at the smallest
    // size is cut to what the slot holds.
    const std::int32_t nameHeight = slotHeight - kAmountTop - kAmountHeight - kNameBottomMargin;
    // The lines are broken by hand below, so the label's own wrapping is turned off.
    slot.SetWordWrap(false);
    const bool spaced = name.find(u' ') != std::u16string::npos;
    std::vector<std::u16string> lines;
    // Each size tries one line first and then two, so two lines at 11 win over a single line at
    // 10.
    for (std::int32_t size = kNameFontSize; size >= kMinLabelFontSize && lines.empty(); --size) {
        slot.SetFontSize(size);
        if (slot.MeasureText(name) <= room && slot.GetLineHeight() <= nameHeight) {
            lines = {name};
            break;
        }
        // Two lines are too tall at this size, but may still fit at a smaller one.
        if (2 * slot.GetLineHeight() > nameHeight) {
            continue;
        }
        // The break nearest the middle whose two halves both fit.
        std::size_t best = 0, bestOff = std::u16string::npos;
        for (std::size_t at = 1; at < name.size(); ++at) {
            if (spaced ? name[at] != u' ' : WholeCharacterCut(name, at) != at) {
                continue; // a break at a space, never inside a surrogate pair
            }
            const std::u16string first = name.substr(0, at);
            // The space at the break is dropped. "Old Iron Sword" has 14 characters and its middle
            // at 7; the spaces lie at 3 and 8, so 8 wins if both halves fit, giving "Old Iron" and
            // "Sword".
            const std::u16string second = name.substr(spaced ? at + 1 : at);
            // The smaller value is subtracted from the larger, since these are unsigned and would
            // wrap below zero. Of two breaks equally far from the middle the first is kept.
            const std::size_t off = at > name.size() / 2 ? at - name.size() / 2 : name.size() / 2 - at;
            if (slot.MeasureText(first) <= room && slot.MeasureText(second) <= room && off < bestOff) {
                best = at;
                bestOff = off;
            }
        }
        if (bestOff != std::u16string::npos) {
            lines = {name.substr(0, best), name.substr(spaced ? best + 1 : best)};
        }
    }
    if (lines.empty()) {
        // The font is at the smallest size after the loop, so the cut is made for that size. It
        // changes name itself, and entry.name below records the shortened text.
        EllipsizeTextToPlate(slot, name, room, nameHeight);
        lines = {name};
    }
    entry.name = name;
    entry.amount = amount;
    // Each line centred, the last one on the slot's foot.
    const std::int32_t line = slot.GetLineHeight();
    // Counts up from the foot: with a slot 110 high and two lines of 14, y is 110 - 2 - 28 = 80,
    // and the second line ends at 108.
    std::int32_t y = slotHeight - kNameBottomMargin - line * std::int32_t(lines.size());
    for (const std::u16string& text : lines) {
        if (!slot.DrawTextW(slotWidth / 2 - slot.MeasureText(text) / 2, y, text, kNameColour, false, true)) {
            return false;
        }
        y += line;
    }
    return true;
}

// Undoes a successful OnShow when a later step of Open fails. m_waiting has not been set by then,
// so a following Close does nothing.
void cQuestPopup::Abandon()
{
    SetEnable(false);
    SetVisible(false);
    OnHide();
}

// Only stores the content. A popup that is already open keeps what it shows, because Open returns
// early for it.
void cQuestPopup::SetRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour)
{
    m_rewardTitle = title;
    m_rewardInfo = info;
    m_rewardTitleColour = colour;
}

// Needs the content from SetRewards. OnShow comes before any drawing, and each failure after it
// goes through Abandon so that the popup is not left open half-built.
bool cQuestPopup::Open()
{
    if (m_open) {
        return true;
    }
    // -1 means no answer, and it stays until Close replaces it or building a slot fails.
    m_answer = -1;
    ClearRewards();
    if (!OnShow()) {
        return false;
    }
    SetEnable(true);
    SetVisible(true);
    CreateButtons(0);

    const std::u16string& title = m_rewardTitle;
    const QuestPopupInfo& info = m_rewardInfo;
    const std::uint32_t frameWidth = std::uint32_t(m_frame.GetWidth());
    const std::uint32_t frameHeight = std::uint32_t(m_frame.GetHeight());
    m_frame.SetFontSize(m_fontSize);
    const std::int32_t titleWidth = m_frame.MeasureText(title);
    const std::int32_t titleLine = m_frame.GetLineHeight();
    // The title is centred on 44 percent of the frame's height and the text below on 51 percent:
    // about 308 and 357 in a frame 700 high.
    if (!m_frame.DrawTextW(std::int32_t(frameWidth / 2) - titleWidth / 2,
                           std::int32_t(float(frameHeight) * 0.44f) - std::int32_t(std::uint32_t(titleLine) / 2), title,
                           m_rewardTitleColour, true, true)) {
        Abandon();
        return false;
    }
    m_text = info.text;
    if (!m_text.empty()) {
        m_frame.SetFontSize(std::int32_t(info.textFontSize));
        std::u16string laidOut;
        // laidOut receives the text with its line breaks, if the measuring produced any; when it
        // stays empty, m_text is drawn as it is.
        const std::int32_t textWidth = m_frame.MeasureText(m_text, nullptr, &laidOut);
        const std::int32_t textLine = m_frame.GetLineHeight();
        const bool drawn =
            m_frame.DrawTextW(std::int32_t(frameWidth / 2) - textWidth / 2,
                              std::int32_t(float(frameHeight) * 0.51f) - std::int32_t(std::uint32_t(textLine) / 2),
                              laidOut.empty() ? m_text : laidOut, kTextColour, false, true);
        // The frame's font size is put back before the result is tested, so a failure does not
        // leave the text's size behind.
        m_frame.SetFontSize(m_fontSize);
        if (!drawn) {
            Abandon();
            return false;
        }
    }

    // A noRewardsText of 0 asks for no line, and the row then stays empty.
    if (info.rewards.empty() && info.noRewardsText != 0) {
        // The row where rewards stand says there are none, rather than
        // leaving a gap the player reads as missing.
        const char16_t* none = Game().GetString(info.noRewardsText);
        const std::u16string line = none != nullptr ? none : u"";
        m_frame.SetFontSize(kNoRewardsSize);
        const std::int32_t lineWidth = m_frame.MeasureText(line);
        const bool drawn =
            m_frame.DrawTextW(std::int32_t(frameWidth / 2) - lineWidth / 2,
                              kSlotRow + kNoRewardsDrop - m_frame.GetLineHeight() / 2, line, kNameColour, false, true);
        m_frame.SetFontSize(m_fontSize);
        if (!drawn) {
            Abandon();
            return false;
        }
    }
    m_slots.reserve(info.rewards.size());
    for (const QuestPopupReward& reward : info.rewards) {
        QuestPopupSlot& slot = m_slots.emplace_back();
        slot.reward = reward;
        if (!BuildSlot(slot)) {
            // A popup that cannot show its rewards does not stay open: every
            // later call would find it open and show nothing.
            Abandon();
            m_answer = 0;
            return false;
        }
    }
    // Has to follow the buttons and slots, as it places them by their widths.
    Layout();

    if (m_popupSound != nullptr) {
        // Stopping first makes the sound start afresh if it is still playing from an earlier
        // popup.
        m_popupSound->Stop();
        m_popupSound->Play();
    }
    WatchKeys();
    // Set last, so that Close acts only on a popup that opened fully.
    m_waiting = true;
    return true;
}

void cQuestPopup::WaitModal()
{
    if (m_open) {
        WaitForAnswer();
    }
}

// Acts once for each successful Open: m_waiting is cleared first, so a second call keeps the
// answer already found.
void cQuestPopup::Close()
{
    if (!m_waiting) {
        return;
    }
    m_waiting = false;
    // Taken before the hiding below, which must not be mistaken for the player's answer.
    const bool answered = !m_open;
    if (!answered) {
        // The game stopped (or the popup failed) before the button was pressed.
        SetEnable(false);
        SetVisible(false);
    }
    // OnHide stands first in the condition so that it runs whether or not there was an answer. The
    // result counts only if both hold.
    m_answer = OnHide() && answered ? m_result : -1;
}

bool cQuestPopup::Update(const UIInputEvent* events, int count)
{
    if (!m_open) {
        return true;
    }
    if (!cMessageBox::Update(events, count)) {
        return false;
    }
    for (QuestPopupSlot& slot : m_slots) {
        if (!slot.slot->ProcessInput(events, count) || !slot.icon->ProcessInput(events, count)) {
            return false;
        }
    }
    return true;
}

bool cQuestPopup::QueuePieces()
{
    if (!cMessageBox::QueuePieces()) {
        return false;
    }
    // Each icon is queued after its slot, and both after the base class's pieces.
    for (QuestPopupSlot& slot : m_slots) {
        if (!slot.slot->Render() || !slot.icon->Render()) {
            return false;
        }
    }
    return true;
}

bool cQuestPopup::Release()
{
    const bool released = cMessageBox::Release();
    // ClearRewards stands first so that the slots go even when the base release has failed.
    return ClearRewards() && released;
}

bool cQuestPopup::Layout()
{
    const LogicalSize screen = LogicalScreenSize();
    const std::uint32_t w = screen.width, h = screen.height;
    const std::uint32_t frameWidth = std::uint32_t(m_frame.GetWidth());
    const std::uint32_t frameHeight = std::uint32_t(m_frame.GetHeight());
    const std::int32_t frameX = std::int32_t(w / 2) - std::int32_t(frameWidth / 2);
    // The frame's middle sits a fifth of the screen above the centre: on a screen 1080 high, at
    // 540 - 216 = 324. The unsigned halves are cast before subtracting, so a frame larger than the
    // screen gives a negative position instead of wrapping.
    const std::int32_t frameY = std::int32_t(h / 2) - std::int32_t(h / 5) - std::int32_t(frameHeight / 2);
    m_frame.SetPosition(frameX, frameY);

    const std::int32_t buttonY = frameY + kButtonRow;
    // One button stands in the middle, two stand 16 pixels to either side of it; with any other
    // combination the buttons are not moved. Open creates its buttons with 0.
    if (m_kind == 0 && m_buttons.size() == 1) {
        cButton& button = *m_buttons[0];
        button.SetPosition(std::int32_t(w / 2) - std::int32_t(button.GetWidth() / 2), buttonY);
    } else if (m_kind == 1 && m_buttons.size() == 2) {
        cButton& first = *m_buttons[0];
        first.SetPosition(std::int32_t(w / 2) - std::int32_t(first.GetWidth()) - kButtonGap, buttonY);
        m_buttons[1]->SetPosition(std::int32_t(w / 2) + kButtonGap, buttonY);
    }

    std::int32_t total = 0;
    for (const QuestPopupSlot& slot : m_slots) {
        total += std::int32_t(slot.slot->GetWidth());
    }
    // The slots touch and are centred as a row: three of 90 make 270, so the first starts 135 left
    // of the frame's middle.
    std::int32_t x = frameX + std::int32_t(frameWidth / 2) - total / 2;
    const std::int32_t y = frameY + kSlotRow;
    for (QuestPopupSlot& slot : m_slots) {
        slot.slot->SetPosition(x, y);
        // In a slot 90 wide the icon is set in by (90 - 60) / 2 = 15.
        slot.icon->SetPosition(x + (std::int32_t(slot.slot->GetWidth()) - kIconSize) / 2, y + kIconTop);
        x += std::int32_t(slot.slot->GetWidth());
    }
    return true;
}

} // namespace Lumra
