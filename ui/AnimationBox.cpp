/*
 * Plays a list of images by elapsed time and hands out the current one as a textured quad. Each
 * added frame takes its size and cull mode from the image source, or the box's own size when there
 * is none. ProcessInput moves m_current along the list, and the size and vertex getters read
 * whichever frame it names. Create comes first, as it drops the frames and rewinds; blend style
 * and cull mode reach only frames already in the list.
 */
#include "ui/AnimationBox.h"

namespace Lumra {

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
    return true;
}

bool cAnimationBox::AddFrame(const std::u16string& image, std::uint32_t delay)
{
    AnimationFrame frame;
    frame.image = image;
    frame.delay = delay;
    frame.width = m_width;
    frame.height = m_height;
    if (m_source) {
        // The frame is pushed only after this lookup, so an image that fails to load leaves the
        // list as it was.
        if (!m_source->GetImageSize(image, frame.width, frame.height)) {
            return false;
        }
        frame.cullMode = m_source->GetCullMode();
    }
    m_frames.push_back(std::move(frame));
    return true;
}

bool cAnimationBox::SetImage(const std::u16string& image)
{
    // The first picture gets delay 0, which ProcessInput never steps past, so it stays on show.
    if (m_frames.empty()) {
        return AddFrame(image, 0);
    }
    // Sizes go into locals first: a failed lookup leaves frame 0 whole. Its delay, cull mode and
    // blend style are kept in either case.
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

bool cAnimationBox::SetFrameSize(std::size_t index, int width, int height)
{
    AnimationFrame* frame = GetFrame(index);
    if (!frame) {
        return false;
    }
    frame->width = width;
    frame->height = height;
    return true;
}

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
    // A centred 100 x 40 frame with pivot (10, 5) gives left = -50 - 10 = -60 and top = 20 + 5 =
    // 25, so the quad spans x -60 to 40 and y 25 down to -15.
    left -= static_cast<float>(m_pivotX);
    top += static_cast<float>(m_pivotY);
    out[0] = {left, top, 0, 0};
    out[1] = {left + w, top, 1, 0};
    out[2] = {left, top - h, 0, 1};
    out[3] = {left + w, top - h, 1, 1};
    return true;
}

bool cAnimationBox::AppendFrameVertices(std::vector<BoxVertex>& out) const
{
    BoxVertex quad[4];
    if (!GetFrameVertices(quad)) {
        return false;
    }
    // The triangles share the diagonal from top-right to bottom-left and wind the same way, so one
    // cull mode fits both.
    out.insert(out.end(), {quad[0], quad[1], quad[2], quad[2], quad[1], quad[3]});
    return true;
}

bool cAnimationBox::ProcessInput(std::uint32_t elapsedMs)
{
    if (!m_enabled || !m_playing || m_frames.empty()) {
        return true;
    }
    m_elapsed += elapsedMs;
    // A long step may cross several frames. With looping delays 100 and 50, 170 ms from frame 0
    // leaves 70 on frame 1, then 20 back on frame 0.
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
            // The last frame stays current after the end; a temporary box also hides itself.
            m_playing = false;
            if (m_temporary) {
                m_visible = false;
            }
        }
    }
    return true;
}

bool cAnimationBox::SetBlendStyle(int style)
{
    for (AnimationFrame& frame : m_frames) {
        frame.blendStyle = style;
    }
    return true;
}

void cAnimationBox::SetCullMode(int mode)
{
    for (AnimationFrame& frame : m_frames) {
        frame.cullMode = mode;
    }
}

} // namespace Lumra
