#include "client/testkit/ManagerSetup.h"
#include "client/testkit/StateFixture.h"

#include "client/core/ClientEventManager.h"
#include "client/core/ManagerEventView.h"
#include "client/core/PacketDispatch.h"
#include "client/core/ReceiverScope.h"
#include "client/core/RefusalTexts.h"
#include "gamedata/GameManager.h"
#include "client/core/Player.h"
#include "client/core/MessagePrompt.h"
#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/Text.h"
#include "ui/UIShader.h"

#include <algorithm>

namespace Lumra::StateTest {
namespace {

using History = std::vector<std::int32_t>;

// Starts the manager: the start state is made at once and fades in.
class ManagerFlowTest : public StateManagerTest {
protected:
    void Start()
    {
        ASSERT_TRUE(manager->InitScreens(&app, &renderer));
        Settle();
        ASSERT_EQ(manager->CurrentId(), kStateStart);
        Journal().clear();
        TakeStateReports();
    }
    // A faded change requested now, run to its end.
    void Go(std::int32_t id)
    {
        manager->RequestState(id);
        Settle();
        ASSERT_EQ(manager->CurrentId(), id);
    }
    // From the assistant's menu into the town, stopped as the town starts fading in.
    void EnterTownFadingIn()
    {
        Start();
        Go(kStateLobby);
        Go(kStateAssistantMenu);
        manager->RequestState(kStateTown);
        FrameAt(clock.now + 250);
        FrameAt(clock.now);
        ASSERT_EQ(manager->CurrentId(), kStateTown);
    }
};

TEST_F(ManagerFlowTest, StartStateIsMadeAtOnceAndFadesIn)
{
    clock.now = 0;
    ASSERT_TRUE(manager->InitScreens(&app, &renderer));
    EXPECT_EQ(manager->CurrentId(), kStateStart);
    EXPECT_EQ(Journal(), std::vector<std::string>{"init 0"});
    EXPECT_TRUE(manager->IsFading());
    EXPECT_EQ(manager->FadeDirection(), kFadeIn);
    EXPECT_EQ(manager->FadeOverlay()->GetColor(), 0xff000000u);

    FrameAt(125);
    EXPECT_EQ(manager->FadeAlpha(), 128);
    EXPECT_EQ(manager->FadeOverlay()->GetColor() >> 24, 128u);
    EXPECT_EQ(Journal().size(), 1u) << "no state update while the fade runs";
    FrameAt(250);
    EXPECT_FALSE(manager->IsFading());
    EXPECT_EQ(manager->FadeAlpha(), 0);
    EXPECT_FALSE(manager->FadeOverlay()->IsVisible());
    FrameAt(260);
    EXPECT_EQ(Journal().back(), "update 0");
    // The title screens are never reported; the history holds "none".
    EXPECT_TRUE(TakeStateReports().empty());
    EXPECT_EQ(manager->History(), History{kStateNone});
}

TEST_F(ManagerFlowTest, ChangeIsPendingUntilTheFadeOutIsOpaqueThenFadesIn)
{
    Start();
    Go(kStateLobby);
    TakeStateReports();
    Journal().clear();

    clock.now = 10000;
    manager->RequestState(kStateAssistantMenu);
    EXPECT_EQ(manager->RequestedId(), kStateAssistantMenu);
    EXPECT_EQ(manager->FadeDirection(), kFadeOut);
    FrameAt(10000);
    FrameAt(10249);
    EXPECT_EQ(manager->CurrentId(), kStateLobby);
    EXPECT_EQ(manager->FadeAlpha(), 254);
    EXPECT_TRUE(TakeStateReports().empty());
    FrameAt(10250);
    EXPECT_EQ(manager->FadeAlpha(), 255);
    EXPECT_FALSE(manager->IsFading());
    EXPECT_EQ(manager->FadeOverlay()->GetColor(), 0xff000000u) << "opaque while the new screen is built";
    EXPECT_EQ(manager->CurrentId(), kStateLobby);
    // The next frame, still at 250 ms, makes the new screen behind the black.
    FrameAt(10250);
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
    EXPECT_EQ(manager->PreviousId(), kStateLobby);
    EXPECT_EQ(TakeStateReports(), std::vector<std::int32_t>{kStateAssistantMenu});
    EXPECT_EQ(manager->History(), History{kStateLobby}) << "leaving the lobby empties the history";
    EXPECT_EQ(Journal(), (std::vector<std::string>{"delete 12", "init 4"})) << "no update during the fades";
    EXPECT_EQ(manager->FadeDirection(), kFadeIn);
    FrameAt(10500);
    EXPECT_FALSE(manager->FadeOverlay()->IsVisible());
}

TEST_F(ManagerFlowTest, HistoryGoesBackAndReportsEveryScreen)
{
    Start();
    Go(kStateLobby);
    Go(kStateAssistantMenu);
    TakeStateReports();
    Go(kStateTown);
    EXPECT_EQ(TakeStateReports(), std::vector<std::int32_t>{kStateTown});
    EXPECT_EQ(manager->History(), (History{kStateLobby, kStateAssistantMenu}));

    ASSERT_TRUE(manager->PopState(true));
    EXPECT_EQ(manager->CurrentId(), kStateTown) << "the fade-out runs first";
    EXPECT_EQ(manager->History(), History{kStateLobby});
    Settle();
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
    EXPECT_EQ(TakeStateReports(), std::vector<std::int32_t>{kStateAssistantMenu});
    EXPECT_EQ(manager->History(), History{kStateLobby}) << "going back pushes nothing";

    // Requesting the current screen does nothing at all.
    manager->RequestState(kStateAssistantMenu);
    EXPECT_FALSE(manager->IsFading());
    EXPECT_EQ(manager->RequestedId(), kStateNone);
    FrameAt(clock.now + 10);
    EXPECT_TRUE(TakeStateReports().empty());
    EXPECT_EQ(manager->History(), History{kStateLobby});
}

TEST_F(ManagerFlowTest, PopStateEdges)
{
    Start();
    // An empty history: the current id is pushed and popped; nothing changes.
    TestKit::ManagerSetup::SetHistory(*manager, {});
    EXPECT_TRUE(manager->PopState(true));
    EXPECT_FALSE(manager->IsFading());
    EXPECT_TRUE(manager->History().empty());
    // "None" on top fails.
    TestKit::ManagerSetup::SetHistory(*manager, {kStateNone});
    EXPECT_FALSE(manager->PopState(true));
    EXPECT_EQ(manager->CurrentId(), kStateStart);
    // Without a fade the change happens at once.
    TestKit::ManagerSetup::SetHistory(*manager, {kStateTown});
    EXPECT_TRUE(manager->PopState(false));
    EXPECT_EQ(manager->CurrentId(), kStateTown);
    EXPECT_FALSE(manager->IsFading());
    EXPECT_TRUE(manager->History().empty());
}

TEST_F(ManagerFlowTest, ChangeWithoutFadeReplacesTheScreenInTheSameFrame)
{
    Start();
    Go(kStateLobby);
    Go(kStateAssistantMenu);
    Go(kStateTown);
    TakeStateReports();
    Journal().clear();
    ASSERT_TRUE(manager->RequestStateNow(kStateEggShop));
    EXPECT_EQ(manager->CurrentId(), kStateEggShop);
    EXPECT_FALSE(manager->IsFading());
    EXPECT_FALSE(manager->FadeOverlay()->IsVisible());
    EXPECT_EQ(TakeStateReports(), std::vector<std::int32_t>{kStateEggShop});
    EXPECT_EQ(manager->History().back(), kStateTown);
    FrameAt(clock.now + 10);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"delete 5", "init 20", "update 20"}));
}

