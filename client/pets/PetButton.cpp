/*
 * Shows one dragon as a card: a button with a picture, captions and optional plate, gauges, icon
 * and retire mark. SetPetId marks the slot as taken, then SetFromUserPet or SetFromDna makes the
 * picture and remembers its source. Captions written on the label can narrow the room left for the
 * dragon; FollowCaptions compares that room with the one the picture was made for and remakes the
 * picture when they differ. Position, depth and enabling are passed on from the card to its parts.
 */
#include "client/pets/PetButton.h"

#include "client/core/ScreenKit.h"
#include "client/pets/PetThumbnail.h"
#include "framework/SingleTone.h"
#include "ui/GageBox.h"
#include "ui/PageList.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

struct GaugeImages {
    const char16_t* background;
    const char16_t* bar;
    const char16_t* growing;
    const char16_t* shrinking;
};

constexpr GaugeImages kHpGauge{
    u"ResourceFiles/Adventure/adv_deck_hp_bar_bg.lsf", u"ResourceFiles/Adventure/adv_deck_hp_bar_v1.lsf",
    u"ResourceFiles/Adventure/adv_deck_hp_bar_pos_v1.lsf", u"ResourceFiles/Adventure/adv_deck_hp_bar_neg_v1.lsf"};
constexpr GaugeImages kMpGauge{
    u"ResourceFiles/Adventure/adv_deck_mp_bar_bg.lsf", u"ResourceFiles/Adventure/adv_deck_mp_bar.lsf",
    u"ResourceFiles/Adventure/adv_deck_mp_bar_pos.lsf", u"ResourceFiles/Adventure/adv_deck_mp_bar_neg.lsf"};

// Halves are rounded down separately: origin 10, outer 101 and inner 50 give 10 + 50 - 25 = 35. An
// inner box larger than the outer one starts before the origin.
std::int32_t Centred(std::int32_t origin, std::uint32_t outer, std::uint32_t inner)
{
    return origin + std::int32_t(outer) / 2 - std::int32_t(inner) / 2;
}

// The room a dragon of the largest species takes at root scale 1, wings,
// tail and ground shadow included: a window is filled as far as this fits.
constexpr std::int32_t kPetPictureDragonWidth = 235;
constexpr std::int32_t kPetPictureDragonHeight = 200;
// The card's frame lies this far over its picture's edge.
constexpr std::int32_t kPetCardFrame = 6;
// The fitted dragon's gap to the window its captions leave it.
constexpr std::uint8_t kPetWindowMargin = 2;
// A caption's outline and halo reach this far past its letters' box.
constexpr std::int32_t kPetCaptionHalo = 3;
// A caption pixel this opaque is its letters' or their outline's.
constexpr std::uint32_t kPetCaptionInkAlpha = 48;

// Right and bottom edges are exclusive, so boxes that merely touch do not meet. PetPictureWindow
// depends on this: a window cut exactly at a caption's edge is clear of it.
bool PetWindowMeets(const UIBounds& a, const UIBounds& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Gives the largest scale at which the dragon fits both ways. A window of 188 by 100 and a dragon
// of 235 by 200 give the smaller of 0.8 and 0.5, so 0.5. An empty or inverted window gives 0,
// never a negative scale.
float PetWindowFit(const UIBounds& window, std::int32_t dragonWidth, std::int32_t dragonHeight)
{
    const std::int32_t width = window.right - window.left;
    const std::int32_t height = window.bottom - window.top;
    if (width <= 0 || height <= 0) {
        return 0.0f;
    }
    return std::min(float(width) / float(dragonWidth), float(height) / float(dragonHeight));
}

} // namespace

