// The world map on its road from the town, drawn by the GL renderer
// off-screen in English and Japanese: the region list, a stage's list, the
// deck chosen before setting out, the strip of a stage under way, a battle and the stage's clear, written to PNG
// beside the game directory for looking at.

#include "client/adventure/tests/WorldMapFixture.h"
#include "client/adventure/tests/gl/MapTalkScene.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/ReferenceThumbnail.h"
#include "client/core/ManagerEventView.h"
#include "client/pets/MultiSelectPetButton.h"
#include "client/pets/PetButton.h"
#include "client/pets/tests/PetViewProbe.h"
#include "client/pets/PetSelectView.h"
#include "client/pets/PetThumbnail.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/TalkManager.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "platform/SmallestWindow.h"
#include "server/db/DBClock.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ProgressBox.h"
#include "ui/testkit/ProgressBarSeen.h"
#include "ui/testkit/FigureEdgeCheck.h"
#include "ui/testkit/ShotColours.h"
#include "ui/testkit/TextOverPictureCheck.h"
#include "ui/TextFit.h"
#include "client/testkit/gl/LanguageName.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Lumra::TownTest {
namespace {

class WorldMapScreenshotTest : public TestKit::GlScreenshotTest<WorldMapRoadTest> {
protected:
    // Stage `stage` of region `region` opened to the keeper, as a clear of
    // the stage before opens it.
    void OpenStageRow(std::uint16_t region, std::uint16_t stage)
    {
        Exec("insert into user_adventure_stage_info (user_id, pc_server_num, pc_char_slot_num, region_id, "
             "adventure_stage_info_id, enable_stage, clear_count, is_in_progress, step, last_clear_step, state) "
             "select user_id, pc_server_num, pc_char_slot_num, " +
             std::to_string(region) + ", " + std::to_string(stage) +
             ", 1, 0, 0, -1, -1, 0 from user_adventure_stage_info" + Key() + " limit 1");
    }

    // Mossglen Trail, five steps, set out on by a keeper of the level it asks.
    void StartMossglenTrail()
    {
        constexpr std::uint16_t kMossglen = 1, kMossglenTrail = 0;
        OpenWorldMap();
        // The trail asks a keeper of level 3, of the server and of the screens.
        AssistantInfo keeper = session->GetUser()->GetAssistantInfo();
        keeper.status.level = 3;
        session->GetUser()->SetAssistantRecord(keeper);
        Exec("update assistant_info set level = 3" + Key());
        AssistantInfo shown = player.GetAssistantInfo();
        shown.status.level = 3;
        player.SetAssistantRecord(shown);
        OpenStageRow(kMossglen, kMossglenTrail);
        ASSERT_TRUE(Adventure().SelectRegion(kMossglen, false));
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList)) << Said();
        const auto& stages = Adventure().Stages();
        const auto trail = std::find_if(stages.begin(), stages.end(),
                                        [](const StageListEntry& stage) { return stage.stage_id == kMossglenTrail; });
        ASSERT_NE(trail, stages.end());
        StartStage(std::size_t(trail - stages.begin()));
    }

    // Walks the stage under way to its clear, or to step `last`, and once at
    // each step, the bar standing still, shoots it as `name`_<step> for
    // `look`; the clear's dragon, presented over the strip, is put aside a
    // moment for the shot. Each time the bar's figures read at 4.5:1 as a
    // player reads them, over the gold fill, the groove or both.
    void ShootEachStepsBar(const std::string& name, std::int32_t last,
                           const std::function<void(std::int32_t step, const std::vector<std::uint32_t>& shot)>& look)
    {
        const std::int32_t steps = std::int32_t(Adventure().StepKinds().size());
        last = last < 0 ? steps - 1 : last;
        std::vector<std::int32_t> measured;
        for (int turn = 0; turn < 40 && std::int32_t(measured.size()) <= last; ++turn) {
            const std::int32_t mode = Adventure().GetMode();
            if (mode == cAdventureMode::kModeBattleRequest || mode == cAdventureMode::kModeBattle) {
                ASSERT_TRUE(PlayBattle());
                continue;
            }
            if (mode == cAdventureMode::kModeStageList) {
                break;
            }
            const std::int32_t step = Adventure().GetCurrentStep();
            cProgressBox& bar = Adventure().Progress();
            if (bar.IsVisible() && !Adventure().IsScrolling() &&
                std::find(measured.begin(), measured.end(), step) == measured.end()) {
                FramesUntil([] { return false; }, 5);
                const bool presented = mode == cAdventureMode::kModeNewDragons;
                if (presented) {
                    Adventure().NewPetPopup().Close();
                }
                const std::vector<std::uint32_t> shot = Shoot(name + "_" + std::to_string(step));
                if (presented) {
                    ASSERT_TRUE(Adventure().NewPetPopup().Open());
                }
                measured.push_back(step);
                EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, bar.Label().GetBounds()), 4.5)
                    << "the figures at step " << step << " of " << steps;
                look(step, shot);
            }
            if (mode == cAdventureMode::kModeNewDragons) {
                // The clear's dragon, seen and closed.
                cButton& ok = Adventure().NewPetPopup().OkButton();
                if (ok.IsVisible() && ok.IsEnable()) {
                    Click(ok);
                }
                Frame();
            } else if (std::int32_t(measured.size()) <= last && Adventure().NextButton().IsVisible() &&
                       Adventure().NextButton().IsEnable()) {
                ASSERT_NO_FATAL_FAILURE(NextStep());
            } else {
                Frame();
            }
        }
        EXPECT_EQ(std::int32_t(measured.size()), last + 1);
    }
};

// Pixels that are not the clear colour: something was drawn there.
std::size_t Lit(const std::vector<std::uint32_t>& pixels)
{
    return std::size_t(
        std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFFu) != 0; }));
}

// Each channel of `p` within 12 of the colour's.
bool NearColour(std::uint32_t p, std::uint32_t rgb)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(std::int32_t((p >> shift) & 0xFFu) - std::int32_t((rgb >> shift) & 0xFFu)) > 12) {
            return false;
        }
    }
    return true;
}

// Pixels inside `box` of the plus's greens (its leaf and leaf shade).
template <typename Box> std::size_t WorldMapShotLeafPixels(const std::vector<std::uint32_t>& pixels, const Box& box)
{
    const auto near = NearColour;
    std::size_t n = 0;
    for (std::int32_t y = std::max(box.GetY(), 0);
         y < std::min(box.GetY() + std::int32_t(box.GetHeight()), std::int32_t(TestKit::kShotHeight)); ++y) {
        for (std::int32_t x = std::max(box.GetX(), 0);
             x < std::min(box.GetX() + std::int32_t(box.GetWidth()), std::int32_t(TestKit::kShotWidth)); ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
            n += near(p, 0x74A94Fu) || near(p, 0x548338u) ? 1 : 0;
        }
    }
    return n;
}

