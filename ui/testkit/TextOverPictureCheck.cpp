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

// The label's ink on the screen, read from its text as it is drawn in
// `entry`'s bounds, where it shows.
TextOverPictureInk InkOf(const cStaticText& label, const ShotBox& entry, std::int32_t width, std::int32_t height)
{
    TextOverPictureInk out;
    const UIBounds& at = entry.bounds;
    const std::uint32_t tw = label.GetTextWidth();
    const std::uint32_t th = label.GetTextHeight();
    const std::vector<std::uint32_t> texels = ReadShotTextPixels(label);
    out.area = ShownPart(entry, width, height);
    if (tw == 0 || th == 0 || texels.size() != std::size_t(tw) * th || out.area.left > out.area.right ||
        out.area.top > out.area.bottom) {
        return out;
    }
    const std::int32_t bw = at.right - at.left + 1;
    const std::int32_t bh = at.bottom - at.top + 1;
    const std::int32_t spanX = out.area.right - out.area.left + 1;
    out.ink.assign(std::size_t(spanX) * std::size_t(out.area.bottom - out.area.top + 1), 0);
    for (std::uint32_t ty = 0; ty < th; ++ty) {
        for (std::uint32_t tx = 0; tx < tw; ++tx) {
            if ((texels[std::size_t(ty) * tw + tx] >> 24) < kTextOverPictureInkAlpha) {
                continue;
            }
            const std::int32_t sx = at.left + std::int32_t(std::int64_t(tx) * bw / std::int32_t(tw));
            const std::int32_t sy = at.top + std::int32_t(std::int64_t(ty) * bh / std::int32_t(th));
            if (sx < out.area.left || sx > out.area.right || sy < out.area.top || sy > out.area.bottom) {
                continue;
            }
            std::uint8_t& cell =
                out.ink[std::size_t(sy - out.area.top) * std::size_t(spanX) + std::size_t(sx - out.area.left)];
            out.count += cell == 0 ? 1 : 0;
            cell = 1;
        }
    }
    return out;
}

struct TextOverPictureLanding {
    // The label's ink on the box's drawn pixels not yet on a plate (of a
    // figure on its own background, on the figure's).
    std::size_t on = 0;
    // The ink the box newly puts on a plate.
    std::size_t plated = 0;
    // The box's drawn pixels there are a whole rectangle: a plate or a piece
    // of one, never a figure.
    bool whole = false;
    // The box draws a figure: a picture, whatever its shape and share of
    // the ink; a background of its own it draws it on is a plate.
    bool figure = false;
    std::string where;
};

// How a box's drawn pixels are read: by their shape, or (a label's own
// picture, drawn under its text and nothing else) each as a plate.
enum class TextOverPictureRead { ByShape, OwnPicture };

