/*
 * These tests cover two requests that spend an inventory item: one aimed at the character's own
 * dragon or assistant, the other at a friend's dragon borrowed for an adventure stage. A test puts
 * a known state in place, sends a request, then compares the reply, the loaded user and the stored
 * rows, which must agree. Items are named by inventory position rather than by id, so positions
 * are looked up with Held before a request is built. For refusals, a text dump of the tables taken
 * beforehand must still match afterwards.
 */
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "server/db/DBFriends.h"
#include "server/db/DBHabitats.h"
#include "server/db/DBInventory.h"
#include "server/testkit/RequestTestKit.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kSalve = 223;   // hp + 40
constexpr std::uint32_t kDraught = 224; // mp + 30
constexpr std::uint32_t kTonic = 216;   // hp + 50, mp + 20
constexpr std::uint32_t kElixir = 225;  // one more mating
constexpr std::uint32_t kRestTea = 226; // cures knocked out
constexpr std::uint32_t kRemedy = 217;  // cures conditions 1 and 2
constexpr std::uint32_t kUseChow = 209; // no effect on a creature at all

// Ember's dragon 0 (65 hp, 33 mp, 5 of 5 matings) and assistant 0 (120 hp, 40 mp).
class ItemUseRequests : public TestKit::cRequestTest {
protected:
    ItemUseRequests() : cRequestTest(u"Ember", 0) {}

    void SetUp() override
    {
        cRequestTest::SetUp();
        // Three of each leave enough stock for the items used twice in the table below: the salve
        // goes from 3 to 2 to 1.
        for (const std::uint32_t id : {kSalve, kDraught, kTonic, kElixir, kRestTea, kRemedy, kUseChow}) {
            Give(id, 3);
        }
    }

    // The value goes into both the table and the loaded user's record, because the tests compare
    // the two. The update has no where clause, so it sets the hit points of all assistant rows.
    void AssistantHp(std::int32_t hp)
    {
        Exec("update assistant_info set current_hp = " + std::to_string(hp) + ";");
        // This is a local copy; the change reaches the user only through SetAssistantRecord.
        AssistantInfo a = user->GetAssistantInfo();
        a.status.current_hp = hp;
        user->SetAssistantRecord(a);
    }

    // Dumps the tables that an item use may write: the targets' values and the inventory. Equal
    // text before and after a request shows that it stored nothing there.
    std::string Rows() { return Dump({"dragon_info", "assistant_info", "item_slot", "generated_item"}); }

    // Builds the request from the item's position at the moment of the call, so it has to be built
    // again if the item moves. Kind 0 aims at a dragon and kind 1 at the assistant; target is the
    // id within that kind.
    Msg::UsingItemReq Use(std::uint32_t itemId, std::uint8_t kind, std::uint32_t target)
    {
        const InvenSlot at = Held(itemId);
        return {at.slot_idx, at.inven_idx, kind, target};
    }
};