TEST_P(WorldMapScreenshotTest, TheMapItsStagesAStepABattleAndTheClear)
{
    OpenWorldMap();
    FramesUntil([] { return false; }, 30);
    const std::vector<std::uint32_t> regions = Shoot("worldmap_regions");
    TestKit::ExpectLikeReference(regions, TestKit::kShotWidth, TestKit::kShotHeight,
                                 std::string("client/adventure/tests/reference/worldmap_regions_") +
                                     (GetParam() == 3 ? "ja" : "en") + ".txt");
    EXPECT_GT(Lit(regions), std::size_t(TestKit::kShotWidth * TestKit::kShotHeight / 2));
    // The backdrop's river runs on behind the bottom bar: no sliver of it
    // stands on the bar's edge.
    ASSERT_NE(manager->ButtonBar(), nullptr);
    const std::int32_t barTop = manager->ButtonBar()->GetY();
    std::size_t river = 0;
    for (std::int32_t y = std::max(barTop - 16, 0); y < barTop; ++y) {
        for (std::int32_t x = 0; x < std::int32_t(TestKit::kShotWidth); ++x) {
            river += NearColour(regions[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)], 0x7FBCD6u) ? 1 : 0;
        }
    }
    EXPECT_EQ(river, 0u) << "above the bar at " << barTop;
    // Each region's black name keeps off its button's border on both sides.
    ASSERT_FALSE(Adventure().RegionButtons().empty());
    for (const auto& region : Adventure().RegionButtons()) {
        const std::int32_t x0 = region->GetX(), w = std::int32_t(region->GetWidth());
        std::size_t atEdge = 0;
        for (std::int32_t y = region->GetY() + 4; y < region->GetY() + std::int32_t(region->GetHeight()) - 4; ++y) {
            for (std::int32_t dx = 3; dx < 16; ++dx) {
                for (std::int32_t x : {x0 + dx, x0 + w - 1 - dx}) {
                    const std::uint32_t p = regions[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
                    atEdge += ((p >> 16) & 0xFFu) < 30u && ((p >> 8) & 0xFFu) < 30u && (p & 0xFFu) < 30u ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(atEdge, 0u) << "region button at " << region->GetY();
    }

    ChooseRegion(0);
    FramesUntil([] { return false; }, 30);
    Shoot("worldmap_stages");
    // Every stage's name fits its caption's room right of the status badge,
    // in both languages, at a readable size.
    ASSERT_FALSE(Adventure().StageButtons().empty());
    cButton& plate = *Adventure().StageButtons()[0];
    const std::int32_t room = cAdventureMode::StageCaptionRoom(std::int32_t(plate.GetWidth()));
    EXPECT_GE(plate.GetFontSize(), kMinLabelFontSize);
    for (std::uint32_t id = 14520; id <= 14528; ++id) {
        const char16_t* name = cSingleTone<cGameManager>::GetInstance()->GetString(id);
        ASSERT_NE(name, nullptr) << id;
        FitTextToPlate(plate, name, 16, room, 32, kMinLabelFontSize, 1);
        EXPECT_TRUE(TextFitsPlate(plate, name, room, 32, 1)) << ToUtf8(name);
        EXPECT_GE(plate.GetFontSize(), 12) << ToUtf8(name);
    }

    // The deck chosen before setting out; then back to the list.
    Click(*Adventure().StageButtons()[0]);
    ASSERT_EQ(Adventure().GetMode(), cAdventureMode::kModeDeckChoice);
    FramesUntil([] { return false; }, 30);
    const std::vector<std::uint32_t> deckChoice = Shoot("worldmap_deck_choice");
    // A deck is only chosen here: its empty places show no green "+" to press.
    std::size_t emptyPlaces = 0;
    for (const auto& place : Adventure().DeckView()->PetButtons()) {
        if (!place->IsVisible() || !place->IsEmpty()) {
            continue;
        }
        ++emptyPlaces;
        EXPECT_EQ(WorldMapShotLeafPixels(deckChoice, *place), 0u) << "a plus at " << place->GetX();
    }
    EXPECT_GE(emptyPlaces, 1u) << "the new keeper's deck has room";
    // Nothing is written in the sky between the top bar and the deck: the
    // party waiting for the battle has one page and shows no count of it.
    EXPECT_EQ(TestKit::LowestContrastWithin(lastTexts, {0, 70, 1279, 400}), 0.0)
        << "a text over the map above the deck";
    ClickBar(cAdventureMode::kGroupDeck, cAdventureMode::kKeyLeave);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList));
    FramesUntil([] { return false; }, 30);
    Shoot("worldmap_deck_left");

    StartStage(0);
    // Mid-battle: the first step of the outskirts is a battle.
    FramesUntil([&] { return Adventure().Battle().GetState() == kBattlePlayback; }, 400);
    FramesUntil([] { return false; }, 20);
    Shoot("worldmap_battle");
    // The dragons on the field as the game lays it out, under its menu bar:
    // their bars below the bar, their feet above the skip bar.
    cBattleMode& battle = Adventure().Battle();
    const std::int32_t top = std::int32_t(manager->GetQuickBarHeight());
    EXPECT_GT(top, 0);
    for (const auto& unit : battle.Units()) {
        float x = 0, y = 0;
        ASSERT_TRUE(unit->GetRootPosition(x, y));
        EXPECT_GE(unit->HpBar().GetY(), top);
        EXPECT_LT(std::int32_t(TestKit::kShotHeight) / 2 - std::int32_t(y), battle.SkipBar().GetY());
    }
    {
        // The rewards with the waiting assistant's line: her bubble clear of
        // the reward list.
        cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
        cCharacterPortraits portraits(&app, &Renderer(), game, &player,
                                      [this] { return std::int32_t(manager->GetQuickBarHeight()); });
        player.SetPortraitHost(&portraits);
        AssistantInfo assistant = player.GetAssistantInfo();
        assistant.is_wait_state = 1;
        player.SetAssistantRecord(assistant);
        const bool rewards = FramesUntil(
            [&] {
                portraits.Update();
                return battle.OkButton().IsVisible() && battle.OkButton().IsEnable();
            },
            3000);
        if (rewards) {
            FramesUntil(
                [&] {
                    portraits.Update();
                    return false;
                },
                150);
            Shoot("worldmap_battle_rewards");
            cCharacter* speaker = portraits.Portrait(cPlayer::kAssistantPortrait);
            EXPECT_NE(speaker, nullptr);
            if (speaker != nullptr) {
                // She stands whole on the screen at her home's height, not
                // half off the edge (beside the party, where no dragon hides her).
                EXPECT_GE(speaker->GetX(), 0);
                EXPECT_LE(speaker->GetX() + std::int32_t(speaker->GetWidth()), std::int32_t(TestKit::kShotWidth));
                EXPECT_EQ(speaker->GetY(), player.AssistantHomeY(top));
                const cSpeechBubble& bubble = speaker->UpperBubble();
                const cResizingBox& list = battle.RewardList().Frame();
                const bool apart = bubble.GetX() + std::int32_t(bubble.GetWidth()) <= list.GetX() ||
                                   list.GetX() + std::int32_t(list.GetWidth()) <= bubble.GetX() ||
                                   bubble.GetY() + std::int32_t(bubble.GetHeight()) <= list.GetY() ||
                                   list.GetY() + std::int32_t(list.GetHeight()) <= bubble.GetY();
                EXPECT_TRUE(apart) << "bubble " << bubble.GetX() << "," << bubble.GetY() << " " << bubble.GetWidth()
                                   << "x" << bubble.GetHeight() << " list " << list.GetX() << "," << list.GetY();
            }
        }
        const bool played = PlayBattle();
        player.SetPortraitHost(nullptr);
        ASSERT_TRUE(rewards);
        ASSERT_TRUE(played);
    }
    // Back on the strip: the steps ahead bob their signs.
    FramesUntil([] { return false; }, 20);
    Shoot("worldmap_waiting");

    // The item box: its step revealed on the strip.
    ASSERT_TRUE(FramesUntil([&] { return Adventure().NextButton().IsEnable(); }));
    Click(Adventure().NextButton());
    FramesUntil([&] { return !Adventure().IsWaiting() && !Adventure().IsScrolling(); });
    FramesUntil([] { return false; }, 30);
    const std::vector<std::uint32_t> step = Shoot("worldmap_step");
    // The Next arrow's caption, once it can be pressed, is light on its
    // green: many near-white pixels.
    {
        ASSERT_TRUE(FramesUntil([&] { return Adventure().NextButton().IsEnable(); }));
        const std::vector<std::uint32_t> ready = Shoot("worldmap_next");
        const cButton& next = Adventure().NextButton();
        std::size_t light = 0;
        for (std::int32_t y = next.GetY(); y < next.GetY() + std::int32_t(next.GetHeight()); ++y) {
            for (std::int32_t x = next.GetX(); x < next.GetX() + std::int32_t(next.GetWidth()); ++x) {
                const std::uint32_t p = ready[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
                light += ((p >> 16) & 0xFFu) > 220u && ((p >> 8) & 0xFFu) > 220u && (p & 0xFFu) > 200u ? 1 : 0;
            }
        }
        EXPECT_GT(light, std::size_t(150)) << "Next reads on its arrow";
    }
    // The party's dragon stands whole in its frame: nothing of it reaches the
    // frame's top, just inside its border.
    ASSERT_FALSE(Adventure().PartyView()->PetButtons().empty());
    const cPetButton& member = *Adventure().PartyView()->PetButtons().front();
    const std::int32_t rowY = member.GetY() + 12;
    std::size_t dragonPixels = 0;
    for (std::int32_t x = member.GetX() + 12; x < member.GetX() + std::int32_t(member.GetWidth()) - 12; ++x) {
        const std::uint32_t p = step[std::size_t(rowY) * TestKit::kShotWidth + std::size_t(x)];
        const std::uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
        dragonPixels += r > 150 && r > g + 40 && r > b + 80 ? 1 : 0;
    }
    EXPECT_EQ(dragonPixels, 0u) << "at y " << rowY;
    // The party's one page turns nothing: no blank boxes stand beside its number.
    ASSERT_NE(Adventure().PartyView(), nullptr);
    for (const cButton* turn : {&Adventure().PartyView()->PageList().PageBox().PrevButton(),
                                &Adventure().PartyView()->PageList().PageBox().NextButton()}) {
        const std::int32_t x = turn->GetX() + std::int32_t(turn->GetWidth()) / 2;
        const std::int32_t y = turn->GetY() + std::int32_t(turn->GetHeight()) / 2;
        if (x >= 0 && y >= 0 && x < std::int32_t(TestKit::kShotWidth) && y < std::int32_t(TestKit::kShotHeight)) {
            EXPECT_NE(step[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)] & 0xFFFFFFu, 0xFFFFFFu)
                << x << "," << y;
        }
    }
    ASSERT_TRUE(FramesUntil([&] { return Adventure().NextButton().IsEnable(); }));

    // The party dragon's detail opened over the strip: the step cards are
    // drawn beneath it, so inside the panel the picture is the same with the
    // cards hidden.
    {
        cPetSelectView& party = *Adventure().PartyView();
        // Opened as a selection of the party's first dragon opens it.
        party.SetSelectedIndex(0);
        PetViewProbe::SetSelection(party, member.GetPetId(), member.IsOwn());
        PetViewProbe::SetDetailShown(party, true);
        ASSERT_TRUE(party.ShowSelectedDetail());
        ASSERT_TRUE(party.Detail().TabWindow().IsVisible());
        const std::vector<std::uint32_t> detail = Shoot("worldmap_step_detail");
        std::vector<cUIBoxWithFP*> cards;
        for (auto& tile : Adventure().StepTiles()) {
            cards.push_back(tile.get());
        }
        for (auto& marker : Adventure().StepMarkers()) {
            cards.push_back(marker.get());
        }
        std::vector<bool> shown;
        for (cUIBoxWithFP* card : cards) {
            shown.push_back(card->IsVisible());
            card->SetVisible(false);
        }
        const std::vector<std::uint32_t> bare = Shoot("worldmap_step_detail_bare");
        for (std::size_t i = 0; i < cards.size(); ++i) {
            cards[i]->SetVisible(shown[i]);
        }
        std::size_t through = 0;
        const auto count = [&](std::int32_t bx, std::int32_t by, std::int32_t bw, std::int32_t bh) {
            for (std::int32_t y = std::max(0, by); y < std::min<std::int32_t>(TestKit::kShotHeight, by + bh); ++y) {
                for (std::int32_t x = std::max(0, bx); x < std::min<std::int32_t>(TestKit::kShotWidth, bx + bw); ++x) {
                    const std::size_t at = std::size_t(y) * TestKit::kShotWidth + std::size_t(x);
                    through += detail[at] != bare[at] ? 1 : 0;
                }
            }
        };
        count(party.Detail().TabWindow().GetX(), party.Detail().TabWindow().GetY(),
              std::int32_t(party.Detail().TabWindow().GetWidth()),
              std::int32_t(party.Detail().TabWindow().GetHeight()));
        if (party.Detail().BackPlate().IsVisible()) {
            count(party.Detail().BackPlate().GetX(), party.Detail().BackPlate().GetY(),
                  std::int32_t(party.Detail().BackPlate().GetWidth()),
                  std::int32_t(party.Detail().BackPlate().GetHeight()));
        }
        EXPECT_EQ(through, 0u) << "the step cards show through the dragon's detail";
        party.HideDetail();
        party.ResetButtons();
        FramesUntil([] { return false; }, 5);
        ASSERT_FALSE(party.IsDetailShown());
    }

    // A talk line on the strip: the speaker's talk bar is not covered by the
    // party's thumbnail, which stays undrawn while the talk shows.
    {
        cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
        cMapTalkScene scene(app, Renderer(), player, *manager);
        ASSERT_TRUE(scene.Init(app));
        cTalkManager& talk = scene.Talk();
        const auto frames = [this](const std::function<bool()>& done, int count) { return FramesUntil(done, count); };
        scene.Say(u"Our first flight! Stay close to the party.", cPlayer::kAssistantPortrait, frames);
        const std::vector<std::uint32_t> spoken = Shoot("worldmap_talk");
        EXPECT_FALSE(talk.IsLineInBox());
        const std::int32_t cx = member.GetX() + std::int32_t(member.GetWidth()) / 2;
        const std::int32_t cy = member.GetY() + std::int32_t(member.GetHeight()) / 2;
        const std::size_t at = std::size_t(cy) * TestKit::kShotWidth + std::size_t(cx);
        EXPECT_NE(spoken[at], step[at]) << "the party's thumbnail is drawn over the talk";
        talk.EndTalk();

        // A talk naming the keeper's own assistant by her character's row
        // speaks through her portrait, in her looks, not through the row's
        // townsfolk figure.
        const std::uint32_t own = player.GetAssistantInfo().char_id;
        const auto& rows = game.Characters();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const CharacterInfo& c) { return c.id == own; });
        ASSERT_NE(row, rows.end());
        const auto speakerRow = std::uint32_t(row - rows.begin());
        ASSERT_NE(speakerRow, cPlayer::kAssistantPortrait) << "the content names her on another row";
        scene.Say(u"Over here!", speakerRow, frames);
        Shoot("worldmap_talk_own_assistant");
        EXPECT_TRUE(player.IsCharacterShown(cPlayer::kAssistantPortrait));
        EXPECT_FALSE(player.IsCharacterShown(speakerRow));
        EXPECT_TRUE(player.IsCharacterTalkShown(cPlayer::kAssistantPortrait));
        EXPECT_FALSE(talk.IsTalkClickedThrough(speakerRow));
        talk.EndTalk();
    }

    NextStep();
    ASSERT_TRUE(PlayBattle());
    // On to the clear, the dragon it may give seen and closed.
    ASSERT_NO_FATAL_FAILURE(PlayToClear());
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList));
    FramesUntil([] { return false; }, 30);
    Shoot("worldmap_cleared");
}

