#include "ui/testkit/TextOverPictureCheck.h"

#include "ui/StaticText.h"
#include "ui/testkit/DimUnderCheck.h"
#include "ui/testkit/ShotColours.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace Lumra::TestKit {

namespace {

// Coverage at which a text pixel is the glyph's own, not its soft rim.
constexpr std::uint32_t kTextOverPictureInkAlpha = 224;

struct TextOverPictureInk {
    UIBounds area{0, 0, -1, -1};
    // Per pixel of `area`: the label's ink lands there.
    std::vector<std::uint8_t> ink;
    std::size_t count = 0;
};

// Where a box shows on the `width` x `height` screen: inside its window's
// view, if drawn into one; right < left for nowhere.
UIBounds ShownPart(const ShotBox& entry, std::int32_t width, std::int32_t height)
{
    const UIBounds& at = entry.bounds;
    UIBounds out{std::max(at.left, 0), std::max(at.top, 0), std::min(at.right, width - 1),
                 std::min(at.bottom, height - 1)};
    const UIBounds& clip = entry.clip;
    if (clip.right >= clip.left) {
        out = {std::max(out.left, clip.left), std::max(out.top, clip.top), std::min(out.right, clip.right),
               std::min(out.bottom, clip.bottom)};
    }
    return out;
}

// A text's pixels as drawn: a label's from its texture, a puppet's as the
// puppet drawer composed them.
struct TextOverPictureTexels {
    std::vector<std::uint32_t> texels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

TextOverPictureTexels TexelsOf(const ShotBox& entry)
{
    if (entry.label == nullptr) {
        return entry.text != nullptr ? TextOverPictureTexels{entry.text->texels, entry.text->width, entry.text->height}
                                     : TextOverPictureTexels{};
    }
    const std::uint32_t tw = entry.label->GetTextWidth();
    const std::uint32_t th = entry.label->GetTextHeight();
    return {tw == 0 || th == 0 ? std::vector<std::uint32_t>{} : ReadShotTextPixels(*entry.label), tw, th};
}

// The text as it is drawn in `entry`'s bounds, inside `area`: the pixels
// its texels of at least `alpha` cover, grown by `grow` pixels.
TextOverPictureInk TextIn(const ShotBox& entry, const UIBounds& area, std::uint32_t alpha, std::int32_t grow = 0)
{
    TextOverPictureInk out;
    out.area = area;
    const UIBounds& at = entry.bounds;
    if (area.left > area.right || area.top > area.bottom) {
        return out;
    }
    const std::int32_t spanX = area.right - area.left + 1;
    out.ink.assign(std::size_t(spanX) * std::size_t(area.bottom - area.top + 1), 0);
    const auto [texels, tw, th] = TexelsOf(entry);
    if (texels.size() != std::size_t(tw) * th || texels.empty()) {
        return out;
    }
    const UIBounds shown =
        ShownPart(entry, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max());
    const std::int32_t bw = at.right - at.left + 1;
    const std::int32_t bh = at.bottom - at.top + 1;
    for (std::uint32_t ty = 0; ty < th; ++ty) {
        for (std::uint32_t tx = 0; tx < tw; ++tx) {
            if ((texels[std::size_t(ty) * tw + tx] >> 24) < alpha) {
                continue;
            }
            const std::int32_t sx = at.left + std::int32_t(std::int64_t(tx) * bw / std::int32_t(tw));
            const std::int32_t sy = at.top + std::int32_t(std::int64_t(ty) * bh / std::int32_t(th));
            if (sx < shown.left || sx > shown.right || sy < shown.top || sy > shown.bottom) {
                continue;
            }
            for (std::int32_t y = std::max(sy - grow, area.top); y <= std::min(sy + grow, area.bottom); ++y) {
                for (std::int32_t x = std::max(sx - grow, area.left); x <= std::min(sx + grow, area.right); ++x) {
                    std::uint8_t& cell =
                        out.ink[std::size_t(y - area.top) * std::size_t(spanX) + std::size_t(x - area.left)];
                    out.count += cell == 0 ? 1 : 0;
                    cell = 1;
                }
            }
        }
    }
    return out;
}

// The text's ink on the screen, where it shows.
TextOverPictureInk InkOf(const ShotBox& entry, std::int32_t width, std::int32_t height)
{
    return TextIn(entry, ShownPart(entry, width, height), kTextOverPictureInkAlpha);
}

// The alpha a box shows with: its own colour's, faded with its window.
std::uint32_t AlphaShown(const ShotBox& box)
{
    return (box.box->GetDrawColor() >> 24) * box.alpha / 0xFF;
}

// A pixel of a box showing with `alpha` is drawn from this alpha on: half
// its own strength, so a picture fading in is a picture all along.
std::uint32_t DrawnFrom(std::uint32_t alpha)
{
    return std::max<std::uint32_t>(8, kPictureDrawnAlpha * alpha / 0xFF);
}

// A pixel drawn alone onto an empty screen (its colour times its alpha) in
// the colour it was drawn in.
std::uint32_t Unblended(std::uint32_t argb)
{
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 0 || alpha == 0xFF) {
        return argb & 0xFFFFFFu;
    }
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= std::min<std::uint32_t>(0xFF, ((argb >> shift) & 0xFFu) * 0xFF / alpha) << shift;
    }
    return out;
}

