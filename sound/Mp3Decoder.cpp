#include "sound/Mp3Decoder.h"

#include "framework/FileUtil.h"

#include <mpg123.h>
#include <unistd.h>

namespace Lumra {

cMp3Decoder::~cMp3Decoder()
{
    Close();
}

void cMp3Decoder::Close()
{
    if (m_handle != nullptr) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
        m_handle = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_channels = 0;
    m_rate = 0;
}

bool cMp3Decoder::Open(const std::string& path, std::string& error)
{
    Close();
    int code = MPG123_OK;
    m_handle = mpg123_new(nullptr, &code);
    if (m_handle == nullptr) {
        error = "the MP3 decoder cannot start";
        return false;
    }
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // 16-bit signed output at whatever rate the file has.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    // Opened here, never waiting on a FIFO or reading a device in the file's place.
    std::uint64_t size = 0;
    std::string why;
    m_fd = OpenRegularFile(path, kMaxDataFileBytes, size, why);
    if (m_fd < 0 || mpg123_open_fd(m_handle, m_fd) != MPG123_OK) {
        error = m_fd < 0 ? "the file does not open (" + why + ")" : "the file does not open";
        Close();
        return false;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 ||
        channels > 2 || encoding != MPG123_ENC_SIGNED_16) {
        error = "no MPEG audio in the file";
        Close();
        return false;
    }
    // Keep this format for the whole file: a later change would be heard as noise.
    mpg123_format_none(m_handle);
    mpg123_format(m_handle, rate, channels, MPG123_ENC_SIGNED_16);
    m_rate = static_cast<int>(rate);
    m_channels = channels;
    return true;
}

std::size_t cMp3Decoder::Read(std::span<std::int16_t> out)
{
    if (m_handle == nullptr || out.empty()) {
        return 0;
    }
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(m_channels);
    const std::size_t room = out.size() * sizeof(std::int16_t) / frameBytes * frameBytes;
    std::size_t filled = 0;
    int failures = 0;
    while (filled < room) {
        std::size_t done = 0;
        const int code =
            mpg123_read(m_handle, reinterpret_cast<unsigned char*>(out.data()) + filled, room - filled, &done);
        filled += done;
        if (code == MPG123_DONE) {
            break;
        }
        // Damage: the decoder resyncs on the next call; give up if it never does.
        if (done == 0 && ++failures >= 16) {
            break;
        }
    }
    filled -= filled % frameBytes;
    return filled / sizeof(std::int16_t);
}

bool cMp3Decoder::Rewind()
{
    return m_handle != nullptr && mpg123_seek(m_handle, 0, SEEK_SET) >= 0;
}

} // namespace Lumra
