#pragma once

#include <cstdint>

namespace Lumra {

// Keeps frames at least one display refresh apart, on the game clock, where
// nothing else does: a swap that does not wait for the retrace (Xvfb, some
// compositors) or a window without GL. Where the swap does wait, frames are
// already that far apart and the pacer asks for no sleep.
class cFramePacer {
public:
    // A refresh rate of 0 or less (unknown) counts as 60 Hz.
    explicit cFramePacer(int refreshHz);

    // Milliseconds to sleep before the frame that would start at `now`; never
    // more than one interval. A frame late by more than an interval starts a
    // new rhythm instead of hurrying to catch up.
    std::uint32_t Wait(std::uint32_t now);
    double IntervalMs() const { return m_interval; }

    static constexpr int kDefaultRefreshHz = 60;

private:
    double m_interval;
    std::uint32_t m_base = 0;
    // When the next frame may start, in milliseconds since m_base.
    double m_next = 0.0;
    bool m_started = false;
};

} // namespace Lumra
