#pragma once

#include "framework/GameClock.h"

#include <cstdint>

namespace Lumra::TestKit {

// Replaces the game clock while alive; starts where the real clock starts.
class cFakeClock final : public cClockSource {
public:
    explicit cFakeClock(std::uint32_t now = kGameClockStart) : m_now(now) { SetClockSource(this); }
    ~cFakeClock() override { SetClockSource(nullptr); }
    cFakeClock(const cFakeClock&) = delete;
    cFakeClock& operator=(const cFakeClock&) = delete;

    std::uint32_t Now() override { return m_now; }
    void Set(std::uint32_t now) { m_now = now; }
    void Advance(std::uint32_t ms) { m_now += ms; }

private:
    std::uint32_t m_now;
};

} // namespace Lumra::TestKit
