#include "platform/KeyCodes.h"
#include "platform/WindowInput.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Lumra {
namespace {

TEST(SdlKeyMapTest, ScancodesBecomeTheGameKeyCodes)
{
    struct Case {
        SDL_Scancode scancode;
        int key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, kKeyEscape},
        {SDL_SCANCODE_A, kKeyA},
        {SDL_SCANCODE_Z, kKeyZ},
        {SDL_SCANCODE_1, kKey1},
        {SDL_SCANCODE_0, kKey0},
        {SDL_SCANCODE_9, 0x0A},
        {SDL_SCANCODE_RETURN, kKeyReturn},
        {SDL_SCANCODE_F10, kKeyF10},
        {SDL_SCANCODE_F11, kKeyF11},
        {SDL_SCANCODE_UP, kKeyUp},
        {SDL_SCANCODE_DELETE, kKeyDelete},
        {SDL_SCANCODE_KP_ENTER, kKeyNumpadEnter},
        {SDL_SCANCODE_RCTRL, kKeyRControl},
        {SDL_SCANCODE_SPACE, kKeySpace},
        {SDL_SCANCODE_F13, 0},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeOfScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
    }
    EXPECT_EQ(KeyCodeOfScancode(-1), 0);
    EXPECT_EQ(KeyCodeOfScancode(SDL_NUM_SCANCODES), 0);
}

// SDL's dummy video driver: a window with no display, fed by pushed events.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event Button(std::uint32_t window, bool down, std::uint8_t button, int x, int y)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(bool down, SDL_Scancode scancode)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        return e;
    }
    static SDL_Event Typed(std::uint32_t window, const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
        return e;
    }
    static SDL_Event WindowChange(std::uint32_t window, SDL_WindowEventID id, int a = 0, int b = 0)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = static_cast<std::uint8_t>(id);
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }
    static std::int32_t Code(cAPI& window)
    {
        UIInputEvent event;
        int count = 0;
        window.GetMouseState(&event, &count);
        return event.code;
    }
};

