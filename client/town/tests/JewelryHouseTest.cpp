// The jewelry house on the real server half: its menu and the jeweller's
// line, the jewel setting dialog and the talk panel each opened and closed
// back to the house, a jewel set and taken out reaching the player model and
// the user database, late replies dropped by the house, and leaving through
// the history.

#include "client/town/tests/JewelryHouseFixture.h"

#include "gamedata/messages/JewelMessages.h"
#include "gamedata/messages/MessageFields.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"

#include <cmath>

namespace Lumra::WeaponShopTest {
namespace {

// Plays the jewelry house by clicks and frames, from its menu into the jewel dialog or the talk
// panel and back, and checks the outcome in the widgets, the packet receiver, the player model and
// the user database. PrepareCharacter leaves a talk event and an empty bag; a test then gives the
// items and gold it needs and calls Enter before touching the house. An open dialog holds the
// manager's receiver, and the house must hold it again after the close, which the tests prove by
// handing the manager a reply that comes too late.
constexpr std::uint32_t kJewellerEvent = 78;

class JewelryHouseRoadTest : public WeaponShopRoadTest {
protected:
    JewelryHouseRoadTest() { screens = {RegisterJewelryHouse}; }
    void PrepareCharacter() override
    {
        WriteJewellerEvent();
        EmptyBag();
    }
    // A failed ASSERT leaves just the function it stands in, so a fatal failure inside EnterShop
    // has to be looked up here before the house is asked for.
    void Enter()
    {
        EnterShop(kStateJewelryHouse);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(House(), nullptr);
    }
    // Null as soon as another screen is the manager's current state. Jewels, ExpectMenu and
    // KeeperDraws dereference it unchecked, so call them while the house is up.
    cJewelryHouse* House() const { return dynamic_cast<cJewelryHouse*>(manager->CurrentState()); }
    cJewelrySetting& Jewels() const { return House()->JewelSetting(); }
    // A missing portrait gives a question mark, so the comparison fails with a readable value and
    // no null pointer is followed.
    std::u16string JewellerLine() const
    {
        cCharacter* keeper = Portrait(cJewelryHouse::kNpc);
        return keeper != nullptr ? keeper->UpperBubble().GetWrappedText() : u"?";
    }
    void ExpectMenu(bool shown)
    {
        cJewelryHouse& house = *House();
        ASSERT_EQ(house.GetMenuButtonCount(), std::size_t(cJewelryHouse::kButtonCount));
        for (std::size_t i = 0; i < house.GetMenuButtonCount(); ++i) {
            EXPECT_EQ(house.MenuButton(i).IsVisible(), shown) << i;
            EXPECT_EQ(house.MenuButton(i).IsEnable(), shown) << i;
        }
    }
    // The house's own receiver: it takes every packet and drops it.
    void ExpectHouseReceiver()
    {
        // Both halves of the pair matter: IgnorePacket is a function of the shop base class, so
        // the callback alone would not tell this house from another shop. The user pointer does.
        EXPECT_EQ(manager->GetReceiver().callback, &cShopState::IgnorePacket);
        EXPECT_EQ(manager->GetReceiver().user, House());
    }
    // The jeweller's talk event, one line of hers, listed for this character.
    void WriteJewellerEvent()
    {
        // Three rows of tab-separated fields: the head with the event's id (78) and the jeweller's
        // npc id, the row with her spoken text, and a closing row that is empty after its first
        // number. The npc id ties the event to her, and the talk test looks for the 78 again in
        // the panel's list.
        const std::u16string script = ToU16(kJewellerEvent) + u"\t10\t" + ToU16(kEventName) + u"\t1\t" +
                                      ToU16(cJewelryHouse::kNpc) + u"\t30001\t30003\n\t0\t" + ToU16(kSpeakerA) +
                                      u"\t1\t" + ToU16(kLineTexts[0]) + u"\t\t\n\t5\t\t\t\t\t\n";
        WriteEventScript(kJewellerEvent, script);
    }
    // How often one frame of the house draws the jeweller's figure.
    int KeeperDraws()
    {
        // Counts the draws of one freshly rendered frame that land on the portrait's place.
        // Comparing the count on the menu with the count under an open dialog shows whether house
        // and dialog both draw her, which would raise it.
        const cCharacter& keeper = *Portrait(cJewelryHouse::kNpc);
        // The boxes queue their quads; the UI manager draws the queue.
        renderer.draws.clear();
        EXPECT_TRUE(House()->Render());
        EXPECT_TRUE(cSingleTone<cUIManager>::GetInstance()->Render());
        int count = 0;
        for (const cRecordingRenderer::Draw& draw : renderer.draws) {
            const cRecordingRenderer::Rect r = renderer.ScreenRect(draw);
            // Left edge, top edge and width must agree to within one pixel, as the portrait has
            // whole coordinates and the recorded quads have float ones. The height is not
            // compared.
            count += std::abs(r.left - float(keeper.GetX())) < 1.0f && std::abs(r.top - float(keeper.GetY())) < 1.0f &&
                             std::abs(r.right - r.left - float(keeper.GetWidth())) < 1.0f
                         ? 1
                         : 0;
        }
        return count;
    }
    // One "jewel:item:slot" entry per stored jewel, so a garnet in the staff's first slot reads
    // "186:1:0". Without rows group_concat yields null, which the tests read as an empty string.
    // SQL promises no order among several entries, so compare with one jewel at a time.
    std::string StoredJewels()
    {
        return Scalar("select group_concat(jewel_item_id || ':' || equip_item_id || ':' || jewel_slot_idx) from "
                      "using_list_of_jewels" +
                      Key());
    }
    // Aims at the middle of the face: a face at x 100 that is 41 wide is clicked at 100 + 20 =
    // 120.
    void ClickFace(const cInstallButton& button)
    {
        ClickAt(button.GetFaceX() + std::int32_t(button.GetFaceWidth()) / 2,
                button.GetFaceY() + std::int32_t(button.GetFaceHeight()) / 2);
    }
    // The first amount is the client's copy, the second the server's. Equal amounts let a removal
    // pass the check on either side.
    void SetBothGold(std::int32_t gold) { SetGold(gold, gold); }
};

TEST_F(JewelryHouseRoadTest, EnteringSaysTheMenuLineAndStandsTheJewellerAndThreeButtons)
{
    Enter();
    cJewelryHouse& house = *House();
    EXPECT_EQ(house.GetMode(), cJewelryHouse::kModeMenu);
    EXPECT_EQ(house.GetNpcIndex(), 7u);
    EXPECT_EQ(JewellerLine(), T(cJewelryHouse::kTextMenu));
    ExpectMenu(true);
    ASSERT_NO_FATAL_FAILURE(ExpectKeeperAndMenuColumn(house, cJewelryHouse::kNpc));
    ExpectHouseReceiver();
    EXPECT_FALSE(Jewels().IsShown());
    EXPECT_FALSE(house.Talk().IsShown());
    // Idle frames give the house a chance to send something unasked. The event list is to be
    // requested when the talk panel opens, not on entering.
    Frames(5);
    EXPECT_EQ(CountSent(kPacketGetEventListReq), 0u);
}

TEST_F(JewelryHouseRoadTest, JewelSettingOpensFromTheMenuAndClosesBackToIt)
{
    Give(kStaff);
    Enter();
    cJewelryHouse& house = *House();
    // Taken before the dialog opens, as the measure for the counts under the dialog and after it
    // closes.
    const int drawnOnMenu = KeeperDraws();
    EXPECT_GE(drawnOnMenu, 1);

    Click(house.MenuButton(cJewelryHouse::kButtonSetting));
    ASSERT_EQ(house.GetMode(), cJewelryHouse::kModeJewelSetting);
    ExpectMenu(false);
    cJewelrySetting& dialog = Jewels();
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_TRUE(dialog.IsActive());
    EXPECT_FALSE(dialog.Closed());
    EXPECT_EQ(dialog.Keeper(), 7u);
    EXPECT_EQ(dialog.GetMode(), cJewelrySetting::kModeChooseItem);
    EXPECT_EQ(manager->GetReceiver().callback, &cJewelrySetting::OnPacket);
    EXPECT_EQ(manager->GetReceiver().user, &dialog);
    EXPECT_TRUE(dialog.ItemList().IsVisible());
    EXPECT_FALSE(dialog.JewelList().IsVisible());
    EXPECT_TRUE(dialog.BackButton().IsVisible());
    EXPECT_FALSE(dialog.ItemWindow().IsVisible());
    // No item is picked yet, so there are no slots to show even though the bag holds a staff.
    for (int i = 0; i < cJewelrySetting::kRows; ++i) {
        EXPECT_FALSE(dialog.Row(i).button->IsVisible()) << i;
    }
    // The dialog draws the portraits; the house does not draw them again.
    EXPECT_EQ(KeeperDraws(), drawnOnMenu);

    Click(dialog.BackButton());
    Frames(2);
    EXPECT_EQ(house.GetMode(), cJewelryHouse::kModeMenu);
    EXPECT_TRUE(dialog.Closed());
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_FALSE(dialog.IsActive());
    EXPECT_FALSE(dialog.ItemList().IsVisible());
    ExpectMenu(true);
    EXPECT_EQ(JewellerLine(), T(cJewelryHouse::kTextMenu));
    ExpectHouseReceiver();
    EXPECT_EQ(KeeperDraws(), drawnOnMenu);

    // A reply that comes late, for the closed dialog, is dropped by the house.
    const PlayerInfo before = player.GetPlayerInfo();
    // Flag 1 with code 0 has the form of an accepted setting, so a dialog still listening would
    // act on it. Gold and bag are compared with the copy taken before delivery.
    cStdPacket late(kPacketEquipJewelAns);
    late.WriteU8(1).WriteU32(0).WriteU32(99999);
    manager->OnPacket(late);
    EXPECT_EQ(player.GetPlayerInfo().gold, before.gold);
    EXPECT_EQ(player.GetPlayerInfo().inventory, before.inventory);
    EXPECT_FALSE(dialog.IsWaiting());

    // And it opens again as fresh.
    Click(house.MenuButton(cJewelryHouse::kButtonSetting));
    EXPECT_EQ(house.GetMode(), cJewelryHouse::kModeJewelSetting);
    EXPECT_EQ(dialog.GetMode(), cJewelrySetting::kModeChooseItem);
    EXPECT_FALSE(dialog.ItemWindow().IsVisible());
}

TEST_F(JewelryHouseRoadTest, JewelSetAndTakenOutReachTheModelAndTheDatabase)
{
    const InvenSlot staff = Give(kStaff);
    const InvenSlot garnet = Give(kGarnet);
    SetBothGold(5000);
    Enter();
    cJewelryHouse& house = *House();
    Click(house.MenuButton(cJewelryHouse::kButtonSetting));
    cJewelrySetting& dialog = Jewels();
    ASSERT_EQ(dialog.GetMode(), cJewelrySetting::kModeChooseItem);

    Click(SpotOf(dialog.ItemList(), kStaff));
    ASSERT_TRUE(dialog.Row(0).button->IsVisible());
    // Her depth before the jewel list opens. Choosing a jewel lifts her above the overlay, and the
    // finished setting must put her back at exactly this value.
    const std::int32_t standing = player.GetCharacterDepth(cJewelryHouse::kNpc);
    ClickFace(*dialog.Row(0).button);
    ASSERT_EQ(dialog.GetMode(), cJewelrySetting::kModeChooseJewel);
    // The jeweller stands in front of the dimming while a jewel is chosen.
    EXPECT_GT(player.GetCharacterDepth(cJewelryHouse::kNpc), dialog.Overlay().GetDepth());
    const RowSpot row = SpotOf(dialog.JewelList(), kGarnet);
    Click(row);
    // The jeweller names the picked jewel in her bubble.
    EXPECT_NE(JewellerLine().find(T(10000 + kGarnet)), std::u16string::npos);
    presenter.shown.clear();
    // The first click on the row picked the jewel; the second one asks the question. The presenter
    // answers at once, so the request is already out when the click returns.
    Click(row);
    ASSERT_GE(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], T(37));
    ASSERT_EQ(CountSent(kPacketEquipJewelReq), 1u);
    const auto equip = LastSent<Msg::EquipJewelReq>();
    EXPECT_EQ(equip.item, staff);
    EXPECT_EQ(equip.jewel, garnet);
    // The reply needs a few frames to come back from the server half.
    Frames(3);
    EXPECT_EQ(presenter.shown.back(), T(38));
    EXPECT_EQ(dialog.GetMode(), cJewelrySetting::kModeChooseItem);
    EXPECT_EQ(player.GetCharacterDepth(cJewelryHouse::kNpc), standing);
    EXPECT_EQ(Held(kGarnet), 0u);
    ASSERT_EQ(player.GetJewelList().size(), 1u);
    EXPECT_EQ(player.GetJewelList()[0].jewel_item_id, kGarnet);
    // The client's bag must match the server's own copy slot for slot, not merely lack the garnet.
    EXPECT_EQ(player.GetPlayerInfo().inventory, session->GetUser()->GetPlayerInfo().inventory);
    EXPECT_EQ(StoredJewels(), "186:1:0");
    EXPECT_TRUE(dialog.Row(0).filled);

