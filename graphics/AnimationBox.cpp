/*
 * Plays a list of image frames, and either hands drawing to on-screen views or supplies textured
 * corners for the current frame. AddFrame asks the image source for a view; without one, a frame
 * is only a record of its size and drawing state. Playback advances through one of two
 * ProcessInput overloads: one adds up elapsed milliseconds in m_elapsed, the other compares the
 * clock with m_nextChange, which Play sets. Most setters store a value in the box and then pass it
 * to the views that exist, while vertices are worked out on request from the stored values.
 */
#include "graphics/AnimationBox.h"

#include "framework/GameClock.h"

namespace Lumra {

namespace {

// Depth given by Create to a box whose source makes views; other boxes keep the depth they had.
constexpr int kControlDepth = 1000;

} // namespace

// Compares the text after the last dot, and case matters: "a.xml" matches and "a.XML" does not. A
// name without a dot is compared whole, so plain "xml" matches too.
bool IsFrameLayout(std::u16string_view file)
{
    const std::size_t dot = file.rfind(u'.');
    const std::u16string_view extension = dot == std::u16string_view::npos ? file : file.substr(dot + 1);
    return extension == u"xml";
}

// Keeps the trailing separator, so folder and file name joined give the input back: "ui/box/a.xml"
// splits into "ui/box/" and "a.xml". The result points into the caller's characters and must not
// outlive them.
std::u16string_view FrameFolder(std::u16string_view file)
{
    const std::size_t slash = file.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? std::u16string_view() : file.substr(0, slash + 1);
}

std::u16string_view FrameFileName(std::u16string_view file)
{
    return file.substr(FrameFolder(file).size());
}

// Drops the old frames and rewinds playback, but leaves position, pivot, rotation and scale as
// they were. The source may be null; otherwise it must stay alive, because later AddFrame and
// SetImage calls use it. The width and height are the starting size of each added frame.
bool cAnimationBox::Create(cImageSource* source, int width, int height)
{
    m_source = source;
    m_width = width;
    m_height = height;
    m_frames.clear();
    m_current = 0;
    m_elapsed = 0;
    m_loop = true;
    m_playing = true;
    if (source && source->MakesFrameViews()) {
        m_depth = kControlDepth;
    }
    return true;
}

// Needs a frame that has a view. If either call fails, the recorded size stays as it was.
bool cAnimationBox::LoadFrame(AnimationFrame& frame, const std::u16string& image)
{
    cAnimationFrameView& view = *frame.view;
    if (!view.SetCenterOrigin(m_centerOrigin) || !view.Load(image)) {
        return false;
    }
    frame.width = view.GetWidth();
    frame.height = view.GetHeight();
    return true;
}

// A frame with a view takes its size from the loaded image, a frame without one takes it from the
// source's measurement, and with no source the box's own size stands. A failed measurement returns
// before the frame is listed.
bool cAnimationBox::AddFrame(const std::u16string& image, std::uint32_t delay)
{
    AnimationFrame frame;
    frame.image = image;
    frame.delay = delay;
    frame.width = m_width;
    frame.height = m_height;
    if (std::unique_ptr<cAnimationFrameView> view = m_source ? m_source->MakeFrameView() : nullptr) {
        // An on-screen frame stays listed even when its image fails.
        frame.view = std::move(view);
        m_frames.push_back(std::move(frame));
        // The local frame has been moved from, so the work continues on the listed one. An empty
        // image name skips loading and keeps the box's size.
        AnimationFrame& added = m_frames.back();
        if (!image.empty() && !LoadFrame(added, image)) {
            return false;
        }
        return added.view->Place(*this);
    }
    if (m_source) {
        if (!m_source->GetImageSize(image, frame.width, frame.height)) {
            return false;
        }
        frame.cullMode = m_source->GetCullMode();
    }
    m_frames.push_back(std::move(frame));
    return true;
}

// Replaces the image of the first frame only and keeps its delay; an empty box gains a frame with
// delay 0. With a view, the new name is stored even if loading fails. Without one, the size is
// measured into locals first, so a failure leaves the frame untouched.
bool cAnimationBox::SetImage(const std::u16string& image)
{
    if (m_frames.empty()) {
        return AddFrame(image, 0);
    }
    if (m_frames[0].view) {
        m_frames[0].image = image;
        return LoadFrame(m_frames[0], image);
    }
    int width = m_width;
    int height = m_height;
    if (m_source && !m_source->GetImageSize(image, width, height)) {
        return false;
    }
    m_frames[0].image = image;
    m_frames[0].width = width;
    m_frames[0].height = height;
    return true;
}

const AnimationFrame* cAnimationBox::GetFrame(std::size_t index) const
{
    return index < m_frames.size() ? &m_frames[index] : nullptr;
}

// The pointer goes into the vector, so adding a frame or calling Create can invalidate it. An
// index past the end gives null.
AnimationFrame* cAnimationBox::GetFrame(std::size_t index)
{
    return index < m_frames.size() ? &m_frames[index] : nullptr;
}

int cAnimationBox::GetFrameWidth() const
{
    const AnimationFrame* frame = GetFrame(m_current);
    return frame ? frame->width : 0;
}

int cAnimationBox::GetFrameHeight() const
{
    const AnimationFrame* frame = GetFrame(m_current);
    return frame ? frame->height : 0;
}

// The new size is recorded before the view is asked, so it stands even when the view refuses it.
bool cAnimationBox::SetFrameSize(std::size_t index, int width, int height)
{
    AnimationFrame* frame = GetFrame(index);
    if (!frame) {
        return false;
    }
    frame->width = width;
    frame->height = height;
    return !frame->view || frame->view->SetSize(width, height);
}

// Covers size, origin, pivot and flip only; position, rotation and scale are not applied. A
// centred 100 by 40 frame with pivot (10, 5) has left = -50 - 10 = -60 and top = 20 + 5 = 25, so
// it spans x from -60 to 40 and y from 25 down to -15.
bool cAnimationBox::GetFrameVertices(BoxVertex (&out)[4]) const
{
    const AnimationFrame* frame = GetFrame(m_current);
    if (!frame) {
        return false;
    }
    const float w = static_cast<float>(frame->width);
    const float h = static_cast<float>(frame->height);
    // Image pixels run downward; box space runs upward. The pivot is the
    // image point (from the centre or the top-left) that lands on the origin.
    float left = m_centerOrigin ? -w / 2 : 0.0f;
    float top = m_centerOrigin ? h / 2 : 0.0f;
    left -= static_cast<float>(m_pivotX);
    top += static_cast<float>(m_pivotY);
    // Flipping swaps the horizontal texture coordinates and leaves the corners in place.
    const float u0 = frame->flipped ? 1.0f : 0.0f;
    const float u1 = 1.0f - u0;
    // The order is top-left, top-right, bottom-left, bottom-right; AppendFrameVertices depends on
    // it.
    out[0] = {left, top, u0, 0};
    out[1] = {left + w, top, u1, 0};
    out[2] = {left, top - h, u0, 1};
    out[3] = {left + w, top - h, u1, 1};
    return true;
}

bool cAnimationBox::AppendFrameVertices(std::vector<BoxVertex>& out) const
{
    BoxVertex quad[4];
    if (!GetFrameVertices(quad)) {
        return false;
    }
    // Two triangles, 0-1-2 and 2-1-3, share a diagonal and wind the same way, so culling treats
    // both alike.
    out.insert(out.end(), {quad[0], quad[1], quad[2], quad[2], quad[1], quad[3]});
    return true;
}

// Time beyond a frame's delay carries over, so one long step can pass several frames. With looping
// delays of 100 and 50, a step of 170 from the start leaves 70 on the second frame, then 20 back
// on the first.
bool cAnimationBox::ProcessInput(std::uint32_t elapsedMs)
{
    if (!m_enabled || !m_playing || m_frames.empty()) {
        return true;
    }
    m_elapsed += elapsedMs;
    while (m_playing && m_current < m_frames.size() && m_elapsed >= m_frames[m_current].delay) {
        if (m_frames[m_current].delay == 0) {
            break; // a zero delay would spin forever
        }
        m_elapsed -= m_frames[m_current].delay;
        if (m_current + 1 < m_frames.size()) {
            ++m_current;
        } else if (m_loop) {
            m_current = 0;
        } else {
            // The last frame stays current when playback ends, and clearing m_playing also ends
            // the loop.
            m_playing = false;
            if (m_temporary) {
                m_visible = false;
            }
        }
    }
    return true;
}

// The style is not kept in the box, so frames added later do not get it. The first view to refuse
// ends the loop, leaving later frames with their old style.
bool cAnimationBox::SetBlendStyle(int style)
{
    for (AnimationFrame& frame : m_frames) {
        frame.blendStyle = style;
        if (frame.view && !frame.view->SetBlendStyle(style)) {
            return false;
        }
    }
    return true;
}

void cAnimationBox::Play()
{
    m_current = 0;
    m_visible = true;
    m_playing = true;
    m_nextChange = timeGetTime() + (m_frames.empty() ? 0 : m_frames[0].delay);
}

// Keeps the current frame; only a temporary box is hidden as well.
void cAnimationBox::Stop()
{
    m_playing = false;
    if (m_temporary) {
        m_visible = false;
    }
}

// Events go to the view of every frame, not just the current one, and before the playing check, so
// a stopped box still receives them. A disabled box passes on nothing.
bool cAnimationBox::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    for (AnimationFrame& frame : m_frames) {
        if (frame.view && !frame.view->ProcessInput(events, count)) {
            return false;
        }
    }
    if (!m_playing || m_frames.empty()) {
        return true;
    }
    const std::uint32_t now = timeGetTime();
    // Unsigned clock: the change is due once it is earlier than now.
    if (std::int32_t(m_nextChange - now) >= 0) {
        // The signed difference survives the clock's wrap: a change at 0x10 seen from 0xFFFFFFF0
        // is 32 ms ahead and still waits. A difference of 0 waits too.
        return true;
    }
    if (m_current + 1 < m_frames.size() || m_loop) {
        // Moves at most one frame per call and sets the next deadline from now, so late time is
        // not made up as it is in the elapsed-time overload.
        m_current = (m_current + 1) % m_frames.size();
        m_nextChange = now + m_frames[m_current].delay;
    } else {
        m_playing = false;
        if (m_temporary) {
            SetVisible(false);
        }
    }
    return true;
}

