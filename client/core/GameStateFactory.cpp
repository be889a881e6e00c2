/*
 * Keeps one maker function per screen id in a fixed table. HasScreen guards the access, so
 * Register refuses an invalid id and Make returns null for it.
 */
#include "client/core/GameStateFactory.h"

namespace Lumra {

bool cGameStateFactory::HasScreen(std::int32_t id)
{
    return id >= 0 && id < kStateNone && id != 2 && id != 3 && id != 7;
}

bool cGameStateFactory::Register(std::int32_t id, GameStateMaker maker)
{
    if (!HasScreen(id)) {
        return false;
    }
    m_makers[std::size_t(id)] = maker;
    return true;
}

bool cGameStateFactory::IsRegistered(std::int32_t id) const
{
    // The id check must come first, as it keeps the index inside the array.
    return HasScreen(id) && m_makers[std::size_t(id)] != nullptr;
}

cGameState* cGameStateFactory::Make(std::int32_t id) const
{
    return IsRegistered(id) ? m_makers[std::size_t(id)]() : nullptr;
}

} // namespace Lumra
