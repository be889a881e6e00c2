// The figure check every screenshot runs, on a frame made by hand: a figure
// whose line shows is named once more than a fifth of its own pixels, or of
// its face's, lie under later boxes that show something else there; a silent
// figure, a window over the whole scene or over a dimmed one and a frame's
// see-through part are left alone.

#include "ui/testkit/FigureCoverCheck.h"

#include "UiRootFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kFigureShotSize = 64;
constexpr std::uint32_t kFigureShotGround = 0xFF204060u;
constexpr std::uint32_t kFigureShotBody = 0xFFC06030u;
constexpr std::uint32_t kFigureShotPanel = 0xFF705030u;
// The figure's box: 20 x 40 at (10, 10); she is its columns 8..17, 400
// pixels. Her face: 10 x 8 at (18, 12), 80 of them.
constexpr std::int32_t kFigureShotX = 10, kFigureShotY = 10, kFigureShotW = 20, kFigureShotH = 40;
constexpr std::int32_t kFigureShotFrom = 8, kFigureShotTo = 17;
constexpr std::int32_t kFigureFaceX = 18, kFigureFaceY = 12, kFigureFaceW = 10, kFigureFaceH = 8;
constexpr std::uint32_t kFigureShotFace = 0xFFF0D0B0u;

struct FigureCoverCase {
    const char* name;
    // A box drawn over her (width 0: none): at (x, y), w x h.
    std::int32_t x, y, w, h;
    // Its pixels show her through it (a frame's transparent corner).
    bool seeThrough;
    // It is a puppet: drawn by its parts, its own bounds empty.
    bool puppet;
    // A dim is laid over the whole scene before it (a window's).
    bool dimmed;
    bool speaks;
    // The box also lies over her line's middle.
    bool overLine;
    // What the fault says is covered; null: no fault.
    const char* named;
};

constexpr const char* kFigureWhole = "figure 20x40 at (10,10): more than a fifth of it is covered (";
constexpr const char* kFigureFace = "figure 20x40 at (10,10): its face is covered (";

constexpr FigureCoverCase kFigureCoverCases[] = {
    {"a panel over 60% of her while she speaks", 10, 10, 20, 24, false, false, false, true, false, kFigureWhole},
    {"a panel over 40% of her, her face too", 10, 10, 20, 16, false, false, false, true, false, kFigureWhole},
    {"a panel just past a fifth of her", 10, 41, 20, 9, false, false, false, true, false, kFigureWhole},
    {"a panel over exactly a fifth of her", 10, 42, 20, 8, false, false, false, true, false, nullptr},
    {"a panel over 15% of her, not her face", 10, 44, 20, 6, false, false, false, true, false, nullptr},
    {"a panel over half her face, a tenth of her", 18, 14, 10, 4, false, false, false, true, false, kFigureFace},
    {"a panel over a fifth of her face", 18, 18, 8, 2, false, false, false, true, false, nullptr},
    {"a silent figure under a panel", 10, 10, 20, 30, false, false, false, false, false, nullptr},
    {"a window over her and her line", 0, 0, 64, 64, false, false, false, true, true, nullptr},
    {"a frame she shows through, below her face", 10, 20, 20, 30, true, false, false, true, false, nullptr},
    {"a panel over the empty side of her box", 10, 10, 8, 40, false, false, false, true, false, nullptr},
    {"a panel over the empty side and 40% of her", 10, 10, 12, 40, false, false, false, true, false, kFigureWhole},
    {"a dragon drawn over most of her", 10, 10, 20, 30, false, true, false, true, false, kFigureWhole},
    {"a window over a third of her, the scene dimmed behind it", 10, 10, 20, 14, false, false, true, true, false,
     nullptr},
};

class FigureCoverCheckTest : public TestKit::UiRootFixture, public ::testing::WithParamInterface<FigureCoverCase> {
protected:
    FigureCoverCheckTest() : UiRootFixture(0, kFigureShotSize, kFigureShotSize) {}

