/*
 * Checks the way from a volume to a whole step, to hundredths of a decibel, to a linear gain.
 */
#include "sound/SoundVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Lumra {
namespace {

// Millibels are 30 x step - 3000. Volume 0.025 rounds to step 3, which gives 90 - 3000 = -2910 and
// a gain of 10^(-2910/2000) = 0.03508. NaN counts as step 0.
TEST(SoundVolumeTest, VolumeToGainTable)
{
    const struct {
        float volume;
        int step;
        int millibels;
        float gain;
    } cases[] = {
        {1.0f, 100, 0, 1.0f},         {0.9f, 90, -300, 0.70795f},
        {0.5f, 50, -1500, 0.17783f},  {0.3f, 30, -2100, 0.08913f},
        {0.1f, 10, -2700, 0.04467f},  {0.0f, 0, -3000, 0.03162f},   // -30 dB: quiet, not silent
        {0.004f, 0, -3000, 0.03162f}, {0.025f, 3, -2910, 0.03508f}, // rounds half up
        {1.5f, 100, 0, 1.0f},                                       // held inside the range
        {-0.2f, 0, -3000, 0.03162f},  {std::numeric_limits<float>::quiet_NaN(), 0, -3000, 0.03162f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VolumeStep(c.volume), c.step) << c.volume;
        EXPECT_EQ(VolumeStepToMillibels(c.step), c.millibels) << c.volume;
        EXPECT_NEAR(VolumeToGain(c.volume), c.gain, 1e-4) << c.volume;
    }
}

} // namespace
} // namespace Lumra
