#pragma once

#include <cstdint>

namespace Lumra {

constexpr int kGameRandMax = 32767;

// A source of draws in 0..32767. Rules take one explicitly; tests script it.
class cRandomSource {
public:
    virtual ~cRandomSource() = default;
    virtual int Next() = 0;
};

// The game's generator: state = state * 214013 + 2531011, draws bits 16..30.
class cGameRandom final : public cRandomSource {
public:
    explicit cGameRandom(std::uint32_t seed = 1) : m_state(seed) {}
    void Seed(std::uint32_t seed) { m_state = seed; }
    int Next() override
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    std::uint32_t m_state;
};

// The process-wide generator, seeded once at start with the game clock.
// SetGameRandomSource replaces it (tests); null restores the built-in one.
cRandomSource& GameRandom();
void SetGameRandomSource(cRandomSource* source);
void SeedGameRandom(std::uint32_t seed);

// Substitutes of the runtime's rand/srand on the process-wide generator.
inline int GameRand()
{
    return GameRandom().Next();
}
inline void GameSrand(std::uint32_t seed)
{
    SeedGameRandom(seed);
}

} // namespace Lumra