TEST_F(ItemUseRequests, ItemsActOnTheDragon)
{
    // The fields up to matings are the dragon's state before the use. The rest, from flag on, is
    // what the reply, the database and the loaded user must show afterwards.
    struct Case {
        const char* what;
        std::uint32_t item;
        std::int32_t hp, mp;
        std::uint32_t health;
        std::uint8_t wait;
        std::int16_t matings;
        // after
        std::uint8_t flag;
        std::int32_t newHp, newMp;
        std::uint32_t newHealth;
        std::uint8_t newWait;
        std::int16_t newMatings;
    };
    // Gains stop at the maximum: a salve takes 10 hit points to 50, but 60 + 40 ends at 65. The
    // tonic is accepted at full hit points because mana can still rise, 3 + 20 = 23. Rest tea
    // clears only bit 0x10, so 0x11 becomes 0x1, and it raises the wait state from 0 to 1 without
    // giving back hit points. The remedy clears both bits of 0x3, and the elixir adds one mating,
    // 3 to 4.
    const Case cases[] = {
        {"salve", kSalve, 10, 33, 0, 1, 5, 1, 50, 33, 0, 1, 5},
        {"salve up to the maximum", kSalve, 60, 33, 0, 1, 5, 1, 65, 33, 0, 1, 5},
        {"tonic with full hit points", kTonic, 65, 3, 0, 1, 5, 1, 65, 23, 0, 1, 5},
        {"draught", kDraught, 65, 0, 0, 0, 5, 1, 65, 30, 0, 0, 5},
        {"rest tea wakes a knocked-out dragon", kRestTea, 0, 0, 0x10 | 0x1, 0, 5, 0, 0, 0, 0x1, 1, 5},
        {"remedy", kRemedy, 20, 5, 0x3, 1, 5, 0, 20, 5, 0, 1, 5},
        {"elixir", kElixir, 65, 33, 0, 1, 3, 0, 65, 33, 0, 1, 4},
        {"an item that does nothing is used up", kUseChow, 65, 33, 0, 1, 5, 0, 65, 33, 0, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All five values are set anew for each case, so no case depends on what the one before it
        // left behind.
        SetDragonCondition(c.hp, c.mp, c.health, c.wait, c.matings);
        // Read before the request is sent, since the use itself lowers the count.
        const std::uint16_t held = Held(c.item).count;
        Msg::UsingItemAns used;
        ASSERT_TRUE(Answer(Request(Use(c.item, 0, 0)), used));
        EXPECT_EQ(used.target_kind, 0);
        EXPECT_EQ(used.target_id, 0u);
        EXPECT_EQ(used.status_flag, c.flag);
        // Points in the reply are compared only when the flag is 1. The cures, the elixir and the
        // chow answer 0; their points are checked through the database and the loaded user further
        // down.
        if (c.flag == 1) {
            EXPECT_EQ(used.status.current_hp, c.newHp);
            EXPECT_EQ(used.status.current_mp, c.newMp);
            EXPECT_EQ(used.status.max_hp, 65);
        }
        EXPECT_EQ(used.health, c.newHealth);
        EXPECT_EQ(used.wait_state, c.newWait);
        EXPECT_EQ(used.mating_count, c.newMatings);
        EXPECT_EQ(used.inventory, user->GetPlayerInfo().inventory);
        EXPECT_EQ(used.gold, user->GetPlayerInfo().gold);
        EXPECT_EQ(Held(c.item).count, held - 1);
        // The table keeps one row for each single item, so the number of rows has to equal the
        // count held in memory: 3 salves become 2 rows after the first use.
        EXPECT_EQ(Number("select count(*) from item_slot where id = " + std::to_string(c.item)), held - 1);
        // The five columns are joined into one text so that a single comparison covers them; the
        // first case expects "50,33,0,1,5".
        EXPECT_EQ(Scalar("select current_hp || ',' || current_mp || ',' || health || ',' || is_wait_state || ',' || "
                         "mating_count from dragon_info where id = 0"),
                  std::to_string(c.newHp) + "," + std::to_string(c.newMp) + "," + std::to_string(c.newHealth) + "," +
                      std::to_string(c.newWait) + "," + std::to_string(c.newMatings));
        // The loaded user is asked as well, because a use that changed only the database would
        // leave later requests working on old values.
        DragonInfo d;
        ASSERT_TRUE(user->GetDragonInfo(0, d));
        EXPECT_EQ(d.status.current_hp, c.newHp);
        EXPECT_EQ(d.status.current_mp, c.newMp);
        EXPECT_EQ(d.health, c.newHealth);
        EXPECT_EQ(d.is_wait_state, c.newWait);
        EXPECT_EQ(d.mating_count, c.newMatings);
    }
}

TEST_F(ItemUseRequests, ItemsActOnTheAssistant)
{
    // 20 points below the maximum of 120, so the salve's 40 would reach 140 and is cut to 120.
    AssistantHp(100);
    Msg::UsingItemAns used;
    ASSERT_TRUE(Answer(Request(Use(kSalve, 1, 0)), used));
    EXPECT_EQ(used.target_kind, 1);
    EXPECT_EQ(used.status_flag, 1);
    EXPECT_EQ(used.status.current_hp, 120);
    // Matings belong to dragons, so the reply carries 0 for the assistant.
    EXPECT_EQ(used.mating_count, 0);
    EXPECT_EQ(user->GetAssistantInfo().status.current_hp, 120);
    EXPECT_EQ(Number("select current_hp from assistant_info"), 120);
}

TEST_F(ItemUseRequests, UselessOrWrongUsesChangeNothing)
{
    // Full points, no condition and 5 of 5 matings: the salve, draught, elixir and rest tea then
    // have nothing to improve on this dragon.
    SetDragonCondition(65, 33, 0, 1, 5);
    Give(kUseChow, 1);
    struct Case {
        const char* what;
        Msg::UsingItemReq request;
        std::uint32_t code;
    };
    const InvenSlot salve = Held(kSalve);
    // The requests are built before the first is sent, and their positions stay right because a
    // refusal moves no item. The codes tell the reasons apart: an item without effect on its
    // target gives NOTHING_TO_DO, an unknown target INVALID_VALUE, and a position outside the
    // inventory PROCESS_ERROR.
    const Case cases[] = {
        {"salve at full hit points", Use(kSalve, 0, 0), eBRPE_NOTHING_TO_DO},
        {"draught at full mana", Use(kDraught, 0, 0), eBRPE_NOTHING_TO_DO},
        {"elixir at the mating limit", Use(kElixir, 0, 0), eBRPE_NOTHING_TO_DO},
        {"elixir on the assistant", Use(kElixir, 1, 0), eBRPE_NOTHING_TO_DO},
        {"cure on a healthy dragon", Use(kRestTea, 0, 0), eBRPE_NOTHING_TO_DO},
        {"no such dragon", Use(kSalve, 0, 9), eBRPE_INVALID_VALUE},
        {"another assistant", Use(kSalve, 1, 4), eBRPE_INVALID_VALUE},
        {"position beyond the page", {salve.slot_idx, salve.inven_idx + 40, 0, 0}, eBRPE_PROCESS_ERROR},
        {"page beyond the inventory", {99, 0, 0, 0}, eBRPE_PROCESS_ERROR},
    };
    ExpectRefusedUnchanged(cases, [this] { return Rows(); });
    // A position emptied earlier stays listed.
    const InvenSlot remedy = Held(kRemedy);
    {
        // The whole stack is taken out inside a transaction, and the && chain commits only if
        // PopItem succeeded. The inner scope ends the transaction before the next request is sent.
        DB::cTransaction transaction;
        ASSERT_TRUE(transaction.IsActive() && user->PopItem(kRemedy, remedy.count, remedy.slot_idx, remedy.inven_idx) &&
                    transaction.Commit());
    }
    {
        // The dump is taken after the removal, which itself changed the item rows. An emptied
        // position gives INVALID_VALUE, unlike one beyond the page.
        const std::string rows = Rows();
        EXPECT_EQ(Refusal(Request(Msg::UsingItemReq{remedy.slot_idx, remedy.inven_idx, 0, 0})), eBRPE_INVALID_VALUE);
        EXPECT_EQ(Rows(), rows);
    }
    // A potion on a dragon with a condition, whatever its hit points.
    SetDragonCondition(10, 33, 0x1, 1, 5);
    // At 10 of 65 hit points there is room for the salve's 40, so it is condition bit 0x1 that
    // makes the use pointless. This dump serves both refusals below.
    const std::string rows = Rows();
    EXPECT_EQ(Refusal(Request(Use(kSalve, 0, 0))), eBRPE_NOTHING_TO_DO);
    // The body ends after the kind byte, so the target is missing and the request must be refused
    // as unreadable rather than taken as aimed at dragon 0.
    cStdPacket shortBody(Msg::UsingItemReq::kId);
    shortBody.WriteU32(salve.slot_idx).WriteU32(salve.inven_idx).WriteU8(0);
    EXPECT_EQ(Refusal(shortBody), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(ItemUseRequests, FriendItemsNeedARunningStageWithThatFriend)
{
    const InvenSlot salve = Held(kSalve);
    const std::string rows = Rows();
    // No stage has been entered in this test. 0x10000 is one more than 16 bits can hold and would
    // turn into 0, a valid number, if it were cut down; 9999 fits but names nothing that is
    // running.
    EXPECT_EQ(Refusal(Request(Msg::UsingItemForFriendReq{salve.slot_idx, salve.inven_idx, 0x10000, 1, 0})),
              eBRPE_INVALID_VALUE);
    EXPECT_EQ(Refusal(Request(Msg::UsingItemForFriendReq{salve.slot_idx, salve.inven_idx, 9999, 1, 0})),
              eBRPE_INVALID_VALUE);
    // The body stops after the third number, leaving out the last two fields.
    cStdPacket shortBody(Msg::UsingItemForFriendReq::kId);
    shortBody.WriteU32(salve.slot_idx).WriteU32(salve.inven_idx).WriteU32(1);
    EXPECT_EQ(Refusal(shortBody), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(ItemUseRequests, AFriendsDragonInTheStageTakesTheItem)
{
    std::filesystem::copy(std::filesystem::path(WYRM_GAME_DIR) / "Stages", m_dir.Path() / "Stages");
    // Bryn, on an account of her own, lends her first dragon to Ember, her friend.
    const std::uint32_t ember = account;
    SwitchTo(u"bea", u"Bryn", true);
    const std::uint32_t bryn = session->GetAccountId();
    ASSERT_NE(bryn, ember);
    // Both helpers read the database by owner, so Bryn's items and dragons can be checked while
    // Ember is the one logged in.
    auto stored = [](std::uint32_t owner) {
        std::vector<InvenSlot> items;
        EXPECT_TRUE(DB::GetPCItemSlotList(owner, 0, 0, items));
        return items;
    };
    auto dragons = [](std::uint32_t owner) {
        std::vector<DragonInfo> list;
        EXPECT_TRUE(DB::GetDragonInfo(owner, 0, 0, list, true, 0));
        return list;
    };
    ASSERT_FALSE(dragons(bryn).empty());
    const std::uint32_t lent = dragons(bryn).front().id;
    SwitchTo(u"ada", u"Ember", false);
    ASSERT_EQ(user->GetUserId(), ember);
    // Friendship takes two steps with the ids mirrored: Ember invites Bryn, then Bryn accepts
    // Ember. Afterwards two rows must be in state 1.
    FriendInfo invitation;
    invitation.user_id = ember;
    invitation.friend_user_id = bryn;
    FriendInfo acceptance;
    acceptance.user_id = bryn;
    acceptance.friend_user_id = ember;
    ASSERT_TRUE(DB::SetInviteFriend(invitation));
    ASSERT_TRUE(DB::SetFriends(acceptance));
    ASSERT_EQ(Count("friend_list where state = 1"), 2);

    // Ember takes the first stage with the borrowed dragon, which comes out of
    // its first battle hurt.
    Exec("update user_adventure_stage_info set is_in_progress = 0, step = -1, last_clear_step = -1, state = 0;");
    // The update above marks the stages as not in progress, so this one is entered afresh. Join
    // together with the friend's user and dragon ids asks for the borrowed dragon.
    Msg::SelectAdventureStageReq enter;
    enter.has_deck = true;
    enter.join = 1;
    enter.friend_user_id = bryn;
    enter.friend_dragon_id = lent;
    enter.position = 1;
    Msg::SelectAdventureStageAns entered;
    ASSERT_TRUE(Answer(Request(enter), entered));
    ASSERT_EQ(entered.join, 1);
    const std::int32_t maxHp = entered.borrowed.status.max_hp;
    // The salve will take the dragon from 5 to 45 hit points; with a maximum of 45 or less, the
    // expected value could not be told from one cut at the maximum.
    ASSERT_GT(maxHp, 45);
    // The tail of a select on Ember's row for this stage; the columns are put in front of it where
    // it is used.
    const std::string stage = " from user_adventure_stage_info where user_id = " + std::to_string(ember) +
                              " and region_id = 0 and adventure_stage_info_id = 0";
    // The borrowed dragon's current points live in Ember's stage row, so it is hurt there and not
    // in Bryn's dragon row.
    Exec("update user_adventure_stage_info set friend_current_hp = 5, friend_current_mp = 1 where user_id = " +
         std::to_string(ember) + " and region_id = 0 and adventure_stage_info_id = 0;");
    const std::vector<InvenSlot> brynItems = stored(bryn);
    // Her dragon's stored values (care clocks move on by themselves).
    const std::string brynDragon = "select group_concat(id || ':' || current_hp || '/' || max_hp || ':' || "
                                   "current_mp || '/' || max_mp || ':' || health || ':' || is_wait_state) "
                                   "from dragon_info where user_id = " +
                                   std::to_string(bryn);
    // The query text is kept and run again at the end, so both results have the same form and can
    // be compared directly.
    const std::string brynDragons = Scalar(brynDragon);
    ASSERT_FALSE(brynDragons.empty());
    // The game started again in the middle of the stage: no stage script read yet.
    cSingleTone<cGameManager>::GetInstance()->UnloadAdventureStages();

    const InvenSlot salve = Held(kSalve);
    Msg::UsingItemForFriendAns used;
    ASSERT_TRUE(Answer(Request(Msg::UsingItemForFriendReq{salve.slot_idx, salve.inven_idx, 0, 0, lent}), used));
    EXPECT_EQ(used.status_flag, 1);
    EXPECT_EQ(used.friend_dragon_id, lent);
    // 5 + 40 = 45, while mana stays at the 1 set above because a salve gives none.
    EXPECT_EQ(used.current_hp, 45);
    EXPECT_EQ(used.max_hp, maxHp);
    EXPECT_EQ(used.current_mp, 1);
    EXPECT_EQ(used.max_mp, entered.borrowed.status.max_mp);
    EXPECT_EQ(used.gold, user->GetPlayerInfo().gold);
    EXPECT_EQ(used.inventory, user->GetPlayerInfo().inventory);

    // Ember's stage row holds the healed values and one salve is gone from
    // her inventory, stored and held alike.
    EXPECT_EQ(Scalar("select friend_current_hp || '/' || friend_max_hp || '/' || friend_current_mp" + stage),
              "45/" + std::to_string(maxHp) + "/1");
    EXPECT_EQ(Held(kSalve).count, salve.count - 1);
    std::uint32_t storedSalves = 0;
    // Counts are added up over the stored entries, so the check holds however the list divides the
    // salves.
    for (const InvenSlot& item : stored(ember)) {
        storedSalves += item.item_id == kSalve ? item.count : 0;
    }
    EXPECT_EQ(storedSalves, salve.count - 1u);
    // Bryn's dragon and inventory are hers alone: nothing of them changed.
    EXPECT_EQ(Scalar(brynDragon), brynDragons);
    EXPECT_EQ(stored(bryn), brynItems);
}

} // namespace
} // namespace Lumra
