// The options window, a tutorial page and the credits drawn by the GL
// renderer off-screen, in English and Japanese, saved as PNG beside the game
// directory for review.

#include "client/core/CreditState.h"
#include "client/core/OptionDialog.h"
#include "client/core/TutorialWnd.h"
#include "client/testkit/gl/ShotStage.h"
#include "ui/AlarmButton.h"
#include "framework/Text.h"
#include "ui/ImageBox.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Lumra {
namespace {

// Letters (shadow included) of a box's text layer inside `near` but outside
// `inside`; the rectangles as {left, top, right, bottom}, right and bottom
// excluded.
std::size_t EntryShotsInkOutside(const cStaticText& box, const std::array<std::int32_t, 4>& near,
                                 const std::array<std::int32_t, 4>& inside)
{
    const std::vector<std::uint32_t> ink = box.GetPixels();
    const std::int32_t width = std::int32_t(box.GetWidth());
    std::size_t outside = 0;
    for (std::int32_t y = std::max(near[1], 0); y < near[3]; ++y) {
        for (std::int32_t x = std::max(near[0], 0); x < near[2] && x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const bool in = x >= inside[0] && x < inside[2] && y >= inside[1] && y < inside[3];
            outside += at < ink.size() && (ink[at] >> 24) != 0 && !in ? 1 : 0;
        }
    }
    return outside;
}

class EntryScreenShots : public TestKit::ShotStageTest<> {
protected:
    void SetUp() override
    {
        ShotStageTest::SetUp();
        if (gl == nullptr || HasFatalFailure()) {
            return;
        }
        backdrop.SetPlate(true);
        ASSERT_TRUE(backdrop.Create(gl.get(), 10, 10));
        ASSERT_TRUE(backdrop.AddImageFile(u"ResourceFiles/BG/bg00001.lsf"));
        ASSERT_TRUE(manager->FitBackground(&backdrop));
    }
    void TearDown() override
    {
        if (gl != nullptr) {
            backdrop.Release();
        }
        ShotStageTest::TearDown();
    }

    cImageBox backdrop;
};

TEST_P(EntryScreenShots, OptionsWindow)
{
    cOptionDialog dialog;
    ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 6, 8));
    ASSERT_TRUE(dialog.Init(app.get(), gl.get()));
    ASSERT_TRUE(dialog.SetPosition(390, 260));
    dialog.Open();
    Shot("options_window", [&] {
        backdrop.Render();
        manager->ButtonBar()->Render();
        dialog.Render();
    });
    // Each row's label stands on its straw plate (x 24 to 150, 32 high),
    // clear of the plate's rounded ends (10 at each side); the shadow falls
    // one pixel right.
    const struct {
        const char* label;
        std::int32_t plateTop;
    } plates[] = {{"music", 95}, {"effects", 178}, {"language", 261}};
    for (const auto& plate : plates) {
        EXPECT_EQ(EntryShotsInkOutside(dialog.Window(), {0, plate.plateTop - 16, 170, plate.plateTop + 48},
                                       {34, plate.plateTop + 1, 142, plate.plateTop + 31}),
                  0u)
            << plate.label;
    }
    ASSERT_TRUE(dialog.ShowLicence());
    const std::vector<std::uint32_t> licences = Shot("options_licences", [&] {
        backdrop.Render();
        manager->ButtonBar()->Render();
        dialog.Render();
    });
    // The licences stand in a framed window, the title and the view inside
    // its frame with room all round; on the screen each line's ink keeps a
    // clear margin of its plate (the paper it is written on) at either side.
    {
        const cResizingBox& frame = dialog.LicenceFrame();
        const cScrollText& shown = dialog.LicenceView();
        const cStaticText& band = dialog.LicenceTitle();
        constexpr std::int32_t kRoom = cOptionDialog::kLicencePadding;
        EXPECT_TRUE(frame.IsVisible());
        EXPECT_GE(shown.GetX() - frame.GetX(), kRoom);
        EXPECT_GE(frame.GetX() + std::int32_t(frame.GetWidth()) - shown.GetX() - std::int32_t(shown.GetWidth()), kRoom);
        EXPECT_GE(band.GetY() - frame.GetY(), kRoom);
        EXPECT_GE(frame.GetY() + std::int32_t(frame.GetHeight()) - shown.GetY() - std::int32_t(shown.GetHeight()),
                  kRoom);
        const auto near = [](std::uint32_t a, std::uint32_t b, std::int32_t within) {
            for (int shift : {0, 8, 16}) {
                if (std::abs(std::int32_t((a >> shift) & 0xFF) - std::int32_t((b >> shift) & 0xFF)) > within) {
                    return false;
                }
            }
            return true;
        };
        std::size_t rowsRead = 0;
        std::int32_t narrowest = std::int32_t(TestKit::kShotWidth);
        for (std::int32_t y = shown.GetY() + 2; y < shown.GetY() + std::int32_t(shown.GetHeight()) - 2; ++y) {
            const std::uint32_t* row = licences.data() + std::size_t(y) * TestKit::kShotWidth;
            const std::uint32_t plate = row[shown.GetX() + 1];
            std::int32_t first = -1, last = -1;
            for (std::int32_t x = shown.GetX(); x < shown.GetX() + std::int32_t(shown.GetWidth()); ++x) {
                if (!near(row[x], plate, 60)) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            if (first < 0) {
                continue;
            }
            // The plate runs on, faint glyph rims and its own shade included,
            // to the first pixel far from its colour.
            std::int32_t left = first - 1, right = last + 1;
            while (left > 0 && near(row[left - 1], plate, 60)) {
                --left;
            }
            while (right + 1 < std::int32_t(TestKit::kShotWidth) && near(row[right + 1], plate, 60)) {
                ++right;
            }
            ++rowsRead;
            narrowest = std::min({narrowest, first - left, right - last});
        }
        EXPECT_GT(rowsRead, 100u);
        EXPECT_GE(narrowest, 16) << "the licence text stands too near its plate's edge";
    }
    // Every licence line fits the view's width, less its margin of 6 at
    // each side: none runs past the right edge.
    cScrollText& view = dialog.LicenceView();
    ASSERT_EQ(view.LinesW().size(), 1u);
    const std::u16string& text = view.LinesW()[0].text;
    std::size_t lines = 0;
    for (std::size_t start = 0; start <= text.size(); ++lines) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        const std::u16string_view line = std::u16string_view(text).substr(start, end - start);
        EXPECT_LE(view.MeasureText(line), cOptionDialog::kLicenceSize - 12) << ToUtf8(std::u16string(line));
        start = end + 1;
    }
    EXPECT_GT(lines, 100u);
    // Further down, where the long licence lines stand, broken to the width.
    view.GetScrollBar().ScrollByWheel(-8);
    ASSERT_TRUE(view.Redraw());
    Shot("options_licences_further", [&] {
        backdrop.Render();
        manager->ButtonBar()->Render();
        dialog.Render();
    });
    // The title stands whole in its band, lit.
    cStaticText& title = dialog.LicenceTitle();
    const std::int32_t titleWidth = std::int32_t(title.GetWidth()), titleHeight = std::int32_t(title.GetHeight());
    EXPECT_GT(EntryShotsInkOutside(title, {0, 0, titleWidth, titleHeight}, {0, 0, 0, 0}), 100u);
    EXPECT_EQ(EntryShotsInkOutside(title, {0, 0, titleWidth, titleHeight}, {12, 2, titleWidth - 12, titleHeight - 2}),
              0u);
    dialog.Release();
}

