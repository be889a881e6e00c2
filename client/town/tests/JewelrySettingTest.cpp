// The jewel setting dialog against the real server half: an item's slots, a
// jewel set and taken out again with the replies reaching the player model
// and the user database, and the refusals on either side.

#include "client/town/tests/ShopDialogFixture.h"

#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/JewelMessages.h"

namespace Lumra::ShopDialogTest {
namespace {

constexpr std::uint32_t kSettingStaff = 1;   // weapon, one jewel slot
constexpr std::uint32_t kSettingSword = 5;   // weapon, two
constexpr std::uint32_t kGlaive = 10;        // weapon, three
constexpr std::uint32_t kSettingBracer = 11; // accessory, one
constexpr std::uint32_t kGarnet = 186;       // jewel for weapons (0x100)
constexpr std::uint32_t kPearl = 187;        // jewel for costumes (0x200)
constexpr std::uint32_t kAgate = 188;        // jewel for accessories (0x400)
constexpr std::uint32_t kSettingHerb = 101;  // not equipment

class JewelrySettingTest : public ShopDialogRoadTest {
protected:
    // The tests fill the bag before calling this, so the rows exist when PickItem looks for one.
    void Open()
    {
        ASSERT_TRUE(Shop()->OpenJewels());
        Frame();
    }
    // The item's row clicked once: its slots appear.
    void PickItem(std::uint32_t itemId) { Click(Spot(Jewels().ItemList(), itemId)); }
    // Entries read "jewel:item:slot", and an account without jewels gives an empty string. As
    // group_concat fixes no order, the tests keep to one stored jewel.
    std::string StoredJewels()
    {
        return Stored("select group_concat(jewel_item_id || ':' || equip_item_id || ':' || jewel_slot_idx) from "
                      "using_list_of_jewels where user_id = " +
                      std::to_string(account));
    }
    // Sets the garnet into the staff's slot through the dialog.
    void SetGarnet()
    {
        // Needs the staff and a garnet in the bag, an empty first slot and a presenter that
        // confirms. It leaves traces behind: a question and a result in presenter.shown and a
        // request in sent, which a test has to clear before it counts its own.
        PickItem(kSettingStaff);
        ClickFace(*Jewels().Row(0).button);
        ASSERT_EQ(Jewels().GetMode(), cJewelrySetting::kModeChooseJewel);
        const RowSpot garnet = Spot(Jewels().JewelList(), kGarnet);
        Click(garnet);
        Click(garnet);
        Frames(3);
    }
    // The yes/no question at `asked` confirmed: its one request, as sent, once
    // the reply has come and the dialog said `answer` and went back to
    // choosing an item.
    template <typename Request> Request Confirmed(std::size_t asked, std::uint32_t answer)
    {
        // A question that was not asked makes at() throw here. The checks are EXPECTs because
        // gtest's fatal assertions cannot be used in a function that returns a value.
        EXPECT_EQ(presenter.kinds.at(asked), 1);
        EXPECT_EQ(CountSent(Request::kId), 1u);
        const auto request = LastSent<Request>();
        Frames(3);
        // The question sits at `asked` and the result right behind it: with asked = 2 the record
        // must hold 4 texts and the result is at index 3.
        EXPECT_EQ(presenter.shown.size(), asked + 2);
        // The size is tested first so that a missing result compares as empty text and does not
        // read past the end.
        EXPECT_EQ(presenter.shown.size() > asked + 1 ? presenter.shown[asked + 1] : u"", Text(answer));
        EXPECT_EQ(Jewels().GetMode(), cJewelrySetting::kModeChooseItem);
        return request;
    }
    int VisibleRows()
    {
        int rows = 0;
        for (int i = 0; i < cJewelrySetting::kRows; ++i) {
            rows += Jewels().Row(i).button->IsVisible() ? 1 : 0;
        }
        return rows;
    }
};

TEST_F(JewelrySettingTest, AnItemShowsOneRowPerJewelSlotUpToThree)
{
    Give(kSettingStaff);
    Give(kSettingSword);
    Give(kGlaive);
    Give(kSettingHerb);
    Open();
    cJewelrySetting& dialog = Jewels();
    EXPECT_TRUE(dialog.BackButton().IsVisible());
    EXPECT_FALSE(dialog.ItemWindow().IsVisible());
    // Only equipment can carry jewels.
    EXPECT_FALSE(RowOf(dialog.ItemList(), kSettingHerb).IsEnable());
    // The items are picked one after another without going back, so this also checks that a new
    // pick replaces the rows and jewel ids of the one before.
    for (auto [item, rows] : {std::pair{kSettingStaff, 1}, {kSettingSword, 2}, {kGlaive, 3}}) {
        SCOPED_TRACE(item);
        PickItem(item);
        EXPECT_EQ(dialog.ItemSelection().item_id, item);
        EXPECT_TRUE(dialog.ItemWindow().IsVisible());
        EXPECT_TRUE(dialog.ItemIcon().IsVisible());
        EXPECT_EQ(VisibleRows(), rows);
        // One id per slot the item has, with 0 standing for an empty slot.
        EXPECT_EQ(dialog.JewelIds(), std::vector<std::uint32_t>(std::size_t(rows), 0u));
        for (int i = 0; i < rows; ++i) {
            EXPECT_FALSE(dialog.Row(i).filled);
            EXPECT_TRUE(dialog.Row(i).box->IsVisible());
        }
    }
    EXPECT_TRUE(dialog.JewelIds().size() == 3u);
    // Looking through items and slots is the client's affair alone; neither request may have gone
    // out.
    EXPECT_EQ(CountSent(kPacketEquipJewelReq) + CountSent(kPacketClearJewelReq), 0u);
}

TEST_F(JewelrySettingTest, JewelSetAndTakenOutReachTheModelAndTheDatabase)
{
    const InvenSlot staff = Give(kSettingStaff);
    const InvenSlot garnet = Give(kGarnet);
    // Gives the jewel list a row that does not fit: the pearl is for costumes (0x200), the staff
    // takes weapon jewels (0x100). The row is listed but disabled.
    Give(kPearl);
    SetGold(5000);
    Open();
    PickItem(kSettingStaff);
    ClickFace(*Jewels().Row(0).button);
    cJewelrySetting& dialog = Jewels();
    ASSERT_EQ(dialog.GetMode(), cJewelrySetting::kModeChooseJewel);
    EXPECT_TRUE(dialog.Overlay().IsVisible());
    EXPECT_TRUE(dialog.JewelList().IsVisible());
    // A weapon takes weapon jewels only.
    EXPECT_TRUE(RowOf(dialog.JewelList(), kGarnet).IsEnable());
    EXPECT_FALSE(RowOf(dialog.JewelList(), kPearl).IsEnable());

    const RowSpot row = Spot(dialog.JewelList(), kGarnet);
    Click(row);
    ASSERT_FALSE(Shop()->comment.said.empty());
    // An item's name is the text at 10000 plus its id, here 10000 + 186.
    EXPECT_NE(Shop()->comment.said.back().find(Text(10186)), std::u16string::npos);
    Click(row);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(37));
    // Question 37 was the first text, at index 0, and 38 must follow it once the server has
    // agreed.
    const auto equip = Confirmed<Msg::EquipJewelReq>(0, 38);
    EXPECT_EQ(equip.item, staff);
    EXPECT_EQ(equip.jewel, garnet);
    EXPECT_EQ(equip.jewel_slot, 0);

    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_FALSE(dialog.Overlay().IsVisible());
    EXPECT_FALSE(dialog.JewelList().IsVisible());
    EXPECT_EQ(Held(kGarnet), 0u);
    EXPECT_EQ(player.GetPlayerInfo().inventory, session->GetUser()->GetPlayerInfo().inventory);
    ASSERT_EQ(player.GetJewelList().size(), 1u);
    EXPECT_EQ(player.GetJewelList()[0].jewel_item_id, kGarnet);
    EXPECT_EQ(StoredJewels(), "186:1:0");
    EXPECT_TRUE(dialog.Row(0).filled);
    EXPECT_EQ(dialog.JewelIds(), std::vector<std::uint32_t>{kGarnet});

