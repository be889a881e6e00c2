#pragma once

#include "platform/Window.h"

namespace Lumra {

// A window that shows nothing and receives no input: the game runs headless
// until something calls Close.
class cNullAPI : public cAPI {
public:
    bool Create(std::uint32_t, std::uint32_t) override { return true; }
    bool Pump() override
    {
        if (m_state.quit) {
            return false;
        }
        m_state.Advance();
        return true;
    }
    int SetWindowSize(std::uint32_t, std::uint32_t) override { return 1; }
    int Release() override { return 0; }
    bool GetMouseState(UIInputEvent* event, int* count) override { return m_state.GetMouseState(event, count); }
    void SetMouseScale(float scale) override { m_state.scale = scale; }
    float GetMouseScale() const override { return m_state.scale; }
    void SetMouseOffset(std::int32_t x, std::int32_t y) override
    {
        m_state.offsetX = x;
        m_state.offsetY = y;
    }
    int GetLanguage() override { return 0; }
    bool Close() override
    {
        m_state.quit = true;
        return true;
    }

private:
    cWindowState m_state;
};

} // namespace Lumra
