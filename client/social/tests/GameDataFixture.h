#pragma once

// The social tests that read the static tables: the built databases loaded
// into the process's game data (costumes, hair, characters), the built
// ResourceFiles beside them, a recording renderer as the UI root and a fake
// clock.

#include "SocialFixture.h"

#include "gamedata/CharacterRecords.h"
#include "server/testkit/CharacterDbFixture.h"

#include <filesystem>

namespace Lumra::SocialTest {

class GameDataFixture : public TestKit::cCharacterDbTest, public SocialStage {
protected:
    void SetUp() override
    {
        TestKit::cCharacterDbTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directory_symlink(fs::path(WYRM_GAME_DIR) / "ResourceFiles", m_dir.Path() / "ResourceFiles");
        game = cSingleTone<cGameManager>::GetInstance();
        OpenStage();
    }
    void TearDown() override
    {
        CloseStage();
        TestKit::cCharacterDbTest::TearDown();
    }

    cGameManager* game = nullptr;
};

// A keeper's bag of one page: 16 empty slots.
inline PlayerInfo OnePageBag()
{
    PlayerInfo info;
    info.inven_slot_cnt = 1;
    info.inven_space_cnt = 16;
    for (std::uint32_t i = 0; i < 16; ++i) {
        InvenSlot slot;
        slot.inven_idx = i;
        info.inventory.push_back(slot);
    }
    return info;
}

} // namespace Lumra::SocialTest
