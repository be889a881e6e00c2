/*
 * Plays scripted events into the window state, one queued list a Pump, and keeps the client size
 * there too. Once the state has quit, Pump answers false and leaves the remaining lists queued.
 */
#include "platform/HeadlessWindow.h"

namespace Lumra {

bool cHeadlessAPI::Create(std::uint32_t width, std::uint32_t height)
{
    // The size is stored even when createResult makes the call fail.
    m_state.SetClientSize(width, height);
    return createResult;
}

int cHeadlessAPI::SetWindowSize(std::uint32_t width, std::uint32_t height)
{
    m_state.SetClientSize(width, height);
    return 1;
}

bool cHeadlessAPI::GetClientSize(std::uint32_t& width, std::uint32_t& height) const
{
    width = m_state.ClientWidth();
    height = m_state.ClientHeight();
    return true;
}

bool cHeadlessAPI::Pump()
{
    if (m_state.quit) {
        return false;
    }
    // m_pumps counts only pumps that returned true: with m_closeAfter 2, the third call applies
    // the close, ahead of that frame's own events.
    if (m_closeAfter >= 0 && m_pumps >= m_closeAfter) {
        m_state.Apply(WindowEvent::Close());
    }
    m_state.Advance();
    if (!m_frames.empty()) {
        for (const WindowEvent& event : m_frames.front()) {
            m_state.Apply(event);
        }
        m_frames.pop_front();
    }
    if (m_state.quit) {
        return false;
    }
    ++m_pumps;
    return true;
}

} // namespace Lumra