// A frame without a view counts as success; false comes only from a view that failed.
bool cAnimationBox::Render()
{
    if (!m_visible) {
        return true;
    }
    cAnimationFrameView* view = ViewOf(m_current);
    return view == nullptr || view->Render();
}

bool cAnimationBox::Draw()
{
    if (!m_visible) {
        return true;
    }
    cAnimationFrameView* view = ViewOf(m_current);
    return view == nullptr || view->Draw();
}

// Null means either an index past the end or a frame without a view. The text methods below turn
// it into false or 0.
cAnimationFrameView* cAnimationBox::ViewOf(std::size_t n) const
{
    return n < m_frames.size() ? m_frames[n].view.get() : nullptr;
}

// GetFrameVertices reads the stored flag, so frames without a view follow the change as well.
void cAnimationBox::SetCenterOrigin(bool centre)
{
    m_centerOrigin = centre;
    for (AnimationFrame& frame : m_frames) {
        if (frame.view) {
            frame.view->SetCenterOrigin(centre);
        }
    }
}

bool cAnimationBox::SetColor(std::uint32_t colour)
{
    m_colour = colour;
    for (AnimationFrame& frame : m_frames) {
        if (frame.view) {
            frame.view->SetColor(colour);
        }
    }
    return true;
}

void cAnimationBox::SetDepth(int depth)
{
    m_depth = depth;
    for (AnimationFrame& frame : m_frames) {
        if (frame.view) {
            frame.view->SetDepth(depth);
        }
    }
}

