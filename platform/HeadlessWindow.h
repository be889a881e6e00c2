#pragma once

#include "platform/StateWindow.h"

#include <deque>
#include <string>
#include <vector>

namespace Lumra {

// A window without a display, fed by scripted events: each Pump starts a new
// frame and applies the next queued frame's events, exactly as the SDL2
// window applies what happened since the last frame.
class cHeadlessAPI : public cStateAPI {
public:
    bool Create(std::uint32_t width, std::uint32_t height) override;
    bool Pump() override;
    int SetWindowSize(std::uint32_t width, std::uint32_t height) override;
    int Release() override { return 0; }
    int GetLanguage() override { return language; }
    bool GetClientSize(std::uint32_t& width, std::uint32_t& height) const override;
    const cWindowState* InputState() const override { return &m_state; }

    // The events of one frame; frames without a script have none.
    void QueueFrame(std::vector<WindowEvent> events) { m_frames.push_back(std::move(events)); }
    // A close request arrives with the frame after this many pumps
    // (negative: never).
    void CloseAfterPumps(int pumps) { m_closeAfter = pumps; }
    int Pumps() const { return m_pumps; }

    std::string CreateFailure() const override { return createResult ? std::string() : createFailure; }

    int language = 0;
    bool createResult = true;
    // The reason a failed Create gives.
    std::string createFailure;

private:
    std::deque<std::vector<WindowEvent>> m_frames;
    int m_pumps = 0;
    int m_closeAfter = -1;
};

} // namespace Lumra
