// The questions a player is asked over the pet menu, drawn by the GL renderer
// off-screen as the game draws them (the box's loop queues it before the
// screen): the box that takes the input is on top of the dragon's detail, the
// menu bar and the options window, everything else lies dimmed under its dim
// layer, and a click on "No" (pressed and released 150 ms apart) answers it.

#include "client/core/OptionDialog.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/gl/LanguageName.h"
#include "client/testkit/gl/ModalShotPrompt.h"
#include "client/town/tests/pets/PetScreensFixture.h"

#include <algorithm>
#include <string>

namespace Lumra::PetViewTest {
namespace {

using TestKit::kShotHeight;
using TestKit::kShotWidth;

// The message box's dim lets 55 of 255 through; a little more for the
// edges the rasteriser blends.
constexpr int kQuestionsOnTopDimmed = 64;
// Frames of 20 ms between the press and the release of a click.
constexpr int kQuestionsOnTopHeldFrames = 7;

// Pixels outside the rectangle brighter than anything under the dim.
std::size_t QuestionsOnTopBright(const std::vector<std::uint32_t>& shot, const UIBounds& keep)
{
    std::size_t count = 0;
    for (std::int32_t row = 0; row < std::int32_t(kShotHeight); ++row) {
        for (std::int32_t column = 0; column < std::int32_t(kShotWidth); ++column) {
            if (column >= keep.left && column <= keep.right && row >= keep.top && row <= keep.bottom) {
                continue;
            }
            const std::uint32_t p = shot[std::size_t(row) * kShotWidth + std::size_t(column)];
            const int brightest = int(std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}));
            count += brightest > kQuestionsOnTopDimmed ? 1 : 0;
        }
    }
    return count;
}

// Pixels inside the rectangle (less a margin) that differ clearly.
std::size_t QuestionsOnTopDiffer(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                                 const UIBounds& inside, std::int32_t margin)
{
    std::size_t count = 0;
    for (std::int32_t row = inside.top + margin; row <= inside.bottom - margin; ++row) {
        for (std::int32_t column = inside.left + margin; column <= inside.right - margin; ++column) {
            const std::size_t i = std::size_t(row) * kShotWidth + std::size_t(column);
            for (int shift : {16, 8, 0}) {
                const int x = int((a[i] >> shift) & 0xFFu), y = int((b[i] >> shift) & 0xFFu);
                if (std::abs(x - y) > 24) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

class QuestionsOnTopShot : public TestKit::GlScreenshotTest<PetScreensTest> {
protected:
    void SetUp() override
    {
        GlScreenshotTest::SetUp();
        if (gl == nullptr || HasFatalFailure()) {
            return;
        }
        prompt.renderer = gl.get();
        prompt.window = &window;
        manager->SetMessagePrompt(&prompt);
    }
    void TearDown() override
    {
        if (manager != nullptr) {
            manager->SetMessagePrompt(nullptr);
        }
        GlScreenshotTest::TearDown();
    }
    bool DrawScreen() override { return boxAlone || manager->Render(); }

    // The question's loop: its first frame is shot (with the screen, then the
    // box alone), the box checked on top and the rest dimmed; then "No" is
    // clicked through the window, press and release 150 ms apart.
    void AnswerNoByMouse(const std::string& name)
    {
        stepFrame = 0;
        checked = false;
        prompt.step = [this, name](cMessageBox& box) {
            int& frame = stepFrame;
            if (frame == 0) {
                const std::vector<std::uint32_t> shot = Shoot(name, &box);
                boxAlone = true;
                const std::vector<std::uint32_t> alone = Shoot(name + "_alone", &box);
                boxAlone = false;
                const cResizingBox& frameBox = box.Frame();
                const UIBounds frameBounds{frameBox.GetX(), frameBox.GetY(),
                                           frameBox.GetX() + std::int32_t(frameBox.GetWidth()) - 1,
                                           frameBox.GetY() + std::int32_t(frameBox.GetHeight()) - 1};
                EXPECT_EQ(QuestionsOnTopDiffer(shot, alone, frameBounds, 14), 0u)
                    << name << ": the screen shows through the question's box";
                EXPECT_EQ(QuestionsOnTopBright(shot, frameBounds), 0u)
                    << name << ": something beside the question is not dimmed";
                checked = true;
            }
            if (box.Buttons().size() != 2 || frame > 60) {
                return false;
            }
            const cButton& no = *box.Buttons()[1];
            const std::int32_t x = no.GetX() + std::int32_t(no.GetWidth()) / 2;
            const std::int32_t y = no.GetY() + std::int32_t(no.GetHeight()) / 2;
            std::vector<WindowEvent> events;
            if (frame == 1) {
                events.push_back(WindowEvent::Move(x, y));
            } else if (frame == 2) {
                events.push_back(WindowEvent::Down(0, x, y));
            } else if (frame == 3 + kQuestionsOnTopHeldFrames) {
                events.push_back(WindowEvent::Up(0, x, y));
            }
            ++frame;
            window.QueueFrame(std::move(events));
            clock.now += 20;
            return window.Pump();
        };
    }

    TestKit::cModalShotPrompt prompt;
    bool boxAlone = false;
    bool checked = false;
    int stepFrame = 0;
};

// Farewell asked over the dragon's detail; then Quit Game asked over the
// options window. Each answered "No" by a click: the dragon and the game stay.
TEST_P(QuestionsOnTopShot, QuestionsAreOnTopOfWhatAskedThemAndTakeTheClick)
{
    Enter(kStatePetMenu, 3);
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu& menu = *PetMenu();
    PressDragon(menu.PetList(), kDragonB);
    GameFrames(20);
    ASSERT_TRUE(menu.PetList().detail.nameText.IsVisible());

    AnswerNoByMouse("layers_farewell_over_pet_detail");
    const std::size_t herd = player.GetDragonCount();
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell);
    ASSERT_EQ(prompt.shown.size(), 1u) << "the farewell is asked";
    EXPECT_TRUE(checked);
    EXPECT_EQ(prompt.answers.back(), 1) << "the click on No answers the question";
    EXPECT_EQ(CountSent(kPacketDragonFarewellReq), 0u);
    EXPECT_EQ(player.GetDragonCount(), herd);

    cQuickDialog& quick = *manager->QuickDialog();
    Press(*quick.MenuButton());
    GameFrames(3);
    ASSERT_TRUE(quick.IsPanelShown());
    Press(*quick.Icon(8));
    GameFrames(3);
    ASSERT_NE(quick.Options(), nullptr);
    AnswerNoByMouse("layers_quit_question_over_options");
    Press(quick.Options()->ExitButton());
    ASSERT_EQ(prompt.shown.size(), 2u) << "quitting is asked";
    EXPECT_TRUE(checked);
    EXPECT_EQ(prompt.answers.back(), 1);
    EXPECT_EQ(app.closes, 0) << "No keeps the game";
    GameFrames(3);
    EXPECT_NE(quick.Options(), nullptr) << "the options stay open";
}

INSTANTIATE_TEST_SUITE_P(Languages, QuestionsOnTopShot, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::PetViewTest
