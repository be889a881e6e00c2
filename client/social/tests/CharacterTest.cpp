#include "GameDataFixture.h"

#include "client/testkit/TestHost.h"
#include "client/core/Player.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "framework/GameRandom.h"
#include "framework/Text.h"
#include "graphics/AnimationBox.h"

#include <filesystem>
#include <fstream>

namespace Lumra::SocialTest {
namespace {

namespace fs = std::filesystem;

// An application around the test's sound factory.
class cPortraitApp : public TestKit::cTestHost {
public:
    explicit cPortraitApp(cSoundFactory* sounds) : cTestHost(nullptr, sounds) {}
};

// Draws scripted in order, then zeros.
class cScriptedRandom : public cRandomSource {
public:
    int Next() override { return at < draws.size() ? draws[at++] : 0; }
    std::vector<int> draws;
    std::size_t at = 0;
};

constexpr std::uint32_t kLina = 1;

class CharacterTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        app = std::make_unique<cPortraitApp>(sounds.get());
        SetGameRandomSource(&random);
        // Test portraits live beside the shipped ones so their faces resolve alike.
        fs::create_directories("Character");
        fs::create_directory_symlink(fs::current_path() / "ResourceFiles/Character/Common", "Character/Common");
    }
    void TearDown() override
    {
        SetGameRandomSource(nullptr);
        app.reset();
        GameDataFixture::TearDown();
    }
    // A portrait folder of the test with this info.xml; its path.
    std::u16string Folder(const std::string& name, const std::string& info)
    {
        fs::create_directories("Character/" + name);
        std::ofstream("Character/" + name + "/info.xml", std::ios::binary) << info;
        return FromUtf8("Character/" + name);
    }
    static std::string Emotion(const char* name, const char* face, const char* offset = "70 62")
    {
        return std::string("<emotion name=\"") + name + "\" offset=\"" + offset + "\" filename=\"../Common/emotion_" +
               face + ".xml\"/>";
    }
    static std::string Info(const std::string& body, const std::string& rest)
    {
        return "<?xml version=\"1.0\"?><character_images><body>" + body + "</body>" + rest + "</character_images>";
    }
    static constexpr char kFigure[] = "../../ResourceFiles/Character/Common/assistant_body.lsf";
    bool Click(cCharacter& portrait)
    {
        const UIInputEvent up{kMouseLeftReleased, 5, 5};
        return portrait.Update(&up, 1);
    }
    bool Idle(cCharacter& portrait, std::uint32_t ms)
    {
        clock.now += ms;
        const UIInputEvent none{kMouseNoMessage, 5, 5};
        return portrait.Update(&none, 1);
    }
    static const cAnimationBox& Face(const cCharacter& portrait, std::size_t i)
    {
        return *portrait.Emotions()[i].animation;
    }

    std::unique_ptr<cPortraitApp> app;
    cScriptedRandom random;
};

TEST_F(CharacterTest, LinaLoadsHerBodyFacesNamePlateAndBars)
{
    cCharacter lina;
    ASSERT_TRUE(lina.Init(app.get(), &renderer, u"ResourceFiles/Character/Lina", kLina));
    EXPECT_EQ(lina.GetWidth(), 240);
    EXPECT_EQ(lina.GetHeight(), 520);
    EXPECT_TRUE(lina.Body().IsUnderwearShown(0));
    EXPECT_TRUE(lina.Body().IsUnderwearShown(1));
    // Her maker gave her no wardrobe: the client's game data and bag.
    EXPECT_TRUE(lina.Body().HasDataSources());
    ASSERT_EQ(lina.Emotions().size(), 12u);
    for (std::uint32_t id = 0; id < 12; ++id) {
        EXPECT_EQ(lina.Emotions()[id].name, cCharacter::EmotionName(id));
        EXPECT_EQ(Face(lina, id).GetFrameCount(), 3u) << id;
        EXPECT_EQ(Face(lina, id).IsVisible(), id == 0) << id;
    }
    EXPECT_EQ(lina.GetEmotionId(), 0);
    // The bars across the bottom, the plate above the talk bar, all hidden.
    const cSpeechBubble& bar = lina.TalkBar();
    EXPECT_EQ(bar.GetWidth(), 640);
    EXPECT_EQ(bar.GetY(), 960 - bar.GetHeight() - 80);
    EXPECT_EQ(lina.NamePlate().GetY(), bar.GetY() - std::int32_t(lina.NamePlate().GetHeight()) - 6);
    EXPECT_FALSE(lina.NamePlate().IsEmpty());
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(lina.UpperBubble().IsVisible());
    EXPECT_TRUE(lina.UpperBubble().IsAutoWidth());
    EXPECT_TRUE(bar.HasClickSound());
    // Every shipped portrait loads too.
    for (const char16_t* folder : {u"ResourceFiles/Character/Rowan", u"ResourceFiles/Character/Maren",
                                   u"ResourceFiles/Character/Tobin", u"ResourceFiles/Character/Nell/"}) {
        cCharacter other;
        EXPECT_TRUE(other.Init(app.get(), &renderer, folder, 3));
        EXPECT_EQ(other.Emotions().size(), 12u);
        EXPECT_EQ(other.GetHeight(), 520);
    }
}

