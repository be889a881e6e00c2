#include "ui/testkit/LabelInkCheck.h"

#include "graphics/Matrix4.h"
#include "ui/EditControl.h"
#include "ui/ImageBox.h"
#include "ui/ScrollText.h"
#include "ui/StaticText.h"
#include "ui/testkit/ShotColours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

namespace Lumra::TestKit {

namespace {

// Coverage at which a text pixel is the glyph's own colour, and below which
// it is none.
constexpr std::uint32_t kLabelCoreAlpha = 224;
// How far around the glyphs the background is read.
constexpr std::int32_t kLabelRing = 2;
// The share of the background around the glyphs that must reach the ratio:
// a label over a picture may touch a few pixels of its own shade.
constexpr double kLabelRingShare = 0.7;
// How wide, solid, an outline stands beside its glyphs to be a ground of
// its own: a one-pixel one, mostly soft, only rims the glyphs, and the ink
// reads on what lies around it.
constexpr std::int32_t kLabelGroundOutline = 2;

double Channel(std::uint32_t value)
{
    const double c = double(value & 0xFFu) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(std::uint32_t rgb)
{
    return 0.2126 * Channel(rgb >> 16) + 0.7152 * Channel(rgb >> 8) + 0.0722 * Channel(rgb);
}

double RatioOf(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool Contains(const UIBounds& outer, const UIBounds& inner, std::int32_t slack)
{
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack && inner.right <= outer.right + slack &&
           inner.bottom <= outer.bottom + slack;
}

bool Intersects(const UIBounds& a, const UIBounds& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

std::string Describe(const ShotText& text, const UIBounds& at)
{
    std::ostringstream out;
    out << "label " << (at.right - at.left + 1) << "x" << (at.bottom - at.top + 1) << " at (" << at.left << ","
        << at.top << ") size " << text.fontSize;
    return out.str();
}

struct LabelPixels {
    // Screen positions of the glyph cores (the fill, not an outline) and
    // the colour each should show.
    std::vector<std::int32_t> coreX, coreY;
    std::vector<std::uint32_t> coreColour;
    // Whether each core is the rim where the fill meets its outline.
    std::vector<bool> coreRim;
    // Screen positions of an outline's or shadow's cores, and the colour
    // each is drawn in.
    std::vector<std::int32_t> edgeX, edgeY;
    std::vector<std::uint32_t> edgeColour;
    // How many solid pixels wide the outline stands beside most of the
    // glyphs' edge, in the text's own pixels.
    std::int32_t outlineWidth = 0;
    // Every pixel the text touches, texture-sized.
    std::vector<std::uint8_t> touched;
    UIBounds ink{0, 0, -1, -1};
    // A text field's caret as drawn over it: no text, nor what lies around.
    UIBounds caret{0, 0, -1, -1};
    // Glyph cores on the box's left, right, top and bottom rows: a few
    // there are a glyph cut (one is a slash's foot reaching the edge).
    std::size_t onEdge[4] = {0, 0, 0, 0};
    // One more glyph core, showing `colour`, widening the ink's bounds.
    void AddCore(std::int32_t x, std::int32_t y, std::uint32_t colour)
    {
        ink = coreX.empty() ? UIBounds{x, y, x, y}
                            : UIBounds{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
                                       std::max(ink.bottom, y)};
        coreX.push_back(x);
        coreY.push_back(y);
        coreColour.push_back(colour);
    }
    bool CutByBox(bool scrolls) const
    {
        // A view whose text runs on past its top or bottom shows the line
        // it scrolls on to cut there.
        return std::max(onEdge[0], onEdge[1]) >= 3 || (!scrolls && std::max(onEdge[2], onEdge[3]) >= 3);
    }
};

// The colour of an outline as composed: a text's passes may each have had
// their own, so it is read from the pixels. Of the two commonest
// solid colours, the edge is the one that borders the empty pixels more.
std::uint32_t EdgeColour(const ShotText& text, const std::vector<std::uint32_t>& texels, std::uint32_t tw,
                         std::uint32_t th)
{
    std::map<std::uint32_t, std::size_t> counts;
    for (const std::uint32_t texel : texels) {
        if ((texel >> 24) == 0xFF) {
            ++counts[texel & 0xFFFFFFu];
        }
    }
    std::vector<std::pair<std::size_t, std::uint32_t>> common;
    for (const auto& [colour, count] : counts) {
        common.emplace_back(count, colour);
    }
    if (common.size() < 2) {
        return text.outline & 0xFFFFFFu;
    }
    std::partial_sort(common.begin(), common.begin() + 2, common.end(), std::greater<>());
    // Where the outline was drawn in the colour it was asked in, that is
    // the edge: a thin one, mostly soft pixels, has few solid ones and
    // borders the empty ones less than the fill it rings. Round a small
    // glyph (a star) it may have hardly any solid pixels, so its pixels
    // covered at least half count too.
    const std::uint32_t asked = text.outline & 0xFFFFFFu;
    if (!NearColour(common[0].second, asked, 24)) {
        std::size_t askedCount = 0;
        std::uint32_t askedColour = asked;
        for (const auto& [count, colour] : common) {
            if (NearColour(colour, asked, 24) && count > askedCount) {
                askedCount = count;
                askedColour = colour;
            }
        }
        const auto halfCovered = std::count_if(texels.begin(), texels.end(), [&](std::uint32_t texel) {
            return (texel >> 24) >= 0x80 && NearColour(texel & 0xFFFFFFu, asked, 24);
        });
        if (askedCount >= 8 || halfCovered >= 8) {
            return askedColour;
        }
    }
    const auto bordering = [&](std::uint32_t colour) {
        std::size_t all = 0, edge = 0;
        for (std::uint32_t y = 1; y + 1 < th; ++y) {
            for (std::uint32_t x = 1; x + 1 < tw; ++x) {
                const std::uint32_t texel = texels[std::size_t(y) * tw + x];
                if ((texel >> 24) != 0xFF || (texel & 0xFFFFFFu) != colour) {
                    continue;
                }
                ++all;
                const bool open = (texels[std::size_t(y) * tw + x - 1] >> 24) == 0 ||
                                  (texels[std::size_t(y) * tw + x + 1] >> 24) == 0 ||
                                  (texels[std::size_t(y - 1) * tw + x] >> 24) == 0 ||
                                  (texels[std::size_t(y + 1) * tw + x] >> 24) == 0;
                edge += open ? 1 : 0;
            }
        }
        return all == 0 ? 0.0 : double(edge) / double(all);
    };
    return bordering(common[0].second) >= bordering(common[1].second) ? common[0].second : common[1].second;
}

// The commonest solid texel that is not the outline's or shadow's colour:
// the glyphs' own fill.
std::uint32_t FillColour(const std::vector<std::uint32_t>& texels, std::uint32_t outline)
{
    std::map<std::uint32_t, std::size_t> counts;
    for (const std::uint32_t texel : texels) {
        if ((texel >> 24) == 0xFF && !NearColour(texel & 0xFFFFFFu, outline, 24)) {
            ++counts[texel & 0xFFFFFFu];
        }
    }
    std::uint32_t fill = 0;
    std::size_t most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            fill = colour;
            most = count;
        }
    }
    return fill;
}

// Whether a texel is the rim where a glyph's fill meets its own outline or
// shadow, a mix of the two (the grey between a white figure and its black
// shadow): the glyph's edge, neither ink of a colour of its own nor what
// lies around it.
bool IsRimOf(std::uint32_t texel, std::uint32_t fill, std::uint32_t effect)
{
    if (NearColour(texel, fill, 24) || NearColour(texel, effect, 24)) {
        return false;
    }
    // How far from the effect towards the fill, read on the channel that
    // parts them most.
    int widest = 0, span = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((fill >> shift) & 0xFFu) - int((effect >> shift) & 0xFFu);
        if (std::abs(d) > std::abs(span)) {
            span = d;
            widest = shift;
        }
    }
    if (std::abs(span) < 96) {
        return false;
    }
    const double t = double(int((texel >> widest) & 0xFFu) - int((effect >> widest) & 0xFFu)) / double(span);
    if (t <= 0.0 || t >= 1.0) {
        return false;
    }
    for (int shift = 0; shift < 24; shift += 8) {
        const double e = double((effect >> shift) & 0xFFu);
        const double mix = e + t * (double((fill >> shift) & 0xFFu) - e);
        if (std::fabs(double((texel >> shift) & 0xFFu) - mix) > 24.0) {
            return false;
        }
    }
    return true;
}

// What a styled text's texel is: none of its glyphs, a glyph's fill, the
// rim where the fill meets the outline, or the outline's solid pixels.
enum class TexelKind : std::uint8_t { kNone, kFill, kRim, kSolidEdge };

// How many solid pixels, rim and outline, stand straight out from the
// glyphs' fill, for most of its edge.
std::int32_t SolidOutlineWidth(const std::vector<TexelKind>& kinds, std::uint32_t tw, std::uint32_t th)
{
    std::vector<std::int32_t> widths;
    const std::int32_t w = std::int32_t(tw), h = std::int32_t(th);
    const auto kind = [&](std::int32_t x, std::int32_t y) {
        return x < 0 || y < 0 || x >= w || y >= h ? TexelKind::kNone : kinds[std::size_t(y) * tw + std::size_t(x)];
    };
    constexpr std::int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            if (kind(x, y) != TexelKind::kFill) {
                continue;
            }
            for (const auto& [dx, dy] : steps) {
                if (kind(x + dx, y + dy) == TexelKind::kFill) {
                    continue;
                }
                // Out from the fill to the first pixel that is neither rim
                // nor solid outline; three are as wide as any ground needs.
                std::int32_t run = 0;
                for (TexelKind next = kind(x + dx, y + dy);
                     run < 3 && (next == TexelKind::kRim || next == TexelKind::kSolidEdge);
                     next = kind(x + dx * (run + 1), y + dy * (run + 1))) {
                    ++run;
                }
                widths.push_back(run);
            }
        }
    }
    if (widths.empty()) {
        return 0;
    }
    std::nth_element(widths.begin(), widths.begin() + std::ptrdiff_t(widths.size() / 2), widths.end());
    return widths[widths.size() / 2];
}

