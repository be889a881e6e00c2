#pragma once

#include "server/testkit/UserDbFixture.h"

#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

#include <cstdint>
#include <string>

namespace Lumra::TestKit {

// The user database fixture with the process's game data loaded from it, and
// a way to put dragons in place without going through their creation.
class cDragonDbTest : public cUserDbTest {
protected:
    void LoadGameData()
    {
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        game->SetDatabases(GetGameDB(), GetUserDB());
        game->SetConfigPath(m_dir.File("config.eca"));
        std::uint8_t language = 0, music = 0, effect = 0;
        ASSERT_TRUE(game->LoadConfig(language, music, effect));
        ASSERT_TRUE(game->SaveConfig(2, music, effect));
        ASSERT_TRUE(game->Init());
    }

    // A dragon row; `extra` overrides columns afterwards ("hunger = 40, ...").
    void AddDragon(std::uint32_t user, std::uint16_t server, std::uint16_t slot, std::uint32_t id, int situation = 0,
                   const std::string& extra = {})
    {
        const std::string now = "datetime('now', 'localtime')";
        Exec("insert into dragon_info values(" + std::to_string(user) + "," + std::to_string(server) + "," +
             std::to_string(slot) + "," + std::to_string(id) + ",'Dragon" + std::to_string(id) +
             "',3,0,0,50,60,20,30,2,100,40,11,12,13," + now + ",40,5,70,10,60,30,11,12,13,0,1,1,7," + now + "," + now +
             "," + now + "," + now + ",2,3," + now + "," + std::to_string(situation) + "," + now + ",1,4);");
        if (!extra.empty()) {
            Exec("update dragon_info set " + extra + " where pc_server_num = " + std::to_string(server) +
                 " and id = " + std::to_string(id) + ";");
        }
    }
};

} // namespace Lumra::TestKit