// The region list's assistant stands whole at the home the cottage gives
// her, clear of the screen's edges and the bar.
TEST_P(WorldMapScreenshotTest, TheRegionListsAssistantStandsWholeAtHome)
{
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    cCharacterPortraits portraits(&app, &Renderer(), game, &player,
                                  [this] { return std::int32_t(manager->GetQuickBarHeight()); });
    player.SetPortraitHost(&portraits);
    OpenWorldMap();
    FramesUntil(
        [&] {
            portraits.Update();
            return false;
        },
        150);
    const std::vector<std::uint32_t> shot = Shoot("worldmap_regions_assistant");
    cCharacter* assistant = portraits.Portrait(cPlayer::kAssistantPortrait);
    ASSERT_NE(assistant, nullptr);
    EXPECT_TRUE(player.IsCharacterShown(cPlayer::kAssistantPortrait));
    const std::int32_t top = std::int32_t(manager->GetQuickBarHeight());
    EXPECT_EQ(assistant->GetX(), cPlayer::kAssistantHomeX);
    EXPECT_EQ(assistant->GetY(), player.AssistantHomeY(top));
    EXPECT_GE(assistant->GetX(), 0);
    EXPECT_LE(assistant->GetX() + std::int32_t(assistant->GetWidth()), std::int32_t(TestKit::kShotWidth));
    EXPECT_GE(assistant->GetY(), top);
    const cButtonBar* bar = manager->ButtonBar();
    const std::int32_t floor = bar != nullptr ? bar->GetY() : std::int32_t(TestKit::kShotHeight);
    EXPECT_LE(assistant->GetY() + std::int32_t(assistant->GetHeight()), floor);
    // Her figure is drawn there, head to feet: each quarter of her box
    // differs from the same screen without her.
    const std::int32_t x = assistant->GetX(), w = std::int32_t(assistant->GetWidth()),
                       h = std::int32_t(assistant->GetHeight());
    player.HideCharacter(cPlayer::kAssistantPortrait);
    FramesUntil(
        [&] {
            portraits.Update();
            return false;
        },
        30);
    const std::vector<std::uint32_t> without = Shoot("worldmap_regions_without_assistant");
    for (std::int32_t band = 0; band < 4; ++band) {
        const std::int32_t y = assistant->GetY() + band * h / 4;
        std::size_t drawn = 0;
        for (std::int32_t row = y; row < y + h / 4; ++row) {
            for (std::int32_t col = x; col < x + w; ++col) {
                const std::uint32_t p = shot[std::size_t(row) * TestKit::kShotWidth + std::size_t(col)];
                drawn += p != without[std::size_t(row) * TestKit::kShotWidth + std::size_t(col)] ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, std::size_t(w * h / 40)) << "band " << band;
    }
    player.SetPortraitHost(nullptr);
}

// The bar's captions are the game's smallest text: drawn into the smallest
// window the game takes (three quarters of the screen's size), each still
// stands taller than the height below which text is not read.
TEST_P(WorldMapScreenshotTest, TheBarsCaptionsStayLegibleInTheSmallestWindow)
{
    OpenWorldMap();
    Shoot("worldmap_bar_captions");
    const cButtonBar* bar = manager->ButtonBar();
    ASSERT_NE(bar, nullptr);
    std::size_t read = 0;
    for (const cButtonBar::Entry& entry : bar->Entries()) {
        if (entry.group != bar->GetCurrentGroup() || entry.button == nullptr) {
            continue;
        }
        // The caption's own pixels, outline included: the rows its ink fills.
        const std::vector<std::uint32_t> ink = entry.button->GetPixels();
        const std::int32_t width = std::int32_t(entry.button->GetWidth());
        std::int32_t top = std::int32_t(entry.button->GetHeight()), bottom = -1;
        for (std::size_t p = 0; p < ink.size() && width > 0; ++p) {
            if ((ink[p] >> 24) >= 0x80u) {
                top = std::min(top, std::int32_t(p / std::size_t(width)));
                bottom = std::max(bottom, std::int32_t(p / std::size_t(width)));
            }
        }
        if (bottom < 0) {
            continue;
        }
        ++read;
        const std::uint32_t tall = std::uint32_t(bottom - top + 1);
        EXPECT_GT(tall * kSmallestWindowHeight, kIllegibleTextHeight * TestKit::kShotHeight)
            << "the caption of key " << entry.key << " stands " << tall << " px tall, "
            << double(tall * kSmallestWindowHeight) / double(TestKit::kShotHeight) << " px in the smallest window";
    }
    EXPECT_GE(read, 2u) << "the bar's captions are read";
}

// The festival's type holds no region open: its panel says so under its
// title, inside the title's width, lit on a dark plate.
TEST_P(WorldMapScreenshotTest, AFestivalWithNoRegionOpenSaysSo)
{
    OpenWorldMap();
    ClickBar(cAdventureMode::kGroupRegions, 0);
    FramesUntil([] { return false; }, 10);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList));
    FramesUntil([] { return false; }, 30);
    const std::vector<std::uint32_t> shot = Shoot("worldmap_festival_empty");
    ASSERT_TRUE(Adventure().RegionButtons().empty());
    cStaticText* notice = Adventure().RegionEmptyNotice();
    ASSERT_NE(notice, nullptr);
    const char16_t* text = cSingleTone<cGameManager>::GetInstance()->GetString(2056);
    ASSERT_NE(text, nullptr);
    const cStaticText& title = Adventure().RegionTitle();
    EXPECT_GE(notice->GetY(), title.GetY() + std::int32_t(title.GetHeight()));
    EXPECT_GE(notice->GetX(), title.GetX());
    EXPECT_LE(notice->GetX() + std::int32_t(notice->GetWidth()), std::int32_t(TestKit::kShotWidth));
    EXPECT_LE(notice->MeasureText(text), std::int32_t(notice->GetWidth()));
    // Light letters on a dark plate: the sky behind is light too.
    std::size_t light = 0, dark = 0;
    for (std::int32_t y = notice->GetY(); y < notice->GetY() + std::int32_t(notice->GetHeight()); ++y) {
        for (std::int32_t x = notice->GetX(); x < notice->GetX() + std::int32_t(notice->GetWidth()); ++x) {
            const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
            light += ((p >> 16) & 0xFFu) > 220u && ((p >> 8) & 0xFFu) > 210u ? 1 : 0;
            dark += ((p >> 16) & 0xFFu) + ((p >> 8) & 0xFFu) + (p & 0xFFu) < 300u ? 1 : 0;
        }
    }
    EXPECT_GT(light, std::size_t(60));
    EXPECT_GT(dark, notice->GetWidth() * notice->GetHeight() / 2) << "the plate under the letters";
}

