/*
 * Finds the sound fixtures by name under the directory WYRM_SOUND_FIXTURES and reads them whole.
 */
#pragma once

#include "framework/Text.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Lumra::SoundTest {

// Sound files the build synthesised with sox for the tests.
inline std::string FixturePath(const std::string& name)
{
    return std::string(WYRM_SOUND_FIXTURES) + "/" + name;
}

inline std::u16string Fixture16(const std::string& name)
{
    return FromUtf8(FixturePath(name));
}

// A file that cannot be opened gives an empty vector and no error, so a caller has to check for
// that.
inline std::vector<std::uint8_t> ReadFixture(const std::string& name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace Lumra::SoundTest
