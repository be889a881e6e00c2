// A new keeper's first flight played on the real server half with its events:
// the opening, "First Steps" cleared and the dragon its clear gives, then
// the game started again on the same save. The dragon is still hers and the
// first flight does not start over.

#include "client/adventure/tests/WorldMapFixture.h"
#include "client/core/ClientEvent.h"
#include "client/core/ClientEventView.h"
#include "client/core/ManagerEventView.h"
#include "client/core/PacketDispatch.h"
#include "client/social/QuestPopupHolder.h"
#include "client/testkit/WindowMouse.h"
#include "framework/SingleTone.h"
#include "ui/UIManager.h"
#include "gamedata/messages/LoginMessages.h"
#include "server/user/BrisaleUserManager.h"
#include "server/user/ServerEvent.h"
#include "server/user/ServerEventManager.h"

namespace Lumra::TownTest {
namespace {

constexpr std::uint32_t kFirstFlight = 9;
constexpr std::uint32_t kWoods = 1;
constexpr std::uint32_t kWoodsLevel = 3;
constexpr std::uint32_t kCottageTutorial = 43;

// Frames of 20 ms between the press and the release of a player's click.
constexpr int kFirstFlightHeldFrames = 7;

// The manager's quest popup as the game shows it, on the test's renderer: its
// modal loop's steps are the test's frames.
class cFirstFlightPopups final : public TestKit::cWindowMouse<cQuestPopupHolder> {
public:
    void SetRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour) override
    {
        titles.push_back(title);
        cQuestPopupHolder::SetRewards(title, info, colour);
    }
    std::unique_ptr<cQuestPopup> Make() override { return MakeOn(renderer); }
    bool Step() override { return Popup() != nullptr && step && step(*Popup()); }
    cSoundFactory* SoundFactory() override { return nullptr; }

    cRenderer* renderer = nullptr;
    std::function<bool(cQuestPopup&)> step;
    std::vector<std::u16string> titles;
};

class FirstFlightRoadTest : public WorldMapRoadTest {
protected:
    void SetUp() override
    {
        WorldMapRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Every frame as the game runs it: the player, the client events and
        // the server's timers, which run the events' own steps.
        PlayAsTheGame();
    }
    void TearDown() override
    {
        if (manager != nullptr) {
            manager->SetQuestPopup(nullptr);
        }
        WorldMapRoadTest::TearDown();
    }
    // Looks at the screen before each frame, as the player sees it.
    void BeforeFrame() override
    {
        if (sample) {
            sample();
        }
    }
    std::function<void()> sample;

    // The first flight's stored rows (event pc / condition pc / value).
    std::string FlightRow()
    {
        return Scalar("select event_pc || '/' || condition_pc || '/' || value_param from user_current_event" + Key() +
                      " and event_id = " + std::to_string(kFirstFlight));
    }
    // Where the first flight stands on both halves, for a failure.
    std::string Flight()
    {
        const cServerEvent* server = session->GetEventManager()->FindEvent(kFirstFlight);
        const cClientEvent* client = events->FindEvent(kFirstFlight);
        std::string out = "stored " + FlightRow() + ", server ";
        out += server != nullptr
                   ? std::to_string(server->GetEventPC()) + (server->IsRunning() ? " running" : " stopped")
                   : "none";
        out += ", client ";
        out += client != nullptr
                   ? std::to_string(client->GetEventPC()) + " talking " + std::to_string(int(client->IsTalking()))
                   : "none";
        out += ", holding " + std::to_string(int(events->IsHolding())) + ", screen " +
               std::to_string(manager->CurrentId()) + ", said: " + Said();
        return out;
    }

    std::size_t Dragons() const { return player.GetDragons().size(); }
    bool IsCurrentEvent(std::uint32_t id)
    {
        return DbValue("select count(*) from user_current_event" + Key() + " and event_id = " + std::to_string(id)) !=
               0;
    }

    bool IsCompletedEvent(std::uint32_t id)
    {
        return DbValue("select count(*) from user_complete_event" + Key() + " and event_id = " + std::to_string(id)) !=
               0;
    }
    // Every tutorial that opens on the screen in the next frames read
    // through to its close, as a player pages it.
    void ReadOpenTutorials()
    {
        cButtonBar* bar = manager->ButtonBar();
        for (int i = 0; i < 300; ++i) {
            if (player.IsTutorialFinished()) {
                Frame();
                continue;
            }
            cAlarmButton* next = bar->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext);
            cAlarmButton* close = bar->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyClose);
            ASSERT_TRUE(next != nullptr && close != nullptr);
            Frames(20);
            Click(next->IsEnable() ? *next : *close);
        }
        EXPECT_TRUE(player.IsTutorialFinished());
    }

    // A stage of the region walked to its clear from the region list.
    void ClearStage(std::uint32_t region)
    {
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList)) << Adventure().GetMode();
        std::size_t index = Adventure().RegionTimes().size();
        for (std::size_t i = 0; i < Adventure().RegionTimes().size(); ++i) {
            index = Adventure().RegionTimes()[i].region_id == region ? i : index;
        }
        ASSERT_LT(index, Adventure().RegionTimes().size()) << "region " << region << " is open";
        ASSERT_NO_FATAL_FAILURE(ChooseRegion(index));
        ASSERT_NO_FATAL_FAILURE(StartStage(0));
        ASSERT_NO_FATAL_FAILURE(PlayToClear());
        ClickBar(cAdventureMode::kGroupStages, cAdventureMode::kKeyLeave);
    }
};