// The festival's Lantern Glade keeps Saturdays: on one the region list shows
// the time it stays open; starting it once the day is over is refused as
// closed, and the next day the festival holds no region open.
TEST_P(WorldMapScreenshotTest, TheFestivalsSaturdayStageShowsItsTimeLeftThenCloses)
{
    constexpr std::int64_t kSaturdayNoon = 1797681600; // 2026-12-19 12:00 UTC
    constexpr std::int64_t kSundayNoon = kSaturdayNoon + 86400;
    static constexpr std::uint16_t kFestival = 20000;
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    auto saturday = std::make_unique<DB::cScopedSqlNow>(kSaturdayNoon);
    OpenWorldMap();
    // Opened as Mossglen Trail's first clear opens it.
    OpenStageRow(kFestival, 0);
    ClickBar(cAdventureMode::kGroupRegions, 0);
    FramesUntil([] { return false; }, 10);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList));
    FramesUntil([] { return false; }, 30);
    const std::vector<std::uint32_t> shot = Shoot("worldmap_festival_time_left");
    // The reply lists every region opened; the festival's has its time.
    const std::vector<RegionTimeEntry>& times = Adventure().RegionTimes();
    const auto festival =
        std::find_if(times.begin(), times.end(), [](const RegionTimeEntry& r) { return r.region_id == kFestival; });
    ASSERT_NE(festival, times.end());
    // Open until the day's end: twelve hours less the moments the reply took.
    EXPECT_GT(festival->ms, 11 * 3600 * 1000);
    EXPECT_LE(festival->ms, 12 * 3600 * 1000);
    ASSERT_EQ(Adventure().RegionButtons().size(), 1u);
    const cButton& region = *Adventure().RegionButtons()[0];
    // The time text in its amber on the button's foot, whole: its letters
    // stand inside the foot's dark band with a row of it clear above and
    // below, neither standing on the frame under it nor touching the picture
    // above it. The band's rows as drawn: the dark wood down a column right
    // of the letters.
    const std::int32_t bandX = region.GetX() + std::int32_t(region.GetWidth()) - 20;
    std::int32_t footTop = -1, footBottom = -1;
    for (std::int32_t y = region.GetY(); y < region.GetY() + std::int32_t(region.GetHeight()); ++y) {
        const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(bandX)];
        const std::uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
        if (r > 90u && r < 130u && g > 50u && g < 80u && b > 25u && b < 55u) {
            footTop = footTop < 0 ? y : footTop;
            footBottom = y + 1;
        }
    }
    ASSERT_GE(footTop, region.GetY()) << "the foot's band is drawn";
    EXPECT_EQ(footBottom - footTop, cAdventureMode::kRegionFootBand);
    EXPECT_EQ(region.GetY() + std::int32_t(region.GetHeight()) - footBottom, cAdventureMode::kRegionFootBottom);
    std::size_t amber = 0;
    std::int32_t amberTop = region.GetY() + std::int32_t(region.GetHeight()), amberBottom = -1;
    for (std::int32_t y = region.GetY() + 40; y < region.GetY() + std::int32_t(region.GetHeight()); ++y) {
        for (std::int32_t x = region.GetX(); x < region.GetX() + std::int32_t(region.GetWidth()); ++x) {
            const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
            const bool lit = ((p >> 16) & 0xFFu) > 220u && ((p >> 8) & 0xFFu) > 170u && (p & 0xFFu) < 120u;
            amber += lit ? 1 : 0;
            amberTop = lit ? std::min(amberTop, y) : amberTop;
            amberBottom = lit ? std::max(amberBottom, y) : amberBottom;
        }
    }
    EXPECT_GT(amber, std::size_t(20)) << "the time left is written on the region";
    EXPECT_GT(amberTop, footTop) << "the letters' heads touch the picture above the foot's band";
    EXPECT_LT(amberBottom, footBottom - 1) << "the letters' feet stand on the foot's frame";
    EXPECT_GE(amberBottom - amberTop + 1, 7) << "the letters stand whole";

    // Its stage, listed while the day lasts.
    ChooseRegion(0);
    ASSERT_EQ(Adventure().Stages().size(), 1u);
    FramesUntil([] { return false; }, 30);
    Shoot("worldmap_festival_stage");
    // The day passes before the keeper sets out: the stage is closed.
    saturday.reset();
    auto sunday = std::make_unique<DB::cScopedSqlNow>(kSundayNoon);
    presenter.shown.clear();
    FramesUntil([] { return false; }, 20);
    Click(*Adventure().StageButtons()[0]);
    ASSERT_EQ(Adventure().GetMode(), cAdventureMode::kModeDeckChoice) << Said();
    ClickBar(cAdventureMode::kGroupDeck, cAdventureMode::kKeyStart);
    FramesUntil([&] { return !presenter.shown.empty(); }, 200);
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(presenter.shown.front(), std::u16string(game.GetString(203))) << Said();

    // The next day the festival holds no region open.
    RunUntil(kStateTown);
    ClickBar(cTownState::kBarGroup, cTownState::kBarKey);
    RunUntil(kStateWorldMap);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList));
    ClickBar(cAdventureMode::kGroupRegions, 0);
    FramesUntil([] { return false; }, 10);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList));
    FramesUntil([] { return false; }, 30);
    Shoot("worldmap_festival_closed");
    EXPECT_TRUE(Adventure().RegionButtons().empty());
    EXPECT_NE(Adventure().RegionEmptyNotice(), nullptr);
}

