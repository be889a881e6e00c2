/*
 * Parses a RIFF WAVE file held in memory and turns its PCM data into signed 16-bit samples.
 * Reading and decoding are two steps: the first checks the container and records the format and
 * the place of the data, the second decides whether that format can be played and converts it. The
 * parsed result refers to the caller's bytes without owning them, so these have to stay alive
 * until decoding is done. Both steps reset their output first and explain a failure in the error
 * string.
 */
#include "sound/WaveFile.h"

#include <cstring>

namespace Lumra {

namespace {

constexpr std::uint16_t kWaveFormatPcm = 1;
constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

// Low byte first, whatever the machine's own order: 0x44 0xAC reads as 0xAC44, or 44100. Reading
// by bytes also needs no alignment.
std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t U32(const std::uint8_t* p)
{
    // Widened before shifting: as a plain int, a top byte of 0x80 or more would be shifted into
    // the sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool IsId(const std::uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

// The flag tells a missing chunk from one that is present with an empty body.
struct Chunk {
    std::span<const std::uint8_t> body;
    bool found = false;
};

// The first chunk with the id among the chunks of `form`; a chunk whose size
// runs past the form is an error.
bool FindChunk(std::span<const std::uint8_t> form, const char* id, Chunk& out, std::string& error)
{
    std::size_t at = 0;
    // `at` never exceeds the form's size at this test, so the subtraction cannot wrap. Fewer than
    // 8 bytes left cannot hold a chunk header and are ignored.
    while (form.size() - at >= 8) {
        const std::uint8_t* head = form.data() + at;
        const std::uint32_t size = U32(head + 4);
        // Compared with the bytes remaining instead of adding `size` to `at`, a sum that could
        // overflow where size_t has 32 bits.
        if (size > form.size() - at - 8) {
            error = std::string("chunk \"") + std::string(reinterpret_cast<const char*>(head), 4) +
                    "\" runs past the end of the file";
            return false;
        }
        if (IsId(head, id)) {
            out.body = form.subspan(at + 8, size);
            out.found = true;
            return true;
        }
        // Chunks start on even offsets; a missing pad byte at the very end is tolerated.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);
        // An odd chunk of 5 bytes advances 8 + 5 + 1 = 14. If the form ends after 13, `at` is past
        // the end and the loop test above would wrap.
        if (at > form.size()) {
            break;
        }
    }
    // Not finding the chunk is no error here; the caller sees `found` and words its own message.
    out.found = false;
    return true;
}

} // namespace

bool ReadWaveFile(std::span<const std::uint8_t> bytes, WaveFile& out, std::string& error)
{
    out = WaveFile{};
    if (bytes.size() < 12 || !IsId(bytes.data(), "RIFF")) {
        error = "not a RIFF file";
        return false;
    }
    if (!IsId(bytes.data() + 8, "WAVE")) {
        error = "a RIFF file that is not WAVE";
        return false;
    }
    const std::uint32_t riffSize = U32(bytes.data() + 4);
    // The RIFF size counts from offset 8 and includes the 4 bytes of "WAVE": a 44-byte file allows
    // at most 36, which leaves 32 bytes of chunks from offset 12. Bytes after the RIFF size are
    // ignored.
    if (riffSize < 4 || riffSize > bytes.size() - 8) {
        error = "the RIFF size runs past the end of the file";
        return false;
    }
    const std::span<const std::uint8_t> form = bytes.subspan(12, riffSize - 4);

    Chunk fmt;
    if (!FindChunk(form, "fmt ", fmt, error)) {
        return false;
    }
    if (!fmt.found) {
        error = "no \"fmt \" chunk";
        return false;
    }
    if (fmt.body.size() < 16) {
        error = "the \"fmt \" chunk is shorter than 16 bytes";
        return false;
    }
    const std::uint8_t* f = fmt.body.data();
    WaveFormat& format = out.format;
    format.formatTag = U16(f);
    format.channels = U16(f + 2);
    format.samplesPerSec = U32(f + 4);
    format.avgBytesPerSec = U32(f + 8);
    format.blockAlign = U16(f + 12);
    format.bitsPerSample = U16(f + 14);
    // PCM needs just the 16 bytes read above. Other tags carry a 2-byte count at offset 16 and
    // that many extra bytes from 18: a 40-byte chunk has room for 22.
    if (format.formatTag != kWaveFormatPcm) {
        if (fmt.body.size() < 18) {
            error = "the \"fmt \" chunk has no extra size";
            return false;
        }
        const std::uint16_t extraSize = U16(f + 16);
        if (extraSize > fmt.body.size() - 18) {
            error = "the format's extra bytes run past the \"fmt \" chunk";
            return false;
        }
        format.extra.assign(f + 18, f + 18 + extraSize);
    }

    Chunk data;
    // The search starts again at the front of the form, so the two chunks may come in either
    // order.
    if (!FindChunk(form, "data", data, error)) {
        return false;
    }
    if (!data.found) {
        error = "no \"data\" chunk";
        return false;
    }
    out.data = data.body;
    return true;
}

bool DecodeWave(const WaveFile& wave, PcmData& out, std::string& error)
{
    out = PcmData{};
    const WaveFormat& format = wave.format;
    bool pcm = format.formatTag == kWaveFormatPcm;
    // Extensible PCM: the sub-format GUID starts with the PCM tag.
    if (format.formatTag == kWaveFormatExtensible && format.extra.size() >= 22) {
        // The extra bytes begin with 2 for the valid bits and 4 for the channel mask, so the
        // 16-byte GUID starts at 6 and ends at 22.
        pcm = U16(format.extra.data() + 6) == kWaveFormatPcm;
    }
    if (!pcm) {
        error = "format " + std::to_string(format.formatTag) + " is not PCM";
        return false;
    }
    if (format.channels < 1 || format.channels > 2 || (format.bitsPerSample != 8 && format.bitsPerSample != 16)) {
        error = "PCM with " + std::to_string(format.channels) + " channels of " + std::to_string(format.bitsPerSample) +
                " bits cannot be played";
        return false;
    }
    const std::size_t bytesPerSample = format.bitsPerSample / 8u;
    // 16-bit stereo must give 2 * 2 = 4. Passing this test also means blockAlign is not zero for
    // the division below.
    if (format.blockAlign != format.channels * bytesPerSample) {
        error = "the block size does not match the channels and bits";
        return false;
    }
    if (format.samplesPerSec == 0 || format.samplesPerSec > 384000) {
        error = "the sample rate " + std::to_string(format.samplesPerSec) + " cannot be played";
        return false;
    }
    // Whole frames only: 10 bytes in blocks of 4 give 2 frames, and the last 2 bytes are left out.
    const std::size_t frames = wave.data.size() / format.blockAlign;
    if (frames == 0) {
        error = "no sound in the \"data\" chunk";
        return false;
    }
    const std::size_t count = frames * format.channels;
    out.samples.resize(count);
    const std::uint8_t* p = wave.data.data();
    for (std::size_t i = 0; i < count; ++i) {
        if (bytesPerSample == 1) {
            // 8-bit WAVE samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            out.samples[i] = static_cast<std::int16_t>((p[i] - 128) * 256);
        } else {
            // 16-bit samples are already signed, so the cast just reinterprets them: 0xFFFF
            // becomes -1.
            out.samples[i] = static_cast<std::int16_t>(U16(p + 2 * i));
        }
    }
    out.channels = format.channels;
    out.rate = static_cast<int>(format.samplesPerSec);
    return true;
}

} // namespace Lumra
