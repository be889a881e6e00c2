#include "ui/testkit/FigureCoverCheck.h"

#include "ui/StaticText.h"
#include "ui/testkit/ShotColours.h"

#include <algorithm>
#include <sstream>

namespace Lumra::TestKit {

namespace {

// Beside its own colour as composed, a figure's pixel shows through what
// lies over it (a frame's transparent corner, a dim) within this much.
constexpr int kFigureShowsThrough = 48;

bool IsOwn(const ShotFigure& figure, const cUIBoxWithFP* box)
{
    return box == figure.body || std::find(figure.own.begin(), figure.own.end(), box) != figure.own.end();
}

// A box drawn after the figure that may hide what lies under it: shown
// opaque and not the figure's own.
bool MayCover(const ShotFigure& figure, const ShotBox& over)
{
    return (over.box->GetDrawColor() >> 24) == 0xFF && !IsOwn(figure, over.box);
}

// A box that draws beyond its bounds, which are empty (a dragon's puppet
// drawn by its parts): where it lies only the pixels tell.
bool DrawsAnywhere(const ShotFigure& figure, const ShotBox& over)
{
    return over.bounds.right < over.bounds.left && (over.box->GetColor() >> 24) == 0xFF && !IsOwn(figure, over.box);
}

void Paint(std::vector<std::uint8_t>& mask, const UIBounds& b, const UIBounds& area)
{
    const std::int32_t spanX = area.right - area.left + 1;
    const std::int32_t from = std::max(b.left, area.left);
    const std::int32_t to = std::min(b.right, area.right);
    if (from > to) {
        return;
    }
    for (std::int32_t y = std::max(b.top, area.top); y <= std::min(b.bottom, area.bottom); ++y) {
        std::fill_n(mask.begin() +
                        std::ptrdiff_t(std::size_t(y - area.top) * std::size_t(spanX) + std::size_t(from - area.left)),
                    to - from + 1, std::uint8_t(1));
    }
}

std::size_t IndexOf(const std::vector<ShotBox>& boxes, const cUIBoxWithFP* box)
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].box == box) {
            return i;
        }
    }
    return boxes.size();
}

// A box drawn over the whole screen, shown however faintly: a dim laid
// over the scene behind a window.
bool DimsTheScreen(const ShotBox& over, std::int32_t width, std::int32_t height)
{
    return (over.box->GetDrawColor() >> 24) != 0 && over.bounds.left <= 0 && over.bounds.top <= 0 &&
           over.bounds.right >= width - 1 && over.bounds.bottom >= height - 1;
}

