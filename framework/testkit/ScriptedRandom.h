#pragma once

#include "framework/GameRandom.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Lumra::TestKit {

// Answers the given draws in order (then `fallback`) and counts every draw.
class cScriptedRandom final : public cRandomSource {
public:
    cScriptedRandom(std::initializer_list<int> draws = {}, int fallback = 0) : m_draws(draws), m_fallback(fallback) {}
    explicit cScriptedRandom(std::vector<int> draws, int fallback = 0) : m_draws(std::move(draws)), m_fallback(fallback)
    {
    }

    int Next() override
    {
        const int v = m_count < m_draws.size() ? m_draws[m_count] : m_fallback;
        ++m_count;
        return v;
    }
    std::size_t Count() const { return m_count; }
    // True when every scripted draw was taken and none beyond.
    bool Exhausted() const { return m_count == m_draws.size(); }

private:
    std::vector<int> m_draws;
    int m_fallback;
    std::size_t m_count = 0;
};

// Installs a source as the process-wide game generator while alive.
class cScopedGameRandom {
public:
    explicit cScopedGameRandom(cRandomSource& source) { SetGameRandomSource(&source); }
    ~cScopedGameRandom() { SetGameRandomSource(nullptr); }
    cScopedGameRandom(const cScopedGameRandom&) = delete;
    cScopedGameRandom& operator=(const cScopedGameRandom&) = delete;
};

} // namespace Lumra::TestKit
