// A hunt decided by the server half played back on the GL renderer
// off-screen in English and Japanese: mid-battle, its result and its
// rewards, written to PNG beside the game directory for looking at.

#include "client/adventure/tests/PlaybackFixture.h"
#include "client/adventure/tests/gl/BattleShotFixture.h"
#include "client/adventure/BattleStateBar.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "framework/Log.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "framework/Text.h"
#include "client/testkit/gl/LanguageName.h"

#include <algorithm>

namespace Lumra::BattleTest {
namespace {

class PlaybackScreenshotTest : public BattleShotTest<PlaybackFixture> {
protected:
    // With a portrait host, the portraits first and the battle after, as the
    // world map draws them.
    bool DrawScreen() override { return (player.PortraitHost() == nullptr || player.Render()) && mode.Render(); }

    bool Frame()
    {
        clock.now += 20;
        return mode.Update(nullptr, 0);
    }
    bool RunUntil(std::int32_t state, int limit = 20000)
    {
        for (int i = 0; i < limit && mode.GetState() != state; ++i) {
            if (!Frame()) {
                return false;
            }
        }
        return mode.GetState() == state;
    }

    // A won hunt's rewards with the party's dragon on `places` places and
    // the waiting assistant saying her line, the portraits drawn as the
    // world map draws them.
    // `fallen`: the dragons added beside the party's own lie fallen.
    void ShowRewardsWithParty(std::uint8_t places, bool fallen = false)
    {
        HuntBlock hunt = ReadHunt(1);
        ASSERT_TRUE(hunt.read);
        // The party's dragon again, in the places it leaves free.
        const auto own = std::find_if(hunt.data.sideA.begin(), hunt.data.sideA.end(),
                                      [](const BattleMonsterEntry& e) { return (e.flags & kBattleOwnDragon) != 0; });
        ASSERT_NE(own, hunt.data.sideA.end());
        const BattleMonsterEntry dragon = *own;
        const BattleUnitLook look = std::size_t(own - hunt.data.sideA.begin()) < hunt.looks.sideA.size()
                                        ? hunt.looks.sideA[std::size_t(own - hunt.data.sideA.begin())]
                                        : BattleUnitLook{};
        for (std::uint8_t place = 0; place < places; ++place) {
            if (place != dragon.position) {
                BattleMonsterEntry more = dragon;
                more.position = place;
                hunt.data.sideA.push_back(more);
                if (hunt.looks.sideA.size() + 1 == hunt.data.sideA.size()) {
                    hunt.looks.sideA.push_back(look);
                    hunt.looks.sideA.back().status.current_hp = fallen ? 0 : look.status.current_hp;
                }
            }
        }
        cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
        portraits = std::make_unique<cCharacterPortraits>(
            app.get(), gl.get(), game, &player, [this] { return std::int32_t(manager->GetQuickBarHeight()); });
        player.SetPortraitHost(portraits.get());
        AssistantInfo assistant = player.GetAssistantInfo();
        assistant.is_wait_state = 1;
        player.SetAssistantRecord(assistant);
        ASSERT_TRUE(mode.Start(0, hunt.data, hunt.looks, false));
        mode.SetVisible(true);
        mode.SetActive(true);
        ASSERT_TRUE(RunUntil(kBattleRewards));
        ASSERT_TRUE(mode.IsWon());
        // Her line types out as the game updates the portraits.
        for (int i = 0; i < 150; ++i) {
            ASSERT_TRUE(Frame());
            portraits->Update();
        }
    }
    // The waiting assistant has a place of her own: no dragon of the party
    // and none of the field's covers her, and her line and the rewards
    // stand clear of each other. Her shots are kept under `name`.
    void ExpectAPlaceOfHerOwn(const std::string& name)
    {
        cCharacter* speaker = portraits->Portrait(cPlayer::kAssistantPortrait);
        ASSERT_NE(speaker, nullptr);
        ASSERT_TRUE(speaker->UpperBubble().IsVisible());
        const cSpeechBubble& bubble = speaker->UpperBubble();
        const cResizingBox& list = mode.RewardList().Frame();
        EXPECT_TRUE(bubble.GetX() + std::int32_t(bubble.GetWidth()) <= list.GetX() ||
                    list.GetX() + std::int32_t(list.GetWidth()) <= bubble.GetX() ||
                    bubble.GetY() + std::int32_t(bubble.GetHeight()) <= list.GetY() ||
                    list.GetY() + std::int32_t(list.GetHeight()) <= bubble.GetY());
        // Her line points at her: its left end above her.
        EXPECT_GE(bubble.GetX(), speaker->GetX());
        EXPECT_LE(bubble.GetX(), speaker->GetX() + std::int32_t(speaker->GetWidth()) + 64);
        Shoot(name);
        speaker->UpperBubble().SetVisible(false);
        const std::vector<std::uint32_t> all = Shoot(name + "_figure");
        std::vector<cBattleStateBar*> units;
        for (const auto& unit : mode.Units()) {
            if (unit->IsVisible()) {
                units.push_back(unit.get());
            }
        }
        for (cBattleStateBar* unit : units) {
            unit->SetVisible(false);
        }
        const std::vector<std::uint32_t> figure = Shoot(name + "_figure_alone");
        player.HideCharacter(cPlayer::kAssistantPortrait);
        const std::vector<std::uint32_t> field = Shoot(name + "_field");
        for (cBattleStateBar* unit : units) {
            unit->SetVisible(true);
        }
        // Of her pixels on the field, the share the full picture shows as she
        // stands alone.
        std::size_t hers = 0, seen = 0;
        for (std::size_t at = 0; at < all.size(); ++at) {
            if (figure[at] != field[at]) {
                ++hers;
                seen += all[at] == figure[at] ? 1 : 0;
            }
        }
        EXPECT_GT(hers, 30000u);
        EXPECT_GT(seen, hers * 97 / 100) << seen << " of " << hers;
    }
    void TearDown() override
    {
        player.SetPortraitHost(nullptr);
        portraits.reset();
        BattleShotTest<PlaybackFixture>::TearDown();
    }