TEST_F(SdlWindowTest, EventsBecomeMouseCodesKeysAndSizes)
{
    cSdlAPI window({false, false, false});
    ASSERT_TRUE(window.Create(800, 600));
    EXPECT_EQ(window.SetWindowSize(800, 600), 1);
    const std::uint32_t id = window.WindowId();
    ASSERT_NE(id, 0u);
    cWindowKeyboard keyboard(window.InputState());
    cWindowMouse mouse(window.InputState());
    ASSERT_TRUE(window.Pump()); // whatever the driver queued at creation
    EXPECT_EQ(Code(window), kMouseNoMessage);

    Push(Button(id, true, SDL_BUTTON_LEFT, 40, 30));
    Push(Key(true, SDL_SCANCODE_SPACE));
    ASSERT_TRUE(window.Pump());
    ASSERT_TRUE(keyboard.Poll());
    ASSERT_TRUE(mouse.Poll());
    EXPECT_EQ(Code(window), kMouseLeftPressed);
    EXPECT_TRUE(keyboard.IsKeyState(kKeySpace, kEdgePressed));
    EXPECT_TRUE(mouse.IsButtonState(0, 0, kEdgePressed));
    EXPECT_EQ(mouse.CursorX(), 40);

    // A button of another window is not ours.
    Push(Button(id + 100, false, SDL_BUTTON_LEFT, 0, 0));
    Push(Button(id, true, SDL_BUTTON_RIGHT, 41, 31));
    ASSERT_TRUE(window.Pump());
    ASSERT_TRUE(keyboard.Poll());
    EXPECT_EQ(Code(window), kMouseRightPressed);
    EXPECT_TRUE(keyboard.IsKeyState(kKeySpace, kEdgeHeld));

    Push(Button(id, false, SDL_BUTTON_LEFT, 41, 31));
    Push(Key(false, SDL_SCANCODE_SPACE));
    Push(WindowChange(id, SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 700));
    ASSERT_TRUE(window.Pump());
    ASSERT_TRUE(keyboard.Poll());
    EXPECT_EQ(Code(window), kMouseLeftReleased);
    EXPECT_TRUE(keyboard.IsKeyState(kKeySpace, kEdgeReleased));
    std::uint32_t w = 0, h = 0;
    ASSERT_TRUE(window.GetClientSize(w, h));
    EXPECT_EQ(w, 1024u);
    EXPECT_EQ(h, 700u);

    ASSERT_TRUE(window.Pump());
    EXPECT_EQ(Code(window), kMouseNone);

    // Typed text arrives in UTF-8 and is read as UTF-16 for the frame only;
    // another window's typing is not ours.
    Push(Typed(id, "A\xe3\x81\x82"));
    Push(Typed(id + 100, "x"));
    Push(Typed(id, "\xf0\x9f\x90\x89"));
    ASSERT_TRUE(window.Pump());
    EXPECT_EQ(window.InputState()->TypedText(), u"A\u3042\U0001F409");
    ASSERT_TRUE(window.Pump());
    EXPECT_TRUE(window.InputState()->TypedText().empty());

    Push(WindowChange(id, SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(window.Pump());
    EXPECT_FALSE(window.Pump());
    EXPECT_EQ(window.Release(), 0);
    EXPECT_EQ(window.Release(), 0);
    EXPECT_EQ(window.GetGLSurface(), nullptr);
}

// What xdotool click and a touchpad tap send: press and release between two
// pumps. Each is seen down for one frame, then released.
TEST_F(SdlWindowTest, AClickOrKeyTapWithinOneFrameIsSeenDownThenUp)
{
    cSdlAPI window({false, false, false});
    ASSERT_TRUE(window.Create(800, 600));
    const std::uint32_t id = window.WindowId();
    cWindowKeyboard keyboard(window.InputState());
    cWindowMouse mouse(window.InputState());
    ASSERT_TRUE(window.Pump());

    Push(Button(id, true, SDL_BUTTON_LEFT, 40, 30));
    Push(Key(true, SDL_SCANCODE_RETURN));
    Push(Button(id, false, SDL_BUTTON_LEFT, 40, 30));
    Push(Key(false, SDL_SCANCODE_RETURN));
    Push(Typed(id, "a"));
    ASSERT_TRUE(window.Pump());
    ASSERT_TRUE(keyboard.Poll());
    ASSERT_TRUE(mouse.Poll());
    EXPECT_EQ(Code(window), kMouseLeftPressed);
    EXPECT_TRUE(mouse.IsButtonState(0, 0, kEdgePressed));
    EXPECT_TRUE(keyboard.IsKeyState(kKeyReturn, kEdgePressed));
    // Typing after the held-back release keeps its order behind it.
    EXPECT_TRUE(window.InputState()->TypedText().empty());

    ASSERT_TRUE(window.Pump());
    ASSERT_TRUE(keyboard.Poll());
    ASSERT_TRUE(mouse.Poll());
    EXPECT_EQ(Code(window), kMouseLeftReleased);
    EXPECT_TRUE(mouse.IsButtonState(0, 0, kEdgeReleased));
    EXPECT_TRUE(keyboard.IsKeyState(kKeyReturn, kEdgeReleased));
    EXPECT_EQ(window.InputState()->TypedText(), u"a");
    EXPECT_EQ(window.InputState()->Waiting(), 0u);

    // A held key's repeats are no new presses: its release is not held back.
    Push(Key(true, SDL_SCANCODE_A));
    ASSERT_TRUE(window.Pump());
    Push(Key(true, SDL_SCANCODE_A));
    Push(Key(false, SDL_SCANCODE_A));
    ASSERT_TRUE(window.Pump());
    ASSERT_TRUE(keyboard.Poll());
    EXPECT_FALSE(window.IsKeyDown(kKeyA));
    EXPECT_EQ(window.InputState()->Waiting(), 0u);

    ASSERT_TRUE(window.Pump());
    EXPECT_EQ(Code(window), kMouseNone);
}

// Seventeen quick taps of Backspace as X hands them to SDL when they come
// closer than 2 ms (a key sender's): one press, sixteen repeats with their
// releases dropped, one release. Each press is taken once, frame by frame.
TEST_F(SdlWindowTest, KeyTapsXMergedIntoRepeatsAreEachAPress)
{
    cSdlAPI window({false, false, false});
    ASSERT_TRUE(window.Create(800, 600));
    cWindowKeyboard keyboard(window.InputState());
    ASSERT_TRUE(window.Pump());
    Push(Key(true, SDL_SCANCODE_BACKSPACE));
    for (int i = 0; i < 16; ++i) {
        SDL_Event repeat = Key(true, SDL_SCANCODE_BACKSPACE);
        repeat.key.repeat = 1;
        Push(repeat);
    }
    Push(Key(false, SDL_SCANCODE_BACKSPACE));
    int presses = 0;
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_TRUE(window.Pump());
        ASSERT_TRUE(keyboard.Poll());
        presses += keyboard.IsKeyState(kKeyBack, kEdgePressed) ? 1 : 0;
    }
    EXPECT_EQ(presses, 17);
    EXPECT_FALSE(window.IsKeyDown(kKeyBack));
    EXPECT_EQ(window.InputState()->Waiting(), 0u);
}

// The window comes up with the first frame, once: one the player minimised
// (SDL then reads it as not shown) stays down at the frames after.
// The dummy display is 1024 x 768 with no window manager: a window asked
// larger keeps a title bar's room and takes the rest, never under 960 x 720.
TEST_F(SdlWindowTest, AWindowFitsTheDisplaysUsableAreaWithItsFrame)
{
    SDL_Rect usable{};
    cSdlAPI window({false, false, false});
    ASSERT_TRUE(window.Create(1280, 960));
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    int width = 0, height = 0;
    SDL_GetWindowSize(window.NativeWindow(), &width, &height);
    EXPECT_EQ(width, std::min(1280, usable.w));
    EXPECT_EQ(height, std::max(std::min(960, usable.h - 32), 720));
    int x = 0, y = 0;
    SDL_GetWindowPosition(window.NativeWindow(), &x, &y);
    EXPECT_GE(y, usable.y + 32) << "the title bar on the screen";
    // Asked again at its size, as the settings do, it fits again.
    window.SetWindowSize(1280, 960);
    SDL_GetWindowSize(window.NativeWindow(), &width, &height);
    EXPECT_EQ(height, std::max(std::min(960, usable.h - 32), 720));
}

TEST_F(SdlWindowTest, AWindowIsShownOnceAndStaysDownWhenThePlayerTakesItDown)
{
    cSdlAPI window({false, false, false});
    ASSERT_TRUE(window.Create(640, 480));
    ASSERT_EQ(SDL_GetWindowFlags(window.NativeWindow()) & SDL_WINDOW_SHOWN, 0u);
    window.Show();
    ASSERT_NE(SDL_GetWindowFlags(window.NativeWindow()) & SDL_WINDOW_SHOWN, 0u);
    SDL_HideWindow(window.NativeWindow());
    window.Show();
    EXPECT_EQ(SDL_GetWindowFlags(window.NativeWindow()) & SDL_WINDOW_SHOWN, 0u);
}

TEST_F(SdlWindowTest, QuitEventClosesAndCloseEndsThePump)
{
    cSdlAPI window({false, false, false});
    ASSERT_TRUE(window.Create(640, 480));
    ASSERT_TRUE(window.Pump());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window.Pump());

    cSdlAPI other({false, false, false});
    ASSERT_TRUE(other.Create(640, 480));
    EXPECT_TRUE(other.Close());
    EXPECT_FALSE(other.Pump());
}

