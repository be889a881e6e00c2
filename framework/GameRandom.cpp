/*
 * Holds the built-in generator and an optional override; seeding reaches only the built-in one,
 * even while an override answers the draws.
 */
#include "framework/GameRandom.h"

namespace Lumra {

namespace {
cGameRandom g_builtin;
cRandomSource* g_override = nullptr;
} // namespace

cRandomSource& GameRandom()
{
    return g_override != nullptr ? *g_override : g_builtin;
}

void SetGameRandomSource(cRandomSource* source)
{
    g_override = source;
}

void SeedGameRandom(std::uint32_t seed)
{
    g_builtin.Seed(seed);
}

} // namespace Lumra
