#pragma once

namespace Lumra {

class cAPI;
class cAchievementsForSteam;
class cSoundFactory;

// What the client's screens need of the application that runs them: the
// window, the sound factory, the store achievements and a way to close the
// game. The application implements it; tests give a small stand-in, so a
// screen library and its tests link without the game above them.
class cClientHost {
public:
    virtual ~cClientHost() = default;
    virtual cAPI* Window() const = 0;
    // Null until the application has made it.
    virtual cSoundFactory* SoundFactory() const = 0;
    // Null without a store platform: the game goes on without unlocking.
    virtual cAchievementsForSteam* Achievements() const = 0;
    virtual bool Close() = 0;
};

} // namespace Lumra
