/*
 * Records box draws and puppet texts as they are reported, together with the render target they
 * went into, and later rebuilds from that list what the screen shows. The callbacks just append to
 * m_drawn; Boxes then starts at the screen's target, and Expand follows windows into their own
 * targets, carrying offset, clip and alpha along. The free functions take that result as `seen`
 * and merge it into a list of queued boxes. Recorded boxes are held by raw pointer and cast again
 * in Expand, so Boxes has to run while the drawn boxes still exist.
 */
#include "ui/testkit/DrawnShot.h"

#include "graphics/RenderTarget.h"
#include "graphics/Renderer.h"
#include "ui/ScreenBox.h"
#include "ui/StaticText.h"

#include <algorithm>
#include <memory>

namespace Lumra::TestKit {

// The watcher in place before is kept and put back by the destructor, so nested shots must end in
// the reverse order of their creation.
cDrawnShot::cDrawnShot() : m_before(DrawWatcher())
{
    DrawWatcher() = this;
}

cDrawnShot::~cDrawnShot()
{
    DrawWatcher() = m_before;
}

void cDrawnShot::BoxDrawn(cRenderer& renderer, const cRoot& box, std::int32_t left, std::int32_t top,
                          std::int32_t right, std::int32_t bottom, const cTexture* texture)
{
    // A box of alpha 0 (a scroll bar's resting frame) shows nothing.
    const auto* drawnBox = dynamic_cast<const cUIBoxWithFP*>(&box);
    if (drawnBox == nullptr || (drawnBox->GetDrawColor() >> 24) == 0) {
        return;
    }
    m_renderer = &renderer;
    Drawn drawn;
    // The bounds count from this target's corner, which need not be the screen's; Expand matches
    // on the target and shifts them.
    renderer.GetCurrentRenderTarget(&drawn.target);
    drawn.box.box = drawnBox;
    drawn.box.bounds = {left, top, right, bottom};
    drawn.box.alpha = drawnBox->GetDrawColor() >> 24;
    // A label's text pass, as against the picture under it; its text is
    // read now, as this draw shows it (a row may be drawn again with another).
    const auto* label = dynamic_cast<const cStaticText*>(drawnBox);
    // The text pass is known by its texture being the label's own text texture; another pass of
    // the same label is recorded without label or text.
    if (label != nullptr && texture != nullptr && texture == label->GetTextTexture()) {
        drawn.box.label = label;
        drawn.box.text = std::make_shared<const ShotText>(ReadShotText(*label, drawn.box.bounds));
        drawn.box.alpha = 0xFF;
    }
    m_drawn.push_back(std::move(drawn));
}

// Records a text that has no UI box: box.box stays null, and WithPuppetTexts tells these entries
// from box draws by that. Pixels that don't fill width x height exactly are dropped, as later
// readers index them by that size.
void cDrawnShot::PuppetTextDrawn(cRenderer& renderer, const std::vector<std::uint32_t>& pixels, std::int32_t width,
                                 std::int32_t height, std::int32_t left, std::int32_t top, std::int32_t right,
                                 std::int32_t bottom, int effect, std::uint32_t effectColour, std::int32_t fontSize,
                                 bool resampled, std::uint32_t tint, bool fading)
{
    if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height)) {
        return;
    }
    m_renderer = &renderer;
    Drawn drawn;
    renderer.GetCurrentRenderTarget(&drawn.target);
    drawn.box.bounds = {left, top, right, bottom};
    auto text = std::make_shared<ShotText>();
    text->texels = pixels;
    text->width = std::uint32_t(width);
    text->height = std::uint32_t(height);
    // The pixels carry the text's colours, drawn in the tint that fades them.
    text->tint = tint;
    text->fading = fading;
    text->fontSize = fontSize;
    text->resampled = resampled;
    text->style = effect == 1 ? kTextOutline : effect == 2 ? kTextShadow : kTextPlain;
    text->outline = effectColour;
    if (effect != 0) {
        text->outlines.push_back(effectColour);
    }
    drawn.box.text = std::move(text);
    m_drawn.push_back(std::move(drawn));
}

void cDrawnShot::QueueDrawing(cRenderer* renderer)
{
    if (renderer != nullptr) {
        m_renderer = renderer;
        renderer->GetCurrentRenderTarget(&m_screen);
    }
}

