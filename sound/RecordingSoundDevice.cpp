/*
 * A sound device without sound, for tests: it keeps a state per voice and writes the calls that
 * act on the device to a text log. Plain voices and streams share one map and one id counter. A
 * call on an unknown voice is still logged but returns false, so a test can see that it was tried.
 * Streams fill through QueueStream and empty only when a test calls TakeStreamBlock or the voice
 * is stopped.
 */
#include "sound/RecordingSoundDevice.h"

#include <charconv>
#include <utility>

namespace Lumra {

namespace {
// to_chars writes the shortest text that reads back as the same float, so 0.5 is logged as "0.5",
// where std::to_string would give "0.500000".
std::string Number(float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}
} // namespace

bool cRecordingSoundDevice::Open()
{
    m_calls.push_back("Open");
    return openResult;
}

void cRecordingSoundDevice::Close()
{
    m_calls.push_back("Close");
    // The log and the id counter survive, so voices created after a reopen get new ids.
    m_voices.clear();
}

int cRecordingSoundDevice::CreateVoice(const PcmView& pcm)
{
    // Samples must divide evenly into frames: 5 samples in 2 channels are refused. A refusal uses
    // up no id.
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0 ||
        pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0) {
        m_calls.push_back("CreateVoice refused");
        return -1;
    }
    const int id = m_next++;
    m_voices[id] = Voice{pcm.samples.size(), pcm.channels, pcm.rate};
    m_calls.push_back("CreateVoice " + std::to_string(id));
    return id;
}

void cRecordingSoundDevice::DestroyVoice(int voice)
{
    m_calls.push_back("DestroyVoice " + std::to_string(voice));
    m_voices.erase(voice);
}

// Leaves no trace in the log, so tests may look as often as they like. The pointer is valid until
// the voice is destroyed or the device closed.
const cRecordingSoundDevice::Voice* cRecordingSoundDevice::Find(int voice) const
{
    const auto it = m_voices.find(voice);
    return it != m_voices.end() ? &it->second : nullptr;
}

cRecordingSoundDevice::Voice* cRecordingSoundDevice::Called(std::string call, int voice)
{
    m_calls.push_back(std::move(call));
    const auto it = m_voices.find(voice);
    return it != m_voices.end() ? &it->second : nullptr;
}

bool cRecordingSoundDevice::Play(int voice, bool loop)
{
    Voice* v = Called("Play " + std::to_string(voice) + (loop ? " loop" : ""), voice);
    if (v == nullptr) {
        return false;
    }
    v->playing = true;
    v->looping = loop;
    return true;
}

bool cRecordingSoundDevice::Stop(int voice)
{
    Voice* v = Called("Stop " + std::to_string(voice), voice);
    if (v == nullptr) {
        return false;
    }
    v->playing = false;
    // Stop throws the queue away, while Pause keeps it for the next Play.
    v->queuedBlocks = 0;
    v->queuedSamples = 0;
    return true;
}

bool cRecordingSoundDevice::Pause(int voice)
{
    Voice* v = Called("Pause " + std::to_string(voice), voice);
    if (v == nullptr) {
        return false;
    }
    v->playing = false;
    return true;
}

bool cRecordingSoundDevice::IsPlaying(int voice) const
{
    const Voice* v = Find(voice);
    return v != nullptr && v->playing;
}

bool cRecordingSoundDevice::SetGain(int voice, float gain)
{
    m_calls.push_back("Gain " + std::to_string(voice) + " " + Number(gain));
    const auto it = m_voices.find(voice);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (it == m_voices.end() || !(gain >= 0.0f && gain <= 1.0f)) {
        return false;
    }
    it->second.gain = gain;
    return true;
}

int cRecordingSoundDevice::CreateStream(int channels, int rate)
{
    if (channels < 1 || channels > 2 || rate <= 0) {
        m_calls.push_back("CreateStream refused");
        return -1;
    }
    const int id = m_next++;
    // Starts with 0 samples; QueueStream adds to the total as blocks arrive.
    Voice voice{0, channels, rate};
    voice.stream = true;
    m_voices[id] = voice;
    m_calls.push_back("CreateStream " + std::to_string(id));
    return id;
}

int cRecordingSoundDevice::StreamSpace(int voice)
{
    const Voice* v = Find(voice);
    // Not logged. With room for 3 blocks and 1 queued it answers 2; a plain or unknown voice has
    // no space.
    return v != nullptr && v->stream ? streamBlocks - v->queuedBlocks : 0;
}

bool cRecordingSoundDevice::QueueStream(int voice, std::span<const std::int16_t> samples)
{
    m_calls.push_back("Queue " + std::to_string(voice) + " " + std::to_string(samples.size()));
    const auto it = m_voices.find(voice);
    // The lookup is tested first because the later conditions read the voice. A full queue, an
    // empty block or a broken frame is refused, though already logged.
    if (it == m_voices.end() || !it->second.stream || it->second.queuedBlocks >= streamBlocks || samples.empty() ||
        samples.size() % static_cast<std::size_t>(it->second.channels) != 0) {
        return false;
    }
    ++it->second.queuedBlocks;
    it->second.queuedSamples += samples.size();
    it->second.samples += samples.size();
    return true;
}

bool cRecordingSoundDevice::TakeStreamBlock(int voice)
{
    const auto it = m_voices.find(voice);
    if (it == m_voices.end() || it->second.queuedBlocks == 0) {
        return false;
    }
    // Frees one place, so StreamSpace grows by one.
    --it->second.queuedBlocks;
    return true;
}

} // namespace Lumra
