#pragma once

#include "platform/StateWindow.h"

#include <deque>
#include <string>
#include <vector>

namespace Lumra {

// A window for tests: every call is recorded as a line ("Create 1280 720"),
// and scripted mouse input arrives one entry per Pump, as if the user did it
// between two frames.
class cRecordingAPI : public cStateAPI {
public:
    struct MouseInput {
        std::int32_t code; // a button state code; kMouseNoMessage moves only
        std::int32_t x;
        std::int32_t y;
    };

    bool Create(std::uint32_t width, std::uint32_t height) override;
    bool Pump() override;
    int SetWindowSize(std::uint32_t width, std::uint32_t height) override;
    int Release() override;
    void SetMouseScale(float scale) override;
    void SetMouseOffset(std::int32_t x, std::int32_t y) override;
    int GetLanguage() override { return language; }
    bool Close() override;

    // Script: input delivered by the next Pumps, and a close request after a
    // number of successful Pumps (negative: never).
    void QueueMouse(MouseInput input) { m_mouse.push_back(input); }
    void CloseAfterPumps(int pumps) { m_closeAfter = pumps; }

    const std::vector<std::string>& Calls() const { return m_calls; }
    int Pumps() const { return m_pumps; }

    bool createResult = true;
    int language = 0;

private:
    std::deque<MouseInput> m_mouse;
    std::vector<std::string> m_calls;
    int m_pumps = 0;
    int m_closeAfter = -1;
};

} // namespace Lumra