TEST_F(FirstFlightRoadTest, ADragonWonAfterTheFirstFlightIsKeptAtTheNextStart)
{
    // The opening leads the new keeper into her first flight, under way.
    EnterLobby();
    RunUntil(kStateWorldMap);
    ASSERT_NE(Map(), nullptr);
    ASSERT_TRUE(StageUnderWay()) << "mode " << Adventure().GetMode();
    // The opening's talks are clicked through; the flight then waits at its
    // check, and the map's tutorial walks the stage to its clear and home.
    ASSERT_TRUE(FramesUntil([&] { return FlightRow() == "8/7/0"; }, 1500)) << Flight();
    ASSERT_NO_FATAL_FAILURE(PlayMapTutorial());
    EXPECT_EQ(DbValue("select clear_count from user_adventure_stage_info" + Key() +
                      " and region_id = 0 and adventure_stage_info_id = 0"),
              1);

    // Cleared, the first flight goes on and ends in play: no log-out needed.
    ASSERT_TRUE(FramesUntil([&] { return !IsCurrentEvent(kFirstFlight) && !events->IsHolding(); }, 1500))
        << "the first flight still waits: " << Flight();
    // The map's tutorial took her home, where the cottage's tutorial opens:
    // she reads it through. The town's other tutorials wait for the first
    // visit to their screens.
    ASSERT_EQ(manager->CurrentId(), kStateAssistantMenu);
    ASSERT_NO_FATAL_FAILURE(ReadOpenTutorials());
    ASSERT_TRUE(FramesUntil([&] { return IsCompletedEvent(kCottageTutorial); }, 300)) << Flight();
    EXPECT_FALSE(IsCurrentEvent(kCottageTutorial));
    for (std::uint32_t id : {41u, 42u, 44u}) {
        EXPECT_TRUE(IsCurrentEvent(id)) << id;
    }
    manager->RequestState(kStateWorldMap);
    RunUntil(kStateWorldMap);

    // The first flight's clear gives her a second dragon; were it lost, "First
    // Steps" until the woods open, then "Mossglen Trail", until one joins.
    const std::size_t herd = 1;
    for (int run = 0; run < 30 && Dragons() == herd; ++run) {
        const bool woods = player.GetAssistantInfo().status.level >= kWoodsLevel;
        ASSERT_NO_FATAL_FAILURE(ClearStage(woods ? kWoods : 0)) << "run " << run;
    }
    ASSERT_GT(Dragons(), herd) << "no dragon joined";
    const std::uint32_t joined = player.GetDragons().back()->id;
    const std::string dragon = "select situation from dragon_info" + Key() + " and id = " + std::to_string(joined);
    ASSERT_EQ(DbValue(dragon), 0);

    // The game started again on the same save.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    RunUntil(kStateAssistantMenu);
    EXPECT_EQ(DbValue(dragon), 0) << "the dragon is still hers";
    bool listed = false;
    for (const auto& info : player.GetDragons()) {
        listed = listed || info->id == joined;
    }
    EXPECT_TRUE(listed) << "her dragon list shows it";
    EXPECT_EQ(Dragons(), herd + 1);
    EXPECT_FALSE(IsCurrentEvent(kFirstFlight));
    EXPECT_EQ(DbValue("select is_in_progress from user_adventure_stage_info" + Key() +
                      " and region_id = 0 and adventure_stage_info_id = 0"),
              0)
        << "the first flight does not start over";
    Frames(60);
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu) << "the lobby does not lead back to the first flight";
}