// Looks for the part of the area where the dragon can stand largest without touching a caption.
// With an area of 200 by 200, a caption over rows 160 to 200 and a dragon of 235 by 200, the cut
// above the caption fits at 0.8 and the empty one below at 0. The window becomes 200 by 160, and
// the next pass finds nothing left to cut.
UIBounds PetPictureWindow(const UIBounds& area, const std::vector<UIBounds>& captions, std::int32_t dragonWidth,
                          std::int32_t dragonHeight)
{
    UIBounds window = area;
    // Each pass cuts the window clear of one caption; a caption cut away
    // meets it no more, so this ends within one pass a caption.
    for (std::size_t pass = 0; pass <= captions.size(); ++pass) {
        UIBounds best{0, 0, 0, 0};
        float bestFit = -1.0f;
        for (const UIBounds& caption : captions) {
            if (!PetWindowMeets(window, caption)) {
                continue;
            }
            const UIBounds cuts[] = {
                {window.left, window.top, window.right, caption.top},
                {window.left, caption.bottom, window.right, window.bottom},
                {window.left, window.top, caption.left, window.bottom},
                {caption.right, window.top, window.right, window.bottom},
            };
            for (const UIBounds& cut : cuts) {
                // A cut beside a caption keeps three quarters of the card's
                // width: the dragon, its long tail, stands between the
                // caption rows, not in a corner.
                if ((cut.right - cut.left) * 4 < (area.right - area.left) * 3) {
                    continue;
                }
                const float fit = PetWindowFit(cut, dragonWidth, dragonHeight);
                // On a tie the earlier cut stays: first by caption order, then above, below, left
                // and right.
                if (fit > bestFit) {
                    bestFit = fit;
                    best = cut;
                }
            }
        }
        // Still negative when no caption meets the window, or when every cut was too narrow. In
        // the second case the window is returned with the overlap left in.
        if (bestFit < 0.0f) {
            return window;
        }
        window = best;
    }
    return window;
}

cPetButton::cPetButton() = default;

cPetButton::~cPetButton()
{
    cPetButton::Release();
}

bool cPetButton::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cStaticText::Create(renderer, width, height) || !InitSounds()) {
        return false;
    }
    m_disabledFrame = 6;
    if (!m_label.Create(renderer, width, height)) {
        return false;
    }
    m_label.SetTextOnly(true);
    return true;
}

// Drops the parts but not the pet id or the copied DNA record.
bool cPetButton::Release()
{
    cStaticText::Release();
    ReleaseSounds();
    m_thumbnail.reset();
    m_label.Release();
    m_gauges.clear();
    m_icon.reset();
    m_retireMark.reset();
    m_plate.reset();
    m_captions.clear();
    return true;
}

// A real id only marks the slot as taken and makes no picture. It has to come before
// SetFromUserPet or SetFromDna, since both do nothing while the slot is empty.
void cPetButton::SetPetId(std::uint32_t petId)
{
    m_petId = petId;
    m_empty = petId == kNoPet;
    if (m_empty) {
        Clear();
    }
}

void cPetButton::Clear()
{
    m_petId = kNoPet;
    m_fromDna = false;
    // The picture goes before EraseLabel, which ends in FollowCaptions; with no picture left,
    // nothing is remade for a slot being emptied.
    m_thumbnail.reset();
    m_icon.reset();
    m_retireMark.reset();
    m_leader = false;
    m_mirror = false;
    EraseText();
    EraseLabel();
}

// The result is in the card's own coordinates, like the captions. A card of 100 by 120 with a
// picture of 80 by 100 gives 10, 10 to 90, 110; an inset of 6 narrows that to 16, 16 to 84, 104
// before captions are cut away.
UIBounds cPetButton::PictureWindow() const
{
    const std::int32_t width = std::int32_t(GetWidth());
    const std::int32_t height = std::int32_t(GetHeight());
    const std::int32_t left = width / 2 - m_thumbWidth / 2;
    const std::int32_t top = height / 2 - m_thumbHeight / 2;
    const UIBounds area{left, top, left + m_thumbWidth, top + m_thumbHeight};
    if (!m_clearOfCaptions) {
        return area;
    }
    // Inside the card's frame, on its paper.
    const UIBounds paper{area.left + m_pictureInset, area.top + m_pictureInset, area.right - m_pictureInset,
                         area.bottom - m_pictureInset};
    return PetPictureWindow(paper, m_captions, kPetPictureDragonWidth, kPetPictureDragonHeight);
}

