#pragma once

#include "sound/SoundDevice.h"

namespace Lumra {

// No audio device: voices are accepted and nothing is ever heard or playing.
class cNullSoundDevice : public cSoundDevice {
public:
    bool Open() override { return true; }
    void Close() override {}
    int CreateVoice(const PcmView&) override { return m_next++; }
    void DestroyVoice(int) override {}
    bool Play(int voice, bool) override { return voice >= 0; }
    bool Stop(int voice) override { return voice >= 0; }
    bool Pause(int voice) override { return voice >= 0; }
    bool IsPlaying(int) const override { return false; }
    bool SetGain(int voice, float) override { return voice >= 0; }

private:
    int m_next = 0;
};

} // namespace Lumra
