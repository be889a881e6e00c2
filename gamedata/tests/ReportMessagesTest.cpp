// The situation report's messages written and read back.
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using namespace MessageTest;

TEST(ReportMessages, RoundTrips)
{
    Msg::GetReportListAns report;
    report.lines = {{0, 90, 1800000, u"3 \uC9C0\uC5ED \uCC44\uC9D1 (Aria, Ember)"},
                    {1, 0xFFFFFFFFu, 0, u""},
                    {0, 5, 60000, u"quote ' and \\ kept"}};
    RunCases({
        RoundTrip("no body", Msg::GetReportListReq{}),
        RoundTrip("report", report),
        RoundTrip("empty report", Msg::GetReportListAns{}),
        CountTooLarge("line count", report, 0),
    });
    // A line's text must end inside the body.
    cStdPacket packet(Msg::GetReportListAns::kId);
    packet.WriteU32(1).WriteU8(0).WriteU32(1).WriteU32(2).WriteU16(u'a').WriteU16(u'b');
    Msg::GetReportListAns back;
    EXPECT_FALSE(back.Read(packet));
}

} // namespace
} // namespace Lumra