// Sets up an empty picture with its colour, fit, scale and offset. The callers put the dragon in
// afterwards, so these settings are in place before it is built.
bool cPetButton::MakeThumbnail()
{
    m_thumbnail = std::make_unique<cPetThumbnail>();
    if (!m_thumbnail->Create(m_renderer, GetWidth(), GetHeight())) {
        return false;
    }
    m_thumbnail->SetClearColor(m_clear[0], m_clear[1], m_clear[2], m_clear[3]);
    // Whatever its species and genes, the dragon stands whole on the card's
    // paper: a long tail is not cut at the frame, nor run under it.
    m_thumbnail->SetFit(std::uint8_t(std::clamp(std::max(m_pictureInset, kPetCardFrame), 1, 255)));
    m_thumbnail->SetDepth(m_depth);
    // A new picture is not flipped yet; without this reset MirrorThumbnail would take it for done.
    m_thumbMirrored = false;
    if (!m_clearOfCaptions) {
        m_thumbnail->SetRootScale(m_thumbScaleX, m_thumbScaleY);
        m_thumbnail->SetOffset(m_thumbOffsetX, std::int32_t(GetHeight()) / 2 + m_thumbOffsetY);
        SetThumbnailSize(m_thumbWidth, m_thumbHeight);
        return true;
    }
    // The picture keeps its whole area, so the card's plate stays the
    // card; the dragon is posed on the window's foot, centred in it, then
    // fitted to fill it.
    const UIBounds window = PictureWindow();
    // Must be stored before SetThumbnailSize is called below. That call runs FollowCaptions, which
    // would find a changed window and make the picture again, without end.
    m_madeWindow = window;
    // The picture's own origin is its middle.
    const std::int32_t centreX = std::int32_t(GetWidth()) / 2 - m_thumbWidth / 2 + m_thumbWidth / 2;
    const std::int32_t centreY = std::int32_t(GetHeight()) / 2 - m_thumbHeight / 2 + m_thumbHeight / 2;
    // The dragon fills the window: two of one species stand at one size
    // whatever captions the card carries beside them.
    m_thumbnail->SetFitRoom(std::int16_t(window.left), std::int16_t(window.top), std::int16_t(window.right),
                            std::int16_t(window.bottom));
    m_thumbnail->SetFit(kPetWindowMargin);
    const float fit = PetWindowFit(window, kPetPictureDragonWidth, kPetPictureDragonHeight);
    // The set scale is only ever lowered. A window fit of 0.5 against a set scale of 0.8 gives 0.5
    // and a shrink of 0.625, so an offset of 16 becomes 10 and keeps its proportion to the dragon.
    const float sx = std::min(m_thumbScaleX, fit);
    const float sy = std::min(m_thumbScaleY, fit);
    const float shrink = m_thumbScaleY > 0.0f ? sy / m_thumbScaleY : 1.0f;
    m_thumbnail->SetRootScale(sx, sy);
    // Offsets count from the picture's middle. On a card of 100 by 120, a window of 16, 16 to 84,
    // 104 gives 50 - 50 = 0 across and 104 - 60 = 44 down, before the scaled offsets are added.
    m_thumbnail->SetOffset((window.left + window.right) / 2 - centreX +
                               std::int32_t(std::lround(float(m_thumbOffsetX) * shrink)),
                           window.bottom - centreY + std::int32_t(std::lround(float(m_thumbOffsetY) * shrink)));
    SetThumbnailSize(m_thumbWidth, m_thumbHeight);
    return true;
}

// Holds are counted, so they can be nested, and a surplus release stops at 0. Several captions
// written under one hold cost at most one remake, when the last hold is let go.
bool cPetButton::HoldPicture(bool hold)
{
    m_pictureHolds = std::max(m_pictureHolds + (hold ? 1 : -1), 0);
    return hold || FollowCaptions();
}