// The colour of an illustration's drawn pixels that most of the label's ink
// not yet on a plate lands on: the ground the text is written on (a wall, a
// sky), where the scene's others are its figures. None where no ink lands.
std::optional<std::uint32_t> SceneGround(const std::vector<std::uint32_t>& drawn, const TextOverPictureInk& ink,
                                         const std::vector<std::uint8_t>& onPlate, std::uint32_t from)
{
    std::vector<std::uint32_t> under;
    for (std::size_t cell = 0; cell < drawn.size(); ++cell) {
        if (ink.ink[cell] != 0 && onPlate[cell] == 0 && (drawn[cell] >> 24) >= from) {
            under.push_back(Unblended(drawn[cell]));
        }
    }
    if (under.empty()) {
        return std::nullopt;
    }
    // Flat art: its grounds are runs of one colour, a sky's gradient near one.
    std::sort(under.begin(), under.end());
    std::uint32_t most = under.front();
    std::size_t mostRun = 0;
    for (std::size_t from = 0; from < under.size();) {
        std::size_t to = from;
        while (to < under.size() && under[to] == under[from]) {
            ++to;
        }
        if (to - from > mostRun) {
            mostRun = to - from;
            most = under[from];
        }
        from = to;
    }
    return most;
}

std::optional<BoxFigure> FigureOf(const ShotBox& box, const FigureOfBox& figureOf)
{
    if (box.box->IsIllustration()) {
        return BoxFigure{std::nullopt, true};
    }
    return figureOf ? figureOf(*box.box) : std::nullopt;
}

struct TextOverPictureLanding {
    // The label's ink on the box's picture not yet on a plate (of a figure
    // on its own background, off that background).
    std::size_t on = 0;
    // The ink the box newly puts on a plate.
    std::size_t plated = 0;
    std::string where;
};

