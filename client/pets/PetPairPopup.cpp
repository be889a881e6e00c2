// The pet menu's pairing popup: frame, slots, arrows and buttons, shared by
// breeding and DNA injection.

#include "client/pets/PetPairPopup.h"

#include "client/core/ScreenKit.h"
#include "client/core/Player.h"
#include "client/pets/PetScreens.h"
#include "client/pets/PetSelectView.h"
#include "client/pets/PetViewArt.h"
#include "ui/ScreenBox.h"

namespace Lumra {
namespace {

constexpr char16_t kPairPopupBack[] = u"ResourceFiles/PetMenu/habitat_popup_back.lsf";
constexpr char16_t kPairSlotImage[] = u"ResourceFiles/PetMenu/habitat_combine_1.lsf";
constexpr char16_t kPairEmptySlotImage[] = u"ResourceFiles/PetMenu/habitat_combine_1_2.lsf";
constexpr char16_t kPairResultSlotImage[] = u"ResourceFiles/PetMenu/habitat_combine_1_result.lsf";
constexpr char16_t kPairArrowImage[] = u"ResourceFiles/PetMenu/habitat_combine_2.lsf";
constexpr char16_t kPairSlotSound[] = u"ResourceFiles/Sounds/normal_btn.wav";
constexpr std::uint32_t kPairBlack = 0xFF000000u;
constexpr std::int32_t kPairButtonGap = 48;
// The title's plate: its margin beside the title, its height, and how far it
// reaches down over the frame's top edge (the slots start below that).
constexpr std::int32_t kPairTitleMargin = 32;
constexpr std::int32_t kPairTitleHeight = 40;
constexpr std::int32_t kPairTitleOverlap = 10;

} // namespace

// Makes the frame, title, buttons and arrows once and leaves them hidden; the slots wait for Open.
// It must succeed before Open, since MakeSlots needs the renderer stored here and the sizes of the
// frame and arrows. The policy is held by reference and must outlive the popup.
bool cPetPairPopup::Init(cRenderer* renderer)
{
    m_renderer = renderer;
    const LogicalSize& screen = LogicalScreenSize();
    if (!m_frame.Create(renderer, 1, 1) || !m_frame.SetImageFile(0, kPairPopupBack) ||
        !m_frame.LoadFont(UiFontFile(), m_policy.titleFontSize)) {
        return false;
    }
    m_frame.SizeToImage();
    // The picture gives the height only; the width is stretched to the screen's. A frame 200 high
    // on a screen 600 high stands at y 400.
    const std::uint32_t height = m_frame.GetHeight();
    m_frame.SetSize(screen.width, height);
    m_frame.SetPosition(0, std::int32_t(screen.height) - std::int32_t(height));
    m_title.SetPlate(true);
    if (!m_title.Create(renderer, 1, 1) || !m_title.SetImageFile(0, kBottomMenuImage) ||
        !m_title.LoadFont(UiFontFile(), m_policy.titleFontSize)) {
        return false;
    }
    // White on the title's wood reads only within a dark outline.
    m_title.SetTextStyle(kTextOutline);
    m_title.SetOutlineColor(kPetCreamInk);
    m_title.SetWordWrap(false);
    Lumra::Show(m_frame, false);
    Lumra::Show(m_title, false);
    // The policy must name two or three buttons: m_buttons holds three, and `count - 2` below is
    // unsigned and would wrap for fewer than two.
    const std::size_t count = m_policy.buttonCount;
    for (std::size_t i = 0; i < count; ++i) {
        if (!InitButton(m_buttons[i], m_policy.buttons[i])) {
            return false;
        }
    }
    // The last pair stands 24 units left of the popup's centre (96, not 48, in the sum).
    cButton& first = m_buttons[count - 2];
    cButton& second = m_buttons[count - 1];
    const auto w1 = std::int32_t(first.GetWidth());
    const auto w2 = std::int32_t(second.GetWidth());
    // With a frame 1000 wide and buttons 100 wide, x is (1000 - 200 - 96) / 2 = 352. The first
    // button starts there and the second at 352 + 100 + 48 = 500, so the pair spans 352 to 600 and
    // its middle is 476, not 500.
    const std::int32_t x = (std::int32_t(m_frame.GetWidth()) - w1 - w2 - 2 * kPairButtonGap) / 2;
    // The pair shares a bottom line, 4 above the frame's, so buttons of unequal height still stand
    // level.
    const std::int32_t bottom = m_frame.GetY() + std::int32_t(height) - 4;
    first.SetPosition(m_frame.GetX() + x, bottom - std::int32_t(first.GetHeight()));
    second.SetPosition(m_frame.GetX() + x + w1 + kPairButtonGap, bottom - std::int32_t(second.GetHeight()));
    // Goes from right to left because each button is placed from its right-hand neighbour, whose
    // top it also takes. With two buttons the body never runs; with three it runs once, for index
    // 0.
    for (std::size_t i = count - 2; i-- > 0;) {
        cButton& next = m_buttons[i + 1];
        m_buttons[i].SetPosition(next.GetX() - kPairButtonGap - std::int32_t(m_buttons[i].GetWidth()), next.GetY());
    }
    for (std::size_t i = 0; i < m_arrows.size(); ++i) {
        cImageBox& arrow = m_arrows[i];
        if (!arrow.Create(renderer, 1, 1) || !arrow.SetImageFile(0, kPairArrowImage)) {
            return false;
        }
        arrow.SizeToImage();
        // Both arrows come from one picture, so the one that stands left of the result slot is
        // mirrored.
        if (i == 0) {
            arrow.FlipHorizontal();
        }
        Lumra::Show(arrow, false);
    }
    return true;
}

// Relies on m_renderer, which Init stores before its first call. The button gets its size here,
// and Init's layout then reads it.
bool cPetPairPopup::InitButton(cButton& button, const PetPairPolicy::ButtonLook& look)
{
    if (!button.Create(m_renderer, 1, 1) || !button.SetImageFile(0, look.image) ||
        !button.LoadFont(UiFontFile(), look.fontSize)) {
        return false;
    }
    button.SizeToImage();
    button.SetTextStyle(kTextShadow);
    button.SetOutlineColor(0x40000000u);
    // Having no sound factory is not an error: the button is just left without its press sound.
    if (cSoundFactory* sounds = Manager().Sounds()) {
        button.SetSound(kControlPressed, look.sound, sounds);
    }
    Lumra::Show(button, false);
    return true;
}

// Slots are built anew on every opening, so no dragon or selection carries over from the last one.
bool cPetPairPopup::Open()
{
    Show(true);
    return MakeSlots();
}

// Destroys the slots, so a pointer taken from Slot() must not be kept past this call.
void cPetPairPopup::Close()
{
    ClearSlots();
    Show(false);
}

bool cPetPairPopup::Release()
{
    m_frame.Release();
    m_title.Release();
    for (cImageBox& arrow : m_arrows) {
        arrow.Release();
    }
    ClearSlots();
    // Walks the whole array, not begin() to end(), which stop at the policy's button count.
    for (cButton& button : m_buttons) {
        button.Release();
    }
    return true;
}

// Events are offered to the frame, arrows, slots and buttons in turn, and the first false ends the
// call, so the controls after it don't get them.
bool cPetPairPopup::Update(const UIInputEvent* events, int count)
{
    if (!m_frame.ProcessInput(events, count)) {
        return false;
    }
    for (cImageBox& arrow : m_arrows) {
        if (!arrow.ProcessInput(events, count)) {
            return false;
        }
    }
    for (auto& slot : m_slots) {
        // Slots are null before the first Open and after Close or Release.
        if (slot != nullptr && !slot->ProcessInput(events, count)) {
            return false;
        }
    }
    for (cButton& button : *this) {
        if (!button.ProcessInput(events, count)) {
            return false;
        }
    }
    return true;
}

bool cPetPairPopup::Render()
{
    if (!m_frame.Render() || !m_title.Render()) {
        return false;
    }
    // Arrows are drawn before the slots, as the two dragon slots overlap them by one.
    for (cImageBox& arrow : m_arrows) {
        arrow.Render();
    }
    for (auto& slot : m_slots) {
        if (slot != nullptr && !slot->Render()) {
            return false;
        }
    }
    for (cButton& button : *this) {
        button.Render();
    }
    return true;
}

void cPetPairPopup::Show(bool show)
{
    Lumra::Show(m_frame, show);
    Lumra::Show(m_title, show);
    for (cImageBox& arrow : m_arrows) {
        Lumra::Show(arrow, show);
    }
    for (cButton& button : *this) {
        Lumra::Show(button, show);
    }
    // The plate is fitted to its text on each showing. Text 100 wide gives a plate of 100 + 2 * 32
    // = 164, which on a frame 1000 wide stands at x 418. Its top is 30 above the frame's (10 -
    // 40), leaving the lower 10 over the frame.
    if (show) {
        // Centred as every popup's title, on a plate over the frame's top
        // edge: inside the frame the outcome slot would cover it.
        const std::u16string title = TextOf(m_policy.titleText);
        const std::int32_t width = m_title.MeasureText(title) + 2 * kPairTitleMargin;
        m_title.SetSize(std::uint32_t(width), std::uint32_t(kPairTitleHeight));
        m_title.SetPosition(m_frame.GetX() + (std::int32_t(m_frame.GetWidth()) - width) / 2,
                            m_frame.GetY() + kPairTitleOverlap - kPairTitleHeight);
        m_title.SetDepth(m_frame.GetDepth());
        // The old title is erased first, so that repeated showings don't draw one over another.
        m_title.EraseText();
        m_title.DrawTextW(kPairTitleMargin, (kPairTitleHeight - m_title.GetLineHeight()) / 2, title, 0xFFFFFFFFu, true,
                          true);
    }
}

// Needs a finished Init. A slot is stored only once it is fully set up, and storing it destroys
// the one it replaces, so pointers from Slot() end here too. Placing waits until after the loop,
// because the first slot's position depends on the result slot, which is made last.
bool cPetPairPopup::MakeSlots()
{
    const std::string font = UiFontFile();
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        auto slot = std::make_unique<cPetButton>();
        if (!slot->Create(m_renderer, 1, 1) ||
            !slot->SetImageFile(0, i == kSlotResult ? kPairResultSlotImage : kPairSlotImage)) {
            return false;
        }
        slot->SizeToImage();
        slot->SetSize(slot->GetWidth(), slot->GetHeight());
        // Leaves 4 units in each direction: a slot of 100 by 120 gets a thumbnail of 96 by 116.
        slot->SetThumbnailSize(std::int32_t(slot->GetWidth()) - 4, std::int32_t(slot->GetHeight()) - 4);
        if (!slot->Label().LoadFont(font, 15)) {
            return false;
        }
        slot->Label().SetTextStyle(kTextOutline);
        slot->Label().SetOutlineColor(kPairBlack);
        slot->SetThumbnailScale(0.6f, 0.6f);
        slot->SetThumbnailOffset(0, -8);
        slot->SetPictureClearOfCaptions(true);
        if (cSoundFactory* sounds = Manager().Sounds()) {
            slot->SetSound(kControlPressed, kPairSlotSound, sounds);
        }
        // One step from the frame's depth, to stand over it.
        slot->SetDepth(m_frame.GetDepth() + 1);
        m_slots[i] = std::move(slot);
    }
    m_slots[kSlotFirst]->Select(true);
    // The result slot centred 16 below the popup's top, the arrows beside it
    // and the dragons beyond them, each overlapping its arrow by one.
    cPetButton& result = *m_slots[kSlotResult];
    const std::int32_t top = m_frame.GetY() + 16;
    // Worked outward from the middle. With a frame 1000 wide at x 0, slots 100 wide and arrows 40
    // wide, the result slot is at 450 and the arrows at 410 and 550. The first slot is then at 410
    // - 100 + 1 = 311 and the second at 550 + 40 - 1 = 589.
    const std::int32_t rx = m_frame.GetX() + (std::int32_t(m_frame.GetWidth()) - std::int32_t(result.GetWidth())) / 2;
    result.SetPosition(rx, top);
    const std::int32_t arrowY = top + (std::int32_t(result.GetHeight()) - std::int32_t(m_arrows[0].GetHeight())) / 2;
    m_arrows[0].SetPosition(rx - std::int32_t(m_arrows[0].GetWidth()), arrowY);
    m_arrows[1].SetPosition(rx + std::int32_t(result.GetWidth()), arrowY);
    m_slots[kSlotFirst]->SetPosition(m_arrows[0].GetX() - std::int32_t(m_slots[kSlotFirst]->GetWidth()) + 1, top);
    m_slots[kSlotSecond]->SetPosition(m_arrows[1].GetX() + std::int32_t(m_arrows[1].GetWidth()) - 1, top);
    return true;
}

