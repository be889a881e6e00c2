/*
 * Drives cSoundFactory and the sounds it hands out against cRecordingSoundDevice, then reads back
 * the device's voices, gains and call list to see what reached it. The tests cover the way from a
 * path to a sound: the kind read from the name, the load or its refusal, sharing by path, and
 * release. Later tests cover category volume and muting, MP3 streaming and the cSound handle. The
 * device is declared before the factory in each test, so it is destroyed after it. The handle test
 * also works through the shared cGameManager, whose config path it has to put back.
 */
#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/LogFile.h"
#include "framework/PathUtil.h"
#include "framework/SingleTone.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/ConfigFile.h"
#include "gamedata/GameManager.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/Sound.h"
#include "sound/SoundFactory.h"
#include "sound/tests/SoundFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Lumra {
namespace {

using SoundTest::Fixture16;
using SoundTest::FixturePath;

// Collects the log lines written while it is alive. The sink holds a pointer to this object, so it
// must not be copied or moved. The scope is declared after the lines, so it is built later and
// destroyed earlier, and the sink never outlives the vector it fills.
struct LogLines {
    std::vector<std::u16string> lines;
    cLogSinkScope scope{[this](int, const std::u16string& line) { lines.push_back(line); }};
    // Matches a part of a line, so callers need not know what surrounds the text; with no lines
    // the answer is false.
    bool Has(std::u16string_view text) const
    {
        for (const auto& line : lines) {
            if (line.find(text) != std::u16string::npos) {
                return true;
            }
        }
        return false;
    }
};

// An extension counts in all small or all capital letters, while mixed case such as .Ogg gives no
// kind. For x.wav.ogg the earlier .wav decides, so the match is not tied to the end of the path.
TEST(SoundFactoryTest, KindComesFromTheExtensionText)
{
    const struct {
        std::u16string_view path;
        int kind;
    } cases[] = {
        {u"a/b.wav", kSoundKindWave},   {u"a/b.WAV", kSoundKindWave}, {u"b.ogg", kSoundKindOgg},
        {u"b.OGG", kSoundKindOgg},      {u"b.mp3", kSoundKindMp3},    {u"b.MP3", kSoundKindMp3},
        {u"b.Ogg", kSoundKindNone},     {u"b.WaV", kSoundKindNone},   {u"b.flac", kSoundKindNone},
        {u"x.wav.ogg", kSoundKindWave}, // the WAV test comes first
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoundKindOf(c.path), c.kind) << ToUtf8(c.path);
    }
}

TEST(SoundFactoryTest, SamePathIsOneSoundWithReferences)
{
    cRecordingSoundDevice device;
    cSoundFactory factory(device);
    const std::u16string path = Fixture16("tone_1k_mono.wav");
    cSoundCore* first = factory.LoadShared(path, kSoundEffect);
    ASSERT_NE(first, nullptr);
    cSoundCore* second = factory.LoadShared(path, kSoundEffect);
    EXPECT_EQ(first, second);
    // Both loads count, although they gave the same pointer and one cache entry.
    EXPECT_EQ(factory.ReferenceCount(first), 2);
    EXPECT_EQ(factory.CachedCount(), 1u);
    const cRecordingSoundDevice::Voice* voice = device.Find(first->BufferIndex());
    ASSERT_NE(voice, nullptr);
    // Half a second of mono at 44100 Hz is 22050 samples.
    EXPECT_EQ(voice->samples, 22050u);
    EXPECT_EQ(voice->gain, 1.0f); // loaded at full level

    // The first release only lowers the count from 2 to 1, so the voice must still be there.
    EXPECT_TRUE(factory.ReleaseShared(first));
    EXPECT_EQ(factory.ReferenceCount(first), 1);
    EXPECT_NE(device.Find(first->BufferIndex()), nullptr);
    // The index is read before the last release, because the sound cannot be asked for it
    // afterwards.
    const int id = first->BufferIndex();
    EXPECT_TRUE(factory.ReleaseShared(second));
    EXPECT_EQ(factory.CachedCount(), 0u);
    EXPECT_EQ(device.Find(id), nullptr); // the voice went with the sound
    // The cache no longer holds this sound, so another release answers false.
    EXPECT_FALSE(factory.ReleaseShared(first));
}

