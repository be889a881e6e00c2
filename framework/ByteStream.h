#pragma once

// Little-endian readers and writers over byte spans: the one way binary
// records, packets' record runs and the game's file formats are taken apart
// and put together.
//
// Both ends keep a sticky fail mark: the first read past the end (or write
// past the room) fails the stream and every later call does nothing, so a
// caller checks once at the end. A record's layout is written once as a field
// list that runs with either end:
//
//     template <class IO, class R> void Fields(IO& io, R& r) { io.Field(r.id).Field(r.level).Pad(2); }
//
// `R` is const when writing, so the same list serves both directions.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

namespace Lumra {

template <class T>
concept ByteStreamScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

class cByteReader {
public:
    cByteReader() = default;
    explicit cByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    cByteReader(const void* data, std::size_t size) : m_bytes(static_cast<const std::uint8_t*>(data), size) {}

    bool Ok() const { return !m_failed; }
    bool Failed() const { return m_failed; }
    std::size_t Position() const { return m_at; }
    // Bytes left to read; none once the stream has failed.
    std::size_t Remaining() const { return m_failed ? 0 : m_bytes.size() - m_at; }
    bool AtEnd() const { return Remaining() == 0; }
    std::span<const std::uint8_t> Rest() const { return m_bytes.subspan(m_failed ? m_bytes.size() : m_at); }
    // Marks the stream failed, for a value that reads but is out of its range.
    void Fail() { m_failed = true; }

    // Reads one little-endian integer, float or enum. On failure the target
    // keeps its value.
    template <ByteStreamScalar T> cByteReader& Field(T& value)
    {
        if (const std::uint8_t* p = Take(sizeof(T))) {
            value = Decode<T>(p);
        }
        return *this;
    }

    template <ByteStreamScalar T> T Get()
    {
        T value{};
        Field(value);
        return value;
    }

    // A fixed-size text field of `units` UTF-16 units. It always comes back
    // terminated: an unterminated field is cut by its last unit.
    cByteReader& Text(char16_t* text, std::size_t units);
    template <std::size_t N> cByteReader& Text(char16_t (&text)[N]) { return Text(text, N); }

    cByteReader& Bytes(void* out, std::size_t size);
    cByteReader& Pad(std::size_t size)
    {
        Take(size);
        return *this;
    }

    // Accepts a count read from the stream when it is at most `cap` and its
    // records of `recordSize` bytes fit in what remains; otherwise the stream
    // fails. Call it before allocating room for the records.
    bool Count(std::uint64_t count, std::size_t recordSize,
               std::uint64_t cap = std::numeric_limits<std::uint64_t>::max());

private:
    const std::uint8_t* Take(std::size_t size)
    {
        if (m_failed || size > m_bytes.size() - m_at) {
            m_failed = true;
            return nullptr;
        }
        const std::uint8_t* p = m_bytes.data() + m_at;
        m_at += size;
        return p;
    }

    template <class T> static T Decode(const std::uint8_t* p)
    {
        using U =
            std::conditional_t<sizeof(T) == 1, std::uint8_t,
                               std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bits = static_cast<U>(bits | (static_cast<U>(p[i]) << (8 * i)));
        }
        if constexpr (std::is_same_v<T, bool>) {
            return bits != 0;
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            return static_cast<T>(bits);
        } else {
            return std::bit_cast<T>(bits);
        }
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

// Writes into a fixed span (failing when it is full) or appends to a vector.
class cByteWriter {
public:
    explicit cByteWriter(std::span<std::uint8_t> out) : m_fixed(out) {}
    explicit cByteWriter(std::vector<std::uint8_t>& grow) : m_grow(&grow) {}

    bool Ok() const { return !m_failed; }
    bool Failed() const { return m_failed; }
    std::size_t Written() const { return m_at; }

    template <ByteStreamScalar T> cByteWriter& Field(const T& value)
    {
        using U =
            std::conditional_t<sizeof(T) == 1, std::uint8_t,
                               std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        U bits;
        if constexpr (std::is_same_v<T, bool>) {
            bits = value ? 1 : 0;
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            bits = static_cast<U>(value);
        } else {
            bits = std::bit_cast<U>(value);
        }
        if (std::uint8_t* p = Take(sizeof(T))) {
            for (std::size_t i = 0; i < sizeof(T); ++i) {
                p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
            }
        }
        return *this;
    }

    template <ByteStreamScalar T> cByteWriter& Put(T value) { return Field(value); }

    // A fixed-size text field: `units` UTF-16 units, written as they stand.
    cByteWriter& Text(const char16_t* text, std::size_t units);
    template <std::size_t N> cByteWriter& Text(const char16_t (&text)[N]) { return Text(text, N); }

    cByteWriter& Bytes(const void* data, std::size_t size);
    // Zero bytes: padding and reserved fields.
    cByteWriter& Pad(std::size_t size);

private:
    std::uint8_t* Take(std::size_t size);

    std::span<std::uint8_t> m_fixed;
    std::vector<std::uint8_t>* m_grow = nullptr;
    std::size_t m_at = 0;
    bool m_failed = false;
};

} // namespace Lumra
