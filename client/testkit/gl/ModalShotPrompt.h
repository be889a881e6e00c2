#pragma once

// The manager's message box and reward popup as the game shows them, for GL
// screenshot tests: the real box waits in its modal loop, reading the mouse
// from the test's window, and each step of the loop is the test's frame (the
// game queues the box first, then draws the screen under it).

#include "client/core/MessagePrompt.h"
#include "client/core/QuickDialog.h"
#include "client/core/QuestPopupInfo.h"
#include "client/social/QuestPopupHolder.h"
#include "client/testkit/WindowMouse.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "platform/Window.h"
#include "platform/WindowEvents.h"
#include "ui/MessageBox.h"
#include "ui/ResizingBox.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra::TestKit {

class cModalShotPrompt final : public cMessagePrompt, public cWindowMouse<cQuestPopupHolder> {
public:
    // One step of the box's loop: false stops it unanswered.
    std::function<bool(cMessageBox&)> step;
    cRenderer* renderer = nullptr;
    cSoundFactory* factory = nullptr;
    std::vector<std::u16string> shown;
    std::vector<std::int32_t> answers;

    std::int32_t Ask(std::u16string_view text, std::int32_t kind) override
    {
        shown.emplace_back(text);
        cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
        const auto textOf = [&game](std::uint32_t id) {
            const char16_t* text = game.GetString(id);
            return text != nullptr ? text : u"";
        };
        cMessageBox box;
        if (!box.Create(this, renderer, u"ResourceFiles/Common/PopupWnd.xml", 446, 229, game.GetFontFile(1, 0), 1,
                        0xFF282828u, textOf(kTextMessageBoxTitle), kMessageBoxTitleColour, textOf(kTextMessageBoxYes),
                        textOf(kTextMessageBoxNo), textOf(kTextMessageBoxOk), 2, 0xFF000000u) ||
            !box.SetButtonImage(u"ResourceFiles/Common/PopupYesBtn.lsf")) {
            return -1;
        }
        m_box = &box;
        const std::int32_t answer = box.Show(text, kind, 0xFF282828u);
        m_box = nullptr;
        answers.push_back(answer);
        return answer;
    }
    // A quest's, a level's or a stage's rewards: `shown` gets the title, a
    // new popup each time.
    void SetRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour) override
    {
        shown.push_back(title);
        cQuestPopupHolder::SetRewards(title, info, colour);
    }
    bool Open() override
    {
        if (!cQuestPopupHolder::Open()) {
            answers.push_back(Answer());
            Drop();
            return false;
        }
        m_box = Popup();
        return true;
    }
    void Close() override
    {
        cQuestPopupHolder::Close();
        m_box = nullptr;
        answers.push_back(Answer());
        // Each show builds its own popup.
        Drop();
    }
    bool Step() override { return m_box != nullptr && step && step(*m_box); }
    cSoundFactory* SoundFactory() override { return factory; }

protected:
    std::unique_ptr<cQuestPopup> Make() override
    {
        return MakeOn(renderer, cSingleTone<cGameManager>::GetInstance()->GetString(kTextMessageBoxOk));
    }

private:
    cMessageBox* m_box = nullptr;
};

// The message box's dim lets 55 of 255 through, the menu's 65; a little more
// for the edges the rasteriser blends.
constexpr int kUnderDim = 70;
// Frames of 20 ms between the press and the release of a player's click.
constexpr int kHeldClickFrames = 7;

template <typename Box> UIBounds BoundsOf(const Box& box)
{
    return {box.GetX(), box.GetY(), box.GetX() + std::int32_t(box.GetWidth()) - 1,
            box.GetY() + std::int32_t(box.GetHeight()) - 1};
}

// Pixels outside the rectangle `keep` (and inside `within`, the whole shot
// unless given) brighter than anything under a dim layer.
inline std::size_t BrightBeside(const std::vector<std::uint32_t>& shot, const UIBounds& keep,
                                const UIBounds& within = {0, 0, std::int32_t(kShotWidth) - 1,
                                                          std::int32_t(kShotHeight) - 1})
{
    std::size_t count = 0;
    for (std::int32_t row = std::max(within.top, 0); row <= std::min(within.bottom, std::int32_t(kShotHeight) - 1);
         ++row) {
        for (std::int32_t column = std::max(within.left, 0);
             column <= std::min(within.right, std::int32_t(kShotWidth) - 1); ++column) {
            if (column >= keep.left && column <= keep.right && row >= keep.top && row <= keep.bottom) {
                continue;
            }
            const std::uint32_t p = shot[std::size_t(row) * kShotWidth + std::size_t(column)];
            const int brightest = int(std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}));
            count += brightest > kUnderDim ? 1 : 0;
        }
    }
    return count;
}