// The hash alone must not decide that two paths are the same sound. If it did, the second load
// would return the first file's sound.
TEST(SoundFactoryTest, PathsWithCollidingHashesAreTwoSounds)
{
    TestKit::cTempDir dir;
    const std::string a = dir.File("ac0pq.wav");
    const std::string b = dir.File("qan0a.wav");
    // The hash covers the whole path, temporary directory included. Should the two names stop
    // colliding, the test ends here, since the rest would prove nothing.
    ASSERT_EQ(HashPath(FromUtf8(a)), HashPath(FromUtf8(b)));
    // The two fixtures differ in rate, 44100 against 11025, which shows below which file each
    // sound came from.
    std::filesystem::copy_file(FixturePath("tone_1k_mono.wav"), a);
    std::filesystem::copy_file(FixturePath("tone_8bit.wav"), b);

    cRecordingSoundDevice device;
    cSoundFactory factory(device);
    cSoundCore* first = factory.LoadShared(FromUtf8(a), kSoundEffect);
    cSoundCore* second = factory.LoadShared(FromUtf8(b), kSoundEffect);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(device.Find(first->BufferIndex())->rate, 44100);
    EXPECT_EQ(device.Find(second->BufferIndex())->rate, 11025);
    EXPECT_EQ(factory.ReferenceCount(first), 1);
    EXPECT_EQ(factory.ReferenceCount(second), 1);
    // This load takes the second sound from 1 reference to 2. Releasing the first must leave it at
    // 2, which shows that release also tells the colliding entries apart.
    EXPECT_EQ(factory.LoadShared(FromUtf8(b), kSoundEffect), second);
    EXPECT_TRUE(factory.ReleaseShared(first));
    EXPECT_EQ(factory.ReferenceCount(second), 2);
}

// The extension picks the reader and the content must then fit it, so a good file under the wrong
// name is refused as well. The half-length WAV still states its full size in the header, which is
// how the cut is noticed.
TEST(SoundFactoryTest, FilesThatDoNotLoadAreRefusedWithALogLine)
{
    TestKit::cTempDir dir;
    const std::vector<std::uint8_t> wav = SoundTest::ReadFixture("tone_1k_mono.wav");
    const std::string wavBytes(wav.begin(), wav.end());
    const std::vector<std::uint8_t> ogg = SoundTest::ReadFixture("stereo_44100.ogg");
    // A null logged text means that the case checks neither the log nor the last failure.
    const struct {
        const char* what;
        std::string path;
        const char16_t* logged;
    } cases[] = {
        {"missing", dir.File("missing.wav"), u"missing.wav does not load: the file is missing or cannot be read"},
        {"truncated WAV", dir.Write("short.wav", wavBytes.substr(0, wavBytes.size() / 2)),
         u"the RIFF size runs past the end of the file"},
        {"OGG named WAV", dir.Write("ogg.wav", std::string(ogg.begin(), ogg.end())), u"not a RIFF file"},
        {"WAV named OGG", dir.Write("wav.ogg", wavBytes), u"not an Ogg Vorbis file"},
        {"WAV named MP3", dir.Write("wav.mp3", wavBytes), u"wav.mp3 does not load"},
        {"unknown kind", dir.Write("sound.flac", wavBytes), nullptr},
    };
    cRecordingSoundDevice device;
    cSoundFactory factory(device);
    for (const auto& c : cases) {
        LogLines log;
        // Starts from an arbitrary number, so the check below shows that a failed CreateSound sets
        // the kind itself.
        int kind = 7;
        EXPECT_EQ(factory.CreateSound(FromUtf8(c.path), kSoundEffect, kind), nullptr) << c.what;
        EXPECT_EQ(kind, kSoundKindNone) << c.what;
        EXPECT_EQ(factory.LoadShared(FromUtf8(c.path), kSoundEffect), nullptr) << c.what;
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Has(c.logged)) << c.what;
            // Every refusal names the file, and the last one is kept for the player.
            EXPECT_EQ(LastLoadFailure().path, FromUtf8(c.path)) << c.what;
        }
    }
    // An empty path is refused too, and none of the failures above may leave an entry in the
    // cache.
    EXPECT_EQ(factory.LoadShared(u"", kSoundEffect), nullptr);
    EXPECT_EQ(factory.CachedCount(), 0u);
}