TEST_F(ManagerFlowTest, ChangeAskedInsideAFrameIsAppliedAtTheFrameBoundary)
{
    Start();
    Go(kStateLobby);
    Go(kStateAssistantMenu);
    Journal().clear();
    // The menu asks for the town from its own Update: the menu is not deleted
    // under its own feet; the change waits for the fade, frames later.
    static cGameStateManager* target = nullptr;
    target = manager.get();
    cJournalState<4>::onUpdate = [] { target->RequestState(kStateTown); };
    FrameAt(clock.now + 10);
    cJournalState<4>::onUpdate = nullptr;
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
    EXPECT_EQ(manager->RequestedId(), kStateTown);
    EXPECT_EQ(cJournalState<4>::alive, 1);
    Settle();
    EXPECT_EQ(manager->CurrentId(), kStateTown);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"update 4", "delete 4", "init 5"}));
}

// A loader inside a failing Init names the file it could not read.
void ReportDamagedBand()
{
    ReportLoadFailure(u"cImageBox::AddImageFile", std::u16string_view(u"ResourceFiles/Common/band.lsf"),
                      u"CRC mismatch");
}

// A screen before the game proper that cannot be set up is tried once, not
// every frame: the manager names the file and the start stops.
TEST_F(ManagerFlowTest, AnEntryScreenThatCannotBeSetUpIsTriedOnceAndStopsTheStart)
{
    std::vector<std::string> log;
    GetLog()->SetSink([&log](int, const std::u16string& line) { log.push_back(ToUtf8(line)); });
    Start();
    Go(kStateLogin);
    TakeStateReports();
    Journal().clear();
    cJournalState<12>::initResult = false;
    cJournalState<12>::onInit = &ReportDamagedBand;
    manager->RequestState(kStateLobby);
    for (int i = 0; i < 60; ++i) {
        FrameAt(clock.now + 10);
    }
    cJournalState<12>::initResult = true;
    cJournalState<12>::onInit = nullptr;
    GetLog()->SetSink(nullptr);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "init 12"), 1) << "tried once";
    EXPECT_EQ(cJournalState<12>::alive, 0);
    EXPECT_EQ(manager->RequestedId(), kStateNone);
    EXPECT_EQ(manager->CurrentState(), nullptr);
    EXPECT_NE(manager->StartFailure().find(u"ResourceFiles/Common/band.lsf does not load (CRC mismatch)"),
              std::u16string::npos)
        << ToUtf8(manager->StartFailure());
    const bool logged = std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("state 12 cannot be set up") != std::string::npos &&
               line.find("band.lsf") != std::string::npos;
    });
    EXPECT_TRUE(logged) << ::testing::PrintToString(log);
    EXPECT_TRUE(TakeStateReports().empty());

    // The first screen itself failing stops the start as well.
    cJournalState<0>::initResult = false;
    cGameStateManager fresh;
    fresh.Factory().Register(kStateStart, &cJournalState<0>::Make);
    ASSERT_TRUE(fresh.InitScreens(&app, &renderer));
    cJournalState<0>::initResult = true;
    EXPECT_FALSE(fresh.StartFailure().empty());
    EXPECT_EQ(fresh.CurrentState(), nullptr);
}