bool cAnimationBox::SetPivot(int x, int y)
{
    m_pivotX = x;
    m_pivotY = y;
    for (AnimationFrame& frame : m_frames) {
        if (frame.view) {
            frame.view->SetPivot(x, y);
        }
    }
    return true;
}

// The box keeps the new position even if a view refuses it, and the views after that one are not
// moved. SetRotation and SetScale work the same way.
bool cAnimationBox::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
    for (AnimationFrame& frame : m_frames) {
        if (frame.view && !frame.view->SetPosition(x, y)) {
            return false;
        }
    }
    return true;
}

bool cAnimationBox::SetRotation(float radians)
{
    m_rotation = radians;
    for (AnimationFrame& frame : m_frames) {
        if (frame.view && !frame.view->SetRotation(radians)) {
            return false;
        }
    }
    return true;
}

bool cAnimationBox::SetScale(float sx, float sy)
{
    m_scaleX = sx;
    m_scaleY = sy;
    for (AnimationFrame& frame : m_frames) {
        if (frame.view && !frame.view->SetScale(sx, sy)) {
            return false;
        }
    }
    return true;
}

// Toggles each frame's own flag, so a second call restores the first state. Frames added
// afterwards do not take part in earlier flips.
bool cAnimationBox::FlipHorizontal()
{
    for (AnimationFrame& frame : m_frames) {
        frame.flipped = !frame.flipped;
        if (frame.view && !frame.view->FlipHorizontal()) {
            return false;
        }
    }
    return true;
}

