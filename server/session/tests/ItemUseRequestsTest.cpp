#include "gamedata/messages/ItemUseMessages.h"
#include "server/session/tests/RequestTestKit.h"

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
constexpr std::uint32_t kChow = 209;    // no effect on a creature at all

// Ember's dragon 0 (65 hp, 33 mp, 5 of 5 matings) and assistant 0 (120 hp, 40 mp).
class ItemUseRequests : public TestKit::cRequestTest {
protected:
    ItemUseRequests() : cRequestTest(u"Ember", 0) {}

    void SetUp() override
    {
        cRequestTest::SetUp();
        for (const std::uint32_t id : {kSalve, kDraught, kTonic, kElixir, kRestTea, kRemedy, kChow}) {
            Give(id, 3);
        }
    }

    // The dragon's condition, in the database and in memory.
    void Condition(std::int32_t hp, std::int32_t mp, std::uint32_t health, std::uint8_t wait, std::int16_t matings)
    {
        Exec("update dragon_info set current_hp = " + std::to_string(hp) + ", current_mp = " + std::to_string(mp) +
             ", health = " + std::to_string(health) + ", is_wait_state = " + std::to_string(wait) +
             ", mating_count = " + std::to_string(matings) + " where id = 0;");
        DragonInfo d;
        ASSERT_TRUE(user->GetDragonInfo(0, d));
        d.status.current_hp = hp;
        d.status.current_mp = mp;
        d.health = health;
        d.is_wait_state = wait;
        d.mating_count = matings;
        ASSERT_TRUE(user->SetDragonInfo(0, d));
    }

    void AssistantHp(std::int32_t hp)
    {
        Exec("update assistant_info set current_hp = " + std::to_string(hp) + ";");
        AssistantInfo a = user->GetAssistantInfo();
        a.status.current_hp = hp;
        user->SetAssistantRecord(a);
    }

    std::string Rows() { return Dump({"dragon_info", "assistant_info", "item_slot", "generated_item"}); }

    Msg::UsingItemReq Use(std::uint32_t itemId, std::uint8_t kind, std::uint32_t target)
    {
        const InvenSlot at = Held(itemId);
        return {at.slot_idx, at.inven_idx, kind, target};
    }
};

TEST_F(ItemUseRequests, ItemsActOnTheDragon)
{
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
    const Case cases[] = {
        {"salve", kSalve, 10, 33, 0, 1, 5, 1, 50, 33, 0, 1, 5},
        {"salve up to the maximum", kSalve, 60, 33, 0, 1, 5, 1, 65, 33, 0, 1, 5},
        {"tonic with full hit points", kTonic, 65, 3, 0, 1, 5, 1, 65, 23, 0, 1, 5},
        {"draught", kDraught, 65, 0, 0, 0, 5, 1, 65, 30, 0, 0, 5},
        {"rest tea wakes a knocked-out dragon", kRestTea, 0, 0, 0x10 | 0x1, 0, 5, 0, 0, 0, 0x1, 1, 5},
        {"remedy", kRemedy, 20, 5, 0x3, 1, 5, 0, 20, 5, 0, 1, 5},
        {"elixir", kElixir, 65, 33, 0, 1, 3, 0, 65, 33, 0, 1, 4},
        {"an item that does nothing is used up", kChow, 65, 33, 0, 1, 5, 0, 65, 33, 0, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Condition(c.hp, c.mp, c.health, c.wait, c.matings);
        const std::uint16_t held = Held(c.item).count;
        Msg::UsingItemAns used;
        ASSERT_TRUE(Answer(Request(Use(c.item, 0, 0)), used));
        EXPECT_EQ(used.target_kind, 0);
        EXPECT_EQ(used.target_id, 0u);
        EXPECT_EQ(used.status_flag, c.flag);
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
        EXPECT_EQ(Number("select count(*) from item_slot where id = " + std::to_string(c.item)), held - 1);
        EXPECT_EQ(Scalar("select current_hp || ',' || current_mp || ',' || health || ',' || is_wait_state || ',' || "
                         "mating_count from dragon_info where id = 0"),
                  std::to_string(c.newHp) + "," + std::to_string(c.newMp) + "," + std::to_string(c.newHealth) + "," +
                      std::to_string(c.newWait) + "," + std::to_string(c.newMatings));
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
    AssistantHp(100);
    Msg::UsingItemAns used;
    ASSERT_TRUE(Answer(Request(Use(kSalve, 1, 0)), used));
    EXPECT_EQ(used.target_kind, 1);
    EXPECT_EQ(used.status_flag, 1);
    EXPECT_EQ(used.status.current_hp, 120);
    EXPECT_EQ(used.mating_count, 0);
    EXPECT_EQ(user->GetAssistantInfo().status.current_hp, 120);
    EXPECT_EQ(Number("select current_hp from assistant_info"), 120);
}

TEST_F(ItemUseRequests, UselessOrWrongUsesChangeNothing)
{
    Condition(65, 33, 0, 1, 5);
    Give(kChow, 1);
    struct Case {
        const char* what;
        Msg::UsingItemReq request;
        std::uint32_t code;
    };
    const InvenSlot salve = Held(kSalve);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string rows = Rows();
        const PlayerInfo player = user->GetPlayerInfo();
        EXPECT_EQ(Refusal(Request(c.request)), c.code);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(user->GetPlayerInfo(), player);
    }
    // A position emptied earlier stays listed.
    const InvenSlot remedy = Held(kRemedy);
    {
        DB::cTransaction transaction;
        ASSERT_TRUE(transaction.IsActive() && user->PopItem(kRemedy, remedy.count, remedy.slot_idx, remedy.inven_idx) &&
                    transaction.Commit());
    }
    {
        const std::string rows = Rows();
        EXPECT_EQ(Refusal(Request(Msg::UsingItemReq{remedy.slot_idx, remedy.inven_idx, 0, 0})), eBRPE_INVALID_VALUE);
        EXPECT_EQ(Rows(), rows);
    }
    // A potion on a dragon with a condition, whatever its hit points.
    Condition(10, 33, 0x1, 1, 5);
    const std::string rows = Rows();
    EXPECT_EQ(Refusal(Request(Use(kSalve, 0, 0))), eBRPE_NOTHING_TO_DO);
    cStdPacket shortBody(Msg::UsingItemReq::kId);
    shortBody.WriteU32(salve.slot_idx).WriteU32(salve.inven_idx).WriteU8(0);
    EXPECT_EQ(Refusal(shortBody), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(ItemUseRequests, FriendItemsNeedARunningStageWithThatFriend)
{
    const InvenSlot salve = Held(kSalve);
    const std::string rows = Rows();
    EXPECT_EQ(Refusal(Request(Msg::UsingItemForFriendReq{salve.slot_idx, salve.inven_idx, 0x10000, 1, 0})),
              eBRPE_INVALID_VALUE);
    EXPECT_EQ(Refusal(Request(Msg::UsingItemForFriendReq{salve.slot_idx, salve.inven_idx, 9999, 1, 0})),
              eBRPE_INVALID_VALUE);
    cStdPacket shortBody(Msg::UsingItemForFriendReq::kId);
    shortBody.WriteU32(salve.slot_idx).WriteU32(salve.inven_idx).WriteU32(1);
    EXPECT_EQ(Refusal(shortBody), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
}

} // namespace
} // namespace Lumra
