#pragma once

#include "sound/SoundDevice.h"

#include <cstdint>
#include <span>
#include <string>

namespace Lumra {

// Decodes an Ogg Vorbis file whole into 16-bit sound: the first logical
// stream only (a chained file stops where the next stream begins). False with
// a reason in `error` when it is not Ogg Vorbis, has more than two channels,
// is longer than the game would ever hold, or yields no sound.
bool DecodeOgg(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error);

} // namespace Lumra