// Remakes the picture only when the captions have changed its window. Having nothing to do counts
// as success.
bool cPetButton::FollowCaptions()
{
    if (!m_clearOfCaptions || m_thumbnail == nullptr || m_empty || m_pictureHolds > 0) {
        return true;
    }
    const UIBounds window = PictureWindow();
    if (window.left == m_madeWindow.left && window.top == m_madeWindow.top && window.right == m_madeWindow.right &&
        window.bottom == m_madeWindow.bottom) {
        return true;
    }
    // The remake replaces the picture object, so its enabled state is saved here and set again on
    // the new one.
    const bool enabled = m_thumbnail->IsEnable();
    const bool made = m_fromDna ? SetFromDna(m_dnaKey, &m_dna, m_dnaType, m_mode) : SetFromUserPet(m_petId, m_mode);
    if (made && m_thumbnail != nullptr) {
        m_thumbnail->SetEnable(enabled);
    }
    return made;
}

// Changes no picture by itself; the flag is read when a picture is next made or the captions are
// next followed.
void cPetButton::SetPictureClearOfCaptions(bool clear)
{
    m_clearOfCaptions = clear;
}

// The position is relative to the card and is added in SetPosition: a card at 300, 200 with a
// plate at 5, 80 puts it at 305, 280. A zero width or height removes the plate.
bool cPetButton::SetLabelPlate(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height,
                               std::uint32_t argb)
{
    if (width == 0 || height == 0) {
        m_plate.reset();
        return true;
    }
    m_plate = std::make_unique<cUIBoxWithShader>();
    if (!m_plate->Create(m_renderer, width, height)) {
        m_plate.reset();
        return false;
    }
    m_plate->SetColor(argb);
    m_plate->SetDepth(m_depth);
    m_plateX = x;
    m_plateY = y;
    return Replace();
}

bool cPetButton::SetFromUserPet(std::uint32_t dragonId, std::int32_t mode)
{
    m_thumbnail.reset();
    if (m_empty) {
        return true;
    }
    // Filling with no dragon empties the slot and stops: a picture of
    // nothing would mark the slot taken again.
    if (dragonId == kNoPet) {
        SetPetId(kNoPet);
        return true;
    }
    // The source is stored before the picture is made, so OnNotify and FollowCaptions can make it
    // again from the id alone.
    m_petId = dragonId;
    m_fromDna = false;
    m_mode = mode;
    // The mirror wish outlives the picture, so each new one is flipped again here.
    if (!MakeThumbnail() || !m_thumbnail->SetFromUserPet(dragonId, mode) || (m_mirror && !MirrorThumbnail())) {
        return false;
    }
    m_attribute = m_thumbnail->GetAttribute();
    m_empty = false;
    m_own = true;
    return true;
}

// The record must not be null. It is copied after a successful build, so later remakes do not need
// the caller's record; on failure the earlier source stays remembered.
bool cPetButton::SetFromDna(std::uint32_t petKey, const DnaRecord* record, std::uint16_t petType, std::int32_t mode)
{
    m_thumbnail.reset();
    if (m_empty) {
        return true;
    }
    if (!MakeThumbnail() || !m_thumbnail->SetFromDna(petKey, record, petType, mode) ||
        (m_mirror && !MirrorThumbnail())) {
        return false;
    }
    m_fromDna = true;
    m_dnaKey = petKey;
    m_dna = *record;
    m_dnaType = petType;
    m_mode = mode;
    m_attribute = m_thumbnail->GetAttribute();
    m_empty = false;
    m_own = false;
    return true;
}

