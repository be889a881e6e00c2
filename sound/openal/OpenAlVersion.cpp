/*
 * Opens a loopback device, makes a short-lived context on it to read the version string, then
 * undoes both; a step that fails leaves the result empty.
 */
#include "sound/openal/OpenAlVersion.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace Lumra {

std::string OpenAlVersionText()
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        return {};
    }
    const auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (openLoopback == nullptr) {
        return {};
    }
    ALCdevice* device = openLoopback(nullptr);
    if (device == nullptr) {
        return {};
    }
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, 22050, 0};
    std::string version;
    if (ALCcontext* context = alcCreateContext(device, attributes)) {
        ALCcontext* previous = alcGetCurrentContext();
        alcMakeContextCurrent(context);
        // AL_VERSION can be read only while a context is current, and the text is copied before
        // that context goes.
        if (const ALchar* text = alGetString(AL_VERSION)) {
            version = text;
        }
        // A context must not be current when it is destroyed.
        alcMakeContextCurrent(previous);
        alcDestroyContext(context);
    }
    alcCloseDevice(device);
    return version;
}

} // namespace Lumra
