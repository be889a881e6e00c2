// The dim and picture checks every screenshot runs, on frames made by hand:
// a pixel a dim lies over that keeps its undimmed colour is named, and so is
// a label whose ink lands on a picture with no plate of its own between, and
// a figure its own picture's edge cuts.

#include "ui/testkit/DimUnderCheck.h"
#include "ui/testkit/DrawnShot.h"
#include "ui/testkit/FigureEdgeCheck.h"
#include "ui/testkit/KnownDimAndPictureFaults.h"
#include "ui/testkit/ShotColours.h"
#include "ui/testkit/TextOverPictureCheck.h"

#include "ui/Button.h"
#include "ui/ScreenBox.h"
#include "ui/StaticText.h"
#include "ui/tests/GameFonts.h"
#include "UiRootFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kDimShotSize = 64;
constexpr std::uint32_t kDimShotWood = 0xFFB5774Au;

// Where each box draws when drawn alone, in full alpha: a rectangle, or
// the ellipse within it (a figure's round outline).
struct DimShotShape {
    UIBounds at;
    bool round = false;
    // Drawn only inside this (a frame's round end cut to its piece).
    UIBounds within{0, 0, -1, -1};
    // Not drawn inside this (a ring frame's hole).
    UIBounds hole{0, 0, -1, -1};
    // Drawn on a background of its own filling this, of this colour (a
    // dragon's thumbnail on its grey).
    UIBounds groundAt{0, 0, -1, -1};
    std::uint32_t ground = 0;
    // Known as a figure drawn see-through (a dragon's thumbnail on nothing).
    bool figure = false;
    // Drawn with a wood's grain: no colour of its own along a row.
    bool grain = false;
    // An illustration: its background is a scene's ground, named by no one.
    bool scene = false;
    // The strength it is drawn with (a thumbnail fading in).
    std::uint32_t alpha = 0xFF;
};
using DimShotDrawn = std::map<const cUIBoxWithFP*, DimShotShape>;

