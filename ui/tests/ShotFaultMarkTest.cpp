// Which faults of the screenshot checks lie so near their mark that another
// machine's rasteriser could put them either side: those fail no test, the
// rest fail until listed.

#include "ui/testkit/KnownShotFaults.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

// One fault message and whether it should count as near its mark. The message is the whole input,
// so the measure has to be read out of its wording.
struct ShotFaultMarkCase {
    const char* fault;
    bool near;
};

// The near cases are overruns of a single pixel. Ink ending at 490 against a plate ending at 489
// is 1 px over and near; ink starting at 288 against 290, or ending at 162 against 160, is 2 px
// over and not. Running past the plate under the label's middle by 1 px is near only when the
// message carries the "(near its mark)" note. A glyph cut by its own box states no measure and is
// never near.
constexpr ShotFaultMarkCase kShotFaultMarkCases[] = {
    // A contrast or a cover just past the check's own mark is a fault.
    {"label 96x30 at (692,279) size 12: its ink reads 4.49:1 on what lies under it, short of 4.50:1", false},
    {"label 96x30 at (692,279) size 12: its ink reads 4.45:1 on what lies under it, short of 4.50:1", false},
    {"label 96x30 at (692,279) size 26: its ink reads 2.99:1 on what lies under it, short of 3.00:1", false},
    {"label 96x30 at (692,279) size 12: its ink reads 4.39:1 on what lies under it, short of 4.50:1", false},
    {"label 48x32 at (979,546) size 18: its ink is covered (11%)", false},
    {"label 48x32 at (979,546) size 18: its ink is covered (15%)", false},
    {"figure 240x520 at (200,328): more than a fifth of it is covered (21%)", false},
    {"figure 240x520 at (200,328): more than a fifth of it is covered (25%)", false},
    {"figure 240x520 at (200,328): more than a fifth of it is covered (79%)", false},
    {"figure 240x520 at (200,328): its face is covered (25%)", false},
    {"label 96x96 at (-65,864) size 11: its ink runs off the screen by 1 px", true},
    {"label 96x96 at (-65,864) size 11: its ink runs off the screen by 2 px", false},
    {"label 200x21 at (290,140) size 11: its ink (291,141)-(490,160) crosses its plate (290,140)-(489,160)", true},
    {"label 200x21 at (290,140) size 11: its ink (288,141)-(480,160) crosses its plate (290,140)-(489,160)", false},
    {"label 200x21 at (290,140) size 11: its ink (291,141)-(480,162) crosses its plate (290,140)-(489,160)", false},
    {"label 400x32 at (440,662) size 13: its ink runs past the edge of the plate under its middle by 1 px (near its "
     "mark)",
     true},
    {"label 400x32 at (440,662) size 13: its ink runs past the edge of the plate under its middle by 1 px", false},
    {"label 24x24 at (548,32) size 20: its ink is cut by its own box", false},
};

TEST(ShotFaultMark, OnlyAFaultWithinItsMarginIsNearItsMark)
{
    for (const ShotFaultMarkCase& c : kShotFaultMarkCases) {
        // The message is streamed on failure because the rows differ by little more than a digit.
        EXPECT_EQ(TestKit::IsNearItsMark(c.fault), c.near) << c.fault;
    }
}

// A listed fault keeps its measure: the same label's fault passes while it
// measures no worse than listed (within its margin) and fails once it grows;
// another label or kind is never the listed one.
struct ShotFaultListedCase {
    // Short label for the failure output, where two nearly equal messages would be hard to tell
    // apart.
    const char* name;
    // The fault as it was noted down, whose measure sets the limit.
    const char* listed;
    // The fault as measured now, for the same label or, in the last two rows, for another label or
    // kind.
    const char* fault;
    // True when the listed entry covers the new fault, so that it should pass.
    bool known;
};