// Later in play a screen that cannot be set up leaves the player on the one
// they came from, freshly made, and says so once with the file; nothing is
// reported to the server and the history is as it was.
TEST_F(ManagerFlowTest, ALaterScreenThatCannotBeSetUpReturnsToTheOneLeftWithAMessage)
{
    struct : cMessagePrompt {
        std::int32_t Ask(std::u16string_view text, std::int32_t) override
        {
            asked.emplace_back(text);
            return 0;
        }
        std::vector<std::u16string> asked;
    } prompt;
    manager->SetMessagePrompt(&prompt);
    Start();
    Go(kStateLobby);
    Go(kStateAssistantMenu);
    Go(kStateTown);
    const History history = manager->History();
    TakeStateReports();
    Journal().clear();
    cJournalState<20>::initResult = false;
    cJournalState<20>::onInit = &ReportDamagedBand;
    manager->RequestState(kStateEggShop);
    Settle();
    for (int i = 0; i < 5; ++i) {
        FrameAt(clock.now + 10);
    }
    cJournalState<20>::initResult = true;
    cJournalState<20>::onInit = nullptr;
    manager->SetMessagePrompt(nullptr);
    EXPECT_EQ(manager->CurrentId(), kStateTown);
    ASSERT_NE(manager->CurrentState(), nullptr);
    EXPECT_EQ(cJournalState<5>::alive, 1);
    EXPECT_EQ(cJournalState<20>::alive, 0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "init 20"), 1);
    EXPECT_EQ(Journal().back(), "update 5") << "the town runs again";
    EXPECT_EQ(manager->History(), history);
    EXPECT_TRUE(TakeStateReports().empty());
    EXPECT_TRUE(manager->StartFailure().empty());
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_NE(prompt.asked[0].find(u"ResourceFiles/Common/band.lsf"), std::u16string::npos);
}

