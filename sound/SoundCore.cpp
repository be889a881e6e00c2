/*
 * Each sound object holds at most one device voice and passes volume and transport calls on to it.
 * Buffered sounds read the whole file, decode it through a Decode override and give the device all
 * the samples at load. The MP3 stream instead opens a decoder and feeds its voice block by block
 * from Play and Update. A successful Load has to come first, since a voice of -1 makes the
 * transport calls return false. While a stream plays, Update has to be called regularly or its
 * queue runs empty.
 */
#include "sound/SoundCore.h"

#include "framework/LoadFailure.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/Text.h"
#include "sound/OggFile.h"
#include "sound/SoundVolume.h"
#include "sound/WaveFile.h"

#include <memory>

namespace Lumra {

// A virtual call made here would not reach a derived override, so this frees just the voice;
// cMP3Stream cleans up its decoder in its own destructor. The device is held by reference and must
// outlive the sound.
cSoundCore::~cSoundCore()
{
    DestroyVoice();
}

void cSoundCore::DestroyVoice()
{
    if (m_voice >= 0) {
        m_device.DestroyVoice(m_voice);
        // Back to -1, so Release followed by the destructor destroys the voice once.
        m_voice = -1;
    }
}

bool cSoundCore::Release()
{
    DestroyVoice();
    return true;
}

bool cSoundCore::SetVolume(float volume)
{
    if (m_voice == -1) {
        return false;
    }
    if (!m_device.SetGain(m_voice, VolumeToGain(volume))) {
        GetLog()->Write(kLogWarn, u"sound, 볼륨 조절 실패 (voice %d, volume %f)", m_voice, volume);
        return false;
    }
    // Stored after the device took the gain, so Volume() keeps the last level that was really
    // applied.
    m_volume = volume;
    return true;
}

bool cSoundCore::Play()
{
    if (m_voice == -1) {
        return false;
    }
    // The tests run left to right: a disabled or already playing sound never reaches the device. A
    // device failure is logged, yet the answer stays true.
    if (m_enabled && !m_device.IsPlaying(m_voice) && !m_device.Play(m_voice, m_looping)) {
        GetLog()->Write(kLogWarn, u"sound, Play 오류 (voice %d)", m_voice);
    }
    return true;
}

bool cSoundCore::Stop()
{
    if (m_voice < 0) {
        return false;
    }
    if (!m_device.Stop(m_voice)) {
        GetLog()->Write(kLogWarn, u"sound, 정지 실패 (voice %d)", m_voice);
        return false;
    }
    return true;
}

bool cSoundCore::Pause()
{
    if (m_voice < 0) {
        return false;
    }
    if (!m_device.Pause(m_voice)) {
        GetLog()->Write(kLogWarn, u"sound, 정지 실패 (voice %d)", m_voice);
        return false;
    }
    return true;
}

bool cBufferSound::Load(std::u16string_view path, int category)
{
    // The old voice goes first, so a failed load leaves the object empty instead of holding the
    // former sound.
    DestroyVoice();
    std::unique_ptr<char[]> bytes;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, bytes, &length)) {
        ReportLoadFailure(u"cBufferSound::Load", path, u"the file is missing or cannot be read");
        return false;
    }
    PcmData pcm;
    std::string error;
    if (!Decode({reinterpret_cast<const std::uint8_t*>(bytes.get()), length}, pcm, error)) {
        ReportLoadFailure(u"cBufferSound::Load", path, FromUtf8(error));
        return false;
    }
    m_voice = m_device.CreateVoice(pcm.View());
    if (m_voice < 0) {
        GetLog()->Write(kLogWarn, u"sound, the device does not take %s", path);
        return false;
    }
    m_category = category;
    // Needs m_voice to be set already. Each load starts at full level, whatever volume was set
    // before.
    SetVolume(1.0f);
    return true;
}

bool cWave::Decode(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error)
{
    WaveFile wave;
    // The parsed wave only points into `bytes`, so it is decoded here while the caller still holds
    // them.
    return ReadWaveFile(bytes, wave, error) && DecodeWave(wave, out, error);
}

bool cOGG::Decode(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error)
{
    return DecodeOgg(bytes, out, error);
}

cMP3Stream::~cMP3Stream()
{
    // Named with its class because dispatch in a destructor stops at this class anyway. The base
    // destructor then finds the voice already gone.
    cMP3Stream::Release();
}

bool cMP3Stream::Load(std::u16string_view path, int category)
{
    Release();
    std::string error;
    if (!m_decoder.Open(ToUtf8(path), error)) {
        ReportLoadFailure(u"cMP3Stream::Load", path, FromUtf8(error));
        return false;
    }
    m_voice = m_device.CreateStream(m_decoder.Channels(), m_decoder.Rate());
    if (m_voice < 0) {
        GetLog()->Write(kLogWarn, u"sound, the device does not take %s", path);
        m_decoder.Close();
        return false;
    }
    // Samples are interleaved, so a stereo block is 4096 * 2 = 8192 values. Fill decodes into this
    // buffer, so it has to be sized before Play.
    m_block.assign(kBlockFrames * static_cast<std::size_t>(m_decoder.Channels()), 0);
    m_category = category;
    SetVolume(1.0f);
    return true;
}

bool cMP3Stream::Release()
{
    DestroyVoice();
    m_decoder.Close();
    m_playing = false;
    m_ended = false;
    return true;
}

void cMP3Stream::Fill()
{
    while (!m_ended && m_device.StreamSpace(m_voice) > 0) {
        std::size_t got = m_decoder.Read(m_block);
        // Looping happens here and not in the device: at the end of the file the decoder goes back
        // and the next block follows in the same queue, without a stop.
        if (got == 0 && m_looping && m_decoder.Rewind()) {
            got = m_decoder.Read(m_block);
        }
        if (got == 0) {
            m_ended = true; // also a file with nothing in it: no endless rewinding
            break;
        }
        if (!m_device.QueueStream(m_voice, std::span<const std::int16_t>(m_block).first(got))) {
            break;
        }
    }
}

bool cMP3Stream::Play()
{
    if (m_voice == -1) {
        return false;
    }
    if (m_enabled && !m_playing) {
        if (m_ended) { // heard to its end before: start again
            m_device.Stop(m_voice);
            m_decoder.Rewind();
            m_ended = false;
        }
        // Blocks are queued before the voice starts, so the device has something to play at once.
        // The loop flag below is false because Fill does the looping.
        Fill();
        if (!m_device.Play(m_voice, false)) {
            GetLog()->Write(kLogWarn, u"sound, Play 오류 (voice %d)", m_voice);
        } else {
            m_playing = true;
        }
    }
    return true;
}

bool cMP3Stream::Update()
{
    if (m_voice >= 0 && m_playing) {
        Fill();
        // The decoder reaches the end before the listener does: queued blocks still have to be
        // heard. m_ended stays set, which tells the next Play to start over.
        if (m_ended && !m_device.IsPlaying(m_voice)) {
            m_playing = false;
        }
    }
    return true;
}

bool cMP3Stream::Stop()
{
    if (m_voice < 0) {
        return false;
    }
    m_playing = false;
    // Cleared because the decoder is rewound here, so the next Play can fill from the beginning
    // directly.
    m_ended = false;
    const bool stopped = m_device.Stop(m_voice);
    m_decoder.Rewind();
    return stopped;
}

bool cMP3Stream::Pause()
{
    if (m_voice < 0) {
        return false;
    }
    // With the flag down Update decodes nothing more, and a later Play gets through to the device
    // again.
    m_playing = false;
    return m_device.Pause(m_voice);
}

} // namespace Lumra
