/*
 * Turns a volume into a linear gain by way of whole steps and decibels: 0.5 gives step 50, then
 * -1500 millibels, then a gain of about 0.178.
 */
#include "sound/SoundVolume.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

int VolumeStep(float volume)
{
    if (!(volume > 0.0f)) { // also NaN
        return 0;
    }
    const double step = std::floor(static_cast<double>(volume) * 100.0 + 0.5);
    // Capped before the cast, since a huge or infinite step would not fit an int.
    return static_cast<int>(std::min(step, 100.0));
}

int VolumeStepToMillibels(int step)
{
    return 30 * std::clamp(step, 0, 100) - 3000;
}

float VolumeToGain(float volume)
{
    const int millibels = VolumeStepToMillibels(VolumeStep(volume));
    return static_cast<float>(std::pow(10.0, millibels / 2000.0));
}

} // namespace Lumra