// Null when neither a queue nor a draw has been seen yet; Boxes then returns an empty list.
cRenderTarget* cDrawnShot::Screen() const
{
    cRenderTarget* screen = m_screen;
    if (screen == nullptr && m_renderer != nullptr) {
        m_renderer->GetCurrentRenderTarget(&screen);
    }
    return screen;
}

// Appends what was drawn into `target`, moved by (dx, dy), and puts a window's contents right
// after the window's box. The whole record is scanned at each level, so contents drawn before
// their window still land behind it. `window` is null at the screen level, where the queue gives
// the owner; deeper down the window's values hold.
void cDrawnShot::Expand(const cRenderTarget* target, std::int32_t dx, std::int32_t dy, const UIBounds& clip,
                        std::uint32_t alpha, const ShotBox* window, const std::vector<ShotBox>& queue, int depth,
                        std::vector<ShotBox>& out) const
{
    // Owner and layer of the queued box drawn last: a puppet it draws is drawn with it.
    std::int32_t owner = window != nullptr ? window->owner : 0;
    std::int32_t layer = window != nullptr ? window->layer : 0;
    std::uint32_t part = window != nullptr ? window->part : 0;
    bool aboveDims = window != nullptr && window->aboveDims;
    for (const Drawn& drawn : m_drawn) {
        if (drawn.target != target) {
            continue;
        }
        ShotBox box = drawn.box;
        box.bounds = {box.bounds.left + dx, box.bounds.top + dy, box.bounds.right + dx, box.bounds.bottom + dy};
        // Fades multiply through nested windows: a box of alpha 128 in a window of alpha 128 comes
        // out as 128 * 128 / 255 = 64.
        box.alpha = box.alpha * alpha / 0xFF;
        if (window == nullptr) {
            const auto queued = std::find_if(queue.begin(), queue.end(), [&](const ShotBox& entry) {
                return box.box != nullptr && entry.box == box.box;
            });
            if (queued != queue.end()) {
                owner = queued->owner;
                layer = queued->layer;
                part = queued->part;
                aboveDims = queued->aboveDims;
            }
        } else {
            // The bounds stay whole and the visible part is stored beside them, so a reader must
            // cut one by the other itself.
            box.clip = clip;
            box.window = window->box;
        }
        box.owner = owner;
        box.layer = layer;
        box.part = part;
        box.aboveDims = aboveDims;
        out.push_back(box);
        // What the window shows, drawn into its own target, a pixel a pixel.
        const auto* shown = dynamic_cast<const cWindow*>(box.box);
        cRenderTarget* inner = shown != nullptr ? shown->GetRenderTarget() : nullptr;
        std::uint32_t width = 0, height = 0;
        // Contents are shifted but not scaled, so the target must match the drawn size: left 10
        // and right 109 need a width of 100, both ends counting. The target and depth tests keep
        // windows that show themselves or each other from recursing without end.
        if (inner == nullptr || inner == target || depth >= 4 || !inner->GetSize(&width, &height) ||
            std::int32_t(width) != box.bounds.right - box.bounds.left + 1 ||
            std::int32_t(height) != box.bounds.bottom - box.bounds.top + 1) {
            continue;
        }
        UIBounds within = box.bounds;
        if (window != nullptr) {
            within = {std::max(within.left, clip.left), std::max(within.top, clip.top),
                      std::min(within.right, clip.right), std::min(within.bottom, clip.bottom)};
        }
        // The nested call keeps a pointer to this copy; one to the entry in `out` would dangle
        // once `out` grows.
        const ShotBox frame = box;
        Expand(inner, box.bounds.left, box.bounds.top, within, box.alpha, &frame, queue, depth + 1, out);
    }
}

std::vector<ShotBox> cDrawnShot::Boxes(const std::vector<ShotBox>& queue) const
{
    std::vector<ShotBox> out;
    cRenderTarget* screen = Screen();
    if (screen == nullptr) {
        return out;
    }
    // The clip given here is empty, but Expand doesn't read it while there is no window.
    Expand(screen, 0, 0, {0, 0, -1, -1}, 0xFF, nullptr, queue, 0, out);
    return out;
}

