#pragma once

// The world map reached as a player reaches it: the town's bar button on the
// real server half, then the adventure screen driven by clicks frame by frame.

#include "client/adventure/WorldMap.h"
#include "client/pets/PetSelectView.h"
#include "client/town/tests/TownFixture.h"
#include "gamedata/messages/AdventureMessages.h"
#include "server/user/BrisaleUser.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"

#include <functional>
#include <string>

namespace Lumra::TownTest {

class WorldMapRoadTest : public TownRoadTest {
protected:
    void SetUp() override
    {
        TownRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        RegisterWorldMap(manager->Factory());
    }

    cWorldMap* Map() const { return dynamic_cast<cWorldMap*>(manager->CurrentState()); }
    cAdventureMode& Adventure() const { return Map()->Adventure(); }

    // Frames until `done` holds; false when it never did.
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
    bool ModeBecomes(std::int32_t mode, int maxFrames = 600)
    {
        return FramesUntil([&] { return Map() != nullptr && Adventure().GetMode() == mode && !Adventure().IsWaiting(); },
                           maxFrames);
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

    void OpenWorldMap()
    {
        EnterTown();
        ClickBar(cTownState::kBarGroup, cTownState::kBarKey);
        RunUntil(kStateWorldMap);
        ASSERT_NE(Map(), nullptr);
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList)) << "mode " << Adventure().GetMode();
    }

    // Region `index` of the list, then its stage list.
    void ChooseRegion(std::size_t index)
    {
        ASSERT_GT(Adventure().RegionButtons().size(), index);
        FramesUntil([&] { return false; }, 20); // the list slides in
        Click(*Adventure().RegionButtons()[index]);
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList)) << "mode " << Adventure().GetMode();
        ASSERT_FALSE(Adventure().Stages().empty());
    }

    // A new run of stage `index` with the selected deck; ends on the first step.
    void StartStage(std::size_t index)
    {
        FramesUntil([&] { return false; }, 20);
        ASSERT_GT(Adventure().StageButtons().size(), index);
        Click(*Adventure().StageButtons()[index]);
        ASSERT_EQ(Adventure().GetMode(), cAdventureMode::kModeDeckChoice);
        ClickBar(cAdventureMode::kGroupDeck, cAdventureMode::kKeyStart);
        ASSERT_TRUE(FramesUntil([&] {
            const std::int32_t mode = Adventure().GetMode();
            return !Adventure().IsWaiting() && mode != cAdventureMode::kModeDeckChoice &&
                   mode != cAdventureMode::kModeStageStart;
        })) << "mode " << Adventure().GetMode();
        ASSERT_FALSE(Adventure().StepKinds().empty());
    }

    // Plays the battle on screen to its end: frames, and the OK of its
    // reward list when it asks for it.
    bool PlayBattle()
    {
        return FramesUntil(
            [&] {
                cBattleMode& battle = Adventure().Battle();
                if (battle.OkButton().IsVisible() && battle.OkButton().IsEnable()) {
                    Click(battle.OkButton());
                }
                return battle.IsFinished() && Adventure().GetMode() != cAdventureMode::kModeBattleRequest &&
                       Adventure().GetMode() != cAdventureMode::kModeBattle;
            },
            3000);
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
        })) << "mode " << Adventure().GetMode();
    }

    std::int64_t DbValue(const std::string& sql) { return std::stoll("0" + Scalar(sql)); }
};

} // namespace Lumra::TownTest
