#include "framework/Log.h"

#include <gtest/gtest.h>

using namespace Lumra;

TEST(Log, SilentByDefaultAndFormatsForASink)
{
    cWin32Log log;
    EXPECT_EQ(log.GetLevel(), -1);
    EXPECT_TRUE(log.Write(kLogFail, u"cX::Y, nothing (%s)", u"z"));

    std::u16string line;
    log.SetSink([&](int, const std::u16string& l) { line = l; });
    log.Write(kLogFail, u"cX::Y, failed (%s) [socket : %d, user id : %u] 100%% %I64u %5.2f",
              "DB::Get", -3, 7u, 18446744073709551615ull, 1.5);
    EXPECT_EQ(line, u"cX::Y, failed (DB::Get) [socket : -3, user id : 7] 100% 18446744073709551615 1.5");
    log.Write(kLogFail, u"missing %d and %s", 1);
    EXPECT_EQ(line, u"missing 1 and %s");
}

TEST(Log, SetLevelLeavesTheProcessLocaleAlone)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    GetLog()->SetLevel(-1);
    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
    EXPECT_TRUE(GetLog()->SetDirectory("ignored"));
}
