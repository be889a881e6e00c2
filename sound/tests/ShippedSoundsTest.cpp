/*
 * Checks the list of sounds the build makes against the game directory and against the names the
 * game uses. Both tests start from the names read out of sounds.txt. One loads each of them
 * through a sound factory on a recording device and checks the format that arrives there; the
 * other gathers names from a fixed set and from the SQL files and looks each up in the list. A
 * list that cannot be opened gives no names, which the first test catches by its minimum count.
 */
#include "framework/Text.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace Lumra {
namespace {

namespace fs = std::filesystem;

// The files sounds.txt makes, in its order.
std::vector<std::string> ListedSounds()
{
    std::ifstream in(std::string(WYRM_SOURCE_DIR) + "/content/sounds/sounds.txt");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        // The name runs up to the first bar, or to the end of the line without one, as substr cuts
        // an oversized count. "  a.wav | x" has start 2 and bar 8, so six characters are taken and
        // the trim below leaves "a.wav".
        const std::size_t bar = line.find('|');
        std::string name = line.substr(start, bar - start);
        name.erase(name.find_last_not_of(" \t") + 1);
        names.push_back(name);
    }
    return names;
}

TEST(ShippedSoundsTest, EveryListedSoundLoadsFromTheGameDirectory)
{
    const std::vector<std::string> names = ListedSounds();
    ASSERT_GE(names.size(), 20u);
    cRecordingSoundDevice device;
    cSoundFactory factory(device);
    for (const std::string& name : names) {
        const std::u16string path = FromUtf8(std::string(WYRM_GAME_DIR) + "/" + name);
        cSoundCore* sound = factory.LoadShared(path, name.ends_with(".ogg") ? kSoundMusic : kSoundEffect);
        ASSERT_NE(sound, nullptr) << name;
        const cRecordingSoundDevice::Voice* voice = device.Find(sound->BufferIndex());
        ASSERT_NE(voice, nullptr) << name;
        EXPECT_EQ(voice->rate, 22050) << name;
        EXPECT_EQ(voice->channels, name.ends_with(".ogg") ? 2 : 1) << name;
        // 22050 / 50 is 441 frames, so a mono effect needs 441 samples and stereo music 882.
        EXPECT_GE(voice->samples, 22050u * voice->channels / 50) << name; // 20 ms at least
    }
    EXPECT_EQ(factory.CachedCount(), names.size());
}

// Every sound the screens and the databases name is one the build makes.
TEST(ShippedSoundsTest, EverySoundTheGameNamesIsListed)
{
    const std::vector<std::string> listed = ListedSounds();
    const std::set<std::string> made(listed.begin(), listed.end());
    const std::set<std::string> screens = {
        // start, login, lobby and town screens, buttons and popups
        "ResourceFiles/Sounds/bgm_main.ogg",        "ResourceFiles/Sounds/bgm_battle.ogg",
        "ResourceFiles/Sounds/normal_btn.wav",      "ResourceFiles/Sounds/select01.wav",
        "ResourceFiles/Sounds/select03.wav",        "ResourceFiles/Sounds/select04.wav",
        "ResourceFiles/Sounds/select06.wav",        "ResourceFiles/Sounds/select07.wav",
        "ResourceFiles/Sounds/prev01.wav",          "ResourceFiles/Sounds/jingle_positive.wav",
        "ResourceFiles/Sounds/jingle_negative.wav", "ResourceFiles/Sounds/potion01.wav",
        "ResourceFiles/Sounds/potion02.wav",        "ResourceFiles/Sounds/pet_appears.wav",
        "ResourceFiles/Sounds/battle_start.wav",    "ResourceFiles/Sounds/boom03.wav",
        "ResourceFiles/Sounds/hit02.wav",           "ResourceFiles/Sounds/shot04.wav",
    };
    std::set<std::string> named = screens;
    // Matches a name anywhere in the SQL text, whatever surrounds it; subdirectories are allowed,
    // but a name with a space or a hyphen is not picked up.
    const std::regex reference(R"(ResourceFiles/Sounds/[A-Za-z0-9_/]+\.(wav|ogg|mp3))");
    for (const auto& entry : fs::recursive_directory_iterator(std::string(WYRM_SOURCE_DIR) + "/content/data")) {
        if (entry.path().extension() != ".sql") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Kept in a variable because the regex iterators point into this string for the whole
        // loop.
        const std::string sql = text.str();
        for (std::sregex_iterator it(sql.begin(), sql.end(), reference), end; it != end; ++it) {
            named.insert(it->str());
        }
    }
    // Strictly more, so the SQL files must add at least one new name; a pattern that matched
    // nothing would fail here instead of passing unnoticed.
    EXPECT_GT(named.size(), screens.size()); // the skill effects' sounds
    for (const std::string& name : named) {
        EXPECT_TRUE(made.contains(name)) << name << " is named but not made";
    }
}

} // namespace
} // namespace Lumra