// Leaves null pointers behind, which Update, Render and SecondPressed check for. Calling it twice
// does no harm.
void cPetPairPopup::ClearSlots()
{
    for (auto& slot : m_slots) {
        slot.reset();
    }
}

// `named` starts as the result of erasing the old label and is replaced by that of drawing the new
// one. A dragon whose info can't be had goes without a name, which is not itself a failure.
bool cPetPairPopup::FillSlot(cPetButton& slot, std::uint32_t dragonId, std::int32_t buildMode, bool withName)
{
    slot.SetPetId(dragonId);
    // The name first: the dragon is drawn in the room it leaves.
    bool named = slot.EraseLabel();
    DragonInfo dragon;
    if (withName && ClientPlayer().GetDragonInfo(dragonId, dragon)) {
        // The slot is narrower than a list button: a long name fits it as it
        // fits a party card.
        named = cPetSelectView::SetNameLabel(slot, dragon.name, 0xFFFFFFFFu, true);
    }
    // The picture is set before `named` is tested, so a label that failed doesn't keep the dragon
    // from being shown.
    return slot.SetFromUserPet(dragonId, buildMode) && named;
}

// Call it only while the slots exist, as the pointer is not checked. When `chosen` is false,
// `dragonId` is ignored and the slot takes the empty picture.
bool cPetPairPopup::FillSecond(std::uint32_t dragonId, bool chosen)
{
    cPetButton& second = *m_slots[kSlotSecond];
    if (chosen) {
        return FillSlot(second, dragonId, 0, true);
    }
    return second.SetImageFile(0, kPairEmptySlotImage);
}