TEST_F(CharacterTest, InitFailsWithoutContextRendererOrInfo)
{
    cCharacter portrait;
    EXPECT_FALSE(portrait.Init(nullptr, &renderer, u"ResourceFiles/Character/Lina", kLina));
    EXPECT_FALSE(portrait.Init(app.get(), nullptr, u"ResourceFiles/Character/Lina", kLina));
    EXPECT_FALSE(portrait.Init(app.get(), &renderer, u"Character/Nobody", kLina));
    EXPECT_FALSE(portrait.LoadInfo(nullptr));
    EXPECT_TRUE(portrait.Release());
}

TEST_F(CharacterTest, InfoFileEdgeCases)
{
    // Without emotions: only the body, and emotions are ignored.
    cCharacter plain;
    ASSERT_TRUE(plain.Init(app.get(), &renderer, Folder("Plain", Info(kFigure, "")).c_str(), kLina));
    EXPECT_TRUE(plain.SetEmotion(1));
    EXPECT_EQ(plain.GetEmotionId(), -1);
    EXPECT_EQ(plain.GetWidth(), 240);

    // No body: size 0, the faces still placed from the position; a second
    // "smile" is never chosen; a broken offset reads as 0.
    cCharacter faceOnly;
    const std::string rest = Emotion("normal", "normal", "41 20") + Emotion("smile", "smile", "5 x") +
                             Emotion("smile", "laugh", "9 9") + Emotion("relief", "relief", "") +
                             "<underwear name=\"ResourceFiles/Character/Common/underwear_top.xml\" attr=\" 0x1\"/>";
    ASSERT_TRUE(faceOnly.Init(app.get(), &renderer, Folder("FaceOnly", Info("None", rest)).c_str(), kLina));
    EXPECT_EQ(faceOnly.GetWidth(), 0);
    EXPECT_EQ(faceOnly.GetHeight(), 0);
    ASSERT_EQ(faceOnly.Emotions().size(), 4u);
    EXPECT_EQ(faceOnly.Emotions()[1].offsetX, 5);
    EXPECT_EQ(faceOnly.Emotions()[1].offsetY, 0);
    EXPECT_EQ(faceOnly.Emotions()[3].offsetX, 0);
    EXPECT_EQ(faceOnly.Body().UnderwearName(0), u"ResourceFiles/Character/Common/underwear_top.xml");
    ASSERT_TRUE(faceOnly.SetPosition(100, 300));
    EXPECT_EQ(Face(faceOnly, 0).GetX(), 141);
    EXPECT_EQ(Face(faceOnly, 0).GetY(), 320);
    ASSERT_TRUE(faceOnly.SetEmotion(1));
    EXPECT_EQ(faceOnly.GetEmotionIndex(), 1u);
    EXPECT_TRUE(Face(faceOnly, 1).IsVisible());
    EXPECT_FALSE(Face(faceOnly, 2).IsVisible());
    // A name no entry has leaves the emotion as it was.
    ASSERT_TRUE(faceOnly.SetEmotion(2));
    EXPECT_EQ(faceOnly.GetEmotionId(), 1);
    EXPECT_EQ(faceOnly.GetEmotionIndex(), 1u);
    // Id 12 is "normal".
    ASSERT_TRUE(faceOnly.SetEmotion(12));
    EXPECT_EQ(faceOnly.GetEmotionIndex(), 0u);
    EXPECT_EQ(faceOnly.GetEmotionId(), 12);
}

