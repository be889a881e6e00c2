#pragma once

#include "framework/Root.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Lumra {

// One message between the client and the server half: an 8192-byte buffer
// with a 6-byte header (body size u16, packet id u16, compressed flag u8, 0)
// and a body of typed little-endian values read back in writing order.
//
// A write that does not fit is left out and marks the packet overflowed; every
// later write is refused and Send refuses the packet. A read past the body is
// left out (output and cursor unchanged) and marks it underflowed. Both marks
// are sticky, so a handler can read a whole request and check once.
class cStdPacket : public cRoot {
public:
    static constexpr std::size_t kBufferSize = 8192;
    static constexpr std::size_t kHeaderSize = 6;
    static constexpr std::size_t kMaxBody = kBufferSize - kHeaderSize;

    explicit cStdPacket(std::uint16_t id = 0);
    // Copied with one memcpy: the member-wise copy moved the 8 KB buffer a
    // byte at a time, and every request and reply is copied several times.
    cStdPacket(const cStdPacket& other);
    cStdPacket& operator=(const cStdPacket& other);

    void Reset();

    std::uint16_t GetId() const;
    void SetId(std::uint16_t id);
    std::uint16_t GetBodySize() const;
    bool IsCompressed() const { return m_buffer[4] != 0; }
    const std::uint8_t* GetBuffer() const { return m_buffer; }
    const std::uint8_t* GetBody() const { return m_buffer + kHeaderSize; }
    std::size_t GetReadPos() const { return m_read; }
    std::size_t GetWritePos() const { return m_write; }
    // Bytes of body not yet read.
    std::size_t Remaining() const;

    bool IsOverflowed() const { return m_overflow; }
    bool IsUnderflowed() const { return m_underflow; }
    bool IsGood() const { return !m_overflow && !m_underflow; }

    bool WriteBytes(const void* data, std::size_t count);
    cStdPacket& WriteU8(std::uint8_t v) { return Put(v); }
    cStdPacket& WriteU16(std::uint16_t v) { return Put(v); }
    cStdPacket& WriteU32(std::uint32_t v) { return Put(v); }
    cStdPacket& WriteU64(std::uint64_t v) { return Put(v); }
    cStdPacket& WriteFloat(float v) { return Put(v); }
    // UTF-16 units and one zero terminator.
    cStdPacket& WriteWString(std::u16string_view text);

    cStdPacket& ReadBytes(void* out, std::size_t count);
    cStdPacket& ReadU8(std::uint8_t& v) { return Take(v); }
    cStdPacket& ReadU8(std::int8_t& v) { return Take(v); }
    cStdPacket& ReadBool(bool& v);
    cStdPacket& ReadU16(std::uint16_t& v) { return Take(v); }
    cStdPacket& ReadU16(std::int16_t& v) { return Take(v); }
    cStdPacket& ReadU32(std::uint32_t& v) { return Take(v); }
    cStdPacket& ReadU32(std::int32_t& v) { return Take(v); }
    cStdPacket& ReadU32(float& v) { return Take(v); }
    cStdPacket& ReadU64(std::uint64_t& v) { return Take(v); }
    cStdPacket& ReadU64(std::int64_t& v) { return Take(v); }
    // Copies the text and its terminator into a caller field of `capacity`
    // units; a text that does not fit with its terminator is not read.
    cStdPacket& ReadWChars(char16_t* out, std::size_t capacity);
    cStdPacket& ReadWString(std::u16string& out);

    // Inflates a compressed body in place; true when nothing was to do.
    bool Decompress();
    // Deflates the body when that makes it smaller; false when it cannot.
    bool Compress();

private:
    // A number goes as its bytes in memory; StdPacket.cpp holds the build to
    // little-endian targets, as the packets are.
    template <class T> cStdPacket& Put(T v)
    {
        WriteBytes(&v, sizeof v);
        return *this;
    }
    template <class T> cStdPacket& Take(T& v) { return ReadBytes(&v, sizeof v); }

    bool CanWrite(std::size_t width);
    bool CanRead(std::size_t width);
    void SetBodySize(std::size_t size);
    // The body becomes `size` bytes (at most kMaxBody), cursors at its ends;
    // the rest of the buffer is zeroed.
    void ReplaceBody(const std::uint8_t* body, std::size_t size, bool compressed);

    std::uint8_t m_buffer[kBufferSize];
    std::size_t m_read = kHeaderSize;
    std::size_t m_write = kHeaderSize;
    bool m_overflow = false;
    bool m_underflow = false;
};

} // namespace Lumra