    // Out again for 1000 gold (the garnet's level is 0).
    ClickFace(*dialog.Row(0).button);
    ASSERT_EQ(presenter.shown.size(), 3u);
    EXPECT_NE(presenter.shown[2].find(u"1000"), std::u16string::npos);
    // The setting left two texts, so the removal's question is at index 2 and its result at index
    // 3.
    const auto clear = Confirmed<Msg::ClearJewelReq>(2, 35);
    EXPECT_EQ(clear.item, staff);
    EXPECT_EQ(clear.jewel_item_id, kGarnet);
    EXPECT_EQ(clear.jewel_slot, 0);
    ASSERT_EQ(presenter.shown.size(), 4u);
    EXPECT_EQ(Held(kGarnet), 1u);
    EXPECT_EQ(player.GetPlayerInfo().gold, 4000);
    EXPECT_EQ(Stored("select gold from pc_info where user_id = " + std::to_string(account)), "4000");
    EXPECT_TRUE(player.GetJewelList().empty());
    EXPECT_EQ(StoredJewels(), "");
    EXPECT_FALSE(dialog.Row(0).filled);
    // The gold shown under the list has to follow the reply as well, not just the model.
    EXPECT_EQ(dialog.ItemList().GoldText(), u"4000");
}

TEST_F(JewelrySettingTest, RemovalRefusedOnTheClientSendsNothing)
{
    Give(kSettingStaff);
    Give(kGarnet);
    SetGold(5000);
    Open();
    SetGarnet();
    ASSERT_TRUE(Jewels().Row(0).filled);
    // SetGarnet left its own texts and request; without clearing them the counts below would be
    // off.
    presenter.shown.clear();
    sent.clear();

    // The second button of the question: nothing at all.
    presenter.answer = 1;
    ClickFace(*Jewels().Row(0).button);
    // The record grows through the three attempts: 1 text after the declined question, 3 after
    // question and gold refusal, 5 after question and bag refusal. Gold and space are thus checked
    // after the player has confirmed.
    EXPECT_EQ(presenter.shown.size(), 1u);
    presenter.answer = 0;

    // Not enough gold.
    SetGold(999);
    ClickFace(*Jewels().Row(0).button);
    ASSERT_EQ(presenter.shown.size(), 3u);
    EXPECT_EQ(presenter.shown[2], Text(36));

    // No room for the jewel: the bag's space shrunk to what it holds.
    SetGold(5000);
    PlayerInfo info = player.GetPlayerInfo();
    // With the space count equal to the slots in use, there is no free place for the jewel to
    // return to.
    info.inven_space_cnt = player.CheckInventorySpaceCount();
    player.ApplyPlayerInfo(info);
    ClickFace(*Jewels().Row(0).button);
    ASSERT_EQ(presenter.shown.size(), 5u);
    EXPECT_EQ(presenter.shown[4], Text(30));

    EXPECT_EQ(CountSent(kPacketClearJewelReq), 0u);
    EXPECT_EQ(Jewels().GetMode(), cJewelrySetting::kModeChooseItem);
}

TEST_F(JewelrySettingTest, ServerRefusalsShowTheirTexts)
{
    Give(kSettingStaff);
    Give(kGarnet);
    SetGold(5000);
    Open();
    PickItem(kSettingStaff);
    ClickFace(*Jewels().Row(0).button);
    const RowSpot garnet = Spot(Jewels().JewelList(), kGarnet);
    // Picks the garnet once for all the refusals. The pick outlives a refused setting, so a single
    // click in the loop brings the question again.
    Click(garnet);

    // A refused setting goes back to the jewel list, the overlay still up.
    serverHeld = true;
    // Pairs of reply code and expected text. A text of 0 marks a code the dialog has no words for:
    // then the question stays the sole entry in the record.
    for (auto [code, text] : {std::pair{eBRPE_INVALID_VALUE, 7}, {eBRPE_PROCESS_ERROR, 11}, {eBRPE_HABITAT_FULL, 0}}) {
        SCOPED_TRACE(code);
        presenter.shown.clear();
        Click(garnet);
        ASSERT_EQ(Jewels().GetMode(), cJewelrySetting::kModeEquipSent);
        cStdPacket reply(kPacketEquipJewelAns);
        // A refusal is flag 0 followed by the code.
        reply.WriteU8(0).WriteU32(std::uint32_t(code));
        Deliver(reply);
        Frame();
        EXPECT_EQ(presenter.shown.size(), text == 0 ? 1u : 2u);
        if (text != 0 && presenter.shown.size() == 2u) {
            EXPECT_EQ(presenter.shown[1], Text(std::uint32_t(text)));
        }
        EXPECT_EQ(Jewels().GetMode(), cJewelrySetting::kModeChooseJewel);
        EXPECT_TRUE(Jewels().Overlay().IsVisible());
        EXPECT_EQ(Jewels().GetResultCode(), std::int32_t(code));
    }
    // The second button of the setting question sends nothing.
    presenter.shown.clear();
    presenter.answer = 1;
    sent.clear();
    Click(garnet);
    EXPECT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CountSent(kPacketEquipJewelReq), 0u);
    presenter.answer = 0;