TEST_P(EntryScreenShots, TutorialPage)
{
    cTutorialWnd tutorial;
    ASSERT_TRUE(tutorial.Init(app.get(), gl.get(), cTutorialWnd::kBarGroup));
    ASSERT_TRUE(tutorial.Start(1));
    clock.now += 400;
    manager->ButtonBar()->ProcessInput(nullptr, 0);
    // The second page: a picture with its layer and a caption.
    UIInputEvent none{};
    none.code = kMouseNone;
    const cAlarmButton* next = manager->ButtonBar()->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext);
    ASSERT_NE(next, nullptr);
    auto click = [&](std::int32_t code) {
        UIInputEvent e{};
        e.code = code;
        e.x = next->GetX() + std::int32_t(next->GetWidth()) / 2;
        e.y = next->GetY() + std::int32_t(next->GetHeight()) / 2;
        manager->ButtonBar()->ProcessInput(&e, 1);
        tutorial.Update();
    };
    click(kMouseLeftPressed);
    click(kMouseLeftReleased);
    manager->ButtonBar()->ProcessInput(&none, 1);
    ASSERT_EQ(tutorial.PageIndex(), 1);
    Shot("tutorial_page", [&] {
        backdrop.Render();
        tutorial.Render();
        manager->ButtonBar()->Render();
    });
    tutorial.Release();
}

// The first page of each tutorial the town's screens open: its picture,
// framed, and its caption in the language's own face.
TEST_P(EntryScreenShots, TownTutorialFirstPages)
{
    cTutorialWnd tutorial;
    ASSERT_TRUE(tutorial.Init(app.get(), gl.get(), cTutorialWnd::kBarGroup));
    for (const std::int32_t id : {1, 2, 3, 4, 8}) {
        ASSERT_TRUE(tutorial.Start(std::uint32_t(id)));
        clock.now += 400;
        manager->ButtonBar()->ProcessInput(nullptr, 0);
        ASSERT_FALSE(tutorial.Pages().empty()) << id;
        EXPECT_NE(tutorial.Pages()[0].description, u"") << id;
        const std::vector<std::uint32_t> pixels = Shot("tutorial_" + std::to_string(id) + "_first_page", [&] {
            backdrop.Render();
            tutorial.Render();
            manager->ButtonBar()->Render();
        });
        // The page's picture fills the middle of the screen.
        EXPECT_GT(TestKit::Lit(pixels, 400, 300, 480, 240), 50000u) << id;
    }
    tutorial.Release();
}

TEST_P(EntryScreenShots, Credits)
{
    RegisterCreditState(manager->Factory());
    manager->RequestState(kStateCredit);
    for (int i = 0; i < 100 && !manager->IsSettled(); ++i) {
        clock.now += 10;
        manager->Update();
    }
    auto* credit = dynamic_cast<cCredit*>(manager->CurrentState());
    ASSERT_NE(credit, nullptr);
    Shot("credits_waiting", [&] { manager->Render(); });
    ASSERT_TRUE(manager->StartEvent(1));
    clock.now += 1000;
    manager->Update();
    clock.now += 600;
    manager->Update();
    ASSERT_EQ(credit->Mode(), cCredit::kModeHold);
    Shot("credits_first_row", [&] { manager->Render(); });
    // On to the last row (a text without a title).
    while (credit->RowIndex() + 1 < credit->Credits().size()) {
        clock.now += 300;
        manager->Update();
    }
    clock.now += 700;
    manager->Update();
    clock.now += 700;
    manager->Update();
    Shot("credits_last_row", [&] { manager->Render(); });
}

INSTANTIATE_TEST_SUITE_P(Languages, EntryScreenShots, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 3 ? std::string("Japanese") : std::string("English");
                         });

} // namespace
} // namespace Lumra