// The first flight's battle lost, and the game closed at its question (the
// answer never reached the server): started again, the lesson comes back to
// that battle's question, as a stage outside the lesson does, and the battle
// is not fought again for nothing.
TEST_F(FirstFlightRoadTest, AGameClosedAtTheLessonsLostBattleComesBackToItsQuestion)
{
    EnterLobby();
    WeakenParty();
    SetGold(10000, 10000);
    RunUntil(kStateWorldMap);
    ASSERT_NE(Map(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return FlightRow() == "8/7/0"; }, 1500)) << Flight();
    presenter.answer = 1;
    ASSERT_NO_FATAL_FAILURE(PlayMapTutorial([&] {
        // The battle plays from its reply; what goes to the server from now
        // on never arrives, as in a game closed at the question.
        if (Map() != nullptr && Adventure().GetMode() == cAdventureMode::kModeBattle) {
            serverHeld = true;
        }
        return CountSent(kPacketRestartAdventureStageReq) == 1;
    }));
    ASSERT_EQ(CountSent(kPacketRestartAdventureStageReq), 1u) << "the battle was not lost: " << Flight();
    serverHeld = false;
    const std::string run = "user_adventure_stage_info" + Key() + " and region_id = 0 and adventure_stage_info_id = 0";
    ASSERT_EQ(DbValue("select state from " + run), 2) << "the server holds the lost run";
    ASSERT_TRUE(IsCurrentEvent(kFirstFlight));

    presenter.shown.clear();
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    RunUntil(kStateWorldMap);
    ASSERT_NE(Map(), nullptr);
    // The lesson's pages are read again; the stage comes back at its question.
    ASSERT_NO_FATAL_FAILURE(PlayMapTutorial([&] { return CountSent(kPacketRestartAdventureStageReq) == 1; }));
    ASSERT_EQ(CountSent(kPacketRestartAdventureStageReq), 1u) << "the question never came back: " << Flight();
    EXPECT_NE(Said().find("5,000"), std::string::npos) << Said();
    EXPECT_EQ(CountSent(kPacketGetBattleCmdReq), 0u) << "the lost battle is not fought again for nothing";
}

// The first flight's clear completes quests, whose popups come one at a time,
// each drawn on top (the box at its OK is its OK) and answered by a player's
// click there, and sets off talks; the new dragon is presented once, after
// all of them, never under a popup or hidden by a talk; then its OK, clicked,
// closes it and the flight ends at home.
TEST_F(FirstFlightRoadTest, TheClearsPopupsTakeTheClicksInTurnAndItsDragonIsPresentedOnceAfterThem)
{
    cFirstFlightPopups popups;
    popups.renderer = &Renderer();
    popups.window = &window;
    int frame = 0, overPresentation = 0, buried = 0;
    std::size_t opened = 0;
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    popups.step = [&](cQuestPopup& popup) {
        if (popups.titles.size() != opened) {
            opened = popups.titles.size();
            frame = 0;
        }
        if (popup.Buttons().empty() || frame > 60) {
            return false;
        }
        // The frame as the game draws it: the popup's loop queues it, then
        // the screen is drawn; the queue is looked at and dropped.
        popup.Render();
        manager->Render();
        const cButton& ok = *popup.Buttons()[0];
        const std::int32_t x = ok.GetX() + std::int32_t(ok.GetWidth()) / 2;
        const std::int32_t y = ok.GetY() + std::int32_t(ok.GetHeight()) / 2;
        if (frame == 0) {
            const bool presented = Map() != nullptr && Adventure().NewPetPopup().IsShown();
            overPresentation += presented ? 1 : 0;
            buried += ui.TopBoxAt(x, y) != &ok ? 1 : 0;
        }
        std::vector<cUIManager::QueueEntry> dropped;
        ui.SwapQueue(dropped);
        std::vector<WindowEvent> input;
        if (frame == 1) {
            input.push_back(WindowEvent::Move(x, y));
        } else if (frame == 2) {
            input.push_back(WindowEvent::Down(0, x, y));
        } else if (frame == 3 + kFirstFlightHeldFrames) {
            input.push_back(WindowEvent::Up(0, x, y));
        }
        ++frame;
        window.QueueFrame(std::move(input));
        clock.now += 20;
        return window.Pump();
    };
    manager->SetQuestPopup(&popups);
    // Each frame: how often the presentation opened, and what was said while
    // it showed.
    int presentations = 0, saidOverPresentation = 0;
    std::size_t popupsBeforeDragon = 0;
    bool shown = false;
    std::size_t said = 0;
    sample = [&] {
        const bool now = Map() != nullptr && Adventure().NewPetPopup().IsShown();
        presentations += now && !shown ? 1 : 0;
        if (now && !shown) {
            popupsBeforeDragon = popups.titles.size();
        }
        saidOverPresentation += now && (presenter.shown.size() != said || events->IsAnyEventTalking()) ? 1 : 0;
        shown = now;
        said = presenter.shown.size();
    };

    EnterLobby();
    RunUntil(kStateWorldMap);
    ASSERT_TRUE(StageUnderWay()) << "mode " << Adventure().GetMode();
    ASSERT_TRUE(FramesUntil([&] { return FlightRow() == "8/7/0"; }, 1500)) << Flight();
    // The player looks at the new dragon a while before clicking its OK.
    newDragonClick = [&](const cButton& ok) {
        Frames(100);
        ClickHeld(ok, 140);
    };
    ASSERT_NO_FATAL_FAILURE(PlayMapTutorial());
    ASSERT_TRUE(FramesUntil([&] { return !IsCurrentEvent(kFirstFlight) && !events->IsHolding(); }, 1500)) << Flight();
    sample = nullptr;

    ASSERT_GE(popups.titles.size(), 2u) << "the flight's quests are reported";
    EXPECT_EQ(popupsBeforeDragon, popups.titles.size()) << "every popup came before the dragon was presented";
    EXPECT_EQ(overPresentation, 0) << "a popup opened over the new dragon's presentation";
    EXPECT_EQ(buried, 0) << "a popup holding the input lies under another box";
    EXPECT_EQ(presentations, 1) << "the new dragon is presented once";
    EXPECT_EQ(saidOverPresentation, 0) << "a line was said while the new dragon was presented";
    EXPECT_GT(Dragons(), 1u) << "the new dragon joined";
}

