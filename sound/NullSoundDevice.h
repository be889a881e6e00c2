#pragma once

#include "sound/SoundDevice.h"

namespace Lumra {

// No audio device: every operation on a voice succeeds and nothing is ever
// heard or playing; streams never ask for data.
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
    int CreateStream(int, int) override { return m_next++; }
    int StreamSpace(int) override { return 0; }
    bool QueueStream(int voice, std::span<const std::int16_t>) override { return voice >= 0; }

private:
    int m_next = 0;
};

} // namespace Lumra
