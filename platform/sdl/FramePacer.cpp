#include "platform/sdl/FramePacer.h"

#include <cmath>

namespace Lumra {

cFramePacer::cFramePacer(int refreshHz) : m_interval(1000.0 / double(refreshHz > 0 ? refreshHz : kDefaultRefreshHz)) {}

std::uint32_t cFramePacer::Wait(std::uint32_t now)
{
    if (!m_started) {
        m_started = true;
        m_base = now;
        m_next = m_interval;
        return 0;
    }
    // Unsigned difference: the game clock may wrap.
    const double t = double(std::uint32_t(now - m_base));
    if (t >= m_next) {
        m_next = t - m_next > m_interval ? t + m_interval : m_next + m_interval;
        return 0;
    }
    // A whole-millisecond sleep leaves up to one more millisecond before the
    // next start; anything further means the clock went back.
    if (m_next - t > m_interval + 1.0) {
        // The clock went back (or stands still, a replaced clock): no sleep
        // longer than a frame, a new rhythm from here.
        m_next = t + m_interval;
    }
    const auto wait = std::uint32_t(std::floor(m_next - t));
    m_next += m_interval;
    return wait;
}

} // namespace Lumra
