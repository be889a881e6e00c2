#pragma once

#include <cstdint>
#include <span>
#include <string>

struct mpg123_handle_struct;

namespace Lumra {

// Decodes an MP3 file while it plays, as 16-bit samples at the file's own
// rate and channel count (mono or stereo).
class cMp3Decoder {
public:
    cMp3Decoder() = default;
    ~cMp3Decoder();
    cMp3Decoder(const cMp3Decoder&) = delete;
    cMp3Decoder& operator=(const cMp3Decoder&) = delete;

    // False with a reason when the file does not open or holds no MPEG audio.
    bool Open(const std::string& path, std::string& error);
    void Close();
    // Fills `out` with whole frames; the number of samples written, 0 at the
    // end of the file (or at a damage the decoder cannot pass).
    std::size_t Read(std::span<std::int16_t> out);
    bool Rewind();

    int Channels() const { return m_channels; }
    int Rate() const { return m_rate; }

private:
    mpg123_handle_struct* m_handle = nullptr;
    int m_fd = -1; // the file, open while the handle reads it
    int m_channels = 0;
    int m_rate = 0;
};

} // namespace Lumra
