#include "ui/testkit/TextOverPictureCheck.h"

#include "ui/StaticText.h"
#include "ui/testkit/DimUnderCheck.h"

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

// The label's ink on the screen, read from its text as it is drawn in `at`.
TextOverPictureInk InkOf(const cStaticText& label, const UIBounds& at, std::int32_t width, std::int32_t height)
{
    TextOverPictureInk out;
    const std::uint32_t tw = label.GetTextWidth();
    const std::uint32_t th = label.GetTextHeight();
    const std::vector<std::uint32_t> texels = label.GetPixels();
    out.area = {std::max(at.left, 0), std::max(at.top, 0), std::min(at.right, width - 1),
                std::min(at.bottom, height - 1)};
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
    // The label's ink on the box's drawn pixels not yet on a plate.
    std::size_t on = 0;
    // The box's drawn pixels there are a whole rectangle: a plate or a piece
    // of one, never a figure.
    bool whole = false;
    std::string where;
};

// Where `box` drawn alone lands on the label's ink; a whole box's pixels
// are marked on `onPlate`.
TextOverPictureLanding LandingOf(const ShotBox& box, const TextOverPictureInk& ink, std::vector<std::uint8_t>& onPlate,
                                 const DrawBoxAlone& drawAlone)
{
    TextOverPictureLanding out;
    const std::vector<std::uint32_t> drawn = drawAlone(*box.box, ink.area);
    if (drawn.size() != ink.ink.size()) {
        return out;
    }
    const std::int32_t spanX = ink.area.right - ink.area.left + 1;
    std::size_t count = 0;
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
            ++out.on;
        }
    }
    if (count == 0) {
        return out;
    }
    // A rectangle with its corners rounded is whole too.
    const std::size_t extent = std::size_t(right - left + 1) * std::size_t(bottom - top + 1);
    out.whole = count * 100 >= extent * 97;
    if (out.whole) {
        for (std::size_t cell = 0; cell < drawn.size(); ++cell) {
            onPlate[cell] = std::uint8_t(onPlate[cell] | ((drawn[cell] >> 24) >= kPictureDrawnAlpha ? 1 : 0));
        }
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

// Enough of the ink on a picture to be text across it, not a glyph's rim
// touching one (a scrollbar beside a page of text).
bool PicturePartSeen(std::size_t on, std::size_t ink)
{
    return on >= kPictureInkMark && on * 50 >= ink;
}

// A box drawn past its bounds has none: it may meet anything.
bool TextOverPictureMeets(const UIBounds& a, const UIBounds& b)
{
    return a.right < a.left || (a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom);
}

std::string TextOverPictureName(const cStaticText& label, const UIBounds& at)
{
    std::ostringstream out;
    out << "label " << (at.right - at.left + 1) << "x" << (at.bottom - at.top + 1) << " at (" << at.left << ","
        << at.top << ") size " << const_cast<cStaticText&>(label).GetFontSize();
    return out.str();
}

} // namespace

std::vector<std::string> CheckTextOverPictures(const std::vector<ShotBox>& boxes, const DrawBoxAlone& drawAlone,
                                               std::uint32_t width, std::uint32_t height)
{
    std::vector<std::string> faults;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        const ShotBox& entry = boxes[index];
        const cStaticText* label = entry.label;
        if (label == nullptr || label->IsEmpty() || label->GetTextTexture() == nullptr ||
            (label->GetTextColor() >> 24) != 0xFF || (label->GetDrawColor() >> 24) != 0xFF) {
            continue;
        }
        const TextOverPictureInk ink = InkOf(*label, entry.bounds, std::int32_t(width), std::int32_t(height));
        if (ink.count == 0) {
            continue;
        }
        // Down through what was drawn before the label, to its plate: boxes
        // whose drawn pixels there are whole rectangles (a panel, a gauge's
        // fill and its trough) until they lie under most of its ink (ink
        // past its plate is the label check's). A box of another shape under
        // some of it on the way (a figure's outline) is a picture the text
        // crosses; so is one drawn over it in its own layer.
        std::vector<std::uint8_t> onPlate(ink.ink.size(), 0);
        std::size_t plated = 0;
        for (std::size_t under = index; under-- > 0 && plated * 10 < ink.count * 8;) {
            const ShotBox& below = boxes[under];
            if (below.label != nullptr || !TextOverPictureMeets(below.bounds, ink.area)) {
                continue;
            }
            const TextOverPictureLanding landing = LandingOf(below, ink, onPlate, drawAlone);
            if (landing.whole) {
                plated += landing.on;
            } else if ((landing.on + plated) * 10 >= ink.count * 8) {
                // Under most of the text, whatever its shape: its plate (a sign).
                break;
            } else if (PicturePartSeen(landing.on, ink.count)) {
                faults.push_back(TextOverPictureName(*label, entry.bounds) + ": its ink lands on a picture" +
                                 landing.where);
                break;
            }
        }
        for (std::size_t over = index + 1; over < boxes.size(); ++over) {
            const ShotBox& above = boxes[over];
            if (above.box->IsCovering() || IsDimLayer(above, width, height)) {
                break;
            }
            if (above.label != nullptr || !TextOverPictureMeets(above.bounds, ink.area)) {
                continue;
            }
            std::vector<std::uint8_t> none(ink.ink.size(), 0);
            const TextOverPictureLanding landing = LandingOf(above, ink, none, drawAlone);
            if (!landing.whole && PicturePartSeen(landing.on, ink.count)) {
                faults.push_back(TextOverPictureName(*label, entry.bounds) + ": a picture is drawn over its ink" +
                                 landing.where);
                break;
            }
        }
    }
    return faults;
}

} // namespace Lumra::TestKit
