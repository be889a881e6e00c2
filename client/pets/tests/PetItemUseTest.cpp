// Items used on dragons through the pet select view's item tab, on the real
// server half: what reaches the player model, the user database and the
// friend's stage row, the effect texts, and every refusal's text.

#include "client/pets/tests/PetViewFixture.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ItemUseMessages.h"

#include <algorithm>

namespace Lumra::PetViewTest {
namespace {

constexpr std::uint32_t kSalve = 223;  // hp + 40
constexpr std::uint32_t kTonic = 216;  // hp + 50, mp + 20
constexpr std::uint32_t kElixir = 225; // one more mating

class PetItemUseTest : public PetViewRoadTest {
protected:
    std::string Key() const { return " where user_id = " + std::to_string(account); }

    // The first dragon's condition on the server (memory and database) and on the client.
    void Condition(std::int32_t hp, std::int16_t matings)
    {
        dragonId = player.GetDragons().front()->id;
        Exec("update dragon_info set current_hp = " + std::to_string(hp) +
             ", mating_count = " + std::to_string(matings) + Key() + " and id = " + std::to_string(dragonId));
        DragonInfo d;
        ASSERT_TRUE(session->GetUser()->GetDragonInfo(dragonId, d));
        d.status.current_hp = hp;
        d.mating_count = matings;
        ASSERT_TRUE(session->GetUser()->SetDragonInfo(dragonId, d));
        DragonInfo& mine = *player.GetDragons().front();
        mine.status = d.status;
        mine.mating_count = matings;
        maxHp = d.status.max_hp;
    }
    std::string Stored(const std::string& column)
    {
        return Scalar("select " + column + " from dragon_info" + Key() + " and id = " + std::to_string(dragonId));
    }
    std::string StoredItems(std::uint32_t itemId)
    {
        return Scalar("select count(*) from item_slot" + Key() + " and id = " + std::to_string(itemId));
    }
    const UsableItemEntry& Entry(std::uint32_t itemId)
    {
        const auto it = std::find_if(view->ItemStrip().Entries().begin(), view->ItemStrip().Entries().end(),
                                     [&](const UsableItemEntry& e) { return e.item.id == itemId; });
        EXPECT_NE(it, view->ItemStrip().Entries().end());
        return *it;
    }
    // A view of `kind` with the first dragon's item tab open.
    cPetSelectView& OpenItemTab(std::int32_t kind)
    {
        cPetSelectView& v = MakeView(kind);
        EXPECT_TRUE(v.BuildItemButtons());
        const auto it = std::find_if(v.PetButtons().begin(), v.PetButtons().end(),
                                     [&](const cPetButton* b) { return b->GetPetId() == dragonId && !b->IsEmpty(); });
        EXPECT_NE(it, v.PetButtons().end());
        if (it != v.PetButtons().end()) {
            Click(**it);
        }
        EXPECT_NE(v.GetPetModel(), nullptr);
        Click(v.Detail().Tab(2));
        EXPECT_EQ(v.DetailTab(), 2);
        return v;
    }
    // Frames until the view is browsing again.
    void Settle()
    {
        // A request sent outside a frame reaches the server first.
        session->Update();
        for (int i = 0; i < 20 && view->GetMode() != kPetViewModeBrowse; ++i) {
            Frame();
        }
        EXPECT_EQ(view->GetMode(), kPetViewModeBrowse);
    }