LabelPixels ReadLabel(const ShotText& text, const UIBounds& at)
{
    LabelPixels out;
    const std::uint32_t tw = text.width;
    const std::uint32_t th = text.height;
    const std::vector<std::uint32_t>& texels = text.texels;
    if (tw == 0 || th == 0 || texels.size() != std::size_t(tw) * th) {
        return out;
    }
    const std::int32_t bw = at.right - at.left + 1;
    const std::int32_t bh = at.bottom - at.top + 1;
    const std::uint32_t vertex = text.tint;
    // The style the text was drawn in, not the one the label was left in.
    const bool styled = text.style != kTextPlain;
    const std::uint32_t outline =
        text.style == kTextOutline ? EdgeColour(text, texels, tw, th) : text.outline & 0xFFFFFFu;
    const std::uint32_t fill = styled ? FillColour(texels, outline) : 0;
    const std::vector<std::uint32_t>& drawnOutlines = text.outlines;
    out.touched.assign(texels.size(), 0);
    std::vector<TexelKind> kinds(styled ? texels.size() : 0, TexelKind::kNone);
    bool any = false;
    for (std::uint32_t ty = 0; ty < th; ++ty) {
        for (std::uint32_t tx = 0; tx < tw; ++tx) {
            const std::uint32_t texel = texels[std::size_t(ty) * tw + tx];
            const std::uint32_t alpha = texel >> 24;
            if (alpha == 0) {
                continue;
            }
            out.touched[std::size_t(ty) * tw + tx] = 1;
            if (alpha < kLabelCoreAlpha) {
                continue;
            }
            const std::int32_t sx = at.left + std::int32_t(std::int64_t(tx) * bw / std::int32_t(tw));
            const std::int32_t sy = at.top + std::int32_t(std::int64_t(ty) * bh / std::int32_t(th));
            // Each pass's outline is an edge, not only the one the colours
            // tell (a name's outline and the line's under it).
            const bool edge =
                styled && (NearColour(texel & 0xFFFFFFu, outline, 24) ||
                           std::any_of(drawnOutlines.begin(), drawnOutlines.end(), [&](std::uint32_t colour) {
                               return NearColour(texel & 0xFFFFFFu, colour & 0xFFFFFFu, 24);
                           }));
            if (edge) {
                kinds[std::size_t(ty) * tw + tx] = TexelKind::kSolidEdge;
                out.edgeX.push_back(sx);
                out.edgeY.push_back(sy);
                out.edgeColour.push_back(TintedColour(texel & 0xFFFFFFu, vertex));
                continue;
            }
            out.coreX.push_back(sx);
            out.coreY.push_back(sy);
            out.coreColour.push_back(TintedColour(texel & 0xFFFFFFu, vertex));
            const bool rim = styled && IsRimOf(texel & 0xFFFFFFu, fill, outline);
            out.coreRim.push_back(rim);
            if (styled) {
                kinds[std::size_t(ty) * tw + tx] = rim ? TexelKind::kRim : TexelKind::kFill;
            }
            if (!any) {
                out.ink = {sx, sy, sx, sy};
                any = true;
            }
            out.ink.left = std::min(out.ink.left, sx);
            out.ink.right = std::max(out.ink.right, sx);
            out.ink.top = std::min(out.ink.top, sy);
            out.ink.bottom = std::max(out.ink.bottom, sy);
            if (tx == 0 || tx + 1 == tw || ty == 0 || ty + 1 == th) {
                ++out.onEdge[tx == 0 ? 0 : tx + 1 == tw ? 1 : ty == 0 ? 2 : 3];
            }
        }
    }
    if (text.style == kTextOutline) {
        out.outlineWidth = SolidOutlineWidth(kinds, tw, th);
    }
    return out;
}