bool cPetPairPopup::SecondPressed() const
{
    const cPetButton* second = m_slots[kSlotSecond].get();
    // Both states count, so the press is seen while held and on the click itself. A closed popup,
    // which has no slots, answers false.
    return second != nullptr && (second->GetState() == kControlSelected || second->GetState() == kControlClicked);
}

bool cPetPairPopup::Clicked(std::size_t button) const
{
    // The limit is the policy's count, not the array's size: with two buttons, asking for index 2
    // gives false.
    return button < m_policy.buttonCount && m_buttons[button].GetState() == kControlClicked;
}

// A `y` of 0 is a real row; only a negative one asks for vertical centring. On a button 120 by 40,
// text 80 wide with a line height of 20 goes to x 20 and, for y -1, to row 10. The index is not
// checked, so it must be below 3.
void cPetPairPopup::CentreCaption(std::size_t button, const std::u16string& text, std::int32_t y)
{
    cButton& b = m_buttons[button];
    const std::int32_t x = (std::int32_t(b.GetWidth()) - b.MeasureText(text)) / 2;
    const std::int32_t top = y >= 0 ? y : (std::int32_t(b.GetHeight()) - b.GetLineHeight()) / 2;
    b.DrawTextW(x, top, text, kPairBlack, true, true);
}

} // namespace Lumra
