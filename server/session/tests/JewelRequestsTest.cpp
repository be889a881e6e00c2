/*
 * These tests cover setting a jewel into an equipment item and taking it out again for a fee.
 * Setting moves the jewel from the inventory into a placement list that names the jewel, the item,
 * the item's position and the jewel slot; taking out reverses this and charges gold. The tests
 * compare that list in the reply, in the loaded user and in the database. Refusals must leave the
 * tables, the player record and the list as they were.
 */
#include "gamedata/messages/JewelMessages.h"
#include "server/db/DBJewels.h"
#include "server/testkit/RequestTestKit.h"

#include <string>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kJewelStaff = 1;  // weapon, one jewel slot
constexpr std::uint32_t kLongsword = 5;   // weapon, two jewel slots
constexpr std::uint32_t kBracer = 11;     // accessory, one jewel slot
constexpr std::uint32_t kJewelTunic = 14; // costume, no jewel slot
constexpr std::uint32_t kGarnet = 186;    // jewel for weapons
constexpr std::uint32_t kPearl = 187;     // jewel for costumes
constexpr std::uint32_t kAgate = 188;     // jewel for accessories

class JewelRequests : public TestKit::cRequestTest {
protected:
    JewelRequests() : cRequestTest(u"Ember", 0) {}

    void SetUp() override
    {
        cRequestTest::SetUp();
        // One of each is enough to start with; a test that sets its garnet has to give another
        // before using one again.
        for (const std::uint32_t id : {kJewelStaff, kLongsword, kBracer, kJewelTunic, kGarnet, kPearl, kAgate}) {
            Give(id, 1);
        }
    }

    // The player table is part of the dump because taking a jewel out changes the gold.
    std::string Rows() { return Dump({"item_slot", "generated_item", "using_list_of_jewels", "pc_info"}); }

    // Reads the placements straight from the database, independent of the list the loaded user
    // holds.
    std::vector<JewelPlacement> Stored()
    {
        std::vector<JewelPlacement> list;
        EXPECT_TRUE(DB::GetUsingListOfJewels(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), list));
        return list;
    }

    // A refusal with the code that changes neither the database nor memory.
    void ExpectRefused(const cStdPacket& request, std::uint32_t code)
    {
        // The three snapshots must come before Refusal, which is the call that sends the request.
        const std::string rows = Rows();
        const PlayerInfo player = user->GetPlayerInfo();
        const std::vector<JewelPlacement> jewels = user->GetJewelList();
        EXPECT_EQ(Refusal(request), code);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(user->GetPlayerInfo(), player);
        EXPECT_EQ(user->GetJewelList(), jewels);
    }
};

