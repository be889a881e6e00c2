#include "GameDataFixture.h"
#include "client/testkit/TestHost.h"
#include "client/core/ClientEventView.h"
#include "client/core/Player.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/TalkManager.h"

namespace Lumra::SocialTest {
namespace {

class cTalkApp : public TestKit::cTestHost {};

// The message boxes the talk manager hands on: records lines and answers.
struct RecordingBoxes final : cClientEventView {
    void Talk(const std::u16string& text, std::uint32_t portrait, std::uint32_t) override
    {
        lines.push_back(text);
        speakers.push_back(portrait);
        talking = true;
    }
    void EndTalk() override
    {
        talking = false;
        ++ends;
    }
    bool IsTalkClickedThrough(std::uint32_t) override { return talking && answered; }
    int ShowMessageBox(const std::u16string& text, int) override
    {
        boxes.push_back(text);
        return 0;
    }
    void ShowQuestComplete(const std::u16string& heading, const std::u16string&, const std::vector<QuestPopupReward>&,
                           std::uint32_t) override
    {
        boxes.push_back(heading);
    }
    std::vector<std::u16string> lines, boxes;
    std::vector<std::uint32_t> speakers;
    bool talking = false;
    bool answered = false;
    int ends = 0;
};

constexpr std::uint32_t kAssistant = cPlayer::kAssistantPortrait;
constexpr std::uint32_t kMaren = 2, kTobin = 3, kNell = 4;

class TalkManagerTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        player = std::make_unique<cPlayer>(game);
        portraits = std::make_unique<cCharacterPortraits>(&app, &renderer, *game, player.get());
        player->SetPortraitHost(portraits.get());
        talk = std::make_unique<cTalkManager>(*player, boxes);
        ASSERT_TRUE(talk->Init(&app));
    }
    void TearDown() override
    {
        talk.reset();
        player->Release();
        player.reset();
        portraits.reset();
        GameDataFixture::TearDown();
    }
    // A left release on the portrait: the first completes the typing, the second clears the bar.
    void Click(std::uint32_t n)
    {
        const UIInputEvent up{kMouseLeftReleased, 5, 5};
        ASSERT_NE(portraits->Portrait(n), nullptr);
        ASSERT_TRUE(portraits->Portrait(n)->Update(&up, 1));
    }
    cCharacter& Portrait(std::uint32_t n) { return *portraits->Portrait(n); }
    // Which portraits are visible, by row.
    std::vector<std::uint32_t> Visible()
    {
        std::vector<std::uint32_t> rows;
        for (std::uint32_t n = 0; n < player->GetPortraitCount(); ++n) {
            if (portraits->Portrait(n) != nullptr && Portrait(n).IsVisible()) {
                rows.push_back(n);
            }
        }
        return rows;
    }

    cTalkApp app;
    RecordingBoxes boxes;
    std::unique_ptr<cPlayer> player;
    std::unique_ptr<cCharacterPortraits> portraits;
    std::unique_ptr<cTalkManager> talk;
};

TEST_F(TalkManagerTest, EachLineShowsOnlyItsSpeakerAndTheEndRestoresThePortraits)
{
    ASSERT_GE(player->GetPortraitCount(), 5u);
    ASSERT_TRUE(player->ShowCharacter(kAssistant));
    ASSERT_TRUE(player->ShowCharacter(kMaren));
    ASSERT_TRUE(player->SetCharacterLine(kMaren, u"Welcome!"));
    ASSERT_TRUE(player->ShowCharacter(kNell));
    ASSERT_TRUE(player->HideCharacter(kNell)); // made, then hidden: stays hidden afterwards
    EXPECT_FALSE(IsTalkShowing());

    const struct {
        std::uint32_t speaker;
        std::uint32_t emotion;
        const char16_t* line;
    } lines[] = {{kTobin, 3, u"The forge is hot today."}, {kNell, 5, u"Mind your sleeves!"}, {kTobin, 0, u"Right."}};
    for (const auto& line : lines) {
        talk->Talk(line.line, line.speaker, line.emotion);
        EXPECT_TRUE(IsTalkShowing());
        EXPECT_EQ(Visible(), std::vector<std::uint32_t>{line.speaker});
        EXPECT_TRUE(Portrait(line.speaker).TalkBar().IsVisible());
        EXPECT_EQ(Portrait(line.speaker).TalkBar().GetWrappedText(), line.line);
        EXPECT_FALSE(Portrait(line.speaker).UpperBubble().IsVisible());
        EXPECT_EQ(Portrait(line.speaker).GetEmotionId(), std::int32_t(line.emotion));
        // Named by its own row's character (the plate and hair tables go by id).
        EXPECT_EQ(Portrait(line.speaker).GetCharacterId(), game->Characters()[line.speaker].id);
        // The line types out: the first click completes it, the second clicks it away.
        EXPECT_FALSE(talk->IsTalkClickedThrough(line.speaker));
        Click(line.speaker);
        EXPECT_FALSE(talk->IsTalkClickedThrough(line.speaker));
        Click(line.speaker);
        EXPECT_TRUE(talk->IsTalkClickedThrough(line.speaker));
    }
    // Those shown before the talk are shown again with the normal face; the others hidden.
    EXPECT_EQ(talk->SavedStates().size(), player->GetPortraitCount());
    talk->EndTalk();
    EXPECT_FALSE(IsTalkShowing());
    EXPECT_EQ(Visible(), (std::vector<std::uint32_t>{kAssistant, kMaren}));
    EXPECT_TRUE(player->IsCharacterShown(kMaren));
    EXPECT_FALSE(player->IsCharacterShown(kTobin));
    EXPECT_FALSE(player->IsCharacterShown(kNell));
    for (std::uint32_t n : {kAssistant, kMaren, kTobin, kNell}) {
        EXPECT_EQ(Portrait(n).GetEmotionId(), 0) << n;
        EXPECT_FALSE(Portrait(n).TalkBar().IsVisible()) << n;
    }
    EXPECT_TRUE(talk->SavedStates().empty());
    EXPECT_TRUE(boxes.lines.empty());
}