TEST_F(ManagerFlowTest, RequestDuringFadeInBecomesAFadeOutFromClear)
{
    ASSERT_NO_FATAL_FAILURE(EnterTownFadingIn());
    FrameAt(clock.now + 100);
    ASSERT_EQ(manager->FadeDirection(), kFadeIn);
    manager->RequestState(kStateEggShop);
    EXPECT_EQ(manager->FadeDirection(), kFadeOut);
    EXPECT_EQ(manager->FadeAlpha(), 0);
    FrameAt(clock.now + 125);
    EXPECT_EQ(manager->FadeAlpha(), 128);
    Settle();
    EXPECT_EQ(manager->CurrentId(), kStateEggShop);
}

TEST_F(ManagerFlowTest, HeldFadeLetsTheStateRunAndHoldsChanges)
{
    ASSERT_NO_FATAL_FAILURE(EnterTownFadingIn());
    Journal().clear();
    manager->HoldFade();
    FrameAt(clock.now + 1000);
    EXPECT_EQ(manager->FadeAlpha(), 255) << "the held overlay keeps its alpha";
    EXPECT_EQ(Journal(), std::vector<std::string>{"update 5"});

    manager->RequestState(kStateEggShop);
    manager->HoldFade(); // the town still prepares its content
    FrameAt(clock.now + 1000);
    FrameAt(clock.now + 1000);
    EXPECT_EQ(manager->CurrentId(), kStateTown);
    manager->ReleaseFade();
    Settle();
    EXPECT_EQ(manager->CurrentId(), kStateEggShop);
}

TEST_F(ManagerFlowTest, RestartReturnsToTheStartState)
{
    Start();
    Go(kStateLobby);
    Go(kStateAssistantMenu);
    Go(kStateTown);
    manager->SetConnected();
    manager->RequestRestart();
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_TRUE(manager->IsRestartRequested());
    FrameAt(clock.now + 10);
    EXPECT_FALSE(manager->IsRestartRequested());
    EXPECT_EQ(manager->RequestedId(), kStateStart);
    EXPECT_EQ(manager->FadeDirection(), kFadeOut);
    TakeStateReports();
    Settle();
    EXPECT_EQ(manager->CurrentId(), kStateStart);
    EXPECT_TRUE(TakeStateReports().empty());
    EXPECT_EQ(manager->History(), History{kStateTown});
    // At the start state a restart only clears the flag.
    manager->RequestRestart();
    FrameAt(clock.now + 10);
    EXPECT_FALSE(manager->IsRestartRequested());
    EXPECT_FALSE(manager->IsFading());
}

TEST_F(ManagerFlowTest, EventModeTakesTheInputInsteadOfUpdate)
{
    Start();
    Go(kStateLobby);
    Go(kStateAssistantMenu);
    Journal().clear();
    EXPECT_FALSE(manager->IsInEvent());
    ASSERT_TRUE(manager->StartEvent(3));
    EXPECT_TRUE(manager->IsInEvent());
    FrameAt(clock.now + 10);
    manager->CurrentState()->SetWaiting(true);
    FrameAt(clock.now + 10);
    TestKit::ManagerSetup::SetModalOpen(*manager, true);
    FrameAt(clock.now + 10);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"event input 4", "update 4"}));
}

TEST_F(ManagerFlowTest, AnEventHoldingTheScreenStopsItsUpdateAndRunsItsHookInstead)
{
    Start();
    Go(kStateLobby);
    Go(kStateAssistantMenu);
    cManagerEventView view(*manager);
    cClientEventManager events(view, view, *GetClientSocket(), *cSingleTone<cGameManager>::GetInstance());
    manager->SetClientEvents(&events);
    Journal().clear();
    FrameAt(clock.now + 10);
    events.SetHolding(true);
    FrameAt(clock.now + 10);
    // Waiting for a reply, the held screen gets neither.
    manager->CurrentState()->SetWaiting(true);
    FrameAt(clock.now + 10);
    manager->CurrentState()->SetWaiting(false);
    // In event mode its event input runs, as without a hold.
    ASSERT_TRUE(manager->StartEvent(3));
    FrameAt(clock.now + 10);
    manager->CurrentState()->StartEvent(0);
    events.SetHolding(false);
    FrameAt(clock.now + 10);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"update 4", "during event 4", "event input 4", "update 4"}));
    manager->SetClientEvents(nullptr);
}

