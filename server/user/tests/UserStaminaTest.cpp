#include "server/testkit/LoggedInUserFixture.h"

#include "framework/testkit/FakeClock.h"

#include <string>

namespace Lumra {
namespace {

// A user whose assistant record the tests set and read directly.
class cStaminaUser : public cBrisaleUser {
public:
    AssistantInfo& Assistant() { return m_assistant; }
};

constexpr std::uint32_t kInterval = 180000; // one stamina point

// The assistant of character (7, 1, 2) with `stamina` of `maximum`, its
// stamina interval running since `secondsAgo`, in the database and in memory.
class StaminaTest : public TestKit::cLoggedInUserTest {
protected:
    void SetUp() override
    {
        TestKit::cLoggedInUserTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(ReplaceUser(stamina));
    }

    void Assistant(std::int16_t current, std::int16_t maximum, int secondsAgo)
    {
        Exec("delete from assistant_info;");
        Exec("insert into assistant_info(user_id,pc_server_num,pc_char_slot_num,id,current_stamina,max_stamina,"
             "update_stamina_time) values(7,1,2,3," +
             std::to_string(current) + "," + std::to_string(maximum) + ",datetime('now','localtime','-" +
             std::to_string(secondsAgo) + " seconds'));");
        AssistantInfo& a = stamina->Assistant();
        a.id = 3;
        a.current_stamina = static_cast<std::uint16_t>(current);
        a.max_stamina = static_cast<std::uint16_t>(maximum);
        a.stamina_clock = clock.Now() - static_cast<std::uint32_t>(secondsAgo) * 1000u;
    }

    long long StoredStamina() { return Number("select current_stamina from assistant_info where id = 3"); }
    // Seconds from the stored interval start to now.
    long long StoredAge()
    {
        return Number("select strftime('%s',datetime('now','localtime')) - strftime('%s',update_stamina_time) "
                      "from assistant_info where id = 3");
    }
    std::int16_t MemoryStamina() { return static_cast<std::int16_t>(stamina->Assistant().current_stamina); }
    // Milliseconds from the memory clock to now.
    std::uint32_t MemoryAge() { return clock.Now() - stamina->Assistant().stamina_clock; }

