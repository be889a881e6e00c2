#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Lumra {

// A fast 64-bit running hash of what a frame draws: which frames put the same
// pixels on their targets as the one before. Not for anything adversarial.
class cGLFingerprint {
public:
    void Mix(std::uint64_t value)
    {
        m_hash = (m_hash ^ value) * 0x9E3779B97F4A7C15ull;
        m_hash ^= m_hash >> 29;
    }
    void MixBytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        Mix(size);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            Mix(word);
        }
        if (i < size) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, size - i);
            Mix(word);
        }
    }
    void MixFloats(const float* values, std::size_t count) { MixBytes(values, count * sizeof(float)); }
    std::uint64_t Value() const { return m_hash; }
    void Reset() { m_hash = kSeed; }
    static std::uint64_t OfBytes(const void* data, std::size_t size)
    {
        cGLFingerprint print;
        print.MixBytes(data, size);
        return print.Value();
    }

private:
    static constexpr std::uint64_t kSeed = 0xCBF29CE484222325ull;
    std::uint64_t m_hash = kSeed;
};

} // namespace Lumra
