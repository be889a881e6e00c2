#pragma once

#include "framework/SQLite.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/MessageFields.h"
#include "server/db/DBAccess.h"
#include "server/db/DBInventory.h"
#include "server/testkit/RequestTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace Lumra::TestKit {

// A loaded character for the town service requests, with helpers to send
// messages, decode replies and compare memory with the user database.
class cTownServiceTest : public cRequestTest {
protected:
    cTownServiceTest() : cRequestTest(u"Ember", 0) {}

    // The positions that hold something, ordered by page and position.
    static std::vector<InvenSlot> Occupied(std::vector<InvenSlot> list)
    {
        std::erase_if(list, [](const InvenSlot& s) { return s.item_id == 0 || s.count == 0; });
        std::sort(list.begin(), list.end(), [](const InvenSlot& a, const InvenSlot& b) {
            return std::tie(a.slot_idx, a.inven_idx) < std::tie(b.slot_idx, b.inven_idx);
        });
        return list;
    }
    std::vector<InvenSlot> StoredInventory()
    {
        std::vector<InvenSlot> stored;
        EXPECT_TRUE(DB::GetPCItemSlotList(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), stored));
        return Occupied(stored);
    }
    std::vector<InvenSlot> HeldInventory() const { return Occupied(user->GetPlayerInfo().inventory); }
    std::int32_t StoredGold() { return std::stoi("0" + Scalar("select gold from pc_info where user_id = " + Key())); }
    std::int32_t StoredCash() { return std::stoi("0" + Scalar("select cash from user_info where id = " + Key())); }
    std::uint32_t HeldCount(std::uint32_t itemId) const
    {
        std::uint32_t total = 0;
        for (const InvenSlot& s : user->GetPlayerInfo().inventory) {
            total += s.item_id == itemId ? s.count : 0;
        }
        return total;
    }
    std::string Key() const { return std::to_string(user->GetUserId()); }

    // Memory and database agree on the money and the inventory.
    void ExpectMemoryMatchesDatabase()
    {
        EXPECT_EQ(StoredInventory(), HeldInventory());
        EXPECT_EQ(StoredGold(), user->GetPlayerInfo().gold);
        EXPECT_EQ(StoredCash(), user->GetUserInfo().cash);
    }

    // Sets the money through the user's own operations (database first).
    bool SetGold(std::int32_t target)
    {
        const std::int32_t gold = user->GetPlayerInfo().gold;
        return target >= gold ? user->SaveGold(target - gold) : user->SpentGold(gold - target);
    }
    bool SetCash(std::int32_t target)
    {
        const std::int32_t cash = user->GetUserInfo().cash;
        return target >= cash ? user->SaveCash(target - cash) : user->SpentCash(cash - target);
    }

    // Changes the copies of the static databases and reloads the game data.
    // The game keeps its locks on them: it lets go first.
    void PatchGameData(const std::string& sql)
    {
        ASSERT_TRUE(DB::LetGoOfStaticDatabases()) << GetUserDB()->LastError();
        for (const char* name : {"DB/brisale.db", "DB/server.db"}) {
            cSQLite db;
            ASSERT_TRUE(db.Open(name, cSQL::kReadWrite)) << name;
            ASSERT_TRUE(db.Execute(sql)) << name << ": " << db.LastError();
            db.Close();
        }
        ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->Init());
    }
};

} // namespace Lumra::TestKit