// Whether a screen pixel falls on a pixel of the label's own glyphs (the
// text's pixels stretched over the box it is drawn in) or on its caret.
class GlyphCover {
public:
    GlyphCover(const ShotText& text, const UIBounds& at, const LabelPixels& ink)
        : m_at(at), m_ink(ink), m_tw(std::int32_t(text.width)), m_th(std::int32_t(text.height)),
          m_bw(at.right - at.left + 1), m_bh(at.bottom - at.top + 1)
    {
    }

    bool operator()(std::int32_t sx, std::int32_t sy) const
    {
        const UIBounds& caret = m_ink.caret;
        if (sx >= caret.left && sx <= caret.right && sy >= caret.top && sy <= caret.bottom) {
            return true;
        }
        if (sx < m_at.left || sy < m_at.top) {
            return false;
        }
        const std::int32_t tx = std::int32_t(std::int64_t(sx - m_at.left) * m_tw / m_bw);
        const std::int32_t ty = std::int32_t(std::int64_t(sy - m_at.top) * m_th / m_bh);
        return tx < m_tw && ty < m_th && m_ink.touched[std::size_t(ty) * std::size_t(m_tw) + std::size_t(tx)] != 0;
    }

private:
    const UIBounds& m_at;
    const LabelPixels& m_ink;
    std::int32_t m_tw;
    std::int32_t m_th;
    std::int32_t m_bw;
    std::int32_t m_bh;
};

// The contrast the glyphs reach against what lies around them, beyond any
// outline (or against their outline, where it is wide and solid enough to
// be a ground of its own and stands out): the ratio most of the ring
// reaches.
// `ownEdge`: the outline is read in its own colour, as the text's ink is
// (a text in motion), not as it shows.
double MeasuredContrast(const ShotText& text, const UIBounds& at, const LabelPixels& ink, double inkL, double needed,
                        const std::vector<std::uint32_t>& shot, std::uint32_t width, std::uint32_t height,
                        bool againstOutline = true, bool ownEdge = false)
{
    const auto pixel = [&](std::int32_t x, std::int32_t y) { return shot[std::size_t(y) * width + x] & 0xFFFFFFu; };
    if (againstOutline && !ink.edgeX.empty() && text.style == kTextOutline && ink.outlineWidth >= kLabelGroundOutline) {
        std::vector<double> edge;
        for (std::size_t i = 0; i < ink.edgeX.size(); ++i) {
            edge.push_back(Luminance(ownEdge ? ink.edgeColour[i] : pixel(ink.edgeX[i], ink.edgeY[i])));
        }
        std::nth_element(edge.begin(), edge.begin() + std::ptrdiff_t(edge.size() / 2), edge.end());
        const double ratio = RatioOf(inkL, edge[edge.size() / 2]);
        if (ratio >= needed) {
            return ratio;
        }
    }
    const GlyphCover touched(text, at, ink);
    std::vector<double> ratios;
    const std::int32_t left = std::max(ink.ink.left - kLabelRing - 1, 0);
    const std::int32_t right = std::min(ink.ink.right + kLabelRing + 1, std::int32_t(width) - 1);
    const std::int32_t top = std::max(ink.ink.top - kLabelRing - 1, 0);
    const std::int32_t bottom = std::min(ink.ink.bottom + kLabelRing + 1, std::int32_t(height) - 1);
    for (std::int32_t y = top; y <= bottom; ++y) {
        for (std::int32_t x = left; x <= right; ++x) {
            if (touched(x, y)) {
                continue;
            }
            bool nearGlyph = false;
            for (std::int32_t dy = -kLabelRing; dy <= kLabelRing && !nearGlyph; ++dy) {
                for (std::int32_t dx = -kLabelRing; dx <= kLabelRing && !nearGlyph; ++dx) {
                    nearGlyph = touched(x + dx, y + dy);
                }
            }
            if (nearGlyph) {
                ratios.push_back(RatioOf(inkL, Luminance(pixel(x, y))));
            }
        }
    }
    if (ratios.empty()) {
        return needed;
    }
    const std::size_t share = std::size_t(double(ratios.size()) * (1.0 - kLabelRingShare));
    std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(share), ratios.end());
    return ratios[share];
}