void cPetButton::SetThumbnailSize(std::int32_t width, std::int32_t height)
{
    // The size is stored first because PictureWindow reads it. When captions are kept clear, the
    // new size can move the window and so remake the picture before it is resized.
    m_thumbWidth = width;
    m_thumbHeight = height;
    if (m_clearOfCaptions && m_thumbnail != nullptr && !FollowCaptions()) {
        return;
    }
    if (m_thumbnail != nullptr) {
        m_thumbnail->SetSize(std::uint32_t(std::max(width, 1)), std::uint32_t(std::max(height, 1)));
        Replace();
    }
}

void cPetButton::SetThumbnailOffset(std::int32_t x, std::int32_t y)
{
    // MakeThumbnail reads these offsets when it poses the dragon.
    m_thumbOffsetX = x;
    m_thumbOffsetY = y;
    Replace();
}

// m_mirror is the wish and m_thumbMirrored the state of the current picture. A second call
// therefore does not flip the dragon back.
bool cPetButton::MirrorThumbnail()
{
    m_mirror = true;
    if (m_thumbnail == nullptr || m_thumbMirrored) {
        return true;
    }
    m_thumbMirrored = true;
    return m_thumbnail->FlipHorizontal();
}

bool cPetButton::SetIcon(std::u16string_view sprite)
{
    m_icon = std::make_unique<cImageBox>();
    // An image that fails to load makes the result false, but the icon box is kept and placed.
    const bool ok = m_icon->Create(m_renderer, 1, 1) && m_icon->SetImageFile(0, sprite);
    m_icon->SetDepth(m_depth);
    Replace();
    return ok;
}

// The mark is loaded and placed, but left disabled and invisible.
bool cPetButton::ShowRetireMark()
{
    m_retireMark = std::make_unique<cImageBox>();
    const bool ok = m_retireMark->Create(m_renderer, 1, 1) && m_retireMark->SetImageFile(0, kRetireMarkImage);
    m_retireMark->SetDepth(m_depth);
    Replace();
    m_retireMark->SetEnable(false);
    m_retireMark->SetVisible(false);
    return ok;
}

// HP comes before MP, and SetPosition stacks the gauges in that order. A gauge whose images fail
// is still kept and placed, but ends the loop; one that cannot be created returns at once.
bool cPetButton::CreateStatusBars()
{
    m_gauges.clear();
    bool ok = true;
    for (const GaugeImages* images : {&kHpGauge, &kMpGauge}) {
        auto gauge = std::make_unique<cGageBox>();
        if (!gauge->Create(m_renderer, 1, 1, nullptr, 0)) {
            return false;
        }
        gauge->SetBackgroundFirst(true);
        if (images == &kHpGauge) {
            // The HP background is the gauge's whole back, shown in white.
            ok = ok && gauge->SetBgMiddleImage(images->background, 0);
            gauge->BgMiddle().SetVisible(true);
            gauge->BgMiddle().SetColor(0xFFFFFFFFu);
        } else {
            ok = ok && gauge->SetBgMiddleImage(images->background, 0);
        }
        ok = ok && gauge->SetMainMiddleImage(images->bar, 0) && gauge->SetIncreaseImage(images->growing) &&
             gauge->SetDecreaseImage(images->shrinking);
        gauge->SetDepth(m_depth);
        m_gauges.push_back(std::move(gauge));
        if (!ok) {
            break;
        }
    }
    Replace();
    return ok;
}

// Draws one caption and notes the room it takes. With `replace` the noted captions are dropped
// along with the old text; otherwise the new one joins them. Empty text takes no room.
bool cPetButton::SetLabelText(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t colour,
                              bool replace)
{
    if (replace) {
        m_captions.clear();
    }
    if (!m_label.DrawTextW(x, y, text, colour, replace, true)) {
        return false;
    }
    if (!text.empty()) {
        // Comes after the drawing because CaptionInk looks at the drawn pixels. Text at 10, 80
        // that is 60 wide and 16 high is searched from 7, 77 to 73, 99.
        m_captions.push_back(
            CaptionInk({x - kPetCaptionHalo, y - kPetCaptionHalo, x + m_label.MeasureText(text) + kPetCaptionHalo,
                        y + m_label.GetLineHeight() + kPetCaptionHalo}));
    }
    return FollowCaptions();
}

