/*
 * Checks how a speech bubble types out, completes, dismisses and sizes its text. Setting a text
 * restarts the typing; each input call then acts as a frame that adds at most one character once
 * the clock has moved on far enough. A left release completes the text, and the next one empties
 * and hides the bubble. Time moves when a test adds to the fake clock, so the intervals are exact,
 * and click sounds are counted on a recording device.
 */
#include "SocialFixture.h"

#include "client/social/SpeechBubble.h"

#include <filesystem>
#include <string>

namespace Lumra::SocialTest {
namespace {

constexpr char16_t kFrame[] = u"ResourceFiles/NPC/Common/SpeechBubbleType1.xml";

class SpeechBubbleTest : public SocialFixture {
protected:
    // The portrait's upper bubble: one line, sized to its text.
    void MakeUpper(cSpeechBubble& bubble)
    {
        // The width of 640 is just a start, as automatic width replaces it when a text is set; the
        // height of 73 stays.
        ASSERT_TRUE(bubble.LoadXML(&renderer, kFrame, 640, 73));
        ASSERT_TRUE(bubble.LoadFont(kLatinFont, 14));
        bubble.SetTextMargin(8, -1);
        bubble.SetTextColor(0xFFFFFFFFu);
        bubble.SetAutoSize(true, false);
    }
    // A talk bar: wrapped lines across a fixed frame.
    void MakeBar(cSpeechBubble& bubble, std::int32_t width)
    {
        ASSERT_TRUE(bubble.Create(&renderer, width, 88));
        ASSERT_TRUE(bubble.LoadFont(kLatinFont, 18));
        ASSERT_TRUE(bubble.Label().SetWordWrap(true));
        // 9 on the left and right, 3 above and below: the tests count on 18 across and 6 down.
        bubble.SetTextMargin(9, 3);
    }
    // Frames at `step` ms each until typing is done; the frame count.
    int TypeOut(cSpeechBubble& bubble, std::uint32_t step)
    {
        int frames = 0;
        // The cap ends the loop if typing never finishes, instead of hanging the test run.
        while (!bubble.IsTypingDone() && frames < 100000) {
            clock.now += step;
            const std::uint32_t before = bubble.GetShownChars();
            // A held button drives the frame without being a release, which would complete the
            // text at once.
            EXPECT_TRUE(Feed(bubble, kMouseLeftHeld));
            EXPECT_LE(bubble.GetShownChars(), before + 1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(SpeechBubbleTest, StartsEmptyAndDismissedAfterEveryCreation)
{
    cSpeechBubble bubble;
    MakeUpper(bubble);
    EXPECT_TRUE(bubble.IsDismissed());
    // A bubble that has had no text yet is dismissed but not done typing, whereas setting an empty
    // text makes both true.
    EXPECT_FALSE(bubble.IsTypingDone());
    EXPECT_EQ(bubble.GetTypingInterval(), 24u);
    EXPECT_EQ(bubble.GetTotalChars(), 0u);
    ASSERT_TRUE(bubble.SetText(u"Hello"));
    EXPECT_FALSE(bubble.IsDismissed());
    ASSERT_TRUE(bubble.Create(&renderer, 100, 40));
    EXPECT_TRUE(bubble.IsDismissed());
    EXPECT_EQ(bubble.GetTotalChars(), 0u);
}

TEST_F(SpeechBubbleTest, HundredCharactersTakeAtLeastTheirIntervalsOneCharacterAFrame)
{
    cSpeechBubble bubble;
    MakeBar(bubble, 640);
    const std::u16string text(100, u'a');
    ASSERT_TRUE(bubble.SetText(text.c_str()));
    EXPECT_TRUE(bubble.IsVisible());
    EXPECT_EQ(bubble.GetShownChars(), 0u);
    EXPECT_FALSE(bubble.IsTypingDone());
    const std::uint32_t start = clock.now;
    TypeOut(bubble, 1);
    EXPECT_EQ(bubble.GetShownChars(), bubble.GetTotalChars());
    // 100 characters at 24 ms apiece; steps of 1 ms keep the frame rate from being the limit.
    EXPECT_GE(clock.now - start, 2400u);
    // However slow the frames, one character a frame at most.
    ASSERT_TRUE(bubble.SetText(text.c_str()));
    // A frame of 1000 ms spans more than 40 intervals, yet the frames must equal the characters,
    // so missed time is not caught up.
    EXPECT_EQ(TypeOut(bubble, 1000), int(bubble.GetTotalChars()));
}

TEST_F(SpeechBubbleTest, TypedCharactersAreDrawnAndANewTextStartsAgain)
{
    cSpeechBubble bubble;
    MakeUpper(bubble);
    ASSERT_TRUE(bubble.SetText(u"Welcome back"));
    EXPECT_TRUE(bubble.Label().IsEmpty());
    // One past the 24 ms interval, since a character appears only once the clock is later than its
    // time. The next is due 24 ms after this one was shown, at 25 + 24 = 49, so the clock at
    // exactly 49 adds nothing.
    clock.now += 25;
    ASSERT_TRUE(Feed(bubble, kMouseNoMessage));
    EXPECT_EQ(bubble.GetShownChars(), 1u);
    EXPECT_FALSE(bubble.Label().IsEmpty());
    // Not yet later than the next time: nothing more.
    clock.now += 24;
    ASSERT_TRUE(Feed(bubble, kMouseNoMessage));
    EXPECT_EQ(bubble.GetShownChars(), 1u);
    ASSERT_TRUE(bubble.SetText(u"Again"));
    EXPECT_EQ(bubble.GetShownChars(), 0u);
    EXPECT_TRUE(bubble.Label().IsEmpty());
    EXPECT_EQ(bubble.GetTotalChars(), 5u);
}

TEST_F(SpeechBubbleTest, ClickCompletesThenDismissesWithTheClickSound)
{
    cSpeechBubble bubble;
    MakeUpper(bubble);
    ASSERT_TRUE(bubble.SetClickSound(sounds.get()));
    ASSERT_TRUE(bubble.SetText(u"The smithy opens at dawn."));
    // This click at (600, 900) and the next at (0, 0) both count. They lie 900 apart in height and
    // the bubble is 73 high, so a click need not hit it.
    ASSERT_TRUE(Feed(bubble, kMouseLeftReleased, 600, 900));
    EXPECT_TRUE(bubble.IsTypingDone());
    EXPECT_EQ(bubble.GetShownChars(), bubble.GetTotalChars());
    EXPECT_TRUE(bubble.IsVisible());
    EXPECT_FALSE(bubble.IsDismissed());
    EXPECT_EQ(PlayCount(), 1);
    ASSERT_TRUE(Feed(bubble, kMouseLeftReleased, 0, 0));
    EXPECT_FALSE(bubble.IsVisible());
    EXPECT_FALSE(bubble.IsEnable());
    EXPECT_TRUE(bubble.IsDismissed());
    EXPECT_EQ(bubble.GetTotalChars(), 0u);
    EXPECT_EQ(PlayCount(), 2);
    // An empty bubble ignores clicks and stays silent.
    ASSERT_TRUE(Feed(bubble, kMouseLeftReleased));
    EXPECT_EQ(PlayCount(), 2);
    EXPECT_TRUE(bubble.IsDismissed());
    // The click's volume came from the settings file, made in the test's own
    // folder and never in the built game's.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "DB" / "config.eca"));
}

TEST_F(SpeechBubbleTest, EmptyTextHidesAtOnceAndNullIsRefused)
{
    cSpeechBubble bubble;
    MakeUpper(bubble);
    ASSERT_TRUE(bubble.SetText(u"Hi"));
    EXPECT_FALSE(bubble.SetText(static_cast<const char16_t*>(nullptr)));
    EXPECT_EQ(bubble.GetTotalChars(), 2u);
    ASSERT_TRUE(bubble.SetText(u""));
    EXPECT_FALSE(bubble.IsVisible());
    EXPECT_TRUE(bubble.IsDismissed());
    EXPECT_TRUE(bubble.IsTypingDone());
}

TEST_F(SpeechBubbleTest, AutomaticWidthShrinksToTheLinePlusMargins)
{
    cSpeechBubble bubble;
    MakeUpper(bubble);
    ASSERT_TRUE(bubble.SetText(u"Hello there, keeper!"));
    const std::int32_t wide = bubble.GetWidth();
    ASSERT_TRUE(bubble.SetText(u"Hm"));
    const std::int32_t line = bubble.Label().MeasureText(u"Hm");
    // 16 is the margin of 8 on both sides.
    EXPECT_EQ(bubble.GetWidth(), line + 16);
    EXPECT_LT(bubble.GetWidth(), wide);
    EXPECT_EQ(bubble.GetHeight(), 73);
    // Japanese sizes the same way.
    ASSERT_TRUE(bubble.LoadFont("ResourceFiles/Fonts/NotoSansCJKjp-Regular.otf", 14));
    ASSERT_TRUE(bubble.SetText(u"こんにちは"));
    EXPECT_EQ(bubble.GetWidth(), bubble.Label().MeasureText(u"こんにちは") + 16);
}

TEST_F(SpeechBubbleTest, AutomaticHeightTakesOneLineAndFixedSizesStay)
{
    cSpeechBubble bubble;
    MakeBar(bubble, 300);
    // The width flag is passed back unchanged, so the width must stay at 300.
    bubble.SetAutoSize(bubble.IsAutoWidth(), true);
    ASSERT_TRUE(bubble.SetText(u"One line"));
    EXPECT_EQ(bubble.GetHeight(), bubble.Label().GetLineHeight() + 6);
    EXPECT_EQ(bubble.GetWidth(), 300);
}

TEST_F(SpeechBubbleTest, WrapsInsideTheMarginsOfTheFrame)
{
    cSpeechBubble bubble;
    MakeBar(bubble, 240);
    ASSERT_TRUE(bubble.SetText(u"Your dragon looks hungry today, perhaps some berry mash would cheer it up."));
    const std::u16string& wrapped = bubble.GetWrappedText();
    EXPECT_NE(wrapped.find(u'\n'), std::u16string::npos);
    std::size_t start = 0;
    // The last line has no break after it: the search finds nothing, the end falls back to the
    // text's size, and start moves past it, which ends the loop.
    while (start <= wrapped.size()) {
        const std::size_t end = std::min(wrapped.find(u'\n', start), wrapped.size());
        const std::u16string line = wrapped.substr(start, end - start);
        EXPECT_LE(bubble.Label().MeasureText(line), 240 - 2 * 9) << std::string(line.begin(), line.end());
        start = end + 1;
    }
}

TEST_F(SpeechBubbleTest, AClickSoundThatDoesNotLoadLeavesTheBubbleSilentButWorking)
{
    cSpeechBubble bubble;
    MakeUpper(bubble);
    // The casts choose between the overloads, as a bare null would fit both.
    EXPECT_FALSE(bubble.SetClickSound(static_cast<cClientHost*>(nullptr)));
    EXPECT_FALSE(bubble.SetClickSound(static_cast<cSoundFactory*>(nullptr)));
    EXPECT_FALSE(bubble.HasClickSound());
    ASSERT_TRUE(bubble.SetText(u"Hi"));
    EXPECT_TRUE(Feed(bubble, kMouseLeftReleased));
    EXPECT_TRUE(bubble.IsTypingDone());
}

} // namespace
} // namespace Lumra::SocialTest