// Whether the ink's ends stand off the flat plate its middle stands on (a
// title past its ribbon): the plate's colour is what most of the ring
// around the middle third shows; an end is off it when most of the
// background beside its first or last column is another colour. It is
// near its mark when a plate a pixel wider would hold it, or when its
// ring is almost mixed enough to be taken for a picture: another
// rasteriser may put the plate's edge or its colours there. `past` is how
// far the ink runs on beyond the plate's edge, its measure.
enum class PlateEnds { kOn, kOff, kNearItsMark };

struct PlateReading {
    PlateEnds ends = PlateEnds::kOn;
    std::int32_t past = 0;
};

PlateReading EndsLeaveFlatPlate(const ShotText& text, const UIBounds& at, const LabelPixels& ink,
                                const std::vector<std::uint32_t>& shot, std::uint32_t width, std::uint32_t height)
{
    const GlyphCover touched(text, at, ink);
    const auto pixel = [&](std::int32_t x, std::int32_t y) { return shot[std::size_t(y) * width + x] & 0xFFFFFFu; };
    const std::int32_t third = (ink.ink.right - ink.ink.left + 1) / 3;
    if (third < 8 || ink.ink.top < 2 || ink.ink.bottom + 2 >= std::int32_t(height) || ink.ink.left < 4 ||
        ink.ink.right + 4 >= std::int32_t(width)) {
        return {};
    }
    std::vector<std::uint32_t> middle;
    for (std::int32_t y = ink.ink.top - 1; y <= ink.ink.bottom + 1; ++y) {
        for (std::int32_t x = ink.ink.left + third; x <= ink.ink.right - third; ++x) {
            if (!touched(x, y)) {
                middle.push_back(pixel(x, y));
            }
        }
    }
    if (middle.size() < 16) {
        return {};
    }
    // A plate is flat or two-toned (a base and its shade): its few commonest
    // colours make most of the ring.
    std::map<std::uint32_t, std::size_t> counts;
    for (const std::uint32_t c : middle) {
        ++counts[c];
    }
    std::vector<std::pair<std::size_t, std::uint32_t>> common;
    for (const auto& [colour, count] : counts) {
        common.emplace_back(count, colour);
    }
    const std::size_t kept = std::min<std::size_t>(3, common.size());
    std::partial_sort(common.begin(), common.begin() + std::ptrdiff_t(kept), common.end(), std::greater<>());
    common.resize(kept);
    const auto onPlate = [&](std::uint32_t c, int tolerance) {
        return std::any_of(common.begin(), common.end(),
                           [&](const auto& entry) { return NearColour(c, entry.second, tolerance); });
    };
    const auto alike = std::count_if(middle.begin(), middle.end(), [&](std::uint32_t c) { return onPlate(c, 24); });
    if (std::size_t(alike) * 10 < middle.size() * 8) {
        return {}; // a picture, not a plate
    }
    // Within a twentieth of being taken for a picture.
    const bool almostPicture = std::size_t(alike) * 20 < middle.size() * 17;
    // The three columns beside each end, as drawn and with the plate's edge
    // a pixel farther out (each pixel showing what its inner neighbour
    // shows; one under the glyphs lies on the plate).
    bool off = false, offWider = false;
    std::int32_t past = 0;
    for (const std::int32_t side : {-1, 1}) {
        const std::int32_t end = side < 0 ? ink.ink.left : ink.ink.right;
        std::size_t seen = 0, away = 0, awayWider = 0;
        for (std::int32_t y = ink.ink.top; y <= ink.ink.bottom; ++y) {
            for (std::int32_t k = 1; k <= 3; ++k) {
                const std::int32_t x = end + side * k;
                if (touched(x, y)) {
                    continue;
                }
                ++seen;
                away += onPlate(pixel(x, y), 48) ? 0 : 1;
                const std::int32_t inner = x - side;
                awayWider += touched(inner, y) || onPlate(pixel(inner, y), 48) ? 0 : 1;
            }
        }
        const bool sideOff = seen >= 6 && away * 2 > seen;
        off = off || sideOff;
        offWider = offWider || (seen >= 6 && awayWider * 2 > seen);
        if (!sideOff) {
            continue;
        }
        // The plate's edge: the first column in from beside the end whose
        // pixels off the glyphs (and the rows just above and below them)
        // are mostly the plate's.
        std::int32_t steps = 0;
        for (std::int32_t x = end + side; side < 0 ? x < ink.ink.left + third : x > ink.ink.right - third;
             x -= side, ++steps) {
            std::size_t column = 0, on = 0;
            for (std::int32_t y = ink.ink.top - 1; y <= ink.ink.bottom + 1; ++y) {
                if (!touched(x, y)) {
                    ++column;
                    on += onPlate(pixel(x, y), 48) ? 1 : 0;
                }
            }
            if (column > 0 && on * 2 > column) {
                break;
            }
        }
        past = std::max(past, steps);
    }
    const PlateEnds ends = !off                         ? PlateEnds::kOn
                           : offWider && !almostPicture ? PlateEnds::kOff
                                                        : PlateEnds::kNearItsMark;
    return {ends, past};
}

