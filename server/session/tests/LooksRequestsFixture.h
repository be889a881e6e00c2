/*
 * Supplies the base for tests that spend money or move items of a loaded character. Give adds to
 * the held inventory, the Stored functions read the same things back from the database, and
 * ExpectStoredAsHeld compares the two sides. Both item lists pass through Sorted, so empty
 * positions and row order do not count as differences.
 */
#pragma once

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/MessageFields.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBInventory.h"
#include "server/testkit/RequestTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace Lumra::TestKit {

// A loaded character with helpers to give it items and money and to compare
// what the user object holds with the user database.
class cShopRequestsTest : public cRequestTest {
protected:
    cShopRequestsTest() : cRequestTest(u"Ember", 0) {}

    // Puts items into the inventory and answers where the last of them went.
    InvenSlot Give(std::uint32_t itemId, std::uint16_t count = 1, std::uint16_t level = 0)
    {
        // The record takes the level before the count, the reverse of this function's parameters.
        InvenSlot item{itemId, level, count, 0xFFFFFFFF, 0, 0};
        EXPECT_TRUE(user->PushItem(item));
        InvenSlot found;
        // Runs to the end without a break so that the last match wins; without a match a default
        // InvenSlot is returned.
        for (const InvenSlot& slot : user->GetPlayerInfo().inventory) {
            if (slot.item_id == itemId) {
                found = slot;
            }
        }
        return found;
    }

    // The leading "0" turns an empty result into 0, where stoll would throw on an empty string;
    // "01234" still reads as decimal 1234.
    std::int64_t StoredGold() { return std::stoll("0" + Scalar("select gold from pc_info where user_id = " + Key())); }
    std::int64_t StoredCash()
    {
        return std::stoll("0" + Scalar("select cash from user_info where id = " + std::to_string(user->GetUserId())));
    }

    // Starts with the bare user id, so it must follow "user_id = " in a query, as in "7 and
    // server_num = 0 and char_slot_num = 2".
    std::string Key() const
    {
        return std::to_string(user->GetUserId()) + " and server_num = " + std::to_string(user->GetServerNum()) +
               " and char_slot_num = " + std::to_string(user->GetSlotNum());
    }

    // Occupied positions as the database has them.
    std::vector<InvenSlot> StoredItems()
    {
        std::vector<InvenSlot> stored;
        EXPECT_TRUE(DB::GetPCItemSlotList(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), stored));
        return Sorted(stored);
    }
    std::vector<InvenSlot> HeldItems() const { return Sorted(user->GetPlayerInfo().inventory); }

    // Works on its own copy, so the user's inventory keeps its order. Positions (1,2), (0,5),
    // (0,3) come out as (0,3), (0,5), (1,2).
    static std::vector<InvenSlot> Sorted(std::vector<InvenSlot> list)
    {
        list.erase(std::remove_if(list.begin(), list.end(), [](const InvenSlot& s) { return s.item_id == 0; }),
                   list.end());
        std::sort(list.begin(), list.end(), [](const InvenSlot& a, const InvenSlot& b) {
            return std::tie(a.slot_idx, a.inven_idx) < std::tie(b.slot_idx, b.inven_idx);
        });
        return list;
    }

    // Memory and database agree on money and inventory.
    void ExpectStoredAsHeld()
    {
        EXPECT_EQ(StoredGold(), user->GetPlayerInfo().gold);
        EXPECT_EQ(StoredCash(), user->GetUserInfo().cash);
        EXPECT_EQ(StoredItems(), HeldItems());
    }

    std::vector<CostumeSlot> StoredEquipment()
    {
        std::vector<CostumeSlot> worn;
        EXPECT_TRUE(DB::GetAssistantEquipInfo(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(),
                                              user->GetAssistantInfo().id, worn));
        return worn;
    }

    static cGameManager& Game() { return *cSingleTone<cGameManager>::GetInstance(); }
};

} // namespace Lumra::TestKit
