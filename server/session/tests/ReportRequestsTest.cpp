/*
 * Exercises the gathering report through requests: gatherings are started by a request or written
 * straight into gather_state and gather_complete, then the report is asked for and its lines are
 * compared. The fixture reads the assistant's and the dragon's names from the loaded character
 * once, and the expected texts are built from them. Table dumps show that a report writes nothing,
 * and renamed tables show that it fails as a whole when one of them cannot be read.
 */
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/messages/OutingMessages.h"
#include "server/testkit/RequestTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace Lumra {
namespace {

constexpr std::uint32_t kReportDragon = 0;
constexpr std::uint16_t kReportMeadow = 1; // a region with gathering

class ReportRequests : public TestKit::cRequestTest {
protected:
    ReportRequests() : cRequestTest(u"Ember", 0) {}

    void SetUp() override
    {
        // The base set-up comes first because the lines below read the loaded character through
        // the inherited user.
        cRequestTest::SetUp();
        assistant = user->GetAssistantInfo().id;
        assistantName = cSingleTone<cGameManager>::GetInstance()->GetCharacterName(user->GetAssistantInfo().char_id);
        dragonName = user->FindDragonInfo(kReportDragon)->name;
        // "Unknown" is what the report prints for an assistant the character lacks, so a real name
        // equal to it would make the comparisons below meaningless.
        ASSERT_NE(assistantName, u"Unknown");
        ASSERT_FALSE(dragonName.empty());
    }

    Msg::GetReportListAns Report()
    {
        Msg::GetReportListAns report;
        EXPECT_TRUE(Answer(Request(Msg::GetReportListReq{}), report));
        return report;
    }
    void Gather()
    {
        Msg::SetGatherAns started;
        // The 30 is the length in minutes; the running line must report it as 30 * 60000 = 1800000
        // ms.
        ASSERT_TRUE(Answer(Request(Msg::SetGatherReq{assistant, kReportDragon, 30, kReportMeadow}), started));
    }
    std::string Key() const { return std::to_string(user->GetUserId()); }

    static std::u16string Line(std::uint16_t region, std::u16string_view assistant, std::u16string_view dragon)
    {
        std::u16string text;
        for (char c : std::to_string(region)) {
            // Decimal digits are ASCII, so widening each char gives the same character in UTF-16.
            text += static_cast<char16_t>(c);
        }
        return text + u" \uC9C0\uC5ED \uCC44\uC9D1 (" + std::u16string(assistant) + u", " + std::u16string(dragon) +
               u")";
    }

    // A finished gathering of `minutes` that began `agoSeconds` ago.
    void AddFinished(std::uint32_t id, std::uint32_t agoSeconds, std::uint32_t minutes, int received)
    {
        // The end is the start plus `minutes`: AddFinished(0, 7200, 60, 0) began two hours ago and
        // ended one hour ago. The region is fixed at 2, which the expected line relies on.
        Exec("insert into gather_complete values(" + Key() + ", 0, 0, " + std::to_string(assistant) + ", " +
             std::to_string(kReportDragon) + ", 2, " + std::to_string(id) + ", datetime('now','localtime','-" +
             std::to_string(agoSeconds) + " seconds'), datetime('now','localtime','-" + std::to_string(agoSeconds) +
             " seconds','+" + std::to_string(minutes) + " minutes'), " + std::to_string(received) + ", null);");
    }

    std::uint8_t assistant = 0;
    std::u16string assistantName;
    std::u16string dragonName;
};

TEST_F(ReportRequests, NoGatheringsGiveAnEmptyReport)
{
    EXPECT_TRUE(Report().lines.empty());
}

TEST_F(ReportRequests, RunningAndUnreceivedGatheringsAreListedInOrder)
{
    // A gathering sent out through its request, begun ten minutes ago.
    Gather();
    Exec("update gather_state set start_time = datetime('now','localtime','-600 seconds') where user_id = " + Key() +
         ";");
    AddFinished(0, 7200, 60, 0);
    AddFinished(1, 9000, 45, 1); // received: no longer reported
    // Taken once all rows are in place, so the comparison at the end covers the report request
    // alone.
    const std::string before = Dump({"gather_state", "gather_complete", "gather_items"});

    const Msg::GetReportListAns report = Report();
    ASSERT_EQ(report.lines.size(), 2u);
    const Msg::ReportLine& running = report.lines[0];
    EXPECT_EQ(running.done, 0);
    EXPECT_GE(running.elapsed_seconds, 600u);
    EXPECT_LE(running.elapsed_seconds, 602u); // the clock may tick on during the test
    EXPECT_EQ(running.period_ms, 30u * 60000u);
    EXPECT_EQ(running.text, Line(kReportMeadow, assistantName, dragonName));
    const Msg::ReportLine& finished = report.lines[1];
    EXPECT_EQ(finished.done, 1);
    // Elapsed time counts from the start and is not capped at the period: 7200 seconds here
    // against a period of 3600.
    EXPECT_GE(finished.elapsed_seconds, 7200u);
    EXPECT_LE(finished.elapsed_seconds, 7202u);
    EXPECT_EQ(finished.period_ms, 60u * 60000u);
    EXPECT_EQ(finished.text, Line(2, assistantName, dragonName));
    // Nothing is written.
    EXPECT_EQ(Dump({"gather_state", "gather_complete", "gather_items"}), before);
}

TEST_F(ReportRequests, AnAssistantOrDragonNotTheCharactersIsNamedAsSuch)
{
    // Rows the character does not hold any more: an assistant id it has not
    // and a dragon no longer in its list.
    Exec("insert into gather_state values(" + Key() + ", 0, 0, 7, 4242, 3, datetime('now','localtime'), 15);");
    const Msg::GetReportListAns report = Report();
    ASSERT_EQ(report.lines.size(), 1u);
    // The line is still reported, with a placeholder for the assistant and an empty dragon name,
    // instead of being dropped.
    EXPECT_EQ(report.lines[0].text, Line(3, u"Unknown", u""));
    EXPECT_EQ(report.lines[0].period_ms, 15u * 60000u);
}

TEST_F(ReportRequests, AnUnreadableStateRefusesTheWholeReport)
{
    Gather();
    for (const char* table : {"gather_state", "gather_complete", "making_item_state", "assistant_cure_state",
                              "dragon_cure_state", "assistant_info", "dragon_info"}) {
        SCOPED_TRACE(table);
        const std::string kept = std::string(table) + "_kept";
        // Renaming makes queries on the table fail while its rows survive, and renaming it back
        // readies the next round.
        Exec("alter table " + std::string(table) + " rename to " + kept + ";");
        EXPECT_EQ(Refusal(Request(Msg::GetReportListReq{})), eBRPE_PROCESS_ERROR);
        Exec("alter table " + kept + " rename to " + table + ";");
    }
    EXPECT_EQ(Report().lines.size(), 1u);
}

} // namespace
} // namespace Lumra
