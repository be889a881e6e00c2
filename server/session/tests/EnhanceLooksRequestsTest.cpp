// Item enhancement and the assistant's looks, end to end on a loaded character.
#include "framework/testkit/ScriptedRandom.h"
#include "gamedata/GameDraws.h"
#include "gamedata/messages/LooksMessages.h"
#include "server/session/tests/LooksRequestsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Lumra {
namespace {

using TestKit::cScopedGameRandom;
using TestKit::cScriptedRandom;

// Sends enhancement, costume, dye and hairstyle requests to a session and compares the answer with
// the loaded user and with the database. A test gives the character items and gold, builds
// requests from the inventory slots it got back, and passes them to ExpectSuccess or
// ExpectFailure. Where chance matters, a scripted generator replaces the game's for one scope, so
// the outcome is fixed. Refusal tests finish their preparation first, then take snapshots that
// must still match after the request. The dye and hairstyle lists end with a random entry, so
// several searches and bounds stop one short of the size.
constexpr std::uint32_t kEnhanceStaff = 1;  // a weapon, max level 10
constexpr std::uint32_t kWhetstone = 173;   // enhancement material
constexpr std::uint32_t kEnhanceHerb = 101; // gathered material, no enhancement item
constexpr std::uint32_t kEnhanceTunic = 14; // costume, top (1)
constexpr std::uint32_t kTrousers = 15;     // costume, bottom (2)
constexpr std::uint32_t kEnhanceDress = 24; // costume, dress (256), also covers top and bottom

// Adds request builders and small readers to the shop fixture. The builders only assemble packets;
// nothing reaches the session until a test passes the packet to ExpectSuccess or ExpectFailure.
class EnhanceLooksRequests : public TestKit::cShopRequestsTest {
protected:
    // Takes the id and the position from the slot as given, without looking at the inventory, so a
    // test can pass an altered copy to name a wrong item or place.
    static cStdPacket Enhance(const InvenSlot& item, std::uint32_t material, std::uint32_t count)
    {
        return Request(Msg::EnhanceItemReq{item.item_id, item.slot_idx, item.inven_idx, material, count});
    }

    // Fills in the id of the assistant the user has now. A test that needs another assistant's id
    // must build the message itself, as CostumeRefusals does. A takeOff of 1 asks for the costume
    // to be removed instead of worn.
    cStdPacket Wear(const InvenSlot& item, std::uint32_t attribute, std::uint8_t takeOff = 0)
    {
        return Request(Msg::SetAssistantCostumeReq{user->GetAssistantInfo().id, takeOff, item.item_id, item.slot_idx,
                                                   item.inven_idx, attribute});
    }

    std::uint32_t Held(std::uint32_t itemId)
    {
        std::uint32_t total = 0;
        // The lookup may report failure when the item is not held. That is accepted as long as the
        // total stayed 0; a failure with a non-zero total is an error.
        EXPECT_TRUE(user->GetItemTotalCnt(itemId, total) || total == 0);
        return total;
    }