TEST_F(ManagerFlowTest, EventKindSentWhileTheLobbyHandsOverWaitsForTheScreenEntered)
{
    Start();
    Go(kStateLobby);
    manager->RequestState(kStateAssistantMenu);
    FrameAt(clock.now + 10);
    ASSERT_EQ(manager->CurrentId(), kStateLobby);
    ASSERT_TRUE(manager->StartEvent(9));
    EXPECT_FALSE(manager->CurrentState()->IsInEvent()) << "the screen being left never sees it";
    EXPECT_TRUE(manager->IsInEvent()) << "a script waiting for the screen keeps waiting";
    Settle();
    ASSERT_EQ(manager->CurrentId(), kStateAssistantMenu);
    EXPECT_TRUE(manager->CurrentState()->IsInEvent());
    EXPECT_TRUE(manager->IsInEvent());
    // Once delivered it is the screen's alone.
    manager->CurrentState()->StartEvent(0);
    EXPECT_FALSE(manager->IsInEvent());

    // Anywhere else the screen still showing takes it, as the player sees it.
    manager->RequestState(kStateTown);
    FrameAt(clock.now + 10);
    ASSERT_EQ(manager->CurrentId(), kStateAssistantMenu);
    ASSERT_TRUE(manager->StartEvent(3));
    EXPECT_TRUE(manager->CurrentState()->IsInEvent());
    Settle();
    ASSERT_EQ(manager->CurrentId(), kStateTown);
    EXPECT_FALSE(manager->CurrentState()->IsInEvent());
}

// Replies reach whatever pair the current screen or dialog installed.
struct Inbox {
    std::vector<std::uint16_t> ids;
    static void Receive(cStdPacket& packet, void* user) { static_cast<Inbox*>(user)->ids.push_back(packet.GetId()); }
};

TEST_F(ManagerFlowTest, ReceiverPairGetsEveryReplyTheManagerDoesNotKeep)
{
    Start();
    Inbox screen, dialog;
    manager->SetReceiver(&Inbox::Receive, &screen);

    // Through the in-process socket, as the server half answers.
    for (std::uint16_t id : {std::uint16_t(3), std::uint16_t(1), std::uint16_t(46), std::uint16_t(300)}) {
        GetVirtualNetwork()->ServerToClient().emplace_back(id);
    }
    EXPECT_FALSE(manager->IsConnected());
    for (int i = 0; i < 4; ++i) {
        GetClientSocket()->Update();
    }
    EXPECT_TRUE(manager->IsConnected()) << "the connection notice is the manager's own";
    EXPECT_EQ(screen.ids, (std::vector<std::uint16_t>{3, 46, 300}));

    // A dialog installs its own pair over the screen's.
    manager->SetReceiver(&Inbox::Receive, &dialog);
    cStdPacket reply(19);
    manager->OnPacket(reply);
    EXPECT_EQ(dialog.ids, std::vector<std::uint16_t>{19});
    EXPECT_EQ(screen.ids.size(), 3u);

    // The screen that installed the pair is gone after a change: a late
    // reply is dropped rather than handed to a deleted object.
    Go(kStateLogin);
    EXPECT_EQ(manager->GetReceiver().callback, nullptr);
    manager->OnPacket(reply);
    EXPECT_EQ(dialog.ids.size(), 1u);
}

// A scope gives back only its own pair; a second request keeps the pair the
// first one replaced; a dialog closing over what it opened on gives it back
// whoever holds the pair.
TEST_F(ManagerFlowTest, ReceiverScopeGivesBackThePairItReplaced)
{
    Start();
    Inbox screen, dialog, other;
    manager->SetReceiver(&Inbox::Receive, &screen);
    cReceiverScope scope(&Inbox::Receive, &dialog);
    cStdPacket reply(19);

    scope.Take();
    scope.Retake();
    manager->OnPacket(reply);
    EXPECT_EQ(dialog.ids.size(), 1u);
    scope.Restore();
    EXPECT_EQ(manager->GetReceiver().user, &screen) << "the pair before the first take";

    scope.Take();
    manager->SetReceiver(manager->GetReceiver().callback, &other);
    scope.Restore();
    scope.Drop();
    EXPECT_EQ(manager->GetReceiver().user, &other) << "a pair taken since stays";
    scope.RestoreAlways();
    EXPECT_EQ(manager->GetReceiver().user, &screen);

    scope.Take();
    scope.Drop();
    EXPECT_EQ(manager->GetReceiver().callback, nullptr);

    // A scope bound to another manager leaves the running one alone.
    cGameStateManager elsewhere;
    manager->SetReceiver(&Inbox::Receive, &screen);
    cReceiverScope bound(&Inbox::Receive, &other);
    bound.SetManager(&elsewhere);
    bound.Take();
    EXPECT_EQ(elsewhere.GetReceiver().user, &other);
    EXPECT_EQ(manager->GetReceiver().user, &screen);
}

