/*
 * Builds and runs the common parts of a screen that restyles the assistant for a price. The Make
 * functions load the backdrop, strip, tab, back button, carousel and price buttons, and give false
 * or null when a needed step fails. cAssistantStage scales and moves her portrait, keeping the
 * zoom and the last pointer position between frames. A purchase runs from ClickedEntry to
 * ConfirmPurchase, then a request, and ReadPaidReply turns the answer into a code that ShowResult
 * puts into words, with ApplyBagAndGold updating the player model when it was paid.
 */
#include "client/town/LooksScreen.h"
#include "client/town/PriceCard.h"

#include "client/core/ReadReply.h"
#include "client/core/ClientEventManager.h"
#include "client/core/UiLook.h"
#include "client/core/ScreenKit.h"

#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/ReplyNotices.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/DisplayStand.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/ScreenBox.h"
#include "ui/ScrollSelector.h"
#include "ui/StaticText.h"
#include "ui/TextFit.h"

#include <algorithm>

namespace Lumra::Looks {

namespace {

constexpr std::int32_t kTabFontSize = 16;
constexpr std::int32_t kBackFontSize = 18;
// A starting size: MakePriceButton steps it down for a price too wide for its card.
constexpr std::int32_t kPriceFontSize = 14;
// What a price leaves clear of the card's rounded frame on either side.
constexpr std::int32_t kPriceMargin = 14;
// The price strip's room above and below its letters.
constexpr std::int32_t kPricePad = 3;
// The size the random entry's mark starts from before it is shrunk to the card's height.
constexpr std::int32_t kMarkFontSize = 80;
constexpr std::uint32_t kBackShadow = 0xFF283A5Cu;
// How far below the floor line her feet are put, so that the band drawn there covers them.
constexpr std::int32_t kFeetBehindBand = 24;

} // namespace

std::u16string PriceText(int id, std::int32_t price)
{
    const std::u16string format = TextOf(id);
    cTextStream stream;
    FormatText(stream, format.c_str(), FormatThousands(price));
    return stream.str();
}

// True means that nothing went wrong, which includes the case where there is no sound factory and
// the button stays silent.
bool SetPressSound(cButton& button, const char16_t* path, cSoundFactory* sounds)
{
    return sounds == nullptr || button.SetSound(kControlPressed, path, sounds);
}

bool MakeBackground(cImageBox& box, cRenderer* renderer)
{
    // The room is the ground the screen writes on.
    box.SetPlate(true);
    if (!box.Create(renderer, 1, 1) || !box.AddImageFile(kBackground)) {
        return false;
    }
    Manager().FitBackground(&box);
    box.SetDepth(0);
    return true;
}

// The picture keeps its own height and is only stretched to the screen's width. Its position is
// worked out last because it is measured from the loaded picture.
bool MakeListStrip(cImageBox& strip, cRenderer* renderer, const char16_t* image)
{
    if (!strip.Create(renderer, 1, 1) || !strip.AddImageFile(image)) {
        return false;
    }
    const LogicalSize screen = LogicalScreenSize();
    strip.SetSize(screen.width, strip.GetHeight());
    // Both sizes are made signed before subtracting, so a strip taller than the screen would start
    // above its top instead of wrapping to a huge number.
    strip.SetPosition(0, std::int32_t(screen.height) - std::int32_t(strip.GetHeight()));
    return true;
}

// The caller passes the strip's top edge, so the strip has to be placed first; the tab's bottom
// edge then rests on it.
bool MakeListTab(cStaticText& tab, cRenderer* renderer, std::int32_t stripY, int titleText)
{
    tab.SetPlate(true);
    if (!tab.Create(renderer, 1, 1) || !tab.AddImageFile(kListTab) || !tab.LoadFont(UiFontFile(), kTabFontSize)) {
        return false;
    }
    // White over the tab's pale stripe as over its wood: a dark outline.
    tab.SetTextStyle(kTextOutline);
    tab.SetOutlineColor(UiLook::kInk);
    const std::u16string title = TextOf(titleText);
    const std::int32_t width = tab.MeasureText(title);
    const std::int32_t x = (std::int32_t(tab.GetWidth()) - width) / 2 - 1;
    const std::int32_t y = (std::int32_t(tab.GetHeight()) - tab.GetLineHeight()) / 2;
    if (!tab.DrawTextW(x, y, title, 0xFFFFFFFFu, true, true)) {
        return false;
    }
    tab.SetPosition(0, stripY - std::int32_t(tab.GetHeight()));
    return true;
}

bool MakeBackButton(cButton& button, cRenderer* renderer, cSoundFactory* sounds)
{
    if (!button.Create(renderer, 1, 1) || !button.AddImageFile(kBackButton) ||
        !button.LoadFont(UiFontFile(), kBackFontSize) || !SetPressSound(button, UiLook::kBackSound, sounds)) {
        return false;
    }
    button.SetTextStyle(kTextShadow);
    button.SetOutlineColor(kBackShadow);
    const std::u16string label = TextOf(kTextBack);
    // Only the horizontal place depends on the caption: it is centred on the picture's width,
    // while its height is fixed by kBackCaptionY.
    const std::int32_t x = (std::int32_t(button.GetWidth()) - button.MeasureText(label)) / 2;
    if (!button.DrawTextW(x, kBackCaptionY, label, 0xFFFFFFFFu, true, true)) {
        return false;
    }
    const LogicalSize screen = LogicalScreenSize();
    button.SetPosition(std::int32_t(screen.width - button.GetWidth()),
                       std::int32_t(screen.height - button.GetHeight()));
    return true;
}

bool MakeCarousel(cScrollSelector& carousel, cSoundFactory* sounds)
{
    const LogicalSize screen = LogicalScreenSize();
    if (!carousel.Create(screen.width, screen.height, sounds, cScrollSelector::kModeCarousel)) {
        return false;
    }
    // Without audio there is no move sound to load.
    if (sounds != nullptr && !carousel.InitSound()) {
        return false;
    }
    carousel.SetMinScale(0.9f);
    return true;
}

// The card carries the picture, and for a random entry the mark; a separate strip carries the
// price. The strip's size follows from the measured text, so font, shrinking and outline are
// settled before it is sized and drawn. Null comes back as soon as a needed step fails, and the
// half-built card is destroyed with its pointer.
std::unique_ptr<cButton> MakePriceButton(cRenderer* renderer, const char16_t* image, std::int32_t price, bool random,
                                         std::uint32_t tint, cSoundFactory* sounds)
{
    auto card = std::make_unique<cPriceCard>();
    // The bold face: a side card is drawn shrunk, and the regular face's
    // thin strokes (a Japanese price's most) blur into their rim there.
    const std::string font = Game().GetFontFile(1, 1);
    if (!card->Create(renderer, 1, 1) || !card->LoadFont(font, kPriceFontSize) ||
        !SetPressSound(*card, UiLook::kSelect03, sounds)) {
        return nullptr;
    }
    // A dye file or icon the data names but the game lacks gets the plain button.
    if (!card->AddImageFile(image) && !card->AddImageFile(kColorButton)) {
        return nullptr;
    }
    const auto width = std::int32_t(card->GetWidth());
    const auto height = std::int32_t(card->GetHeight());
    cStaticText& strip = card->Price();
    if (!strip.Create(renderer, std::uint32_t(width), 1) || !strip.LoadFont(font, kPriceFontSize)) {
        return nullptr;
    }
    const std::u16string label = PriceText(random ? kTextRandomPrice : kTextPrice, price);
    // A long price steps down rather than run past the strip's ends.
    std::int32_t priceSize = kPriceFontSize;
    // The loop ends at kMinLabelFontSize even if the label is still too wide. On a card 100 wide
    // the text has 86 pixels, a margin of 14 being kept free.
    while (priceSize > kMinLabelFontSize && strip.MeasureText(label) > width - kPriceMargin) {
        strip.SetFontSize(--priceSize);
    }
    strip.SetTextStyle(kTextOutline);
    strip.SetOutlineColor(0xFF000000u);
    // A surprise's price runs to two lines: they step apart by what the
    // outline reaches past a single pixel on either, so a clear row stays
    // between them.
    const std::int32_t priceLines = random ? 2 : 1;
    const std::int32_t priceGap = random ? 2 * (strip.GetOutlineWidth() - 1) : 0;
    // With a line height of 18 and an outline width of 2, a random price has a gap of 2, so its
    // text is 2 * 18 + 2 = 38 high and the strip 44 with its padding. A plain price is one line
    // without a gap: 18, and 24 with padding.
    const std::int32_t textHeight = priceLines * strip.GetLineHeight() + (priceLines - 1) * priceGap;
    if (!strip.SetSize(std::uint32_t(width), std::uint32_t(textHeight + 2 * kPricePad))) {
        return nullptr;
    }
    strip.SetColor(UiLook::kInk);
    strip.SetLineSpacing(priceGap);
    const bool priced =
        strip.DrawTextW((width - strip.MeasureText(label)) / 2, kPricePad, label, 0xFFFFFFFFu, !random, true);
    // The spacing goes back to 0 before the result is checked, so it is reset whether or not the
    // text could be drawn.
    strip.SetLineSpacing(0);
    if (!priced) {
        return nullptr;
    }
    if (random) {
        // The surprise shows no style or dye: its face is the plain ground
        // its mark is written on, white in a dark outline to read on the
        // darkest dye and the palest alike.
        card->SetPlate(true);
        card->SetTextStyle(kTextOutline);
        card->SetOutlineColor(0xFF000000u);
        const std::u16string mark = TextOf(kTextRandomMark);
        std::int32_t size = kMarkFontSize;
        card->SetFontSize(size);
        // The mark shrinks until a line fits the card's height less 6 pixels of padding, or until
        // the smallest label size is reached.
        while (card->GetLineHeight() > height - 2 * kPricePad && size > kMinLabelFontSize) {
            card->SetFontSize(--size);
        }
        if (!card->DrawTextW((width - card->MeasureText(mark)) / 2, (height - card->GetLineHeight()) / 2, mark,
                             0xFFFFFFFFu, true, true)) {
            return nullptr;
        }
    }
    // A tint of 0 means that the picture keeps its own colours.
    if (tint != 0) {
        card->SetColor(tint);
    }
    card->PlacePrice();
    return card;
}

// Looked up afresh on each call and not kept, so callers must check for null each time. A cast
// from a null host gives null as well.
cCharacter* cAssistantStage::Portrait() const
{
    // Only a host of real portraits has a figure to scale and dress.
    const auto* host = dynamic_cast<const cCharacterPortraits*>(ClientPlayer().PortraitHost());
    return host != nullptr ? host->Portrait(cPlayer::kAssistantPortrait) : nullptr;
}

// The zoom is stored even when there is no portrait, and that case counts as success, so the zoom
// buttons keep working on their number alone.
bool cAssistantStage::SetZoom(float scale, bool reset)
{
    m_zoom = reset ? 1.0f : scale;
    cCharacter* portrait = Portrait();
    if (portrait == nullptr) {
        return true;
    }
    // Read before scaling: PlaceScaled needs the old height to find where her centre was.
    const std::int32_t height = portrait->GetHeight();
    if (!portrait->SetScale(m_zoom, m_zoom)) {
        return false;
    }
    if (reset) {
        PlaceHome();
    } else {
        PlaceScaled(height);
    }
    return true;
}

std::int32_t cAssistantStage::HomeY() const
{
    const cCharacter* portrait = Portrait();
    // Her whole figure stands on the floor, never under the menu bar.
    const auto bar = std::int32_t(Manager().GetQuickBarHeight());
    // With the floor at 760, a figure 700 high gets 760 + 24 - 700 = 84. One 800 high would get
    // -16, so she is put at the menu bar's lower edge instead and her feet reach further down.
    return portrait != nullptr ? std::max(bar, m_floor + kFeetBehindBand - portrait->GetHeight()) : bar;
}

void cAssistantStage::PlaceHome()
{
    cCharacter* portrait = Portrait();
    if (portrait == nullptr) {
        return;
    }
    const LogicalSize screen = LogicalScreenSize();
    portrait->SetPosition(std::int32_t(screen.width / 2) - std::int32_t(std::uint32_t(portrait->GetWidth()) / 2),
                          HomeY());
}

// Must run after the scale has changed, with the height from before it. A figure at y 100 that
// grows from 400 to 440 moves to 80, so its centre stays at 300. Sideways she is always centred on
// the screen, whatever her width.
void cAssistantStage::PlaceScaled(std::int32_t oldHeight)
{
    cCharacter* portrait = Portrait();
    if (portrait == nullptr) {
        return;
    }
    const LogicalSize screen = LogicalScreenSize();
    portrait->SetPosition(std::int32_t(screen.width / 2) - std::int32_t(std::uint32_t(portrait->GetWidth()) / 2),
                          portrait->GetY() - (portrait->GetHeight() - oldHeight) / 2);
}

void cAssistantStage::Drag(const UIInputEvent* events, int count, bool canDrag)
{
    if (events == nullptr || count <= 0 || events[0].code == kMouseNone) {
        return;
    }
    const UIInputEvent& event = events[0];
    if (canDrag) {
        // A press takes the pointer's place as the starting point, so the move below is 0 in that
        // frame and she doesn't jump to the pointer.
        if (event.code == kMouseLeftPressed) {
            m_lastX = event.x;
            m_lastY = event.y;
        }
        // Only a held button drags; a bare move just follows the pointer.
        if ((event.code & (kMouseLeftPressed | kMouseLeftHeld)) != 0) {
            if (cCharacter* portrait = Portrait()) {
                portrait->SetPosition(portrait->GetX(), portrait->GetY() + event.y - m_lastY);
            }
        }
    }
    // The pointer is followed even while dragging isn't allowed. Otherwise, coming back to free
    // screen with the button held would move her by the whole way travelled in between.
    m_lastX = event.x;
    m_lastY = event.y;
}

// Each step adds or takes 0.05 and is held between kZoomMin and kZoomMax, so 2.98 becomes 3.0.
// Only the normal size button also sends her home; the other two leave her where she was dragged.
// True says that a click was used up.
bool cAssistantStage::HandleZoomButtons(const cButton& in, const cButton& out, const cButton& normal)
{
    if (in.GetState() == kControlClicked) {
        SetZoom(std::min(m_zoom + kZoomStep, kZoomMax), false);
        return true;
    }
    if (out.GetState() == kControlClicked) {
        SetZoom(std::max(m_zoom - kZoomStep, kZoomMin), false);
        return true;
    }
    if (normal.GetState() == kControlClicked) {
        SetZoom(1.0f, true);
        return true;
    }
    return false;
}

void PlaceZoomColumn(cButton& in, cButton& out, cButton& normal)
{
    const LogicalSize screen = LogicalScreenSize();
    const auto bar = std::int32_t(Manager().GetQuickBarHeight());
    // Only the top button is placed from the screen's edge; the others hang from the one above, so
    // this order must be kept.
    in.SetPosition(std::int32_t(screen.width) - std::int32_t(in.GetWidth()) - 24, bar + 18);
    out.SetPosition(in.GetX(), in.GetY() + std::int32_t(in.GetHeight()) + 18);
    normal.SetPosition(out.GetX(), out.GetY() + std::int32_t(out.GetHeight()) + 18);
}

// A worn costume is matched to the bag by item, slot and bag index together, because the same item
// can lie in the bag more than once. One without a match is passed over and doesn't make the
// result false.
bool FillWornCostumeStand(const cPlayer& player, cDisplayStand& stand)
{
    stand.ClearCells();
    bool ok = true;
    for (const CostumeSlot& worn : player.GetAssistantCostumes()) {
        if (worn.is_equip == 0 || worn.item_id == 0) {
            continue;
        }
        for (const InvenSlot& slot : player.GetPlayerInfo().inventory) {
            if (slot.item_id == worn.item_id && slot.slot_idx == worn.pc_slot_idx &&
                slot.inven_idx == worn.pc_inven_idx) {
                // AddItem stands before `ok`, so the remaining costumes are still added after one
                // has failed.
                ok = stand.AddItem(slot) && ok;
                break;
            }
        }
    }
    stand.ShowPage(0);
    return ok;
}

// The right and bottom edges are outside: a box at x 10 with width 20 covers 10 to 29, so boxes
// side by side never share a point.
bool IsOver(const cImageBox& box, std::int32_t x, std::int32_t y)
{
    return x >= box.GetX() && y >= box.GetY() && x < box.GetX() + std::int32_t(box.GetWidth()) &&
           y < box.GetY() + std::int32_t(box.GetHeight());
}

// The code comes first in the packet, and the body is read only when it is 0. A body that can't be
// read becomes eBRPE_PROCESS_ERROR, so callers have a single code to check.
std::int32_t ReadPaidReply(cStdPacket& packet, const std::function<bool(cStdPacket&)>& readBody)
{
    if (const std::uint32_t code = ReadReplyCode(packet); code != 0) {
        return std::int32_t(code);
    }
    return readBody(packet) ? 0 : std::int32_t(eBRPE_PROCESS_ERROR);
}

PricedClick ClickedEntry(const std::vector<std::unique_ptr<cButton>>& buttons, std::size_t entries)
{
    // Only buttons still listed: a rebuilt list never leaves a button past the entries.
    const std::size_t listed = std::min(buttons.size(), entries);
    for (std::size_t i = 0; i < listed; ++i) {
        if (buttons[i] != nullptr && buttons[i]->GetState() == kControlClicked) {
            // The random entry is the last of `entries`, not of the buttons: with 5 entries, index
            // 4 is the random one.
            return {std::int32_t(i), i + 1 == entries};
        }
    }
    return {};
}

// Gold is checked first, so a player who is short hears about that even when the look is the one
// she has already. Gold equal to the price is enough.
bool ConfirmPurchase(std::int32_t price, bool same, int sameText, int confirmText)
{
    cGameStateManager& manager = Manager();
    if (manager.Player().GetPlayerInfo().gold < price) {
        manager.ShowText(kTextNeedMoreGold);
        return false;
    }
    if (same) {
        manager.ShowText(sameText);
        return false;
    }
    return manager.ShowMessageBox(TextOf(confirmText), 1) == 0;
}

void ClearCarousel(cScrollSelector& carousel, std::vector<std::unique_ptr<cButton>>& buttons)
{
    // The vector owns the buttons, so the carousel lets go of them before they are released and
    // destroyed.
    carousel.Clear();
    for (auto& button : buttons) {
        if (button != nullptr) {
            button->Release();
        }
    }
    buttons.clear();
}

// `ok` and the result differ on purpose: while an event holds the screen the result is false but
// `ok` stays true, so the caller can stop drawing without reporting a failure.
bool RenderBackdrop(cImageBox& background, bool& ok)
{
    ok = background.Render() && Manager().Player().Render();
    const cClientEventManager* events = Manager().ClientEvents();
    return ok && !(events != nullptr && events->IsHolding());
}

void HideAssistant()
{
    Manager().Player().SetAssistantShown(false);
    Manager().Player().HideCharacter(cPlayer::kAssistantPortrait);
}

cPlayer& ShowAssistantQuiet()
{
    cPlayer& player = Manager().Player();
    player.ShowAssistant(true);
    player.SetCharacterLine(cPlayer::kAssistantPortrait, u"");
    return player;
}

void ApplyBagAndGold(cPlayer& player, std::vector<InvenSlot>&& inventory, std::int32_t gold)
{
    // A full copy is changed and applied, so that fields the reply doesn't carry keep their
    // values.
    PlayerInfo info = player.GetPlayerInfo();
    info.inventory = std::move(inventory);
    info.gold = gold;
    player.ApplyPlayerInfo(info);
}

bool ShowResult(std::int32_t code, std::uint32_t doneText, std::uint32_t tooLowText)
{
    ShowNotice(code,
               {{0, doneText}, kNoticeNeedMoreGold, kNoticeRefused, kNoticeFailed, {eBRPE_NOTHING_TO_DO, tooLowText}});
    return code == 0;
}

} // namespace Lumra::Looks