TEST(SoundFactoryTest, CategoriesReachEverySoundOfTheirKind)
{
    cRecordingSoundDevice device;
    cSoundFactory factory(device);
    cSoundCore* click = factory.LoadShared(Fixture16("tone_1k_mono.wav"), kSoundEffect);
    cSoundCore* music = factory.LoadShared(Fixture16("stereo_44100.ogg"), kSoundMusic);
    cSoundCore* jingle = factory.LoadShared(Fixture16("chained.ogg"), kSoundMusic);
    ASSERT_TRUE(click && music && jingle);
    // Set once here and checked again after the mute and the resume, which must not lose it.
    music->SetLooping(true);
    EXPECT_TRUE(music->Play());
    EXPECT_TRUE(jingle->Play());
    EXPECT_TRUE(click->Play());

    // Muting the music pauses every music sound, leaves the effects alone.
    EXPECT_TRUE(factory.SetCategory(0.0f, false, kSoundMusic));
    EXPECT_EQ(factory.CategoryEnabled(kSoundMusic), 0);
    EXPECT_FALSE(device.IsPlaying(music->BufferIndex()));
    EXPECT_FALSE(device.IsPlaying(jingle->BufferIndex()));
    EXPECT_TRUE(device.IsPlaying(click->BufferIndex()));
    // Volume 0 is -3000 hundredths of a dB, or -30 dB, and 10^(-30/20) is 0.03162. It is the pause
    // that silences the music, not the gain.
    EXPECT_NEAR(device.Find(music->BufferIndex())->gain, 0.03162f, 1e-4);
    EXPECT_EQ(device.Find(click->BufferIndex())->gain, 1.0f);
    // A paused category's Play answers true and does nothing.
    EXPECT_TRUE(music->Play());
    EXPECT_FALSE(device.IsPlaying(music->BufferIndex()));

    // Volume back: every music sound at 30 x 50 - 3000 = -1500 hundredths of a dB;
    // paused music does not resume by itself, but plays when asked.
    EXPECT_TRUE(factory.SetCategory(0.5f, true, kSoundMusic));
    // -1500 hundredths of a dB is -15 dB, and 10^(-15/20) is 0.17783. Volume() below still answers
    // the 0.5 that was set, not this gain.
    EXPECT_NEAR(device.Find(music->BufferIndex())->gain, 0.17783f, 1e-4);
    EXPECT_NEAR(device.Find(jingle->BufferIndex())->gain, 0.17783f, 1e-4);
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    EXPECT_FALSE(device.IsPlaying(music->BufferIndex()));
    EXPECT_TRUE(music->Play());
    EXPECT_TRUE(device.Find(music->BufferIndex())->looping);
    EXPECT_TRUE(device.IsPlaying(music->BufferIndex()));

    // A sound loaded while its category is muted starts muted.
    EXPECT_TRUE(factory.SetCategory(0.0f, false, kSoundEffect));
    // The mute was set before this sound existed, so the factory has to keep the category's state
    // and apply it on load.
    cSoundCore* late = factory.LoadShared(Fixture16("tone_8bit.wav"), kSoundEffect);
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->Enabled());
    EXPECT_TRUE(late->Play());
    EXPECT_FALSE(device.IsPlaying(late->BufferIndex()));
}

// Play on a sound that is already playing answers true without a second call to the device. Only
// after Stop does Play reach the device again.
TEST(SoundFactoryTest, PlayingSoundIsNotRestarted)
{
    cRecordingSoundDevice device;
    cSoundFactory factory(device);
    cSoundCore* click = factory.LoadShared(Fixture16("tone_1k_mono.wav"), kSoundEffect);
    ASSERT_NE(click, nullptr);
    // The recorded call carries the voice's index, so counting this exact text leaves out other
    // voices.
    const std::string play = "Play " + std::to_string(click->BufferIndex());
    EXPECT_TRUE(click->Play());
    EXPECT_TRUE(click->Play());
    EXPECT_EQ(std::count(device.Calls().begin(), device.Calls().end(), play), 1);
    EXPECT_TRUE(click->Stop());
    EXPECT_TRUE(click->Play());
    EXPECT_EQ(std::count(device.Calls().begin(), device.Calls().end(), play), 2);
}