    TestKit::cFakeClock clock{0x90000000u};
    cStaminaUser* stamina = nullptr;
};

TEST_F(StaminaTest, RegenerationAddsWholeIntervalsAndKeepsTheRemainder)
{
    const struct {
        std::int16_t current, maximum;
        int secondsAgo;
        std::int16_t stamina;
        long long age; // seconds the stored interval has run afterwards
    } cases[] = {
        {10, 20, 420, 12, 60},    // two whole intervals, one minute over
        {40, 100, 170, 40, 170},  // not a whole interval: nothing written
        {98, 100, 900, 100, 0},   // stops at the maximum
        {20, 20, 4000, 20, 4000}, // full: nothing read or written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.maximum) + ", " +
                     std::to_string(c.secondsAgo) + " s");
        Assistant(c.current, c.maximum, c.secondsAgo);
        ASSERT_TRUE(stamina->UpdateStamina());
        EXPECT_EQ(MemoryStamina(), c.stamina);
        EXPECT_EQ(StoredStamina(), c.stamina);
        EXPECT_NEAR(static_cast<double>(StoredAge()), static_cast<double>(c.age), 1.0);
        EXPECT_NEAR(static_cast<double>(MemoryAge()), c.age * 1000.0, 1000.0);
    }
}

TEST_F(StaminaTest, UsingFromAFullBarRestartsTheIntervalFromAPartialOneKeepsIt)
{
    Assistant(100, 100, 600);
    ASSERT_TRUE(stamina->UseStamina(10));
    EXPECT_EQ(MemoryStamina(), 90);
    EXPECT_EQ(StoredStamina(), 90);
    EXPECT_LE(StoredAge(), 1) << "spent from full: counts from now";
    EXPECT_EQ(MemoryAge(), 0u);

    // A minute later the running interval goes on.
    clock.Advance(60000);
    Exec("update assistant_info set update_stamina_time = datetime('now','localtime','-60 seconds');");
    ASSERT_TRUE(stamina->UseStamina(10));
    EXPECT_EQ(MemoryStamina(), 80);
    EXPECT_EQ(StoredStamina(), 80);
    EXPECT_NEAR(static_cast<double>(StoredAge()), 60.0, 1.0);
    EXPECT_NEAR(static_cast<double>(MemoryAge()), 60000.0, 1000.0);

    // Regeneration first: 5 of 20 with one interval gone can spend 6.
    Assistant(5, 20, kInterval / 1000 + 30);
    ASSERT_TRUE(stamina->UseStamina(6));
    EXPECT_EQ(MemoryStamina(), 0);
    EXPECT_EQ(StoredStamina(), 0);
    EXPECT_NEAR(static_cast<double>(StoredAge()), 30.0, 1.0);

    // Spending 0 regenerates and writes the value back unchanged.
    Assistant(7, 20, 10);
    ASSERT_TRUE(stamina->UseStamina(0));
    EXPECT_EQ(MemoryStamina(), 7);
    EXPECT_EQ(StoredStamina(), 7);
}

TEST_F(StaminaTest, RefusedUsesAndAddsChangeNothing)
{
    Assistant(4, 20, 30);
    EXPECT_FALSE(stamina->UseStamina(5)) << "more than held";
    EXPECT_FALSE(stamina->UseStamina(-1));
    EXPECT_FALSE(stamina->AddStamina(-1));
    EXPECT_EQ(MemoryStamina(), 4);
    EXPECT_EQ(StoredStamina(), 4);
    EXPECT_NEAR(static_cast<double>(StoredAge()), 30.0, 1.0);
    EXPECT_NEAR(static_cast<double>(MemoryAge()), 30000.0, 1000.0);

    // A write that cannot run leaves memory as it was.
    ASSERT_TRUE(GetUserDB()->Execute("alter table assistant_info rename to assistant_away;"));
    stamina->Assistant().current_stamina = 20; // full: no regeneration read
    stamina->Assistant().max_stamina = 20;
    const std::uint32_t clockBefore = stamina->Assistant().stamina_clock;
    EXPECT_FALSE(stamina->UseStamina(5));
    EXPECT_FALSE(stamina->AddStamina(1));
    EXPECT_FALSE(stamina->StaminaRecovery());
    EXPECT_EQ(MemoryStamina(), 20);
    EXPECT_EQ(stamina->Assistant().stamina_clock, clockBefore);
    ASSERT_TRUE(GetUserDB()->Execute("alter table assistant_away rename to assistant_info;"));
}

TEST_F(StaminaTest, AddingStopsAtTheMaximumAndRecoveryFills)
{
    const struct {
        std::int16_t current, add, expected;
    } cases[] = {{5, 3, 8}, {18, 5, 20}, {20, 1, 20}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " + " + std::to_string(c.add));
        Assistant(c.current, 20, 100);
        ASSERT_TRUE(stamina->AddStamina(c.add));
        EXPECT_EQ(MemoryStamina(), c.expected);
        EXPECT_EQ(StoredStamina(), c.expected);
        EXPECT_LE(StoredAge(), 1) << "adding restarts the interval";
        EXPECT_EQ(MemoryAge(), 0u);
    }

    Assistant(3, 20, 100);
    ASSERT_TRUE(stamina->StaminaRecovery());
    EXPECT_EQ(MemoryStamina(), 20);
    EXPECT_EQ(StoredStamina(), 20);
    EXPECT_LE(StoredAge(), 1);
    EXPECT_EQ(MemoryAge(), 0u);
    EXPECT_EQ(Number("select count(*) from assistant_info"), 1) << "only the assistant's own row";
}

} // namespace
} // namespace Lumra
