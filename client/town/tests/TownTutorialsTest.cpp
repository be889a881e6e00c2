// The town's tutorials played on the real server half with the shipped
// scripts, as the first flight leaves them open: each opens on the first
// visit to its screen, pages through to its close, and never opens again.

#include "client/town/tests/WeaponShopFixture.h"

#include "client/town/BeautyParlor.h"
#include "client/town/FreeCompany.h"

#include <string>
#include <vector>

namespace Lumra::WeaponShopTest {
namespace {

struct TownTutorial {
    std::uint32_t event;
    std::int32_t state;
    std::int32_t tutorial;
    std::size_t pages;
    std::uint32_t firstCaption;
};

// The cottage comes first: the lobby leads there.
constexpr TownTutorial kTownTutorials[] = {
    {43, kStateAssistantMenu, 3, 3, 14500},
    {41, kStateBeautyParlor, 1, 3, 31103},
    {42, kStateHospital, 2, 2, 31113},
    {44, kStateFreeCompany, 4, 2, 31133},
};
constexpr TownTutorial kTownCareTutorial{48, kStateAssistantMenu, 8, 2, 14501};
constexpr std::uint32_t kTownHouseLesson = 34;

class TownTutorialsTest : public WeaponShopRoadTest {
protected:
    TownTutorialsTest() { screens = {RegisterBeautyParlor, RegisterFreeCompany}; }

    void PrepareCharacter() override
    {
        for (std::uint32_t id : opened) {
            // As an opening event adds it: its header runs first.
            Exec("insert into user_current_event select user_id, pc_server_num, pc_char_slot_num, " +
                 std::to_string(id) + ", 1, start_time, 1, 1, null, 0 from user_current_event" + Key() + " limit 1");
        }
    }
    void TearDown() override
    {
        // Its pictures go before the renderer they were made on.
        player.TutorialWindow().Release();
        WeaponShopRoadTest::TearDown();
    }

    void EnterCottage()
    {
        ASSERT_TRUE(player.InitTutorial(&app, &Renderer()));
        EnterLobby();
        RunUntil(kStateAssistantMenu);
    }
    void GoTo(std::int32_t id)
    {
        if (manager->CurrentId() != id) {
            manager->RequestState(id);
        }
        RunUntil(id);
    }
    bool Current(std::uint32_t event) { return Count("user_current_event" + Key() + Of(event)) == 1; }
    bool Completed(std::uint32_t event) { return Count("user_complete_event" + Key() + Of(event)) == 1; }
    static std::string Of(std::uint32_t event) { return " and event_id = " + std::to_string(event); }

    bool AwaitTutorial(int frames = 200)
    {
        for (int i = 0; i < frames && player.IsTutorialFinished(); ++i) {
            Frame();
        }
        return !player.IsTutorialFinished();
    }
    // The open tutorial is the case's, read page by page with the bar's
    // buttons and closed on its last page; its event is done.
    void ReadThrough(const TownTutorial& t)
    {
        const cTutorialWnd& window = player.TutorialWindow();
        ASSERT_TRUE(manager->CurrentState()->IsInEvent()) << t.tutorial;
        EXPECT_TRUE(window.IsShown());
        ASSERT_EQ(window.Pages().size(), t.pages) << t.tutorial;
        EXPECT_EQ(window.Pages()[0].id, t.tutorial);
        EXPECT_EQ(window.Pages()[0].description, T(t.firstCaption));
        for (std::size_t page = 0; page + 1 < t.pages; ++page) {
            ASSERT_EQ(window.PageIndex(), std::int32_t(page));
            EXPECT_FALSE(manager->ButtonBar()->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyClose)->IsEnable())
                << "close waits for the last page";
            ClickBar(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext);
            Frames(2);
        }
        ASSERT_EQ(window.PageIndex(), std::int32_t(t.pages - 1));
        ClickBar(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyClose);
        Frames(2);
        EXPECT_TRUE(player.IsTutorialFinished());
        for (int i = 0; i < 100 && !Completed(t.event); ++i) {
            Frame();
        }
        EXPECT_TRUE(Completed(t.event)) << t.event;
        EXPECT_FALSE(Current(t.event));
        EXPECT_NE(manager->ButtonBar()->GetCurrentGroup(), cTutorialWnd::kBarGroup) << "the screen's bar is back";
    }

    std::vector<std::uint32_t> opened{43, 41, 42, 44};
};

TEST_F(TownTutorialsTest, EachScreenOpensItsTutorialOnTheFirstVisitOnly)
{
    EnterCottage();
    ASSERT_FALSE(HasFatalFailure());
    for (const TownTutorial& t : kTownTutorials) {
        GoTo(t.state);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(AwaitTutorial()) << "no tutorial on the first visit to state " << t.state;
        ReadThrough(t);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(manager->CurrentState()->IsInEvent()) << "the screen is free again";
    }
    // Every screen again: nothing opens, the bar answers.
    for (const TownTutorial& t : kTownTutorials) {
        GoTo(kStateWeaponShop);
        GoTo(t.state);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(AwaitTutorial(60)) << "state " << t.state;
        EXPECT_FALSE(manager->CurrentState()->IsInEvent()) << t.state;
    }
}

class TownTutorialsTogetherTest : public TownTutorialsTest {
protected:
    TownTutorialsTogetherTest() { opened = {kTownHouseLesson, 43}; }
};

// A keeper who met the egg shop before her cottage: the cottage's tutorial
// and the lesson that leads to her dragons start on one visit. The lesson's
// step waits for the tutorial to close instead of taking the screen from it.
TEST_F(TownTutorialsTogetherTest, TwoStepsOfOneVisitTakeTheScreenInTurn)
{
    EnterCottage();
    ASSERT_FALSE(HasFatalFailure());
    auto* cottage = dynamic_cast<cAssistantMenu*>(manager->CurrentState());
    ASSERT_NE(cottage, nullptr);
    for (int i = 0; i < 300 && !(cottage->IsInEvent() && cottage->EventKind() == 2); ++i) {
        Frame();
    }
    ASSERT_EQ(cottage->EventKind(), 2) << "the tutorial first";
    Frames(30);
    EXPECT_EQ(cottage->EventKind(), 2) << "the lesson's step waits";
    EXPECT_FALSE(player.IsTutorialFinished());
    EXPECT_FALSE(Completed(kTownHouseLesson));
    ReadThrough(kTownTutorials[0]);
    ASSERT_FALSE(HasFatalFailure());
    // Then the lesson's pointer to the menu has the screen, and the lesson goes on.
    bool pointed = false;
    for (int i = 0; i < 200 && !Completed(kTownHouseLesson); ++i) {
        pointed = pointed || (cottage->IsInEvent() && cottage->EventKind() == 1);
        Frame();
    }
    EXPECT_TRUE(pointed) << "the lesson's step came to the screen";
}

class TownCareTutorialTest : public TownTutorialsTest {
protected:
    TownCareTutorialTest() { opened = {kTownCareTutorial.event}; }
};

TEST_F(TownCareTutorialTest, TheCottagesCareTutorialOpensOnTheVisitAfterTheDeckLesson)
{
    EnterCottage();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AwaitTutorial());
    ReadThrough(kTownCareTutorial);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(manager->CurrentState()->IsInEvent());
    GoTo(kStateWeaponShop);
    GoTo(kStateAssistantMenu);
    EXPECT_FALSE(AwaitTutorial(60));
}

} // namespace
} // namespace Lumra::WeaponShopTest
