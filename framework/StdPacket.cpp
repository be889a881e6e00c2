/*
 * Builds and reads messages in one fixed buffer, with the body size and id kept in the header
 * bytes themselves. Writes pass CanWrite, which guards the buffer's end, and then move the write
 * cursor and body size together; reads are bounded by the declared body size, clamped to the
 * buffer. Compress and Decompress swap the whole body through ReplaceBody, which also rewinds the
 * read cursor, so compression belongs after the last write and decompression before the first
 * read.
 */
#include "framework/StdPacket.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <zlib.h>

namespace Lumra {

static_assert(std::endian::native == std::endian::little, "packets are little-endian; add byte swaps for this target");

cStdPacket::cStdPacket(std::uint16_t id)
{
    // Reset zeroes the header as well, so the id has to be set after it.
    Reset();
    SetId(id);
}

cStdPacket::cStdPacket(const cStdPacket& other)
    : cRoot(other), m_read(other.m_read), m_write(other.m_write), m_overflow(other.m_overflow),
      m_underflow(other.m_underflow)
{
    std::memcpy(m_buffer, other.m_buffer, sizeof m_buffer);
}

cStdPacket& cStdPacket::operator=(const cStdPacket& other)
{
    if (this != &other) {
        std::memcpy(m_buffer, other.m_buffer, sizeof m_buffer);
        m_read = other.m_read;
        m_write = other.m_write;
        m_overflow = other.m_overflow;
        m_underflow = other.m_underflow;
    }
    return *this;
}

void cStdPacket::Reset()
{
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_read = kHeaderSize;
    m_write = kHeaderSize;
    m_overflow = false;
    m_underflow = false;
}

std::uint16_t cStdPacket::GetId() const
{
    return static_cast<std::uint16_t>(m_buffer[2] | (m_buffer[3] << 8));
}

void cStdPacket::SetId(std::uint16_t id)
{
    m_buffer[2] = static_cast<std::uint8_t>(id);
    m_buffer[3] = static_cast<std::uint8_t>(id >> 8);
}

std::uint16_t cStdPacket::GetBodySize() const
{
    return static_cast<std::uint16_t>(m_buffer[0] | (m_buffer[1] << 8));
}

void cStdPacket::SetBodySize(std::size_t size)
{
    m_buffer[0] = static_cast<std::uint8_t>(size);
    m_buffer[1] = static_cast<std::uint8_t>(size >> 8);
}

std::size_t cStdPacket::Remaining() const
{
    // A declared size from the wire may claim more than the buffer holds.
    const std::size_t end = std::min<std::size_t>(kHeaderSize + GetBodySize(), kBufferSize);
    return m_read < end ? end - m_read : 0;
}

// Relies on m_write never passing kBufferSize, so the subtraction cannot wrap. With m_write at
// 8190 a four-byte value is refused, and so is a single byte after it: nothing may follow a
// dropped value.
bool cStdPacket::CanWrite(std::size_t width)
{
    if (m_overflow || width > kBufferSize - m_write) {
        m_overflow = true;
        return false;
    }
    return true;
}

// An earlier underflow does not block later reads: with 2 bytes left a u32 fails, yet a u16 after
// it succeeds on bytes that were not meant for it. Check the mark before using the values.
bool cStdPacket::CanRead(std::size_t width)
{
    std::size_t end = kHeaderSize + GetBodySize();
    if (end > kBufferSize) {
        end = kBufferSize;
    }
    if (m_read > end || width > end - m_read) {
        m_underflow = true;
        return false;
    }
    return true;
}

bool cStdPacket::WriteBytes(const void* data, std::size_t count)
{
    if (!CanWrite(count)) {
        return false;
    }
    // An empty write may come with a null pointer, which memcpy must not get.
    if (count != 0) {
        std::memcpy(m_buffer + m_write, data, count);
    }
    m_write += count;
    SetBodySize(GetBodySize() + count);
    return true;
}

cStdPacket& cStdPacket::WriteWString(std::u16string_view text)
{
    // Written whole or not at all, terminator included; an embedded zero would
    // end the text early on the reading side, so the text stops there.
    const std::size_t len = std::min(text.size(), text.find(u'\0'));
    // For "ab" len is 2 and bytes is 6. Without an embedded zero, find gives npos and min picks
    // the full size.
    const std::size_t bytes = 2 * (len + 1);
    if (!CanWrite(bytes)) {
        return *this;
    }
    std::memcpy(m_buffer + m_write, text.data(), 2 * len);
    m_buffer[m_write + 2 * len] = 0;
    m_buffer[m_write + 2 * len + 1] = 0;
    m_write += bytes;
    SetBodySize(GetBodySize() + bytes);
    return *this;
}

cStdPacket& cStdPacket::ReadBytes(void* out, std::size_t count)
{
    if (CanRead(count)) {
        if (count != 0) {
            std::memcpy(out, m_buffer + m_read, count);
        }
        m_read += count;
    }
    return *this;
}

cStdPacket& cStdPacket::ReadBool(bool& v)
{
    // Read through a byte, because a bool holding anything but 0 or 1 is undefined; a non-zero
    // byte counts as true.
    std::uint8_t b = 0;
    if (CanRead(1)) {
        ReadBytes(&b, 1);
        v = b != 0;
    }
    return *this;
}

namespace {
// Units before the terminator, or -1 when no zero unit lies within [from, end).
long TextUnits(const std::uint8_t* buffer, std::size_t from, std::size_t end)
{
    // Steps in whole units from the start, so the two zero bytes in 41 00 00 42 are not taken for
    // a terminator. Comparing bytes also works at an odd offset, where a char16_t read would be
    // misaligned.
    for (std::size_t p = from; p + 2 <= end; p += 2) {
        if (buffer[p] == 0 && buffer[p + 1] == 0) {
            return static_cast<long>((p - from) / 2);
        }
    }
    return -1;
}
} // namespace

cStdPacket& cStdPacket::ReadWChars(char16_t* out, std::size_t capacity)
{
    const std::size_t end = std::min(kHeaderSize + GetBodySize(), kBufferSize);
    const long units = m_read <= end ? TextUnits(m_buffer, m_read, end) : -1;
    // The terminator needs a place too: 7 units fit a capacity of 8, 8 units do not. On failure
    // the cursor stays in front of the text.
    if (units < 0 || out == nullptr || static_cast<std::size_t>(units) + 1 > capacity) {
        m_underflow = true;
        return *this;
    }
    std::memcpy(out, m_buffer + m_read, 2 * (static_cast<std::size_t>(units) + 1));
    m_read += 2 * (static_cast<std::size_t>(units) + 1);
    return *this;
}

cStdPacket& cStdPacket::ReadWString(std::u16string& out)
{
    const std::size_t end = std::min(kHeaderSize + GetBodySize(), kBufferSize);
    const long units = m_read <= end ? TextUnits(m_buffer, m_read, end) : -1;
    if (units < 0) {
        m_underflow = true;
        return *this;
    }
    out.resize(static_cast<std::size_t>(units));
    std::memcpy(out.data(), m_buffer + m_read, 2 * static_cast<std::size_t>(units));
    // Steps over the terminator too, which out does not receive as a unit of its own.
    m_read += 2 * (static_cast<std::size_t>(units) + 1);
    return *this;
}

void cStdPacket::ReplaceBody(const std::uint8_t* body, std::size_t size, bool compressed)
{
    // Clearing comes first, so body must not point into m_buffer; both callers pass a scratch
    // array. The id and the overflow and underflow marks stay as they are.
    std::memset(m_buffer + kHeaderSize, 0, kMaxBody);
    std::memcpy(m_buffer + kHeaderSize, body, size);
    SetBodySize(size);
    m_read = kHeaderSize;
    m_write = kHeaderSize + size;
    m_buffer[4] = compressed ? 1 : 0;
}

bool cStdPacket::Decompress()
{
    if (!IsCompressed()) {
        return true;
    }
    const std::size_t bodySize = std::min<std::size_t>(GetBodySize(), kMaxBody);
    std::uint8_t scratch[10232];
    uLongf inflated = sizeof scratch;
    if (uncompress(scratch, &inflated, m_buffer + kHeaderSize, bodySize) != Z_OK) {
        return false;
    }
    // The scratch array is larger than a body, so a successful inflate can still give more than
    // the 8186 bytes that fit. Either failure leaves the packet compressed and unchanged.
    if (inflated > kMaxBody) {
        return false;
    }
    ReplaceBody(scratch, inflated, false);
    return true;
}

namespace {

// One deflate state per thread, reset for each packet: what compress2 would
// write, without allocating and clearing its quarter megabyte every time.
class cPacketDeflater {
public:
    cPacketDeflater() { m_ready = deflateInit(&m_stream, Z_BEST_SPEED) == Z_OK; }
    ~cPacketDeflater()
    {
        if (m_ready) {
            deflateEnd(&m_stream);
        }
    }
    // A copy would share zlib's internal state, and both destructors would end it.
    cPacketDeflater(const cPacketDeflater&) = delete;
    cPacketDeflater& operator=(const cPacketDeflater&) = delete;

