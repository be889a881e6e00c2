// The expand button of the player's inventory stand against the real server
// half: the questions, the request, and the reply reaching the player model.

#include "client/social/tests/StandFixture.h"

#include "gamedata/messages/ServiceMessages.h"

namespace Lumra::StandTest {
namespace {

// EnterWith stores gold and size first and logs in afterwards, so the server half and the client's
// player model start from the same numbers.
class InventoryExpansionTest : public StandRoadTest {
protected:
    // The character's gold and inventory size as the server stores them,
    // loaded through the lobby.
    void EnterWith(std::int32_t gold, int pages)
    {
        const std::string key = " where user_id = " + std::to_string(account);
        // A page is 16 cells, so both columns are written together: 4 pages go in as 64 cells. The
        // update has to come before EnterGame, which loads the character with these values.
        Exec("update pc_info set gold = " + std::to_string(gold) + ", inven_slot_cnt = " + std::to_string(pages) +
             ", inven_space_cnt = " + std::to_string(pages * 16) + key);
        EnterGame();
        ASSERT_EQ(player.GetPlayerInfo().gold, gold);
        ASSERT_EQ(player.GetPlayerInfo().inven_space_cnt, pages * 16);
        MakeStand(true);
        ASSERT_TRUE(FillInventoryStand(player, *stand));
        // Whatever the log-in and the filling showed or sent is dropped, so that shown[0] is the
        // first message the test itself causes and request counts start at zero.
        presenter.shown.clear();
        presenter.kinds.clear();
        sent.clear();
    }
    void ClickExpand() { Click(stand->ExpandButton()); }
    std::u16string Used() const { return ToU16(player.CheckInventorySpaceCount()); }
};

TEST_F(InventoryExpansionTest, BuysSixteenMoreCellsForThreeThousandGold)
{
    // 4500 less the price of 3000 leaves the 1500 checked below, and 64 cells plus 16 make 80
    // cells, or 5 pages.
    EnterWith(4500, 4);
    EXPECT_EQ(stand->SlotCountText(), Used() + u"/64");
    // The manager's receiver is noted before the click, because it must be the same one again once
    // the reply has been handled.
    const ReceiverPair before = manager->GetReceiver();
    // An answer of 0 is yes and 1 is no.
    presenter.answer = 0;
    ClickExpand();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.kinds[0], 1);
    EXPECT_NE(presenter.shown[0].find(u"3,000"), std::u16string::npos);
    EXPECT_EQ(CountSent(kPacketInventoryExpansionReq), 1);
    EXPECT_TRUE(stand->IsWaiting());
    EXPECT_EQ(stand->GetMode(), cDisplayStand::kModeExpansion);
    EXPECT_FALSE(stand->Update()) << "the stand waits for its reply";
    RunReply();
    EXPECT_EQ(stand->GetMode(), cDisplayStand::kModeIdle);
    EXPECT_EQ(stand->GetExpansionResult(), 0);
    EXPECT_EQ(player.GetPlayerInfo().gold, 1500);
    EXPECT_EQ(player.GetPlayerInfo().inven_space_cnt, 80);
    EXPECT_EQ(player.GetPlayerInfo().inven_slot_cnt, 5);
    EXPECT_EQ(stand->SlotCountText(), Used() + u"/80");
    EXPECT_EQ(presenter.shown.size(), 1u) << "success shows nothing more";
    EXPECT_EQ(manager->GetReceiver().callback, before.callback);
    EXPECT_EQ(manager->GetReceiver().user, before.user);
    // The server agrees.
    EXPECT_EQ(session->GetUser()->GetPlayerInfo().gold, 1500);
    EXPECT_EQ(session->GetUser()->GetPlayerInfo().inven_space_cnt, 80);

    // At 80 cells the button only says so.
    presenter.shown.clear();
    presenter.kinds.clear();
    ClickExpand();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(239));
    EXPECT_EQ(presenter.kinds[0], 0);
    // Still the one request of the first purchase, as the sent packets were not cleared in
    // between.
    EXPECT_EQ(CountSent(kPacketInventoryExpansionReq), 1);
}

