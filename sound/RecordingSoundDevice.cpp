#include "sound/RecordingSoundDevice.h"

#include <charconv>

namespace Lumra {

namespace {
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
    m_voices.clear();
}

int cRecordingSoundDevice::CreateVoice(const PcmView& pcm)
{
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

const cRecordingSoundDevice::Voice* cRecordingSoundDevice::Find(int voice) const
{
    const auto it = m_voices.find(voice);
    return it != m_voices.end() ? &it->second : nullptr;
}

bool cRecordingSoundDevice::Play(int voice, bool loop)
{
    m_calls.push_back("Play " + std::to_string(voice) + (loop ? " loop" : ""));
    const auto it = m_voices.find(voice);
    if (it == m_voices.end()) {
        return false;
    }
    it->second.playing = true;
    it->second.looping = loop;
    return true;
}

bool cRecordingSoundDevice::Stop(int voice)
{
    m_calls.push_back("Stop " + std::to_string(voice));
    const auto it = m_voices.find(voice);
    if (it == m_voices.end()) {
        return false;
    }
    it->second.playing = false;
    return true;
}

bool cRecordingSoundDevice::Pause(int voice)
{
    m_calls.push_back("Pause " + std::to_string(voice));
    const auto it = m_voices.find(voice);
    if (it == m_voices.end()) {
        return false;
    }
    it->second.playing = false;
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
    if (it == m_voices.end() || !(gain >= 0.0f && gain <= 1.0f)) {
        return false;
    }
    it->second.gain = gain;
    return true;
}

} // namespace Lumra
