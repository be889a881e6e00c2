// Which faults of the screenshot checks lie so near their mark that another
// machine's rasteriser could put them either side: those fail no test, the
// rest fail until listed.

#include "ui/testkit/KnownShotFaults.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

struct ShotFaultMarkCase {
    const char* fault;
    bool near;
};

constexpr ShotFaultMarkCase kShotFaultMarkCases[] = {
    {"label 96x30 at (692,279) size 12: its ink reads 4.45:1 on what lies under it, short of 4.50:1", true},
    {"label 96x30 at (692,279) size 12: its ink reads 4.39:1 on what lies under it, short of 4.50:1", false},
    {"label 48x32 at (979,546) size 18: its ink is covered (15%)", true},
    {"label 48x32 at (979,546) size 18: its ink is covered (16%)", false},
    {"figure 240x520 at (200,328): more than half of it is covered (55%)", true},
    {"figure 240x520 at (200,328): more than half of it is covered (56%)", false},
    {"figure 240x520 at (200,328): more than half of it is covered (79%)", false},
    {"label 96x96 at (-65,864) size 11: its ink runs off the screen by 1 px", true},
    {"label 96x96 at (-65,864) size 11: its ink runs off the screen by 2 px", false},
    {"label 200x21 at (290,140) size 11: its ink (291,141)-(490,160) crosses its plate (290,140)-(489,160)", true},
    {"label 200x21 at (290,140) size 11: its ink (288,141)-(480,160) crosses its plate (290,140)-(489,160)", false},
    {"label 200x21 at (290,140) size 11: its ink (291,141)-(480,162) crosses its plate (290,140)-(489,160)", false},
    {"label 400x32 at (440,662) size 13: its ink runs past the edge of the plate under its middle (near its mark)",
     true},
    {"label 400x32 at (440,662) size 13: its ink runs past the edge of the plate under its middle", false},
    {"label 24x24 at (548,32) size 20: its ink is cut by its own box", false},
};

TEST(ShotFaultMark, OnlyAFaultWithinItsMarginIsNearItsMark)
{
    for (const ShotFaultMarkCase& c : kShotFaultMarkCases) {
        EXPECT_EQ(TestKit::IsNearItsMark(c.fault), c.near) << c.fault;
    }
}

} // namespace
} // namespace Lumra
