/*
 * Feeds and washes a dragon through the server and checks the reply, the dragon held in memory and
 * the database rows together. Nurture first writes known values to both database and memory, then
 * a request is sent, and ExpectCaredFor and Stored look at the two sides of the result. Refused
 * requests are checked by comparing a dump of the tables from before with one from after. The
 * dragon is the first one of the loaded character, picked in SetUp.
 */
#include "gamedata/messages/CareMessages.h"
#include "server/testkit/RequestTestKit.h"

#include <string>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kCareChow = 209; // food, satiety 1
constexpr std::uint32_t kStew = 214;     // food, satiety 3
constexpr std::uint32_t kCareHerb = 101; // not food

class CareRequests : public TestKit::cRequestTest {
protected:
    CareRequests() : cRequestTest(u"Ember", 0) {}

    void SetUp() override
    {
        cRequestTest::SetUp();
        std::vector<DragonInfo> dragons;
        ASSERT_TRUE(user->GetDragonInfo(dragons));
        ASSERT_FALSE(dragons.empty());
        // A copy, not a view of the character's dragon: Nurture changes this copy and hands it
        // back to the character, while a care request leaves it as it was. Tests use it mainly for
        // its id.
        dragon = dragons.front();
    }

    // Puts the dragon out of the wait state with the nurturing values, in the
    // database and in memory.
    void Nurture(std::int16_t hunger, std::int16_t stress, std::int16_t cleanliness, std::int16_t loyalty,
                 std::int16_t hungerScore, std::int16_t cleanlinessScore)
    {
        Exec("update dragon_info set is_wait_state = 0, hunger = " + std::to_string(hunger) +
             ", stress = " + std::to_string(stress) + ", cleanliness = " + std::to_string(cleanliness) +
             ", loyalty = " + std::to_string(loyalty) + ", hunger_score = " + std::to_string(hungerScore) +
             ", cleanliness_score = " + std::to_string(cleanlinessScore) + " where id = " + std::to_string(dragon.id) +
             " and user_id = " + std::to_string(account) + ";");
        dragon.is_wait_state = 0;
        NurturingElements& n = dragon.nurturing;
        n.hunger = hunger;
        n.stress = stress;
        n.cleanliness = cleanliness;
        n.loyalty = loyalty;
        n.hunger_score = hungerScore;
        n.cleanliness_score = cleanlinessScore;
        // The elapsed counters are set in memory only, the update above does not touch them. A
        // value of 50 makes it visible which counters a care action resets and which it leaves
        // alone.
        n.hunger_elapsed = n.stress_elapsed = n.cleanliness_elapsed = n.loyalty_elapsed = 50;
        ASSERT_TRUE(user->SetDragonInfo(dragon.id, dragon));
    }

    // Takes a column expression, so several columns joined with || come back as one text, such as
    // "47,39,62,13,30", and one comparison covers them.
    std::string Stored(const char* columns)
    {
        return Scalar(std::string("select ") + columns + " from dragon_info where id = " + std::to_string(dragon.id) +
                      " and user_id = " + std::to_string(account));
    }

    // These four tables hold the dragon, the items and the character's row, so comparing two dumps
    // shows a change in any of them after a refused request.
    std::string Rows() { return Dump({"dragon_info", "item_slot", "generated_item", "pc_info"}); }

    // The dragon a care reply gives: the nurturing values expected, and the
    // dragon the character now holds.
    void ExpectCaredFor(const DragonInfo& answered, const NurturingElements& expected)
    {
        EXPECT_EQ(answered.nurturing, expected);
        DragonInfo held;
        ASSERT_TRUE(user->GetDragonInfo(dragon.id, held));
        EXPECT_EQ(answered, held);
    }

    DragonInfo dragon;
};

TEST_F(CareRequests, FeedingLowersHungerAndTakesOneFood)
{
    struct Case {
        std::int16_t hunger, stress, loyalty, score;
        std::uint32_t food;
        std::int16_t newHunger, newStress, newLoyalty, newScore;
    };
    // Stew takes 3 off hunger and adds 3 to the score, while stress drops by 1 and loyalty rises
    // by 2: 50, 40, 60, 10 become 47, 39, 62, 13. In the second row 2 - 3 stops at 0, 99 + 2 at
    // 100 and 399 + 3 at 400. In the last the dragon is not hungry, so the score stays 0.
    const Case cases[] = {
        {50, 40, 60, 10, kStew, 47, 39, 62, 13},
        {2, 1, 99, 399, kStew, 0, 0, 100, 400}, // hunger below the satiety; loyalty and score at their caps
        {0, 0, 100, 0, kCareChow, 0, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hunger);
        Nurture(c.hunger, c.stress, 30, c.loyalty, c.score, 7);
        Give(c.food, 2);
        // The slot is noted before feeding because the request must name the position as well as
        // the item, and because its count is the base for the checks that follow.
        const InvenSlot food = Held(c.food);
        const std::int32_t gold = user->GetPlayerInfo().gold;
        Msg::DragonVictualAns fed;
        ASSERT_TRUE(Answer(Request(Msg::DragonVictualReq{dragon.id, c.food, food.slot_idx, food.inven_idx}), fed));
        EXPECT_EQ(fed.dragon_id, dragon.id);
        EXPECT_EQ(fed.dragon.id, dragon.id);
        // Only the cleanliness counter is expected to keep its 50. The counters left out of the
        // list take their default, so feeding has to reset those of hunger, stress and loyalty.
        ExpectCaredFor(fed.dragon, {.hunger = c.newHunger,
                                    .stress = c.newStress,
                                    .cleanliness = 30,
                                    .loyalty = c.newLoyalty,
                                    .cleanliness_elapsed = 50,
                                    .hunger_score = c.newScore,
                                    .cleanliness_score = 7});
        EXPECT_EQ(Stored("hunger || ',' || stress || ',' || loyalty || ',' || hunger_score || ',' || cleanliness"),
                  std::to_string(c.newHunger) + "," + std::to_string(c.newStress) + "," + std::to_string(c.newLoyalty) +
                      "," + std::to_string(c.newScore) + ",30");
        EXPECT_EQ(fed.inventory, user->GetPlayerInfo().inventory);
        EXPECT_EQ(fed.gold, gold);
        EXPECT_EQ(Held(c.food).count, food.count - 1);
        // The database keeps one row for each unit of this food, so the number of rows must equal
        // the count that memory shows for the slot.
        EXPECT_EQ(Number("select count(*) from item_slot where id = " + std::to_string(c.food)), food.count - 1);
        // Eat the rest: the emptied position stays listed, empty.
        for (int left = food.count - 1; left > 0; --left) {
            ASSERT_TRUE(Answer(Request(Msg::DragonVictualReq{dragon.id, c.food, food.slot_idx, food.inven_idx}), fed));
        }
        bool listed = false;
        for (const InvenSlot& slot : fed.inventory) {
            if (slot.slot_idx == food.slot_idx && slot.inven_idx == food.inven_idx) {
                listed = true;
                EXPECT_EQ(slot.item_id, 0u);
                EXPECT_EQ(slot.count, 0);
            }
        }
        EXPECT_TRUE(listed);
    }
}

