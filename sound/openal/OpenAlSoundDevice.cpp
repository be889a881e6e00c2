/*
 * Plays voices through OpenAL, with one source for each. A buffered voice has a single buffer
 * filled at creation; a stream has a fixed set of buffers that move from a free list to the
 * source's queue and come back once heard. Open has to succeed before voices can be made, and
 * operations on a voice start with a lookup that also makes this device's context current. OpenAL
 * keeps errors as state, so that state is cleared before a step whose outcome counts and read
 * after it. Close takes down voices, then the context, then the device.
 */
#include "sound/openal/OpenAlSoundDevice.h"

#include "framework/Log.h"
#include "sound/NullSoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>

namespace Lumra {

namespace {

// Callers check the count with ValidFormat first, because anything other than 1 is taken as stereo
// here.
ALenum FormatOf(int channels)
{
    return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

bool ValidFormat(int channels, int rate)
{
    return (channels == 1 || channels == 2) && rate > 0 && rate <= 384000;
}

// Clears OpenAL's error state and tells whether there was one.
bool HadError()
{
    return alGetError() != AL_NO_ERROR;
}

// Heard as it is: no position, no distance, stereo straight to the speakers
// where the driver can.
void PlaceAtListener(ALuint source, bool directChannels)
{
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    if (directChannels) {
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
}

} // namespace

// Returns the device unopened and owned by the caller; the rate takes effect when Open creates the
// context.
cOpenAlSoundDevice* cOpenAlSoundDevice::CreateLoopback(int rate)
{
    auto* device = new cOpenAlSoundDevice;
    device->m_loopback = true;
    device->m_loopbackRate = rate;
    return device;
}

cOpenAlSoundDevice::~cOpenAlSoundDevice()
{
    Close();
}

// A second call on an open device changes nothing and answers true. On failure both the device and
// the context are null again, so Open can be tried once more.
bool cOpenAlSoundDevice::Open()
{
    if (m_context != nullptr) {
        return true;
    }
    if (m_loopback) {
        // The loopback entry point belongs to an extension and is looked up at run time. Without
        // it m_device stays null and the common failure path below handles it.
        const auto openLoopback =
            alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")
                ? reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"))
                : nullptr;
        m_device = openLoopback != nullptr ? openLoopback(nullptr) : nullptr;
    } else {
        // A null name asks OpenAL for its default device.
        m_device = alcOpenDevice(m_deviceName.empty() ? nullptr : m_deviceName.c_str());
    }
    if (m_device == nullptr) {
        GetLog()->Write(kLogWarn, u"sound, no audio device opens: the game runs silent");
        return false;
    }
    if (m_loopback) {
        // Float output with no limiter, so what is read back is what was mixed.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,           ALC_FREQUENCY,   m_loopbackRate,
                                     ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
        m_context = alcCreateContext(m_device, attributes);
    } else {
        m_context = alcCreateContext(m_device, nullptr);
    }
    if (m_context == nullptr) {
        GetLog()->Write(kLogWarn, u"sound, the audio device has no context: the game runs silent");
        alcCloseDevice(m_device);
        m_device = nullptr;
        return false;
    }
    // The context has to be current before the next line, since alIsExtensionPresent asks the
    // current context.
    alcMakeContextCurrent(m_context);
    m_directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    // Drops any error left by the setup, so that it is not blamed on the first voice.
    HadError();
    if (const ALchar* name = alcGetString(m_device, ALC_DEVICE_SPECIFIER)) {
        GetLog()->Write(kLogProgress, u"sound, OpenAL device \"%s\"", name);
    }
    return true;
}

// The order matters: OpenAL refuses to delete a buffer that a source still uses, so each source is
// stopped, emptied and deleted before its buffers. The context can go only when it is no longer
// current, and the device only after its context. A second call finds null pointers and does
// nothing.
void cOpenAlSoundDevice::Close()
{
    if (m_context != nullptr) {
        alcMakeContextCurrent(m_context);
        for (auto& [id, voice] : m_voices) {
            alSourceStop(voice.source);
            if (voice.stream) {
                Reclaim(voice); // stopped: every queued buffer comes back
            }
            alSourcei(voice.source, AL_BUFFER, 0);
            alDeleteSources(1, &voice.source);
            if (voice.stream) {
                alDeleteBuffers(static_cast<ALsizei>(voice.freeBuffers.size()), voice.freeBuffers.data());
            } else {
                alDeleteBuffers(1, &voice.buffer);
            }
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        m_context = nullptr;
    }
    m_voices.clear();
    if (m_device != nullptr) {
        alcCloseDevice(m_device);
        m_device = nullptr;
    }
}

// OpenAL calls act on whichever context is current, not on a device passed in, so this has to run
// before any of them. It returns false while the device is closed.
bool cOpenAlSoundDevice::MakeCurrent() const
{
    if (m_context == nullptr) {
        return false;
    }
    // Tests may hold more than one device; the game holds one.
    if (alcGetCurrentContext() != m_context) {
        alcMakeContextCurrent(m_context);
    }
    return true;
}

// Returns null for an unknown id and also for a closed device. The successful lookup leaves the
// context current, which is why callers use the voice's source without a further check.
cOpenAlSoundDevice::Voice* cOpenAlSoundDevice::Find(int voice)
{
    const auto it = m_voices.find(voice);
    return it != m_voices.end() && MakeCurrent() ? &it->second : nullptr;
}

const cOpenAlSoundDevice::Voice* cOpenAlSoundDevice::Find(int voice) const
{
    const auto it = m_voices.find(voice);
    return it != m_voices.end() && MakeCurrent() ? &it->second : nullptr;
}

int cOpenAlSoundDevice::AddVoice(Voice voice)
{
    // Ids count upward and a destroyed voice's id is not handed out again, so a stale id finds
    // nothing.
    const int id = m_next++;
    m_voices.emplace(id, std::move(voice));
    return id;
}

int cOpenAlSoundDevice::CreateVoice(const PcmView& pcm)
{
    // Refuses empty sound, a part frame such as 5 samples in stereo, and sizes whose byte count
    // would not fit the signed ALsizei used below.
    if (!MakeCurrent() || !ValidFormat(pcm.channels, pcm.rate) || pcm.samples.empty() ||
        pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0 ||
        pcm.samples.size() * sizeof(std::int16_t) > 0x7FFFFFFFu) {
        return -1;
    }
    // alGetError reports a stored error and clears it. Called here, it keeps an older failure from
    // being counted against this voice.
    HadError();
    Voice voice;
    voice.channels = pcm.channels;
    voice.rate = pcm.rate;
    alGenBuffers(1, &voice.buffer);
    if (HadError()) {
        return -1;
    }
    alBufferData(voice.buffer, FormatOf(pcm.channels), pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), pcm.rate);
    alGenSources(1, &voice.source);
    if (HadError()) {
        // The error may come from filling the buffer or from making the source, so both are
        // deleted. The deletes can raise errors of their own, which the last HadError clears.
        alDeleteSources(1, &voice.source);
        alDeleteBuffers(1, &voice.buffer);
        HadError();
        return -1;
    }
    PlaceAtListener(voice.source, m_directChannels);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(voice.buffer));
    if (HadError()) {
        // The source goes first, because it may already hold the buffer.
        alDeleteSources(1, &voice.source);
        alDeleteBuffers(1, &voice.buffer);
        HadError();
        return -1;
    }
    return AddVoice(std::move(voice));
}

int cOpenAlSoundDevice::CreateStream(int channels, int rate)
{
    if (!MakeCurrent() || !ValidFormat(channels, rate)) {
        return -1;
    }
    HadError();
    Voice voice;
    voice.stream = true;
    voice.channels = channels;
    voice.rate = rate;
    // All buffers start out free. From then on each is either in this list or in the source's
    // queue, and cleanup relies on that to delete them all.
    voice.freeBuffers.resize(kStreamBuffers);
    alGenBuffers(kStreamBuffers, voice.freeBuffers.data());
    if (HadError()) {
        return -1;
    }
    alGenSources(1, &voice.source);
    if (HadError()) {
        alDeleteBuffers(kStreamBuffers, voice.freeBuffers.data());
        HadError();
        return -1;
    }
    PlaceAtListener(voice.source, m_directChannels);
    HadError();
    return AddVoice(std::move(voice));
}

// Moves buffers the source has finished with back to the free list, oldest first. While the source
// plays these are the blocks already heard; after a stop it is the whole queue. The context must
// be current.
void cOpenAlSoundDevice::Reclaim(Voice& voice)
{
    ALint processed = 0;
    alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(voice.source, 1, &buffer);
        if (HadError()) {
            break;
        }
        voice.freeBuffers.push_back(buffer);
    }
}

// Same order as in Close: stop, take back the queue, detach, delete the source, then its buffers.
// Reclaim has to follow the stop, or blocks not yet heard would be missing from the list that is
// deleted. An unknown id is ignored.
void cOpenAlSoundDevice::DestroyVoice(int id)
{
    Voice* voice = Find(id);
    if (voice == nullptr) {
        return;
    }
    alSourceStop(voice->source);
    if (voice->stream) {
        Reclaim(*voice);
    }
    alSourcei(voice->source, AL_BUFFER, 0);
    alDeleteSources(1, &voice->source);
    if (voice->stream) {
        alDeleteBuffers(static_cast<ALsizei>(voice->freeBuffers.size()), voice->freeBuffers.data());
    } else {
        alDeleteBuffers(1, &voice->buffer);
    }
    HadError();
    m_voices.erase(id);
}

// Runs one step on a voice and answers whether OpenAL accepted it. Clearing the error state first
// ties the result to this step alone; an unknown id or a closed device gives false without running
// it.
template <class Step> bool cOpenAlSoundDevice::OnVoice(int id, Step step)
{
    Voice* voice = Find(id);
    if (voice == nullptr) {
        return false;
    }
    HadError();
    step(*voice);
    return !HadError();
}

bool cOpenAlSoundDevice::Play(int id, bool loop)
{
    return OnVoice(id, [loop](Voice& voice) {
        if (voice.stream) {
            // Remembered so that QueueStream can restart the source after it ran dry. The loop
            // flag is not used for streams, whose owner queues the repeated sound itself.
            voice.playing = true;
        } else {
            alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        }
        // This resumes a paused source but restarts one that is already playing from the
        // beginning, which is why cSoundCore::Play asks IsPlaying first.
        alSourcePlay(voice.source);
    });
}

bool cOpenAlSoundDevice::Stop(int id)
{
    return OnVoice(id, [this](Voice& voice) {
        alSourceStop(voice.source);
        if (voice.stream) {
            // Every queued buffer counts as processed once stopped.
            voice.playing = false;
            Reclaim(voice);
            // Detaches the queue, so the next Play begins with newly queued blocks only.
            alSourcei(voice.source, AL_BUFFER, 0);
        } else {
            alSourceRewind(voice.source);
        }
    });
}

bool cOpenAlSoundDevice::Pause(int id)
{
    return OnVoice(id, [](Voice& voice) {
        // Without this QueueStream would start a paused stream again with the next block, and
        // IsPlaying could go on answering true.
        voice.playing = false;
        alSourcePause(voice.source);
    });
}

bool cOpenAlSoundDevice::IsPlaying(int id) const
{
    const Voice* voice = Find(id);
    if (voice == nullptr) {
        return false;
    }
    // The starting value stands if the query fails, and the voice then counts as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        return true;
    }
    if (voice->stream && voice->playing) {
        // Ran dry before the next block came: still playing for its owner.
        ALint queued = 0, processed = 0;
        alGetSourcei(voice->source, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(voice->source, AL_BUFFERS_PROCESSED, &processed);
        // Equal counts mean everything queued has been heard. The answer is then false, and
        // cMP3Stream::Update can end its own playing state.
        return queued > processed;
    }
    return false;
}

bool cOpenAlSoundDevice::SetGain(int id, float gain)
{
    // Written as a negated range test so that NaN is refused too, since every comparison with it
    // is false.
    if (!(gain >= 0.0f && gain <= 1.0f)) {
        return false;
    }
    return OnVoice(id, [gain](Voice& voice) { alSourcef(voice.source, AL_GAIN, gain); });
}

int cOpenAlSoundDevice::StreamSpace(int id)
{
    Voice* voice = Find(id);
    if (voice == nullptr || !voice->stream) {
        // No space for an unknown id or a buffered voice, which also ends the loop in
        // cMP3Stream::Fill.
        return 0;
    }
    Reclaim(*voice);
    return static_cast<int>(voice->freeBuffers.size());
}

bool cOpenAlSoundDevice::QueueStream(int id, std::span<const std::int16_t> samples)
{
    Voice* voice = Find(id);
    if (voice == nullptr || !voice->stream || samples.empty() ||
        samples.size() % static_cast<std::size_t>(voice->channels) != 0 ||
        samples.size() * sizeof(std::int16_t) > 0x7FFFFFFFu) {
        return false;
    }
    // Frees heard blocks for reuse, and a restart below depends on it too: alSourcePlay on a
    // stopped source begins at the head of the queue, heard blocks included.
    Reclaim(*voice);
    if (voice->freeBuffers.empty()) {
        return false;
    }
    HadError();
    const ALuint buffer = voice->freeBuffers.back();
    alBufferData(buffer, FormatOf(voice->channels), samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), voice->rate);
    alSourceQueueBuffers(voice->source, 1, &buffer);
    if (HadError()) {
        // The buffer is taken off the free list only after it was queued, so a refused block
        // leaves it available.
        return false;
    }
    voice->freeBuffers.pop_back();
    // A stream that ran dry stopped by itself; it goes on with the new block.
    ALint state = AL_STOPPED;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    if (voice->playing && state != AL_PLAYING) {
        // Only for a stream that was told to play: blocks queued ahead of Play or during a pause
        // wait silently.
        alSourcePlay(voice->source);
    }
    return !HadError();
}

bool cOpenAlSoundDevice::RenderLoopback(std::span<float> out)
{
    // Loopback output is stereo, so the floats must come in pairs.
    if (!m_loopback || m_device == nullptr || out.size() % 2 != 0) {
        return false;
    }
    const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(m_device, "alcRenderSamplesSOFT"));
    if (render == nullptr) {
        return false;
    }
    MakeCurrent();
    // The count is in frames, not floats: 512 floats ask for 256 frames.
    render(m_device, out.data(), static_cast<ALCsizei>(out.size() / 2));
    return true;
}

// Never returns null: when OpenAL does not open, the failed device is deleted and a
// cNullSoundDevice takes its place. The caller owns the result.
cSoundDevice* OpenGameSoundDevice()
{
    std::unique_ptr<cSoundDevice> device(new cOpenAlSoundDevice);
    if (device->Open()) {
        return device.release();
    }
    return new cNullSoundDevice;
}

} // namespace Lumra
