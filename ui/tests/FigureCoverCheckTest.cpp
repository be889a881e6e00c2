// The figure check every screenshot runs, on a frame made by hand: a figure
// whose line shows is named once more than half of its own pixels lie under
// later boxes that show something else there; a silent figure, a window over
// the whole scene and a frame's see-through part are left alone.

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
// The figure's box: 20 x 40 at (10, 10); she is its columns 8..17.
constexpr std::int32_t kFigureShotX = 10, kFigureShotY = 10, kFigureShotW = 20, kFigureShotH = 40;
constexpr std::int32_t kFigureShotFrom = 8, kFigureShotTo = 17;

struct FigureCoverCase {
    const char* name;
    // A box drawn over her (width 0: none): at (x, y), w x h.
    std::int32_t x, y, w, h;
    // Its pixels show her through it (a frame's transparent corner).
    bool seeThrough;
    // It is a puppet: drawn by its parts, its own bounds empty.
    bool puppet;
    bool speaks;
    // The box also lies over her line's middle.
    bool overLine;
    bool named;
};

constexpr FigureCoverCase kFigureCoverCases[] = {
    {"a panel over 60% of her while she speaks", 10, 10, 20, 24, false, false, true, false, true},
    {"a panel over 40% of her", 10, 10, 20, 16, false, false, true, false, false},
    {"a panel just past half of her", 10, 10, 20, 21, false, false, true, false, true},
    {"a panel over exactly half of her", 10, 10, 20, 20, false, false, true, false, false},
    {"a silent figure under a panel", 10, 10, 20, 30, false, false, false, false, false},
    {"a window over her and her line", 0, 0, 64, 64, false, false, true, true, false},
    {"a frame she shows through", 10, 10, 20, 30, true, false, true, false, false},
    {"a panel over the empty side of her box", 10, 10, 12, 40, false, false, true, false, false},
    {"a dragon drawn over most of her", 10, 10, 20, 30, false, true, true, false, true},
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

TEST_P(FigureCoverCheckTest, NamesASpeakingFigureMoreThanHalfCovered)
{
    const FigureCoverCase& c = GetParam();
    auto body = Box(kFigureShotX, kFigureShotY, kFigureShotW, kFigureShotH);
    auto line = Box(0, 0, 40, 8);
    TestKit::ShotFigure figure;
    figure.body = body.get();
    figure.own = {line.get()};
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
    std::vector<TestKit::ShotBox> boxes = {Entry(*body), Entry(*line)};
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
    if (c.named) {
        ASSERT_EQ(faults.size(), 1u) << c.name;
        EXPECT_EQ(faults.front().rfind("figure 20x40 at (10,10): more than half of it is covered (", 0), 0u)
            << faults.front();
    } else {
        EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FigureCoverCheckTest, ::testing::ValuesIn(kFigureCoverCases));

} // namespace
} // namespace Lumra