TEST_F(CharacterTest, ScaleAndPositionPlaceFacesAndTheBubble)
{
    cCharacter portrait;
    ASSERT_TRUE(portrait.Init(app.get(), &renderer,
                              Folder("Scaled", Info(kFigure, Emotion("normal", "normal", "41 20"))).c_str(), kLina));
    ASSERT_TRUE(portrait.SetScale(0.5f, 0.5f));
    for (const std::int32_t x : {0, 37, 400}) {
        ASSERT_TRUE(portrait.SetPosition(x, 500));
        EXPECT_EQ(Face(portrait, 0).GetX(), x + 21);
        EXPECT_EQ(Face(portrait, 0).GetY(), 510);
        EXPECT_EQ(portrait.Body().GetX(), x);
        // The upper bubble keeps its anchor and stands on the portrait's top.
        EXPECT_EQ(portrait.UpperBubble().GetX(), 210);
        EXPECT_EQ(portrait.UpperBubble().GetY() + portrait.UpperBubble().GetHeight(), 500);
    }
    portrait.SetDepth(20);
    EXPECT_EQ(portrait.Body().GetDepth(), 20);
    EXPECT_EQ(Face(portrait, 0).GetDepth(), 23);
    EXPECT_EQ(portrait.TalkBar().GetDepth(), 20);
    EXPECT_EQ(portrait.NamePlate().GetDepth(), 20);
}

TEST_F(CharacterTest, BlinksOnTheClockAndTheSameEmotionDoesNotRestart)
{
    random.draws = {4999, 0, 1234};
    cCharacter lina;
    ASSERT_TRUE(lina.Init(app.get(), &renderer, u"ResourceFiles/Character/Lina", kLina));
    const std::uint32_t loaded = clock.now;
    EXPECT_EQ(lina.GetNextBlinkTime(), loaded + 3500 + 4999);
    ASSERT_TRUE(lina.SetEmotion(1));
    EXPECT_EQ(lina.GetNextBlinkTime(), loaded + 3500);
    EXPECT_FALSE(Face(lina, 1).IsPlaying());
    // Not yet: the face holds still.
    ASSERT_TRUE(Idle(lina, 3500));
    EXPECT_FALSE(Face(lina, 1).IsPlaying());
    EXPECT_EQ(Face(lina, 1).GetCurrentFrameIndex(), 0u);
    // Later than the blink time: the face plays once through its frames.
    ASSERT_TRUE(Idle(lina, 1));
    EXPECT_TRUE(Face(lina, 1).IsPlaying());
    EXPECT_EQ(lina.GetNextBlinkTime(), clock.now + 3500 + 1234);
    ASSERT_TRUE(Idle(lina, 61));
    EXPECT_EQ(Face(lina, 1).GetCurrentFrameIndex(), 1u);
    // The same emotion again does not restart it.
    ASSERT_TRUE(lina.SetEmotion(1));
    EXPECT_EQ(Face(lina, 1).GetCurrentFrameIndex(), 1u);
    ASSERT_TRUE(Idle(lina, 111));
    ASSERT_TRUE(Idle(lina, 101));
    EXPECT_EQ(Face(lina, 1).GetCurrentFrameIndex(), 2u);
    EXPECT_FALSE(Face(lina, 1).IsPlaying());
    EXPECT_TRUE(Face(lina, 1).IsVisible());
}

TEST_F(CharacterTest, TalkBarShowsTheLineWithTheNamePlateAndIsReadByClicks)
{
    cCharacter lina;
    ASSERT_TRUE(lina.Init(app.get(), &renderer, u"ResourceFiles/Character/Lina", kLina));
    ASSERT_TRUE(lina.UpperBubble().SetText(u"Welcome!"));
    EXPECT_TRUE(lina.UpperBubble().IsVisible());
    EXPECT_FALSE(lina.SetTalkBarText(nullptr));
    ASSERT_TRUE(lina.SetTalkBarText(u"Shall we feed the dragons?"));
    EXPECT_TRUE(lina.TalkBar().IsVisible());
    EXPECT_TRUE(lina.NamePlate().IsVisible());
    EXPECT_FALSE(lina.UpperBubble().IsVisible()) << "the talk bar replaces the upper bubble";
    EXPECT_FALSE(lina.TalkBar().IsDismissed());
    // A click completes the line, the next one dismisses it and the plate follows.
    ASSERT_TRUE(Click(lina));
    EXPECT_TRUE(lina.TalkBar().IsTypingDone());
    EXPECT_TRUE(lina.NamePlate().IsVisible());
    ASSERT_TRUE(Click(lina));
    EXPECT_TRUE(lina.TalkBar().IsDismissed());
    EXPECT_FALSE(lina.TalkBar().IsVisible());
    EXPECT_FALSE(lina.NamePlate().IsVisible());
    // An empty line hides both at once.
    ASSERT_TRUE(lina.SetTalkBarText(u"Again."));
    ASSERT_TRUE(lina.SetTalkBarText(u""));
    EXPECT_FALSE(lina.TalkBar().IsVisible());
    EXPECT_FALSE(lina.NamePlate().IsVisible());
    // A disabled portrait takes no input.
    ASSERT_TRUE(lina.SetTalkBarText(u"Still here."));
    lina.SetEnable(false);
    ASSERT_TRUE(Click(lina));
    EXPECT_FALSE(lina.TalkBar().IsTypingDone());
}