    // Out again, for 1000 gold.
    ClickFace(*dialog.Row(0).button);
    // A click on a filled slot leads to the removal, where the same click on an empty slot opened
    // the jewel list.
    ASSERT_EQ(CountSent(kPacketClearJewelReq), 1u);
    Frames(3);
    EXPECT_EQ(presenter.shown.back(), T(35));
    EXPECT_EQ(Held(kGarnet), 1u);
    EXPECT_EQ(player.GetPlayerInfo().gold, 4000);
    EXPECT_EQ(Scalar("select gold from pc_info" + Key()), "4000");
    EXPECT_TRUE(player.GetJewelList().empty());
    EXPECT_EQ(StoredJewels(), "");
    EXPECT_FALSE(dialog.Row(0).filled);

    // Closed, the house is back at its menu with its own receiver.
    Click(dialog.BackButton());
    Frames(2);
    EXPECT_EQ(house.GetMode(), cJewelryHouse::kModeMenu);
    ExpectHouseReceiver();
}

TEST_F(JewelryHouseRoadTest, TalkListsTheJewellersEventAndClosesBackToTheMenu)
{
    Enter();
    cJewelryHouse& house = *House();
    cTalkMode& talk = house.Talk();
    Click(house.MenuButton(cJewelryHouse::kButtonTalk));
    ASSERT_EQ(house.GetMode(), cJewelryHouse::kModeTalk);
    ExpectMenu(false);
    EXPECT_TRUE(talk.IsShown());
    EXPECT_TRUE(talk.IsActive());
    EXPECT_EQ(talk.GetNpcId(), cJewelryHouse::kNpc);
    EXPECT_EQ(manager->GetReceiver().user, &talk);
    EXPECT_EQ(CountSent(kPacketGetEventListReq), 1u);
    // The list comes with a reply, so frames run until it is shown, 20 at the most. If it does not
    // come, the assertion after the loop fails and the test does not hang.
    for (int i = 0; i < 20 && talk.GetMode() != cTalkMode::kModeList; ++i) {
        Frame();
    }
    ASSERT_EQ(talk.GetMode(), cTalkMode::kModeList);
    ASSERT_EQ(talk.Events().size(), 1u);
    EXPECT_EQ(talk.Events()[0].event_id, kJewellerEvent);
    EXPECT_TRUE(talk.Window().IsVisible());

    CloseTalk(talk);
    EXPECT_EQ(house.GetMode(), cJewelryHouse::kModeMenu);
    ExpectMenu(true);
    EXPECT_EQ(JewellerLine(), T(cJewelryHouse::kTextMenu));
    ExpectHouseReceiver();
    // A late list reply is the house's to drop.
    cStdPacket late(kPacketGetEventListAns);
    Msg::ReplyHead{}.Write(late);
    // No events follow the head. Had the closed panel taken this reply, the one event it still
    // holds would be at stake.
    late.WriteU32(0);
    manager->OnPacket(late);
    EXPECT_EQ(talk.Events().size(), 1u);
}

TEST_F(JewelryHouseRoadTest, LeavingGoesBackThroughTheHistoryAndDropsTheJeweller)
{
    Enter();
    // House() has to be used before the click takes effect, since it turns null once another state
    // is current.
    Click(House()->MenuButton(cJewelryHouse::kButtonExit));
    ExpectLeftFor(cJewelryHouse::kNpc);
}

} // namespace
} // namespace Lumra::WeaponShopTest
