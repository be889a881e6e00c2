#pragma once

// The player's portraits handed to a test's host for one scope: the player
// outlives the host in the fixtures, so it must not keep pointing at it.

#include "client/core/Player.h"

namespace Lumra::TestKit {

class cPortraitHostScope {
public:
    cPortraitHostScope(cPlayer& player, cPortraitHost& host) : m_player(player) { m_player.SetPortraitHost(&host); }
    ~cPortraitHostScope() { m_player.SetPortraitHost(nullptr); }
    cPortraitHostScope(const cPortraitHostScope&) = delete;
    cPortraitHostScope& operator=(const cPortraitHostScope&) = delete;

private:
    cPlayer& m_player;
};

} // namespace Lumra::TestKit