TEST_F(CharacterTest, RendersBubbleBodyFacesBarAndPlateThroughTheQueue)
{
    cCharacter lina;
    ASSERT_TRUE(lina.Init(app.get(), &renderer, u"ResourceFiles/Character/Lina", kLina));
    ASSERT_TRUE(lina.UpperBubble().SetText(u"Hi"));
    cUIManager& manager = *cSingleTone<cUIManager>::GetInstance();
    ASSERT_TRUE(lina.Render());
    // Upper bubble (three pieces and its label), the body window and the face.
    EXPECT_EQ(manager.Queue().size(), 6u);
    EXPECT_EQ(manager.Queue()[4].box->GetWidth(), 240u);
    ASSERT_TRUE(manager.Render());
    lina.SetVisible(false);
    ASSERT_TRUE(lina.Render());
    EXPECT_TRUE(manager.Queue().empty());
}

} // namespace
} // namespace Lumra::SocialTest

namespace Lumra::SocialTest {
namespace {

// The player model's portraits as the game wires them: the host makes each
// on its first showing, places it and dresses the keeper's own assistant.
TEST_F(CharacterTest, PlayerModelShowsDressesAndHidesPortraitsThroughTheHost)
{
    ASSERT_GE(game->Characters().size(), 3u);
    cPlayer player(game);
    PlayerInfo info = OnePageBag();
    constexpr std::uint32_t kTunic = 14;
    info.inventory[3] = InvenSlot{kTunic, 1, 1, 0xFF4B9EC2u, 0, 3};
    ASSERT_TRUE(player.SetPlayerInfo(info));
    AssistantInfo assistant;
    assistant.char_id = kLina; // not row 1's Rowan: the keeper chose Lina
    player.SetAssistantRecord(assistant);
    std::vector<CostumeSlot> costumes(9);
    costumes[0] = CostumeSlot{kTunic, 0, 3, 0, 0, 0, 1};
    player.SetAssistantCostumes(costumes);

    cCharacterPortraits portraits(app.get(), &renderer, *game, &player, [] { return 40; });
    player.SetPortraitHost(&portraits);
    player.SetCharacterDepth(cPlayer::kAssistantPortrait, 900);
    ASSERT_TRUE(player.ShowCharacter(cPlayer::kAssistantPortrait));
    cCharacter* lina = portraits.Portrait(cPlayer::kAssistantPortrait);
    ASSERT_NE(lina, nullptr);
    EXPECT_TRUE(lina->IsVisible());
    EXPECT_TRUE(lina->IsEnable());
    EXPECT_EQ(lina->GetHeight(), 520); // Lina's figure, not Rowan's
    EXPECT_EQ(lina->GetX(), 640 / 4 - lina->GetWidth() / 2);
    EXPECT_EQ(lina->GetY(), std::min(40 - 520 + 1192, 328));
    EXPECT_TRUE(lina->Body().IsEquipped(1, kTunic, 0, 3));

    // A townsperson: its own row, placed by the same rule.
    ASSERT_TRUE(player.ShowCharacter(3));
    ASSERT_NE(portraits.Portrait(3), nullptr);
    EXPECT_EQ(player.GetCharacterHeight(3), portraits.Portrait(3)->GetHeight());

    EXPECT_TRUE(player.SetCharacterLine(cPlayer::kAssistantPortrait, u"Hello"));
    EXPECT_EQ(lina->UpperBubble().GetWrappedText(), u"Hello");
    ASSERT_TRUE(player.HideCharacter(cPlayer::kAssistantPortrait));
    EXPECT_FALSE(lina->IsVisible());
    EXPECT_FALSE(lina->IsEnable());
    EXPECT_TRUE(lina->UpperBubble().GetWrappedText().empty());
    // Shown again: the same portrait, not a new one.
    ASSERT_TRUE(player.ShowCharacter(cPlayer::kAssistantPortrait));
    EXPECT_EQ(portraits.Portrait(cPlayer::kAssistantPortrait), lina);
    EXPECT_TRUE(player.Render());

    // A row past the table makes nothing.
    EXPECT_FALSE(player.ShowCharacter(std::uint32_t(game->Characters().size())));
    player.SetPortraitHost(nullptr);
}

} // namespace
} // namespace Lumra::SocialTest