    std::uint32_t dragonId = 0;
    std::int32_t maxHp = 0;
};

TEST_F(PetItemUseTest, TheStripListsEveryDragonItemWithItsCountLabelAndEnabling)
{
    EnterGame();
    Condition(10, 3);
    Give(kSalve, 2);
    Give(kElixir, 1);
    cPetSelectView& v = OpenItemTab(kPetViewHabitat);
    std::vector<ItemInfo> expected;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetItemsWithAttribute80(expected));
    ASSERT_EQ(v.ItemStrip().Entries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(v.ItemStrip().Entries()[i].item.id, expected[i].id) << "table order";
        EXPECT_TRUE(v.ItemStrip().Entries()[i].icon->IsVisible());
        EXPECT_FALSE(v.ItemStrip().Entries()[i].label->IsEmpty()) << "every dragon item says what it does";
    }
    // Outside an adventure only mating items are used, and only those held.
    EXPECT_FALSE(Entry(kSalve).icon->IsEnable());
    EXPECT_TRUE(Entry(kElixir).icon->IsEnable());
    EXPECT_FALSE(Entry(kTonic).icon->IsEnable()) << "none held";
    // Four to a row, the third row one pitch further right.
    if (v.ItemStrip().Entries().size() > 8) {
        const cButton& first = *v.ItemStrip().Entries()[0].icon;
        const cButton& ninth = *v.ItemStrip().Entries()[8].icon;
        EXPECT_EQ(ninth.GetX() - first.GetX(), std::int32_t(first.GetWidth()) + 15);
        EXPECT_EQ(ninth.GetY() - first.GetY(), 2 * (std::int32_t(first.GetHeight()) + 14));
    }
    Click(v.Detail().Tab(0));
    EXPECT_FALSE(Entry(kElixir).icon->IsVisible()) << "the strip belongs to the item tab";
}

TEST_F(PetItemUseTest, UsedItemsReachThePlayerTheDatabaseAndPlayTheirEffects)
{
    EnterGame();
    Condition(10, 3);
    Give(kSalve, 2);
    Give(kElixir, 1);
    cPetSelectView& v = OpenItemTab(kPetViewHabitat);
    const std::uint32_t salves = Held(kSalve);
    const std::string storedSalves = StoredItems(kSalve);
    void* const handlerUser = manager->GetReceiver().user;

    // The elixir by its icon.
    Click(*Entry(kElixir).icon);
    Settle();
    EXPECT_EQ(player.GetDragons().front()->mating_count, 4);
    EXPECT_EQ(Stored("mating_count"), "4");
    EXPECT_EQ(Held(kElixir), 0u);
    EXPECT_EQ(StoredItems(kElixir), "0");
    ASSERT_EQ(PetViewProbe::ModelAnimation(v).Entries().size(), 1u);
    EXPECT_FALSE(Entry(kElixir).icon->IsEnable()) << "the last one is gone";
    EXPECT_EQ(manager->GetReceiver().user, handlerUser) << "the handler before the request is back";

    // The salve, picked as the party screens pick it.
    ASSERT_TRUE(v.PickItem(Entry(kSalve)));
    ASSERT_EQ(v.GetMode(), kPetViewModeUseItemOut);
    EXPECT_TRUE(v.IsWaitingReply());
    Settle();
    EXPECT_EQ(v.ReplyError(), 0);
    EXPECT_EQ(player.GetDragons().front()->status.current_hp, 50);
    EXPECT_EQ(Stored("current_hp"), "50");
    EXPECT_EQ(Held(kSalve), salves - 1);
    EXPECT_EQ(std::stoi(StoredItems(kSalve)), std::stoi(storedSalves) - 1);
    EXPECT_EQ(PetViewProbe::ModelAnimation(v).Entries().size(), 2u);
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(PetItemUseTest, RefusalsShowTheirTextsAndChangeNothing)
{
    EnterGame();
    Condition(10, 3);
    Give(kSalve, 3);
    cPetSelectView& v = OpenItemTab(kPetViewHabitat);
    const std::uint32_t salves = Held(kSalve);
    const auto stored = [&] { return Stored("current_hp") + "/" + StoredItems(kSalve); };

    // Checked on the client: a full dragon, then a bag without the item.
    player.GetDragons().front()->status.current_hp = maxHp;
    ASSERT_TRUE(v.PickItem(Entry(kSalve)));
    EXPECT_EQ(v.GetMode(), kPetViewModeBrowse);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown.back(), Text(284));
    player.GetDragons().front()->status.current_hp = 10;
    PlayerInfo empty = player.GetPlayerInfo();
    empty.inventory.clear();
    player.ApplyPlayerInfo(empty);
    ASSERT_TRUE(v.PickItem(Entry(kSalve)));
    EXPECT_EQ(v.GetMode(), kPetViewModeBrowse);
    EXPECT_EQ(presenter.shown.back(), Text(285));
    SyncBag();

    // Refused by the server: each code its text, one button, and back to browsing.
    struct Case {
        const char* what;
        std::uint32_t slot, index;
        std::int32_t serverHp;
        std::int32_t code;
        std::uint32_t text;
    } const cases[] = {
        {"the server's dragon is already well", 0, 0, -1, eBRPE_NOTHING_TO_DO, 16},
        {"an inventory page that does not exist", 99, 0, 10, eBRPE_PROCESS_ERROR, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int32_t serverHp = c.serverHp < 0 ? maxHp : c.serverHp;
        Condition(serverHp, 3);
        player.GetDragons().front()->status.current_hp = 10;
        const std::string rows = stored();
        const std::size_t shown = presenter.shown.size();
        if (c.slot == 99) {
            // A bag position the server does not have, sent as a pick would send it.
            PetViewProbe::SetPickedItem(v, kSalve, c.slot, c.index);
            ASSERT_TRUE(v.SetMode(kPetViewModeUseItemOut, true));
        } else {
            ASSERT_TRUE(v.PickItem(Entry(kSalve)));
        }
        ASSERT_EQ(v.GetMode(), kPetViewModeUseItemOut);
        Settle();
        EXPECT_EQ(v.ReplyError(), c.code);
        ASSERT_EQ(presenter.shown.size(), shown + 1);
        EXPECT_EQ(presenter.shown.back(), Text(c.text));
        EXPECT_EQ(presenter.kinds.back(), 0);
        EXPECT_EQ(stored(), rows);
        EXPECT_EQ(Held(kSalve), salves);
    }
    // A refused use plays nothing.
    EXPECT_TRUE(PetViewProbe::ModelAnimation(v).Entries().empty());
}

TEST_F(PetItemUseTest, AFriendsDragonIsAskedForThroughTheStageRequest)
{
    EnterGame();
    dragonId = player.GetDragons().front()->id;
    Give(kSalve, 2);
    Give(kElixir, 1);
    constexpr std::uint32_t kLent = 777;
    Exec("update user_adventure_stage_info set enable_stage = 1, is_in_progress = 1, step = 0, join_a_friend = 1, "
         "friend_user_id = " +
         std::to_string(account) +
         ", friend_pc_server_num = 0, friend_pc_char_slot_num = 0, friend_dragon_id = 777, friend_current_hp = 5, "
         "friend_max_hp = 60, friend_current_mp = 1, friend_max_mp = 20, friend_striking_power = 9, "
         "friend_defensive_power = 9, friend_agility = 9" +
         Key() + " and region_id = 0 and adventure_stage_info_id = 0");
    DragonInfo lent = *player.GetDragons().front();
    lent.id = kLent;
    lent.status.current_hp = 5;
    lent.status.max_hp = 60;
    lent.status.current_mp = 1;
    lent.status.max_mp = 20;
    cPetSelectView& v = MakeView(kPetViewParty);
    ASSERT_TRUE(v.BuildItemButtons());
    ASSERT_TRUE(v.SetPetRecords({lent}, 0, 0));
    const std::uint32_t salves = Held(kSalve);
    const std::string storedSalves = StoredItems(kSalve);
    PetViewProbe::SetSelection(v, kLent, false);

    ASSERT_TRUE(v.PickItem(Entry(kSalve)));
    ASSERT_EQ(v.GetMode(), kPetViewModeFriendItemOut);
    Settle();
    // This fixture's game directory has no stage steps, so the server
    // refuses; the refusal shows its text and leaves the record and the bag.
    EXPECT_EQ(v.ReplyError(), eBRPE_PROCESS_ERROR);
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(presenter.shown.back(), Text(11));
    EXPECT_EQ(v.FindRecord(kLent)->status.current_hp, 5);
    EXPECT_EQ(Held(kSalve), salves);
    EXPECT_EQ(StoredItems(kSalve), storedSalves);
    EXPECT_TRUE(PetViewProbe::ModelAnimation(v).Entries().empty());

    // Without foreign records or with an own dragon selected nothing is sent.
    PetViewProbe::SetSelection(v, v.SelectedPetId(), true);
    EXPECT_FALSE(v.RequestUseItemForFriend());
    v.ForgetRecords();
    EXPECT_FALSE(v.RequestUseItemForFriend());
}

} // namespace
} // namespace Lumra::PetViewTest