// The fault a plate's edge names, if any, with how far the ink runs past.
void NamePlateEnds(const PlateReading& reading, const std::string& name, std::vector<std::string>& faults)
{
    const std::string fault =
        name + ": its ink runs past the edge of the plate under its middle by " + std::to_string(reading.past) + " px";
    if (reading.ends == PlateEnds::kOff) {
        faults.push_back(fault);
    } else if (reading.ends == PlateEnds::kNearItsMark) {
        faults.push_back(fault + " (near its mark)");
    }
}

// Whether the ink's sides that leave the plate lie on pieces beside it (a
// bubble or window drawn as a middle and its ends), not on what lies behind.
bool PiecesHold(const std::vector<ShotBox>& boxes, std::size_t plate, const UIBounds& at, const UIBounds& ink)
{
    const std::int32_t mx = (ink.left + ink.right) / 2;
    const std::int32_t my = (ink.top + ink.bottom) / 2;
    const std::pair<std::int32_t, std::int32_t> sides[] = {
        {ink.left, my}, {ink.right, my}, {mx, ink.top}, {mx, ink.bottom}};
    for (const auto& [x, y] : sides) {
        if (x >= at.left && x <= at.right && y >= at.top && y <= at.bottom) {
            continue;
        }
        bool held = false;
        for (std::size_t i = 0; i < boxes.size() && !held; ++i) {
            const UIBounds& b = boxes[i].bounds;
            held = i != plate && !BareText(boxes[i]) && x >= b.left && x <= b.right && y >= b.top && y <= b.bottom &&
                   !Contains(b, at, 0);
        }
        if (!held) {
            return false;
        }
    }
    return true;
}

// Whether the plate is a gauge's fill over its trough: a box of the same
// place and size drawn just under it, or under the caps of the two (short
// pieces on the fill's rows, on its span or at its ends). The two are one
// plate, and the text on it may stand partly on each.
bool OverItsTrough(const std::vector<ShotBox>& boxes, std::size_t plate)
{
    const UIBounds& fill = boxes[plate].bounds;
    for (std::size_t i = plate; i-- > 0;) {
        const ShotBox& below = boxes[i];
        if (BareText(below)) {
            continue;
        }
        const UIBounds& b = below.bounds;
        const std::int32_t width = b.right - b.left + 1;
        const bool cap = std::abs(b.top - fill.top) <= 4 && std::abs(b.bottom - fill.bottom) <= 4 &&
                         width * 4 <= fill.right - fill.left + 1 && b.right >= fill.left - 1 &&
                         b.left <= fill.right + 1;
        if (cap) {
            continue;
        }
        return std::abs(b.left - fill.left) <= 4 && std::abs(b.top - fill.top) <= 4 &&
               std::abs(b.right - fill.right) <= 4 && std::abs(b.bottom - fill.bottom) <= 4 && b.bottom - b.top <= 40;
    }
    return false;
}

// Where a text field's caret is drawn over it in this frame, if it is.
UIBounds CaretOver(const std::vector<ShotBox>& boxes, const cStaticText& label)
{
    const auto* field = dynamic_cast<const cEditControl*>(&label);
    if (field == nullptr) {
        return {0, 0, -1, -1};
    }
    const cUIBoxWithFP* caret = &const_cast<cEditControl*>(field)->Caret();
    const auto drawn = std::find_if(boxes.begin(), boxes.end(), [&](const ShotBox& b) { return b.box == caret; });
    return drawn == boxes.end() ? UIBounds{0, 0, -1, -1} : drawn->bounds;
}

// The alpha a text shows with: its own and its window's.
std::uint32_t ShownAlpha(const ShotBox& entry)
{
    const std::uint32_t own = entry.text != nullptr ? entry.text->tint >> 24 : 0xFFu;
    return own * std::min<std::uint32_t>(entry.alpha, 0xFF) / 0xFF;
}

// The lowest contrast of the texts `picked` takes; 0 when it takes none, so
// a text looked for and not found fails as unread.
double LowestContrastWhere(const std::vector<TextReading>& texts, const std::function<bool(const TextReading&)>& picked)
{
    double lowest = 0.0;
    bool found = false;
    for (const TextReading& text : texts) {
        if (picked(text)) {
            lowest = found ? std::min(lowest, text.contrast) : text.contrast;
            found = true;
        }
    }
    return lowest;
}

} // namespace

bool OutlineIsItsOwnGround(const ShotText& text, const UIBounds& at)
{
    return text.style == kTextOutline && ReadLabel(text, at).outlineWidth >= kLabelGroundOutline;
}

bool BareText(const ShotBox& entry)
{
    return entry.text != nullptr ? entry.text->textOnly : entry.label != nullptr && entry.label->IsTextOnly();
}