    void SetAssistantLevel(std::uint32_t level)
    {
        // Works on a copy and writes the whole status back, so the fields other than the level
        // keep their values. The level matters because it selects which dye colours are listed.
        AssistantStatus status = user->GetAssistantStatus();
        status.level = level;
        user->SetAssistantStatus(status);
    }
};

// One draw decides success, and a failed try takes a second draw that decides whether the item is
// lost. The material is spent in each of the three outcomes.
TEST_F(EnhanceLooksRequests, EnhancementOutcomesSpendTheMaterial)
{
    struct Case {
        const char* name;
        // The exact sequence the server is expected to consume: one number for a success, two for
        // a failure.
        std::vector<int> draws;
        std::uint8_t enhanced;
        std::uint8_t destroyed;
    };
    const Case cases[] = {
        {"raised", {0}, 1, 0},
        {"failed, kept", {1, 4}, 0, 0},
        {"failed, destroyed", {2, 7}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh staff at level 0, because the outcome before it either raised
        // the staff or destroyed it.
        const InvenSlot staff = Give(kEnhanceStaff);
        Give(kWhetstone, 3);
        // Counted anew in each case because one whetstone is left over each time: 3 are given and
        // 2 spent, so the cases start from 3, 4 and 5.
        const std::uint32_t whetstones = Held(kWhetstone);
        // Declared before the scope object, so that the scope ends first and the generator
        // outlives its use by the game.
        cScriptedRandom rng(c.draws);
        cScopedGameRandom scoped(rng);
        const auto ans = ExpectSuccess<Msg::EnhanceItemAns>(Enhance(staff, kWhetstone, 2));
        // Proves that no scripted draw was left over. A success that took a second draw, or a
        // failure that skipped it, would not fit the script.
        EXPECT_TRUE(rng.Exhausted());
        EXPECT_EQ(ans.enhanced, c.enhanced);
        EXPECT_EQ(ans.destroyed, c.destroyed);
        EXPECT_EQ(ans.inventory, user->GetPlayerInfo().inventory);
        EXPECT_EQ(Held(kWhetstone), whetstones - 2);
        // Reads the stored slot from the database rather than from the user, so a change made only
        // in memory would be noticed.
        InvenSlot now;
        DB::GetPCItemSlot(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), staff.slot_idx, staff.inven_idx,
                          now);
        if (c.destroyed) {
            EXPECT_EQ(now.item_id, 0u);
        } else {
            EXPECT_EQ(now.item_id, kEnhanceStaff);
            // The flag doubles as the expected level, since the staff started at 0: 1 after a
            // success, 0 after a failure that kept it.
            EXPECT_EQ(now.current_lev, c.enhanced);
        }
        ExpectStoredAsHeld();
        // Clear the staff for the next case.
        if (!c.destroyed) {
            // A destroyed staff has already left its position, so there is nothing to pop in that
            // case.
            ASSERT_TRUE(user->PopItem(kEnhanceStaff, 1, staff.slot_idx, staff.inven_idx));
        }
    }
}

// A successful try on a staff at its top level still answers enhanced and still costs the
// whetstone, but the level stays at 10.
TEST_F(EnhanceLooksRequests, EnhancementStopsAtTheItemsMaximumLevel)
{
    const InvenSlot staff = Give(kEnhanceStaff, 1, 0);
    // SetItemLevel takes no target level, so it is called ten times to bring the new staff from 0
    // to 10.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(user->SetItemLevel(kEnhanceStaff, staff.slot_idx, staff.inven_idx));
    }
    Give(kWhetstone, 1);
    // The same draw that raised the staff in the outcome test, so the unchanged level comes from
    // the limit and not from a failed try.
    cScriptedRandom rng{0};
    cScopedGameRandom scoped(rng);
    const auto ans = ExpectSuccess<Msg::EnhanceItemAns>(Enhance(staff, kWhetstone, 1));
    EXPECT_EQ(ans.enhanced, 1);
    InvenSlot now;
    ASSERT_TRUE(user->GetItemInfo(kEnhanceStaff, staff.slot_idx, staff.inven_idx, now));
    EXPECT_EQ(now.current_lev, 10);
    EXPECT_EQ(Held(kWhetstone), 0u);
    ExpectStoredAsHeld();
}