// The bar under the steps fills with each step the party takes, as its
// number says, and the number stands whole on it: its ink keeps off the
// label's edges, which would cut it.
TEST_P(WorldMapScreenshotTest, TheProgressBarFillsWithEachStepAndItsNumberStandsWhole)
{
    OpenWorldMap();
    ChooseRegion(0);
    StartStage(0);
    const std::int32_t steps = std::int32_t(Adventure().StepKinds().size());
    ASSERT_GT(steps, 2);
    ShootEachStepsBar("worldmap_progress", -1, [&](std::int32_t step, const std::vector<std::uint32_t>& shot) {
        cProgressBox& bar = Adventure().Progress();
        const TestKit::ProgressBarSeen seen = TestKit::SeeProgressBar(bar, [&](std::int32_t x, std::int32_t y) {
            return shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
        });
        const float value = float(step) / float(steps - 1);
        EXPECT_NEAR(seen.filled, value, 0.02f) << "step " << step;
        EXPECT_EQ(seen.holes, 0) << "step " << step;
        ASSERT_GE(seen.inkTop, 0) << "step " << step;
        const cStaticText& label = bar.Label();
        EXPECT_GT(seen.inkTop, label.GetY()) << "step " << step;
        EXPECT_LT(seen.inkBottom, label.GetY() + std::int32_t(label.GetHeight()) - 1) << "step " << step;
        EXPECT_GE(seen.inkBottom - seen.inkTop, 11) << "step " << step;
    });
}