    std::unique_ptr<cCharacterPortraits> portraits;
};

TEST_P(PlaybackScreenshotTest, AHuntMidBattleItsResultAndItsRewards)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    // Whatever the battle loads (units, skill effects and their sounds) is
    // shipped: the log gets no failure line.
    std::vector<std::string> failures;
    GetLog()->SetSink([&](int level, const std::u16string& line) {
        if (level == kLogFail) {
            failures.push_back(ToUtf8(line));
        }
    });
    struct SinkReset {
        ~SinkReset() { GetLog()->SetSink(nullptr); }
    } sinkReset;
    HuntBlock hunt = ReadHunt(1);
    ASSERT_TRUE(hunt.read);
    // Two found items beside the gold, one with the longest name there is.
    hunt.data.commands.push_back({kBattleCmdItem, 101, 3, 0, 0});
    hunt.data.commands.push_back({kBattleCmdItem, 109, 12, 0, 0});
    ASSERT_TRUE(mode.Start(0, hunt.data, hunt.looks, false));
    mode.SetVisible(true);
    mode.SetActive(true);

    // Mid-battle: the frames after the third command's blow lands.
    for (int i = 0; i < 20000 && !(mode.GetCommandIndex() >= 2 && mode.GetPhase() == 0); ++i) {
        ASSERT_TRUE(Frame());
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Frame());
    }
    Shoot("battle_playback_mid");
    EXPECT_TRUE(mode.SkipBar().IsVisible());

