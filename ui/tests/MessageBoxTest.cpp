/*
 * Runs a modal message box without a real application, and checks the resizable frame it is drawn
 * in. Show loops until it has an answer or the host says the application has stopped, so the tests
 * queue mouse events and keys on a scripted host first and then call Show. An answer is the index
 * of a button; -1 means the script ran out, which leaves the box open for its layout and drawing
 * to be examined. An open box refuses another Show, so tests that loop over cases close it before
 * each one. The frame tests use the same fixture but leave the message box uncreated.
 */
#include "ui/MessageBox.h"
#include "ui/ImageBox.h"
#include "platform/KeyCodes.h"
#include "ui/ResizingBox.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundFactory.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Lumra {
namespace {

const std::string kMessageBoxLatin = "ResourceFiles/Fonts/DejaVuSans.ttf";

// Answers the message box from a script: one mouse event a frame; the
// application stops when the script runs out.
class cScriptedHost : public cMessageBoxHost {
public:
    // The factory is borrowed and has to outlive the host.
    explicit cScriptedHost(cSoundFactory* factory) : m_factory(factory) {}
    bool GetMouseEvent(UIInputEvent* event, int* count) override
    {
        // An empty script still reports success, with a count of zero. Reading does not remove the
        // event; Step does that, so repeated reads within a frame see the same one.
        if (script.empty()) {
            *count = 0;
            return true;
        }
        *event = script.front();
        *count = 1;
        return true;
    }
    bool Step() override
    {
        // The frame callback runs before the event is removed, so it sees the state of the current
        // frame. A script of n events gives n - 1 steps that continue and an nth that stops the
        // application; one idle event thus ends Show after a single frame.
        ++steps;
        if (frame) {
            frame();
        }
        if (script.empty()) {
            return false;
        }
        script.pop_front();
        // Keys move on together with the mouse script, and only while that has events. A key list
        // shorter than the script reads as no key down for the remaining frames.
        if (!keys.empty()) {
            keys.pop_front();
        }
        return !script.empty();
    }
    cSoundFactory* SoundFactory() override { return m_factory; }
    bool IsKeyDown(int key) const override { return !keys.empty() && keys.front() == key; }

    std::deque<UIInputEvent> script;
    // The key down in each frame (0: none), beside the mouse script.
    std::deque<int> keys;
    int steps = 0;
    // The application's frame at each step (none: nothing drawn).
    std::function<void()> frame;

private:
    cSoundFactory* m_factory;
};

class MessageBoxTest : public TestKit::UiRootFixture {
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        // Set after the base set-up. The expected positions below use its centre, (320, 240).
        LogicalScreenSize() = {640, 480};
    }
    void TearDown() override
    {
        // The box is released while the UI root still exists. The screen size lives outside the
        // fixture, so it is reset for the tests that follow.
        box.Release();
        UiRootFixture::TearDown();
        LogicalScreenSize() = {};
    }
    void Make()
    {
        // The frame is 446 x 229, which is where the 223, 114 and 229 in the expected positions
        // come from. File names are relative and depend on the fixture's working directory.
        ASSERT_TRUE(box.Create(&host, &renderer, u"ResourceFiles/Common/PopupWnd.xml", 446, 229, kMessageBoxLatin, 1,
                               0xFF282828u, u"Notice", 0xFFFFDD75u, u"Yes", u"No", u"OK", 2, 0xFF000000u));
        ASSERT_TRUE(box.SetButtonImage(u"ResourceFiles/Common/PopupYesBtn.lsf"));
        box.SetButtonSounds();
    }
    // A click at the centre of button i, after one idle frame.
    void Click(int i, bool releaseInside = true)
    {
        // The cast turns a negative index into a huge one, so this single check covers both ends.
        // The buttons must exist already, because the click point is read from their current
        // position.
        ASSERT_LT(std::size_t(i), box.Buttons().size());
        const cButton& b = *box.Buttons()[std::size_t(i)];
        const std::int32_t x = b.GetX() + std::int32_t(b.GetWidth()) / 2;
        const std::int32_t y = b.GetY() + std::int32_t(b.GetHeight()) / 2;
        host.script.push_back({kMouseNone, 0, 0});
        host.script.push_back({kMouseLeftPressed, x, y});
        host.script.push_back({kMouseLeftHeld, x, y});
        host.script.push_back({kMouseLeftReleased, releaseInside ? x : 5, releaseInside ? y : 5});
        // The last idle event keeps the script from running out on the release, so Step does not
        // stop the application in the very frame that gives the answer.
        host.script.push_back({kMouseNone, 0, 0});
    }

