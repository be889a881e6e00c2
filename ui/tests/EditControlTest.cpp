/*
 * Drives cEditControl fields through a headless window and checks the text, caret position, focus
 * and flags that come out. Tests build a field with Make, then queue window events through Click,
 * Key and Type, which run on Frame, where one simulated frame goes from the clock to the window
 * pump, the keyboard poll and the fields' ProcessInput. The window, keyboard and clock are shared
 * by the fields of one test, and GoogleTest builds a fresh fixture for each test. A test that runs
 * frames first rebinds the keyboard to the window's input state, then clicks a field before
 * expecting it to take text. Calls such as InsertText skip the event path and need no frame.
 */
#include "ui/EditControl.h"
#include "ui/tests/GameFonts.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "platform/HeadlessWindow.h"
#include "platform/KeyCodes.h"
#include "platform/WindowInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Lumra {
namespace {

class EditControlTest : public TestKit::UiClockFixture {
protected:
    EditControlTest() : UiClockFixture(4) {}
    void SetUp() override
    {
        UiClockFixture::SetUp();
        ASSERT_TRUE(window.Create(640, 480));
    }

    // A 200 x 24 field at (50, 50) reading the headless window.
    void Make(cEditControl& field, const std::string& font = TestKit::kLatinFontPath, std::uint32_t width = 200)
    {
        // The ASSERT macros return from the function they stand in, so these helpers have to
        // return void.
        ASSERT_TRUE(field.Create(&renderer, width, 24));
        ASSERT_TRUE(field.LoadFont(font, 16));
        field.SetPosition(50, 50);
        // The field is handed the address of the fixture's keyboard, not a copy, so the fixture
        // has to outlive the field. Fields are locals of the test body, which ends before the
        // fixture is destroyed.
        field.SetInput(&keyboard, window.InputState());
    }
    // One frame: the window's events, then every field takes the mouse.
    void Frame(std::vector<WindowEvent> events, std::initializer_list<cEditControl*> fields)
    {
        // Time moves by 16 ms before the events are pumped, so code that reads the clock during
        // this frame sees the new time. Blink timing in the tests is counted in these steps.
        clock.now += 16;
        window.QueueFrame(std::move(events));
        ASSERT_TRUE(window.Pump());
        // Polling comes after Pump because the keyboard reads the input state that the pump has
        // just filled; the other way round, keys would show up a frame late.
        keyboard.Poll();
        UIInputEvent event;
        int count = 0;
        window.GetMouseState(&event, &count);
        // The fields get the same mouse event in the same frame, so one click can select one field
        // and deselect another. A field left out of the list does not run for that frame.
        for (cEditControl* field : fields) {
            ASSERT_TRUE(field->ProcessInput(&event, count));
        }
    }
    void Click(cEditControl& field, std::int32_t x, std::int32_t y)
    {
        // Press and release go in separate frames, so the field is processed once with the button
        // down and once with it up.
        Frame({WindowEvent::Down(0, x, y)}, {&field});
        Frame({WindowEvent::Up(0, x, y)}, {&field});
    }
    void Key(cEditControl& field, int key)
    {
        Frame({WindowEvent::KeyDown(key)}, {&field});
        Frame({WindowEvent::KeyUp(key)}, {&field});
    }
    // The whole string arrives as a single text event in one frame, with no key events alongside
    // it.
    void Type(cEditControl& field, std::u16string text) { Frame({WindowEvent::Text(std::move(text))}, {&field}); }