    // Back to the slots, then set it for real and refuse the removal on the server.
    serverHeld = false;
    // From the jewel list the back button returns to the slots; it closes the dialog only from
    // there.
    Click(Jewels().BackButton());
    EXPECT_EQ(Jewels().GetMode(), cJewelrySetting::kModeChooseItem);
    EXPECT_FALSE(Jewels().Overlay().IsVisible());
    ClickFace(*Jewels().Row(0).button);
    // The list was opened anew, so the garnet is clicked twice again, to pick it and to ask.
    Click(garnet);
    Click(garnet);
    Frames(3);
    ASSERT_TRUE(Jewels().Row(0).filled);
    serverHeld = true;
    // A refused removal returns to choosing an item with the slot still filled, so the next round
    // can click the same slot.
    for (auto [code, text] : {std::pair{eBRPE_NOT_ENOUGH_GOLD, 36},
                              {eBRPE_INVENTORY_FULL, 30},
                              {eBRPE_INVALID_VALUE, 7},
                              {eBRPE_PROCESS_ERROR, 11}}) {
        SCOPED_TRACE(code);
        presenter.shown.clear();
        ClickFace(*Jewels().Row(0).button);
        ASSERT_EQ(Jewels().GetMode(), cJewelrySetting::kModeClearSent);
        cStdPacket reply(kPacketClearJewelAns);
        reply.WriteU8(0).WriteU32(std::uint32_t(code));
        Deliver(reply);
        Frame();
        ASSERT_EQ(presenter.shown.size(), 2u);
        EXPECT_EQ(presenter.shown[1], Text(std::uint32_t(text)));
        EXPECT_EQ(Jewels().GetMode(), cJewelrySetting::kModeChooseItem);
    }
    // After four refusals the garnet is still in the staff and has not come back to the bag.
    EXPECT_EQ(Held(kGarnet), 0u);
}

