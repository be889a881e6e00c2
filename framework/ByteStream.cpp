/*
 * Moves text, raw bytes and padding between memory and a byte stream, storing each text unit low
 * byte first. Transfers claim their bytes through Take, which advances the position, or sets the
 * fail mark and returns null so that nothing is copied. Count only checks and moves nothing.
 */
#include "framework/ByteStream.h"

namespace Lumra {

cByteReader& cByteReader::Text(char16_t* text, std::size_t units)
{
    // Without units there is no last one to terminate, and units - 1 would wrap.
    if (units == 0) {
        return *this;
    }
    const std::uint8_t* p = Take(2 * units);
    if (p == nullptr) {
        return *this;
    }
    for (std::size_t i = 0; i < units; ++i) {
        text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    }
    text[units - 1] = 0;
    return *this;
}

cByteReader& cByteReader::Bytes(void* out, std::size_t size)
{
    if (const std::uint8_t* p = Take(size); p != nullptr && size > 0) {
        std::memcpy(out, p, size);
    }
    return *this;
}

bool cByteReader::Count(std::uint64_t count, std::size_t recordSize, std::uint64_t cap)
{
    if (m_failed || count > cap) {
        m_failed = true;
        return false;
    }
    const std::size_t left = m_bytes.size() - m_at;
    // Dividing avoids an overflow in count * recordSize: 10 bytes left hold 10 / 4 = 2 records of
    // 4.
    if (recordSize != 0 && count > left / recordSize) {
        m_failed = true;
        return false;
    }
    return true;
}

cByteWriter& cByteWriter::Text(const char16_t* text, std::size_t units)
{
    if (std::uint8_t* p = Take(2 * units)) {
        for (std::size_t i = 0; i < units; ++i) {
            p[2 * i] = static_cast<std::uint8_t>(text[i]);
            p[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
        }
    }
    return *this;
}

cByteWriter& cByteWriter::Bytes(const void* data, std::size_t size)
{
    if (std::uint8_t* p = Take(size); p != nullptr && size > 0) {
        std::memcpy(p, data, size);
    }
    return *this;
}

cByteWriter& cByteWriter::Pad(std::size_t size)
{
    if (std::uint8_t* p = Take(size); p != nullptr && size > 0) {
        std::memset(p, 0, size);
    }
    return *this;
}

std::uint8_t* cByteWriter::Take(std::size_t size)
{
    if (m_failed) {
        return nullptr;
    }
    if (m_grow != nullptr) {
        const std::size_t at = m_grow->size();
        // Growing may move the storage, so the returned pointer holds only until the next resize.
        m_grow->resize(at + size);
        m_at += size;
        return m_grow->data() + at;
    }
    // m_at never passes the span's size, so this subtraction cannot wrap.
    if (size > m_fixed.size() - m_at) {
        m_failed = true;
        return nullptr;
    }
    std::uint8_t* p = m_fixed.data() + m_at;
    m_at += size;
    return p;
}

} // namespace Lumra