    std::unique_ptr<cUIBoxWithFP> Box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
    {
        auto box = std::make_unique<cUIBoxWithFP>();
        EXPECT_TRUE(box->Create(&renderer, std::uint32_t(w), std::uint32_t(h)));
        EXPECT_TRUE(box->SetPosition(x, y));
        EXPECT_TRUE(box->SetColor(0xFFFFFFFFu));
        return box;
    }
    static TestKit::ShotBox Entry(const cUIBoxWithFP& box)
    {
        TestKit::ShotBox entry;
        entry.box = &box;
        entry.bounds = box.GetBounds();
        return entry;
    }
};

TEST_P(FigureCoverCheckTest, NamesASpeakingFigureOrItsFaceMoreThanAFifthCovered)
{
    const FigureCoverCase& c = GetParam();
    auto body = Box(kFigureShotX, kFigureShotY, kFigureShotW, kFigureShotH);
    auto line = Box(0, 0, 40, 8);
    auto face = Box(kFigureFaceX, kFigureFaceY, kFigureFaceW, kFigureFaceH);
    TestKit::ShotFigure figure;
    figure.body = body.get();
    figure.own = {line.get(), face.get()};
    figure.faces = {face.get()};
    if (c.speaks) {
        figure.speech = {line.get()};
    }
    figure.width = std::uint32_t(kFigureShotW);
    figure.height = std::uint32_t(kFigureShotH);
    figure.pixels.assign(std::size_t(kFigureShotW * kFigureShotH), 0u);
    std::vector<std::uint32_t> shot(std::size_t(kFigureShotSize) * kFigureShotSize, kFigureShotGround);
    for (std::int32_t y = 0; y < kFigureShotH; ++y) {
        for (std::int32_t x = kFigureShotFrom; x <= kFigureShotTo; ++x) {
            figure.pixels[std::size_t(y * kFigureShotW + x)] = kFigureShotBody;
            shot[std::size_t((kFigureShotY + y) * std::int32_t(kFigureShotSize) + kFigureShotX + x)] = kFigureShotBody;
        }
    }
    for (std::int32_t y = kFigureFaceY; y < kFigureFaceY + kFigureFaceH; ++y) {
        for (std::int32_t x = kFigureFaceX; x < kFigureFaceX + kFigureFaceW; ++x) {
            shot[std::size_t(y * std::int32_t(kFigureShotSize) + x)] = kFigureShotFace;
        }
    }
    std::vector<TestKit::ShotBox> boxes = {Entry(*body), Entry(*line), Entry(*face)};
    // The dim goes first, at half strength over the whole frame.
    std::unique_ptr<cUIBoxWithFP> dim;
    if (c.dimmed) {
        dim = Box(0, 0, std::int32_t(kFigureShotSize), std::int32_t(kFigureShotSize));
        EXPECT_TRUE(dim->SetColor(0x80000000u));
        boxes.push_back(Entry(*dim));
    }
    std::unique_ptr<cUIBoxWithFP> over;
    if (c.w > 0) {
        // A puppet's box is a point; its parts draw where they stand.
        over = c.puppet ? Box(c.x, c.y, 0, 0) : Box(c.x, c.y, c.w, c.h);
        boxes.push_back(Entry(*over));
        for (std::int32_t y = c.y; y < c.y + c.h && !c.seeThrough; ++y) {
            for (std::int32_t x = c.x; x < c.x + c.w; ++x) {
                const bool onLine = y < 8 && x < 40;
                if (!onLine || c.overLine) {
                    shot[std::size_t(y * std::int32_t(kFigureShotSize) + x)] = kFigureShotPanel;
                }
            }
        }
    }
    const std::vector<std::string> faults =
        TestKit::CheckFigures(boxes, {figure}, shot, kFigureShotSize, kFigureShotSize);
    if (c.named != nullptr) {
        ASSERT_GE(faults.size(), 1u) << c.name;
        EXPECT_EQ(faults.front().rfind(c.named, 0), 0u) << c.name << ": " << faults.front();
    } else {
        EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FigureCoverCheckTest, ::testing::ValuesIn(kFigureCoverCases));

} // namespace
} // namespace Lumra