    // Declaration order matters: the working directory is set before anything that may load files,
    // the factory needs the device, and the host needs the factory. Destruction runs the other
    // way, so the box goes first.
    TestKit::cScopedCwd cwd{WYRM_GAME_DIR};
    cRecordingSoundDevice device;
    cSoundFactory factory{device};
    cScriptedHost host{&factory};
    cMessageBox box;
};

// On a 640-pixel screen the gap between the buttons runs from 304 to 336. The frame's top is 240 -
// 114 = 126, and int(0.8 x 229) = 183 puts the middle of the buttons at 309.
TEST_F(MessageBoxTest, TwoButtonsSixteenPixelsEitherSideOfTheCentre)
{
    Make();
    ASSERT_TRUE(box.CreateButtons(1));
    ASSERT_EQ(box.Buttons().size(), 2u);
    const cButton& first = *box.Buttons()[0];
    const cButton& second = *box.Buttons()[1];
    EXPECT_EQ(first.GetWidth(), 128u);
    EXPECT_EQ(first.GetX() + std::int32_t(first.GetWidth()), 320 - 16);
    EXPECT_EQ(second.GetX(), 320 + 16);
    // Frame centred, buttons centred on 80 % of its height.
    EXPECT_EQ(box.Frame().GetX(), 320 - 223);
    EXPECT_EQ(box.Frame().GetY(), 240 - 114);
    EXPECT_EQ(first.GetY() + 22, box.Frame().GetY() + int(0.8 * 229));
    EXPECT_FALSE(box.IsOpen());
    EXPECT_FALSE(box.IsShown());
}

TEST_F(MessageBoxTest, AnswersFromScriptedClicks)
{
    struct Case {
        const char* what;
        std::int32_t kind;
        int button;
        bool releaseInside;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"one button", 0, 0, true, 0},
        {"first of two", 1, 0, true, 0},
        {"second of two", 1, 1, true, 1},
        {"released outside: no answer before the application stops", 1, 1, false, -1},
    };
    Make();
    for (const Case& c : cases) {
        // Closes a box that an earlier case left open; otherwise Show would return 1 at once
        // without reading the script. The buttons are then made for this kind before Click asks
        // where they are.
        box.SetEnable(false);
        box.CreateButtons(c.kind);
        Click(c.button, c.releaseInside);
        const std::int32_t answer = box.Show(u"Sell the egg?\nIt cannot be undone.", c.kind, 0xFF3B2519u);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(box.IsOpen(), c.answer == -1) << c.what;
        EXPECT_EQ(box.IsShown(), c.answer == -1) << c.what;
        // An answer can come before the script is used up, and leftover events would run into the
        // next case.
        host.script.clear();
    }
}

// A key counts only when its press and its release both happen while the box is open. With one
// button, Enter and Escape both answer 0, since the first button is also the last.
TEST_F(MessageBoxTest, EnterAnswersTheFirstButtonAndEscapeTheLastOnTheirRelease)
{
    struct Case {
        const char* what;
        std::int32_t kind;
        std::vector<int> keys; // one a frame
        std::int32_t answer;
    };
    const Case cases[] = {
        {"Enter on yes or no", 1, {0, kKeyReturn, kKeyReturn, 0, 0}, 0},
        {"keypad Enter", 1, {0, kKeyNumpadEnter, 0, 0}, 0},
        {"Escape on yes or no", 1, {0, kKeyEscape, 0, 0}, 1},
        {"Escape on OK", 0, {0, kKeyEscape, 0, 0}, 0},
        {"Enter still held from before the box opened", 1, {kKeyReturn, kKeyReturn, 0, 0, 0}, -1},
        {"a press not yet let go", 1, {0, 0, kKeyReturn, kKeyReturn, kKeyReturn}, -1},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.SetEnable(false);
        // One idle mouse event for each key, because the length of the mouse script decides how
        // many frames the box gets.
        host.script.assign(c.keys.size(), UIInputEvent{kMouseNone, 0, 0});
        host.keys.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(box.Show(u"Leave the stage?", c.kind, 0xFFFFFFFFu), c.answer);
        EXPECT_EQ(box.IsOpen(), c.answer == -1);
        host.script.clear();
        host.keys.clear();
    }
}