// Two codes are told apart here: a request that contradicts itself or the position gives
// eBRPE_INVALID_VALUE, while an unknown material id or too few units gives eBRPE_PROCESS_ERROR.
TEST_F(EnhanceLooksRequests, EnhancementRefusalsChangeNothing)
{
    const InvenSlot staff = Give(kEnhanceStaff);
    const InvenSlot tunic = Give(kEnhanceTunic);
    Give(kWhetstone, 2);
    Give(kEnhanceHerb, 5);
    // The tunic has to be worn before the cases run, or the request for it would not meet the
    // equipped check.
    ExpectSuccess<Msg::SetAssistantCostumeAns>(Wear(tunic, 1));
    InvenSlot elsewhere = staff;
    // Moves 40 positions on, away from the staff, while the item id stays that of a real weapon.
    // The position is then the one thing wrong with the request.
    elsewhere.inven_idx += 40;
    struct Case {
        const char* name;
        cStdPacket request;
        std::uint32_t code;
    };
    // All packets are built before the loop. They stay valid from case to case because no refusal
    // may move an item or spend material; the last one asks for 3 whetstones where 2 are held.
    const Case cases[] = {
        {"item not at the position", Enhance(elsewhere, kWhetstone, 1), eBRPE_INVALID_VALUE},
        {"no item", Enhance(InvenSlot{}, kWhetstone, 1), eBRPE_INVALID_VALUE},
        {"worn as a costume", Enhance(tunic, kWhetstone, 1), eBRPE_ITEM_EQUIPPED},
        {"no material", Enhance(staff, kWhetstone, 0), eBRPE_INVALID_VALUE},
        {"material is no enhancement item", Enhance(staff, kEnhanceHerb, 1), eBRPE_INVALID_VALUE},
        {"material without an item row", Enhance(staff, 99999, 1), eBRPE_PROCESS_ERROR},
        {"more material than held", Enhance(staff, kWhetstone, 3), eBRPE_PROCESS_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both snapshots are copies, one of the user in memory and one of the stored rows, so a
        // refusal that wrote to just one side would show.
        const PlayerInfo before = user->GetPlayerInfo();
        const std::vector<InvenSlot> stored = StoredItems();
        cScriptedRandom rng{0}; // a try that would succeed
        cScopedGameRandom scoped(rng);
        ExpectFailure(c.request, c.code);
        EXPECT_EQ(user->GetPlayerInfo(), before);
        EXPECT_EQ(StoredItems(), stored);
    }
    // A short body is refused.
    cStdPacket empty(kPacketEnhanceItemReq);
    ExpectFailure(empty, eBRPE_INVALID_VALUE);
}

// A costume's attribute is a single bit, and its equipment position is the number of that bit: 1
// goes to position 0, 2 to position 1 and 256, which is 2 to the power 8, to position 8.
TEST_F(EnhanceLooksRequests, WearingADressTakesOffTopAndBottom)
{
    const InvenSlot tunic = Give(kEnhanceTunic);
    const InvenSlot trousers = Give(kTrousers);
    const InvenSlot dress = Give(kEnhanceDress);
    ExpectSuccess<Msg::SetAssistantCostumeAns>(Wear(tunic, 1));
    ExpectSuccess<Msg::SetAssistantCostumeAns>(Wear(trousers, 2));
    std::vector<CostumeSlot> worn = StoredEquipment();
    // The positions are indexed directly below, up to 8, so a shorter list has to stop the test
    // here.
    ASSERT_EQ(worn.size(), 9u);
    EXPECT_EQ(worn[0].item_id, kEnhanceTunic);
    EXPECT_EQ(worn[1].item_id, kTrousers);

    const auto ans = ExpectSuccess<Msg::SetAssistantCostumeAns>(Wear(dress, 256));
    EXPECT_EQ(ans.status, user->GetAssistantStatus());
    worn = StoredEquipment();
    // The dress occupies its own position 8, yet the two garments it covers must be gone from
    // positions 0 and 1 in the stored rows.
    EXPECT_EQ(worn[0].item_id, 0u);
    EXPECT_EQ(worn[1].item_id, 0u);
    EXPECT_EQ(worn[8].item_id, kEnhanceDress);
    // The equipment row refers back to the inventory position of the costume, so both indexes must
    // be those of the dress that was given.
    EXPECT_EQ(worn[8].pc_slot_idx, dress.slot_idx);
    EXPECT_EQ(worn[8].pc_inven_idx, dress.inven_idx);

    // The same request with the take-off flag set empties position 8 again.
    ExpectSuccess<Msg::SetAssistantCostumeAns>(Wear(dress, 256, 1));
    EXPECT_EQ(StoredEquipment()[8].item_id, 0u);
}

// Each request is wrong in one respect and must leave the assistant in memory and the stored
// equipment as they were. A position outside the inventory gives eBRPE_PROCESS_ERROR, the other
// mistakes eBRPE_INVALID_VALUE.
TEST_F(EnhanceLooksRequests, CostumeRefusals)
{
    const InvenSlot tunic = Give(kEnhanceTunic);
    const InvenSlot staff = Give(kEnhanceStaff);
    // A position the inventory lists but that holds nothing any more.
    InvenSlot empty = Give(kEnhanceHerb);
    ASSERT_TRUE(user->PopItem(kEnhanceHerb, 1, empty.slot_idx, empty.inven_idx));
    // Starts at 1 so that the 0 expected below must have been written by the lookup and cannot be
    // left over from the initial value.
    std::uint32_t held = 1;
    ASSERT_TRUE(user->GetInventoryItemID(empty.slot_idx, empty.inven_idx, held));
    ASSERT_EQ(held, 0u);
    // Claims a real costume at the emptied position, so the refusal must come from the position
    // and not from the herb's id.
    empty.item_id = kEnhanceTunic;
    InvenSlot unlisted = tunic;
    unlisted.inven_idx = 1000;
    InvenSlot wrongId = tunic;
    // The request for this slot uses attribute 2, which does fit trousers. What remains wrong is
    // that the tunic lies at that position.
    wrongId.item_id = kTrousers;
    const std::uint8_t assistant = user->GetAssistantInfo().id;
    struct Case {
        const char* name;
        cStdPacket request;
        std::uint32_t code;
    };
    // Attribute 3 joins the bits for top and bottom and is refused even though the tunic matches
    // one of them. The cast on the assistant's id is needed because adding 1 yields an int, which
    // braces do not narrow to eight bits.
    const Case cases[] = {
        {"item id 0", Wear(InvenSlot{0, 0, 0, 0, tunic.slot_idx, tunic.inven_idx}, 1), eBRPE_INVALID_VALUE},
        {"empty position", Wear(empty, 1), eBRPE_INVALID_VALUE},
        {"another item there", Wear(wrongId, 2), eBRPE_INVALID_VALUE},
        {"no costume", Wear(staff, 1), eBRPE_INVALID_VALUE},
        {"not its attribute", Wear(tunic, 2), eBRPE_INVALID_VALUE},
        {"two attributes", Wear(tunic, 3), eBRPE_INVALID_VALUE},
        {"another assistant",
         Request(Msg::SetAssistantCostumeReq{static_cast<std::uint8_t>(assistant + 1), 0, kEnhanceTunic, tunic.slot_idx,
                                             tunic.inven_idx, 1}),
         eBRPE_INVALID_VALUE},
        {"page past the inventory", Wear(InvenSlot{kEnhanceTunic, 0, 1, 0, 99, 0}, 1), eBRPE_PROCESS_ERROR},
        {"position past the page", Wear(unlisted, 1), eBRPE_PROCESS_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AssistantInfo before = user->GetAssistantInfo();
        const std::vector<CostumeSlot> worn = StoredEquipment();
        ExpectFailure(c.request, c.code);
        EXPECT_EQ(user->GetAssistantInfo(), before);
        EXPECT_EQ(StoredEquipment(), worn);
    }
}

// Buys the colour at index 1, tries to buy it again, then buys the random entry. Gold is compared
// with the starting sum after each step, so the two prices add up.
TEST_F(EnhanceLooksRequests, DyeingACostume)
{
    const InvenSlot tunic = Give(kEnhanceTunic);
    ASSERT_TRUE(user->SaveGold(5000));
    std::vector<DyeOption> list;
    ASSERT_TRUE(Game().GetCostumeDyeingSet(user->GetAssistantStatus().level, kEnhanceTunic, list));
    // Indexes 1 and 2 are read below, so a shorter list must stop the test.
    ASSERT_GE(list.size(), 3u);
    const std::int32_t gold = user->GetPlayerInfo().gold;

    // Keeps the colour the tunic had before dyeing. Sent again after the purchase, it shows that
    // the server compares with the stored colour and not with the claimed one.
    InvenSlot asked = tunic;
    auto ans = ExpectSuccess<Msg::DyeCostumeAns>(Request(Msg::DyeCostumeReq{1, asked}));
    EXPECT_EQ(ans.color, list[1].color);
    EXPECT_EQ(ans.gold, gold - list[1].price);
    EXPECT_EQ(ans.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(ans.equipment, StoredEquipment());
    EXPECT_EQ(ans.equipment.size(), Msg::kCostumePositions);
    InvenSlot now;
    ASSERT_TRUE(user->GetItemInfo(kEnhanceTunic, tunic.slot_idx, tunic.inven_idx, now));
    EXPECT_EQ(now.dyeing_color, list[1].color);
    ExpectStoredAsHeld();

    // The colour it has is not sold again, whatever colour the request claims.
    ExpectFailure(Request(Msg::DyeCostumeReq{1, asked}), eBRPE_NOTHING_TO_DO);
    EXPECT_EQ(user->GetPlayerInfo().gold, gold - list[1].price);

    // The random entry: its own price, never the current colour.
    asked.dyeing_color = now.dyeing_color;
    // The random entry is the last one in the list.
    const std::size_t last = list.size() - 1;
    cScriptedRandom rng{1}; // the second entry that differs from colour 1: index 2
    cScopedGameRandom scoped(rng);
    ans = ExpectSuccess<Msg::DyeCostumeAns>(Request(Msg::DyeCostumeReq{static_cast<std::uint32_t>(last), asked}));
    EXPECT_EQ(ans.color, list[2].color);
    // The second purchase costs the price of the random entry, not that of the colour at index 2
    // which the draw picked.
    EXPECT_EQ(ans.gold, gold - list[1].price - list[last].price);
    ExpectStoredAsHeld();
}

// Covers what the client may get wrong when dyeing a costume: the index, the gold and the item it
// names.
TEST_F(EnhanceLooksRequests, CostumeDyeRefusals)
{
    const InvenSlot tunic = Give(kEnhanceTunic);
    const InvenSlot staff = Give(kEnhanceStaff);
    SetAssistantLevel(5); // the rare colours are listed from level 5
    std::vector<DyeOption> list;
    ASSERT_TRUE(Game().GetCostumeDyeingSet(5, kEnhanceTunic, list));
    const auto rare = std::find_if(list.begin(), list.end(), [](const DyeOption& o) { return o.rare; });
    ASSERT_NE(rare, list.end());
    // The distance from the start of the list is the index the client would send.
    const auto rareIndex = static_cast<std::uint32_t>(rare - list.begin());
    const auto size = static_cast<std::uint32_t>(list.size());
    InvenSlot stack = tunic;
    stack.count = 2;
    InvenSlot wrongId = tunic;
    wrongId.item_id = kTrousers;
    struct Case {
        const char* name;
        std::uint32_t index;
        InvenSlot item;
        // The exact gold to hold during the case. The 100000 rules out a refusal for lack of gold;
        // a price less 1 is the largest sum that must still be refused.
        std::int32_t gold;
        std::uint32_t code;
    };
    const Case cases[] = {
        {"index past the list", size, tunic, 100000, eBRPE_INVALID_VALUE},
        {"rare colour chosen directly", rareIndex, tunic, 100000, eBRPE_INVALID_VALUE},
        {"gold short", 0, tunic, list[0].price - 1, eBRPE_NOT_ENOUGH_GOLD},
        {"random, gold short", size - 1, tunic, list.back().price - 1, eBRPE_NOT_ENOUGH_GOLD},
        {"not the item there", 0, wrongId, 100000, eBRPE_INVALID_VALUE},
        {"no costume", 0, staff, 100000, eBRPE_INVALID_VALUE},
        {"a stack", 0, stack, 100000, eBRPE_PROCESS_ERROR},
        {"page past the inventory", 0, InvenSlot{kEnhanceTunic, 0, 1, 0, 99, 0}, 100000, eBRPE_PROCESS_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t held = user->GetPlayerInfo().gold;
        // Gold can only be added or spent by a difference, so the sum left by the previous case is
        // adjusted up or down to the wanted one. From 100000 to a price of 50 less 1, for example,
        // 99951 would be spent.
        if (held < c.gold) {
            ASSERT_TRUE(user->SaveGold(c.gold - held));
        } else if (held > c.gold) {
            ASSERT_TRUE(user->SpentGold(held - c.gold));
        }
        // Taken after the gold was adjusted, otherwise the adjustment itself would count as a
        // change.
        const PlayerInfo before = user->GetPlayerInfo();
        ExpectFailure(Request(Msg::DyeCostumeReq{c.index, c.item}), c.code);
        EXPECT_EQ(user->GetPlayerInfo(), before);
        ExpectStoredAsHeld();
    }
}

// Hair is dyed on the assistant itself, so the request names the character and the hair instead of
// an inventory slot, and the result is checked in assistant_info.
TEST_F(EnhanceLooksRequests, DyeingTheHair)
{
    ASSERT_TRUE(user->SaveGold(5000));
    const AssistantInfo& assistant = user->GetAssistantInfo();
    std::vector<DyeOption> list;
    ASSERT_TRUE(Game().GetHairDyeingSet(assistant.char_id, assistant.status.level, assistant.hair_id, list));
    ASSERT_GE(list.size(), 3u);
    const std::int32_t gold = user->GetPlayerInfo().gold;
    // The first colour the hair does not have yet.
    std::uint32_t pick = 0;
    // Passes over the present colour and the rare ones. The bound keeps the last entry, the random
    // one, from being picked: with 5 entries the search stops at index 4 and the assertion below
    // then fails.
    while (pick + 1 < list.size() && (list[pick].color == assistant.hair_color || list[pick].rare)) {
        ++pick;
    }
    ASSERT_LT(pick + 1, list.size());
    const auto ans =
        ExpectSuccess<Msg::DyeHairAns>(Request(Msg::DyeHairReq{assistant.char_id, assistant.hair_id, pick}));
    EXPECT_EQ(ans.color, list[pick].color);
    EXPECT_EQ(ans.gold, gold - list[pick].price);
    EXPECT_EQ(ans.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(user->GetAssistantInfo().hair_color, list[pick].color);
    EXPECT_EQ(Scalar("select hair_color from assistant_info where user_id = " + std::to_string(user->GetUserId())),
              std::to_string(list[pick].color));
    ExpectStoredAsHeld();

    struct Case {
        const char* name;
        Msg::DyeHairReq request;
        std::uint32_t code;
    };
    // Built after the dyeing, so index pick now names the colour the hair has. The other cases
    // alter one field each.
    const Case cases[] = {
        {"the colour it has", {assistant.char_id, assistant.hair_id, pick}, eBRPE_NOTHING_TO_DO},
        {"another character", {assistant.char_id + 1, assistant.hair_id, 1}, eBRPE_INVALID_VALUE},
        {"another hair",
         {assistant.char_id, static_cast<std::uint16_t>(assistant.hair_id + 1), 1},
         eBRPE_INVALID_VALUE},
        {"index past the list",
         {assistant.char_id, assistant.hair_id, static_cast<std::uint32_t>(list.size())},
         eBRPE_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerInfo before = user->GetPlayerInfo();
        const AssistantInfo assistantBefore = user->GetAssistantInfo();
        ExpectFailure(Request(c.request), c.code);
        EXPECT_EQ(user->GetPlayerInfo(), before);
        EXPECT_EQ(user->GetAssistantInfo(), assistantBefore);
        ExpectStoredAsHeld();
    }

    // The random entry never lands on the colour the hair has.
    for (int draw = 0; draw < 8; ++draw) {
        // Read again before each draw because the previous one changed the colour.
        const std::uint32_t current = user->GetAssistantInfo().hair_color;
        cScriptedRandom rng{draw};
        cScopedGameRandom scoped(rng);
        const auto random = ExpectSuccess<Msg::DyeHairAns>(Request(
            Msg::DyeHairReq{assistant.char_id, assistant.hair_id, static_cast<std::uint32_t>(list.size() - 1)}));
        EXPECT_NE(random.color, current);
        EXPECT_EQ(user->GetAssistantInfo().hair_color, random.color);
    }
    // One ordinary purchase and eight random ones, the latter at the price of the last entry
    // whatever colour came out.
    EXPECT_EQ(user->GetPlayerInfo().gold, gold - list[pick].price - 8 * list.back().price);
    ExpectStoredAsHeld();
}

// Hairstyles follow the same pattern as dyes: the style already worn is refused, and the last
// entry picks one at random.
TEST_F(EnhanceLooksRequests, ChangingTheHairstyle)
{
    ASSERT_TRUE(user->SaveGold(20000));
    const AssistantInfo& assistant = user->GetAssistantInfo();
    std::vector<HairStyleInfo> list;
    ASSERT_TRUE(Game().GetHairStyleSet(assistant.char_id, assistant.status.level, list));
    ASSERT_GE(list.size(), 3u);
    // The search leaves out the last entry, the random one. The size was asserted first, so
    // stepping back from the end is valid.
    const auto current = std::find_if(list.begin(), list.end() - 1,
                                      [&](const HairStyleInfo& h) { return h.hair_id == assistant.hair_id; });
    ASSERT_NE(current, list.end() - 1);
    const auto currentIndex = static_cast<std::uint32_t>(current - list.begin());
    ExpectFailure(Request(Msg::ChangingHairstyleReq{assistant.char_id, currentIndex}), eBRPE_NOTHING_TO_DO);
    ExpectFailure(Request(Msg::ChangingHairstyleReq{assistant.char_id + 1, 0}), eBRPE_INVALID_VALUE);
    ExpectFailure(Request(Msg::ChangingHairstyleReq{assistant.char_id, static_cast<std::uint32_t>(list.size())}),
                  eBRPE_INVALID_VALUE);

    // Index 0 unless that is the present style, then 1. With at least three entries neither can be
    // the random entry at the end.
    const std::uint32_t other = currentIndex == 0 ? 1 : 0;
    const std::int32_t gold = user->GetPlayerInfo().gold;
    const auto ans =
        ExpectSuccess<Msg::ChangingHairstyleAns>(Request(Msg::ChangingHairstyleReq{assistant.char_id, other}));
    EXPECT_EQ(ans.hair_id, list[other].hair_id);
    EXPECT_EQ(ans.gold, gold - list[other].price);
    EXPECT_EQ(user->GetAssistantInfo().hair_id, list[other].hair_id);
    EXPECT_EQ(Scalar("select hair_id from assistant_info where user_id = " + std::to_string(user->GetUserId())),
              std::to_string(list[other].hair_id));
    ExpectStoredAsHeld();

    for (int draw = 0; draw < 6; ++draw) {
        const std::uint16_t was = user->GetAssistantInfo().hair_id;
        cScriptedRandom rng{draw};
        cScopedGameRandom scoped(rng);
        const auto random = ExpectSuccess<Msg::ChangingHairstyleAns>(
            Request(Msg::ChangingHairstyleReq{assistant.char_id, static_cast<std::uint32_t>(list.size() - 1)}));
        EXPECT_NE(random.hair_id, was);
        // The answer must name a real style; the marker of the random entry itself must not end up
        // on the assistant.
        EXPECT_NE(random.hair_id, kRandomHairStyle);
    }
    ExpectStoredAsHeld();
}

} // namespace
} // namespace Lumra