// The bar's figures read as a player reads them where they straddle the
// fill's end: on Mossglen Trail's five steps, "50%" stands half on the gold,
// half on the groove (the whole fill is First Steps' clear, above). Neither
// white nor a dark ink reads on both, nor does an outline count for a player.
TEST_P(WorldMapScreenshotTest, TheStageBarsFiguresReadWhereTheFillEndsUnderThem)
{
    ASSERT_NO_FATAL_FAILURE(StartMossglenTrail());
    const std::int32_t steps = std::int32_t(Adventure().StepKinds().size());
    ASSERT_EQ(steps, 5);
    const std::int32_t middle = steps / 2;
    bool straddled = false;
    ShootEachStepsBar("worldmap_stage_bar", middle, [&](std::int32_t step, const std::vector<std::uint32_t>&) {
        // The middle step's fill ends well inside the figures' ink.
        const cProgressBox& bar = Adventure().Progress();
        const UIBounds figures = bar.Label().GetBounds();
        const std::int32_t fillEnd = bar.MainMiddle().GetX() + std::int32_t(bar.MainMiddle().GetDrawWidth());
        for (const TestKit::TextReading& text : lastTexts) {
            if (step == middle && text.ink.left >= figures.left && text.ink.right <= figures.right &&
                text.ink.top >= figures.top && text.ink.bottom <= figures.bottom) {
                EXPECT_GT(fillEnd, text.ink.left + 8);
                EXPECT_LT(fillEnd, text.ink.right - 8);
                straddled = true;
            }
        }
    });
    EXPECT_TRUE(straddled);
}