TEST_F(MessageBoxTest, SecondShowWhileOpenAnswersOneAtOnce)
{
    Make();
    host.script.push_back({kMouseNone, 0, 0});
    EXPECT_EQ(box.Show(u"First", 0, 0xFFFFFFFFu), -1);
    ASSERT_TRUE(box.IsOpen());
    const int steps = host.steps;
    // The refusal returns 1, the same value as the second button's answer, so a caller cannot tell
    // them apart by the number. The unchanged step count shows that the loop was not entered.
    EXPECT_EQ(box.Show(u"Second", 0, 0xFFFFFFFFu), 1);
    EXPECT_EQ(host.steps, steps);
}

TEST_F(MessageBoxTest, PressedSoundPlaysAndAMissingPopupSoundStillAnswers)
{
    Make();
    // No popup sound file can be found from elsewhere: the box opens silently.
    {
        TestKit::cTempDir empty;
        // An empty working directory makes the relative sound path fail. At the end of the scope
        // the game directory is current again, which the later SetPopupSound call depends on.
        TestKit::cScopedCwd away(empty.Path().string());
        EXPECT_FALSE(box.SetPopupSound());
    }
    box.CreateButtons(0);
    Click(0);
    EXPECT_EQ(box.Show(u"Saved.", 0, 0xFFFFFFFFu), 0);
    bool played = false;
    for (const std::string& call : device.Calls()) {
        // Searching backwards from position 0 can match only at the start, so this tests whether
        // the recorded call begins with "Play".
        played = played || call.rfind("Play", 0) == 0;
    }
    EXPECT_TRUE(played) << "the pressed sound";
    // With the sound found it plays when the box opens.
    ASSERT_TRUE(box.SetPopupSound());
    const std::size_t before = device.Calls().size();
    Click(0);
    EXPECT_EQ(box.Show(u"Saved again.", 0, 0xFFFFFFFFu), 0);
    EXPECT_GT(device.Calls().size(), before);
}

TEST_F(MessageBoxTest, ThreeLinesSitOneAndAHalfLinesAbove43Percent)
{
    Make();
    EXPECT_EQ(cMessageBox::CountLineFeeds(u""), 0u);
    EXPECT_EQ(cMessageBox::CountLineFeeds(u"a\nb\nc"), 2u);
    // An empty title leaves the message as the only ink in the label, so the first drawn row
    // belongs to its first line.
    box.SetTitle(u"");
    host.script.push_back({kMouseNone, 0, 0});
    box.Show(u"one\ntwo\nthree", 0, 0xFFFFFFFFu);
    const cStaticText& label = box.Frame().Label();
    const std::int32_t lineHeight = box.Frame().GetLineHeight();
    // The block of three lines is centred on int(0.43 x 229) = 98. With a line height of 20, for
    // example, it would start at 98 - 30 = 68.
    const std::int32_t top = int(0.43 * 229) - lineHeight * 3 / 2;
    // Nothing drawn above the block, something in its first line.
    std::uint32_t firstRow = label.GetTextHeight();
    const std::vector<std::uint32_t> pixels = label.GetPixels();
    // Looks for the first row holding a pixel whose top byte, the alpha, is not zero. The text
    // height stands for "none found" and also ends the outer loop once a row is set.
    for (std::uint32_t y = 0; y < label.GetTextHeight() && firstRow == label.GetTextHeight(); ++y) {
        for (std::uint32_t x = 0; x < label.GetTextWidth(); ++x) {
            if (pixels[std::size_t(y) * label.GetTextWidth() + x] >> 24 != 0) {
                firstRow = y;
                break;
            }
        }
    }
    EXPECT_GE(std::int32_t(firstRow), top - 1);
    EXPECT_LT(std::int32_t(firstRow), top + lineHeight);
}

