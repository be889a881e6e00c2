#pragma once

#include <cstddef>
#include <cstdint>

// The fuzzer's bytes read front to back; past the end every read gives 0, so
// a short input still plays out to its end.
struct FuzzInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;

    bool Empty() const { return pos >= size; }
    std::uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    std::uint16_t U16()
    {
        const std::uint16_t lo = Byte();
        return static_cast<std::uint16_t>(lo | Byte() << 8);
    }
};
