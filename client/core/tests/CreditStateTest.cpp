/*
 * Runs the credit screen inside a state manager and checks its modes, timing, colours and ending
 * on a clock that the test moves by hand. The fixture settles on a stub title screen, switches to
 * the credits and keeps a pointer to that state. Most tests then start an event on the manager,
 * step time with At and read the state back, so each step depends on the ones before it. The last
 * test checks the line splitter alone, without a screen.
 */
#include "client/core/CreditState.h"
#include "client/core/AchievementsForSteam.h"
#include "platform/RecordingStore.h"
#include "client/testkit/ScreenFixture.h"
#include "client/testkit/QuietEventView.h"

#include "client/core/ClientEventManager.h"
#include "client/core/ClientEventView.h"
#include "gamedata/messages/EventRunnerMessages.h"

#include <cmath>

namespace Lumra::ScreenTest {
namespace {

// The title screen the credits restart to.
class cTitleStub : public cGameState {
public:
    // Counts Init calls. It is static and outlives a test, so SetUp zeroes it before the first
    // title screen comes up.
    static inline int made = 0;
    bool Init(cClientHost* app, cRenderer* renderer) override
    {
        m_app = app;
        m_renderer = renderer;
        ++made;
        return true;
    }
    bool Update() override { return true; }
    bool Render() override { return true; }
    bool Release() override { return true; }
    static cGameState* Make() { return new cTitleStub; }
};

class CreditStateTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        cTitleStub::made = 0;
        RegisterCreditState(manager->Factory());
        manager->Factory().Register(kStateStart, &cTitleStub::Make);
        Settle();
        // The bar needs a button before the credits open; otherwise a count of 0 later would prove
        // nothing.
        ASSERT_TRUE(Bar().AddButton(0, 0, u"ResourceFiles/Buttons/0_6.lsf", "", 0, 64, 64));
        manager->RequestState(kStateCredit);
        Settle();
        ASSERT_EQ(manager->CurrentId(), kStateCredit);
        credit = dynamic_cast<cCredit*>(manager->CurrentState());
        ASSERT_NE(credit, nullptr);
    }
    // Runs frames until the manager is settled, at most 100, so a change that never finishes fails
    // a later check instead of hanging the test.
    void Settle()
    {
        for (int i = 0; i < 100 && !manager->IsSettled(); ++i) {
            Frame({});
        }
    }
    // One frame at a clock time.
    void At(std::uint32_t ms, std::vector<WindowEvent> events = {})
    {
        // Frame takes the time passed, so going from t to t + 500 passes 500. The values are
        // unsigned: a time behind the clock would wrap to a huge step, so it is refused.
        ASSERT_GE(ms, clock.now);
        Frame(std::move(events), ms - clock.now);
    }
    cButtonBar& Bar() { return *manager->ButtonBar(); }

    cCredit* credit = nullptr;
};

TEST_F(CreditStateTest, WaitsOnTheTownPictureWithTheBarsPutAway)
{
    EXPECT_EQ(credit->Mode(), cCredit::kModeIdle);
    EXPECT_TRUE(credit->IsDone());
    EXPECT_FALSE(credit->IsInEvent());
    EXPECT_EQ(Bar().GetButtonCount(0), 0) << "the bar's buttons are removed";
    EXPECT_FALSE(Bar().IsEnable());
    EXPECT_FALSE(Bar().IsVisible());
    EXPECT_EQ(credit->Credits().size(), 4u);
    // The portal where the town shows it, scaled with the picture.
    const float scale = credit->BackgroundScale();
    EXPECT_EQ(credit->Portal().GetX(),
              std::int32_t(std::floor(400 * scale + 0.5f)) + credit->BackgroundPosition().first);
    // Rounds to the nearest pixel before adding the picture's offset: at a scale of 1.28, 180
    // becomes 230.4 and then 230.
    EXPECT_EQ(credit->Portal().GetY(),
              std::int32_t(std::floor(180 * scale + 0.5f)) + credit->BackgroundPosition().second);
    // Clicks change nothing.
    At(clock.now + 100, {Down({640, 480})});
    At(clock.now + 100, {Up({640, 480})});
    At(clock.now + 5000);
    EXPECT_EQ(credit->Mode(), cCredit::kModeIdle);
    EXPECT_FALSE(manager->IsRestartRequested());
}