// Shrinks a line's box to the pixels drawn inside it, and returns the box unchanged when the
// pixels cannot be matched to the label or none is opaque enough. Ink of another caption inside
// the same box counts as well.
UIBounds cPetButton::CaptionInk(const UIBounds& line) const
{
    // A line's box runs from the face's ascent to its descent, far past the
    // letters of most lines (a Japanese face's above all): the room the
    // caption takes is where its letters and their outline are drawn.
    const std::vector<std::uint32_t> pixels = m_label.GetPixels();
    const auto width = std::int32_t(m_label.GetTextWidth());
    const auto height = std::int32_t(m_label.GetTextHeight());
    // Pixel positions are used as card positions, which holds only while the bitmap is exactly as
    // large as the label.
    if (pixels.size() != std::size_t(width) * std::size_t(height) || width != std::int32_t(m_label.GetWidth()) ||
        height != std::int32_t(m_label.GetHeight())) {
        return line;
    }
    // Starts inside out, so the first inked pixel sets all four sides; a right side still at -1
    // means none was found.
    UIBounds ink{width, height, -1, -1};
    // The halo can push the box past the card's edge, so the search is clamped to the bitmap.
    for (std::int32_t row = std::max(line.top, 0); row < std::min(line.bottom, height); ++row) {
        for (std::int32_t column = std::max(line.left, 0); column < std::min(line.right, width); ++column) {
            // The top byte is the alpha: 0x30 is 48 and counts as ink, 0x2F does not.
            if ((pixels[std::size_t(row) * std::size_t(width) + std::size_t(column)] >> 24) < kPetCaptionInkAlpha) {
                continue;
            }
            ink.left = std::min(ink.left, column);
            ink.top = std::min(ink.top, row);
            ink.right = std::max(ink.right, column + 1);
            ink.bottom = std::max(ink.bottom, row + 1);
        }
    }
    if (ink.right < 0) {
        return line;
    }
    // One pixel of air is left on each side: ink in columns 12 to 40 and rows 84 to 93 gives 11,
    // 83 to 42, 95.
    return {ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom + 1};
}

bool cPetButton::EraseLabel()
{
    m_captions.clear();
    const bool erased = m_label.EraseText();
    // FollowCaptions stands first so that it runs even when the erasing failed; the captions are
    // gone from the list either way.
    return FollowCaptions() && erased;
}

// A hidden page item gives up its picture, and a shown one makes it again from the remembered id
// or DNA record. An empty slot stays without one.
bool cPetButton::OnNotify(std::uint32_t code)
{
    if (code == kPageItemShown) {
        if (!m_empty && m_thumbnail == nullptr) {
            return m_fromDna ? SetFromDna(m_dnaKey, &m_dna, m_dnaType, 0) : SetFromUserPet(m_petId, 0);
        }
    } else if (code == kPageItemHidden) {
        m_icon.reset();
        m_thumbnail.reset();
    }
    return true;
}

bool cPetButton::ProcessInput(const UIInputEvent* events, int count)
{
    // A disabled or place-only card passes no input to its parts either.
    if (!IsEnable() || m_placeOnly) {
        return true;
    }
    cButton::ProcessInput(events, count);
    if (m_state == kControlSelected) {
        Select(true);
    }
    for (const auto& gauge : m_gauges) {
        if (!gauge->ProcessInput(events, count)) {
            return false;
        }
    }
    if (m_icon != nullptr && !m_icon->ProcessInput(events, count)) {
        return false;
    }
    if (m_retireMark != nullptr && !m_retireMark->ProcessInput(events, count)) {
        return false;
    }
    if (m_thumbnail != nullptr && !m_thumbnail->ProcessInput(events, count)) {
        return false;
    }
    return m_label.ProcessInput(events, count);
}

