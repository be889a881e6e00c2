#pragma once

#include "server/testkit/CharacterDbFixture.h"
#include "server/user/BrisaleUser.h"
#include "server/testkit/RecordingSession.h"

#include <memory>
#include <string>

namespace Lumra::TestKit {

// A logged-in user of account 7, character (1, 2), with its pc_info and
// user_info rows and two inventory pages, over the real databases.
class cLoggedInUserTest : public cCharacterDbTest {
protected:
    static constexpr std::uint32_t kUser = 7;
    static constexpr std::uint16_t kServer = 1;
    static constexpr std::uint16_t kSlot = 2;

    void SetUp() override
    {
        cCharacterDbTest::SetUp();
        Exec("insert into user_info values(7, 'ann', 'x', 50);");
        Exec("insert into pc_info values(7,1,2,'Wren',2,100,'',32,10,0,datetime('now','localtime'),0);");
        user = std::make_unique<cBrisaleUser>();
        ASSERT_TRUE(user->Init(kUser, &session));
        user->SetCharacterKey(kServer, kSlot);
        UserInfo info;
        info.id = kUser;
        info.cash = 50;
        user->SetUserInfo(info);
        player.gold = 100;
        player.token = 10;
        player.inven_slot_cnt = 2;
        player.inven_space_cnt = 32;
        user->SetPlayerInfo(player);
    }

    void TearDown() override
    {
        user.reset();
        cCharacterDbTest::TearDown();
    }

    // The fixture's user replaced by a new `User` (a test's own kind of user)
    // logged in as the same character; its user info carries the id alone.
    template <typename User> void ReplaceUser(User*& made)
    {
        made = new User();
        user.reset(made);
        ASSERT_TRUE(made->Init(kUser, &session));
        made->SetCharacterKey(kServer, kSlot);
        UserInfo info;
        info.id = kUser;
        made->SetUserInfo(info);
        ASSERT_TRUE(made->SetPlayerInfo(player));
    }

    // Puts entries into the in-memory inventory.
    void SetInventory(const std::vector<InvenSlot>& slots)
    {
        player.inventory = slots;
        user->SetPlayerInfo(player);
    }

    static InvenSlot Slot(std::uint32_t item, std::uint16_t count, std::uint32_t page, std::uint32_t position)
    {
        InvenSlot s;
        s.item_id = item;
        s.count = count;
        s.dyeing_color = item == 0 ? 0xFFFFFFFFu : 0;
        s.slot_idx = page;
        s.inven_idx = position;
        return s;
    }

    long long Number(const std::string& sql) { return std::stoll("0" + Scalar(sql)); }

    cRecordingSession session;
    PlayerInfo player;
    std::unique_ptr<cBrisaleUser> user;
};

} // namespace Lumra::TestKit