// The party's small card under a stage under way writes its dragon's
// species name (two lines in both languages) clear of the dragon: no ink of
// it lands on the dragon's drawn pixels, and the dragon stays large enough
// to see, whole inside the card's window.
TEST_P(WorldMapScreenshotTest, ThePartysCardWritesItsNameClearOfItsDragon)
{
    ASSERT_NO_FATAL_FAILURE(StartMossglenTrail());
    std::int32_t looked = 0;
    // Past the trail's first battle, at the steps the card shows.
    ShootEachStepsBar("worldmap_party_card", 2, [&](std::int32_t step, const std::vector<std::uint32_t>&) {
        ASSERT_NE(Adventure().PartyView(), nullptr);
        ASSERT_FALSE(Adventure().PartyView()->PetButtons().empty());
        cPetButton& card = *Adventure().PartyView()->PetButtons().front();
        if (!card.IsVisible() || card.Thumbnail() == nullptr) {
            return;
        }
        ++looked;
        // The dragon's pixels: where its picture shows, other than the grey
        // it is drawn on; the name's ink read from its own label.
        cStaticText& label = card.Label();
        cPetThumbnail& picture = *card.Thumbnail();
        label.SetColor(label.GetColor() & 0x00FFFFFFu);
        const std::vector<std::uint32_t> withDragon = Peek();
        picture.SetColor(picture.GetColor() & 0x00FFFFFFu);
        const std::vector<std::uint32_t> without = Peek();
        picture.SetColor(picture.GetColor() | 0xFF000000u);
        label.SetColor(label.GetColor() | 0xFF000000u);
        const std::vector<std::uint32_t> ink = label.GetPixels();
        const auto w = std::int32_t(label.GetWidth());
        const auto h = std::int32_t(label.GetHeight());
        ASSERT_EQ(ink.size(), std::size_t(w) * std::size_t(h));
        const auto grey = [](std::uint32_t p) {
            const auto near = [](std::uint32_t c) { return c >= 72u && c <= 88u; };
            return near((p >> 16) & 0xFFu) && near((p >> 8) & 0xFFu) && near(p & 0xFFu);
        };
        std::size_t dragon = 0, inkSeen = 0, inkOnDragon = 0;
        std::int32_t top = h, bottom = -1;
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) {
                const std::size_t at =
                    std::size_t(card.GetY() + y) * TestKit::kShotWidth + std::size_t(card.GetX() + x);
                const bool drawn = withDragon[at] != without[at] && !grey(withDragon[at]);
                dragon += drawn ? 1 : 0;
                top = drawn ? std::min(top, y) : top;
                bottom = drawn ? std::max(bottom, y) : bottom;
                if ((ink[std::size_t(y) * std::size_t(w) + std::size_t(x)] >> 24) >= 224) {
                    ++inkSeen;
                    inkOnDragon += drawn ? 1 : 0;
                }
            }
        }
        EXPECT_GT(inkSeen, 100u) << "step " << step << ": the card writes its dragon's name";
        // As a player reads it: on the card's dark grey around its halo.
        EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, card.GetBounds()), 4.5) << "step " << step;
        EXPECT_EQ(inkOnDragon, 0u) << "step " << step << ": of " << inkSeen << " px of the name's ink";
        // Not a speck: the dragon spans a third of the card's rows.
        EXPECT_GT(dragon, 300u) << "step " << step;
        EXPECT_GE(bottom - top + 1, h / 3) << "step " << step << ": rows " << top << ".." << bottom;
    });
    EXPECT_GE(looked, 1);
}

// The party card draws its dragon on a grey of its own, one picture filling
// the card: the picture check reads the grey as a plate and the dragon as a
// picture, so a caption written across the dragon is named, and the name at
// the card's foot is not.
TEST_P(WorldMapScreenshotTest, ThePictureCheckNamesACaptionAcrossThePartyCardsDragon)
{
    ASSERT_NO_FATAL_FAILURE(StartMossglenTrail());
    bool looked = false;
    ShootEachStepsBar("worldmap_party_card_crossed", 1, [&](std::int32_t, const std::vector<std::uint32_t>&) {
        ASSERT_NE(Adventure().PartyView(), nullptr);
        ASSERT_FALSE(Adventure().PartyView()->PetButtons().empty());
        cPetButton& card = *Adventure().PartyView()->PetButtons().front();
        if (looked || !card.IsVisible() || card.Thumbnail() == nullptr) {
            return;
        }
        looked = true;
        const auto picture = [](const std::vector<std::string>& faults) {
            return TestKit::FaultsOfKind(faults, TestKit::kInkOnPicture);
        };
        const std::vector<std::string> foot = CheckedFaults("worldmap_party_card_foot");
        EXPECT_EQ(picture(foot), 0) << ::testing::PrintToString(foot);
        // A caption written across the middle of the dragon, as the card
        // wrote its name before.
        cStaticText& label = card.Label();
        const UIBounds window = card.PictureWindow();
        ASSERT_TRUE(label.DrawTextW(window.left, (window.top + window.bottom) / 2 - label.GetLineHeight() / 2,
                                    u"Hearthling", 0xFF000000u, false, true));
        const std::vector<std::string> faults = CheckedFaults("worldmap_party_card_across");
        EXPECT_EQ(picture(faults), 1) << ::testing::PrintToString(faults);
        // The shots after this one show no caption on this card: the test's
        // own is hidden, and the card's name is not written again.
        label.SetColor(label.GetColor() & 0x00FFFFFFu);
    });
    EXPECT_TRUE(looked);
}

// A stage card's bosses are drawn over the card, each on a cream of its own:
// a text the card writes under a boss's dragon is named (the dragon drawn
// over it), the card's name at its top is not.
TEST_P(WorldMapScreenshotTest, ThePictureCheckNamesABossDrawnOverItsStageCardsText)
{
    OpenWorldMap();
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    FramesUntil([] { return false; }, 30);
    ASSERT_FALSE(Adventure().StageButtons().empty());
    auto* card = dynamic_cast<cMultiSelectButtonWithPetThumbnail*>(Adventure().StageButtons()[0].get());
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(card->Thumbnails().empty());
    const auto drawnOver = [](const std::vector<std::string>& faults) {
        return TestKit::FaultsOfKind(faults, TestKit::kPictureOverInk);
    };
    const std::vector<std::string> named = CheckedFaults("worldmap_stage_card_name");
    EXPECT_EQ(drawnOver(named), 0) << ::testing::PrintToString(named);
    // A word written by the card under the middle of its first boss's
    // dragon, inside the boss's frame: the dragon is drawn over it.
    const cPetThumbnail& boss = *card->Thumbnails().front().thumbnail;
    std::vector<std::uint32_t> picture;
    ASSERT_TRUE(gl->ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(boss.GetCore()->GetRenderTarget()), 0, 0,
                                     boss.GetWidth(), boss.GetHeight(), picture));
    const std::optional<UIBounds> dragon =
        TestKit::FigureDrawnBox(picture, boss.GetWidth(), boss.GetHeight(), 0xE6D1AAu);
    ASSERT_TRUE(dragon.has_value());
    const std::u16string word = u"ww";
    const std::int32_t centreX = boss.GetX() - card->GetX() + (dragon->left + dragon->right) / 2;
    const std::int32_t centreY = boss.GetY() - card->GetY() + (dragon->top + dragon->bottom) / 2;
    ASSERT_TRUE(card->DrawTextW(centreX - card->MeasureLabelText(word) / 2, centreY - card->GetLineHeight() / 2, word,
                                0xFF000000u, false, true));
    const std::vector<std::string> faults = CheckedFaults("worldmap_stage_card_under_boss");
    EXPECT_EQ(drawnOver(faults), 1) << ::testing::PrintToString(faults);
}