// The figure's line is shown on top: some box of its speech is drawn and
// nothing but its own lies over that box's middle, nor a dim over the scene.
bool SpeaksOnTop(const std::vector<ShotBox>& boxes, const ShotFigure& figure, std::int32_t width, std::int32_t height)
{
    for (const cUIBoxWithFP* speech : figure.speech) {
        const std::size_t at = IndexOf(boxes, speech);
        if (at == boxes.size()) {
            continue;
        }
        const UIBounds& b = boxes[at].bounds;
        const std::int32_t mx = (b.left + b.right) / 2;
        const std::int32_t my = (b.top + b.bottom) / 2;
        bool under = false;
        for (std::size_t later = at + 1; later < boxes.size() && !under; ++later) {
            const ShotBox& over = boxes[later];
            const bool bareText = over.label != nullptr && over.label->IsTextOnly();
            under = (!bareText && MayCover(figure, over) && mx >= over.bounds.left && mx <= over.bounds.right &&
                     my >= over.bounds.top && my <= over.bounds.bottom) ||
                    (!IsOwn(figure, over.box) && DimsTheScreen(over, width, height));
        }
        if (!under) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> CheckFigures(const std::vector<ShotBox>& boxes, const std::vector<ShotFigure>& figures,
                                      const std::vector<std::uint32_t>& shot, std::uint32_t width, std::uint32_t height)
{
    std::vector<std::string> faults;
    if (shot.size() != std::size_t(width) * height) {
        return faults;
    }
    for (const ShotFigure& figure : figures) {
        const std::size_t index = IndexOf(boxes, figure.body);
        if (index == boxes.size() || figure.width == 0 || figure.height == 0 ||
            figure.pixels.size() != std::size_t(figure.width) * figure.height ||
            !SpeaksOnTop(boxes, figure, std::int32_t(width), std::int32_t(height))) {
            continue;
        }
        const UIBounds& at = boxes[index].bounds;
        const std::int32_t left = std::max(at.left, 0);
        const std::int32_t top = std::max(at.top, 0);
        const std::int32_t right = std::min(at.right, std::int32_t(width) - 1);
        const std::int32_t bottom = std::min(at.bottom, std::int32_t(height) - 1);
        if (left > right || top > bottom) {
            continue;
        }
        // Where the boxes drawn over the figure lie, painted once; where a
        // puppet drawn over it may lie (anywhere but on its own boxes).
        const UIBounds area{left, top, right, bottom};
        const std::int32_t spanX = right - left + 1;
        std::vector<std::uint8_t> over(std::size_t(spanX) * std::size_t(bottom - top + 1), 0);
        std::vector<std::uint8_t> ownOver(over.size(), 0);
        bool puppetOver = false;
        for (std::size_t later = index + 1; later < boxes.size(); ++later) {
            if (MayCover(figure, boxes[later])) {
                Paint(over, boxes[later].bounds, area);
            } else if (IsOwn(figure, boxes[later].box)) {
                Paint(ownOver, boxes[later].bounds, area);
            }
            puppetOver = puppetOver || DrawsAnywhere(figure, boxes[later]);
        }
        // Of the figure's pixels on the screen (its whole ones, not its
        // blended rim), those a later box lies over and that show another
        // colour than its own; of those under its faces' places, the ones a
        // later box lies over and that show neither the body nor the face
        // (drawn over the body, it shows as another colour only there).
        const std::int32_t bw = at.right - at.left + 1;
        const std::int32_t bh = at.bottom - at.top + 1;
        const std::uint32_t tint = figure.body->GetDrawColor();
        std::size_t seen = 0, hidden = 0;
        // Each face's place once: a figure's emotions share one.
        std::vector<UIBounds> faces;
        for (const cUIBoxWithFP* face : figure.faces) {
            const std::size_t faceAt = IndexOf(boxes, face);
            const auto same = [&](const UIBounds& b) {
                const UIBounds& f = boxes[faceAt].bounds;
                return b.left == f.left && b.top == f.top && b.right == f.right && b.bottom == f.bottom;
            };
            if (faceAt != boxes.size() && std::none_of(faces.begin(), faces.end(), same)) {
                faces.push_back(boxes[faceAt].bounds);
            }
        }
        std::vector<std::size_t> faceSeen(faces.size(), 0), faceHidden(faces.size(), 0);
        for (std::int32_t y = top; y <= bottom; ++y) {
            const std::size_t ty = std::size_t(std::int64_t(y - at.top) * std::int64_t(figure.height) / bh);
            for (std::int32_t x = left; x <= right; ++x) {
                const std::size_t tx = std::size_t(std::int64_t(x - at.left) * std::int64_t(figure.width) / bw);
                const std::uint32_t texel = figure.pixels[ty * figure.width + tx];
                const bool whole = (texel >> 24) == 0xFF;
                const std::size_t cell = std::size_t(y - top) * std::size_t(spanX) + std::size_t(x - left);
                const bool lain = over[cell] != 0 || (puppetOver && ownOver[cell] == 0);
                const bool shows = whole && NearColour(shot[std::size_t(y) * width + std::size_t(x)],
                                                       TintedColour(texel, tint), kFigureShowsThrough);
                if (!whole) {
                    continue;
                }
                for (std::size_t f = 0; f < faces.size(); ++f) {
                    if (x >= faces[f].left && x <= faces[f].right && y >= faces[f].top && y <= faces[f].bottom) {
                        ++faceSeen[f];
                        faceHidden[f] += lain && !shows ? 1 : 0;
                    }
                }
                ++seen;
                hidden += lain && !shows ? 1 : 0;
            }
        }
        const auto say = [&](const std::string& what, std::size_t part, std::size_t of) {
            if (of == 0 || part * 100 <= of * std::size_t(kFigureCoverMark)) {
                return;
            }
            const std::size_t percent = part * 100 / of;
            std::ostringstream out;
            out << "figure " << bw << "x" << bh << " at (" << at.left << "," << at.top << "): " << what
                << " is covered (" << percent << "%)";
            if (percent <= std::size_t(kFigureCoverNearMark)) {
                out << " (near its mark)";
            }
            faults.push_back(out.str());
        };
        say("more than a fifth of it", hidden, seen);
        for (std::size_t f = 0; f < faces.size(); ++f) {
            say("its face", faceHidden[f], faceSeen[f]);
        }
    }
    return faults;
}

} // namespace Lumra::TestKit
