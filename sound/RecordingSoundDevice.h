#pragma once

#include "sound/SoundDevice.h"

#include <map>
#include <string>
#include <vector>

namespace Lumra {

// Keeps each voice's state and records every call ("Play 0 loop", "Gain 0 0.5")
// so tests can check what was heard. A voice plays until Stop or Pause; a
// stream's blocks are heard when the test takes them.
class cRecordingSoundDevice : public cSoundDevice {
public:
    struct Voice {
        std::size_t samples = 0;
        int channels = 0;
        int rate = 0;
        bool playing = false;
        bool looping = false;
        float gain = 1.0f;
        bool stream = false;
        // Stream blocks queued and not yet taken by TakeStreamBlock.
        int queuedBlocks = 0;
        std::size_t queuedSamples = 0;
    };

    WYRM_SOUND_DEVICE_OPERATIONS;

    // Plays one queued block of a stream (frees its place).
    bool TakeStreamBlock(int voice);

    const std::vector<std::string>& Calls() const { return m_calls; }
    const Voice* Find(int voice) const;
    bool openResult = true;
    // Blocks a stream holds at most.
    int streamBlocks = 3;

private:
    // Records `call` and finds the voice it names (null: none).
    Voice* Called(std::string call, int voice);

    std::map<int, Voice> m_voices;
    std::vector<std::string> m_calls;
    int m_next = 0;
};

} // namespace Lumra