    bool Deflate(std::uint8_t* out, uLongf& outSize, const std::uint8_t* in, std::size_t inSize)
    {
        if (!m_ready || deflateReset(&m_stream) != Z_OK) {
            return false;
        }
        m_stream.next_in = const_cast<Bytef*>(in);
        m_stream.avail_in = static_cast<uInt>(inSize);
        m_stream.next_out = out;
        m_stream.avail_out = static_cast<uInt>(outSize);
        // All input is given at once, so only Z_STREAM_END means that out holds a complete stream.
        // outSize comes in as the capacity and is set to the length only then.
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END) {
            return false;
        }
        outSize = m_stream.total_out;
        return true;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

bool DeflateOnce(std::uint8_t* out, uLongf& outSize, const std::uint8_t* in, std::size_t inSize)
{
    thread_local cPacketDeflater deflater;
    return deflater.Deflate(out, outSize, in, inSize);
}

} // namespace

bool cStdPacket::Compress()
{
    if (IsCompressed() || m_overflow) {
        return false;
    }
    std::uint8_t scratch[10232];
    uLongf deflated = sizeof scratch;
    // A body that would not shrink stays as it is. An empty one ends here as well, since even its
    // deflated form takes some bytes.
    if (!DeflateOnce(scratch, deflated, m_buffer + kHeaderSize, GetBodySize()) || deflated >= GetBodySize()) {
        return false;
    }
    ReplaceBody(scratch, deflated, true);
    return true;
}

} // namespace Lumra
