#pragma once

#include "framework/Root.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

// What the application loop asks of a renderer around each frame; the full
// renderer interface builds on it.
class cRenderHook : public cRoot {
public:
    virtual bool Initialize(std::uint32_t width, std::uint32_t height) = 0;
    virtual bool Release() = 0;
    virtual bool BeginFrame() = 0;
    virtual bool EndFrame() = 0;
    // Shows the finished frame.
    virtual bool Present() = 0;
};

// Draws nothing and never fails.
class cNullRenderHook : public cRenderHook {
public:
    bool Initialize(std::uint32_t, std::uint32_t) override { return true; }
    bool Release() override { return true; }
    bool BeginFrame() override { return true; }
    bool EndFrame() override { return true; }
    bool Present() override { return true; }
};

// Records each call as a line ("BeginFrame"); a frame can be made to fail.
class cRecordingRenderHook : public cRenderHook {
public:
    bool Initialize(std::uint32_t width, std::uint32_t height) override;
    bool Release() override;
    bool BeginFrame() override;
    bool EndFrame() override;
    bool Present() override;

    const std::vector<std::string>& Calls() const { return m_calls; }
    bool initializeResult = true;
    bool beginFrameResult = true;

private:
    std::vector<std::string> m_calls;
};

} // namespace Lumra
