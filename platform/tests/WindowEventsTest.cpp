/*
 * Scripts window events frame by frame through cHeadlessAPI and checks what the UI, the keyboard
 * and the mouse make of them. QueueFrame stores a frame's events, and Pump moves one frame into
 * the shared input state. From there GetMouseState gives the UI a single mouse event, while
 * cWindowKeyboard and cWindowMouse read the same state when polled. A Pump therefore has to come
 * before the Poll that should see its events. The UI gets one button message per frame and the
 * rest wait, whereas the devices report edges between polls.
 */
#include "platform/HeadlessWindow.h"
#include "platform/KeyCodes.h"
#include "platform/WindowInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumra {
namespace {

using Frames = std::vector<std::vector<WindowEvent>>;

// The mouse code the UI sees in each frame of a script.
std::vector<std::int32_t> CodesOf(const Frames& frames)
{
    // All frames are queued up front and then pumped one by one, so the result has one code per
    // frame. A script needs empty frames at its end to show messages that were held back.
    cHeadlessAPI window;
    EXPECT_TRUE(window.Create(640, 480));
    for (const auto& frame : frames) {
        window.QueueFrame(frame);
    }
    std::vector<std::int32_t> codes;
    for (std::size_t n = 0; n < frames.size(); ++n) {
        EXPECT_TRUE(window.Pump());
        UIInputEvent event;
        int count = 0;
        EXPECT_TRUE(window.GetMouseState(&event, &count));
        EXPECT_EQ(count, 1);
        codes.push_back(event.code);
    }
    return codes;
}

TEST(WindowEventsTest, ButtonEventsBecomeTheUIMouseCodes)
{
    const auto down = [](int button) { return WindowEvent::Down(button, 10, 10); };
    const auto up = [](int button) { return WindowEvent::Up(button, 10, 10); };
    struct Case {
        const char* what;
        Frames frames;
        std::vector<std::int32_t> codes;
    };
    // Each list of codes is as long as its list of frames. For the two quick clicks, four messages
    // arrive in frame 0 and go out one per pump: pressed, released, pressed, released, and the
    // fifth frame shows none. In "right during left" the frame after the left release shows none,
    // although the right button is still down.
    const Case cases[] = {
        {"nothing yet", {{}, {WindowEvent::Move(5, 5)}}, {kMouseNoMessage, kMouseNoMessage}},
        // A quick click is not lost: its release waits a frame.
        {"press and release in one frame",
         {{down(0), up(0)}, {}, {}},
         {kMouseLeftPressed, kMouseLeftReleased, kMouseNone}},
        {"two quick clicks in one frame",
         {{down(0), up(0), down(0), up(0)}, {}, {}, {}, {}},
         {kMouseLeftPressed, kMouseLeftReleased, kMouseLeftPressed, kMouseLeftReleased, kMouseNone}},
        {"a second press waits for the first to be seen",
         {{down(0), down(1)}, {}, {up(0), up(1)}, {}},
         {kMouseLeftPressed, kMouseRightPressed, kMouseLeftReleased, kMouseRightReleased}},
        {"a release then a press in one frame",
         {{down(0)}, {up(0), down(1)}, {}},
         {kMouseLeftPressed, kMouseLeftReleased, kMouseRightPressed}},
        {"wheel behind a press", {{down(0), WindowEvent::Wheel(1, 0, 0)}, {}}, {kMouseLeftPressed, kMouseWheel}},
        {"held over three frames", {{down(0)}, {}, {}}, {kMouseLeftPressed, kMouseLeftHeld, kMouseLeftHeld}},
        {"right during left",
         {{down(0)}, {down(1)}, {up(0)}, {}, {up(1)}},
         {kMouseLeftPressed, kMouseRightPressed, kMouseLeftReleased, kMouseNone, kMouseRightReleased}},
        {"middle",
         {{down(2)}, {}, {up(2)}, {}},
         {kMouseMiddlePressed, kMouseMiddleHeld, kMouseMiddleReleased, kMouseNone}},
        {"wheel stays until a button",
         {{WindowEvent::Wheel(1, 0, 0)}, {}, {WindowEvent::Move(3, 3)}, {down(0)}},
         {kMouseWheel, kMouseWheel, kMouseWheel, kMouseLeftPressed}},
        {"fourth button has no code", {{down(3)}, {up(3)}}, {kMouseNoMessage, kMouseNoMessage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CodesOf(c.frames), c.codes);
    }
}

// Each frame's mouse event carries the wheel notches of that frame alone, a
// turn held back behind a button message arriving with the next frame.
TEST(WindowEventsTest, TheMouseEventCarriesTheFramesWheelNotches)
{
    const auto down = WindowEvent::Down(0, 10, 10);
    const Frames frames = {{WindowEvent::Wheel(1, 10, 10), WindowEvent::Wheel(2, 10, 10)},
                           {},
                           {WindowEvent::Wheel(-1, 10, 10)},
                           {down, WindowEvent::Wheel(-2, 10, 10)},
                           {}};
    // Frame 0 adds 1 + 2 = 3 and the empty frame gives 0. In frame 3 the press goes first, so that
    // frame carries 0 and its -2 arrives with frame 4.
    const std::vector<std::int32_t> expected = {3, 0, -1, 0, -2};
    cHeadlessAPI window;
    ASSERT_TRUE(window.Create(640, 480));
    for (std::size_t n = 0; n < frames.size(); ++n) {
        window.QueueFrame(frames[n]);
        ASSERT_TRUE(window.Pump());
        UIInputEvent event;
        int count = 0;
        ASSERT_TRUE(window.GetMouseState(&event, &count));
        // The notches are checked apart from the code, because the wheel code stays on in idle
        // frames while the notch count drops back to 0.
        EXPECT_EQ(event.wheel, expected[n]) << "frame " << n;
    }
}

// A button message held back for the next frame keeps the time it happened.
TEST(WindowEventsTest, TheMouseEventCarriesTheTimeOfItsButtonMessage)
{
    // The event is taken by value, so the stamp goes on a copy that is then returned.
    const auto at = [](WindowEvent event, std::uint32_t time) {
        event.time = time;
        return event;
    };
    cHeadlessAPI window;
    ASSERT_TRUE(window.Create(640, 480));
    window.QueueFrame(
        {at(WindowEvent::Down(0, 1, 1), 100), at(WindowEvent::Up(0, 1, 1), 150), at(WindowEvent::Down(0, 1, 1), 200)});
    const std::int32_t codes[] = {kMouseLeftPressed, kMouseLeftReleased, kMouseLeftPressed, kMouseLeftHeld};
    // The single queued frame is spread over three pumps, each with its own message's time. The
    // fourth pump has no new message: the button reads as held and the time stays 200.
    const std::uint32_t times[] = {100, 150, 200, 200};
    for (std::size_t n = 0; n < 4; ++n) {
        ASSERT_TRUE(window.Pump());
        UIInputEvent event;
        int count = 0;
        ASSERT_TRUE(window.GetMouseState(&event, &count));
        EXPECT_EQ(event.code, codes[n]) << "frame " << n;
        EXPECT_EQ(event.time, times[n]) << "frame " << n;
    }
}

TEST(WindowEventsTest, AFloodOfClicksIsHeldBackOnlySoFar)
{
    cHeadlessAPI window;
    ASSERT_TRUE(window.Create(640, 480));
    std::vector<WindowEvent> flood;
    // 1000 clicks make 2000 button messages, all in one frame.
    for (int i = 0; i < 1000; ++i) {
        flood.push_back(WindowEvent::Down(0, 1, 1));
        flood.push_back(WindowEvent::Up(0, 1, 1));
    }
    window.QueueFrame(flood);
    ASSERT_TRUE(window.Pump());
    // At most 256 messages may be left waiting after the first pump, though far more came in. Some
    // must still wait, or quick clicks would be lost.
    EXPECT_LE(window.InputState()->Waiting(), 256u);
    EXPECT_GT(window.InputState()->Waiting(), 0u);
    // 300 pumps are enough to empty a queue of 256 at one message per pump; the limit also keeps
    // the test from looping forever if it never empties.
    for (int i = 0; i < 300 && window.InputState()->Waiting() > 0; ++i) {
        ASSERT_TRUE(window.Pump());
    }
    EXPECT_EQ(window.InputState()->Waiting(), 0u);
    // However the flood was cut short, the button must not be left stuck down, since its last
    // event was a release.
    EXPECT_FALSE(window.InputState()->ButtonDown(0));
}

TEST(WindowEventsTest, CursorMapsToLogicalPositions)
{
    cHeadlessAPI window;
    ASSERT_TRUE(window.Create(1920, 1200));
    // A 1280 x 720 screen drawn 1.5 times larger, 60 pixels from the top.
    window.SetMouseScale(1.0f / 1.5f);
    // The offset is applied in client pixels before scaling: (960, 600) becomes (960, 540), then
    // (640, 360). The last point gives 1919 / 1.5 = 1279.33 and 1079 / 1.5 = 719.33, which round
    // down to the last pixel of the logical screen.
    window.SetMouseOffset(0, -60);
    window.QueueFrame({WindowEvent::Move(0, 60)});
    window.QueueFrame({WindowEvent::Down(0, 960, 600)});
    window.QueueFrame({WindowEvent::Wheel(-1, 1919, 1139)});
    const std::int32_t expected[][2] = {{0, 0}, {640, 360}, {1279, 719}};
    for (const auto& xy : expected) {
        ASSERT_TRUE(window.Pump());
        UIInputEvent event;
        int count = 0;
        ASSERT_TRUE(window.GetMouseState(&event, &count));
        EXPECT_EQ(event.x, xy[0]);
        EXPECT_EQ(event.y, xy[1]);
    }
}

TEST(WindowEventsTest, KeysHaveEdgeStatesAtEachPoll)
{
    cHeadlessAPI window;
    ASSERT_TRUE(window.Create(640, 480));
    // The keyboard reads the window's own input state and gets no events directly, so it sees only
    // what Pump has brought in.
    cWindowKeyboard keyboard(window.InputState());
    ASSERT_TRUE(keyboard.Init());
    // A held for three polls then released; B pressed and released between
    // two polls, seen down for one poll; Escape down and up over two frames.
    const Frames frames = {
        {WindowEvent::KeyDown(kKeyA)},
        {WindowEvent::KeyDown(kKeyB), WindowEvent::KeyUp(kKeyB)},
        {WindowEvent::KeyDown(kKeyEscape)},
        {WindowEvent::KeyUp(kKeyA), WindowEvent::KeyUp(kKeyEscape)},
        {},
    };
    const int expectedA[] = {kEdgePressed, kEdgeHeld, kEdgeHeld, kEdgeReleased, kEdgeUp};
    const int expectedEscape[] = {kEdgeUp, kEdgeUp, kEdgePressed, kEdgeReleased, kEdgeUp};
    // B goes down and up within frame 1. The poll there still reports it pressed, and the release
    // shows at the next poll, although frame 2 has no event for B.
    const int expectedB[] = {kEdgeUp, kEdgePressed, kEdgeReleased, kEdgeUp, kEdgeUp};
    for (const auto& frame : frames) {
        window.QueueFrame(frame);
    }
    for (std::size_t n = 0; n < frames.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(window.Pump());
        ASSERT_TRUE(keyboard.Poll());
        EXPECT_TRUE(keyboard.IsKeyState(kKeyA, expectedA[n]));
        EXPECT_TRUE(keyboard.IsKeyState(kKeyEscape, expectedEscape[n]));
        EXPECT_TRUE(keyboard.IsKeyState(kKeyB, expectedB[n]));
    }
    EXPECT_TRUE(keyboard.HasNoBufferedInput());
    // Out-of-range codes are up, and code 0 is no key.
    EXPECT_TRUE(keyboard.IsKeyState(-1, kEdgeUp));
    EXPECT_TRUE(keyboard.IsKeyState(256, kEdgeUp));
}

TEST(WindowEventsTest, LosingFocusReleasesWhatWasDown)
{
    cHeadlessAPI window;
    ASSERT_TRUE(window.Create(640, 480));
    cWindowKeyboard keyboard(window.InputState());
    cWindowMouse mouse(window.InputState());
    window.QueueFrame({WindowEvent::KeyDown(kKeyLShift), WindowEvent::Down(1, 0, 0)});
    // No key-up or button-up is queued: the loss of focus alone has to produce the releases, since
    // the real ones may go to another window.
    window.QueueFrame({WindowEvent::FocusLost()});
    ASSERT_TRUE(window.Pump());
    ASSERT_TRUE(keyboard.Poll());
    ASSERT_TRUE(mouse.Poll());
    EXPECT_TRUE(keyboard.IsKeyState(kKeyLShift, kEdgePressed));
    EXPECT_TRUE(mouse.IsButtonState(0, 1, kEdgePressed));
    // The second pump brings in the focus loss. Both devices must be polled again, because an edge
    // is the difference between two polls.
    ASSERT_TRUE(window.Pump());
    ASSERT_TRUE(keyboard.Poll());
    ASSERT_TRUE(mouse.Poll());
    EXPECT_TRUE(keyboard.IsKeyState(kKeyLShift, kEdgeReleased));
    EXPECT_TRUE(mouse.IsButtonState(0, 1, kEdgeReleased));
}

TEST(WindowEventsTest, MouseDeviceAddsUpTheWheelAndMoves)
{
    cHeadlessAPI window;
    ASSERT_TRUE(window.Create(640, 480));
    cWindowMouse mouse(window.InputState());
    window.QueueFrame({WindowEvent::Move(100, 50)});
    // Two notches in one frame arrive whole.
    window.QueueFrame({WindowEvent::Wheel(1, 110, 40), WindowEvent::Wheel(1, 110, 40)});
    window.QueueFrame({WindowEvent::Wheel(-3, 110, 40), WindowEvent::Down(0, 110, 40)});
    struct Expected {
        int x, y, dx, dy, dz, total, left;
    };
    // The first move sets the position without a relative step: 100, 50 reads as 0, 0. The next
    // gives 110 - 100 = 10 and 40 - 50 = -10. The last turn is -3 * 120 = -360, which takes the
    // total from 240 to -120, and the press shows in the same poll as the wheel.
    const Expected expected[] = {
        {100, 50, 0, 0, 0, 0, kEdgeUp},
        {110, 40, 10, -10, 240, 240, kEdgeUp},
        {110, 40, 0, 0, -360, -120, kEdgePressed},
    };
    for (const Expected& e : expected) {
        ASSERT_TRUE(window.Pump());
        ASSERT_TRUE(mouse.Poll());
        EXPECT_EQ(mouse.CursorX(), e.x);
        EXPECT_EQ(mouse.CursorY(), e.y);
        EXPECT_EQ(mouse.RelativeX(), e.dx);
        EXPECT_EQ(mouse.RelativeY(), e.dy);
        EXPECT_EQ(mouse.RelativeZ(), e.dz);
        EXPECT_EQ(mouse.WheelTotal(), e.total);
        EXPECT_TRUE(mouse.IsButtonState(0, 0, e.left));
    }
}

TEST(WindowEventsTest, DevicesWithoutAWindowStateChangeNothing)
{
    // With a null state Init and Poll fail instead of reading through the pointer, and a key can
    // still be asked about: it is up.
    cWindowKeyboard keyboard(nullptr);
    cWindowMouse mouse(nullptr);
    EXPECT_FALSE(keyboard.Init());
    EXPECT_FALSE(keyboard.Poll());
    EXPECT_FALSE(mouse.Poll());
    EXPECT_TRUE(keyboard.IsKeyState(kKeyA, kEdgeUp));
}

TEST(WindowEventsTest, TypedTextLastsOneFrame)
{
    cHeadlessAPI window;
    ASSERT_TRUE(window.Create(640, 480));
    // The two pieces are joined in order, and the key event between them adds no character of its
    // own.
    window.QueueFrame({WindowEvent::Text(u"ab"), WindowEvent::KeyDown(kKeyA), WindowEvent::Text(u"\u65e5\u672c")});
    window.QueueFrame({});
    window.QueueFrame({WindowEvent::Text(std::u16string(2000, u'x'))});
    ASSERT_TRUE(window.Pump());
    EXPECT_EQ(window.InputState()->TypedText(), u"ab\u65e5\u672c");
    ASSERT_TRUE(window.Pump());
    EXPECT_TRUE(window.InputState()->TypedText().empty());
    // A flood is dropped rather than kept growing.
    ASSERT_TRUE(window.Pump());
    // The 2000 characters came as one event, and nothing of it is kept, not even a shortened
    // start.
    EXPECT_TRUE(window.InputState()->TypedText().empty());
}

TEST(WindowEventsTest, CloseRequestEndsThePumpForGood)
{
    cHeadlessAPI window;
    ASSERT_TRUE(window.Create(800, 600));
    window.QueueFrame({});
    window.QueueFrame({WindowEvent::Close()});
    EXPECT_TRUE(window.Pump());
    // The pump that takes in the close request already returns false. It is not counted, so the
    // count below stays at 1.
    EXPECT_FALSE(window.Pump());
    EXPECT_TRUE(window.Close());
    EXPECT_FALSE(window.Pump());
    EXPECT_EQ(window.Pumps(), 1);

    cHeadlessAPI resized;
    ASSERT_TRUE(resized.Create(800, 600));
    resized.QueueFrame({WindowEvent::Resize(1024, 700)});
    ASSERT_TRUE(resized.Pump());
    std::uint32_t w = 0, h = 0;
    // The size follows the resize event, not the 800 x 600 given to Create.
    ASSERT_TRUE(resized.GetClientSize(w, h));
    EXPECT_EQ(w, 1024u);
    EXPECT_EQ(h, 700u);
}

} // namespace
} // namespace Lumra