// A message longer than the frame holds makes the frame taller for its show:
// every line stands below the title and above the OK button, the frame stays
// centred and on the screen, and the next short message has the frame's own
// height again.
TEST_F(MessageBoxTest, ALongMessageMakesTheFrameTallerWithItsLinesAboveTheButton)
{
    Make();
    const auto lines = [](int count) {
        std::u16string text = u"line 1";
        for (int i = 2; i <= count; ++i) {
            text += u"\nline " + ToU16(i);
        }
        return text;
    };
    // 229 - 183 = 46. This distance stays the same when the frame grows, so the button moves down
    // with the frame's foot.
    const std::int32_t below = 229 - int(0.8 * 229); // from the button's middle to the frame's foot
    // The short message comes last, to show that the height goes back to 229 after the frame has
    // been stretched.
    for (const int count : {12, 40, 2}) {
        SCOPED_TRACE(count);
        box.SetEnable(false);
        host.script.push_back({kMouseNone, 0, 0});
        box.Show(lines(count), 0, 0xFFFFFFFFu);
        const cResizingBox& frame = box.Frame();
        ASSERT_EQ(box.Buttons().size(), 1u);
        const cButton& ok = *box.Buttons()[0];
        EXPECT_EQ(frame.GetHeight() == 229, count == 2);
        EXPECT_GE(frame.GetY(), 0);
        EXPECT_LE(frame.GetY() + frame.GetHeight(), 480);
        // The frame grows equally up and down around the screen's centre, so the top moves up by
        // half of the added height.
        EXPECT_EQ(frame.GetY(), 240 - frame.GetHeight() / 2);
        EXPECT_EQ(ok.GetY() + std::int32_t(ok.GetHeight()) / 2, frame.GetY() + frame.GetHeight() - below);
        // The lines' ink (the title's included) from the top down to the button.
        const cStaticText& label = box.Frame().Label();
        const std::vector<std::uint32_t> pixels = label.GetPixels();
        std::int32_t lastRow = -1;
        for (std::uint32_t y = 0; y < label.GetTextHeight(); ++y) {
            for (std::uint32_t x = 0; x < label.GetTextWidth(); ++x) {
                // Every row is scanned and later ones overwrite earlier ones, which leaves the
                // lowest row with ink, or -1 for none.
                lastRow = pixels[std::size_t(y) * label.GetTextWidth() + x] >> 24 != 0 ? std::int32_t(y) : lastRow;
            }
        }
        if (count <= 12) {
            // Rows count from the top of the label, so the button's screen position is first made
            // relative to the frame. The 40-line case checks only the placement of frame and
            // button.
            EXPECT_LT(lastRow, ok.GetY() - frame.GetY()) << "a line under the button";
        }
    }
}

TEST_F(MessageBoxTest, RendersDimmingFrameAndButtonsWhileShown)
{
    Make();
    // A box that has not been shown queues nothing.
    box.Render();
    EXPECT_TRUE(Manager().Queue().empty());
    host.script.push_back({kMouseNone, 0, 0});
    box.Show(u"Hello", 1, 0xFFFFFFFFu);
    box.Render();
    // One dimming box, nine frame pieces, the frame's label and two buttons. The dimming comes
    // first so that it lies under the rest of the box.
    ASSERT_EQ(Manager().Queue().size(), 1u + 9u + 1u + 2u);
    EXPECT_EQ(Manager().Queue()[0].box, &box.DimmingBox());
    EXPECT_EQ(box.DimmingBox().GetColor(), 0xC8000000u);
}

// The game's frame while the box waits: the box's loop queues it first, then
// the screen queues its own boxes, a window (covering) among them. The box
// takes the input, so it is the one on top at its buttons, and the click on
// "No" that answers it lands on what the player sees.
TEST_F(MessageBoxTest, WhileOpenTheBoxLiesOverTheWindowThatAsked)
{
    Make();
    cImageBox window;
    ASSERT_TRUE(window.Create(&renderer, 640, 480));
    // The window fills the screen and is queued after the box, so queue order alone would not keep
    // the box on top.
    window.SetCovering(true);
    window.SetDepth(5000);
    int buried = 0, frames = 0;
    // The callback holds references to locals of this test, so it may run only while the test body
    // does. The boxes on top are read before the manager draws the queue, while the entries of
    // both are in it.
    host.frame = [&] {
        box.Render();
        window.Render();
        ++frames;
        for (const auto& button : box.Buttons()) {
            const std::int32_t x = button->GetX() + std::int32_t(button->GetWidth()) / 2;
            const std::int32_t y = button->GetY() + std::int32_t(button->GetHeight()) / 2;
            buried += Manager().TopBoxAt(x, y) != button.get() ? 1 : 0;
        }
        Manager().Render();
    };
    box.CreateButtons(1);
    Click(1);
    EXPECT_EQ(box.Show(u"Quit the game?", 1, 0xFF3B2519u), 1);
    // Shows that the callback ran at all; without it a buried count of 0 would prove nothing.
    EXPECT_GT(frames, 0);
    EXPECT_EQ(buried, 0) << "the question lies under the window that asked it";
    // Answered, the box no longer takes the input: the window is on top again.
    EXPECT_EQ(Manager().OpenOwners(), 0);
    box.Render();
    window.Render();
    EXPECT_EQ(Manager().TopBoxAt(320, 240), &window);
    Manager().Render();
}

