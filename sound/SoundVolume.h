#pragma once

namespace Lumra {

// A sound's volume (0 to 1) as a step of 0 to 100: the nearest hundredth,
// held inside the range.
int VolumeStep(float volume);

// The level a volume step plays at, in hundredths of a decibel: full level at
// 100, -30 dB at 0 (quiet, not silent: a muted category is disabled instead).
int VolumeStepToMillibels(int step);

// The linear gain of a volume (0 to 1) for the sound device.
float VolumeToGain(float volume);

} // namespace Lumra