// How a box under or over a label's ink reads there, its pixels `drawn`
// alone in the ink's area: a picture (a textured box its owner did not mark
// a plate, a figure, an illustration), but for a figure's own background or
// an illustration's ground, which are plates as a marked box or a flat
// colour is. A label's text is neither: under the text of a label drawing
// a picture, the picture is taken to go on as far as it reaches around it.
// A plate hides what lies under it where it shows at half the reading
// label's strength (`plateFrom`); a picture is one at any strength.
TextOverPictureLanding LandingOf(const ShotBox& box, const std::vector<std::uint32_t>& drawn,
                                 const TextOverPictureInk& ink, std::vector<std::uint8_t>& onPlate,
                                 std::uint32_t plateFrom, const FigureOfBox& figureOf)
{
    TextOverPictureLanding out;
    if (drawn.size() != ink.ink.size()) {
        return out;
    }
    const std::optional<BoxFigure> figure = FigureOf(box, figureOf);
    const bool text = box.label != nullptr && !figure;
    // A label drawing only its text; one whose face is a flat colour is a plate.
    if (text && !box.box->IsTextured() && box.label->IsTextOnly()) {
        return out;
    }
    const bool picture = figure || (box.box->IsTextured() && !box.box->IsPlate());
    const std::uint32_t from = picture ? DrawnFrom(AlphaShown(box)) : plateFrom;
    const std::int32_t spanX = ink.area.right - ink.area.left + 1;
    // A label's own text, rim and all, where its picture cannot be read.
    std::vector<std::uint8_t> own(drawn.size(), 0);
    UIBounds extent{0, 0, -1, -1};
    if (text) {
        own = TextIn(box, ink.area, 1, 1).ink;
        own.resize(drawn.size(), 0);
        for (std::size_t cell = 0; cell < drawn.size(); ++cell) {
            if (own[cell] != 0 || (drawn[cell] >> 24) < from) {
                continue;
            }
            const std::int32_t x = std::int32_t(cell % std::size_t(spanX));
            const std::int32_t y = std::int32_t(cell / std::size_t(spanX));
            extent = extent.right < extent.left ? UIBounds{x, y, x, y}
                                                : UIBounds{std::min(extent.left, x), std::min(extent.top, y),
                                                           std::max(extent.right, x), std::max(extent.bottom, y)};
        }
    }
    const auto drawnThere = [&](std::size_t cell) {
        if (!text) {
            return (drawn[cell] >> 24) >= from;
        }
        const std::int32_t x = std::int32_t(cell % std::size_t(spanX));
        const std::int32_t y = std::int32_t(cell / std::size_t(spanX));
        const bool within = x >= extent.left && x <= extent.right && y >= extent.top && y <= extent.bottom;
        return within && (own[cell] != 0 || (drawn[cell] >> 24) >= from);
    };
    std::optional<std::uint32_t> ground = figure ? figure->background : std::nullopt;
    if (figure && figure->scene && !ground) {
        ground = SceneGround(drawn, ink, onPlate, from);
    }
    const bool grounded = picture && ground.has_value();
    const std::uint32_t groundColour = ground.value_or(0);
    for (std::size_t cell = 0; cell < drawn.size(); ++cell) {
        if (!drawnThere(cell)) {
            continue;
        }
        // A figure's own ground is its plate, or too faint to hide what
        // lies under it, which is read further down.
        const bool onGround = grounded && NearColour(Unblended(drawn[cell]), groundColour, kPictureBackgroundTolerance);
        const bool plate = (!picture || onGround) && (drawn[cell] >> 24) >= plateFrom;
        if (onGround && !plate) {
            continue;
        }
        if (ink.ink[cell] != 0 && onPlate[cell] == 0) {
            out.on += plate ? 0 : 1;
            out.plated += plate ? 1 : 0;
        }
        onPlate[cell] = std::uint8_t(onPlate[cell] | (plate ? 1 : 0));
    }
    std::ostringstream where;
    const UIBounds& at = box.bounds;
    if (at.right >= at.left) {
        where << " " << (at.right - at.left + 1) << "x" << (at.bottom - at.top + 1) << " at (" << at.left << ","
              << at.top << ")";
    }
    where << " (" << out.on << " of " << ink.count << " px)";
    out.where = where.str();
    return out;
}

// A box drawn past its bounds has none: it may meet anything.
bool TextOverPictureMeets(const UIBounds& a, const UIBounds& b)
{
    return a.right < a.left || (a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom);
}

// Enough of the ink on a picture to be text across it, not a glyph's rim
// touching one (a scrollbar beside a page of text).
bool PicturePartSeen(std::size_t on, std::size_t ink)
{
    return on >= kPictureInkMark && on * 50 >= ink;
}

// A label's name, or a puppet's text's (a floating word, a quip), as the
// label check names it.
std::string TextOverPictureName(const ShotBox& entry)
{
    const UIBounds& at = entry.bounds;
    const std::int32_t size =
        entry.label != nullptr ? const_cast<cStaticText*>(entry.label)->GetFontSize() : entry.text->fontSize;
    std::ostringstream out;
    out << "label " << (at.right - at.left + 1) << "x" << (at.bottom - at.top + 1) << " at (" << at.left << ","
        << at.top << ") size " << size;
    return out.str();
}

