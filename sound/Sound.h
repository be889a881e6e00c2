#pragma once

#include "framework/Root.h"

#include <string_view>

namespace Lumra {

class cSoundCore;
class cSoundFactory;

// What game code holds: a sound shared through the factory's cache, at the
// player's volume setting for its category.
class cSound : public cRoot {
public:
    cSound() = default;
    ~cSound() override;
    cSound(const cSound&) = delete;
    cSound& operator=(const cSound&) = delete;

    // Releases what was held, then takes the path's sound from the factory and
    // sets it to the settings' music (category 1) or effect volume. False
    // without a factory or a path, or when the sound does not load.
    bool Load(cSoundFactory* factory, std::u16string_view path, int category);
    void Release();

    // False while no sound is held.
    bool Update();
    bool Play();
    bool Stop();
    bool Pause();

    cSoundCore* Get() const { return m_sound; }

private:
    cSoundFactory* m_factory = nullptr;
    cSoundCore* m_sound = nullptr;
    bool m_owned = false;
};

} // namespace Lumra