    ASSERT_TRUE(RunUntil(kBattleResult));
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Frame());
    }
    Shoot("battle_playback_result");
    EXPECT_TRUE(mode.ResultWindow().IsVisible());
    // The result window's middle is drawn over the dimmed field.
    EXPECT_NE(Pixel(640, 480) & 0x00ffffffu, 0u);
    // The title's letters are dark on the window's cream: the band where it
    // stands has many dark pixels.
    const cStaticText& window = mode.ResultWindow();
    std::size_t dark = 0;
    for (std::int32_t y = window.GetY() + 62; y < window.GetY() + 108; ++y) {
        for (std::int32_t x = window.GetX() + 100; x < window.GetX() + std::int32_t(window.GetWidth()) - 100; ++x) {
            const std::uint32_t p = Pixel(x, y);
            dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 110 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, std::size_t(800)) << "the title reads on the cream";
    // "Skip" is light on its dark bar, opaque.
    EXPECT_EQ(mode.SkipBar().GetFontSize(), 22);

    if (mode.IsWon()) {
        ASSERT_TRUE(RunUntil(kBattleRewards, 200));
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(Frame());
        }
        Shoot("battle_playback_rewards");
        // Every label fits the room right of its icon, whole.
        ASSERT_EQ(mode.RewardItems().size(), mode.RewardLabels().size());
        ASSERT_GE(mode.RewardItems().size(), 3u);
        for (std::size_t i = 0; i < mode.RewardItems().size(); ++i) {
            cIconButton<cButton>& row = *mode.RewardItems()[i];
            const std::u16string& label = mode.RewardLabels()[i];
            const std::int32_t room = std::int32_t(row.GetWidth()) - 64 - 10;
            EXPECT_LE(row.MeasureText(label), room) << ToUtf8(label);
            EXPECT_GE(row.GetFontSize(), 9);
            if (i > 0 && GetParam() == 2) {
                EXPECT_EQ(label.find(u"..."), std::u16string::npos) << ToUtf8(label) << " is whole";
            }
        }
        EXPECT_NE(mode.RewardLabels()[1].find(u" x3"), std::u16string::npos);
    }
    for (const std::string& line : failures) {
        ADD_FAILURE() << line;
    }
}

// The rewards of a won hunt with three dragons in the party and the waiting
// assistant saying her line: she stands behind the party, so none of a
// dragon's pixels is changed by her figure; her line stays over them.
TEST_P(PlaybackScreenshotTest, TheRewardsAssistantStandsBehindTheParty)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    ShowRewardsWithParty(3);
    ASSERT_FALSE(HasFatalFailure());
    Shoot("battle_rewards_assistant");
    cCharacter* speaker = portraits->Portrait(cPlayer::kAssistantPortrait);
    ASSERT_NE(speaker, nullptr);
    ASSERT_TRUE(player.IsCharacterShown(cPlayer::kAssistantPortrait));
    ASSERT_TRUE(speaker->UpperBubble().IsVisible());
    // Her figure alone, without her line, which is over them all.
    speaker->UpperBubble().SetVisible(false);
    const std::vector<std::uint32_t> all = Shoot("battle_rewards_figure");
    std::vector<cBattleStateBar*> party;
    for (const auto& unit : mode.Units()) {
        if (unit->IsPartySide() && unit->IsVisible()) {
            party.push_back(unit.get());
        }
    }
    ASSERT_EQ(party.size(), 3u);
    const auto showParty = [&](bool on) {
        for (cBattleStateBar* unit : party) {
            unit->SetVisible(on);
        }
    };
    showParty(false);
    const std::vector<std::uint32_t> figure = Shoot("battle_rewards_figure_alone");
    player.HideCharacter(cPlayer::kAssistantPortrait);
    const std::vector<std::uint32_t> field = Shoot("battle_rewards_field");
    showParty(true);
    const std::vector<std::uint32_t> dragons = Shoot("battle_rewards_party");
    // A pixel of the party where she stands in front of it shows her as she
    // stands alone; behind them it shows a dragon, or her through a
    // dragon's thin wing.
    std::size_t partyPixels = 0, hers = 0, covered = 0;
    for (std::size_t at = 0; at < all.size(); ++at) {
        hers += figure[at] != field[at] ? 1 : 0;
        if (dragons[at] == field[at]) {
            continue;
        }
        ++partyPixels;
        covered += all[at] != dragons[at] && all[at] == figure[at] ? 1 : 0;
    }
    EXPECT_GT(partyPixels, 30000u);
    EXPECT_GT(hers, 30000u) << "she stands on the field";
    EXPECT_LT(covered, 20u) << "of " << partyPixels << " pixels of the party";
}