// Down through the label's own picture and what was drawn before it, to its
// plate: plates (boxes marked so, flat colours, a figure's own background)
// until they lie under most of its ink (ink past its plate is the label
// check's). A picture under any of the ink on the way is one the text
// crosses: its line, or none.
std::string PictureUnder(const std::vector<ShotBox>& boxes, std::size_t index, const TextOverPictureInk& ink,
                         const DrawBoxAlone& drawAlone, const FigureOfBox& figureOf, std::uint32_t plateFrom)
{
    const ShotBox& entry = boxes[index];
    std::vector<std::uint8_t> onPlate(ink.ink.size(), 0);
    std::size_t plated = 0;
    for (std::size_t under = index + 1; under-- > 0 && plated * 10 < ink.count * 8;) {
        const ShotBox& below = boxes[under];
        // A puppet's text is no picture of a box.
        if (below.box == nullptr || !TextOverPictureMeets(below.bounds, ink.area) ||
            (below.label != nullptr && below.label->IsTextOnly() && !FigureOf(below, figureOf))) {
            continue;
        }
        const TextOverPictureLanding landing =
            LandingOf(below, drawAlone(*below.box, ink.area), ink, onPlate, plateFrom, figureOf);
        plated += landing.plated;
        if (PicturePartSeen(landing.on, ink.count)) {
            return TextOverPictureName(entry) + ": " + std::string(kInkOnPicture) + landing.where;
        }
    }
    return {};
}

} // namespace

std::vector<std::string> CheckTextOverPictures(const std::vector<ShotBox>& boxes, const DrawBoxAlone& drawAlone,
                                               std::uint32_t width, std::uint32_t height, const FigureOfBox& figureOf,
                                               const std::function<bool(std::size_t index)>& only)
{
    std::vector<std::string> faults;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        const ShotBox& entry = boxes[index];
        const cStaticText* label = entry.label;
        // A puppet's text (a floating word, a quip) is read as a label is,
        // where the puppet drawer drew it.
        const bool puppet = entry.box == nullptr && entry.text != nullptr;
        // A translucent text is read on what shows through it.
        const std::uint32_t alpha =
            puppet ? (entry.text->tint >> 24) * std::min<std::uint32_t>(entry.alpha, 0xFF) / 0xFF
                   : std::min(label != nullptr ? label->GetTextColor() >> 24 : 0, AlphaShown(entry));
        if ((label == nullptr && !puppet) || (only && !only(index)) ||
            (!puppet && (label->IsEmpty() || label->GetTextTexture() == nullptr)) || alpha == 0) {
            continue;
        }
        // A puppet's text in a rim that is a ground of its own (a number
        // popped over the unit it hit) is written on that rim.
        if (puppet && OutlineIsItsOwnGround(*entry.text, entry.bounds)) {
            continue;
        }
        // The player sees the fade between screens, not what it hides.
        if (UnderTheFade(boxes, index, width, height)) {
            continue;
        }
        const TextOverPictureInk ink = InkOf(entry, std::int32_t(width), std::int32_t(height));
        if (ink.count == 0) {
            continue;
        }
        std::string fault = PictureUnder(boxes, index, ink, drawAlone, figureOf, DrawnFrom(alpha));
        if (!fault.empty()) {
            faults.push_back(std::move(fault));
        }
        // A picture drawn over it in its own layer crosses it (of a figure
        // on its own background, the figure); a box of
        // another layer over the whole of it (a light over the screen under
        // a presentation) means it to lie under, as a window or a dim does.
        const UIBounds onScreen = ShownPart(entry, std::int32_t(width), std::int32_t(height));
        for (std::size_t over = index + 1; over < boxes.size(); ++over) {
            const ShotBox& above = boxes[over];
            if (above.box == nullptr) {
                continue;
            }
            const UIBounds& at = above.bounds;
            const bool whole = at.left <= onScreen.left && at.top <= onScreen.top && at.right >= onScreen.right &&
                               at.bottom >= onScreen.bottom;
            if (above.box->IsCovering() || IsDimLayer(above, width, height) || (above.layer != entry.layer && whole)) {
                break;
            }
            if ((above.label != nullptr && !above.box->IsTextured() && !FigureOf(above, figureOf)) ||
                !TextOverPictureMeets(above.bounds, ink.area)) {
                continue;
            }
            std::vector<std::uint8_t> none(ink.ink.size(), 0);
            const TextOverPictureLanding landing =
                LandingOf(above, drawAlone(*above.box, ink.area), ink, none, DrawnFrom(alpha), figureOf);
            if (PicturePartSeen(landing.on, ink.count)) {
                faults.push_back(TextOverPictureName(entry) + ": " + std::string(kPictureOverInk) + landing.where);
                break;
            }
        }
    }
    return faults;
}

} // namespace Lumra::TestKit
