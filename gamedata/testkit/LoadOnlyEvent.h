#pragma once

#include "gamedata/Event.h"

#include <cstdint>

namespace Lumra {

// An event that only loads: every action succeeds without doing anything, so
// a test reads a script's rows and nothing runs.
class cLoadOnlyEvent final : public cEvent {
public:
    bool SetEvent() override { return true; }
    bool Talk() override { return true; }
    bool Break() override { return true; }
    bool SetCondition() override { return true; }
    bool CheckCondition() override { return true; }
    bool Compleat() override { return true; }
    bool JumpAndAutoUpdate(std::uint32_t) override { return true; }
    bool JumpAndBreak() override { return true; }
    bool EventOpen() override { return true; }
    bool Reward() override { return true; }
    bool EventPopupYesNo() override { return true; }
    bool EventPopup() override { return true; }
    bool AdventureModeOpen() override { return true; }
    bool CharExp() override { return true; }
    bool Money() override { return true; }
    bool CheckAction() override { return true; }
    bool SetStateID(std::uint32_t) override { return true; }
};

} // namespace Lumra