TEST_F(CareRequests, RefusedFeedingChangesNothing)
{
    Nurture(50, 40, 30, 60, 10, 7);
    Give(kStew, 1);
    Give(kCareHerb, 1);
    const InvenSlot stew = Held(kStew);
    const InvenSlot herb = Held(kCareHerb);
    struct Case {
        const char* what;
        Msg::DragonVictualReq request;
    };
    const Case cases[] = {
        {"no such dragon", {dragon.id + 7, kStew, stew.slot_idx, stew.inven_idx}},
        {"another item at the position", {dragon.id, kCareChow, stew.slot_idx, stew.inven_idx}},
        {"empty position", {dragon.id, kStew, stew.slot_idx, stew.inven_idx + 40}},
        {"not food", {dragon.id, kCareHerb, herb.slot_idx, herb.inven_idx}},
        {"page beyond the inventory", {dragon.id, kStew, 99, 0}},
    };
    // Taken after Nurture and Give, so that their own changes are part of the starting state and
    // only the refused requests are measured.
    const std::string rows = Rows();
    const PlayerInfo player = user->GetPlayerInfo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(Request(c.request)), eBRPE_PROCESS_ERROR);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(user->GetPlayerInfo(), player);
    }
    DragonInfo held;
    ASSERT_TRUE(user->GetDragonInfo(dragon.id, held));
    EXPECT_EQ(held.nurturing.hunger, 50);
    // A short body would name dragon 0, a real dragon: it is refused.
    cStdPacket shortBody(Msg::DragonVictualReq::kId);
    // The last value, the position on the page, is missing. The code differs from the cases above:
    // a body that cannot be read in full is an invalid value, while a readable one that names the
    // wrong thing is a process error.
    shortBody.WriteU32(dragon.id).WriteU32(kStew).WriteU32(stew.slot_idx);
    EXPECT_EQ(Refusal(shortBody), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(CareRequests, ShowerCleansUpToTheCap)
{
    struct Case {
        std::int16_t cleanliness, stress, loyalty, score;
        std::int16_t newCleanliness, newStress, newLoyalty, newScore;
    };
    // A shower adds 40 to cleanliness and to its score, takes 20 off stress and adds 2 to loyalty:
    // 30, 50, 60, 5 become 70, 30, 62, 45. In the second row 80 + 40 stops at 100, 10 - 20 at 0
    // and 99 + 2 at 100. Once cleanliness is at 100 the score no longer grows.
    const Case cases[] = {
        {30, 50, 60, 5, 70, 30, 62, 45},
        {80, 10, 99, 390, 100, 0, 100, 400},
        {100, 25, 100, 12, 100, 5, 100, 12}, // at the cap: only stress and the counters change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleanliness);
        // Nurture takes stress before cleanliness and the hunger score before the cleanliness
        // score, unlike the order in Case. The 40 and the 3 are hunger and its score, which a
        // shower must leave alone.
        Nurture(40, c.stress, c.cleanliness, c.loyalty, 3, c.score);
        Msg::DragonShowerAns washed;
        ASSERT_TRUE(Answer(Request(Msg::DragonShowerReq{dragon.id}), washed));
        EXPECT_EQ(washed.dragon_id, dragon.id);
        ExpectCaredFor(washed.dragon, {.hunger = 40,
                                       .stress = c.newStress,
                                       .cleanliness = c.newCleanliness,
                                       .loyalty = c.newLoyalty,
                                       .hunger_elapsed = 50,
                                       .hunger_score = 3,
                                       .cleanliness_score = c.newScore});
        EXPECT_EQ(Stored("cleanliness || ',' || stress || ',' || loyalty || ',' || cleanliness_score || ',' || hunger"),
                  std::to_string(c.newCleanliness) + "," + std::to_string(c.newStress) + "," +
                      std::to_string(c.newLoyalty) + "," + std::to_string(c.newScore) + ",40");
    }
    const std::string rows = Rows();
    // An unknown dragon is a process error, a request without a body an invalid value. The dump
    // compared afterwards covers both refusals at once.
    EXPECT_EQ(Refusal(Request(Msg::DragonShowerReq{dragon.id + 7})), eBRPE_PROCESS_ERROR);
    EXPECT_EQ(Refusal(cStdPacket(Msg::DragonShowerReq::kId)), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
}

} // namespace
} // namespace Lumra