bool cAnimationBox::LoadFrameFont(std::size_t n, const std::string& name, int size)
{
    cAnimationFrameView* view = ViewOf(n);
    return view && view->LoadFont(name, size);
}

bool cAnimationBox::DrawFrameTextW(std::size_t n, int x, int y, std::u16string_view text, std::uint32_t colour,
                                   bool replace)
{
    cAnimationFrameView* view = ViewOf(n);
    return view && view->DrawTextW(x, y, text, colour, replace);
}

bool cAnimationBox::DrawFrameTextA(std::size_t n, int x, int y, std::string_view text, std::uint32_t colour,
                                   bool replace)
{
    cAnimationFrameView* view = ViewOf(n);
    return view && view->DrawTextA(x, y, text, colour, replace);
}

bool cAnimationBox::EraseFrameText(std::size_t n)
{
    cAnimationFrameView* view = ViewOf(n);
    return view && view->EraseText();
}

int cAnimationBox::MeasureFrameTextA(std::size_t n, std::string_view text)
{
    cAnimationFrameView* view = ViewOf(n);
    return view ? view->MeasureTextA(text) : 0;
}

int cAnimationBox::MeasureFrameText(std::size_t n, std::u16string_view text)
{
    cAnimationFrameView* view = ViewOf(n);
    return view ? view->MeasureText(text) : 0;
}

int cAnimationBox::GetFrameLineHeight(std::size_t n)
{
    cAnimationFrameView* view = ViewOf(n);
    return view ? view->GetLineHeight() : 0;
}

bool cAnimationBox::SetFrameFontSize(std::size_t n, int size)
{
    cAnimationFrameView* view = ViewOf(n);
    return view && view->SetFontSize(size);
}

int cAnimationBox::GetFrameFontSize(std::size_t n) const
{
    const cAnimationFrameView* view = ViewOf(n);
    return view ? view->GetFontSize() : 0;
}

// Changes only the frame records and tells no view. A frame added later without a view takes the
// source's mode instead.
void cAnimationBox::SetCullMode(int mode)
{
    for (AnimationFrame& frame : m_frames) {
        frame.cullMode = mode;
    }
}

} // namespace Lumra
