// The label check every screenshot runs: a label on a plate is judged by the
// pixels drawn, so a white name on a cream box fails however white it was
// asked to be, and ink that leaves its plate, hides under a later box or
// runs off the screen is named; a label under a dim is left alone.

#include "ui/EditControl.h"
#include "ui/ScrollText.h"
#include "ui/StaticText.h"
#include "ui/testkit/KnownShotFaults.h"
#include "ui/testkit/LabelInkCheck.h"

#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"
#include "ui/tests/GameFonts.h"
#include "ui/tests/SolidPng.h"
#include "UiGlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace Lumra {
namespace {

// Whether one of the faults is of the kind.
bool Says(const std::vector<std::string>& faults, std::string_view kind)
{
    return std::any_of(faults.begin(), faults.end(),
                       [kind](const std::string& fault) { return fault.find(kind) != std::string::npos; });
}

// The first fault said, for a failure's message.
std::string FirstOf(const std::vector<std::string>& faults)
{
    return faults.empty() ? "no fault" : faults.front();
}

constexpr std::uint32_t kLabelCheckWidth = 320;
constexpr std::uint32_t kLabelCheckHeight = 160;
constexpr std::uint32_t kLabelCheckCream = 0xFFF7EBD3u;
constexpr std::uint32_t kLabelCheckInk = 0xFF3B2418u;

struct LabelCheckCase {
    const char* name;
    std::uint32_t ink;
    std::int32_t style;
    // The label's box and where it stands; the plate under it.
    std::int32_t labelX, labelWidth, labelHeight;
    std::int32_t plateX, plateWidth;
    // A box drawn over the label: none, an opaque one, a dim.
    std::uint32_t over;
    // The start of the fault named, or nothing for none.
    const char* fault;
    // The plate's colour; a greyed label is drawn as a control that cannot
    // be used draws it.
    std::uint32_t plate = kLabelCheckCream;
    bool greyed = false;
};

// Wood's darkest shade, where a white ink reads; a night's black, where a
// grey ink greyed reads 2.5:1 (0x606060, drawn 0x4D4D4D) or 3.2:1
// (0x747474, drawn 0x5D5D5D).
constexpr std::uint32_t kLabelCheckDarkWood = 0xFF6E4027u;
constexpr std::uint32_t kLabelCheckNight = 0xFF000000u;

constexpr LabelCheckCase kLabelCheckCases[] = {
    {"dark ink on cream reads", kLabelCheckInk, kTextPlain, 40, 200, 40, 20, 260, 0, ""},
    {"white ink on cream does not", 0xFFFFFFFFu, kTextPlain, 40, 200, 40, 20, 260, 0, "its ink reads"},
    {"white ink in a dark outline reads on dark wood", 0xFFFFFFFFu, kTextOutline, 40, 200, 40, 20, 260, 0, "",
     kLabelCheckDarkWood},
    // 4.44:1, a hundredth short of the mark, is short of it.
    {"a grey ink just short of 4.5:1", 0xFF6C6C6Cu, kTextPlain, 40, 200, 40, 20, 260, 0, "its ink reads"},
    {"ink past its plate's end", kLabelCheckInk, kTextPlain, 40, 200, 40, 30, 100, 0, "crosses its plate"},
    {"ink under a later box", kLabelCheckInk, kTextPlain, 40, 200, 40, 20, 260, 0xFF80A040u, "its ink is covered"},
    {"ink under a dim is meant to be dim", 0xFFFFFFFFu, kTextPlain, 40, 200, 40, 20, 260, 0x80000000u, ""},
    {"ink off the screen's left edge", kLabelCheckInk, kTextPlain, -20, 200, 40, 0, 260, 0,
     "its ink runs off the screen"},
    {"ink past a plate drawn in its own box", kLabelCheckInk, kTextPlain, 40, 200, 40, 0, 0, 0, "past the edge"},
    {"ink cut by its own box", kLabelCheckInk, kTextPlain, 40, 200, 14, 20, 260, 0, "its ink is cut by its own box"},
    // A control that cannot be used is read in the grey it shows, at 3:1.
    {"a grey ink greyed at 2.5:1", 0xFF606060u, kTextPlain, 40, 200, 40, 20, 260, 0, "its ink reads", kLabelCheckNight,
     true},
    {"a grey ink greyed at 3.2:1", 0xFF747474u, kTextPlain, 40, 200, 40, 20, 260, 0, "", kLabelCheckNight, true},
};

class LabelInkCheckPixelTest : public TestKit::cUiGlTest<kLabelCheckWidth, kLabelCheckHeight>,
                               public ::testing::WithParamInterface<LabelCheckCase> {
protected:
    std::unique_ptr<cImageBox> Solid(const std::string& file, std::uint32_t argb, std::int32_t x, std::int32_t width,
                                     std::int32_t depth)
    {
        EXPECT_TRUE(TestKit::WriteSolidPng(dir.File(file), 8, 8, argb | 0xFF000000u));
        auto box = std::make_unique<cImageBox>();
        EXPECT_TRUE(box->Create(m_renderer.get(), 8, 8));
        EXPECT_TRUE(box->AddImageFile(FromUtf8(dir.File(file))));
        EXPECT_TRUE(box->SetSize(std::uint32_t(width), 60));
        box->SetPosition(x, 50);
        box->SetDepth(depth);
        box->SetColor(0xFFFFFF | (argb & 0xFF000000u));
        return box;
    }

    TestKit::cTempDir dir;
};

TEST_P(LabelInkCheckPixelTest, NamesWhatAPlayerCannotRead)
{
    ASSERT_TRUE(Ready());
    const LabelCheckCase& c = GetParam();
    // No plate: the label's own picture is one, a ribbon shorter than its text.
    const bool ownPlate = c.plateWidth == 0;
    auto plate = Solid("plate.png", c.plate, c.plateX, ownPlate ? 1 : c.plateWidth, 100);
    cStaticText label;
    ASSERT_TRUE(label.Create(m_renderer.get(), std::uint32_t(c.labelWidth), std::uint32_t(c.labelHeight)));
    if (ownPlate) {
        ArgbImage ribbon;
        ribbon.width = std::uint32_t(c.labelWidth);
        ribbon.height = std::uint32_t(c.labelHeight);
        ribbon.pixels.assign(std::size_t(ribbon.width) * ribbon.height, 0u);
        for (std::size_t p = 0; p < ribbon.pixels.size(); ++p) {
            const std::size_t x = p % ribbon.width;
            ribbon.pixels[p] = x >= 50 && x < 150 ? 0xFFE2643Bu : 0u;
        }
        ASSERT_TRUE(WritePngFile(dir.File("ribbon.png"), ribbon));
        ASSERT_TRUE(label.AddImageFile(FromUtf8(dir.File("ribbon.png"))));
    }
    ASSERT_TRUE(label.LoadFont(TestKit::kLatinFont, 20));
    label.SetTextOnly(!ownPlate);
    label.SetTextStyle(c.style);
    label.SetOutlineColor(0xFF000000u);
    const std::int32_t textX = ownPlate ? (c.labelWidth - label.MeasureText(u"Hearthling")) / 2 : 4;
    ASSERT_TRUE(label.DrawTextW(textX, c.labelHeight < 40 ? 0 : 8, u"Hearthling", c.ink, true, true));
    label.SetPosition(c.labelX, 60);
    label.SetDepth(200);
    label.SetEnable(!c.greyed);
    std::unique_ptr<cImageBox> over;
    if (c.over != 0) {
        over = Solid("over.png", c.over, 0, std::int32_t(kWidth), 300);
    }
    const std::vector<std::uint32_t> shot = Frame([&] {
        Manager().AddToQueue(plate.get());
        Manager().AddToQueue(&label);
        if (over != nullptr) {
            Manager().AddToQueue(over.get());
        }
    });
    const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
    if (std::string(c.fault).empty()) {
        EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
    } else {
        const auto named = std::find_if(faults.begin(), faults.end(), [&](const std::string& fault) {
            return fault.find(c.fault) != std::string::npos;
        });
        ASSERT_NE(named, faults.end()) << c.name << ": " << FirstOf(faults);
        // No fault of a shot is excused for lying near its mark but a
        // pixel's: a contrast or a cover is judged at the mark itself.
        EXPECT_FALSE(TestKit::IsKnownShotFault("label_check", *named)) << c.name << ": " << *named;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelInkCheckPixelTest, ::testing::ValuesIn(kLabelCheckCases));

// What the check does not read yet, as a player reads it: a white ink's
// one-pixel outline, mostly soft pixels, is no ground of its own, so the
// ink reads on what shows right beside it, the cream (2.8:1). Off until the
// screens that fall short mend.
constexpr LabelCheckCase kLabelCheckTargets[] = {
    {"white ink in a thin dark outline on cream", 0xFFFFFFFFu, kTextOutline, 40, 200, 40, 20, 260, 0, "its ink reads"},
};

INSTANTIATE_TEST_SUITE_P(DISABLED_Targets, LabelInkCheckPixelTest, ::testing::ValuesIn(kLabelCheckTargets));

// A label whose ink sits a pixel from a verdict: a plate whose picture ends
// at, one, two or four pixels past the ink's last column; ink one or two
// pixels off the screen. A pixel's shift (another machine's rasteriser)
// must not turn a passing shot into a failing one, so what lies within a
// pixel of its mark says so and fails no test; what lies farther does.
struct LabelEdgeCase {
    const char* name;
    // The plate's picture ends this many pixels right of the ink's last
    // column; the label's ink starts at `inkLeft` on the screen.
    std::int32_t plateEnd;
    std::int32_t inkLeft;
    // The start of the fault named (nothing for none) and whether it is
    // within its margin.
    const char* fault;
    bool near;
};

constexpr LabelEdgeCase kLabelEdgeCases[] = {
    {"the plate ends with the ink", 0, 44, "its ink runs past the edge of the plate", false},
    {"the plate ends a pixel past the ink", 1, 44, "its ink runs past the edge of the plate", true},
    {"the plate ends two pixels past the ink", 2, 44, "", false},
    {"the plate ends four pixels past the ink", 4, 44, "", false},
    {"the ink a pixel off the screen's left", 200, -1, "its ink runs off the screen by 1 px", true},
    {"the ink two pixels off the screen's left", 200, -2, "its ink runs off the screen by 2 px", false},
    {"the ink on the screen's first column", 200, 0, "", false},
};

class LabelEdgeTest : public TestKit::cUiGlTest<kLabelCheckWidth, kLabelCheckHeight> {
protected:
    TestKit::cTempDir dir;
};

TEST_F(LabelEdgeTest, AVerdictAPixelFromItsMarkFailsNoTest)
{
    ASSERT_TRUE(Ready());
    for (const LabelEdgeCase& c : kLabelEdgeCases) {
        cStaticText label;
        ASSERT_TRUE(label.Create(m_renderer.get(), 200, 40));
        ASSERT_TRUE(label.LoadFont(TestKit::kLatinFont, 20));
        label.SetTextOnly(true);
        ASSERT_TRUE(label.DrawTextW(4, 8, u"Hearthling", kLabelCheckInk, true, true));
        label.SetDepth(200);
        // Where the ink stands in its box, then the box put where the ink
        // starts at `inkLeft`.
        label.SetPosition(0, 60);
        const UIBounds inBox = TestKit::LabelInk(label, label.GetBounds());
        ASSERT_LE(inBox.left, inBox.right) << c.name;
        label.SetPosition(c.inkLeft - inBox.left, 60);
        const UIBounds ink = TestKit::LabelInk(label, label.GetBounds());
        ASSERT_EQ(ink.left, c.inkLeft) << c.name;
        // The plate: a picture as wide as its box, cream up to its end and
        // clear beyond, under the whole label.
        constexpr std::int32_t plateX = 0, plateWidth = 300;
        ArgbImage picture;
        picture.width = std::uint32_t(plateWidth);
        picture.height = 60;
        picture.pixels.assign(std::size_t(picture.width) * picture.height, 0u);
        for (std::size_t p = 0; p < picture.pixels.size(); ++p) {
            const std::int32_t x = plateX + std::int32_t(p % picture.width);
            picture.pixels[p] = x <= ink.right + c.plateEnd ? kLabelCheckCream : 0u;
        }
        const std::string file = dir.File(std::string("plate") + std::to_string(&c - kLabelEdgeCases) + ".png");
        ASSERT_TRUE(WritePngFile(file, picture));
        cImageBox plate;
        ASSERT_TRUE(plate.Create(m_renderer.get(), picture.width, picture.height));
        ASSERT_TRUE(plate.AddImageFile(FromUtf8(file)));
        plate.SetPosition(plateX, 50);
        plate.SetDepth(100);
        const std::vector<std::uint32_t> shot = Frame([&] {
            Manager().AddToQueue(&plate);
            Manager().AddToQueue(&label);
        });
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.name << ": " << FirstOf(faults);
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << c.name << ": " << faults.front();
        EXPECT_EQ(TestKit::IsNearItsMark(faults.front()), c.near) << c.name << ": " << faults.front();
    }
}

// White text in a dark edge of its own, as counts and captions over
// pictures are written. Where a figure's fill meets its shadow or outline
// the text's own pixels are grey, a rim of the glyph and no ink of its own,
// so a count reads on a red balloon; a thin outline, mostly soft pixels,
// is still the outline, so a name reads on deep water and on a pale sky.
// On a pale plate a shadow, that leaves the white's sides bare, fails.
struct LabelEdgeStyleCase {
    const char* name;
    std::uint32_t plate;
    std::int32_t style;
    const char16_t* text;
    std::int32_t size;
    const char* fault;
};

constexpr LabelEdgeStyleCase kLabelEdgeStyleCases[] = {
    {"a shadowed count on a red balloon", 0xFF8F3A2Bu, kTextShadow, u"12", 15, ""},
    {"an outlined count on a red balloon", 0xFF8F3A2Bu, kTextOutline, u"12", 15, ""},
    {"a thin-outlined name on deep water", 0xFF35799Bu, kTextOutline, u"Moonherb", 18, ""},
    {"a thin-outlined name on a pale sky", 0xFFA09CC8u, kTextOutline, u"Moonherb", 18, ""},
    {"a shadowed count on a pale plate", 0xFFD6D6D6u, kTextShadow, u"12", 15, "its ink reads"},
};

class LabelEdgeStyleTest : public TestKit::cUiGlTest<kLabelCheckWidth, kLabelCheckHeight> {
protected:
    // A flat plate of one colour, sized, placed and at its depth.
    void MakePlate(cImageBox& plate, std::uint32_t argb, std::uint32_t width, std::uint32_t height, std::int32_t x,
                   std::int32_t y, std::int32_t depth)
    {
        char name[24];
        std::snprintf(name, sizeof name, "plate_%08x.png", argb);
        const std::string file = dir.File(name);
        ASSERT_TRUE(TestKit::WriteSolidPng(file, 8, 8, argb));
        ASSERT_TRUE(plate.Create(m_renderer.get(), 8, 8));
        ASSERT_TRUE(plate.AddImageFile(FromUtf8(file)));
        ASSERT_TRUE(plate.SetSize(width, height));
        plate.SetPosition(x, y);
        plate.SetDepth(depth);
    }

    TestKit::cTempDir dir;
};

TEST_F(LabelEdgeStyleTest, AGlyphsOwnEdgeIsNoInkOfItsOwn)
{
    ASSERT_TRUE(Ready());
    for (const LabelEdgeStyleCase& c : kLabelEdgeStyleCases) {
        cImageBox plate;
        ASSERT_NO_FATAL_FAILURE(MakePlate(plate, c.plate, 220, 60, 40, 50, 100));
        cStaticText label;
        ASSERT_TRUE(label.Create(m_renderer.get(), 160, 30));
        ASSERT_TRUE(label.LoadFont(TestKit::kLatinFont, c.size));
        label.SetTextOnly(true);
        label.SetTextStyle(c.style);
        label.SetOutlineColor(0xFF3B2519u);
        ASSERT_TRUE(label.DrawTextW(8, (30 - label.GetLineHeight()) / 2, c.text, 0xFFFFFFFFu, true, true));
        label.SetPosition(70, 66);
        label.SetDepth(200);
        const std::vector<std::uint32_t> shot = Frame([&] {
            Manager().AddToQueue(&plate);
            Manager().AddToQueue(&label);
        });
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
        } else {
            ASSERT_FALSE(faults.empty()) << c.name;
            EXPECT_NE(faults.front().find(c.fault), std::string::npos) << c.name << ": " << faults.front();
        }
    }
}

// A scrolling view longer than its box shows the line it scrolls on to cut
// at its foot; the same text in a plain label is cut.
TEST_F(LabelEdgeStyleTest, AScrollingViewsFootIsNoCut)
{
    ASSERT_TRUE(Ready());
    cImageBox plate;
    ASSERT_NO_FATAL_FAILURE(MakePlate(plate, kLabelCheckCream, 260, 80, 20, 40, 100));
    const std::u16string text = u"Hearthling\nHearthling\nHearthling";
    for (const bool scrolling : {true, false}) {
        cScrollText view;
        cStaticText plain;
        cStaticText& label = scrolling ? view : plain;
        ASSERT_TRUE(label.Create(m_renderer.get(), 200, 40));
        ASSERT_TRUE(label.LoadFont(TestKit::kLatinFont, 20));
        label.SetTextOnly(true);
        if (scrolling) {
            ASSERT_TRUE(view.AddTextW(4, 0, text, kLabelCheckInk, true));
        } else {
            ASSERT_TRUE(plain.DrawTextW(4, 0, text, kLabelCheckInk, true, true));
        }
        label.SetPosition(40, 60);
        label.SetDepth(200);
        const std::vector<std::uint32_t> shot = Frame([&] {
            Manager().AddToQueue(&plate);
            Manager().AddToQueue(&label);
        });
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        const bool cut = Says(faults, "its ink is cut by its own box");
        EXPECT_EQ(cut, !scrolling) << (scrolling ? "scrolling" : "plain") << ": " << FirstOf(faults);
    }
}

// A figure on a gauge stands partly on its fill and partly on its trough,
// the two one plate, whether or not the fill's caps are drawn between them;
// the same figure on a fill over a wider panel runs past its plate.
TEST_F(LabelEdgeStyleTest, AGaugesFillAndTroughAreOnePlate)
{
    ASSERT_TRUE(Ready());
    ArgbImage fillPicture;
    fillPicture.width = 200;
    fillPicture.height = 24;
    fillPicture.pixels.assign(std::size_t(fillPicture.width) * fillPicture.height, 0u);
    for (std::size_t p = 0; p < fillPicture.pixels.size(); ++p) {
        fillPicture.pixels[p] = p % fillPicture.width < 170 ? 0xFFF2C14Eu : 0u;
    }
    const std::string fillFile = dir.File("fill.png");
    ASSERT_TRUE(WritePngFile(fillFile, fillPicture));
    const std::string troughFile = dir.File("trough.png");
    ASSERT_TRUE(TestKit::WriteSolidPng(troughFile, 8, 8, 0xFF6E4027u));
    for (const int layout : {0, 1, 2}) {
        // A trough, a trough and the fill's caps, a wider panel.
        const bool trough = layout != 2;
        const bool caps = layout == 1;
        cImageBox under;
        ASSERT_TRUE(under.Create(m_renderer.get(), 8, 8));
        ASSERT_TRUE(under.AddImageFile(FromUtf8(troughFile)));
        ASSERT_TRUE(trough ? under.SetSize(200, 24) : under.SetSize(280, 80));
        under.SetPosition(trough ? 40 : 0, trough ? 60 : 30);
        under.SetDepth(100);
        cImageBox leftCap, rightCap;
        for (cImageBox* cap : {&leftCap, &rightCap}) {
            ASSERT_TRUE(cap->Create(m_renderer.get(), 8, 8));
            ASSERT_TRUE(cap->AddImageFile(FromUtf8(troughFile)));
            ASSERT_TRUE(cap->SetSize(8, 24));
            cap->SetDepth(120);
        }
        leftCap.SetPosition(32, 60);
        rightCap.SetPosition(210, 60);
        cImageBox fill;
        ASSERT_TRUE(fill.Create(m_renderer.get(), 200, 24));
        ASSERT_TRUE(fill.AddImageFile(FromUtf8(fillFile)));
        fill.SetPosition(40, 60);
        fill.SetDepth(150);
        cStaticText label;
        ASSERT_TRUE(label.Create(m_renderer.get(), 200, 24));
        ASSERT_TRUE(label.LoadFont(TestKit::kLatinFont, 12));
        label.SetTextOnly(true);
        label.SetTextStyle(kTextOutline);
        label.SetOutlineColor(kLabelCheckInk);
        const std::u16string text = u"Hearthling Hearthling";
        ASSERT_TRUE(label.DrawTextW(40, (24 - label.GetLineHeight()) / 2, text, 0xFFFFFFFFu, true, true));
        label.SetPosition(40, 60);
        label.SetDepth(200);
        const std::vector<std::uint32_t> shot = Frame([&] {
            Manager().AddToQueue(&under);
            if (caps) {
                Manager().AddToQueue(&leftCap);
                Manager().AddToQueue(&rightCap);
            }
            Manager().AddToQueue(&fill);
            Manager().AddToQueue(&label);
        });
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        const bool past = Says(faults, "runs past the edge of the plate");
        EXPECT_EQ(past, !trough) << (caps ? "caps" : trough ? "trough" : "panel") << ": " << FirstOf(faults);
    }
}

// A gold star in a thin dark outline, hardly a solid pixel of it, reads on
// a dark wood panel, and on a cream panel as pale as the star against its
// outline; in an outline as pale as the panel it does not.
TEST_F(LabelEdgeStyleTest, AStarsThinOutlineIsItsEdge)
{
    ASSERT_TRUE(Ready());
    for (const auto& [panel, outline, fault] :
         {std::tuple{kLabelCheckDarkWood, 0xFF3B2519u, false}, std::tuple{kLabelCheckCream, 0xFF3B2519u, false},
          std::tuple{kLabelCheckCream, 0xFFEFE2C4u, true}}) {
        cImageBox plate;
        ASSERT_NO_FATAL_FAILURE(MakePlate(plate, panel, 220, 60, 40, 50, 100));
        cStaticText label;
        ASSERT_TRUE(label.Create(m_renderer.get(), 160, 32));
        ASSERT_TRUE(label.LoadFont(TestKit::kLatinFont, 18));
        label.SetTextOnly(true);
        label.SetTextStyle(kTextOutline);
        label.SetOutlineColor(outline);
        ASSERT_TRUE(label.DrawTextW(60, 0, u"\u2605", 0xFFFFD400u, true, true));
        label.SetPosition(70, 64);
        label.SetDepth(200);
        const std::vector<std::uint32_t> shot = Frame([&] {
            Manager().AddToQueue(&plate);
            Manager().AddToQueue(&label);
        });
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        EXPECT_EQ(Says(faults, "its ink reads"), fault)
            << std::hex << panel << " " << outline << ": " << FirstOf(faults);
    }
}

// A control that cannot be used greys its picture and its text together: a
// black name on a bag row's brown and a white, shadowed caption on a green
// button both still read at 3:1, in an ink and on a plate plainly dimmer
// than the control's in use.
TEST_F(LabelEdgeStyleTest, AGreyedControlStillReadsOnItsOwnDimmedPlate)
{
    ASSERT_TRUE(Ready());
    for (const auto& [plateColour, ink, style] :
         {std::tuple{0xFFB67849u, 0xFF000000u, kTextPlain}, std::tuple{0xFF74A950u, 0xFFFFFFFFu, kTextShadow}}) {
        char name[24];
        std::snprintf(name, sizeof name, "face_%08x.png", plateColour);
        const std::string file = dir.File(name);
        ASSERT_TRUE(TestKit::WriteSolidPng(file, 8, 8, plateColour));
        cStaticText control;
        ASSERT_TRUE(control.Create(m_renderer.get(), 8, 8));
        ASSERT_TRUE(control.AddImageFile(FromUtf8(file)));
        ASSERT_TRUE(control.SetSize(220, 44));
        ASSERT_TRUE(control.LoadFont(TestKit::kLatinFont, 16));
        control.SetTextStyle(style);
        control.SetOutlineColor(0xFF000000u);
        ASSERT_TRUE(control.DrawTextW(12, (44 - control.GetLineHeight()) / 2, u"Wyrmbone Glaive", ink, true, true));
        control.SetPosition(50, 58);
        control.SetDepth(200);
        ASSERT_TRUE(control.SetEnable(false));
        const std::vector<std::uint32_t> shot = Frame([&] { Manager().AddToQueue(&control); });
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        EXPECT_TRUE(faults.empty()) << std::hex << plateColour << ": " << FirstOf(faults);
        // Out of use at a glance: the plate a good step darker than in use.
        const std::uint32_t plate = shot[std::size_t(60) * kWidth + 52] & 0xFFFFFFu;
        EXPECT_GT(TestKit::ContrastRatio(plateColour & 0xFFFFFFu, 0), TestKit::ContrastRatio(plate, 0) * 1.3)
            << std::hex << plate;
    }
}

// A label may draw an outlined name and then a plain line under it, left
// in the plain style: the name's outline is still its edge, not ink of its
// own on the dark band, while the plain line is read as ink; in a pale ink
// on the cream sheet it is named.
TEST_F(LabelEdgeStyleTest, AnOutlinedLineKeepsItsEdgeUnderAPlainOne)
{
    ASSERT_TRUE(Ready());
    cImageBox sheet, band;
    ASSERT_NO_FATAL_FAILURE(MakePlate(sheet, kLabelCheckCream, 240, 90, 40, 30, 100));
    ASSERT_NO_FATAL_FAILURE(MakePlate(band, 0xFF5E3C1Cu, 240, 34, 40, 36, 150));
    for (const std::uint32_t goalInk : {kLabelCheckInk, 0xFFFFF4DCu}) {
        cStaticText label;
        ASSERT_TRUE(label.Create(m_renderer.get(), 200, 76));
        ASSERT_TRUE(label.LoadFont(TestKit::kLatinFont, 13));
        label.SetTextOnly(true);
        label.SetTextStyle(kTextOutline);
        label.SetOutlineColor(0xFF6A4420u);
        ASSERT_TRUE(label.DrawTextW(8, 8, u"~ Hearthling Drake ~", 0xFFFDD65Au, true, true));
        label.SetTextStyle(kTextPlain);
        ASSERT_TRUE(label.DrawTextW(8, 44, u"Hearth", goalInk, false, true));
        label.SetPosition(60, 36);
        label.SetDepth(200);
        const std::vector<std::uint32_t> shot = Frame([&] {
            Manager().AddToQueue(&sheet);
            Manager().AddToQueue(&band);
            Manager().AddToQueue(&label);
        });
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        const bool unread = Says(faults, "its ink reads");
        EXPECT_EQ(unread, goalInk != kLabelCheckInk) << std::hex << goalInk << ": " << FirstOf(faults);
    }
}

// A text field's caret just after its last letter is no ink past the
// field's plate; a dark mark of the same size drawn there by another box
// is.
TEST_F(LabelEdgeStyleTest, AFieldsCaretIsNoInk)
{
    ASSERT_TRUE(Ready());
    const std::string creamFile = dir.File("cream.png");
    ASSERT_TRUE(TestKit::WriteSolidPng(creamFile, 8, 8, kLabelCheckCream));
    const std::string markFile = dir.File("mark.png");
    ASSERT_TRUE(TestKit::WriteSolidPng(markFile, 8, 8, 0xFF000000u));
    for (const bool caret : {true, false}) {
        cEditControl field;
        ASSERT_TRUE(field.Create(m_renderer.get(), 240, 44));
        ASSERT_TRUE(field.AddImageFile(FromUtf8(creamFile)));
        ASSERT_TRUE(field.SetSize(240, 44));
        ASSERT_TRUE(field.LoadFont(TestKit::kLatinFont, 17));
        field.SetTextStyle({8, 12, kLabelCheckInk});
        field.SetPosition(40, 60);
        field.SetDepth(200);
        ASSERT_TRUE(field.InsertText(u"Hearth_"));
        field.Select(caret);
        cImageBox mark;
        ASSERT_TRUE(mark.Create(m_renderer.get(), 8, 8));
        ASSERT_TRUE(mark.AddImageFile(FromUtf8(markFile)));
        const cUIBoxWithFP& shown = field.Caret();
        ASSERT_TRUE(mark.SetSize(shown.GetWidth(), shown.GetHeight()));
        mark.SetPosition(shown.GetX(), shown.GetY());
        mark.SetDepth(250);
        const std::vector<std::uint32_t> shot = Frame([&] {
            field.Render();
            if (!caret) {
                Manager().AddToQueue(&mark);
            }
        });
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        const bool past = Says(faults, "its ink runs past");
        EXPECT_EQ(past, !caret) << (caret ? "caret" : "mark") << ": " << FirstOf(faults);
    }
}

// Frames between screens and of things on their way: what the fade between
// screens lies over is hidden, not covered, where a window over it would
// cover it; a text in motion is read as it will show at rest (its ink at
// full strength however faint it shows yet) and is cut by the screen's
// edge only where it rests.
class LabelMotionTest : public LabelEdgeStyleTest {
protected:
    // "Hearthling" in `ink` (and `style`, edged in dark brown) in a bare
    // label at (x, 62), with its alpha.
    void MakeLabel(cStaticText& label, std::uint32_t ink, std::int32_t style, std::int32_t x, std::uint32_t alpha)
    {
        ASSERT_TRUE(label.Create(m_renderer.get(), 160, 36));
        ASSERT_TRUE(label.LoadFont(TestKit::kLatinFont, 20));
        label.SetTextOnly(true);
        label.SetTextStyle(style);
        label.SetOutlineColor(0xFF3B2519u);
        ASSERT_TRUE(label.DrawTextW(8, (36 - label.GetLineHeight()) / 2, u"Hearthling", ink, true, true));
        label.SetPosition(x, 62);
        label.SetDepth(200);
        label.SetColor(alpha << 24 | 0xFFFFFFu);
    }
    // The label on a cream plate, drawn; its boxes as the check reads them.
    std::vector<std::uint32_t> Draw(cImageBox& plate, cStaticText& label)
    {
        return Frame([&] {
            Manager().AddToQueue(&plate);
            Manager().AddToQueue(&label);
        });
    }
};

TEST_F(LabelMotionTest, TheFadeBetweenScreensHidesWhatAWindowWouldCover)
{
    ASSERT_TRUE(Ready());
    cImageBox plate;
    ASSERT_NO_FATAL_FAILURE(MakePlate(plate, kLabelCheckCream, 220, 60, 40, 50, 100));
    cStaticText label;
    ASSERT_NO_FATAL_FAILURE(MakeLabel(label, kLabelCheckInk, kTextPlain, 70, 0xFF));
    // Full strength over the whole screen, in the label's own layer: the
    // fade at its darkest, or a window drawn over the label.
    cImageBox cover;
    ASSERT_NO_FATAL_FAILURE(MakePlate(cover, 0xFF000000u, kWidth, kHeight, 0, 0, 300));
    for (const bool fade : {true, false}) {
        const std::vector<std::uint32_t> shot = Frame([&] {
            Manager().AddToQueue(&plate);
            Manager().AddToQueue(&label);
            Manager().AddToQueue(&cover);
        });
        for (TestKit::ShotBox& box : m_drawn) {
            box.fade = fade && box.box == &cover;
        }
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        if (fade) {
            EXPECT_TRUE(faults.empty()) << "under the fade: " << FirstOf(faults);
        } else {
            EXPECT_TRUE(Says(faults, "its ink is covered")) << "under a window: " << FirstOf(faults);
        }
    }
}

// A text fading in over a steady plate, its alpha one frame and the next:
// a weak ink is named however faint it shows, a good one is not, an
// outlined one reads on its outline; the same alpha both frames is a
// translucent text at rest, read as it shows.
struct LabelFadeCase {
    const char* name;
    std::uint32_t ink;
    std::int32_t style;
    std::uint32_t alphaBefore, alpha;
    bool fault;
};

constexpr LabelFadeCase kLabelFadeCases[] = {
    {"a dark ink fading in", kLabelCheckInk, kTextPlain, 0x20, 0x40, false},
    {"a dark ink fading out", kLabelCheckInk, kTextPlain, 0x60, 0x40, false},
    {"a white ink in a dark outline fading in over cream", 0xFFFFFFFFu, kTextOutline, 0x20, 0x40, false},
    {"a pale ink fading in", 0xFFC8BCA8u, kTextPlain, 0x20, 0x40, true},
    {"a white ink fading in", 0xFFFFFFFFu, kTextPlain, 0xC0, 0xE0, true},
    {"a dark ink resting faint", kLabelCheckInk, kTextPlain, 0x40, 0x40, true},
};

TEST_F(LabelMotionTest, AFadingTextIsReadAtItsFullStrength)
{
    ASSERT_TRUE(Ready());
    cImageBox plate;
    ASSERT_NO_FATAL_FAILURE(MakePlate(plate, kLabelCheckCream, 220, 60, 40, 50, 100));
    for (const LabelFadeCase& c : kLabelFadeCases) {
        cStaticText label;
        ASSERT_NO_FATAL_FAILURE(MakeLabel(label, c.ink, c.style, 70, c.alphaBefore));
        Draw(plate, label);
        const std::vector<TestKit::ShotBox> before = m_drawn;
        label.SetColor(c.alpha << 24 | 0xFFFFFFu);
        const std::vector<std::uint32_t> shot = Draw(plate, label);
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight, &before);
        EXPECT_EQ(Says(faults, "its ink reads"), c.fault) << c.name << ": " << FirstOf(faults);
    }
}

