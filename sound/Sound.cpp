/*
 * Holds one sound borrowed from a factory's cache and forwards playback calls to it, answering
 * false while nothing is held.
 */
#include "sound/Sound.h"

#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "sound/SoundFactory.h"

namespace Lumra {

cSound::~cSound()
{
    Release();
}

void cSound::Release()
{
    // The factory owns every sound it hands out, so one it does not know is
    // not deleted here.
    if (m_owned) {
        delete m_sound;
    } else if (m_sound != nullptr && m_factory != nullptr) {
        m_factory->ReleaseShared(m_sound);
    }
    // Clearing the pointer makes a second Release, such as the destructor's, do nothing.
    m_sound = nullptr;
    m_owned = false;
}

bool cSound::Load(cSoundFactory* factory, std::u16string_view path, int category)
{
    if (factory == nullptr || path.empty()) {
        return false;
    }
    // Must run before m_factory changes, so that the old sound goes back to the factory it came
    // from.
    Release();
    m_sound = factory->LoadShared(path, category);
    m_owned = false;
    m_factory = factory;
    if (m_sound != nullptr) {
        std::uint8_t language = 0, music = 10, effects = 10;
        cSingleTone<cGameManager>::GetInstance()->LoadConfig(language, music, effects);
        // Settings count in tenths: 7 becomes 0.7, and the preset 10 is full volume.
        m_sound->SetVolume((category == kSoundMusic ? music : effects) / 10.0f);
    }
    return m_sound != nullptr;
}

bool cSound::Update()
{
    return m_sound != nullptr && m_sound->Update();
}

bool cSound::Play()
{
    return m_sound != nullptr && m_sound->Play();
}

bool cSound::Stop()
{
    return m_sound != nullptr && m_sound->Stop();
}

bool cSound::Pause()
{
    return m_sound != nullptr && m_sound->Pause();
}

} // namespace Lumra