// Rows come as small and large changes of a measure. Ink 3 px past its plate covers 4 px but not
// 30; a contrast listed at 4.35 covers 4.27 but not 2.74, since for contrast lower is worse; a
// face covered 30% allows 33% but not 60%. For ink crossing a plate the measure is the distance
// between the rectangles: 492 against 489 is 3 px, and 520 is 31 px. A label moved by one pixel,
// from 820 to 821, is not matched even though its cover is smaller. Long messages are split into
// adjacent literals, so the space at each split must stay.
constexpr ShotFaultListedCase kShotFaultListedCases[] = {
    {"ink past its plate as listed",
     "label 96x96 at (820,864) size 9: its ink runs past the edge of the plate under "
     "its middle by 3 px",
     "label 96x96 at (820,864) size 9: its ink runs past the edge of the plate under its middle by 4 px", true},
    {"ink grown 30 px past its plate",
     "label 96x96 at (820,864) size 9: its ink runs past the edge of the plate "
     "under its middle by 3 px",
     "label 96x96 at (820,864) size 9: its ink runs past the edge of the plate under its middle by 30 px", false},
    {"a contrast as listed",
     "label 108x135 at (472,825) size 14: its ink reads 4.35:1 on what lies under it, short "
     "of 4.50:1",
     "label 108x135 at (472,825) size 14: its ink reads 4.27:1 on what lies under it, short of 4.50:1", true},
    {"a contrast fallen from its note",
     "label 108x135 at (472,825) size 14: its ink reads 4.35:1 on what lies "
     "under it, short of 4.50:1",
     "label 108x135 at (472,825) size 14: its ink reads 2.74:1 on what lies under it, short of 4.50:1", false},
    {"a cover grown", "label 48x32 at (979,546) size 18: its ink is covered (20%)",
     "label 48x32 at (979,546) size 18: its ink is covered (40%)", false},
    {"ink farther off the screen", "label 96x96 at (-65,864) size 11: its ink runs off the screen by 4 px",
     "label 96x96 at (-65,864) size 11: its ink runs off the screen by 9 px", false},
    {"ink farther across its plate",
     "label 200x21 at (290,140) size 11: its ink (291,141)-(492,160) crosses its plate (290,140)-(489,160)",
     "label 200x21 at (290,140) size 11: its ink (291,141)-(520,160) crosses its plate (290,140)-(489,160)", false},
    {"a figure covered more", "figure 240x520 at (200,328): more than a fifth of it is covered (30%)",
     "figure 240x520 at (200,328): more than a fifth of it is covered (60%)", false},
    {"a face covered more", "figure 240x520 at (200,328): its face is covered (30%)",
     "figure 240x520 at (200,328): its face is covered (60%)", false},
    {"a face as listed", "figure 240x520 at (200,328): its face is covered (30%)",
     "figure 240x520 at (200,328): its face is covered (33%)", true},
    {"a cut glyph as listed", "label 24x24 at (548,32) size 20: its ink is cut by its own box",
     "label 24x24 at (548,32) size 20: its ink is cut by its own box", true},
    {"another label", "label 96x96 at (820,864) size 9: its ink is covered (40%)",
     "label 96x96 at (821,864) size 9: its ink is covered (20%)", false},
    {"another kind", "label 96x96 at (820,864) size 9: its ink is covered (40%)",
     "label 96x96 at (820,864) size 9: its ink reads 4.00:1 on what lies under it, short of 4.50:1", false},
};

// Growth beyond the margin has to fail, or a listed entry would hide a fault that gets worse
// later.
TEST(ShotFaultMark, AListedFaultFailsOnceItGrowsPastItsMeasure)
{
    for (const ShotFaultListedCase& c : kShotFaultListedCases) {
        // The argument order matters: the listed message comes first and the current one second,
        // because the comparison allows for growth in one direction.
        EXPECT_EQ(TestKit::WithinListedShotFault(c.listed, c.fault), c.known) << c.name;
    }
}

} // namespace
} // namespace Lumra
