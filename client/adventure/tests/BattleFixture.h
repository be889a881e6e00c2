#pragma once

// The battle screen's pieces on the screen fixture: its built pictures with
// the puppets' bone images and the sprite atlases, and a seeded generator.

#include "client/testkit/ClientSingletons.h"
#include "client/adventure/BattleMode.h"
#include "client/adventure/BattleStateBar.h"
#include "client/testkit/LobbyRoad.h"
#include "client/testkit/ScreenFixture.h"
#include "client/pets/Pet.h"
#include "framework/GameRandom.h"
#include "gamedata/testkit/ModelFixtures.h"
#include "graphics/SkelAnimSkin.h"
#include "graphics/TextureManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace Lumra::BattleTest {

using ScreenTest::cScreenApp;
using ScreenTest::FakeClock;

class BattleFixture : public ScreenTest::ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The bone images the puppets' skeletons load lie beside ResourceFiles.
        std::filesystem::create_directory_symlink(std::filesystem::path(WYRM_GAME_DIR) / "img", "img");
        // Small pictures are members of the sprite atlases, as the start screen loads them.
        TestKit::cTextureAtlasLoader atlases;
        ASSERT_TRUE(game->LoadTextureAtlases(atlases));
        SetGameRandomSource(&random);
        PetScriptText().clear();
    }
    void TearDown() override
    {
        PetScriptText().clear();
        SetGameRandomSource(nullptr);
        ScreenFixture::TearDown();
    }

    // A wild unit of the other side: monster `id` of the game data.
    std::unique_ptr<cBattleStateBar> Monster(std::uint32_t id)
    {
        auto unit = std::make_unique<cBattleStateBar>();
        DragonStatus stats;
        EXPECT_TRUE(game->GetMonsterStats(id, stats));
        EXPECT_TRUE(unit->Init(app.get(), &Renderer(), u"Wild", u"ResourceFiles/Battle/battle_hp_bar_v1.lsf",
                               u"ResourceFiles/Battle/battle_hp_bar_v1_p.lsf",
                               u"ResourceFiles/Battle/battle_hp_bar_v1_n.lsf", stats.max_hp, stats.max_mp,
                               kBattleMonster, id, false, Scale(), nullptr, 0));
        unit->SetHP(stats.max_hp);
        unit->SetMP(stats.max_mp);
        return unit;
    }
    // A friend's dragon on the party's side, from reference dragon `refer`.
    std::unique_ptr<cBattleStateBar> Friend(std::uint32_t refer, std::int32_t hp = 60, std::int32_t mp = 30)
    {
        ReferencePetInfo info;
        EXPECT_TRUE(game->GetReferencePet(refer, info));
        auto unit = std::make_unique<cBattleStateBar>();
        EXPECT_TRUE(unit->Init(app.get(), &Renderer(), u"Pip", u"ResourceFiles/Battle/battle_hp_bar_v2.lsf",
                               u"ResourceFiles/Battle/battle_hp_bar_v2_p.lsf",
                               u"ResourceFiles/Battle/battle_hp_bar_v2_n.lsf", hp, mp, 0x80 | kBattleOtherDragon, 900,
                               true, Scale(), &info.genome, info.type));
        unit->SetHP(hp);
        unit->SetMP(mp);
        return unit;
    }
    float Scale() const { return float(Width()) / 710.0f; }

    // A friend's dragon at `place` of a party made for the battle mode: it
    // looks like reference dragon `refer` and carries its name, HP and MP.
    void AddFriend(std::vector<BattleMonsterEntry>& party, std::vector<BattleUnitLook>& looks, std::uint32_t refer,
                   std::uint8_t place, const char16_t* name, std::int32_t hp, std::int32_t maxHp, std::int32_t mp)
    {
        party.push_back(TestKit::BattleEntry(0x80 | kBattleOtherDragon, 900 + std::uint32_t(place), place));
        ReferencePetInfo info;
        ASSERT_TRUE(game->GetReferencePet(refer, info));
        BattleUnitLook look;
        look.genome = info.genome;
        look.type = info.type;
        look.name = name;
        look.status.current_hp = hp;
        look.status.max_hp = maxHp;
        look.status.max_mp = look.status.current_mp = mp;
        looks.push_back(look);
    }

    // One frame of a unit at the clock advanced by `ms`.
    void Step(cBattleStateBar& unit, std::uint32_t ms = 20)
    {
        clock.now += ms;
        ASSERT_TRUE(unit.Update(nullptr, 0));
    }
    // Frames until the unit is no longer busy, at most `limitMs` of clock.
    bool RunUntilIdle(cBattleStateBar& unit, std::uint32_t limitMs = 20000)
    {
        for (std::uint32_t t = 0; t < limitMs && unit.IsBusy(); t += 20) {
            Step(unit);
        }
        return !unit.IsBusy();
    }

    cGameRandom random{7};
};

// A fixture with a battle screen made on its renderer for each test.
template <typename Fixture> class BattleModeTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (this->HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(mode.Init(this->app.get(), &this->Renderer()));
    }
    void TearDown() override
    {
        mode.Release();
        Fixture::TearDown();
    }

    cBattleMode mode;
};

// Entries of one side as the battle block carries them.
using TestKit::BattleEntry;

} // namespace Lumra::BattleTest
