// The sound readers: the first byte picks the format of the rest.
//   0: Ogg Vorbis; 1: a wave file; 2: MP3 (read from a file, as it streams).
// A decoded sound has a sane channel count and rate and whole frames.

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "FuzzTarget.h"
#include "sound/Mp3Decoder.h"
#include "sound/OggFile.h"
#include "sound/SoundDevice.h"
#include "sound/WaveFile.h"

#include <array>
#include <fstream>
#include <span>
#include <string>

using namespace Lumra;

namespace {

void CheckPcm(const PcmData& pcm)
{
    FUZZ_CHECK(pcm.channels >= 1 && pcm.channels <= 8);
    FUZZ_CHECK(pcm.rate > 0);
    FUZZ_CHECK(pcm.samples.size() % std::size_t(pcm.channels) == 0);
}

} // namespace

WYRM_FUZZ_TARGET(FuzzSoundFile)
{
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    std::string error;
    switch (data[0] % 3) {
    case 0: {
        PcmData pcm;
        if (DecodeOgg(bytes, pcm, error)) {
            CheckPcm(pcm);
        }
        break;
    }
    case 1: {
        WaveFile wave;
        if (!ReadWaveFile(bytes, wave, error)) {
            break;
        }
        PcmData pcm;
        if (DecodeWave(wave, pcm, error)) {
            CheckPcm(pcm);
        }
        break;
    }
    default: {
        const std::string path = FuzzScratchDir() + "/sound.mp3";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        cMp3Decoder decoder;
        if (!decoder.Open(path, error)) {
            break;
        }
        FUZZ_CHECK(decoder.Channels() >= 1 && decoder.Channels() <= 2);
        std::array<std::int16_t, 4096> samples;
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 256 && decoder.Read(samples) > 0; ++i) {
            }
            decoder.Rewind();
        }
        break;
    }
    }
    return 0;
}