TEST(RefusalTexts, OwnRowsFirstThenTheCommonOnesThenTheFallback)
{
    constexpr RefusalText own[] = {{eBRPE_NOT_FOUND, 288}, {eBRPE_INVALID_VALUE, 11}};
    EXPECT_EQ(RefusalTextOf(eBRPE_NOT_FOUND, own), 288u);
    EXPECT_EQ(RefusalTextOf(eBRPE_INVALID_VALUE, own), 11u) << "a screen may word a common code its own way";
    EXPECT_EQ(RefusalTextOf(eBRPE_INVALID_VALUE), 7u);
    EXPECT_EQ(RefusalTextOf(eBRPE_PROCESS_ERROR, own), 11u);
    EXPECT_EQ(RefusalTextOf(eBRPE_ITEM_EQUIPPED, own), 0u);
    EXPECT_EQ(RefusalTextOf(eBRPE_ITEM_EQUIPPED, own, 7), 7u);
    EXPECT_EQ(RefusalTextOf(0, own, 7), 7u);
}

// A state that counts its notices.
struct NoticeState : cJournalState<5> {
    static inline std::vector<std::int32_t> notices;
    bool OnNotify(std::int32_t code) override
    {
        notices.push_back(code);
        return true;
    }
    static cGameState* Make() { return new NoticeState; }
};

TEST_F(ManagerFlowTest, BehindTheDispatchRepliesStillReachTheReceiverPair)
{
    manager->Factory().Register(kStateTown, &NoticeState::Make);
    Start();
    Go(kStateLobby);
    Go(kStateAssistantMenu);
    Go(kStateTown);
    cPlayer player;
    cPacketDispatch dispatch(player, *manager);
    manager->SetDispatch(&dispatch);
    Inbox screen;
    manager->SetReceiver(&Inbox::Receive, &screen);
    NoticeState::notices.clear();

    ASSERT_FALSE(manager->IsConnected()) << "no connection notice yet";
    cStdPacket connected(1), reply(46), removed(143);
    removed.WriteU8(1).WriteU32(777); // a dragon the player does not have
    GetVirtualNetwork()->ServerToClient().push_back(connected);
    GetVirtualNetwork()->ServerToClient().push_back(reply);
    GetVirtualNetwork()->ServerToClient().push_back(removed);
    for (int i = 0; i < 3; ++i) {
        GetClientSocket()->Update();
    }
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_EQ(screen.ids, std::vector<std::uint16_t>{46});
    EXPECT_EQ(NoticeState::notices, std::vector<std::int32_t>{kNoticeDragonRemoved});
    manager->SetDispatch(nullptr);
}

TEST_F(ManagerFlowTest, OverlayIsQueuedLastOverTheScreen)
{
    Start();
    manager->RequestState(kStateLogin);
    FrameAt(clock.now + 100);
    cUIBoxWithShader screenBox;
    ASSERT_TRUE(screenBox.Create(&renderer, 1280, 960));
    screenBox.SetColor(0xffffffff);
    ASSERT_TRUE(manager->Render());
    screenBox.Render(); // queued after the overlay, drawn under it
    const auto& queue = cSingleTone<cUIManager>::GetInstance()->Queue();
    ASSERT_EQ(queue.size(), 2u);
    const std::size_t before = renderer.draws.size();
    ASSERT_TRUE(cSingleTone<cUIManager>::GetInstance()->Render());
    ASSERT_EQ(renderer.draws.size(), before + 2);
    EXPECT_EQ(renderer.draws.back().vertices[0].color >> 24, 102u) << "the overlay, 100 ms into the fade-out";
}

} // namespace
} // namespace Lumra::StateTest