// Every boss on every stage card of every region, the Saturday festival's
// too, stands whole in its small frame: no monster's tail, head or wings
// run into its picture's edge, whatever its species and size, and each is
// still drawn large enough to make out.
TEST_P(WorldMapScreenshotTest, EveryStageCardsBossesStandWholeInTheirFrames)
{
    constexpr std::int64_t kSaturdayNoon = 1797681600; // 2026-12-19 12:00 UTC
    const DB::cScopedSqlNow saturday(kSaturdayNoon);
    const struct {
        std::uint16_t region, stages;
    } regions[] = {{0, 2}, {1, 4}, {2, 2}, {3, 1}, {20000, 1}};
    OpenWorldMap();
    for (const auto& r : regions) {
        for (std::uint16_t stage = r.region == 0 ? 1 : 0; stage < r.stages; ++stage) {
            OpenStageRow(r.region, stage);
        }
    }
    std::size_t bosses = 0;
    for (const auto& r : regions) {
        SCOPED_TRACE(r.region);
        ASSERT_TRUE(Adventure().SelectRegion(r.region, false));
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList)) << Said();
        FramesUntil([&] { return !Adventure().IsSliding(); }, 60);
        FramesUntil([] { return false; }, 10);
        ASSERT_EQ(Adventure().StageButtons().size(), std::size_t(r.stages));
        const std::string name = "worldmap_stage_cards_" + std::to_string(r.region);
        const std::vector<std::string> faults = CheckedFaults(name);
        for (const std::string& fault : faults) {
            EXPECT_EQ(fault.find("cut at its picture's"), std::string::npos) << name << ": " << fault;
        }
        for (const auto& button : Adventure().StageButtons()) {
            const auto* card = dynamic_cast<const cMultiSelectButtonWithPetThumbnail*>(button.get());
            ASSERT_NE(card, nullptr);
            for (const auto& entry : card->Thumbnails()) {
                const cPetThumbnailCore* core = entry.thumbnail->GetCore();
                ASSERT_NE(core, nullptr);
                ASSERT_FALSE(core->IsPending());
                ++bosses;
                // A tenth of its picture is monster, the rest its cream.
                const std::uint32_t w = entry.thumbnail->GetWidth(), h = entry.thumbnail->GetHeight();
                std::vector<std::uint32_t> picture;
                ASSERT_TRUE(
                    gl->ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(core->GetRenderTarget()), 0, 0, w, h, picture));
                const auto monster = std::count_if(picture.begin(), picture.end(), [](std::uint32_t p) {
                    return !TestKit::NearColour(p, 0xE6D1AAu, TestKit::kPictureBackgroundTolerance);
                });
                EXPECT_GE(std::size_t(monster) * 10, picture.size())
                    << name << ": the boss at (" << entry.thumbnail->GetX() << "," << entry.thumbnail->GetY() << ")";
                // And as large as it stands whole: across or up, it fills
                // its picture.
                const std::optional<UIBounds> box = TestKit::FigureDrawnBox(picture, w, h, 0xE6D1AAu);
                ASSERT_TRUE(box.has_value());
                EXPECT_GE(std::max(box->right - box->left, box->bottom - box->top) * 10, std::int32_t(w) * 8)
                    << name << ": the boss at (" << entry.thumbnail->GetX() << "," << entry.thumbnail->GetY()
                    << ") draws " << box->right - box->left << "x" << box->bottom - box->top << " of " << w << "x" << h;
            }
        }
        ClickBar(cAdventureMode::kGroupStages, cAdventureMode::kKeyLeave);
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList));
        FramesUntil([] { return false; }, 20);
    }
    // Every stage but the Moonlit Glade (no battle) shows its bosses.
    EXPECT_GE(bosses, std::size_t(8));
}

// A step's landscape on the strip is an illustration, filling its tile as a
// panel does: the stage's title moved bare onto a tile, below its sign, is
// named, the strip being drawn over it and its landscape across the letters.
TEST_P(WorldMapScreenshotTest, ThePictureCheckNamesATitleUnderAStepsLandscape)
{
    ASSERT_NO_FATAL_FAILURE(StartMossglenTrail());
    bool looked = false;
    ShootEachStepsBar("worldmap_step_title", 0, [&](std::int32_t, const std::vector<std::uint32_t>&) {
        ASSERT_FALSE(Adventure().StepTiles().empty());
        if (looked) {
            return;
        }
        looked = true;
        const cImageBox& tile = *Adventure().StepTiles()[std::size_t(Adventure().GetCurrentStep())];
        cStaticText& title = Adventure().TitleBar();
        const std::int32_t x = title.GetX(), y = title.GetY();
        title.SetTextOnly(true);
        title.SetPosition(tile.GetX() + std::int32_t(tile.GetWidth() / 2) - std::int32_t(title.GetWidth() / 2),
                          tile.GetY() + std::int32_t(tile.GetHeight() * 3 / 4) - std::int32_t(title.GetHeight() / 2));
        const std::vector<std::string> faults = CheckedFaults("worldmap_step_title_across");
        title.SetTextOnly(false);
        title.SetPosition(x, y);
        EXPECT_EQ(TestKit::FaultsOfKind(faults, TestKit::kPictureOverInk), 1) << ::testing::PrintToString(faults);
    });
    EXPECT_TRUE(looked);
}

// A stage without a battle has no bosses to show: its card shows what its
// steps hold in the bosses' frames, not an empty panel. The Moonlit Glade of
// Mossglen Woods holds an item box, gold and experience.
TEST_P(WorldMapScreenshotTest, AStageWithoutABattleShowsWhatItsStepsHold)
{
    constexpr std::uint16_t kMossglen = 1, kMoonlitGlade = 3;
    OpenWorldMap();
    OpenStageRow(kMossglen, kMoonlitGlade);
    ASSERT_TRUE(Adventure().SelectRegion(kMossglen, false));
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList)) << Said();
    FramesUntil([] { return false; }, 30);
    const std::vector<std::uint32_t> shot = Shoot("worldmap_stage_without_battle");
    const auto& stages = Adventure().Stages();
    const auto glade = std::find_if(stages.begin(), stages.end(),
                                    [](const StageListEntry& stage) { return stage.stage_id == kMoonlitGlade; });
    ASSERT_NE(glade, stages.end());
    const cButton& card = *Adventure().StageButtons()[std::size_t(glade - stages.begin())];
    // The frames' parchment rings in the row under the caption.
    std::size_t parchment = 0;
    for (std::int32_t y = card.GetY() + 47; y < card.GetY() + 47 + 56; ++y) {
        for (std::int32_t x = card.GetX() + 11; x < card.GetX() + std::int32_t(card.GetWidth()); ++x) {
            const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
            parchment += ((p >> 16) & 0xFFu) > 235u && ((p >> 8) & 0xFFu) > 220u && (p & 0xFFu) > 195u ? 1 : 0;
        }
    }
    EXPECT_GT(parchment, 500u);
}

INSTANTIATE_TEST_SUITE_P(Languages, WorldMapScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::TownTest