// m_thumbUnder decides whether the picture is queued before or after the card itself. The plate
// follows both and comes ahead of the label, so the captions are queued after their backing.
bool cPetButton::Render()
{
    if (!IsVisible()) {
        return true;
    }
    cUIManager* ui = &UiManager();
    if (m_thumbUnder != 0 && m_thumbnail != nullptr) {
        ui->AddToQueue(m_thumbnail.get());
    }
    ui->AddToQueue(this);
    if (m_thumbUnder == 0 && m_thumbnail != nullptr) {
        ui->AddToQueue(m_thumbnail.get());
    }
    if (m_plate != nullptr) {
        ui->AddToQueue(m_plate.get());
    }
    ui->AddToQueue(&m_label);
    for (const auto& gauge : m_gauges) {
        if (!gauge->Render()) {
            return false;
        }
    }
    if (m_retireMark != nullptr && !m_retireMark->Render()) {
        return false;
    }
    return m_icon == nullptr || m_icon->Render();
}

bool cPetButton::SetPosition(std::int32_t x, std::int32_t y)
{
    if (!cStaticText::SetPosition(x, y)) {
        return false;
    }
    m_label.SetPosition(x, y);
    if (m_icon != nullptr) {
        m_icon->SetPosition(x, y);
    }
    if (m_plate != nullptr) {
        m_plate->SetPosition(x + m_plateX, y + m_plateY);
    }
    if (m_thumbnail != nullptr) {
        // Centred by the picture's current size, so a change of size needs the position worked out
        // again; SetThumbnailSize calls Replace after resizing.
        m_thumbnail->SetPosition(Centred(x, GetWidth(), m_thumbnail->GetWidth()),
                                 Centred(y, GetHeight(), m_thumbnail->GetHeight()));
    }
    if (m_retireMark != nullptr) {
        m_retireMark->SetPosition(Centred(x, GetWidth(), m_retireMark->GetWidth()),
                                  Centred(y, GetHeight(), m_retireMark->GetHeight()));
    }
    // Gauges hang below the card, one pixel clear of it: a card at y 200 and 120 high puts the
    // first at 321, and a gauge 8 high puts the next at 329.
    std::int32_t top = y + std::int32_t(GetHeight()) + 1;
    for (const auto& gauge : m_gauges) {
        gauge->SetPosition(x, top);
        top += std::int32_t(gauge->GetHeight());
    }
    return true;
}

bool cPetButton::SetSize(std::uint32_t width, std::uint32_t height)
{
    // The images are drawn at the box's size, so they follow it.
    if (!cStaticText::SetSize(width, height)) {
        return false;
    }
    // A label not yet created is passed over; Create gives it the card's size.
    if (m_label.IsCreated()) {
        m_label.SetSize(width, height);
    }
    return Replace();
}

bool cPetButton::SetEnable(bool enabled)
{
    // Frame and state change only on a real switch, so enabling an enabled card does not reset its
    // state. The picture is told every time, as it may be newer than the card's last switch.
    if (enabled != IsEnable()) {
        SetImageFrame(enabled ? m_normalFrame : m_disabledFrame, false);
        cImageBox::SetEnable(enabled);
        SetState(kControlNormal);
    }
    return m_thumbnail == nullptr || m_thumbnail->SetEnable(enabled);
}

// Brings every existing part to the card's depth. Parts made later take m_depth when they are
// created, so the order of calls does not matter.
void cPetButton::SetDepth(std::int32_t depth)
{
    cStaticText::SetDepth(depth);
    if (m_thumbnail != nullptr) {
        m_thumbnail->SetDepth(depth);
    }
    if (m_icon != nullptr) {
        m_icon->SetDepth(depth);
    }
    if (m_retireMark != nullptr) {
        m_retireMark->SetDepth(depth);
    }
    m_label.SetDepth(depth);
    if (m_plate != nullptr) {
        m_plate->SetDepth(depth);
    }
    for (const auto& gauge : m_gauges) {
        gauge->SetDepth(depth);
    }
}

} // namespace Lumra
