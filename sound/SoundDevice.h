#pragma once

#include "framework/Root.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Lumra {

// Decoded sound: interleaved signed 16-bit samples.
struct PcmView {
    std::span<const std::int16_t> samples;
    int channels = 2;
    int rate = 22050;
};

// Decoded sound that owns its samples.
struct PcmData {
    std::vector<std::int16_t> samples;
    int channels = 0;
    int rate = 0;

    PcmView View() const { return {samples, channels, rate}; }
    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// The audio output that sounds play through: voices made from decoded sound,
// each with its own playing state and gain. A device that does not open
// leaves the game silent rather than failing it.
class cSoundDevice : public cRoot {
public:
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // A voice id (0 or more), or -1 when the sound cannot be taken.
    virtual int CreateVoice(const PcmView& pcm) = 0;
    virtual void DestroyVoice(int voice) = 0;
    virtual bool Play(int voice, bool loop) = 0;
    // Stop rewinds (a stream drops what it had queued); Pause keeps the position.
    virtual bool Stop(int voice) = 0;
    virtual bool Pause(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // 0 (silent) to 1 (full level).
    virtual bool SetGain(int voice, float gain) = 0;

    // Streamed voice (music decoded while it plays): the owner queues blocks of
    // samples while StreamSpace says the device takes more. Looping is the
    // owner's business: Play's loop flag is ignored for streams.
    virtual int CreateStream(int channels, int rate) = 0;
    // How many more blocks the stream takes now; blocks already heard are freed.
    virtual int StreamSpace(int voice) = 0;
    virtual bool QueueStream(int voice, std::span<const std::int16_t> samples) = 0;
};

// The operations above as a device that defines them out of line declares
// them, in its class's public part: the list is kept in one place.
#define WYRM_SOUND_DEVICE_OPERATIONS                                                                                   \
    bool Open() override;                                                                                              \
    void Close() override;                                                                                             \
    int CreateVoice(const PcmView& pcm) override;                                                                      \
    void DestroyVoice(int voice) override;                                                                             \
    bool Play(int voice, bool loop) override;                                                                          \
    bool Stop(int voice) override;                                                                                     \
    bool Pause(int voice) override;                                                                                    \
    bool IsPlaying(int voice) const override;                                                                          \
    bool SetGain(int voice, float gain) override;                                                                      \
    int CreateStream(int channels, int rate) override;                                                                 \
    int StreamSpace(int voice) override;                                                                               \
    bool QueueStream(int voice, std::span<const std::int16_t> samples) override

} // namespace Lumra