TEST(SoundFactoryTest, Mp3MusicStreamsAndLoops)
{
    cRecordingSoundDevice device;
    // The device is to hold two blocks in its queue, which is the depth the checks below expect
    // after Play and after each Update.
    device.streamBlocks = 2;
    cSoundFactory factory(device);
    cSoundCore* music = factory.LoadShared(Fixture16("tone.mp3"), kSoundMusic);
    ASSERT_NE(music, nullptr);
    const int voice = music->BufferIndex();
    const cRecordingSoundDevice::Voice* v = device.Find(voice);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->stream);
    EXPECT_EQ(v->channels, 2);
    EXPECT_EQ(v->rate, 44100);
    // Nothing has called SetLooping yet, so MP3 music loops from the moment it is loaded.
    EXPECT_TRUE(music->Looping());

    EXPECT_TRUE(music->Play());
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_EQ(v->queuedBlocks, 2);
    // 0.5 s of 44100 Hz stereo is about six blocks; keep taking them and the
    // stream keeps coming round again.
    for (int i = 0; i < 20; ++i) {
        // Taking a block stands for the device having played it; Update must then refill the queue
        // to two.
        ASSERT_TRUE(device.TakeStreamBlock(voice));
        music->Update();
        EXPECT_EQ(v->queuedBlocks, 2) << i;
    }
    // 88200 samples are one second of stereo, twice what the half-second file holds, so the stream
    // must have started over.
    EXPECT_GT(v->samples, 44100u * 2);

    // Not looping: the stream ends once the file has been heard.
    EXPECT_TRUE(music->Stop());
    // Stop also drops the queued blocks, so the next Play does not begin with old sound.
    EXPECT_EQ(v->queuedBlocks, 0);
    music->SetLooping(false);
    EXPECT_TRUE(music->Play());
    std::size_t blocks = 0;
    // The limit of 100 keeps a stream that never ends from hanging the test; the upper bound below
    // then fails instead.
    while (device.TakeStreamBlock(voice) && blocks < 100) {
        ++blocks;
        music->Update();
    }
    EXPECT_GE(blocks, 5u);
    EXPECT_LE(blocks, 7u);

    // Muted music is paused and does not play.
    EXPECT_TRUE(factory.SetCategory(0.0f, false, kSoundMusic));
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_TRUE(music->Play());
    EXPECT_FALSE(device.IsPlaying(voice));
}

// A cSound holds one reference to a shared sound, takes its volume from the saved settings, and
// gives the reference back when it loads again or is destroyed.
TEST(SoundFactoryTest, SoundHandleTakesTheSettingsVolume)
{
    TestKit::cTempDir dir;
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    // The game manager is shared by the whole process, so its config is pointed at a temporary
    // file before anything is saved.
    game->SetConfigPath(dir.File("config.eca"));
    std::uint8_t language = 0, music = 0, effects = 0;
    // Loading first supplies the language, which the save below passes back unchanged.
    ASSERT_TRUE(game->LoadConfig(language, music, effects));
    // Settings count in tenths: music 5 becomes volume 0.5 and effects 2 becomes 0.2.
    ASSERT_TRUE(game->SaveConfig(language, 5, 2));

    cRecordingSoundDevice device;
    cSoundFactory factory(device);
    {
        // Both handles live in this inner block, so they release their sounds while the factory
        // still exists and its count can be checked.
        cSound effect;
        cSound song;
        EXPECT_FALSE(effect.Load(nullptr, Fixture16("tone_1k_mono.wav"), kSoundEffect));
        EXPECT_FALSE(effect.Load(&factory, u"", kSoundEffect));
        ASSERT_TRUE(effect.Load(&factory, Fixture16("tone_1k_mono.wav"), kSoundEffect));
        ASSERT_TRUE(song.Load(&factory, Fixture16("stereo_44100.ogg"), kSoundMusic));
        EXPECT_FLOAT_EQ(effect.Get()->Volume(), 0.2f);
        EXPECT_FLOAT_EQ(song.Get()->Volume(), 0.5f);
        EXPECT_TRUE(effect.Update());
        EXPECT_TRUE(effect.Play());
        EXPECT_EQ(factory.CachedCount(), 2u);

        // Loading another path gives the first one back.
        ASSERT_TRUE(effect.Load(&factory, Fixture16("tone_8bit.wav"), kSoundEffect));
        // Still two: the 8-bit tone came in and the first tone went out, beside the song.
        EXPECT_EQ(factory.CachedCount(), 2u);
        // A failed load gives up the old sound as well. The handle is left empty, Update and Play
        // answer false, and only the song stays cached.
        EXPECT_FALSE(effect.Load(&factory, Fixture16("absent.wav"), kSoundEffect));
        EXPECT_FALSE(effect.Update());
        EXPECT_FALSE(effect.Play());
        EXPECT_EQ(factory.CachedCount(), 1u);
    }
    EXPECT_EQ(factory.CachedCount(), 0u);
    // Puts the usual path back for whatever uses the game manager next.
    game->SetConfigPath(kConfigFilePath);
}

} // namespace
} // namespace Lumra
