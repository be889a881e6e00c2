#pragma once

#include "sound/SoundDevice.h"

#include <map>
#include <span>
#include <string>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace Lumra {

// Sound through OpenAL Soft: a static buffer and a source per voice, a queue
// of buffers per stream. Open fails (and says why in the log) when no audio
// device opens; the game then runs on the silent device.
class cOpenAlSoundDevice : public cSoundDevice {
public:
    // The system's default output, or a named one.
    cOpenAlSoundDevice() = default;
    explicit cOpenAlSoundDevice(std::string deviceName) : m_deviceName(std::move(deviceName)) {}
    // A loopback device: nothing reaches a speaker, and RenderLoopback reads
    // what would have (stereo float frames at the given rate).
    static cOpenAlSoundDevice* CreateLoopback(int rate);
    ~cOpenAlSoundDevice() override;

    WYRM_SOUND_DEVICE_OPERATIONS;

    // Loopback only: mixes the next out.size() / 2 stereo frames.
    bool RenderLoopback(std::span<float> out);

    // Buffers a stream cycles through.
    static constexpr int kStreamBuffers = 4;

private:
    struct Voice {
        unsigned source = 0;
        unsigned buffer = 0; // static voices
        bool stream = false;
        int channels = 0;
        int rate = 0;
        std::vector<unsigned> freeBuffers; // streams: buffers not queued
        bool playing = false;              // streams: meant to be playing
    };

    bool MakeCurrent() const;
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    // `step` on the voice between two error checks: false for an unknown
    // voice or when OpenAL reports an error.
    template <class Step> bool OnVoice(int id, Step step);
    void Reclaim(Voice& voice);
    int AddVoice(Voice voice);

    std::string m_deviceName;
    bool m_loopback = false;
    int m_loopbackRate = 0;
    ALCdevice_struct* m_device = nullptr;
    ALCcontext_struct* m_context = nullptr;
    bool m_directChannels = false;
    std::map<int, Voice> m_voices;
    int m_next = 0;
};

// The game's sound device: OpenAL when a device opens, otherwise the silent
// one (the log says so once). Never null; the device is open.
cSoundDevice* OpenGameSoundDevice();

} // namespace Lumra
