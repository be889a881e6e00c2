/*
 * Checks the player model's clock-driven state, its lists and its calls to the view, with no
 * server or screen. The shared fixture supplies a clock that moves when a test moves it, a view
 * that records calls, and a fresh player attached to that view. A typical time test loads a state,
 * advances the clock, calls the matching update and reads the state back. Several setters receive
 * elapsed times or progress fractions, which the model must turn into start times on its own
 * clock. The level-up text test stands apart and needs none of this.
 */
#include "client/core/LevelUpText.h"
#include "client/core/PacketReceiver.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "framework/testkit/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumra {
namespace {

// In milliseconds, with the top bit set, so a clock value held as a signed 32-bit number would
// turn negative. The 10'000'000 above the half-way mark is less than a day, so the attendance row
// with 86'400'000 already behind it reaches back across that mark.
constexpr std::uint32_t kNow = 0x80000000u + 10'000'000u;

// Keeps the calls in order, so a test can check that a refresh came and also that none did. An
// entry in refreshes is a mask of kPart bits: one call may name several parts.
struct RecordingView final : cPlayerView {
    void RefreshStatus(unsigned parts) override { refreshes.push_back(parts); }
    void RefreshAlarms() override { ++alarms; }
    void ShowLevelUp(std::uint32_t from, std::uint32_t to) override { levelUps.push_back({from, to}); }
    std::vector<unsigned> refreshes;
    int alarms = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> levelUps;
};

// Member order matters: the clock is built before the player, and both clock and view outlive it,
// since the player holds a pointer to the view from SetUp on.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override { player.SetView(&view); }

    // SetAssistantRecord stores stamina_clock unchanged, as a point on the clock. SetAssistantInfo
    // takes a field of the same name as time elapsed, so the two calls are not interchangeable
    // here.
    void SetStamina(std::uint16_t stamina, std::uint16_t maximum, std::uint32_t clock)
    {
        AssistantInfo info;
        info.current_stamina = stamina;
        info.max_stamina = maximum;
        info.stamina_clock = clock;
        player.SetAssistantRecord(info);
    }
    std::uint16_t Stamina() const { return player.GetAssistantInfo().current_stamina; }
    std::uint32_t Clock() const { return player.GetAssistantInfo().stamina_clock; }

    TestKit::cFakeClock clock{kNow};
    RecordingView view;
    cPlayer player;
};

struct UpdateCase {
    std::uint16_t stamina, maximum;
    std::uint32_t ago; // of the stamina clock
    std::uint16_t wantStamina;
    std::uint32_t wantAgo;
};