TEST_F(InventoryExpansionTest, ClientChecksSendNothing)
{
    // One gold short of the price, on a size that can still grow, so the refusal comes from the
    // gold check.
    EnterWith(2999, 4);
    // Answering no ends it.
    presenter.answer = 1;
    ClickExpand();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CountSent(kPacketInventoryExpansionReq), 0);
    // Yes with 2999 gold: not enough.
    presenter.answer = 0;
    ClickExpand();
    // The list was not cleared: the question answered no, the question answered yes, then the
    // refusal.
    ASSERT_EQ(presenter.shown.size(), 3u);
    EXPECT_EQ(presenter.shown[2], Text(240));
    EXPECT_EQ(CountSent(kPacketInventoryExpansionReq), 0);
    EXPECT_EQ(stand->GetMode(), cDisplayStand::kModeIdle);
    // No message box to answer: nothing is bought.
    manager->SetMessagePrompt(nullptr);
    PlayerInfo rich = player.GetPlayerInfo();
    // Enough for the price, so the gold check can't be what holds the request back here.
    rich.gold = 9000;
    player.ApplyPlayerInfo(rich);
    ClickExpand();
    EXPECT_EQ(CountSent(kPacketInventoryExpansionReq), 0);
    manager->SetMessagePrompt(&presenter);
}

TEST_F(InventoryExpansionTest, ServerRefusalsAreShownAndChangeNothing)
{
    // The server holds 1000 gold; the client believes 5000 and asks.
    EnterWith(1000, 3);
    // The client's 5000 gold and 48 cells pass its own checks, so each request goes out and the
    // server refuses it. In the second row the server still has 1000 gold but answers about the
    // size, so the size refusal wins over the gold one.
    const struct {
        std::int32_t clientGold;
        int serverPages;
        std::u16string text;
    } cases[] = {
        {5000, 3, Text(242)}, // 4: not enough gold on the server
        {5000, 5, Text(7)},   // 11: already at its largest on the server
    };
    for (const auto& c : cases) {
        // The stored row and the session's copy in memory are set alike, so the server sees one
        // size whichever it reads.
        Exec("update pc_info set inven_slot_cnt = " + std::to_string(c.serverPages) + ", inven_space_cnt = " +
             std::to_string(c.serverPages * 16) + " where user_id = " + std::to_string(account));
        PlayerInfo server = session->GetUser()->GetPlayerInfo();
        server.inven_slot_cnt = std::uint8_t(c.serverPages);
        server.inven_space_cnt = std::uint16_t(c.serverPages * 16);
        session->GetUser()->cCommonUserData::SetPlayerInfo(server);
        PlayerInfo believed = player.GetPlayerInfo();
        believed.gold = c.clientGold;
        player.ApplyPlayerInfo(believed);
        const PlayerInfo before = player.GetPlayerInfo();
        presenter.shown.clear();
        presenter.answer = 0;
        ClickExpand();
        ASSERT_TRUE(stand->IsWaiting());
        RunReply();
        ASSERT_EQ(presenter.shown.size(), 2u);
        EXPECT_EQ(presenter.shown[1], c.text);
        EXPECT_EQ(presenter.kinds[1], 0);
        EXPECT_EQ(stand->GetMode(), cDisplayStand::kModeIdle);
        EXPECT_EQ(player.GetPlayerInfo(), before);
        EXPECT_EQ(stand->SlotCountText(), Used() + u"/48");
    }
}

TEST_F(InventoryExpansionTest, AStandOutsideTheInventoryHasNoExpandButton)
{
    // Gold and size would both allow a purchase, so it is the kind of stand that stops it.
    EnterWith(9000, 4);
    MakeStand(false);
    EXPECT_FALSE(stand->ExpandButton().IsVisible());
    EXPECT_FALSE(stand->ExpandButton().IsEnable());
    EXPECT_TRUE(stand->SlotCountText().empty());
    ASSERT_TRUE(stand->AddItem(Entry(101, 3, 0, 0)));
    EXPECT_TRUE(stand->SlotCountText().empty());
    ClickExpand();
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(CountSent(kPacketInventoryExpansionReq), 0);
}

} // namespace
} // namespace Lumra::StandTest