bool StandsStill(const std::vector<ShotBox>* before, const ShotBox& entry)
{
    if (before == nullptr) {
        return true;
    }
    const auto sameText = [&](const ShotBox& was) {
        if (was.box != entry.box || (was.text == nullptr) != (entry.text == nullptr)) {
            return false;
        }
        // A puppet's text has no box: the same text is one of its size.
        return entry.box != nullptr || entry.text == nullptr ||
               (was.text->width == entry.text->width && was.text->height == entry.text->height &&
                was.text->fontSize == entry.text->fontSize);
    };
    const UIBounds& at = entry.bounds;
    return std::any_of(before->begin(), before->end(), [&](const ShotBox& was) {
        return sameText(was) && was.bounds.left == at.left && was.bounds.top == at.top &&
               was.bounds.right == at.right && was.bounds.bottom == at.bottom && ShownAlpha(was) == ShownAlpha(entry);
    });
}

ShotText ReadShotText(const cStaticText& label, const UIBounds& at)
{
    ShotText text;
    if (label.IsEmpty() || label.GetTextTexture() == nullptr) {
        return text;
    }
    text.texels = ReadShotTextPixels(label);
    text.width = label.GetTextWidth();
    text.height = label.GetTextHeight();
    const std::uint32_t colour = label.GetTextColor();
    text.tint = (colour & 0xFFFFFFu) | std::min(colour >> 24, label.GetDrawColor() >> 24) << 24;
    text.fontSize = label.GetFontSize();
    text.style = label.GetDrawnTextStyle();
    text.outline = label.GetDrawnOutlineColor();
    text.outlines = label.GetDrawnOutlineColors();
    text.textOnly = label.IsTextOnly();
    const auto* view = dynamic_cast<const cScrollText*>(&label);
    text.scrolls = view != nullptr && view->GetExtentBottom() - view->GetExtentTop() > at.bottom - at.top + 1;
    text.dimmed = label.IsDimmed();
    text.greyed = text.dimmed && label.TextDims();
    // A greyed text is drawn in its colour's grey, its full strength.
    if (text.greyed) {
        text.tint = GreyedTextColor(text.tint);
    }
    return text;
}

std::vector<ShotBox> SnapshotQueue(const cUIManager& ui)
{
    std::vector<ShotBox> boxes;
    const cMatrix4 identity = MatrixIdentity();
    for (const cUIManager::QueueEntry& entry : ui.DrawOrder()) {
        const cUIBoxWithFP& box = *entry.box;
        // Boxes drawn through a transform of their own (a turned or scaled
        // view) are not where their bounds say.
        if (!box.IsVisible() || !(entry.world == identity) || std::fabs(box.GetRotation()) > 1e-5f) {
            continue;
        }
        ShotBox shot;
        shot.box = &box;
        shot.label = dynamic_cast<const cStaticText*>(&box);
        shot.bounds = box.GetBounds();
        const std::int32_t dx = entry.x - box.GetX();
        const std::int32_t dy = entry.y - box.GetY();
        shot.bounds.left += dx;
        shot.bounds.right += dx;
        shot.bounds.top += dy;
        shot.bounds.bottom += dy;
        shot.owner = entry.owner;
        shot.layer = entry.layer;
        shot.part = entry.part;
        shot.aboveDims = entry.aboveDims;
        shot.alpha = box.GetDrawColor() >> 24;
        if (shot.label != nullptr) {
            shot.text = std::make_shared<const ShotText>(ReadShotText(*shot.label, shot.bounds));
        }
        boxes.push_back(shot);
    }
    return boxes;
}

bool UnderTheFade(const std::vector<ShotBox>& boxes, std::size_t index, std::uint32_t width, std::uint32_t height)
{
    const UIBounds& at = boxes[index].bounds;
    const UIBounds onScreen{std::max(at.left, 0), std::max(at.top, 0), std::min(at.right, std::int32_t(width) - 1),
                            std::min(at.bottom, std::int32_t(height) - 1)};
    return std::any_of(boxes.begin() + std::ptrdiff_t(index) + 1, boxes.end(),
                       [&](const ShotBox& over) { return over.fade && Contains(over.bounds, onScreen, 0); });
}

UIBounds LabelInk(const cStaticText& label, const UIBounds& at)
{
    return ReadLabel(ReadShotText(label, at), at).ink;
}

double ContrastRatio(std::uint32_t a, std::uint32_t b)
{
    return RatioOf(Luminance(a), Luminance(b));
}

std::vector<TextReading> ReadTexts(const std::vector<ShotBox>& boxes, const std::vector<std::uint32_t>& shot,
                                   std::uint32_t width, std::uint32_t height)
{
    std::vector<TextReading> readings;
    if (shot.size() != std::size_t(width) * height) {
        return readings;
    }
    for (const ShotBox& entry : boxes) {
        if (entry.text == nullptr && entry.label == nullptr) {
            continue;
        }
        const ShotText text = entry.text != nullptr ? *entry.text : ReadShotText(*entry.label, entry.bounds);
        const LabelPixels ink = ReadLabel(text, entry.bounds);
        if (ink.coreX.size() < 4 || ink.ink.left < 0 || ink.ink.top < 0 || ink.ink.right >= std::int32_t(width) ||
            ink.ink.bottom >= std::int32_t(height)) {
            continue;
        }
        // Each colour the text was written in, on the pixels it shows in.
        std::map<std::uint32_t, LabelPixels> groups;
        for (std::size_t i = 0; i < ink.coreX.size(); ++i) {
            if (ink.coreRim[i]) {
                continue;
            }
            const std::int32_t x = ink.coreX[i], y = ink.coreY[i];
            groups[ink.coreColour[i]].AddCore(x, y, shot[std::size_t(y) * width + std::size_t(x)] & 0xFFFFFFu);
        }
        TextReading reading{entry.bounds, ink.ink, text.fontSize, 21.0, 0};
        for (auto& [colour, group] : groups) {
            if (group.coreX.size() < 8 || group.coreX.size() * 10 < ink.coreX.size()) {
                continue;
            }
            std::vector<std::pair<double, std::uint32_t>> lum;
            for (const std::uint32_t seen : group.coreColour) {
                lum.emplace_back(Luminance(seen), seen);
            }
            std::nth_element(lum.begin(), lum.begin() + std::ptrdiff_t(lum.size() / 2), lum.end());
            group.touched = ink.touched;
            const auto& [median, shown] = lum[lum.size() / 2];
            const double contrast =
                MeasuredContrast(text, entry.bounds, group, median, 21.0, shot, width, height, false);
            if (contrast < reading.contrast) {
                reading.contrast = contrast;
                reading.colour = shown;
            }
        }
        readings.push_back(reading);
    }
    return readings;
}

