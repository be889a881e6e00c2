#pragma once

#include "framework/Root.h"
#include "sound/Mp3Decoder.h"
#include "sound/SoundDevice.h"

#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// Sound categories of the game; each has its own volume setting.
enum : int { kSoundEffect = 0, kSoundMusic = 1 };

// One playable sound on the sound device. Play does nothing (and answers
// true) while the sound is disabled, as the sounds of a muted category are.
class cSoundCore : public cRoot {
public:
    explicit cSoundCore(cSoundDevice& device) : m_device(device) {}
    ~cSoundCore() override;
    cSoundCore(const cSoundCore&) = delete;
    cSoundCore& operator=(const cSoundCore&) = delete;

    // 0 to 1; false while nothing is loaded.
    virtual bool SetVolume(float volume);
    virtual bool Load(std::u16string_view path, int category) = 0;
    // Once a frame: streams decode what the device asks for.
    virtual bool Update() { return true; }
    virtual bool Release();
    // A sound that is already playing goes on (no restart).
    virtual bool Play();
    // Stop rewinds; Pause keeps the position.
    virtual bool Stop();
    virtual bool Pause();

    // The device voice; -1 while nothing is loaded.
    int BufferIndex() const { return m_voice; }
    int Category() const { return m_category; }
    float Volume() const { return m_volume; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Looping() const { return m_looping; }
    void SetLooping(bool looping) { m_looping = looping; }
    bool IsPlaying() const { return m_voice >= 0 && m_device.IsPlaying(m_voice); }

protected:
    void DestroyVoice();

    cSoundDevice& m_device;
    int m_voice = -1;
    int m_category = kSoundEffect;
    float m_volume = 1.0f;
    bool m_enabled = true;
    bool m_looping = false;
};

// A sound decoded whole at load into one device voice.
class cBufferSound : public cSoundCore {
public:
    using cSoundCore::cSoundCore;
    bool Load(std::u16string_view path, int category) override;

protected:
    virtual bool Decode(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error) = 0;
};

// RIFF WAVE effects.
class cWave : public cBufferSound {
public:
    using cBufferSound::cBufferSound;

protected:
    bool Decode(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error) override;
};

// Ogg Vorbis sounds, decoded whole at load.
class cOGG : public cBufferSound {
public:
    using cBufferSound::cBufferSound;

protected:
    bool Decode(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error) override;
};

// MP3 music decoded while it plays into a streamed voice; loops by default
// (it starts again from the beginning when it ends).
class cMP3Stream : public cSoundCore {
public:
    explicit cMP3Stream(cSoundDevice& device) : cSoundCore(device) { m_looping = true; }
    ~cMP3Stream() override;

    bool Load(std::u16string_view path, int category) override;
    bool Update() override;
    bool Release() override;
    bool Play() override;
    bool Stop() override;
    bool Pause() override;

    // Frames per queued block.
    static constexpr std::size_t kBlockFrames = 4096;

private:
    void Fill();

    cMp3Decoder m_decoder;
    std::vector<std::int16_t> m_block;
    bool m_playing = false;
    bool m_ended = false;
};

} // namespace Lumra
