#pragma once

// What every screenshot asks of the labels it shows, measured on the shot's
// own pixels: a label's ink stands out from what lies around its glyphs
// (relative luminance, 4.5:1; 3:1 for titles of 24 px and more), is not
// covered by a box drawn over it, is not cut by its own box (a scrolling
// view's head and foot aside) or the screen, and stays on the plate it sits
// on (the last box drawn under its middle; a gauge's fill and its trough,
// their caps between them or not, are one). Outlined text is read against
// what lies around its outline, unless the outline stands two solid pixels
// wide beside most of the glyphs' edge: then it is a ground of its own and
// the ink is read against it, in the colour it was drawn in. A line drawn
// plain after it is read against what lies around that line; a text
// field's caret is neither ink
// nor what lies around it. What the fade between screens lies over is
// hidden, not covered. In a run of frames a text in motion (sliding,
// fading, zooming) is cut by the screen only at rest and is read at its
// full strength.
//
// A greyed control's text (a disabled button, a greyed list row) is read in
// the grey it shows where it is drawn, at 3:1: out of use, still legible.

#include "ui/UIManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cStaticText;

namespace TestKit {

// A text as it was drawn: its pixels and what the check asks of them.
struct ShotText {
    // width x height ARGB, row 0 on top, stretched over the box's bounds.
    std::vector<std::uint32_t> texels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The colour the pixels are drawn in; alpha below 255 is translucent.
    std::uint32_t tint = 0xFFFFFFFFu;
    std::int32_t fontSize = 0;
    // The outline or shadow composed in (eTextStyle) and its colours.
    std::int32_t style = 0;
    std::uint32_t outline = 0xFF000000u;
    std::vector<std::uint32_t> outlines;
    // Only the text is drawn, no picture of the box's own under it.
    bool textOnly = true;
    // A scrolling view whose text runs on past its box.
    bool scrolls = false;
    // Drawn other than a texel a pixel (a puppet's text moved by a fraction
    // of a pixel or scaled): its glyphs show blurred, never their own colour.
    bool resampled = false;
    // Its alpha is on its way somewhere (a puppet's text its colour keys
    // fade): in motion however the frames around it show it.
    bool fading = false;
    // A disabled box's text, and whether it is meant to grey with it.
    bool dimmed = false;
    bool greyed = false;
};

// The text of a label as it is about to be drawn in `at`.
ShotText ReadShotText(const cStaticText& label, const UIBounds& at);

// How the checks read a label's text pixels: from its texture (the default,
// when empty), or through a test reading frame after frame that remembers
// them while the texture stands still.
using ShotTextPixelsReader = std::function<std::vector<std::uint32_t>(const cStaticText& label)>;
ShotTextPixelsReader& ShotTextPixels();
std::vector<std::uint32_t> ReadShotTextPixels(const cStaticText& label);

// One box of the frame as it will be drawn, in drawing order.
struct ShotBox {
    // Null for a puppet's text.
    const cUIBoxWithFP* box = nullptr;
    const cStaticText* label = nullptr;
    // On the logical screen, inclusive.
    UIBounds bounds;
    std::int32_t owner = 0;
    std::int32_t layer = 0;
    // The part of the frame it was queued for, and whether it stands above
    // every dim (cUIManager::QueueEntry).
    std::uint32_t part = 0;
    bool aboveDims = false;
    // The alpha it shows with (a window's fading its contents too).
    std::uint32_t alpha = 0xFF;
    // The text drawn, for a label's text or a puppet's; null for a box.
    std::shared_ptr<const ShotText> text;
    // Drawn into a window: what of the screen the window shows it in.
    UIBounds clip{0, 0, -1, -1};
    // Drawn into a window's own target: that window (the innermost).
    const cUIBoxWithFP* window = nullptr;
    // The fade to or from a colour between screens: what lies under it is
    // hidden while it runs (the player sees the fade), not covered.
    bool fade = false;
};

// Whether the fade between screens is drawn after boxes[index], over the
// whole of what of it the `width` x `height` screen shows: hidden while the
// fade runs.
bool UnderTheFade(const std::vector<ShotBox>& boxes, std::size_t index, std::uint32_t width, std::uint32_t height);

// The queue about to be drawn (call before cUIManager::Render empties it).
std::vector<ShotBox> SnapshotQueue(const cUIManager& ui);

// The contrast of two colours (0xRRGGBB) by their relative luminance, 1..21.
double ContrastRatio(std::uint32_t a, std::uint32_t b);

// Where a label drawn in `at` has its glyphs' cores on the screen, as the
// check reads them; right < left for none.
UIBounds LabelInk(const cStaticText& label, const UIBounds& at);

// A label's own text, with no picture of its own under it.
bool BareText(const ShotBox& entry);

// Whether a text drawn in `at` stands in an outline two solid pixels wide
// beside most of its glyphs' edge: a ground of its own, which it reads on
// wherever it stands.
bool OutlineIsItsOwnGround(const ShotText& text, const UIBounds& at);

// Whether the frame before (`before`, its boxes) drew the text of `entry`
// where and as strong as this one does. One that moved, came or changed its
// alpha since is in motion: a bar sliding in, a text fading or zooming.
// With no frame before known (a shot of its own) everything stands still.
bool StandsStill(const std::vector<ShotBox>* before, const ShotBox& entry);

// One line per fault found; `width` x `height` ARGB pixels, row 0 on top.
// `before`: the boxes of the frame shown just before it, where the frame is
// one of a run (a window's frames). A text that moved, came or changed its
// alpha since is in motion: it is cut by the screen's edge only at rest, and
// read at its ink's full strength while it fades. Null: the frame stands
// alone, and everything in it at rest. `only`, when given, picks the boxes
// read (by index), the others still standing around them as drawn.
std::vector<std::string> CheckLabels(const std::vector<ShotBox>& boxes, const std::vector<std::uint32_t>& shot,
                                     std::uint32_t width, std::uint32_t height,
                                     const std::vector<ShotBox>* before = nullptr,
                                     const std::function<bool(std::size_t index)>& only = {});

// A text of a frame and the contrast its fill reaches against what lies
// around the whole of it, its outline or shadow taken for text: what a
// player reads it on, with none of the check's allowances (an outline, a
// greyed control).
struct TextReading {
    UIBounds bounds;
    // Its glyphs' cores on the screen.
    UIBounds ink;
    std::int32_t fontSize = 0;
    double contrast = 21.0;
    // The colour its glyphs show in (0xRRGGBB), of the colour that reads least.
    std::uint32_t colour = 0;
};

// Every text of the frame whose ink lies on the screen, in drawing order.
std::vector<TextReading> ReadTexts(const std::vector<ShotBox>& boxes, const std::vector<std::uint32_t>& shot,
                                   std::uint32_t width, std::uint32_t height);

// The lowest contrast of the texts whose ink lies wholly within `area`; 0
// when there is none, so a text looked for and not found fails as unread.
double LowestContrastWithin(const std::vector<TextReading>& texts, const UIBounds& area);

// The lowest contrast of the texts drawn in exactly `box` (a label's own
// bounds), not of those under or over it; 0 when there is none.
double LowestContrastOf(const std::vector<TextReading>& texts, const UIBounds& box);

} // namespace TestKit
} // namespace Lumra
