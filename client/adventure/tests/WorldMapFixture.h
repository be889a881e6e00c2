#pragma once

// The world map reached as a player reaches it: the town's bar button on the
// real server half, then the adventure screen driven by clicks frame by frame.

#include "client/adventure/WorldMap.h"
#include "client/core/ClientEventManager.h"
#include "client/core/CreditState.h"
#include "client/core/ManagerEventView.h"
#include "client/core/PacketDispatch.h"
#include "client/core/TutorialWnd.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetSelectView.h"
#include "framework/GameRandom.h"
#include "client/town/tests/TownFixture.h"
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "gamedata/messages/MessageFields.h"
#include "server/testkit/WeakDeck.h"
#include "server/user/BrisaleUser.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"

#include <functional>
#include <string>
#include <vector>

namespace Lumra::TownTest {

class WorldMapRoadTest : public TownRoadTest {
protected:
    // The same draws every run, whatever ran before: battles and the clear's
    // dragon lottery. A road that wants draws of its own names its seed.
    explicit WorldMapRoadTest(std::uint32_t seed = 1) : worldMapRandom{seed} { SetGameRandomSource(&worldMapRandom); }
    // Also where a skipped set-up never tears the road down.
    ~WorldMapRoadTest() override { SetGameRandomSource(nullptr); }
    void SetUp() override
    {
        TownRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The server half reads the stage scripts from the game directory.
        std::filesystem::create_directory_symlink(std::filesystem::path(WYRM_GAME_DIR) / "Stages", "Stages");
    }
    void TearDown() override
    {
        CloseEvents();
        if (tutorialWindow) {
            // Its pictures go before the renderer they were made on.
            player.TutorialWindow().Release();
        }
        TownRoadTest::TearDown();
        SetGameRandomSource(nullptr);
    }

    // The client events as the game runs them: talks and boxes through the
    // manager (the presenter clicks them through), fed by the dispatch; the
    // map and the credits are screens from the start.
    void OpenEvents()
    {
        RegisterWorldMap(manager->Factory());
        RegisterCreditState(manager->Factory());
        ConnectManagerEvents();
    }
    void CloseEvents()
    {
        DisconnectClientEvents();
        managerView.reset();
    }

    // The client started again on that session, into the lobby.
    void OpenGame()
    {
        OpenClientAgain();
        RegisterTownState(manager->Factory());
        OpenEvents();
        EnterLobby();
    }
    // The game closed and started again on the same save.
    void StartAgain()
    {
        ASSERT_NO_FATAL_FAILURE(CloseGame());
        OpenGame();
    }
    // Every frame as the game runs it, the tutorial window included: the
    // player, the client events and the server's timers.
    void PlayAsTheGame()
    {
        OpenEvents();
        ASSERT_TRUE(player.InitTutorial(&app, &Renderer()));
        tutorialWindow = true;
        StepAsTheGame();
    }
    // Each frame steps the player, the client events and the server's timers.
    void StepAsTheGame()
    {
        steps.player = true;
        steps.events = true;
        steps.userManager = true;
    }

    cWorldMap* Map() const { return dynamic_cast<cWorldMap*>(manager->CurrentState()); }
    // The map's event step under way, -1 when none.
    std::int32_t MapEventKind() const
    {
        cWorldMap* map = Map();
        return map != nullptr && map->IsInEvent() ? map->EventKind() : -1;
    }
    cAdventureMode& Adventure() const { return Map()->Adventure(); }

