/*
 * Logs window calls as text and feeds scripted mouse input to the window state, one entry a Pump.
 * Pump itself is only counted, not logged, and answers false for good once quit is set.
 */
#include "platform/RecordingWindow.h"

#include <string>

namespace Lumra {

bool cRecordingAPI::Create(std::uint32_t width, std::uint32_t height)
{
    m_calls.push_back("Create " + std::to_string(width) + " " + std::to_string(height));
    return createResult;
}

bool cRecordingAPI::Pump()
{
    if (m_state.quit) {
        return false;
    }
    // With m_closeAfter 0 the first Pump already fails; the closing Pump is not counted and takes
    // no mouse entry.
    if (m_closeAfter >= 0 && m_pumps >= m_closeAfter) {
        m_state.quit = true;
        return false;
    }
    ++m_pumps;
    m_state.Advance();
    if (!m_mouse.empty()) {
        const MouseInput input = m_mouse.front();
        m_mouse.pop_front();
        // An entry without a button message moves only the cursor and keeps the code that Advance
        // left.
        if (input.code != kMouseNoMessage) {
            m_state.SetCode(input.code);
        }
        m_state.SetCursor(input.x, input.y);
    }
    return true;
}

int cRecordingAPI::SetWindowSize(std::uint32_t width, std::uint32_t height)
{
    m_calls.push_back("SetWindowSize " + std::to_string(width) + " " + std::to_string(height));
    return 1;
}

int cRecordingAPI::Release()
{
    m_calls.push_back("Release");
    return 0;
}

void cRecordingAPI::SetMouseScale(float scale)
{
    // std::to_string writes six decimals, so a scale of 0.5 is logged as "SetMouseScale 0.500000".
    m_calls.push_back("SetMouseScale " + std::to_string(scale));
    m_state.scale = scale;
}

void cRecordingAPI::SetMouseOffset(std::int32_t x, std::int32_t y)
{
    m_calls.push_back("SetMouseOffset " + std::to_string(x) + " " + std::to_string(y));
    m_state.offsetX = x;
    m_state.offsetY = y;
}

bool cRecordingAPI::Close()
{
    m_calls.push_back("Close");
    m_state.quit = true;
    return true;
}

} // namespace Lumra