// With four dragons in the party the waiting assistant still has a place of
// her own.
TEST_P(PlaybackScreenshotTest, TheRewardsAssistantHasAPlaceOfHerOwnBesideAPartyOfFour)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    ShowRewardsWithParty(4);
    ASSERT_FALSE(HasFatalFailure());
    ExpectAPlaceOfHerOwn("battle_rewards_four");
}

// Her line stays inside the screen beside a party of three, also when the
// party reaches further right (large dragons) and she stands as far right
// as the rewards leave her room: placed there with her line's anchor, as the
// battle places her, a long line ran past the screen's right edge.
TEST_P(PlaybackScreenshotTest, HerLineStaysOnTheScreenBesideAPartyOfThree)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    ShowRewardsWithParty(3);
    ASSERT_FALSE(HasFatalFailure());
    cCharacter* speaker = portraits->Portrait(cPlayer::kAssistantPortrait);
    ASSERT_NE(speaker, nullptr);
    const std::int32_t herX = speaker->GetX(), herY = speaker->GetY();
    const std::int32_t anchor = speaker->GetBubbleAnchorX();
    const std::u16string line = speaker->UpperBubble().GetWrappedText();
    ASSERT_FALSE(line.empty());
    // The furthest right the battle stands her: the rewards (moved with her)
    // and a gap of 16 at each side of her still inside the screen.
    const std::int32_t furthest = std::int32_t(TestKit::kShotWidth) - 16 -
                                  std::int32_t(mode.RewardList().Frame().GetWidth()) - 16 -
                                  std::int32_t(speaker->GetWidth());
    ASSERT_GT(furthest, herX);
    cPageList& rewards = mode.RewardList();
    const std::int32_t listX = rewards.Frame().GetX(), listY = rewards.Frame().GetY();
    const std::int32_t okX = mode.OkButton().GetX(), okY = mode.OkButton().GetY();
    for (const std::int32_t shift : {0, furthest - herX}) {
        SCOPED_TRACE("moved right by " + std::to_string(shift));
        // The rewards go with her, right of her.
        rewards.SetPosition(listX + shift, listY);
        rewards.ArrangeItems();
        mode.OkButton().SetPosition(okX + shift, okY);
        speaker->SetBubbleAnchorX(anchor + shift);
        ASSERT_TRUE(player.PlaceCharacter(cPlayer::kAssistantPortrait, herX + shift, herY));
        ASSERT_TRUE(player.SetCharacterLine(cPlayer::kAssistantPortrait, line));
        for (int i = 0; i < 150; ++i) {
            ASSERT_TRUE(Frame());
            portraits->Update();
        }
        const cSpeechBubble& bubble = speaker->UpperBubble();
        ASSERT_TRUE(bubble.IsVisible());
        if (shift != 0) {
            Shoot("battle_rewards_line_right");
        }
        EXPECT_GE(bubble.GetX(), 0);
        EXPECT_LE(bubble.GetX() + bubble.GetWidth(), std::int32_t(TestKit::kShotWidth));
        // It still points at her: its left end above her.
        EXPECT_GE(bubble.GetX(), speaker->GetX());
        EXPECT_LE(bubble.GetX(), speaker->GetX() + std::int32_t(speaker->GetWidth()) + 64);
    }
}

// A fallen dragon lies longer than it stands: it lies clear of her feet.
TEST_P(PlaybackScreenshotTest, TheRewardsAssistantStandsClearOfFallenDragons)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    ShowRewardsWithParty(4, true);
    ASSERT_FALSE(HasFatalFailure());
    ExpectAPlaceOfHerOwn("battle_rewards_fallen");
}

INSTANTIATE_TEST_SUITE_P(Languages, PlaybackScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::BattleTest