namespace {

// What `window` drew into its own target, one entry a box: the passes of a
// box drawn one after another (a label's picture, then its text) are one.
std::vector<ShotBox> ContentsOf(const cUIBoxWithFP* window, const std::vector<ShotBox>& seen)
{
    // `texts` runs parallel to `runs` and tells whether a run has had its text pass; from then on
    // picture passes no longer widen its bounds.
    std::vector<ShotBox> runs;
    std::vector<bool> texts;
    for (const ShotBox& drawn : seen) {
        if (drawn.window != window || drawn.box == nullptr) {
            continue;
        }
        // Just the last run is compared, so a box drawn again after another one starts a new run.
        if (runs.empty() || runs.back().box != drawn.box) {
            runs.push_back(drawn);
            runs.back().label = dynamic_cast<const cStaticText*>(drawn.box);
            texts.push_back(drawn.label != nullptr);
            continue;
        }
        ShotBox& run = runs.back();
        if (drawn.label != nullptr) {
            // A label stands where its text is drawn.
            run.bounds = drawn.bounds;
            run.text = drawn.text;
            texts.back() = true;
        } else if (!texts.back()) {
            // A picture's layers may be drawn apart from each other.
            run.bounds = {std::min(run.bounds.left, drawn.bounds.left), std::min(run.bounds.top, drawn.bounds.top),
                          std::max(run.bounds.right, drawn.bounds.right),
                          std::max(run.bounds.bottom, drawn.bounds.bottom)};
        }
    }
    std::vector<ShotBox> out;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Of several runs of one box the last is kept: A, B, A gives B, A.
        const bool later = std::any_of(runs.begin() + std::ptrdiff_t(i) + 1, runs.end(),
                                       [&](const ShotBox& run) { return run.box == runs[i].box; });
        if (!later) {
            out.push_back(runs[i]);
        }
    }
    return out;
}

// Replaces a window by its direct contents, and windows among those by theirs in turn. An entry
// that is no window, has no recorded contents or lies four levels deep is passed on as it is.
void PlaceWithContents(const ShotBox& entry, const std::vector<ShotBox>& seen, int depth, std::vector<ShotBox>& out)
{
    std::vector<ShotBox> contents;
    if (depth < 4 && dynamic_cast<const cWindow*>(entry.box) != nullptr) {
        contents = ContentsOf(entry.box, seen);
    }
    if (contents.empty()) {
        out.push_back(entry);
        return;
    }
    for (ShotBox& box : contents) {
        box.owner = entry.owner;
        box.layer = entry.layer;
        box.part = entry.part;
        box.aboveDims = entry.aboveDims;
        box.fade = false;
        PlaceWithContents(box, seen, depth + 1, out);
    }
}

} // namespace

std::vector<ShotBox> WithWindowContents(const std::vector<ShotBox>& queue, const std::vector<ShotBox>& seen)
{
    std::vector<ShotBox> out;
    out.reserve(queue.size());
    for (const ShotBox& entry : queue) {
        PlaceWithContents(entry, seen, 0, out);
    }
    return out;
}

std::vector<ShotBox> WithPuppetTexts(const std::vector<ShotBox>& boxes, const std::vector<ShotBox>& seen)
{
    // After which entry of `boxes` each puppet's text goes; none: first.
    std::vector<std::vector<ShotBox>> after(boxes.size() + 1);
    // One more than the index of the box drawn last, 0 while none has matched. With boxes A, B and
    // seen A, t, B, u, text t goes to after[1] and u to after[2], giving A, t, B, u.
    std::size_t last = 0;
    for (const ShotBox& drawn : seen) {
        if (drawn.box != nullptr) {
            // Searched from the end, so a box listed twice takes its later place. One not in
            // `boxes` leaves `last` as it was, and the text joins the match before it.
            for (std::size_t i = boxes.size(); i-- > 0;) {
                if (boxes[i].box == drawn.box) {
                    last = i + 1;
                    break;
                }
            }
            continue;
        }
        if (drawn.text == nullptr) {
            continue;
        }
        ShotBox text = drawn;
        // With no box before it, the text keeps the owner, layer and part it came with.
        if (last > 0) {
            const ShotBox& with = boxes[last - 1];
            text.owner = with.owner;
            text.layer = with.layer;
            text.part = with.part;
            text.aboveDims = with.aboveDims;
        }
        after[last].push_back(std::move(text));
    }
    std::vector<ShotBox> out(after[0]);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        out.push_back(boxes[i]);
        out.insert(out.end(), after[i + 1].begin(), after[i + 1].end());
    }
    return out;
}

} // namespace Lumra::TestKit
