/*
 * Turns an Ogg Vorbis file held in memory into 16-bit samples. The vorbisfile library reads
 * through three callbacks that treat a byte span as a file with a position, and a small wrapper
 * releases the library's state on every return path. DecodeOgg checks the first stream's format
 * and length before it decodes, then collects chunks until that length is reached, the data ends,
 * another stream begins or errors pile up.
 */
#include "sound/OggFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace Lumra {

namespace {

// An hour of 48 kHz stereo: a header claiming more is damaged, not music.
constexpr ogg_int64_t kMaxFrames = 48000LL * 3600;
// Decoding errors in a row after which the rest of the file is given up.
constexpr int kMaxErrorsInRow = 64;

// Views the caller's bytes without copying them. The position stays between 0 and the size, which
// lets the subtraction in ReadMemory never wrap.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

std::size_t ReadMemory(void* ptr, std::size_t size, std::size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    // Guards the division below.
    if (size == 0) {
        return 0;
    }
    const std::size_t left = file->bytes.size() - file->at;
    // Hands out whole items only: with 10 bytes left and items of 4, two are copied and the last 2
    // bytes stay unread.
    const std::size_t items = std::min(count, left / size);
    if (items == 0) {
        return 0;
    }
    std::memcpy(ptr, file->bytes.data() + file->at, items * size);
    file->at += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(file->at);
    } else if (whence == SEEK_END) {
        base = static_cast<ogg_int64_t>(file->bytes.size());
    } else if (whence != SEEK_SET) {
        return -1;
    }
    const ogg_int64_t target = base + offset;
    // A target equal to the size is allowed, because the library seeks to the end and asks for the
    // position to learn the length.
    if (target < 0 || target > static_cast<ogg_int64_t>(file->bytes.size())) {
        return -1;
    }
    file->at = static_cast<std::size_t>(target);
    return 0;
}

long TellMemory(void* source)
{
    return static_cast<long>(static_cast<MemoryFile*>(source)->at);
}

// Calls ov_clear only after a successful open. The MemoryFile given to Open must outlive this
// object, so DecodeOgg declares it first.
class cVorbisFile {
public:
    ~cVorbisFile()
    {
        if (m_open) {
            ov_clear(&m_file);
        }
    }
    bool Open(MemoryFile& source)
    {
        // There is no close callback because the bytes belong to the caller.
        const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
        m_open = ov_open_callbacks(&source, &m_file, nullptr, 0, callbacks) == 0;
        return m_open;
    }
    OggVorbis_File* operator->() { return &m_file; }
    OggVorbis_File* Get() { return &m_file; }

private:
    OggVorbis_File m_file{};
    bool m_open = false;
};

} // namespace

bool DecodeOgg(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error)
{
    // Emptied first, so a failed decode never leaves an earlier sound in the output.
    out = PcmData{};
    MemoryFile source{bytes};
    cVorbisFile file;
    if (!file.Open(source)) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(file.Get(), 0);
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0 || info->rate > 384000) {
        error = "an Ogg Vorbis stream the game cannot play (channels or rate)";
        return false;
    }
    // Asks for link 0 alone, so later streams of a chained file do not add to the length.
    const ogg_int64_t frames = ov_pcm_total(file.Get(), 0);
    if (frames <= 0 || frames > kMaxFrames) {
        error = "the first stream's length is not usable";
        return false;
    }
    const int channels = info->channels;
    // The header's length bounds the decode, but memory grows only with what
    // really decodes: a damaged length never allocates by itself.
    const std::size_t capacity = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    std::vector<std::int16_t> samples;
    // Reserves at most ten seconds of stereo up front, for example 882000 samples at 44100 Hz;
    // longer music grows the vector as it decodes.
    samples.reserve(std::min<std::size_t>(capacity, 10u * static_cast<std::size_t>(info->rate) * 2u));
    std::vector<std::int16_t> chunk(8192);
    int errorsInRow = 0;
    int firstLink = -1;
    while (samples.size() < capacity) {
        int link = 0;
        // Never reads past the announced length. Both sizes are whole frames, so the limit does
        // not cut one in half.
        const std::size_t want = std::min(chunk.size(), capacity - samples.size());
        // 16-bit signed little-endian samples.
        const long got = ov_read(file.Get(), reinterpret_cast<char*>(chunk.data()),
                                 static_cast<int>(want * sizeof(std::int16_t)), 0, 2, 1, &link);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            // A gap in the data: go on after it, but not forever.
            if (++errorsInRow >= kMaxErrorsInRow) {
                break;
            }
            continue;
        }
        errorsInRow = 0;
        if (firstLink < 0) {
            firstLink = link;
        } else if (link != firstLink) {
            break; // the next chained stream: these samples are not ours
        }
        // ov_read hands out whole frames.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got / static_cast<long>(sizeof(std::int16_t)));
    }
    // A file that breaks off midway still succeeds with what was decoded; only a completely empty
    // result is an error.
    if (samples.empty()) {
        error = "no sound could be decoded";
        return false;
    }
    out.samples = std::move(samples);
    out.channels = channels;
    out.rate = static_cast<int>(info->rate);
    return true;
}

} // namespace Lumra