TEST_F(SdlWindowTest, NoDisplayMeansCreateFails)
{
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    cSdlAPI window({false, false, false});
    EXPECT_FALSE(window.Create(640, 480));
    EXPECT_FALSE(window.Pump());
    EXPECT_EQ(window.Release(), 0);
}

// Puts an environment variable back as it was.
class cSdlWindowTestVariable {
public:
    explicit cSdlWindowTestVariable(const char* name) : m_name(name)
    {
        const char* value = std::getenv(name);
        m_had = value != nullptr;
        m_value = m_had ? value : "";
    }
    ~cSdlWindowTestVariable()
    {
        if (m_had) {
            setenv(m_name, m_value.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    cSdlWindowTestVariable(const cSdlWindowTestVariable&) = delete;
    cSdlWindowTestVariable& operator=(const cSdlWindowTestVariable&) = delete;

private:
    const char* m_name;
    bool m_had = false;
    std::string m_value;
};

// With no driver named, a display that does not answer opens no window (SDL
// would draw into memory instead), and the reason names the display.
TEST_F(SdlWindowTest, AnUnreachableDisplayOpensNoWindowAndIsNamed)
{
    const cSdlWindowTestVariable display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":9999", 1);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    cSdlAPI window({false, false, false});
    EXPECT_FALSE(window.Create(640, 480)) << SDL_GetCurrentVideoDriver();
    EXPECT_NE(window.CreateFailure().find("the display \":9999\" cannot be reached"), std::string::npos)
        << window.CreateFailure();
    EXPECT_EQ(window.CreateFailure().find("offscreen"), std::string::npos) << window.CreateFailure();
    EXPECT_EQ(window.Release(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// Every video failure keeps SDL's own reason beside the display and drivers
// it names, rather than reading alike.
TEST_F(SdlWindowTest, AVideoFailureKeepsSdlsReason)
{
    struct Case {
        const char* driver; // null: none named
        const char* sdlSays;
    };
    const Case cases[] = {{nullptr, "not available"}, {"no-such-driver", "no-such-driver not available"}};
    const cSdlWindowTestVariable display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":9999", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver != nullptr ? c.driver : "no driver named");
        if (c.driver != nullptr) {
            setenv("SDL_VIDEODRIVER", c.driver, 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
        cSdlAPI window({false, false, false});
        EXPECT_FALSE(window.Create(640, 480));
        const std::string failure = window.CreateFailure();
        const std::size_t sdl = failure.find("; SDL: ");
        ASSERT_NE(sdl, std::string::npos) << failure;
        EXPECT_NE(failure.find(c.sdlSays, sdl), std::string::npos) << failure;
        EXPECT_EQ(window.Release(), 0);
    }
}

} // namespace
} // namespace Lumra
