#pragma once

#include "sound/SoundDevice.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Lumra {

// The format record of a RIFF WAVE file ("fmt " chunk).
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    // The extra bytes of a non-PCM format (empty for PCM).
    std::vector<std::uint8_t> extra;
};

struct WaveFile {
    WaveFormat format;
    // The "data" chunk's bytes, inside the span the file was read from.
    std::span<const std::uint8_t> data;
};

// Reads the RIFF "WAVE" form: the "fmt " chunk (16 bytes at least) and the
// "data" chunk. Every size is checked against the bytes there are; false with
// a reason in `error` for anything short, damaged or not WAVE.
bool ReadWaveFile(std::span<const std::uint8_t> bytes, WaveFile& out, std::string& error);

// The samples of a PCM wave (8 or 16 bits, mono or stereo) as 16-bit sound;
// a trailing part frame is dropped. False with a reason for any other format.
bool DecodeWave(const WaveFile& wave, PcmData& out, std::string& error);

} // namespace Lumra