TEST_F(CreditStateTest, RowsFadeInHoldAndFadeOutOnTheClock)
{
    const std::uint32_t t = clock.now + 10;
    // The clock is moved without a frame, so the event starts at exactly t and the times below are
    // offsets from it.
    clock.now = t;
    ASSERT_TRUE(manager->StartEvent(1));
    EXPECT_TRUE(credit->IsInEvent());
    EXPECT_EQ(credit->Mode(), cCredit::kModeDarken);
    EXPECT_TRUE(credit->Overlay().IsVisible());

    // Half of the 1000 ms darkening. Alpha 128 is 0x80, the top byte of the overlay colour.
    At(t + 500);
    EXPECT_EQ(credit->Alpha(), 128);
    EXPECT_EQ(credit->Overlay().GetColor(), 0x80000000u);
    At(t + 1000);
    EXPECT_EQ(credit->Mode(), cCredit::kModeFadeIn) << "black after 1000 ms";
    EXPECT_TRUE(credit->CreditText().IsVisible());
    EXPECT_EQ(credit->RowIndex(), 0u);

    At(t + 1300);
    EXPECT_EQ(credit->Alpha(), 128);
    EXPECT_EQ(credit->CreditText().GetColor(), 0x80ffffffu);
    At(t + 1600);
    EXPECT_EQ(credit->Mode(), cCredit::kModeHold) << "shown after 600 ms";
    At(t + 4600);
    EXPECT_EQ(credit->Mode(), cCredit::kModeHold) << "held 3000 ms";
    // The hold began at 1600, so 4600 is exactly 3000 ms and still holds; one more millisecond
    // ends it. The fade-out counts from 4601, with its middle at 4901 and its end at 5201.
    At(t + 4601);
    EXPECT_EQ(credit->Mode(), cCredit::kModeFadeOut);
    At(t + 4901);
    EXPECT_EQ(credit->Alpha(), 128);
    At(t + 5201);
    EXPECT_EQ(credit->Mode(), cCredit::kModeFadeIn) << "the next row";
    EXPECT_EQ(credit->RowIndex(), 1u);
    EXPECT_FALSE(credit->IsDone());
}

TEST_F(CreditStateTest, AHeldButtonCutsTheHoldShortButNotAFade)
{
    const std::uint32_t t = clock.now + 10;
    clock.now = t;
    ASSERT_TRUE(manager->StartEvent(1));
    At(t + 1000);
    // Held through the fade-in: no effect.
    At(t + 1100, {Down({640, 480})});
    At(t + 1200);
    EXPECT_EQ(credit->Mode(), cCredit::kModeFadeIn);
    // Released before the hold begins at 1600, so the press at 1700 is a new one.
    At(t + 1300, {Up({640, 480})});
    At(t + 1600);
    ASSERT_EQ(credit->Mode(), cCredit::kModeHold);
    // Pressed, then held into the next frame: the fade-out starts at once.
    At(t + 1700, {Down({640, 480})});
    EXPECT_EQ(credit->Mode(), cCredit::kModeHold) << "a press is not a hold";
    At(t + 1710);
    EXPECT_EQ(credit->Mode(), cCredit::kModeFadeOut);
    At(t + 2010);
    EXPECT_EQ(credit->Alpha(), 128) << "the fade runs from the moment of the hold";
}

TEST_F(CreditStateTest, AfterTheLastRowTheEventEndsAndTheClientRestarts)
{
    std::uint32_t t = clock.now + 10;
    clock.now = t;
    manager->SetConnected();
    ASSERT_TRUE(manager->StartEvent(1));
    At(t += 1000);
    // Each row: 600 in, 3000 held (plus the ms that passes it), 600 out.
    for (std::size_t row = 0; row < credit->Credits().size(); ++row) {
        ASSERT_EQ(credit->Mode(), cCredit::kModeFadeIn);
        ASSERT_EQ(credit->RowIndex(), row);
        At(t += 600);
        At(t += 3001);
        At(t += 600);
    }
    EXPECT_TRUE(credit->IsDone());
    EXPECT_EQ(credit->Mode(), cCredit::kModeFadeOut);
    EXPECT_EQ(credit->RowIndex(), 3u) << "stays on the last row";
    EXPECT_FALSE(credit->IsInEvent()) << "the event is let go";
    EXPECT_FALSE(manager->IsRestartRequested());

    // Finishing the roll and asking for the restart happen in separate frames: the request comes
    // with the next one, even 10 ms later.
    At(t += 10);
    EXPECT_TRUE(manager->IsRestartRequested());
    EXPECT_FALSE(manager->IsConnected());
    Settle();
    At(t = clock.now + 10);
    Settle();
    EXPECT_EQ(manager->CurrentId(), kStateStart);
    EXPECT_EQ(cTitleStub::made, 2) << "the title screen again";
}