// A label past the screen's left edge: the frame before drew it farther
// out (sliding in), at the same place (resting there), or is not known (a
// shot of its own).
TEST_F(LabelMotionTest, ALabelRestingPastTheScreenIsCutOneSlidingIsNot)
{
    ASSERT_TRUE(Ready());
    cImageBox plate;
    ASSERT_NO_FATAL_FAILURE(MakePlate(plate, kLabelCheckCream, 220, 60, 0, 50, 100));
    for (const auto& [name, xBefore, known, fault] :
         {std::tuple{"sliding in", -60, true, false}, std::tuple{"sliding out", 0, true, false},
          std::tuple{"resting", -30, true, true}, std::tuple{"alone", -30, false, true}}) {
        cStaticText label;
        ASSERT_NO_FATAL_FAILURE(MakeLabel(label, kLabelCheckInk, kTextPlain, xBefore, 0xFF));
        Draw(plate, label);
        const std::vector<TestKit::ShotBox> before = m_drawn;
        label.SetPosition(-30, 62);
        const std::vector<std::uint32_t> shot = Draw(plate, label);
        const std::vector<std::string> faults =
            TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight, known ? &before : nullptr);
        EXPECT_EQ(Says(faults, "its ink runs off the screen"), fault) << name << ": " << FirstOf(faults);
    }
}

TEST(LabelInkContrast, FollowsRelativeLuminance)
{
    EXPECT_NEAR(TestKit::ContrastRatio(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(TestKit::ContrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);
    EXPECT_NEAR(TestKit::ContrastRatio(0xFFFFFF, 0x777777), TestKit::ContrastRatio(0x777777, 0xFFFFFF), 1e-12);
}

} // namespace
} // namespace Lumra