TEST_F(TalkManagerTest, EndWithoutTalkAndInitWithoutApplicationChangeNothing)
{
    ASSERT_TRUE(player->ShowCharacter(kMaren));
    talk->EndTalk();
    EXPECT_EQ(Visible(), std::vector<std::uint32_t>{kMaren});
    EXPECT_FALSE(talk->IsTalkClickedThrough(kMaren));
    EXPECT_FALSE(talk->Init(nullptr));
    EXPECT_EQ(cTalkManager::Current(), talk.get());
    // Saving by hand replaces the record: one flag per row.
    talk->SaveCharacterStates();
    ASSERT_EQ(talk->SavedStates().size(), player->GetPortraitCount());
    EXPECT_EQ(talk->SavedStates()[kMaren], 1);
    EXPECT_EQ(talk->SavedStates()[kTobin], 0);
}

// A portrait hidden while it speaks (by a screen, or another talk) can no
// longer be clicked: its line ends with it instead of holding the talk.
TEST_F(TalkManagerTest, HidingTheSpeakerEndsItsLine)
{
    talk->Talk(u"Over here!", kMaren, 0);
    ASSERT_TRUE(player->IsCharacterTalkShown(kMaren));
    EXPECT_FALSE(talk->IsTalkClickedThrough(kMaren));
    ASSERT_TRUE(player->HideCharacter(kMaren));
    EXPECT_FALSE(player->IsCharacterTalkShown(kMaren));
    EXPECT_FALSE(Portrait(kMaren).NamePlate().IsVisible());
    EXPECT_TRUE(talk->IsTalkClickedThrough(kMaren));
    // Shown again, it has nothing left to say.
    ASSERT_TRUE(player->ShowCharacter(kMaren));
    EXPECT_FALSE(player->IsCharacterTalkShown(kMaren));
    talk->EndTalk();
}

TEST_F(TalkManagerTest, ASpeakerWithoutPortraitSpeaksThroughTheMessageBox)
{
    ASSERT_TRUE(player->ShowCharacter(kMaren));
    const auto past = std::uint32_t(player->GetPortraitCount());
    talk->Talk(u"Who said that?", past, 0);
    // Every portrait is hidden all the same, and the talk is in progress.
    EXPECT_TRUE(Visible().empty());
    EXPECT_TRUE(IsTalkShowing());
    EXPECT_TRUE(talk->IsLineInBox());
    ASSERT_EQ(boxes.lines, std::vector<std::u16string>{u"Who said that?"});
    EXPECT_FALSE(talk->IsTalkClickedThrough(past));
    boxes.answered = true;
    EXPECT_TRUE(talk->IsTalkClickedThrough(past));

    // The next line has a speaker again: the box's line ends.
    talk->Talk(u"Me.", kTobin, 0);
    EXPECT_EQ(boxes.ends, 1);
    EXPECT_FALSE(talk->IsLineInBox());
    EXPECT_EQ(Visible(), std::vector<std::uint32_t>{kTobin});
    talk->EndTalk();
    EXPECT_EQ(Visible(), std::vector<std::uint32_t>{kMaren});

    // Without portraits at all every line goes to the box.
    player->SetPortraitHost(nullptr);
    talk->Talk(u"Hello?", kTobin, 0);
    EXPECT_TRUE(talk->IsLineInBox());
    talk->EndTalk();
    EXPECT_EQ(boxes.ends, 2);
    // Boxes and popups always go to the boxes' view.
    EXPECT_EQ(talk->ShowMessageBox(u"A box", 1), 0);
    talk->ShowQuestComplete(u"Done", u"", {}, 0);
    EXPECT_EQ(boxes.boxes, (std::vector<std::u16string>{u"A box", u"Done"}));
    player->SetPortraitHost(portraits.get());
}

} // namespace
} // namespace Lumra::SocialTest
