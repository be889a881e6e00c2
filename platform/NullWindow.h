#pragma once

#include "platform/StateWindow.h"

namespace Lumra {

// A window that shows nothing and receives no input: the game runs headless
// until something calls Close.
class cNullAPI : public cStateAPI {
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
    int GetLanguage() override { return 0; }
};

} // namespace Lumra