// Takes the renderer and the working directory from the message box fixture. These tests never
// create the box, so the shared TearDown releases one that was not created.
class ResizingBoxTest : public MessageBoxTest {};

TEST_F(ResizingBoxTest, ThreePieceBarKeepsItsCaps)
{
    TestKit::cTempDir dir;
    dir.Write("bar.xml", R"(<ResizingBox type="width" width="64" height="16">
  <Information filename="ResourceFiles/Common/PopupWnd.lsf" left="0" top="0" right="10" bottom="16"/>
  <Information filename="ResourceFiles/Common/PopupWnd.lsf" left="10" top="0" right="20" bottom="16"/>
  <Information filename="ResourceFiles/Common/PopupWnd.lsf" left="20" top="0" right="32" bottom="16"/>
</ResizingBox>)");
    cResizingBox bar;
    const std::u16string file = FromUtf8(dir.File("bar.xml"));
    // The size passed here wins over the 64 in the file. The caps are 10 and 12 wide, so the
    // middle gets 100 - 22 = 78 and the right cap starts at 88.
    ASSERT_TRUE(bar.LoadXML(&renderer, file.c_str(), 100, 16));
    EXPECT_EQ(bar.GetType(), kResizingWidth);
    EXPECT_EQ(bar.Pieces()[1]->GetWidth(), 78u);
    EXPECT_EQ(bar.Pieces()[2]->GetX(), 88);
    EXPECT_EQ(bar.GetBorderWidth(), 22);
    // A width below the caps' 22 is raised to 23, which leaves the middle one pixel. Exactly 22 is
    // accepted as it is, and the middle is hidden instead.
    bar.Resize(5, 16);
    EXPECT_EQ(bar.GetWidth(), 23);
    EXPECT_EQ(bar.Pieces()[1]->GetWidth(), 1u);
    EXPECT_TRUE(bar.Pieces()[1]->IsVisible());
    bar.Resize(22, 16);
    EXPECT_EQ(bar.GetWidth(), 22);
    EXPECT_FALSE(bar.Pieces()[1]->IsVisible());
    // The right and bottom edges count as inside: 22 hits a bar 22 wide, and 23 is the first miss.
    EXPECT_TRUE(bar.HitTest(22, 16));
    EXPECT_FALSE(bar.HitTest(23, 16));
    // A capital "Width" is a nine-piece frame: three pieces do not build it.
    dir.Write("bad.xml", R"(<ResizingBox type="Width" width="64" height="16">
  <Information left="0" top="0" right="10" bottom="16"/>
</ResizingBox>)");
    const std::u16string bad = FromUtf8(dir.File("bad.xml"));
    EXPECT_FALSE(bar.LoadXML(&renderer, bad.c_str(), 40, 16));
    EXPECT_EQ(bar.GetType(), kResizingWidth) << "the old frame stays";
}

// Pieces are numbered row by row, so 1, 4 and 7 form the middle column. The corners are 24 pixels
// each way: a width of 48 leaves that column nothing, while a height of 100 leaves the side pieces
// 52. At 100 x 100 the last corner stands at 100 - 24 = 76 both ways.
TEST_F(ResizingBoxTest, NinePiecesHideTheirMiddlesWhenThereIsNoRoom)
{
    cResizingBox frame;
    ASSERT_TRUE(frame.LoadXML(&renderer, u"ResourceFiles/Common/PopupWnd.xml", 48, 100));
    EXPECT_FALSE(frame.Pieces()[1]->IsVisible());
    EXPECT_FALSE(frame.Pieces()[4]->IsVisible());
    EXPECT_FALSE(frame.Pieces()[7]->IsVisible());
    EXPECT_TRUE(frame.Pieces()[3]->IsVisible());
    EXPECT_EQ(frame.Pieces()[3]->GetHeight(), 52u);
    frame.Resize(100, 100);
    EXPECT_TRUE(frame.Pieces()[4]->IsVisible());
    EXPECT_EQ(frame.Pieces()[4]->GetWidth(), 52u);
    EXPECT_EQ(frame.Pieces()[8]->GetX(), 76);
    EXPECT_EQ(frame.Pieces()[8]->GetY(), 76);
    // The label follows the frame's new width, so text is laid out over the whole frame after a
    // resize.
    EXPECT_EQ(frame.Label().GetWidth(), 100u);
}

} // namespace
} // namespace Lumra