bool DimShotInside(const UIBounds& b, std::int32_t x, std::int32_t y)
{
    return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

TestKit::DrawBoxAlone DimShotAlone(const DimShotDrawn& drawn)
{
    return [&drawn](const cUIBoxWithFP& box, const UIBounds& area) {
        std::vector<std::uint32_t> out;
        const auto found = drawn.find(&box);
        for (std::int32_t y = area.top; y <= area.bottom; ++y) {
            for (std::int32_t x = area.left; x <= area.right; ++x) {
                bool in = false;
                std::uint32_t colour = 0xFF808080u;
                if (found != drawn.end()) {
                    const DimShotShape& shape = found->second;
                    const UIBounds& b = shape.at;
                    const double rx = (b.right - b.left + 1) / 2.0, ry = (b.bottom - b.top + 1) / 2.0;
                    const double dx = (x + 0.5 - b.left - rx) / rx, dy = (y + 0.5 - b.top - ry) / ry;
                    const UIBounds& cut = shape.within;
                    in = DimShotInside(b, x, y) && (!shape.round || dx * dx + dy * dy <= 1.0) &&
                         (cut.right < cut.left || DimShotInside(cut, x, y)) && !DimShotInside(shape.hole, x, y);
                    if (shape.grain) {
                        colour = kDimShotWood + std::uint32_t((x * 7 + y * 3) % 5) * 0x0B0906u;
                    }
                    if (!in && DimShotInside(shape.groundAt, x, y)) {
                        in = true;
                        colour = shape.ground;
                    }
                }
                const std::uint32_t alpha = found != drawn.end() ? found->second.alpha : 0xFF;
                out.push_back(in ? (alpha << 24) | TestKit::TintedColour(colour, alpha * 0x010101u) : 0u);
            }
        }
        return out;
    };
}

// A box that draws a picture of its own (a texture), or a flat colour.
template <typename Base> class DimShotTextured : public Base {
public:
    bool IsTextured() const override { return textured; }
    bool textured = false;
};
using DimShotBox = DimShotTextured<cUIBoxWithFP>;
using DimShotLabel = DimShotTextured<cStaticText>;

// The boxes known to draw a figure: see-through, or on a background of
// their own, with its colour.
TestKit::FigureOfBox DimShotFigure(const DimShotDrawn& drawn)
{
    return [&drawn](const cUIBoxWithFP& box) -> std::optional<TestKit::BoxFigure> {
        const auto found = drawn.find(&box);
        if (found == drawn.end() || found->second.scene || (found->second.ground == 0 && !found->second.figure)) {
            return std::nullopt;
        }
        if (found->second.ground == 0) {
            return TestKit::BoxFigure{};
        }
        return TestKit::BoxFigure{found->second.ground & 0xFFFFFFu};
    };
}

// The picture check over `boxes` names the label's fault, or nothing, as
// the case expects; ink landing on a picture and a picture drawn over the
// ink are told apart.
void ExpectDimShotPictureVerdict(const std::vector<TestKit::ShotBox>& boxes, const DimShotDrawn& drawn, bool named,
                                 bool drawnOver)
{
    const std::vector<std::string> faults =
        TestKit::CheckTextOverPictures(boxes, DimShotAlone(drawn), kDimShotSize, kDimShotSize, DimShotFigure(drawn));
    EXPECT_EQ(!faults.empty(), named) << (faults.empty() ? "" : faults.front());
    if (!faults.empty()) {
        EXPECT_NE(faults.front().find(drawnOver ? "size 18: a picture is drawn over its ink"
                                                : "size 18: its ink lands on a picture"),
                  std::string::npos)
            << faults.front();
    }
}

class DimAndPictureCheckTest : public TestKit::UiRootFixture {
protected:
    DimAndPictureCheckTest() : UiRootFixture(0, kDimShotSize, kDimShotSize) {}

    DimShotBox& Box(const UIBounds& at, std::uint32_t colour)
    {
        auto box = std::make_unique<DimShotBox>();
        EXPECT_TRUE(
            box->Create(&renderer, std::uint32_t(at.right - at.left + 1), std::uint32_t(at.bottom - at.top + 1)));
        EXPECT_TRUE(box->SetPosition(at.left, at.top));
        EXPECT_TRUE(box->SetColor(colour));
        DimShotBox& made = *box;
        m_boxes.push_back(std::move(box));
        return made;
    }
    // A box drawing a picture: one its owner marks a plate or not.
    DimShotBox& Picture(const UIBounds& at, bool plate = false)
    {
        DimShotBox& box = Box(at, 0xFFFFFFFFu);
        box.textured = true;
        box.SetPlate(plate);
        return box;
    }
    // A label drawing a picture of its own under its text, its owner's ground.
    static std::unique_ptr<DimShotLabel> Panel()
    {
        auto panel = std::make_unique<DimShotLabel>();
        panel->textured = true;
        panel->SetPlate(true);
        return panel;
    }
    // The name each picture case reads: its box spans (4,20)-(59,43).
    std::unique_ptr<DimShotLabel> Name()
    {
        auto label = std::make_unique<DimShotLabel>();
        EXPECT_TRUE(label->Create(&renderer, 56, 24) && label->LoadFont(TestKit::kLatinFontPath, 18) &&
                    label->SetPosition(4, 20) && label->DrawTextW(0, 0, u"WWWWW", 0xFFFFFFFFu, true, true));
        return label;
    }
    static TestKit::ShotBox Entry(const cUIBoxWithFP& box, bool drawsAnywhere = false)
    {
        TestKit::ShotBox entry;
        entry.box = &box;
        entry.label = dynamic_cast<const cStaticText*>(&box);
        entry.bounds = drawsAnywhere ? UIBounds{0, 0, -1, -1} : box.GetBounds();
        return entry;
    }

    std::vector<std::unique_ptr<cUIBoxWithFP>> m_boxes;
};

struct DimUnderCase {
    const char* name;
    // Pixels left at their undimmed colour: rows from..to (from > to: none).
    std::int32_t keptFrom, keptTo;
    // A box drawn over the dim there: none, the dim's own window's frame
    // ('w'), another part's plate ('b'), the same queued to stand above every
    // dim ('a'), a modal box's ('m'), another part's plate over a dim of its
    // own drawn over the first ('d'), a dragon of the window's ('p'). Over a
    // button dimming the screen for another part's window, as the menu's
    // backdrop does: that window's plate ('o'), the first window's ('u');
    // that window's plate on a panel of its own with no dim ('n').
    char over;
    // The dim's colour and size (a small shade is no dim).
    std::uint32_t dimColour;
    std::int32_t dimSize;
    // What lies under is black, which no dim darkens.
    bool black;
    // How the fault's line starts; null for none.
    const char* fault;
};

TEST_F(DimAndPictureCheckTest, NamesWhatADimLeavesBright)
{
    const char* const kept = "dim 64x64 at (0,0): pixels under it keep their undimmed colour (512 px";
    const char* const bar = "dim 64x64 at (0,0): box 64x8 at (0,56) of another part of the frame drawn over it bright "
                            "(512 px, first at (0,56) 181,119,74)";
    const DimUnderCase cases[] = {
        {"everything under the dim dimmed", 1, 0, ' ', 0xC8000000u, 64, false, nullptr},
        {"the bottom bar's plate kept bright under the dim", 56, 63, ' ', 0xC8000000u, 64, false, kept},
        {"the window's own frame drawn over the dim", 56, 63, 'w', 0xC8000000u, 64, false, nullptr},
        {"another part's plate drawn over the dim", 56, 63, 'b', 0xC8000000u, 64, false, bar},
        {"another part's plate queued to stand above every dim", 56, 63, 'a', 0xC8000000u, 64, false, nullptr},
        {"a modal box's plate drawn over the dim", 56, 63, 'm', 0xC8000000u, 64, false, nullptr},
        {"another part's plate over a dim of its own", 56, 63, 'd', 0xC8000000u, 64, false, nullptr},
        {"the plate kept bright under a dragon drawn over the dim", 56, 63, 'p', 0xC8000000u, 64, false, nullptr},
        {"another part's window over a button dimming the first dim", 56, 63, 'o', 0xC8000000u, 64, false, nullptr},
        {"the first window's plate left bright over another part's dim", 56, 63, 'u', 0xC8000000u, 64, false, bar},
        {"another part's window on its own panel with no dim", 56, 63, 'n', 0xC8000000u, 64, false, bar},
        {"a light dim leaving the plate bright", 56, 63, ' ', 0x40000000u, 64, false, kept},
        {"a small shade over a bright plate", 56, 63, ' ', 0xC8000000u, 16, false, nullptr},
        {"black under the dim", 56, 63, ' ', 0xC8000000u, 64, true, nullptr},
    };
    for (const DimUnderCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        const std::uint32_t under = c.black ? 0xFF000000u : kDimShotWood;
        std::vector<std::uint32_t> undimmed(std::size_t(kDimShotSize) * kDimShotSize, under);
        std::vector<std::uint32_t> shot(undimmed.size(), c.black ? 0xFF000000u : 0xFF24180Fu);
        for (std::int32_t y = c.keptFrom; y <= c.keptTo; ++y) {
            std::fill_n(shot.begin() + std::ptrdiff_t(std::size_t(y) * kDimShotSize), kDimShotSize, under);
        }
        // The screen and its dialog are one part of the frame, the bar another.
        const auto inPart = [](TestKit::ShotBox entry, std::uint32_t part) {
            entry.part = part;
            return entry;
        };
        cUIBoxWithFP& ground = Box({0, 0, 63, 63}, 0xFFFFFFFFu);
        cUIBoxWithFP& dim = Box({0, 0, c.dimSize - 1, c.dimSize - 1}, c.dimColour);
        cUIBoxWithFP& dialog = Box({16, 16, 47, 40}, 0xFFFFFFFFu);
        std::vector<TestKit::ShotBox> boxes{inPart(Entry(ground), 1), inPart(Entry(dim), 1), inPart(Entry(dialog), 1)};
        DimShotDrawn drawn;
        TestKit::ShotBox plate = inPart(Entry(Box({0, 56, 63, 63}, 0xFFFFFFFFu)), 2);
        if (c.over == 'w') {
            boxes.push_back(inPart(plate, 1));
        } else if (c.over == 'b' || c.over == 'a' || c.over == 'm' || c.over == 'd') {
            plate.aboveDims = c.over == 'a';
            plate.owner = c.over == 'm' ? 1 : 0;
            if (c.over == 'd') {
                boxes.push_back(inPart(Entry(Box({0, 0, 63, 63}, 0xC8000000u)), 2));
            }
            boxes.push_back(plate);
        } else if (c.over == 'o' || c.over == 'u' || c.over == 'n') {
            // The other part's backdrop: a button catching the clicks around
            // its window, writing nothing (or, without a dim, its panel).
            auto backdrop = std::make_unique<cButton>();
            const bool panel = c.over == 'n';
            ASSERT_TRUE(backdrop->Create(&renderer, 64, panel ? 24 : 64));
            ASSERT_TRUE(backdrop->SetPosition(0, panel ? 40 : 0));
            ASSERT_TRUE(backdrop->SetColor(panel ? 0xFFFFFFFFu : 0xBE000000u));
            boxes.push_back(inPart(Entry(*backdrop), 2));
            m_boxes.push_back(std::move(backdrop));
            boxes.push_back(inPart(plate, c.over == 'u' ? 1 : 2));
        } else if (c.over == 'p') {
            cUIBoxWithFP& puppet = Box({0, 0, 0, 0}, 0xFFFFFFFFu);
            boxes.push_back(inPart(Entry(puppet, true), 1));
            drawn[&puppet] = {{0, 56, 63, 63}};
        }
        const std::vector<std::string> faults =
            TestKit::CheckDims(boxes, shot, undimmed, DimShotAlone(drawn), kDimShotSize, kDimShotSize);
        ASSERT_EQ(faults.size(), c.fault != nullptr ? 1u : 0u) << (faults.empty() ? "" : faults.front());
        if (c.fault != nullptr) {
            EXPECT_EQ(faults.front().rfind(c.fault, 0), 0u) << faults.front();
        }
    }
}

struct TextOverPictureCase {
    const char* name;
    // Where the picture drawn under the label draws (right < left: nowhere),
    // and whether it is a puppet, drawn past bounds it has none of.
    UIBounds picture;
    bool puppet;
    // A plate drawn under all of the text: between the picture and the
    // label ('b'), or under the picture ('u'); or the picture marked a
    // plate itself ('m', a sign).
    char plate;
    // The picture is drawn over the label instead ('o'), after a window
    // covering both ('w').
    char after;
    bool named;
};

TEST_F(DimAndPictureCheckTest, NamesTextWrittenAcrossAPicture)
{
    // The label spans (4,20)-(59,43). A figure is round: drawn in the
    // ellipse within its rectangle.
    const TextOverPictureCase cases[] = {
        {"a dragon under the left of the name", {-20, 8, 30, 56}, false, ' ', ' ', true},
        {"the same dragon with the name on its own plate", {-20, 8, 30, 56}, false, 'b', ' ', false},
        {"the dragon's plate under the dragon too", {-20, 8, 30, 56}, false, 'u', ' ', true},
        {"a dragon beside the name", {-40, 8, 2, 56}, false, ' ', ' ', false},
        {"a round sign under the whole name", {-30, -30, 93, 93}, false, 'm', ' ', false},
        {"an oval sign under most of the name", {2, 14, 61, 49}, false, 'm', ' ', false},
        {"a puppet under the left of the name", {-20, 8, 30, 56}, true, ' ', ' ', true},
        {"a puppet under the left of the name on its plate", {-20, 8, 30, 56}, true, 'b', ' ', false},
        {"a crown drawn over the name", {-20, 8, 30, 56}, false, ' ', 'o', true},
        {"a crown drawn over the name after a window", {-20, 8, 30, 56}, false, ' ', 'w', false},
    };
    for (const TextOverPictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        const std::unique_ptr<DimShotLabel> label = Name();
        ASSERT_NE(label->GetTextWidth(), 0u);
        DimShotDrawn drawn;
        std::vector<TestKit::ShotBox> boxes;
        cUIBoxWithFP& ground = Box({0, 0, 63, 63}, 0xFFFFFFFFu);
        drawn[&ground] = {{0, 0, 63, 63}};
        boxes.push_back(Entry(ground));
        const auto plate = [&] {
            cUIBoxWithFP& box = Box({2, 18, 61, 45}, 0xFFFFFFFFu);
            drawn[&box] = {box.GetBounds()};
            boxes.push_back(Entry(box));
        };
        if (c.plate == 'u') {
            plate();
        }
        cUIBoxWithFP& picture = Picture({0, 0, 63, 63}, c.plate == 'm');
        drawn[&picture] = {c.picture, true};
        if (c.after == ' ') {
            boxes.push_back(Entry(picture, c.puppet));
        }
        if (c.plate == 'b') {
            plate();
        }
        boxes.push_back(Entry(*label));
        if (c.after == 'w') {
            cUIBoxWithFP& window = Box({0, 0, 63, 63}, 0xFFFFFFFFu);
            window.SetCovering(true);
            drawn[&window] = {{0, 0, 63, 63}};
            boxes.push_back(Entry(window));
        }
        if (c.after != ' ') {
            boxes.push_back(Entry(picture, c.puppet));
        }
        ExpectDimShotPictureVerdict(boxes, drawn, c.named, c.after != ' ');
        label->Release();
    }
}

// A puppet's floating words (a ripe herb's) are read as a label's: written
// bare across the herb's leaves they are named; above them, on the wall, on
// the leaves marked a plate, or in a rim two solid pixels wide, a ground of
// their own (a number popped over the unit it hit), not.
TEST_F(DimAndPictureCheckTest, NamesAPuppetsBareWordsWrittenAcrossAPicture)
{
    struct Case {
        const char* name;
        std::int32_t top;
        bool plate;
        bool rim;
        bool named;
    };
    const Case cases[] = {
        {"bare words across the leaves", 36, false, false, true},
        {"bare words above the leaves", 6, false, false, false},
        {"bare words across leaves marked a plate", 36, true, false, false},
        {"words in their rim across the leaves", 36, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        DimShotDrawn drawn;
        std::vector<TestKit::ShotBox> boxes;
        cUIBoxWithFP& wall = Box({0, 0, 63, 63}, 0xFFFFFFFFu);
        drawn[&wall] = {{0, 0, 63, 63}};
        boxes.push_back(Entry(wall));
        cUIBoxWithFP& herb = Picture({0, 0, 63, 63}, c.plate);
        drawn[&herb] = {{0, 28, 63, 63}};
        boxes.push_back(Entry(herb));
        // Light green words, as the puppet drawer composed them.
        auto words = std::make_shared<TestKit::ShotText>();
        words->width = 48;
        words->height = 16;
        words->fontSize = 18;
        words->style = c.rim ? kTextOutline : kTextPlain;
        for (std::uint32_t y = 0; y < words->height; ++y) {
            for (std::uint32_t x = 0; x < words->width; ++x) {
                const bool rim = x < 2 || y < 2 || x + 2 >= words->width || y + 2 >= words->height;
                words->texels.push_back(!rim ? 0xFF60FF8Bu : c.rim ? 0xFF000000u : 0u);
            }
        }
        TestKit::ShotBox puppet;
        puppet.text = words;
        puppet.bounds = {8, c.top, 8 + 47, c.top + 15};
        boxes.push_back(puppet);
        ExpectDimShotPictureVerdict(boxes, drawn, c.named, false);
    }
}

struct PlateOfPiecesCase {
    const char* name;
    // What lies under the name: 'b' a bar of three pieces with round ends,
    // 'g' a gauge's trough and over it its fill (caps and a middle drawn
    // short of its bounds), 'p' its own panel, 's' its own name band along its foot only, 'd' a
    // dialog's panel (a label of its own), 't' a plate touching the dragon,
    // ' ' nothing but the ground.
    char plate;
    // Where the dragon is drawn: ' ' nowhere, 'u' under the plate, 'o' over
    // it, under the name.
    char dragon;
    // A light drawn over the name: ' ' none, 'n' over the whole screen in
    // the next layer, 's' the same in the name's own layer; or a whole
    // rectangle over the whole screen in its own layer: 'f' the fade between
    // screens, 'w' a window's panel.
    char light;
    bool named;
};

// A plate made of pieces, a label's own panel, a layer drawn over the whole
// of a label and the fade between screens over it are what a player reads
// them as; a dragon across the text is still named, under a window's panel
// too.
TEST_F(DimAndPictureCheckTest, ReadsPlatesOfPiecesAndLabelsPanels)
{
    const UIBounds dragonAt{-20, 8, 30, 56};
    const PlateOfPiecesCase cases[] = {
        {"the name on a bar of three pieces with round ends", 'b', ' ', ' ', false},
        {"the bar over a dragon", 'b', 'u', ' ', false},
        {"a dragon between the bar and the name", 'b', 'o', ' ', true},
        {"the name on a gauge's trough and fill", 'g', ' ', ' ', false},
        {"the name on its own panel over a dragon", 'p', 'u', ' ', false},
        {"the name's own band along its foot only, over a dragon", 's', 'u', ' ', true},
        {"a dialog's panel between a dragon and the name", 'd', 'u', ' ', false},
        {"a dragon touching the name's plate", 't', 'u', ' ', true},
        {"a light over the whole screen in the next layer", ' ', ' ', 'n', false},
        {"the same light in the name's own layer", ' ', ' ', 's', true},
        {"a dragon across the name, under the fade between screens", ' ', 'o', 'f', false},
        {"a dragon across the name, under a window's panel", ' ', 'o', 'w', true},
    };
    for (const PlateOfPiecesCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        const std::unique_ptr<DimShotLabel> label = Name();
        ASSERT_NE(label->GetTextWidth(), 0u);
        const std::unique_ptr<DimShotLabel> dialog = Panel();
        ASSERT_TRUE(dialog->Create(&renderer, 64, 44));
        ASSERT_TRUE(dialog->SetPosition(0, 10));
        DimShotDrawn drawn;
        std::vector<TestKit::ShotBox> boxes;
        const auto add = [&](const UIBounds& at, const DimShotShape& shape, bool picture = false) {
            DimShotBox& box = Box(at, 0xFFFFFFFFu);
            box.textured = picture;
            drawn[&box] = shape;
            boxes.push_back(Entry(box));
        };
        add({0, 0, 63, 63}, {{0, 0, 63, 63}});
        const auto dragon = [&] { add({0, 0, 63, 63}, {dragonAt, true}, true); };
        if (c.dragon == 'u') {
            if (c.plate == 't') {
                add({0, 8, 39, 56}, {dragonAt, true, {0, 8, 39, 56}}, true);
            } else {
                dragon();
            }
        }
        switch (c.plate) {
        case 'b':
            add({4, 20, 11, 43}, {{4, 20, 19, 43}, true, {4, 20, 11, 43}});
            add({12, 20, 51, 43}, {{12, 20, 51, 43}});
            add({52, 20, 59, 43}, {{44, 20, 59, 43}, true, {52, 20, 59, 43}});
            break;
        case 'g':
            add({4, 20, 59, 43}, {{4, 20, 59, 43}});
            add({4, 20, 7, 43}, {{4, 8, 15, 55}, true, {4, 20, 7, 43}});
            add({8, 20, 55, 43}, {{8, 20, 31, 43}});
            add({32, 20, 35, 43}, {{24, 8, 35, 55}, true, {32, 20, 35, 43}});
            break;
        case 'p':
        case 's':
            label->textured = true;
            label->SetPlate(true);
            drawn[label.get()] = {c.plate == 'p' ? UIBounds{2, 18, 61, 45} : UIBounds{2, 40, 61, 45}};
            break;
        case 'd':
            drawn[dialog.get()] = {{0, 10, 63, 53}};
            boxes.push_back(Entry(*dialog));
            break;
        case 't':
            add({40, 18, 61, 45}, {{40, 18, 61, 45}});
            break;
        default:
            break;
        }
        if (c.dragon == 'o') {
            dragon();
        }
        boxes.push_back(Entry(*label));
        const bool light = c.light == 'n' || c.light == 's';
        if (light) {
            add({0, 0, 63, 63}, {dragonAt, true}, true);
            boxes.back().layer = c.light == 'n' ? 1 : 0;
        } else if (c.light != ' ') {
            add({0, 0, 63, 63}, {{0, 0, 63, 63}});
            boxes.back().fade = c.light == 'f';
        }
        ExpectDimShotPictureVerdict(boxes, drawn, c.named, light);
        label->Release();
        dialog->Release();
    }
}

struct FigureOnGroundCase {
    const char* name;
    // The dragon's round outline, drawn by a thumbnail: 'g' on its own grey
    // over the whole screen, 's' on nothing (see-through), ' ' a shape not
    // known as a figure; or 'f' a character's face drawn see-through; or
    // 'i' on a tutorial page's wall, a page its owner calls an illustration,
    // 'p' the same drawn by a panel marked a plate; 'm' a shape marked a
    // plate (a sign).
    UIBounds dragon;
    char ground;
    // The card's frame, the card label's own picture drawn over the
    // thumbnail: none, or a ring around its hole.
    UIBounds ring, hole;
    // The name on a wooden plate with grain, under it.
    bool wood;
    // The thumbnail is drawn over the name instead.
    bool over;
    bool named;
};

// A dragon drawn on an opaque background of its own (a thumbnail) fills its
// rectangle, as a plate does: its background is read as a plate and the
// dragon as a picture. A dragon or a face drawn see-through is a picture
// too, under however much of the text: never its plate, as a sign of that
// shape or a label's own picture is. An illustration fills its rectangle as
// a panel does, but only its ground (the wall most of the text lies on) is
// a plate, and a flat panel stays one. A
// card's frame of any shape, the card's own picture, hides what it covers;
// a wooden plate's grain is no picture.
TEST_F(DimAndPictureCheckTest, ReadsAFigureOnItsOwnBackgroundAsAPicture)
{
    // The name spans (4,20)-(59,43).
    const UIBounds none{0, 0, -1, -1};
    const FigureOnGroundCase cases[] = {
        {"a caption across a dragon on its own grey", {-20, 8, 30, 56}, 'g', none, none, false, false, true},
        {"the caption at the card's foot, the dragon above it on its grey",
         {10, -40, 50, 16},
         'g',
         none,
         none,
         false,
         false,
         false},
        {"the caption's foot on the frame's band, the band over the dragon",
         {-20, 32, 30, 80},
         ' ',
         {0, 0, 63, 63},
         {6, 6, 57, 31},
         false,
         false,
         false},
        {"the foot on the band over the dragon on its grey",
         {-20, 32, 30, 80},
         'g',
         {0, 0, 63, 63},
         {6, 6, 57, 31},
         false,
         false,
         false},
        {"the caption crossing the frame's edge onto the dragon",
         {-20, 8, 30, 56},
         ' ',
         {0, 0, 63, 63},
         {6, 6, 57, 31},
         false,
         false,
         true},
        {"the caption crossing the frame's edge onto the dragon on its grey",
         {-20, 8, 30, 56},
         'g',
         {0, 0, 63, 63},
         {6, 6, 57, 31},
         false,
         false,
         true},
        {"a dragon on its own grey drawn over the caption", {-20, 8, 30, 56}, 'g', none, none, false, true, true},
        {"a name on a wooden plate with grain", none, ' ', none, none, true, false, false},
        {"a name on a wooden plate with grain over a dragon on its grey",
         {-20, 8, 30, 56},
         'g',
         none,
         none,
         true,
         false,
         false},
        {"a name across the middle of a see-through dragon", {-8, 0, 71, 63}, 's', none, none, false, false, true},
        {"a name across the middle of a sign of the same shape", {-8, 0, 71, 63}, 'm', none, none, false, false, false},
        {"a name across a see-through dragon's leg", {-20, 8, 30, 56}, 's', none, none, false, false, true},
        {"a name on its own wooden plate over a see-through dragon",
         {-8, 0, 71, 63},
         's',
         none,
         none,
         true,
         false,
         false},
        {"a name at a card's foot, a see-through dragon above it",
         {10, -40, 50, 16},
         's',
         none,
         none,
         false,
         false,
         false},
        {"the foot on the band over a see-through dragon",
         {-20, 32, 30, 80},
         's',
         {0, 0, 63, 63},
         {6, 6, 57, 31},
         false,
         false,
         false},
        {"a see-through dragon drawn over the name", {-8, 0, 71, 63}, 's', none, none, false, true, true},
        {"a name across the middle of a face", {-8, 0, 71, 63}, 'f', none, none, false, false, true},
        {"a name on its own wooden plate over a face", {-8, 0, 71, 63}, 'f', none, none, true, false, false},
        {"a face drawn over the name", {-8, 0, 71, 63}, 'f', none, none, false, true, true},
        {"a caption across the dragon on a tutorial's page", {-20, 8, 30, 56}, 'i', none, none, false, false, true},
        {"a caption across the dragon's tail", {-40, 8, 10, 56}, 'i', none, none, false, false, true},
        {"a caption on the page's wall beside the dragon", {-40, 8, 2, 56}, 'i', none, none, false, false, false},
        {"a caption on the page's wall", none, 'i', none, none, false, false, false},
        {"a caption on its own plate over the page's dragon", {-20, 8, 30, 56}, 'i', none, none, true, false, false},
        {"the page drawn over the caption", {-20, 8, 30, 56}, 'i', none, none, false, true, true},
        {"a caption on a flat panel", none, 'p', none, none, false, false, false},
    };
    for (const FigureOnGroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        const std::unique_ptr<DimShotLabel> label = Name();
        ASSERT_NE(label->GetTextWidth(), 0u);
        const std::unique_ptr<DimShotLabel> card = Panel();
        ASSERT_TRUE(card->Create(&renderer, 64, 64));
        DimShotDrawn drawn;
        std::vector<TestKit::ShotBox> boxes;
        cUIBoxWithFP& ground = Box({0, 0, 63, 63}, 0xFFFFFFFFu);
        drawn[&ground] = {{0, 0, 63, 63}};
        boxes.push_back(Entry(ground));
        // A face is an image frame of a label's kind.
        auto face = std::make_unique<cStaticText>();
        ASSERT_TRUE(face->Create(&renderer, 64, 64));
        cUIBoxWithFP& thumbnail = c.ground == 'f' ? static_cast<cUIBoxWithFP&>(*face)
                                                  : Picture({0, 0, 63, 63}, c.ground == 'p' || c.ground == 'm');
        const bool page = c.ground == 'i' || c.ground == 'p';
        thumbnail.SetIllustration(c.ground == 'i');
        if (c.dragon.right >= c.dragon.left || page) {
            drawn[&thumbnail] = {c.dragon, true};
            if (c.ground == 'g' || page) {
                drawn[&thumbnail].groundAt = {0, 0, 63, 63};
                drawn[&thumbnail].ground = page ? 0xFFE8D8B0u : 0xFF505050u;
            }
            drawn[&thumbnail].scene = page;
            drawn[&thumbnail].figure = c.ground == 's' || c.ground == 'f';
        }
        if (!c.over) {
            boxes.push_back(Entry(thumbnail));
        }
        if (c.ring.right >= c.ring.left) {
            drawn[card.get()] = {c.ring};
            drawn[card.get()].hole = c.hole;
            boxes.push_back(Entry(*card));
        }
        if (c.wood) {
            cUIBoxWithFP& plate = Box({2, 18, 61, 45}, 0xFFFFFFFFu);
            drawn[&plate] = {plate.GetBounds()};
            drawn[&plate].grain = true;
            boxes.push_back(Entry(plate));
        }
        boxes.push_back(Entry(*label));
        if (c.over) {
            boxes.push_back(Entry(thumbnail));
        }
        ExpectDimShotPictureVerdict(boxes, drawn, c.named, c.over);
        label->Release();
        card->Release();
        face->Release();
    }
}

struct MarkedPictureCase {
    const char* name;
    // What lies under the whole name on the screen's ground: 'p' a picture
    // filling a rectangle (an item's icon), 'm' the same its owner marks a
    // plate; a dragon's thumbnail fading in on its grey, the dragon 'd'
    // under the name or 'g' beside it; the name's own picture, 'o' an icon
    // it is written across, 'q' its panel marked a plate.
    char under;
    // The strength the name is drawn with.
    std::uint32_t nameAlpha;
    bool named;
};

// Every picture is one unless its owner marks it the ground a text is
// written on: a whole opaque rectangle, a thumbnail at any strength and a
// label's own picture are pictures; a translucent name is read on what
// shows through it.
TEST_F(DimAndPictureCheckTest, KnowsEveryPictureByItsOwnersMark)
{
    // The name spans (4,20)-(59,43).
    const MarkedPictureCase cases[] = {
        {"an item's icon under the name", 'p', 0xFF, true},
        {"the same picture marked a plate", 'm', 0xFF, false},
        {"a fading thumbnail's dragon under the name", 'd', 0xFF, true},
        {"the name on a fading thumbnail's grey beside its dragon", 'g', 0xFF, false},
        {"a translucent name across an item's icon", 'p', 0x80, true},
        {"a translucent name on a marked panel", 'm', 0x80, false},
        {"the name written across its own icon", 'o', 0xFF, true},
        {"the name on its own panel marked a plate", 'q', 0xFF, false},
    };
    for (const MarkedPictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        const std::unique_ptr<DimShotLabel> label = Name();
        ASSERT_NE(label->GetTextWidth(), 0u);
        ASSERT_TRUE(label->SetColor((c.nameAlpha << 24) | 0xFFFFFFu));
        DimShotDrawn drawn;
        std::vector<TestKit::ShotBox> boxes;
        cUIBoxWithFP& ground = Box({0, 0, 63, 63}, 0xFFFFFFFFu);
        drawn[&ground] = {{0, 0, 63, 63}};
        boxes.push_back(Entry(ground));
        if (c.under == 'p' || c.under == 'm') {
            cUIBoxWithFP& icon = Picture({2, 18, 61, 45}, c.under == 'm');
            drawn[&icon] = {icon.GetBounds()};
            boxes.push_back(Entry(icon));
        } else if (c.under == 'd' || c.under == 'g') {
            cUIBoxWithFP& thumbnail = Picture({0, 0, 63, 63});
            ASSERT_TRUE(thumbnail.SetColor(0x60FFFFFFu));
            drawn[&thumbnail] = {c.under == 'd' ? UIBounds{-20, 8, 30, 56} : UIBounds{-40, 8, 2, 56}, true};
            drawn[&thumbnail].groundAt = {0, 0, 63, 63};
            drawn[&thumbnail].ground = 0xFF505050u;
            drawn[&thumbnail].alpha = 0x60;
            boxes.push_back(Entry(thumbnail));
        } else {
            label->textured = true;
            label->SetPlate(c.under == 'q');
            drawn[label.get()] = {{2, 18, 61, 45}};
        }
        boxes.push_back(Entry(*label));
        ExpectDimShotPictureVerdict(boxes, drawn, c.named, false);
        label->Release();
    }
}

// A figure drawn into a picture of its own (a dragon's thumbnail, on a
// cream of its own or on nothing) is named where its pixels reach the
// picture's edge: the camera too close cut it there. Its soft rim, its
// background's own shades and a lone pixel grazing the edge are not a cut.
TEST(FigureEdgeCheck, NamesAFigureItsPictureCutsAndNoneThatStandsWhole)
{
    constexpr std::uint32_t kW = 20, kH = 16;
    constexpr std::uint32_t kCream = 0xE6D1AAu;
    struct Patch {
        std::uint32_t left, top, right, bottom, argb;
    };
    const struct {
        const char* what;
        std::optional<std::uint32_t> background;
        std::vector<Patch> figure;
        std::string fault;
    } cases[] = {
        {"standing whole on its cream", kCream, {{4, 3, 15, 12, 0xFF4A8A3Au}}, ""},
        {"its head past the right edge",
         kCream,
         {{4, 3, 19, 12, 0xFF4A8A3Au}},
         "figure 40x32 at (100,50): cut at its picture's right edge (10 of 68 px)"},
        {"tail and head past both sides",
         kCream,
         {{0, 3, 19, 12, 0xFF4A8A3Au}},
         "figure 40x32 at (100,50): cut at its picture's left and right edges (20 of 68 px)"},
        {"wings past the top, tail past the left",
         kCream,
         {{0, 0, 12, 12, 0xFF4A8A3Au}},
         "figure 40x32 at (100,50): cut at its picture's left and top edges (25 of 68 px)"},
        {"on nothing, its feet past the foot",
         std::nullopt,
         {{4, 3, 15, 15, 0xFF4A8A3Au}},
         "figure 40x32 at (100,50): cut at its picture's bottom edge (12 of 68 px)"},
        {"on nothing, standing whole", std::nullopt, {{4, 3, 15, 14, 0xFF4A8A3Au}}, ""},
        {"its soft rim on the edge", kCream, {{4, 3, 15, 12, 0xFF4A8A3Au}, {16, 3, 19, 12, 0x60303030u}}, ""},
        {"a shade of its cream on the edge", kCream, {{4, 3, 15, 12, 0xFF4A8A3Au}, {16, 3, 19, 12, 0xFFDCC8A0u}}, ""},
        {"one pixel grazing the edge", kCream, {{4, 3, 15, 12, 0xFF4A8A3Au}, {16, 8, 19, 8, 0xFF4A8A3Au}}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> pixels(std::size_t(kW) * kH, c.background ? 0xFF000000u | *c.background : 0u);
        for (const Patch& patch : c.figure) {
            for (std::uint32_t y = patch.top; y <= patch.bottom; ++y) {
                for (std::uint32_t x = patch.left; x <= patch.right; ++x) {
                    pixels[std::size_t(y) * kW + x] = patch.argb;
                }
            }
        }
        const TestKit::FigureOnEdges edges = TestKit::FigureOnPictureEdges(pixels, kW, kH, c.background);
        // Drawn at twice its size: the fault names where the player sees it.
        const std::optional<std::string> fault = TestKit::FigureCutFault(edges, {100, 50, 139, 81});
        EXPECT_EQ(fault.value_or(""), c.fault) << c.what;
    }
}

struct WindowRowCase {
    const char* name;
    // What of the screen the list shows.
    UIBounds view;
    // The row draws a plate of its own between its picture and its name.
    bool plate;
    // A picture of the screen's beside the list, under the name's top half,
    // drawn before the list; else the row's own picture under the name.
    bool beside;
    bool named;
};

// The picture check reads what a window (a scroll list) drew into its own
// target in the window's place in the frame, one entry a box, each where
// the window shows it: a row's name across the row's picture is named, on
// the row's plate it is not, and a row half out of the list's view is read
// only where it shows.
TEST_F(DimAndPictureCheckTest, ReadsAWindowsRowsWhereTheWindowShowsThem)
{
    // The label spans (4,20)-(59,43); its top half ends at row 31.
    const WindowRowCase cases[] = {
        {"a row's name across the row's picture", {0, 0, 63, 63}, false, false, true},
        {"the row's name on the row's plate", {0, 0, 63, 63}, true, false, false},
        {"a row in full view, under it a picture beside the list", {0, 0, 63, 63}, false, true, true},
        {"the row half hidden where the picture beside the list lies", {0, 32, 63, 63}, false, true, false},
    };
    for (const WindowRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        const std::unique_ptr<DimShotLabel> label = Name();
        DimShotDrawn drawn;
        cUIBoxWithFP& ground = Box({0, 0, 63, 63}, 0xFFFFFFFFu);
        drawn[&ground] = {{0, 0, 63, 63}};
        cUIBoxWithFP& picture = Picture({0, 0, 63, 63});
        drawn[&picture] = {c.beside ? UIBounds{-20, 8, 30, 31} : UIBounds{-20, 8, 30, 56}, true};
        cUIBoxWithFP& plate = Box({2, 18, 61, 45}, 0xFFFFFFFFu);
        drawn[&plate] = {plate.GetBounds()};
        cWindow list;
        std::vector<TestKit::ShotBox> queue{Entry(ground)};
        if (c.beside) {
            queue.push_back(Entry(picture));
        }
        queue.push_back(Entry(list));
        // As the frame drew them: the list on the screen, then into its
        // target the row's parts, the name first in a place it left.
        std::vector<TestKit::ShotBox> seen{Entry(ground), Entry(list)};
        const auto into = [&](const cUIBoxWithFP& box, const UIBounds& at, bool text) {
            TestKit::ShotBox entry = Entry(box);
            entry.bounds = at;
            entry.label = text ? label.get() : nullptr;
            entry.window = &list;
            entry.clip = c.view;
            seen.push_back(entry);
        };
        into(*label, {4, 50, 59, 73}, true);
        if (!c.beside) {
            into(picture, picture.GetBounds(), false);
        }
        if (c.plate) {
            into(plate, plate.GetBounds(), false);
        }
        into(*label, label->GetBounds(), false);
        into(*label, label->GetBounds(), true);
        const std::vector<TestKit::ShotBox> boxes = TestKit::WithWindowContents(queue, seen);
        ASSERT_EQ(boxes.size(), queue.size() - 1 + (c.beside ? 0 : 1) + (c.plate ? 1 : 0) + 1);
        EXPECT_EQ(boxes.back().box, label.get());
        EXPECT_EQ(boxes.back().label, label.get());
        EXPECT_EQ(boxes.back().bounds.top, 20) << "the name stands where it was drawn last";
        EXPECT_EQ(boxes.back().clip.top, c.view.top);
        ExpectDimShotPictureVerdict(boxes, drawn, c.named, false);
        label->Release();
    }
}

// A dim drawn before a list over it is read where the list's rows leave
// the screen under it to show: a row reaching past the list's view covers
// nothing there.
TEST_F(DimAndPictureCheckTest, ADimIsReadAroundTheRowsOfAListOverIt)
{
    m_boxes.clear();
    // The bottom bar's plate kept bright under the dim, rows 56..63.
    std::vector<std::uint32_t> undimmed(std::size_t(kDimShotSize) * kDimShotSize, kDimShotWood);
    std::vector<std::uint32_t> shot(undimmed.size(), 0xFF24180Fu);
    for (std::int32_t y = 56; y <= 63; ++y) {
        std::fill_n(shot.begin() + std::ptrdiff_t(std::size_t(y) * kDimShotSize), kDimShotSize, kDimShotWood);
    }
    cUIBoxWithFP& ground = Box({0, 0, 63, 63}, 0xFFFFFFFFu);
    cUIBoxWithFP& dim = Box({0, 0, 63, 63}, 0xC8000000u);
    cUIBoxWithFP& row = Box({0, 16, 63, 63}, 0xFFFFFFFFu);
    cWindow list;
    TestKit::ShotBox inList = Entry(row);
    inList.window = &list;
    inList.clip = {0, 16, 63, 47};
    const std::vector<TestKit::ShotBox> boxes =
        TestKit::WithWindowContents({Entry(ground), Entry(dim), Entry(list)}, {Entry(list), inList});
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes.back().box, &row);
    const DimShotDrawn none;
    const std::vector<std::string> faults =
        TestKit::CheckDims(boxes, shot, undimmed, DimShotAlone(none), kDimShotSize, kDimShotSize);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults.front().rfind("dim 64x64 at (0,0): pixels under it keep their undimmed colour (512 px", 0), 0u)
        << faults.front();
}

} // namespace
// A listed fault is known only while it measures no worse than listed: text
// that slides further over its picture, a dim that leaves more bright, or a
// figure its picture cuts further, is another fault.
TEST(DimAndPictureFaultList, AListedFaultGrownPastItsMeasureIsNotKnown)
{
    const std::string picture = "label 80x20 at (10,10) size 12: its ink lands on a picture 96x96 at (0,0) ";
    const std::string dim = "dim 1280x960 at (0,0): pixels under it keep their undimmed colour ";
    const std::string cut = "figure 50x50 at (1024,247): cut at its picture's left and right edges ";
    const struct {
        std::string listed;
        std::string found;
        bool known;
    } cases[] = {
        {picture + "(40 of 200 px)", picture + "(40 of 200 px)", true},
        {picture + "(40 of 200 px)", picture + "(46 of 201 px)", true},
        {picture + "(40 of 200 px)", picture + "(30 of 200 px)", true},
        {picture + "(40 of 200 px)", picture + "(47 of 200 px)", false},
        {picture + "(40 of 200 px)", picture + "(120 of 200 px)", false},
        {picture + "(40 of 200 px)", "label 80x20 at (10,10) size 12: a picture is drawn over its ink (4 of 200 px)",
         false},
        {dim + "(20 px, first at (3,4) 181,119,74)", dim + "(24 px, first at (9,9) 181,119,74)", true},
        {dim + "(20 px, first at (3,4) 181,119,74)", dim + "(400 px, first at (3,4) 181,119,74)", false},
        {cut + "(22 of 196 px)", cut + "(24 of 196 px)", true},
        {cut + "(22 of 196 px)", cut + "(40 of 196 px)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestKit::WithinListedDimOrPictureFault(c.listed, c.found), c.known) << c.listed << " / " << c.found;
    }
}

} // namespace Lumra