    // Frames until `done` holds; false when it never did.
    // The reply `id` waiting for the client is replaced by `with`; false
    // while none waits.
    static bool SwapWaitingReply(std::uint16_t id, const cStdPacket& with)
    {
        for (cStdPacket& packet : GetVirtualNetwork()->ServerToClient()) {
            if (packet.GetId() == id) {
                packet = with;
                return true;
            }
        }
        return false;
    }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }
    // The lobby led to the map, its stage resumed: the deck choice or the
    // battle, the screen waiting for no reply.
    bool StageUnderWay()
    {
        return FramesUntil([&] {
            const std::int32_t mode = Adventure().GetMode();
            return !Adventure().IsWaiting() &&
                   (mode == cAdventureMode::kModeDeckChoice || mode == cAdventureMode::kModeBattle);
        });
    }
    // The clear's dragons seen and closed, until the stage list is back.
    bool NewDragonsClosed()
    {
        return FramesUntil([&] {
            cButton& ok = Adventure().NewPetPopup().OkButton();
            if (Adventure().GetMode() == cAdventureMode::kModeNewDragons && NewDragonsShown()) {
                Click(ok);
            }
            return Adventure().GetMode() == cAdventureMode::kModeStageList && !Adventure().IsWaiting();
        });
    }
    // The clear's new dragons are presented, their OK there to click.
    bool NewDragonsShown() const
    {
        const cButton& ok = Adventure().NewPetPopup().OkButton();
        return Adventure().NewPetPopup().IsShown() && ok.IsVisible() && ok.IsEnable();
    }
    bool ModeBecomes(std::int32_t mode, int maxFrames = 600)
    {
        return FramesUntil(
            [&] { return Map() != nullptr && Adventure().GetMode() == mode && !Adventure().IsWaiting(); }, maxFrames);
    }
    void ClickBar(std::int32_t group, std::int32_t key)
    {
        // Let a slide of the bar end before aiming at the button.
        for (int i = 0; i < 30; ++i) {
            Frame();
        }
        cAlarmButton* button = manager->ButtonBar()->GetButton(group, key);
        ASSERT_NE(button, nullptr) << group << "/" << key;
        Click(*button);
    }

    // What the message boxes said, for a failure.
    std::string Said() const
    {
        std::string out;
        for (const std::u16string& text : presenter.shown) {
            out += ToUtf8(text) + " | ";
        }
        return out;
    }

    // The party barely stands: one hit point and no strength, in the
    // server's memory and in the database.
    void WeakenParty()
    {
        ASSERT_NO_FATAL_FAILURE(TestKit::WeakenDeck(*session->GetUser()));
        Exec("update dragon_info set current_hp = 1, max_hp = 1, striking_power = 0" + Key());
    }
    // The keeper as a lost battle finds her: the deck went in hurt, and a
    // second hatched dragon waits outside it (the deck has a free place).
    void HurtDeckWithDragonLeftOut()
    {
        std::vector<DeckSlot> deck;
        player.CheckBattlePetsInDeck(std::int16_t(player.GetPlayerInfo().sel_deck_id), deck);
        ASSERT_FALSE(deck.empty());
        ASSERT_LT(deck.size(), 4u) << "the new keeper's deck has a free place";
        DragonInfo second = *player.FindDragon(deck.front().pet_id);
        second.id = 7001;
        ASSERT_TRUE(player.AddDragonInfo(second));
        DragonStatus status;
        ASSERT_TRUE(player.GetDragonStatus(deck.front().pet_id, status));
        status.current_hp = status.max_hp - 1;
        player.SetDragonStatus(deck.front().pet_id, status);
    }