// Talk lines as the portraits play them: each stays until the player has read
// it, here 60 frames; boxes and popups go to the manager as in the game.
class cFirstFlightSlowTalks final : public cClientEventView {
public:
    explicit cFirstFlightSlowTalks(cClientEventView& boxes) : m_boxes(boxes) {}
    void Talk(const std::u16string&, std::uint32_t, std::uint32_t) override
    {
        talking = true;
        m_frames = 0;
    }
    void EndTalk() override { talking = false; }
    bool IsTalkClickedThrough(std::uint32_t) override { return talking && ++m_frames >= 60; }
    int ShowMessageBox(const std::u16string& text, int buttons) override
    {
        return m_boxes.ShowMessageBox(text, buttons);
    }
    void ShowQuestComplete(const std::u16string& heading, const std::u16string& name,
                           const std::vector<QuestPopupReward>& rewards, std::uint32_t colour) override
    {
        m_boxes.ShowQuestComplete(heading, name, rewards, colour);
    }

    bool talking = false;

private:
    cClientEventView& m_boxes;
    int m_frames = 0;
};

// The elder's welcome is said over the first flight's battle, which the map
// does not draw while a line shows: the battle waits, and is played from its
// start once the talk is over, where the player sees it.
TEST_F(FirstFlightRoadTest, TheFirstFlightsBattlePlaysOnlyOnceNoTalkCoversIt)
{
    CloseEvents();
    managerView = std::make_unique<cManagerEventView>(*manager);
    cFirstFlightSlowTalks talks(*managerView);
    ConnectClientEvents(talks, *managerView);
    struct Seen {
        std::int32_t state = -1;
        std::size_t command = 0;
    };
    Seen last;
    int movedUnderTalk = 0, talkFrames = 0, playbackSeen = 0;
    sample = [&] {
        if (Map() == nullptr) {
            return;
        }
        const cBattleMode& battle = Adventure().Battle();
        const Seen now{battle.GetState(), battle.GetCommandIndex()};
        if (talks.talking) {
            ++talkFrames;
            const bool first = last.state < 0;
            movedUnderTalk += !first && (now.state != last.state || now.command != last.command) ? 1 : 0;
        } else if (now.state == 2) {
            ++playbackSeen;
        }
        last = now;
    };
    EnterLobby();
    RunUntil(kStateWorldMap);
    ASSERT_TRUE(StageUnderWay()) << "mode " << Adventure().GetMode();
    ASSERT_TRUE(FramesUntil([&] { return FlightRow() == "8/7/0"; }, 3000)) << Flight();
    // The map's tutorial pages are read, then its first step is the battle.
    for (int i = 0; i < 3000 && MapEventKind() != 3; ++i) {
        cButtonBar* bar = manager->ButtonBar();
        cAlarmButton* next = bar->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext);
        cAlarmButton* close = bar->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyClose);
        if (MapEventKind() == 1 && !player.IsTutorialFinished() && next != nullptr && close != nullptr) {
            Frames(20);
            Click(next->IsEnable() ? *next : *close);
        } else {
            Frame();
        }
    }
    ASSERT_EQ(MapEventKind(), 3) << Flight();
    ASSERT_TRUE(PlayBattle()) << Flight();
    sample = nullptr;
    EXPECT_GT(talkFrames, 60) << "the welcome was read over the battle";
    EXPECT_EQ(movedUnderTalk, 0) << "the battle went on under the talk";
    EXPECT_GT(playbackSeen, 10) << "the battle was played where it is seen";
}

} // namespace
} // namespace Lumra::TownTest