// A period is 180'000 ms. After 400'000 ms two periods are paid out and 40'000 ms remain, so the
// clock moves to 40'000 ms before now instead of to now; otherwise frequent updates would lose
// recovery time. In the capped row five periods are due, but 19 + 5 stops at 20.
TEST_F(PlayerTest, UpdateStaminaAddsOnePointPerThreeMinutesAndCarriesTheRemainder)
{
    const UpdateCase cases[] = {
        {10, 20, 400'000, 12, 40'000},  // two periods, 40 s carried over
        {10, 20, 179'999, 10, 179'999}, // not yet a period
        {10, 20, 180'000, 11, 0},       // exactly one
        {19, 20, 900'000, 20, 0},       // capped at the maximum
        {25, 20, 180'000, 20, 0},       // above the maximum is lowered once a period passed
        {25, 20, 100'000, 25, 100'000}, // ... and kept before
        {0, 20, 0, 0, 0},               // nothing elapsed
    };
    for (const UpdateCase& c : cases) {
        SetStamina(c.stamina, c.maximum, kNow - c.ago);
        // The result is true even where no point was due, so it does not tell whether the gauge
        // moved.
        EXPECT_TRUE(player.UpdateStamina());
        EXPECT_EQ(Stamina(), c.wantStamina) << c.stamina << " after " << c.ago;
        EXPECT_EQ(Clock(), kNow - c.wantAgo) << c.stamina << " after " << c.ago;
    }
}

// Unsigned subtraction would turn a clock 1'000'000 ms ahead into 4'293'967'296 ms elapsed, over
// 23'000 periods, and fill the gauge at once. Neither the points nor the clock may change.
TEST_F(PlayerTest, AStaminaClockInTheFutureCountsAsNoTime)
{
    SetStamina(5, 20, kNow + 1'000'000);
    EXPECT_TRUE(player.UpdateStamina());
    EXPECT_EQ(Stamina(), 5);
    EXPECT_EQ(Clock(), kNow + 1'000'000);
}

struct UseCase {
    std::uint16_t stamina;
    std::int16_t amount;
    bool ok;
    std::uint16_t wantStamina;
    bool clockRestarts;
};

// A full gauge has no recovery under way, so its old clock must not count towards the first point
// after spending. Below the maximum the time already waited belongs to the next point and is kept.
// Spending exactly what is there is allowed: 5 - 5 leaves 0.
TEST_F(PlayerTest, UseStaminaRestartsTheClockOnlyFromAFullGauge)
{
    const UseCase cases[] = {
        {20, 5, true, 15, true},                           // full: the clock restarts at now
        {19, 5, true, 14, false},                          // not full: the clock keeps running
        {4, 5, false, 4, false},                           // too little: nothing changes
        {5, 5, true, 0, false},   {25, 5, true, 20, true}, // above the maximum counts as full
    };
    for (const UseCase& c : cases) {
        // 60 s is less than one period, so no recovered point can blur the expected values, yet a
        // restarted clock is still told apart from a running one.
        SetStamina(c.stamina, 20, kNow - 60'000);
        EXPECT_EQ(player.UseStamina(c.amount), c.ok) << c.stamina;
        EXPECT_EQ(Stamina(), c.wantStamina) << c.stamina;
        EXPECT_EQ(Clock(), c.clockRestarts ? kNow : kNow - 60'000) << c.stamina;
    }
}

TEST_F(PlayerTest, AddStaminaRefusesNegativeAmountsAndCapsAtTheMaximum)
{
    SetStamina(10, 20, kNow - 60'000);
    // As a 16-bit signed value this is -32768, the one amount whose negation does not fit in the
    // same type.
    EXPECT_FALSE(player.AddStamina(static_cast<std::int16_t>(0x8000)));
    EXPECT_FALSE(player.AddStamina(-1));
    EXPECT_EQ(Stamina(), 10);
    EXPECT_EQ(Clock(), kNow - 60'000);

    // Unlike spending, adding restarts the clock even though 15 of 20 is not full: the 60 s
    // already waited are dropped.
    EXPECT_TRUE(player.AddStamina(5));
    EXPECT_EQ(Stamina(), 15);
    EXPECT_EQ(Clock(), kNow);
    EXPECT_TRUE(player.AddStamina(100));
    EXPECT_EQ(Stamina(), 20);

    // Time alone would give two points for 500'000 ms; the recovery must fill the gauge from 3 to
    // 20 and restart the clock.
    SetStamina(3, 20, kNow - 500'000);
    EXPECT_TRUE(player.StaminaRecovery());
    EXPECT_EQ(Stamina(), 20);
    EXPECT_EQ(Clock(), kNow);
}

// The rows come in pairs one millisecond apart around the full day. With 3'600'000 ms already
// behind, 82'800'000 more complete the 86'400'000. The value -3'600'000 stands for 82'800'000 ms
// since yesterday's start, so one more hour is enough.
TEST_F(PlayerTest, AttendanceBecomesAvailableExactlyOneDayAfterTheDayStarted)
{
    struct Case {
        std::int32_t since; // ms since 04:00 today, as the server reports
        std::uint32_t advance;
        std::uint8_t want;
    };
    const Case cases[] = {
        {0, 86'399'999, 0},
        {0, 86'400'000, 1},
        {3'600'000, 82'799'999, 0},
        {3'600'000, 82'800'000, 1},
        {86'400'000, 0, 1}, // a whole day already behind
        // 03:00: before 04:00 the server's value is negative; the game day began
        // at yesterday's 04:00, so the next one is an hour away.
        {-3'600'000, 3'599'999, 0},
        {-3'600'000, 3'600'000, 1},
    };
    for (const Case& c : cases) {
        // The rows share one player and one clock, so the time moved and the flag raised by the
        // row before must be undone first.
        clock.Set(kNow);
        PlayerInfo info;
        player.ApplyPlayerInfo(info);
        player.SetAttendanceDayStart(c.since);
        clock.Advance(c.advance);
        EXPECT_TRUE(player.Update());
        EXPECT_EQ(player.GetAttendanceFlag(), c.want) << c.since << " + " << c.advance;
        // In the rows that succeed, the day ends exactly now, so the new day start equals both the
        // current time and the old start plus one day.
        if (c.want != 0) {
            EXPECT_EQ(player.GetAttendanceClock(), kNow + c.advance);
        }
    }
}

// The argument is the time since the day started, not the time of booking. Two hours in, the day
// start lies at kNow - 7'200'000, and the next attendance opens after the remaining 79'200'000 ms,
// not after a full day.
TEST_F(PlayerTest, BookingAttendanceCountsItAndRestartsTheDay)
{
    PlayerInfo info;
    info.attendance = 4;
    info.attendance_available = 1;
    player.ApplyPlayerInfo(info);
    EXPECT_TRUE(player.AddAttendance(7'200'000));
    EXPECT_EQ(player.GetPlayerInfo().attendance, 5);
    EXPECT_EQ(player.GetAttendanceFlag(), 0);
    EXPECT_EQ(player.GetAttendanceClock(), kNow - 7'200'000u);
    clock.Advance(86'400'000u - 7'200'000u - 1);
    player.Update();
    EXPECT_EQ(player.GetAttendanceFlag(), 0);
    clock.Advance(1);
    player.Update();
    EXPECT_EQ(player.GetAttendanceFlag(), 1);
}

// The update carries the time since the last point, so the stored clock is now minus that value. A
// pop-up needs the new level to be higher than the stored one: 4 to 6 is announced, while 6 to 6
// and 6 to 5 stay silent.
TEST_F(PlayerTest, AssistantRecordTurnsElapsedIntoAClockAndAnnouncesOnlyALevelRise)
{
    struct Case {
        std::uint32_t from, to;
        bool popup;
    };
    const Case cases[] = {{4, 6, true}, {6, 6, false}, {6, 5, false}};
    for (const Case& c : cases) {
        AssistantInfo info;
        info.status.level = c.from;
        player.SetAssistantRecord(info);
        // Clears what earlier calls announced, so the count below belongs to SetAssistantInfo
        // alone.
        view.levelUps.clear();
        AssistantUpdate update;
        update.status.level = c.to;
        update.current_stamina = 7;
        update.max_stamina = 30;
        update.stamina_clock = 50'000; // since the last point
        player.SetAssistantInfo(update);
        EXPECT_EQ(player.GetAssistantInfo().stamina_clock, kNow - 50'000);
        EXPECT_EQ(player.GetAssistantInfo().current_stamina, 7);
        EXPECT_EQ(player.GetAssistantInfo().max_stamina, 30);
        ASSERT_EQ(view.levelUps.size(), c.popup ? 1u : 0u) << c.from << "->" << c.to;
        if (c.popup) {
            EXPECT_EQ(view.levelUps.front(), std::make_pair(c.from, c.to));
        }
    }
    AssistantUpdate early;
    // Subtracting this from now would wrap around to 0xFFFFFFFB, a time far in the future; the
    // clock must stop at 0 instead.
    early.stamina_clock = kNow + 5; // longer ago than the clock can show
    player.SetAssistantInfo(early);
    EXPECT_EQ(player.GetAssistantInfo().stamina_clock, 0u);
}

// Level and experience changes are reported together in one call with both bits. A change to
// another field must still be stored, even though the view hears nothing of it.
TEST_F(PlayerTest, AssistantStatusRefreshesTheBarOnlyWhenLevelOrExperienceChanged)
{
    AssistantStatus status;
    status.level = 3;
    status.total_exp = 100;
    player.SetAssistantStatus(status);
    ASSERT_EQ(view.refreshes.size(), 1u);
    EXPECT_EQ(view.refreshes.back(), cPlayerView::kPartLevelName | cPlayerView::kPartExp);
    status.current_hp = 9; // not shown on the bar
    player.SetAssistantStatus(status);
    EXPECT_EQ(view.refreshes.size(), 1u);
    EXPECT_EQ(player.GetAssistantStatus().current_hp, 9);
}

// The start is now minus progress times period: half of 10 minutes gives 300'000 ms ago. After
// 299'000 ms more the task is one second short; the next second finishes it.
TEST_F(PlayerTest, ListsTurnProgressIntoStartTimesAndAdvanceFromTheClock)
{
    GatherState gather;
    gather.task_period = 10; // minutes
    gather.progress = 0.5f;
    player.SetGatherList({gather});
    EXPECT_EQ(player.GetGatherList().front().start_clock, kNow - 300'000);
    clock.Advance(299'000);
    player.UpdateGather();
    EXPECT_EQ(player.GetGatherList().front().is_done, 0);
    clock.Advance(1'000);
    player.UpdateGather();
    EXPECT_EQ(player.GetGatherList().front().is_done, 1);
    EXPECT_FLOAT_EQ(player.GetGatherList().front().progress, 1.0f);
    clock.Advance(1'000);
    player.UpdateGather(); // done entries stay as they are
    EXPECT_EQ(player.GetGatherList().front().is_done, 1);

    // One minute as well, so 30'000 ms make half.
    FreeActivitiesState outing;
    outing.task_period = 1;
    player.SetFreeActivitiesList({outing});
    clock.Advance(30'000);
    player.UpdateFreeActivities();
    EXPECT_FLOAT_EQ(player.GetFreeActivitiesList().front().progress, 0.5f);

    // A cure's period is in milliseconds, not minutes: a quarter of 100'000 puts the start 25'000
    // ms ago. The clock has moved on since kNow, hence clock.Now() in the check.
    CureState cure{7, 0, 100'000, 0.25f, 0};
    player.SetCureStateList(1, {cure});
    EXPECT_EQ(player.GetCures(true).front().start_clock, clock.Now() - 25'000);
    EXPECT_TRUE(player.IsDragonInHospital(7));
    EXPECT_FALSE(player.IsDragonInHospital(8));
}

// The answers differ by case: an empty list refuses, an unfinished cure refuses, and a dragon
// missing from a filled list is accepted without effect. A finished cure sets the dragon's health
// from 4 to 0 and removes the entry.
TEST_F(PlayerTest, LeavingTheHospitalNeedsAFinishedCure)
{
    EXPECT_FALSE(player.SetDragonLeaveTheHospital(7)); // empty list
    DragonInfo dragon;
    dragon.id = 7;
    dragon.health = 4;
    player.AddDragonInfo(dragon);
    player.SetCureStateList(1, {CureState{7, 0, 1000, 0.5f, 0}});
    EXPECT_FALSE(player.SetDragonLeaveTheHospital(7));
    EXPECT_TRUE(player.SetDragonLeaveTheHospital(99)); // no entry: nothing to do
    player.SetCureStateList(1, {CureState{7, 0, 1000, 1.0f, 1}});
    EXPECT_TRUE(player.SetDragonLeaveTheHospital(7));
    // Starts at neither the old 4 nor the expected 0, so the check depends on the value being
    // written.
    std::uint32_t health = 1;
    ASSERT_TRUE(player.GetDragonHealth(7, health));
    EXPECT_EQ(health, 0u);
    EXPECT_TRUE(player.GetCures(true).empty());

    EXPECT_FALSE(player.SetAssistantHospitalization()); // healthy
    EXPECT_FALSE(player.SetAssistantLeaveTheHospital());
}

// An index is valid from 0 up to the size minus one. With two entries, -1 and 2 are refused and 1
// removes the last one; on the empty list even 0 is refused.
TEST_F(PlayerTest, MakingIndexesAreChecked)
{
    EXPECT_FALSE(player.SetItemMakingProgress(0, 0.5f));
    EXPECT_FALSE(player.DeleteItemMakingProgress(0));
    ItemMakingState making;
    // Only the progress is set here; the list setter has to derive is_complete from it.
    making.progress = 1.0f;
    ASSERT_TRUE(player.SetItemMakingList({making, making}));
    EXPECT_EQ(player.GetItemMakingList().front().is_complete, 1);
    EXPECT_FALSE(player.DeleteItemMakingProgress(-1));
    EXPECT_FALSE(player.DeleteItemMakingProgress(2));
    EXPECT_TRUE(player.DeleteItemMakingProgress(1));
    EXPECT_EQ(player.GetItemMakingList().size(), 1u);
}

// 2'500 ms give 2 seconds and leave 500 ms; with the next 600 ms that makes 1'100, one more
// second, so 3 in total. Dropping the remainder at each step would give 2.
TEST_F(PlayerTest, NurturingCountersGrowByWholeSecondsAndKeepTheRemainder)
{
    DragonInfo dragon;
    dragon.id = 3;
    player.AddDragonInfo(dragon);
    player.AdvanceNurturing(); // not running
    player.StartNurturing();
    clock.Advance(2'500);
    player.AdvanceNurturing();
    clock.Advance(600);
    player.AdvanceNurturing();
    const NurturingElements& n = player.GetDragons().front()->nurturing;
    EXPECT_EQ(n.hunger_elapsed, 3u);
    EXPECT_EQ(n.stress_elapsed, 3u);
    EXPECT_EQ(n.cleanliness_elapsed, 3u);
    EXPECT_EQ(n.loyalty_elapsed, 3u);
}

// Answers from a plain list of ids, so a test decides which events the ending check can see.
struct ListedEvents final : cClientEventSink {
    void OnPacket(cStdPacket&) override {}
    bool HasEvent(std::uint32_t id) const override
    {
        for (std::uint32_t listed : ids) {
            if (listed == id) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::uint32_t> ids;
};

// Both conditions are needed: event 4 anywhere in the list, and a rate of 1 within a small
// tolerance. 0.999995 passes as rounding error, 0.9999 does not.
TEST_F(PlayerTest, TheEndingOpensAtAFullAdventureWithTheEndingEventListed)
{
    struct Case {
        float rate;
        std::vector<std::uint32_t> events;
        bool want;
    };
    const Case cases[] = {
        {1.0f, {4}, true},     {0.9999f, {4}, false},  {1.0f, {}, false},
        {1.0f, {3, 5}, false}, {0.999995f, {4}, true}, {1.0f, {1, 4, 9}, true},
    };
    for (const Case& c : cases) {
        ListedEvents events;
        events.ids = c.events;
        player.SetAdventureProgressRate(c.rate);
        EXPECT_EQ(player.IsEndingAvailable(&events), c.want) << c.rate << " with " << c.events.size() << " events";
    }
    // The last row left the rate at 1, so the missing event source alone causes this refusal.
    EXPECT_FALSE(player.IsEndingAvailable(nullptr));
    EXPECT_EQ(view.refreshes.back(), cPlayerView::kPartAdventure);
}

TEST_F(PlayerTest, CultivationRecordsAreFoundByTheirId)
{
    player.SetCultivationList({CultivationState{7, 1, 1, 0, 0}, CultivationState{9, 2, 1, 0, 0}});
    CultivationState record{9, 2, 3, 500, 1};
    EXPECT_TRUE(player.SetCultivationInfo(9, record));
    CultivationState out;
    ASSERT_TRUE(player.GetCultivationInfo(9, out));
    EXPECT_EQ(out.level, 3u);
    EXPECT_EQ(out.grown, 1);
    // Id 8 lies between the two stored ids; a lookup that took the nearest entry or a position
    // would not refuse it.
    EXPECT_FALSE(player.SetCultivationInfo(8, record));
    EXPECT_FALSE(player.GetCultivationInfo(8, out));
    EXPECT_EQ(out.level, 3u); // untouched on failure
}

// The amounts are new totals, not additions: gold goes from 40 to 70, not to 110. An empty slot
// list means no change, so it cannot be used to clear the inventory.
TEST_F(PlayerTest, EventRewardsAndMoneyReplaceWhatTheyCarryAndNothingElse)
{
    PlayerInfo info;
    info.gold = 40;
    info.token = 3;
    info.inventory = {InvenSlot{101, 0, 3, kUndyedColor, 0, 4}};
    player.ApplyPlayerInfo(info);
    UserInfo account;
    account.id = 12;
    account.cash = 9;
    player.SetUserInfo(account);

    // A reward without slots (the inventory did not change) moves only the gold.
    ApplyEventReward(player, {}, 70);
    EXPECT_EQ(player.GetPlayerInfo().inventory, info.inventory);
    EXPECT_EQ(player.GetPlayerInfo().gold, 70);
    EXPECT_EQ(view.refreshes.back(), cPlayerView::kPartGold);

    const std::vector<InvenSlot> after = {InvenSlot{211, 0, 2, kUndyedColor, 0, 0}};
    ApplyEventReward(player, after, 80);
    EXPECT_EQ(player.GetPlayerInfo().inventory, after);
    EXPECT_EQ(player.GetPlayerInfo().gold, 80);

    // Gold and cash live in different records; the neighbours in both, such as token and account
    // id, must survive.
    ApplyEventMoney(player, 480, 15);
    EXPECT_EQ(player.GetPlayerInfo().gold, 480);
    EXPECT_EQ(player.GetPlayerInfo().inventory, after);
    EXPECT_EQ(player.GetPlayerInfo().token, 3);
    EXPECT_EQ(player.GetUserInfo().cash, 15);
    EXPECT_EQ(player.GetUserInfo().id, 12u);
}

// The two numbers fill the heading's placeholders in order, and the descriptions follow the body
// on lines of their own. Without descriptions the body gets no trailing line break.
TEST(LevelUpTextTest, ListsEachNewLevelsDescriptionUnderTheBody)
{
    const LevelUpText two = BuildLevelUpText(u"Level %d to %d!", u"Well done.", {u"Five", u"Six"}, 4, 6);
    EXPECT_EQ(two.heading, u"Level 4 to 6!");
    EXPECT_EQ(two.body, u"Well done.\n* Five\n* Six");
    const LevelUpText none = BuildLevelUpText(u"Up %d %d %d", u"Body", {}, 1, 2);
    EXPECT_EQ(none.heading, u"Up 1 2 0"); // further placeholders print 0
    EXPECT_EQ(none.body, u"Body");
}

} // namespace
} // namespace Lumra