// Pixels inside the rectangle (less a margin) that differ clearly, where the
// box alone (`b`, drawn over black) covers them and their neighbours: a
// popup's frame may be larger than its plate.
inline std::size_t DifferInside(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                                const UIBounds& inside, std::int32_t margin)
{
    const auto covered = [&b](std::int32_t row, std::int32_t column) {
        for (std::int32_t y = row - 1; y <= row + 1; ++y) {
            for (std::int32_t x = column - 1; x <= column + 1; ++x) {
                const std::uint32_t p = b[std::size_t(y) * kShotWidth + std::size_t(x)];
                if (std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}) < 16u) {
                    return false;
                }
            }
        }
        return true;
    };
    std::size_t count = 0;
    // A box taller than the screen is compared where it is on the screen.
    const std::int32_t top = std::max(inside.top + margin, 1);
    const std::int32_t bottom = std::min(inside.bottom - margin, std::int32_t(kShotHeight) - 2);
    const std::int32_t left = std::max(inside.left + margin, 1);
    const std::int32_t right = std::min(inside.right - margin, std::int32_t(kShotWidth) - 2);
    for (std::int32_t row = top; row <= bottom; ++row) {
        for (std::int32_t column = left; column <= right; ++column) {
            if (!covered(row, column)) {
                continue;
            }
            const std::size_t i = std::size_t(row) * kShotWidth + std::size_t(column);
            for (int shift : {16, 8, 0}) {
                if (std::abs(int((a[i] >> shift) & 0xFFu) - int((b[i] >> shift) & 0xFFu)) > 24) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

// Pixels of the rows `top` to `bottom` outside `keep` that are not the frame
// drawn without the box (`under`) darkened by the box's dim.
inline std::size_t NotDimmedFrom(const std::vector<std::uint32_t>& shot, const std::vector<std::uint32_t>& under,
                                 std::int32_t top, std::int32_t bottom, const UIBounds& keep)
{
    // The dim lets 55 of 255 through; a little more for rounding.
    constexpr int kThrough = 55, kSlack = 6;
    std::size_t count = 0;
    for (std::int32_t row = std::max(top, 0); row <= std::min(bottom, std::int32_t(kShotHeight) - 1); ++row) {
        for (std::int32_t column = 0; column < std::int32_t(kShotWidth); ++column) {
            if (column >= keep.left && column <= keep.right && row >= keep.top && row <= keep.bottom) {
                continue;
            }
            const std::size_t i = std::size_t(row) * kShotWidth + std::size_t(column);
            for (int shift : {16, 8, 0}) {
                const int dimmed = int((under[i] >> shift) & 0xFFu) * kThrough / 255;
                if (std::abs(int((shot[i] >> shift) & 0xFFu) - dimmed) > kSlack) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

// A screenshot test whose screen asks questions in the game's message box:
// each question's first frame is shot (with the screen, then the box alone),
// its box checked on top and everything beside it dimmed; then one of its
// buttons is clicked through the window, pressed and released 140 ms apart.
template <typename Road> class QuestionShotTest : public GlScreenshotTest<Road> {
protected:
    void SetUp() override
    {
        GlScreenshotTest<Road>::SetUp();
        if (this->gl == nullptr || this->HasFatalFailure()) {
            return;
        }
        prompt.renderer = this->gl.get();
        prompt.window = &this->window;
    }
    void TearDown() override
    {
        if (this->manager != nullptr) {
            this->manager->SetMessagePrompt(nullptr);
            this->manager->SetQuestPopup(nullptr);
        }
        GlScreenshotTest<Road>::TearDown();
    }
    bool DrawScreen() override { return boxAlone || this->manager->Render(); }

    // The next question is shot as `name` and answered with `button`: the
    // manager asks through the game's message box and shows rewards in the
    // game's popup from now on. Each box shown
    // after it is shot and answered so in turn, as `name`_2, `name`_3, ...
    void AnswerByMouse(const std::string& name, std::size_t button)
    {
        this->manager->SetMessagePrompt(&prompt);
        this->manager->SetQuestPopup(&prompt);
        stepFrame = 0;
        checked = false;
        const std::size_t first = prompt.shown.size();
        prompt.step = [this, name, button, first, asked = first](cMessageBox& box) mutable {
            int& frame = stepFrame;
            if (prompt.shown.size() != asked) {
                asked = prompt.shown.size();
                frame = 0;
                checked = false;
            }
            if (frame == 0) {
                const std::size_t n = asked - first;
                const std::string shotName = n <= 1 ? name : name + "_" + std::to_string(n);
                const std::vector<std::uint32_t> shot = this->Shoot(shotName, &box);
                boxAlone = true;
                const std::vector<std::uint32_t> alone = this->Shoot(shotName + "_alone", &box);
                boxAlone = false;
                const UIBounds frameBounds = BoundsOf(box.Frame());
                EXPECT_EQ(DifferInside(shot, alone, frameBounds, 14), 0u)
                    << shotName << ": the screen shows through the question's box";
                EXPECT_EQ(BrightBeside(shot, frameBounds), 0u)
                    << shotName << ": something beside the question is not dimmed";
                // The menu bar lies under the box's dim as it shows without
                // the box: dimmed, neither bright nor gone.
                if (const cQuickDialog* bar = this->manager->QuickDialog(); bar != nullptr) {
                    const std::vector<std::uint32_t> under = this->Peek();
                    EXPECT_EQ(NotDimmedFrom(shot, under, 0, std::int32_t(bar->GetTopStripHeight()) - 1, frameBounds),
                              0u)
                        << shotName << ": the menu bar is not the bar dimmed under the question";
                }
                checked = true;
            }
            if (box.Buttons().size() <= button || frame > 60) {
                return false;
            }
            const cButton& target = *box.Buttons()[button];
            const std::int32_t x = target.GetX() + std::int32_t(target.GetWidth()) / 2;
            const std::int32_t y = target.GetY() + std::int32_t(target.GetHeight()) / 2;
            std::vector<WindowEvent> events;
            if (frame == 1) {
                events.push_back(WindowEvent::Move(x, y));
            } else if (frame == 2) {
                events.push_back(WindowEvent::Down(0, x, y));
            } else if (frame == 3 + kHeldClickFrames) {
                events.push_back(WindowEvent::Up(0, x, y));
            }
            ++frame;
            this->window.QueueFrame(std::move(events));
            this->clock.now += 20;
            return this->window.Pump();
        };
    }

    cModalShotPrompt prompt;
    bool boxAlone = false;
    // The last question was shot and looked at.
    bool checked = false;
    int stepFrame = 0;
};

} // namespace Lumra::TestKit