TEST_F(JewelRequests, SetAndTakenOutForTheFee)
{
    const InvenSlot staff = Held(kJewelStaff);
    const InvenSlot garnet = Held(kGarnet);
    SetGold(1000); // the garnet's fee exactly
    Msg::EquipJewelAns set;
    ASSERT_TRUE(Answer(Request(Msg::EquipJewelReq{staff, garnet, 0}), set));
    // One placement: garnet 186 in staff 1, at the staff's inventory position, in jewel slot 0.
    const std::vector<JewelPlacement> one = {{kGarnet, kJewelStaff, staff.slot_idx, staff.inven_idx, 0}};
    EXPECT_EQ(set.jewels, one);
    EXPECT_EQ(Stored(), one);
    EXPECT_EQ(user->GetJewelList(), one);
    EXPECT_EQ(set.inventory, user->GetPlayerInfo().inventory);
    // Setting costs nothing, so all 1000 are still there; taking out then charges the full 1000
    // and leaves 0.
    EXPECT_EQ(set.gold, 1000);
    // A set jewel has no inventory row; it exists only as a placement until it is taken out.
    EXPECT_EQ(Number("select count(*) from item_slot where id = 186"), 0);

    Msg::ClearJewelAns cleared;
    ASSERT_TRUE(Answer(Request(Msg::ClearJewelReq{staff, kGarnet, 0}), cleared));
    EXPECT_TRUE(cleared.jewels.empty());
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(user->GetJewelList().empty());
    EXPECT_EQ(cleared.gold, 0);
    EXPECT_EQ(Number("select gold from pc_info where user_id = " + std::to_string(account)), 0);
    EXPECT_EQ(cleared.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(Held(kGarnet).count, 1);
    EXPECT_EQ(Number("select count(*) from item_slot where id = 186"), 1);
}

TEST_F(JewelRequests, EachItemKindTakesItsOwnJewelInItsOwnSlots)
{
    const InvenSlot bracer = Held(kBracer);
    const InvenSlot agate = Held(kAgate);
    Msg::EquipJewelAns set;
    ASSERT_TRUE(Answer(Request(Msg::EquipJewelReq{bracer, agate, 0}), set));
    EXPECT_EQ(set.jewels, (std::vector<JewelPlacement>{{kAgate, kBracer, bracer.slot_idx, bracer.inven_idx, 0}}));

    const InvenSlot sword = Held(kLongsword);
    const InvenSlot garnet = Held(kGarnet);
    // Slots need not be filled in order: the sword's slot 1 is taken while its slot 0 is still
    // empty.
    ASSERT_TRUE(Answer(Request(Msg::EquipJewelReq{sword, garnet, 1}), set)); // its second slot
    // The list covers the whole character and not just the item named in the request, so the agate
    // in the bracer counts too.
    EXPECT_EQ(set.jewels.size(), 2u);
    EXPECT_EQ(Stored(), set.jewels);

    // The only garnet now sits in the sword, so the refusals need another one.
    Give(kGarnet, 1);
    const InvenSlot second = Held(kGarnet);
    // Copies of real positions moved on by 40, so the id is right but the item is not found there.
    InvenSlot missing = Held(kJewelStaff);
    missing.inven_idx += 40;
    InvenSlot noJewel = second;
    noJewel.inven_idx += 40;
    const InvenSlot staff = Held(kJewelStaff);
    struct Case {
        const char* what;
        Msg::EquipJewelReq request;
        std::uint32_t code;
    };
    // Slots run from 0 to the item's jewel count minus 1: the staff has one slot, so 1 is already
    // too high, while the sword's slot 1 exists but is taken.
    const Case cases[] = {
        {"item without jewel slots", {Held(kJewelTunic), Held(kPearl), 0}, eBRPE_INVALID_VALUE},
        {"item not at the position", {missing, second, 0}, eBRPE_INVALID_VALUE},
        {"jewel not at the position", {staff, noJewel, 0}, eBRPE_INVALID_VALUE},
        {"costume jewel into a weapon", {staff, Held(kPearl), 0}, eBRPE_INVALID_VALUE},
        {"weapon jewel into an accessory slot kind", {bracer, second, 0}, eBRPE_INVALID_VALUE},
        {"slot at the jewel count", {staff, second, 1}, eBRPE_INVALID_VALUE},
        {"slot far beyond", {sword, second, 100}, eBRPE_INVALID_VALUE},
        {"negative slot", {staff, second, -1}, eBRPE_INVALID_VALUE},
        {"slot already taken", {sword, second, 1}, eBRPE_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(Request(c.request), c.code);
    }
    cStdPacket shortBody(Msg::EquipJewelReq::kId);
    shortBody.WriteU32(kJewelStaff);
    ExpectRefused(shortBody, eBRPE_INVALID_VALUE);
}

TEST_F(JewelRequests, TakingOutIsRefusedWithoutGoldRoomOrTheRightJewel)
{
    const InvenSlot sword = Held(kLongsword);
    Msg::EquipJewelAns set;
    ASSERT_TRUE(Answer(Request(Msg::EquipJewelReq{sword, Held(kGarnet), 0}), set));
    // One gold short of the garnet's fee of 1000.
    SetGold(999);
    struct Case {
        const char* what;
        Msg::ClearJewelReq request;
        std::uint32_t code;
    };
    // The garnet is in the sword's slot 0, slot 1 is empty and slot 2 does not exist. Gold is also
    // too low for the empty slot case, yet it answers INVALID_VALUE, so the placement is judged
    // before the gold.
    const Case cases[] = {
        {"gold below the fee", {sword, kGarnet, 0}, eBRPE_NOT_ENOUGH_GOLD},
        {"empty slot", {sword, kGarnet, 1}, eBRPE_INVALID_VALUE},
        {"another jewel named", {sword, kAgate, 0}, eBRPE_INVALID_VALUE},
        {"slot beyond the jewel count", {sword, kGarnet, 2}, eBRPE_INVALID_VALUE},
        {"item without jewel slots", {Held(kJewelTunic), kGarnet, 0}, eBRPE_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(Request(c.request), c.code);
    }
    // With gold well above the fee, the full inventory is the only reason left to refuse.
    SetGold(5000);
    FillInventory(kJewelTunic, 0);
    ExpectRefused(Request(Msg::ClearJewelReq{sword, kGarnet, 0}), eBRPE_INVENTORY_FULL);
}

} // namespace
} // namespace Lumra
