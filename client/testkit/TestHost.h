#pragma once

#include "client/core/ClientHost.h"

namespace Lumra::TestKit {

// The host a test hands its screens: the test's window and sound factory (not
// owned, either may stay null), the achievements it gives, and a count of
// the screens' requests to close the game.
class cTestHost : public cClientHost {
public:
    cTestHost() = default;
    cTestHost(cAPI* window, cSoundFactory* sounds) : m_window(window), m_soundFactory(sounds) {}

    cAPI* Window() const override { return m_window; }
    cSoundFactory* SoundFactory() const override { return m_soundFactory; }
    cAchievementsForSteam* Achievements() const override { return achievements; }
    bool Close() override
    {
        ++closes;
        return true;
    }
    // The test's window, for the controls that read the host's.
    void UseWindow(cAPI* window) { m_window = window; }

    int closes = 0;
    cAchievementsForSteam* achievements = nullptr;

protected:
    cAPI* m_window = nullptr;
    cSoundFactory* m_soundFactory = nullptr;
};

} // namespace Lumra::TestKit