// The colour of an illustration's drawn pixels that most of the label's ink
// not yet on a plate lands on: the ground the text is written on (a wall, a
// sky), where the scene's others are its figures. None where no ink lands.
std::optional<std::uint32_t> SceneGround(const std::vector<std::uint32_t>& drawn, const TextOverPictureInk& ink,
                                         const std::vector<std::uint8_t>& onPlate)
{
    std::vector<std::uint32_t> under;
    for (std::size_t cell = 0; cell < drawn.size(); ++cell) {
        if (ink.ink[cell] != 0 && onPlate[cell] == 0 && (drawn[cell] >> 24) >= kPictureDrawnAlpha) {
            under.push_back(drawn[cell] & 0xFFFFFFu);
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

// Where `drawn` (boxes drawn alone in the ink's area) lands on the label's
// ink; a plate's pixels are marked on `onPlate`. `at` names it; `figure`
// is the figure the box draws, if it draws one.
TextOverPictureLanding LandingOfDrawn(const std::vector<std::uint32_t>& drawn, const UIBounds& at,
                                      const TextOverPictureInk& ink, std::vector<std::uint8_t>& onPlate,
                                      const std::optional<BoxFigure>& figure = std::nullopt,
                                      TextOverPictureRead read = TextOverPictureRead::ByShape)
{
    TextOverPictureLanding out;
    if (drawn.size() != ink.ink.size()) {
        return out;
    }
    const std::int32_t spanX = ink.area.right - ink.area.left + 1;
    std::optional<std::uint32_t> figureGround = figure ? figure->background : std::nullopt;
    if (figure && figure->scene && !figureGround && read == TextOverPictureRead::ByShape) {
        figureGround = SceneGround(drawn, ink, onPlate);
    }
    const bool onGround = figureGround.has_value();
    const std::uint32_t background = onGround ? *figureGround : 0;
    const auto ground = [&](std::size_t cell) {
        return onGround && NearColour(drawn[cell], background, kPictureBackgroundTolerance);
    };
    std::size_t count = 0, hit = 0, hitGround = 0;
    std::int32_t left = spanX, right = -1, top = std::numeric_limits<std::int32_t>::max(), bottom = -1;
    for (std::size_t cell = 0; cell < drawn.size(); ++cell) {
        if ((drawn[cell] >> 24) < kPictureDrawnAlpha) {
            continue;
        }
        ++count;
        const std::int32_t x = std::int32_t(cell % std::size_t(spanX));
        const std::int32_t y = std::int32_t(cell / std::size_t(spanX));
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        if (ink.ink[cell] != 0 && onPlate[cell] == 0) {
            ++hit;
            hitGround += ground(cell) ? 1 : 0;
        }
    }
    if (count == 0) {
        return out;
    }
    // A rectangle with its corners rounded is whole too.
    const std::size_t extent = std::size_t(right - left + 1) * std::size_t(bottom - top + 1);
    out.figure = figure.has_value() && read == TextOverPictureRead::ByShape;
    out.whole = !out.figure && count * 100 >= extent * 97;
    const bool plate = out.whole || read == TextOverPictureRead::OwnPicture;
    out.on = out.figure ? hit - hitGround : (read == TextOverPictureRead::OwnPicture ? 0 : hit);
    out.plated = out.figure ? hitGround : (plate ? hit : 0);
    if (plate || out.figure) {
        for (std::size_t cell = 0; cell < drawn.size(); ++cell) {
            const bool marked = (drawn[cell] >> 24) >= kPictureDrawnAlpha && (plate || ground(cell));
            onPlate[cell] = std::uint8_t(onPlate[cell] | (marked ? 1 : 0));
        }
    }
    std::ostringstream where;
    if (at.right >= at.left) {
        where << " " << (at.right - at.left + 1) << "x" << (at.bottom - at.top + 1) << " at (" << at.left << ","
              << at.top << ")";
    }
    where << " (" << out.on << " of " << ink.count << " px)";
    out.where = where.str();
    return out;
}

std::optional<BoxFigure> FigureOf(const ShotBox& box, const FigureOfBox& figureOf)
{
    if (box.box->IsIllustration()) {
        return BoxFigure{std::nullopt, true};
    }
    return figureOf ? figureOf(*box.box) : std::nullopt;
}

TextOverPictureLanding LandingOf(const ShotBox& box, const TextOverPictureInk& ink, std::vector<std::uint8_t>& onPlate,
                                 const DrawBoxAlone& drawAlone, const FigureOfBox& figureOf,
                                 TextOverPictureRead read = TextOverPictureRead::ByShape)
{
    return LandingOfDrawn(drawAlone(*box.box, ink.area), box.bounds, ink, onPlate, FigureOf(box, figureOf), read);
}

// A box drawn past its bounds has none: it may meet anything.
bool TextOverPictureMeets(const UIBounds& a, const UIBounds& b)
{
    return a.right < a.left || (a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom);
}

bool TextOverPictureTouch(const UIBounds& a, const UIBounds& b)
{
    const bool side = (a.right + 1 == b.left || b.right + 1 == a.left) && a.top <= b.bottom && b.top <= a.bottom;
    const bool end = (a.bottom + 1 == b.top || b.bottom + 1 == a.top) && a.left <= b.right && b.left <= a.right;
    return side || end;
}

// Where `drawn` (drawn alone in `area`) has drawn pixels, on the screen;
// right < left for none.
UIBounds DrawnExtent(const std::vector<std::uint32_t>& drawn, const UIBounds& area)
{
    const std::int32_t spanX = area.right - area.left + 1;
    UIBounds at{0, 0, -1, -1};
    for (std::size_t cell = 0; cell < drawn.size(); ++cell) {
        if ((drawn[cell] >> 24) < kPictureDrawnAlpha) {
            continue;
        }
        const std::int32_t x = area.left + std::int32_t(cell % std::size_t(spanX));
        const std::int32_t y = area.top + std::int32_t(cell / std::size_t(spanX));
        at = at.right < at.left
                 ? UIBounds{x, y, x, y}
                 : UIBounds{std::min(at.left, x), std::min(at.top, y), std::max(at.right, x), std::max(at.bottom, y)};
    }
    return at;
}

struct TextOverPictureFrame {
    // The first piece drawn; the last is the box the frame was found from.
    std::size_t first = 0;
    // The pieces drawn alone together in the ink's area, and where.
    std::vector<std::uint32_t> drawn;
    UIBounds at{0, 0, -1, -1};
};

// The pieces of one frame (its corners, sides and middle, or a gauge's
// caps and fill) are drawn one after another edge to edge, none over
// another, where they show under the ink: the frame ending with `last`.
// A figure is no piece.
TextOverPictureFrame FrameOf(const std::vector<ShotBox>& boxes, std::size_t last, const TextOverPictureInk& ink,
                             const DrawBoxAlone& drawAlone, const FigureOfBox& figureOf)
{
    TextOverPictureFrame frame;
    frame.first = last;
    if (FigureOf(boxes[last], figureOf)) {
        return frame;
    }
    frame.drawn = drawAlone(*boxes[last].box, ink.area);
    std::vector<UIBounds> pieces{DrawnExtent(frame.drawn, ink.area)};
    frame.at = pieces.front();
    if (frame.drawn.size() != ink.ink.size() || frame.at.right < frame.at.left) {
        return frame;
    }
    for (std::size_t next = last; next-- > 0;) {
        const ShotBox& box = boxes[next];
        if (box.label != nullptr || box.bounds.right < box.bounds.left || !TextOverPictureMeets(box.bounds, ink.area) ||
            FigureOf(box, figureOf)) {
            break;
        }
        const std::vector<std::uint32_t> drawn = drawAlone(*box.box, ink.area);
        const UIBounds at = DrawnExtent(drawn, ink.area);
        if (drawn.size() != frame.drawn.size() || at.right < at.left) {
            break;
        }
        bool touches = false, crosses = false;
        for (const UIBounds& piece : pieces) {
            crosses = crosses || (at.left <= piece.right && piece.left <= at.right && at.top <= piece.bottom &&
                                  piece.top <= at.bottom);
            touches = touches || TextOverPictureTouch(at, piece);
        }
        if (crosses || !touches) {
            break;
        }
        for (std::size_t cell = 0; cell < drawn.size(); ++cell) {
            frame.drawn[cell] = std::max(frame.drawn[cell] >> 24, drawn[cell] >> 24) << 24;
        }
        pieces.push_back(at);
        frame.at = {std::min(frame.at.left, at.left), std::min(frame.at.top, at.top),
                    std::max(frame.at.right, at.right), std::max(frame.at.bottom, at.bottom)};
        frame.first = next;
    }
    return frame;
}

// Enough of the ink on a picture to be text across it, not a glyph's rim
// touching one (a scrollbar beside a page of text).
bool PicturePartSeen(std::size_t on, std::size_t ink)
{
    return on >= kPictureInkMark && on * 50 >= ink;
}

std::string TextOverPictureName(const cStaticText& label, const UIBounds& at)
{
    std::ostringstream out;
    out << "label " << (at.right - at.left + 1) << "x" << (at.bottom - at.top + 1) << " at (" << at.left << ","
        << at.top << ") size " << const_cast<cStaticText&>(label).GetFontSize();
    return out.str();
}

// Down through what was drawn before the label, to its plate: boxes whose
// drawn pixels there are whole rectangles (a panel, a gauge's fill and its
// trough) until they lie under most of its ink (ink past its plate is the
// label check's). A box of another shape under some of it on the way (a
// crown's outline), or a figure under any of it, is a picture the text
// crosses: its line, or none. `plates` reads, besides, a label's
// own picture (its panel, drawn under its text) and the frames made of
// pieces, each piece but a whole shape.
std::string PictureUnder(const std::vector<ShotBox>& boxes, std::size_t index, const TextOverPictureInk& ink,
                         const DrawBoxAlone& drawAlone, const FigureOfBox& figureOf, bool plates)
{
    const ShotBox& entry = boxes[index];
    std::vector<std::uint8_t> onPlate(ink.ink.size(), 0);
    std::size_t plated = 0;
    // A label's own picture, or one's below it, is only ever a plate, of any
    // shape (a ring frame): its text is never a picture to cross, and what
    // it covers does not show. Ink past its edge is read further down.
    const auto labelPlate = [&](const ShotBox& box) {
        if (plates && !box.label->IsTextOnly()) {
            plated += LandingOf(box, ink, onPlate, drawAlone, {}, TextOverPictureRead::OwnPicture).plated;
        }
    };
    const auto crossed = [&](const TextOverPictureLanding& landing) {
        return TextOverPictureName(*entry.label, entry.bounds) + ": " + std::string(kInkOnPicture) + landing.where;
    };
    labelPlate(entry);
    for (std::size_t under = index; under-- > 0 && plated * 10 < ink.count * 8;) {
        const ShotBox& below = boxes[under];
        if (!TextOverPictureMeets(below.bounds, ink.area)) {
            continue;
        }
        // A face is an image frame of a label's kind, yet a figure.
        if (below.label != nullptr && !FigureOf(below, figureOf)) {
            labelPlate(below);
            continue;
        }
        if (plates) {
            const TextOverPictureFrame frame = FrameOf(boxes, under, ink, drawAlone, figureOf);
            if (frame.first < under) {
                const TextOverPictureLanding landing = LandingOfDrawn(frame.drawn, frame.at, ink, onPlate);
                if (landing.whole) {
                    plated += landing.plated;
                    under = frame.first;
                    continue;
                }
                if ((landing.on + plated) * 10 >= ink.count * 8) {
                    return {};
                }
            }
        }
        const TextOverPictureLanding landing = LandingOf(below, ink, onPlate, drawAlone, figureOf);
        plated += landing.plated;
        if (landing.figure) {
            if (PicturePartSeen(landing.on, ink.count)) {
                return crossed(landing);
            }
        } else if (landing.whole) {
            continue;
        } else if ((landing.on + plated) * 10 >= ink.count * 8) {
            // Under most of the text, whatever its shape: its plate (a sign),
            // as a figure never is.
            return {};
        } else if (PicturePartSeen(landing.on, ink.count)) {
            return crossed(landing);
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
        if (label == nullptr || (only && !only(index)) || label->IsEmpty() || label->GetTextTexture() == nullptr ||
            (label->GetTextColor() >> 24) != 0xFF || (label->GetDrawColor() >> 24) != 0xFF) {
            continue;
        }
        // The player sees the fade between screens, not what it hides.
        if (UnderTheFade(boxes, index, width, height)) {
            continue;
        }
        const TextOverPictureInk ink = InkOf(*label, entry, std::int32_t(width), std::int32_t(height));
        if (ink.count == 0) {
            continue;
        }
        // The plates of labels and frames are read only where the boxes
        // alone leave a picture under the text: a reading each costs.
        if (!PictureUnder(boxes, index, ink, drawAlone, figureOf, false).empty()) {
            std::string fault = PictureUnder(boxes, index, ink, drawAlone, figureOf, true);
            if (!fault.empty()) {
                faults.push_back(std::move(fault));
            }
        }
        // A picture drawn over it in its own layer crosses it (of a figure
        // on its own background, the figure); a box of
        // another layer over the whole of it (a light over the screen under
        // a presentation) means it to lie under, as a window or a dim does.
        const UIBounds onScreen = ShownPart(entry, std::int32_t(width), std::int32_t(height));
        for (std::size_t over = index + 1; over < boxes.size(); ++over) {
            const ShotBox& above = boxes[over];
            const UIBounds& at = above.bounds;
            const bool whole = at.left <= onScreen.left && at.top <= onScreen.top && at.right >= onScreen.right &&
                               at.bottom >= onScreen.bottom;
            if (above.box->IsCovering() || IsDimLayer(above, width, height) || (above.layer != entry.layer && whole)) {
                break;
            }
            if ((above.label != nullptr && !FigureOf(above, figureOf)) ||
                !TextOverPictureMeets(above.bounds, ink.area)) {
                continue;
            }
            std::vector<std::uint8_t> none(ink.ink.size(), 0);
            const TextOverPictureLanding landing = LandingOf(above, ink, none, drawAlone, figureOf);
            if (!landing.whole && PicturePartSeen(landing.on, ink.count)) {
                faults.push_back(TextOverPictureName(*label, entry.bounds) + ": " + std::string(kPictureOverInk) +
                                 landing.where);
                break;
            }
        }
    }
    return faults;
}

} // namespace Lumra::TestKit
