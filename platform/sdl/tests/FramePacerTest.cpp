#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Lumra {
namespace {

// A loop on a simulated clock: each frame sleeps what the pacer asks, then
// works `workMs`. Returns the start time of every frame.
std::vector<std::uint32_t> RunFrames(cFramePacer& pacer, std::uint32_t start, int frames, std::uint32_t workMs)
{
    std::vector<std::uint32_t> starts;
    std::uint32_t now = start;
    for (int i = 0; i < frames; ++i) {
        now += pacer.Wait(now);
        starts.push_back(now);
        now += workMs;
    }
    return starts;
}

TEST(FramePacerTest, FramesThatCostNothingComeAtTheRefreshRate)
{
    struct Case {
        int hz;
        double interval;
        std::uint32_t start;
    };
    // An unknown rate is 60 Hz; the game clock may wrap during the run.
    for (const Case c : {Case{60, 1000.0 / 60.0, 0x80000000u}, Case{0, 1000.0 / 60.0, 0x80000000u},
                         Case{144, 1000.0 / 144.0, 0x80000000u}, Case{75, 1000.0 / 75.0, 0xFFFFF000u}}) {
        SCOPED_TRACE(c.hz);
        cFramePacer pacer(c.hz);
        EXPECT_DOUBLE_EQ(pacer.IntervalMs(), c.interval);
        const int frames = int(10000.0 / c.interval) + 1;
        const std::vector<std::uint32_t> starts = RunFrames(pacer, c.start, frames, 1);
        // Ten seconds of frames take ten seconds, each gap about one interval.
        const std::uint32_t elapsed = starts.back() - starts.front();
        EXPECT_NEAR(double(elapsed), 10000.0, c.interval);
        for (std::size_t i = 1; i < starts.size(); ++i) {
            const std::uint32_t gap = starts[i] - starts[i - 1];
            EXPECT_GE(double(gap), c.interval - 1.0) << "frame " << i;
            EXPECT_LE(double(gap), c.interval + 1.0) << "frame " << i;
        }
    }
}

TEST(FramePacerTest, SlowFramesAndStallsAreNotDelayedNorMadeUpFor)
{
    cFramePacer pacer(60);
    // Frames slower than the display: never a sleep.
    std::uint32_t now = 1000;
    pacer.Wait(now);
    for (int i = 0; i < 20; ++i) {
        now += 25;
        EXPECT_EQ(pacer.Wait(now), 0u) << i;
    }
    // A stall of half a second, then frames that cost nothing: the next ones
    // keep the refresh interval, no burst to make up the lost frames.
    now += 500;
    EXPECT_EQ(pacer.Wait(now), 0u);
    std::uint32_t slept = 0;
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t wait = pacer.Wait(now);
        EXPECT_GE(wait, 16u) << i;
        slept += wait;
        now += wait;
    }
    EXPECT_NEAR(double(slept), 100.0, 1.0);
}

TEST(FramePacerTest, AClockThatStandsStillOrGoesBackNeverSleepsLongerThanAFrame)
{
    cFramePacer pacer(60);
    pacer.Wait(5000);
    for (int i = 0; i < 10; ++i) {
        EXPECT_LE(pacer.Wait(5000), 17u) << i;
    }
    EXPECT_LE(pacer.Wait(4000), 17u);
    EXPECT_EQ(pacer.Wait(4100), 0u);
}

} // namespace
} // namespace Lumra