    void OpenWorldMap()
    {
        // A new keeper's lobby leads to the map of the first flight; these
        // roads go through the town, with the map made only now.
        EnterTown();
        RegisterWorldMap(manager->Factory());
        // The first flight is not under way here: the map opens on the
        // region list and a stage starts as a new run.
        player.SetAdventureState({});
        Exec("update user_adventure_stage_info set is_in_progress = 0, step = -1, last_clear_step = -1" + Key());
        ClickBar(cTownState::kBarGroup, cTownState::kBarKey);
        RunUntil(kStateWorldMap);
        ASSERT_NE(Map(), nullptr);
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList)) << "mode " << Adventure().GetMode();
    }

    // The stage list the region's click asks for, answered in the server's
    // place: one open stage a name, from level 1 at one stamina.
    void AnswerStageList(const std::vector<std::u16string>& names)
    {
        Msg::ReadAdventureStageListAns answer;
        for (std::size_t i = 0; i < names.size(); ++i) {
            Msg::AdventureStageListEntry entry;
            entry.enabled = 1;
            entry.required_level = 1;
            entry.stage_id = std::uint16_t(i);
            entry.stamina_cost = 1;
            entry.name = names[i];
            answer.stages.push_back(entry);
        }
        cStdPacket reply(Msg::ReadAdventureStageListAns::kId);
        Msg::ReplyHead{}.Write(reply);
        answer.Write(reply);
        ASSERT_TRUE(FramesUntil([&] { return SwapWaitingReply(Msg::ReadAdventureStageListAns::kId, reply); }, 60));
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList));
    }

    // Region `index` of the list, then its stage list.
    void ChooseRegion(std::size_t index)
    {
        ASSERT_GT(Adventure().RegionButtons().size(), index);
        FramesUntil([&] { return false; }, 20); // the list slides in
        Click(*Adventure().RegionButtons()[index]);
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList)) << "mode " << Adventure().GetMode() << ", " << Said();
        ASSERT_FALSE(Adventure().Stages().empty());
    }

    // Stage `index` of the list clicked: its deck choice shows.
    void OpenDeckChoice(std::size_t index)
    {
        FramesUntil([&] { return false; }, 20);
        ASSERT_GT(Adventure().StageButtons().size(), index);
        Click(*Adventure().StageButtons()[index]);
        ASSERT_EQ(Adventure().GetMode(), cAdventureMode::kModeDeckChoice) << Said();
    }

    // A new run of stage `index` with the selected deck; ends on the first step.
    void StartStage(std::size_t index)
    {
        ASSERT_NO_FATAL_FAILURE(OpenDeckChoice(index));
        ClickBar(cAdventureMode::kGroupDeck, cAdventureMode::kKeyStart);
        ASSERT_TRUE(FramesUntil([&] {
            const std::int32_t mode = Adventure().GetMode();
            return !Adventure().IsWaiting() && mode != cAdventureMode::kModeDeckChoice &&
                   mode != cAdventureMode::kModeStageStart;
        })) << "mode "
            << Adventure().GetMode();
        ASSERT_FALSE(Adventure().StepKinds().empty());
    }

    // Plays the battle on screen to its end: frames, and the OK of its
    // reward list when it asks for it.
    bool PlayBattle()
    {
        const bool done = FramesUntil(
            [&] {
                cBattleMode& battle = Adventure().Battle();
                if (battle.OkButton().IsVisible() && battle.OkButton().IsEnable()) {
                    Click(battle.OkButton());
                }
                return battle.IsFinished() && Adventure().GetMode() != cAdventureMode::kModeBattleRequest &&
                       Adventure().GetMode() != cAdventureMode::kModeBattle;
            },
            3000);
        if (!done) {
            const cBattleMode& battle = Adventure().Battle();
            ADD_FAILURE() << "battle not over: mode " << Adventure().GetMode() << " error "
                          << Adventure().GetErrorCode() << " waiting " << Adventure().IsWaiting() << " state "
                          << battle.GetState() << " command " << battle.GetCommandIndex() << "/"
                          << battle.Data().commands.size() << " finished " << battle.IsFinished() << " " << Said();
        }
        return done;
    }

    // The next button, then frames until the step is entered.
    void NextStep()
    {
        ASSERT_TRUE(FramesUntil([&] { return Adventure().NextButton().IsEnable(); })) << Adventure().GetMode();
        Click(Adventure().NextButton());
        ASSERT_TRUE(FramesUntil([&] {
            const std::int32_t mode = Adventure().GetMode();
            return !Adventure().IsWaiting() && mode != cAdventureMode::kModeStepRequest &&
                   mode != cAdventureMode::kModeReward && !Adventure().IsScrolling();
        })) << "mode "
            << Adventure().GetMode();
    }

    // Walks the stage under way to its clear, whatever its steps are: battles
    // are fought, every other step is passed, a dragon won is seen and closed.
    void PlayToClear()
    {
        for (int step = 0; step < 40; ++step) {
            const std::int32_t mode = Adventure().GetMode();
            if (mode == cAdventureMode::kModeStageList && !Adventure().IsWaiting()) {
                return;
            }
            if (mode == cAdventureMode::kModeBattleRequest || mode == cAdventureMode::kModeBattle) {
                ASSERT_TRUE(PlayBattle());
                ASSERT_FALSE(Adventure().IsDefeat()) << "step " << Adventure().GetCurrentStep();
            } else if (mode == cAdventureMode::kModeNewDragons) {
                cButton& ok = Adventure().NewPetPopup().OkButton();
                ASSERT_TRUE(FramesUntil([&] { return NewDragonsShown(); }));
                Click(ok);
                Frame();
            } else if (Adventure().NextButton().IsVisible()) {
                ASSERT_NO_FATAL_FAILURE(NextStep());
            } else {
                Frame();
            }
        }
        FAIL() << "the stage did not end: mode " << Adventure().GetMode();
    }

    // The map's tutorial played as a keeper plays it, from wherever it
    // stands to the cottage its last step leads to: its pages paged through,
    // a dragon's detail opened and closed, the stage under way walked on.
    // `until`, when given, ends the walk early (the tutorial then need not reach home).
    void PlayMapTutorial(const std::function<bool()>& until = {})
    {
        for (int i = 0; i < 6000 && !Reached(kStateAssistantMenu); ++i) {
            if (until && until()) {
                return;
            }
            cWorldMap* map = Map();
            const std::int32_t kind = MapEventKind();
            const bool walking = kind == 3 || kind == 4 || kind == 6;
            if (map != nullptr && kind == 1 && !player.IsTutorialFinished()) {
                cButtonBar* bar = manager->ButtonBar();
                cAlarmButton* next = bar->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext);
                cAlarmButton* close = bar->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyClose);
                Frames(20);
                Click(next != nullptr && next->IsEnable() ? *next : *close);
            } else if (map != nullptr && kind == 5 && Adventure().PartyView() != nullptr &&
                       !Adventure().PartyView()->PetButtons().empty()) {
                Click(*Adventure().PartyView()->PetButtons().front());
            } else if (map != nullptr && walking && Adventure().GetMode() == cAdventureMode::kModeBattle) {
                ASSERT_TRUE(PlayBattle());
            } else if (map != nullptr && walking && Adventure().GetMode() == cAdventureMode::kModeNewDragons) {
                cButton& ok = Adventure().NewPetPopup().OkButton();
                if (NewDragonsShown()) {
                    if (newDragonClick) {
                        newDragonClick(ok);
                    } else {
                        Click(ok);
                    }
                }
                Frame();
            } else if (map != nullptr && walking && Adventure().NextButton().IsVisible() &&
                       Adventure().NextButton().IsEnable() && !Adventure().IsScrolling() && !Adventure().IsWaiting()) {
                Click(Adventure().NextButton());
            } else {
                Frame();
            }
        }
        ASSERT_TRUE(Reached(kStateAssistantMenu)) << "the tutorial did not end at home: kind " << MapEventKind();
    }

    // From home, as a keeper sets out again: the town, its bar's button to
    // the map, the region's stage list and the set-out screen of a stage.
    void SetOutFromTown(std::size_t region, std::size_t stage)
    {
        manager->RequestState(kStateTown);
        RunUntil(kStateTown);
        ASSERT_TRUE(
            FramesUntil([&] { return Town() != nullptr && !Town()->IsInEvent() && !events->IsHolding(); }, 1500))
            << Said();
        ASSERT_NO_FATAL_FAILURE(ClickBar(cTownState::kBarGroup, cTownState::kBarKey));
        RunUntil(kStateWorldMap);
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList)) << "mode " << Adventure().GetMode() << " " << Said();
        ASSERT_NO_FATAL_FAILURE(ChooseRegion(region));
        ASSERT_NO_FATAL_FAILURE(OpenDeckChoice(stage));
        FramesUntil([&] { return false; }, 20);
        ASSERT_NE(Adventure().DeckView(), nullptr);
    }
    // The dragons the set-out screen shows in its places.
    std::size_t DragonsSetOut() const
    {
        std::size_t shown = 0;
        for (const cPetButton* button : Adventure().DeckView()->PetButtons()) {
            shown += button->IsVisible() && !button->IsEmpty() ? 1 : 0;
        }
        return shown;
    }

    // How the map's tutorial clicks a new dragon's OK (null: a quick click).
    std::function<void(const cButton&)> newDragonClick;

    std::int64_t DbValue(const std::string& sql) { return std::stoll("0" + Scalar(sql)); }

    bool tutorialWindow = false;
    cGameRandom worldMapRandom;
};

} // namespace Lumra::TownTest