double LowestContrastWithin(const std::vector<TextReading>& texts, const UIBounds& area)
{
    return LowestContrastWhere(texts, [&](const TextReading& text) { return Contains(area, text.ink, 0); });
}

double LowestContrastOf(const std::vector<TextReading>& texts, const UIBounds& box)
{
    return LowestContrastWhere(texts, [&](const TextReading& text) {
        return text.bounds.left == box.left && text.bounds.top == box.top && text.bounds.right == box.right &&
               text.bounds.bottom == box.bottom;
    });
}

ShotTextPixelsReader& ShotTextPixels()
{
    static ShotTextPixelsReader reader;
    return reader;
}

std::vector<std::uint32_t> ReadShotTextPixels(const cStaticText& label)
{
    return ShotTextPixels() ? ShotTextPixels()(label) : label.GetPixels();
}

std::vector<std::string> CheckLabels(const std::vector<ShotBox>& boxes, const std::vector<std::uint32_t>& shot,
                                     std::uint32_t width, std::uint32_t height, const std::vector<ShotBox>* before,
                                     const std::function<bool(std::size_t index)>& only)
{
    std::vector<std::string> faults;
    if (shot.size() != std::size_t(width) * height) {
        return faults;
    }
    const std::int32_t w = std::int32_t(width);
    const std::int32_t h = std::int32_t(height);
    const auto pixel = [&](std::int32_t x, std::int32_t y) { return shot[std::size_t(y) * width + x] & 0xFFFFFFu; };
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        const ShotBox& entry = boxes[index];
        if ((entry.text == nullptr && entry.label == nullptr) || (only && !only(index))) {
            continue;
        }
        const ShotText text = entry.text != nullptr ? *entry.text : ReadShotText(*entry.label, entry.bounds);
        // How much of the ink's own colour shows: a translucent label (a
        // plaque, a fading window) is read on what shows through it.
        const std::uint32_t shown = (text.tint >> 24) * std::min<std::uint32_t>(entry.alpha, 0xFF) / 0xFF;
        if (text.texels.empty() || shown == 0) {
            continue;
        }
        // Nor does a blurred one: its cover is not judged, its contrast is.
        const bool translucent = shown < 0xF8 || text.resampled;
        // One in motion shows on its way what it will show at rest: its
        // ink, and its outline, are read at their full strength (a weak ink
        // is named however faint it shows yet), against what shows around
        // them. At rest a translucent one is read as it shows.
        const bool still = StandsStill(before, entry);
        const bool fullStrength = translucent && (!still || text.fading);
        // A label a window or a dim was drawn over is meant to be under it:
        // a box of a modal owner above it anywhere over it, a dim or a box of
        // another layer over the whole of it. One of another layer that only
        // crosses it is read as it shows, covered or not. The player sees the
        // fade between screens, not what it hides.
        if (UnderTheFade(boxes, index, width, height)) {
            continue;
        }
        // What of it the screen shows is what a box may cover whole.
        const UIBounds onScreen{std::max(entry.bounds.left, 0), std::max(entry.bounds.top, 0),
                                std::min(entry.bounds.right, w - 1), std::min(entry.bounds.bottom, h - 1)};
        bool underCover = false;
        for (std::size_t later = index + 1; later < boxes.size(); ++later) {
            const ShotBox& over = boxes[later];
            const bool whole = Contains(over.bounds, onScreen, 0);
            const bool dim = over.text == nullptr && over.label == nullptr && over.alpha != 0xFF && whole;
            const bool modal = over.owner > entry.owner && Intersects(over.bounds, entry.bounds);
            if (dim || modal || (over.layer != entry.layer && whole)) {
                underCover = true;
                break;
            }
        }
        if (underCover) {
            continue;
        }
        LabelPixels ink = ReadLabel(text, entry.bounds);
        if (entry.label != nullptr) {
            ink.caret = CaretOver(boxes, *entry.label);
        }
        if (ink.coreX.size() < 4) {
            continue;
        }
        // A row a list shows only in part, scrolled to its edge.
        const UIBounds& clip = entry.clip;
        if (clip.right >= clip.left && !Contains(clip, ink.ink, 0)) {
            continue;
        }
        const std::string name = Describe(text, entry.bounds);
        // A label wholly off the screen (a bar sliding in) shows nothing to cut.
        if (ink.ink.right < 0 || ink.ink.bottom < 0 || ink.ink.left >= w || ink.ink.top >= h) {
            continue;
        }
        const std::int32_t offScreen =
            std::max({-ink.ink.left, -ink.ink.top, ink.ink.right - (w - 1), ink.ink.bottom - (h - 1)});
        if (offScreen > 0) {
            // A text sliding in or out crosses the edge on its way; one that
            // rests there is cut.
            if (still) {
                faults.push_back(name + ": its ink runs off the screen by " + std::to_string(offScreen) + " px");
            }
            continue;
        }
        if (ink.CutByBox(text.scrolls)) {
            faults.push_back(name + ": its ink is cut by its own box");
        }
        // Covered: the glyphs' cores do not show their own colour (which a
        // translucent label's never quite do). The rest is grouped by the
        // colour each was written in (a name and a goal line in one box),
        // and each group is read against its own ring.
        std::map<std::uint32_t, LabelPixels> groups;
        std::size_t hidden = 0;
        for (std::size_t i = 0; i < ink.coreX.size(); ++i) {
            const std::uint32_t seen = pixel(ink.coreX[i], ink.coreY[i]);
            if (!text.dimmed && !translucent && !NearColour(seen, ink.coreColour[i], 48)) {
                ++hidden;
                continue;
            }
            // A glyph's rim, where it is shown, is read with the glyph.
            if (ink.coreRim[i]) {
                continue;
            }
            groups[ink.coreColour[i]].AddCore(ink.coreX[i], ink.coreY[i], fullStrength ? ink.coreColour[i] : seen);
        }
        if (hidden * 10 > ink.coreX.size()) {
            std::ostringstream out;
            out << name << ": its ink is covered (" << (hidden * 100 / ink.coreX.size()) << "%)";
            faults.push_back(out.str());
            continue;
        }
        // The greyed text of a control that cannot be used is read as it
        // shows, in its grey where it is drawn, at the mark of large text:
        // it must look out of use and still say what it is.
        const double needed = text.fontSize >= 24 || text.greyed ? 3.0 : 4.5;
        double measured = needed;
        for (auto& [colour, group] : groups) {
            // A few anti-aliased pixels of a colour of their own are no text.
            if (group.coreX.size() < 8 || group.coreX.size() * 10 < ink.coreX.size()) {
                continue;
            }
            std::vector<double> lum;
            for (const std::uint32_t seen : group.coreColour) {
                lum.push_back(Luminance(seen));
            }
            std::nth_element(lum.begin(), lum.begin() + std::ptrdiff_t(lum.size() / 2), lum.end());
            group.touched = ink.touched;
            group.outlineWidth = ink.outlineWidth;
            // Only the edge along this group's own glyphs is theirs: a plain
            // line under an outlined one reads on what lies around it.
            for (std::size_t e = 0; e < ink.edgeX.size(); ++e) {
                if (Contains({group.ink.left - 2, group.ink.top - 2, group.ink.right + 2, group.ink.bottom + 2},
                             {ink.edgeX[e], ink.edgeY[e], ink.edgeX[e], ink.edgeY[e]}, 0)) {
                    group.edgeX.push_back(ink.edgeX[e]);
                    group.edgeY.push_back(ink.edgeY[e]);
                    group.edgeColour.push_back(ink.edgeColour[e]);
                }
            }
            group.caret = ink.caret;
            measured = std::min(measured, MeasuredContrast(text, entry.bounds, group, lum[lum.size() / 2], needed, shot,
                                                           width, height, true, fullStrength));
        }
        if (measured < needed) {
            std::ostringstream out;
            out.precision(2);
            out << std::fixed << name << ": its ink reads " << measured << ":1 on what lies under it, short of "
                << needed << ":1";
            faults.push_back(out.str());
        }
        // A puppet's text stands on the puppet's own picture, which is no box.
        if (entry.box == nullptr) {
            continue;
        }
        // Ink in an outline that is a ground of its own reads wherever its
        // ends run (a caption past its icon onto the bar).
        const bool ownGround = text.style == kTextOutline && ink.outlineWidth >= kLabelGroundOutline;
        if (!text.textOnly) {
            if (ownGround) {
                continue;
            }
            NamePlateEnds(EndsLeaveFlatPlate(text, entry.bounds, ink, shot, width, height), name, faults);
            continue;
        }
        // The plate: the last box drawn under the middle of the ink that is
        // not itself a bare label and is as tall as the ink (a gauge or a
        // rule under a line of text is no plate).
        const std::int32_t mx = (ink.ink.left + ink.ink.right) / 2;
        const std::int32_t my = (ink.ink.top + ink.ink.bottom) / 2;
        for (std::size_t before = index; before-- > 0;) {
            const ShotBox& under = boxes[before];
            if (BareText(under)) {
                continue;
            }
            if (mx < under.bounds.left || mx > under.bounds.right || my < under.bounds.top ||
                my > under.bounds.bottom || under.bounds.bottom - under.bounds.top < ink.ink.bottom - ink.ink.top) {
                continue;
            }
            if (!Contains(under.bounds, ink.ink, 0) && !PiecesHold(boxes, before, under.bounds, ink.ink)) {
                std::ostringstream out;
                out << name << ": its ink (" << ink.ink.left << "," << ink.ink.top << ")-(" << ink.ink.right << ","
                    << ink.ink.bottom << ") crosses its plate (" << under.bounds.left << "," << under.bounds.top
                    << ")-(" << under.bounds.right << "," << under.bounds.bottom << ")";
                faults.push_back(out.str());
            } else if (!ownGround && !OverItsTrough(boxes, before)) {
                NamePlateEnds(EndsLeaveFlatPlate(text, entry.bounds, ink, shot, width, height), name, faults);
            }
            break;
        }
    }
    return faults;
}

} // namespace Lumra::TestKit