// Shows nothing and answers nothing: the events only hold the screen here.
using cSilentEventView = TestKit::cQuietEventView;

TEST_F(CreditStateTest, TheRestartWaitsWhileAnEventHoldsTheScreen)
{
    CopyEvents();
    cSilentEventView view;
    cClientEventManager events(view, view, *GetClientSocket(), *game);
    events.SetRunning(true);
    ASSERT_TRUE(events.AddEvent(10000, 3, 2));
    cStdPacket talk(Msg::EventTalk::kId);
    Msg::EventTalk{10000, 1, 1}.Write(talk);
    ASSERT_TRUE(events.HandlePacket(talk));
    ASSERT_TRUE(events.IsHolding());
    manager->SetClientEvents(&events);

    std::uint32_t t = clock.now + 10;
    clock.now = t;
    ASSERT_TRUE(manager->StartEvent(1));
    At(t += 1000);
    for (std::size_t row = 0; row < credit->Credits().size(); ++row) {
        At(t += 600);
        At(t += 3001);
        At(t += 600);
    }
    ASSERT_TRUE(credit->IsDone());
    EXPECT_FALSE(credit->IsInEvent());
    // Without the hold a single frame is enough to ask for the restart, so five frames without a
    // request show that it waits.
    for (int i = 0; i < 5; ++i) {
        At(t += 100);
    }
    EXPECT_FALSE(manager->IsRestartRequested()) << "the event still holds the screen";
    // Taking the events away ends the wait, and it also clears the manager's pointer before the
    // local object goes out of scope.
    manager->SetClientEvents(nullptr);
    At(t += 100);
    EXPECT_TRUE(manager->IsRestartRequested());
}

TEST_F(CreditStateTest, TheRollUnlocksItsAchievementOnceTheStatisticsAreIn)
{
    cRecordingStore store;
    cAchievementsForSteam achievements(&store);
    app->achievements = &achievements;
    ASSERT_FALSE(achievements.IsStatsReceived());
    ASSERT_TRUE(manager->StartEvent(1));
    EXPECT_TRUE(store.Calls().empty()) << "nothing is sent before the statistics";

    ASSERT_TRUE(store.Init());
    cAchievementsForSteam received(&store);
    app->achievements = &received;
    ASSERT_TRUE(manager->StartEvent(1));
    EXPECT_TRUE(received.Find(cAchievementsForSteam::kThankYouForPlaying)->achieved);
    // The object is a local, so the app must not keep its address past the test.
    app->achievements = nullptr;
}

TEST_F(CreditStateTest, OtherEventKindsWaitInEventMode)
{
    ASSERT_TRUE(manager->StartEvent(3));
    EXPECT_TRUE(credit->IsInEvent());
    EXPECT_EQ(credit->Mode(), cCredit::kModeIdle);
    // A roll would be past its second row by now (1000 + 2 * 4201 = 9402 ms); this event neither
    // advances nor ends.
    At(clock.now + 10000);
    EXPECT_TRUE(credit->IsInEvent());
    EXPECT_FALSE(manager->IsRestartRequested());
}

TEST_F(CreditStateTest, DrawingARowOutsideTheListFails)
{
    EXPECT_TRUE(credit->DrawCredit(0));
    EXPECT_TRUE(credit->DrawCredit(3));
    EXPECT_FALSE(credit->DrawCredit(4));
}

TEST(CreditLines, BreaksEndLinesAndATrailingBreakAddsNone)
{
    using Lines = std::vector<std::u16string_view>;
    struct Case {
        std::u16string_view text;
        Lines lines;
    };
    // A break closes the line before it, even an empty one, and text after the last break counts
    // only if there is any: two breaks alone give two empty lines, and empty text gives none.
    const Case cases[] = {
        {u"", {}},
        {u"Thanks", {u"Thanks"}},
        {u"Art\nSound", {u"Art", u"Sound"}},
        {u"Art\n", {u"Art"}},
        {u"Art\n\nSound", {u"Art", u"", u"Sound"}},
        {u"\n", {u""}},
        {u"\n\n", {u"", u""}},
    };
    for (const Case& c : cases) {
        // No two cases have the same length, so the printed size tells which one failed.
        EXPECT_EQ(SplitCreditLines(c.text), c.lines) << c.text.size();
    }
}

} // namespace
} // namespace Lumra::ScreenTest