    cHeadlessAPI window;
    // Starts unbound because members are constructed before SetUp creates the window. Assigning a
    // bound keyboard later keeps the object's address, so pointers given out by Make stay good.
    cWindowKeyboard keyboard{nullptr};
};

TEST_F(EditControlTest, OnlyTheFocusedFieldTakesTyping)
{
    keyboard = cWindowKeyboard(window.InputState());
    cEditControl first, second;
    Make(first);
    Make(second);
    // Make puts both fields at (50, 50). Moving this one to y 100 separates them, so a click at y
    // 60 hits only the first and one at y 110 only the second.
    second.SetPosition(50, 100);
    first.SetGroupStart(true);
    first.Select(false);
    // Text typed without focus is dropped, not kept for later: after the click below, the field
    // holds exactly "Wyrm".
    Type(first, u"lost");
    EXPECT_EQ(std::u16string(first.GetText()), u"");
    Frame({WindowEvent::Down(0, 60, 60)}, {&first, &second});
    Frame({WindowEvent::Up(0, 60, 60)}, {&first, &second});
    EXPECT_TRUE(first.IsSelected());
    EXPECT_TRUE(first.Caret().IsVisible());
    Frame({WindowEvent::Text(u"Wyrm")}, {&first, &second});
    EXPECT_EQ(std::u16string(first.GetText()), u"Wyrm");
    EXPECT_TRUE(first.IsChanged());
    // Clicking the other field moves the focus and the caret.
    Frame({WindowEvent::Down(0, 60, 110)}, {&first, &second});
    Frame({WindowEvent::Up(0, 60, 110)}, {&first, &second});
    EXPECT_FALSE(first.IsSelected());
    EXPECT_TRUE(second.IsSelected());
    EXPECT_FALSE(first.Caret().IsVisible());
    Frame({WindowEvent::Text(u"hollow")}, {&first, &second});
    EXPECT_EQ(std::u16string(first.GetText()), u"Wyrm");
    EXPECT_EQ(std::u16string(second.GetText()), u"hollow");
    // The changed flag does not stick. It was set in the frame that brought "Wyrm" and is clear
    // three frames later, after frames that gave this field no text.
    EXPECT_FALSE(first.IsChanged());
}

TEST_F(EditControlTest, TypingDeletingAndTheCaret)
{
    keyboard = cWindowKeyboard(window.InputState());
    cEditControl field;
    Make(field);
    Click(field, 60, 60);
    struct Step {
        const char* what;
        int key; // 0: type `text`
        const char16_t* text;
        const char16_t* expected;
        std::int32_t caret;
    };
    // Each row starts from the state the previous one left, so order matters. For example, Left
    // moves the caret from 6 to 5, Backspace then removes the "o" before it and gives "dragn" with
    // the caret at 4, and typing "o" there restores "dragon" with the caret at 5.
    const Step steps[] = {
        {"type", 0, u"dragon", u"dragon", 6},
        {"left", kKeyLeft, nullptr, u"dragon", 5},
        {"backspace", kKeyBack, nullptr, u"dragn", 4},
        {"insert mid", 0, u"o", u"dragon", 5},
        {"home", kKeyHome, nullptr, u"dragon", 0},
        {"backspace at 0", kKeyBack, nullptr, u"dragon", 0},
        {"delete", kKeyDelete, nullptr, u"ragon", 0},
        {"end", kKeyEnd, nullptr, u"ragon", 5},
        {"delete at the end", kKeyDelete, nullptr, u"ragon", 5},
        {"right at the end", kKeyRight, nullptr, u"ragon", 5},
        {"control characters are not text", 0, u"\r\t\x7f", u"ragon", 5},
    };
    std::int32_t lastCaretX = field.Caret().GetX();
    for (const Step& s : steps) {
        if (s.key != 0) {
            Key(field, s.key);
        } else {
            Type(field, s.text);
        }
        EXPECT_EQ(std::u16string(field.GetText()), s.expected) << s.what;
        EXPECT_EQ(field.GetCaret(), s.caret) << s.what;
        EXPECT_EQ(field.GetLength(), std::int32_t(std::u16string_view(s.expected).size())) << s.what;
        // Caret index 0 sits exactly on the field's left edge, x 50; any later index must lie to
        // the right of it.
        if (s.caret == 0) {
            EXPECT_EQ(field.Caret().GetX(), 50) << s.what;
        } else {
            EXPECT_GT(field.Caret().GetX(), 50) << s.what;
        }
        lastCaretX = field.Caret().GetX();
    }
    EXPECT_GT(lastCaretX, 50);
}

// Key taps with no hold time, as a quick typist or a key sender makes them:
// however the window's pumps cut them, each press takes one character back.
TEST_F(EditControlTest, EveryQuickTapOfBackspaceTakesOneCharacter)
{
    keyboard = cWindowKeyboard(window.InputState());
    struct Case {
        const char* what;
        int tapsPerFrame;  // whole taps (down, up) in each frame's events
        bool splitBetween; // a tap's release and the next press share a frame
    };
    const Case cases[] = {
        {"every tap in one frame", 17, false},
        {"two taps a frame", 2, false},
        {"one tap a frame", 1, false},
        {"release and next press together", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cEditControl field;
        // Width 400 leaves room for the twenty letters, since a field stops taking text near its
        // right edge.
        Make(field, TestKit::kLatinFontPath, 400);
        Click(field, 60, 60);
        Type(field, u"abcdefghijklmnopqrst");
        ASSERT_EQ(field.GetLength(), 20);
        std::vector<std::vector<WindowEvent>> frames;
        if (c.splitBetween) {
            frames.push_back({WindowEvent::KeyDown(kKeyBack)});
            // Seventeen presses spread over 18 frames: the first holds only a press, the next 16 a
            // release and a new press, the last only a release. The key is therefore down at the
            // end of 17 frames running, and each press must still count.
            for (int tap = 1; tap < 17; ++tap) {
                frames.push_back({WindowEvent::KeyUp(kKeyBack), WindowEvent::KeyDown(kKeyBack)});
            }
            frames.push_back({WindowEvent::KeyUp(kKeyBack)});
        } else {
            for (int tap = 0; tap < 17; tap += c.tapsPerFrame) {
                std::vector<WindowEvent> frame;
                // The clamp handles an odd remainder: with two taps a frame, the ninth frame
                // starts at tap 16 and holds just one.
                for (int n = tap; n < std::min(tap + c.tapsPerFrame, 17); ++n) {
                    frame.push_back(WindowEvent::KeyDown(kKeyBack));
                    frame.push_back(WindowEvent::KeyUp(kKeyBack));
                }
                frames.push_back(std::move(frame));
            }
        }
        for (auto& frame : frames) {
            Frame(std::move(frame), {&field});
        }
        // Empty frames let presses still waiting in the input state reach the field, and would
        // expose extra deletions after the last release. Twenty letters less 17 taps must leave
        // "abc", with nothing waiting.
        for (int n = 0; n < 40; ++n) {
            Frame({}, {&field});
        }
        EXPECT_EQ(std::u16string(field.GetText()), u"abc");
        EXPECT_EQ(window.InputState()->Waiting(), 0u);
    }
}

TEST_F(EditControlTest, LinesUpDownAndPassword)
{
    keyboard = cWindowKeyboard(window.InputState());
    cEditControl field;
    Make(field);
    Click(field, 60, 60);
    ASSERT_TRUE(field.InsertText(u"abcdef\nxy\nlonger"));
    EXPECT_EQ(field.GetLine(), 3);
    EXPECT_EQ(field.GetColumn(), 6);
    Key(field, kKeyUp); // "xy" is shorter: its end
    EXPECT_EQ(field.GetLine(), 2);
    EXPECT_EQ(field.GetColumn(), 2);
    Key(field, kKeyUp);
    Key(field, kKeyUp); // stays on line 1
    EXPECT_EQ(field.GetLine(), 1);
    EXPECT_EQ(field.GetCaret(), 2);
    Key(field, kKeyDown);
    Key(field, kKeyDown);
    Key(field, kKeyDown); // stays on the last line
    EXPECT_EQ(field.GetLine(), 3);
    EXPECT_EQ(field.GetColumn(), 2);
    const std::int32_t caretY = field.Caret().GetY();
    EXPECT_EQ(caretY, 50 + 2 * field.GetLineHeight());
    // Password mode masks everything but the line breaks; the caret follows
    // the stars.
    ASSERT_TRUE(field.SetPasswordMode());
    // No frame runs after SetPasswordMode, so the caret must already match the masked width.
    // Column 2 gives two stars, while GetText still returns the real text.
    EXPECT_EQ(field.Caret().GetX(), 50 + field.MeasureText(u"**"));
    EXPECT_EQ(std::u16string(field.GetText()), u"abcdef\nxy\nlonger");
}

TEST_F(EditControlTest, DigitsOnly)
{
    cEditControl field;
    Make(field);
    field.SetDigitsOnly(true);
    // One non-digit rejects the whole string, so not even "12" goes in, yet the call returns true.
    // The return value therefore does not tell whether text was added.
    EXPECT_TRUE(field.InsertText(u"12a"));
    EXPECT_EQ(std::u16string(field.GetText()), u"");
    EXPECT_TRUE(field.InsertChar(u'x'));
    EXPECT_TRUE(field.InsertChar(u'7'));
    EXPECT_TRUE(field.IsNumeric());
    // SetNumber replaces the content: the "7" entered before is gone and the text is "42", not
    // "742".
    EXPECT_TRUE(field.SetNumber(42));
    EXPECT_EQ(std::u16string(field.GetText()), u"42");
    field.SetDigitsOnly(false);
    field.InsertText(u"b");
    EXPECT_FALSE(field.IsNumeric());
    field.ClearText();
    // An empty field counts as numeric.
    EXPECT_TRUE(field.IsNumeric());
    EXPECT_EQ(field.GetLine(), 1);
}

TEST_F(EditControlTest, TypingStopsNearTheRightEdgeAndBackspaceFreesRoom)
{
    keyboard = cWindowKeyboard(window.InputState());
    cEditControl field;
    Make(field, TestKit::kLatinFontPath, 80);
    Click(field, 60, 60);
    Type(field, std::u16string(40, u'W'));
    // The count that fits depends on the font, so it is measured here and only bounded to 3 to 39.
    // The caret check below needs an offset of at least 77 pixels, as 76 * 1.05 is 79.8 and falls
    // short of 80.
    const std::int32_t full = field.GetLength();
    EXPECT_GT(full, 2);
    EXPECT_LT(full, 40);
    // The caret went past about 95 % of the width, no further.
    EXPECT_GE(float(field.Caret().GetX() - 50) * 1.05f, 80.0f);
    Type(field, u"W");
    EXPECT_EQ(field.GetLength(), full);
    Key(field, kKeyBack);
    Key(field, kKeyBack);
    Type(field, u"i");
    // Two characters out and one in gives full - 1, which shows that deleting made the full field
    // accept typing again.
    EXPECT_EQ(field.GetLength(), full - 1);
}

TEST_F(EditControlTest, JapaneseFromTheInputMethod)
{
    keyboard = cWindowKeyboard(window.InputState());
    cEditControl field;
    Make(field, TestKit::kJapaneseFontPath);
    Click(field, 60, 60);
    // What an input method commits, in one or several text events.
    Frame({WindowEvent::Text(u"\u30c9\u30e9\u30b4\u30f3"), WindowEvent::Text(u"\u306e\u6751")}, {&field});
    EXPECT_EQ(std::u16string(field.GetText()), u"\u30c9\u30e9\u30b4\u30f3\u306e\u6751");
    EXPECT_EQ(field.GetLength(), 6);
    EXPECT_FALSE(field.IsEmpty());
    EXPECT_GT(field.Caret().GetX(), 50 + 6 * 8);
    // A character outside the basic plane is typed and deleted whole.
    Type(field, u"\U0002000B");
    // Lengths and caret indexes count UTF-16 units. This character is a surrogate pair, so the
    // length goes from 6 to 8, and one Left step moves the caret from 8 to 6.
    EXPECT_EQ(field.GetLength(), 8);
    // The caret steps over it whole, and Delete takes it whole.
    Key(field, kKeyLeft);
    EXPECT_EQ(field.GetCaret(), 6);
    Key(field, kKeyRight);
    EXPECT_EQ(field.GetCaret(), 8);
    Key(field, kKeyLeft);
    Key(field, kKeyDelete);
    EXPECT_EQ(std::u16string(field.GetText()), u"\u30c9\u30e9\u30b4\u30f3\u306e\u6751");
    Type(field, u"\U0002000B");
    Key(field, kKeyBack);
    EXPECT_EQ(std::u16string(field.GetText()), u"\u30c9\u30e9\u30b4\u30f3\u306e\u6751");
    Key(field, kKeyBack);
    EXPECT_EQ(std::u16string(field.GetText()), u"\u30c9\u30e9\u30b4\u30f3\u306e");
}

// Typed characters go in only when the field's face draws them as
// themselves: an emoji, its joiner or selector, a private-use mark or a
// half pair stay out and the field says it refused them for that frame.
TEST_F(EditControlTest, TakesOnlyWhatItsFacesDraw)
{
    keyboard = cWindowKeyboard(window.InputState());
    // Refusal works per character, unlike the digits-only check on InsertText: "a", joiner, "b",
    // selector leaves "ab" and still sets the refused flag.
    const struct {
        const std::string& font;
        std::u16string typed;
        std::u16string taken;
        bool refused;
    } cases[] = {
        {TestKit::kLatinFontPath, u"Wyrm \u00e9", u"Wyrm \u00e9", false},
        {TestKit::kLatinFontPath, u"\U0001F409", u"", true},
        {TestKit::kLatinFontPath, u"a\u200Db\uFE0F", u"ab", true},
        {TestKit::kLatinFontPath, u"\uE000", u"", true},
        {TestKit::kLatinFontPath, u"x\xD83D", u"x", true},
        {TestKit::kJapaneseFontPath, u"\u30c9\u30e9\u30b4\u30f3\u7adc", u"\u30c9\u30e9\u30b4\u30f3\u7adc", false},
        {TestKit::kJapaneseFontPath, u"\U0001F600\u6751", u"\u6751", true},
    };
    for (const auto& c : cases) {
        cEditControl field;
        Make(field, c.font);
        Click(field, 60, 60);
        Type(field, c.typed);
        EXPECT_EQ(std::u16string(field.GetText()), c.taken) << ToUtf8(c.typed);
        EXPECT_EQ(field.IsRefused(), c.refused) << ToUtf8(c.typed);
        // An empty frame is enough to clear the flag, so a caller has to read it in the same frame
        // as the typing.
        Frame({}, {&field});
        EXPECT_FALSE(field.IsRefused()) << "said for the frame it happened in";
    }
}

TEST_F(EditControlTest, CaretBlinksWhileFocused)
{
    keyboard = cWindowKeyboard(window.InputState());
    cEditControl field;
    Make(field);
    Click(field, 60, 60);
    ASSERT_TRUE(field.Caret().IsVisible());
    int flips = 0;
    bool visible = true;
    for (int i = 0; i < 130; ++i) { // about two seconds
        Frame({}, {&field});
        if (field.Caret().IsVisible() != visible) {
            visible = !visible;
            ++flips;
        }
    }
    // 130 frames of 16 ms make 2080 ms, so three or four flips mean the caret changes roughly
    // every half second.
    EXPECT_GE(flips, 3);
    EXPECT_LE(flips, 4);
    // Disabling hides the caret at once, with no frame needed in between.
    field.SetEnable(false);
    EXPECT_FALSE(field.Caret().IsVisible());
}

} // namespace
} // namespace Lumra