TEST_F(JewelrySettingTest, BackButtonClosesTheDialog)
{
    Give(kSettingStaff);
    Open();
    // With an item picked, its window and slot row are on screen, so the checks below prove that
    // closing hides them.
    PickItem(kSettingStaff);
    Click(Jewels().BackButton());
    EXPECT_TRUE(Jewels().Closed());
    EXPECT_EQ(Shop()->open, cDialogShop::kNone);
    EXPECT_FALSE(Jewels().ItemList().IsVisible());
    EXPECT_FALSE(Jewels().ItemWindow().IsVisible());
    EXPECT_FALSE(Jewels().Row(0).button->IsVisible());
}

TEST(JewelRules, PricesAndMasks)
{
    // The price is 1000 per level, with level 0 charged like level 1: levels 0 and 1 cost 1000,
    // level 4 costs 4000.
    for (auto [level, price] : {std::pair{0, 1000}, {1, 1000}, {2, 2000}, {4, 4000}}) {
        ItemInfo jewel;
        jewel.limited_level = std::int16_t(level);
        EXPECT_EQ(cJewelrySetting::ClearPrice(jewel), price) << level;
    }
    // The lowest of the bits 1, 2 and 4 decides: 3 holds 1 and 2 and gives 0x100, 6 holds 2 and 4
    // and gives 0x200. An attribute with none of them, such as 8 or 0, gives an empty mask.
    for (auto [attribute, mask] :
         {std::pair{1u, 0x100u}, {3u, 0x100u}, {2u, 0x200u}, {6u, 0x200u}, {4u, 0x400u}, {8u, 0u}, {0u, 0u}}) {
        EXPECT_EQ(cJewelrySetting::JewelMask(attribute), mask) << attribute;
    }
}

// The third mask, 0x400, seen through the dialog: the agate can be chosen for the bracer, while
// the garnet that suits a weapon is listed but disabled.
TEST_F(JewelrySettingTest, AccessoryTakesAccessoryJewels)
{
    Give(kSettingBracer);
    Give(kAgate);
    Give(kGarnet);
    Open();
    PickItem(kSettingBracer);
    ClickFace(*Jewels().Row(0).button);
    EXPECT_TRUE(RowOf(Jewels().JewelList(), kAgate).IsEnable());
    EXPECT_FALSE(RowOf(Jewels().JewelList(), kGarnet).IsEnable());
}

} // namespace
} // namespace Lumra::ShopDialogTest
