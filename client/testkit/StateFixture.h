#pragma once

#include "client/testkit/ClientSingletons.h"
#include "client/testkit/TestHost.h"
#include "client/core/GameState.h"
#include "client/core/GameStateManager.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "framework/testkit/TempDir.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"
#include "ui/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Lumra::StateTest {

struct FakeClock : cClockSource {
    std::uint32_t now = 1000;
    std::uint32_t Now() override { return now; }
};

// What the test states did, in order ("init 5", "update 5", ...).
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// A screen that writes what happens to it into the journal; a state's Update
// may run a scripted action (a change of screen from inside the frame).
template <int Id> class cJournalState : public cGameState {
public:
    static inline bool initResult = true;
    // Runs inside Init (a loader reporting the file that failed).
    static inline void (*onInit)() = nullptr;
    static inline void (*onUpdate)() = nullptr;
    static inline int alive = 0;

    cJournalState() { ++alive; }
    ~cJournalState() override
    {
        --alive;
        Note("delete");
    }
    bool Init(cClientHost* app, cRenderer* renderer) override
    {
        m_app = app;
        m_renderer = renderer;
        Note("init");
        if (onInit != nullptr) {
            onInit();
        }
        return initResult;
    }
    bool Update() override
    {
        Note("update");
        if (onUpdate != nullptr) {
            onUpdate();
        }
        return true;
    }
    bool Render() override { return true; }
    bool Release() override { return true; }
    bool StartEvent(std::int32_t kind) override
    {
        m_eventKind = kind;
        m_inEvent = kind != 0;
        return true;
    }
    bool HandleEventInput(const UIInputEvent*, int) override
    {
        Note("event input");
        return true;
    }
    bool UpdateDuringEvent() override
    {
        Note("during event");
        return true;
    }
    static cGameState* Make() { return new cJournalState<Id>; }

private:
    static void Note(const char* what) { Journal().push_back(std::string(what) + " " + std::to_string(Id)); }
};

// An application for the states to be handed; never run. Close counts.
class cIdleApplication : public TestKit::cTestHost {};

class StateManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager's own boxes (the main button bar) load the built pictures.
        cwd.emplace(WYRM_GAME_DIR);
        SetClockSource(&clock);
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&renderer, 4);
        GetVirtualNetwork()->Clear();
        Journal().clear();
        manager = std::make_unique<cGameStateManager>();
        cGameStateFactory& factory = manager->Factory();
        factory.Register(kStateStart, &cJournalState<0>::Make);
        factory.Register(kStateLogin, &cJournalState<1>::Make);
        factory.Register(kStateAssistantMenu, &cJournalState<4>::Make);
        factory.Register(kStateTown, &cJournalState<5>::Make);
        factory.Register(kStateLobby, &cJournalState<12>::Make);
        factory.Register(kStateWorldMap, &cJournalState<13>::Make);
        factory.Register(kStateEggShop, &cJournalState<20>::Make);
    }
    void TearDown() override
    {
        manager.reset();
        TestKit::ResetClientSingletons();
        SetClockSource(nullptr);
        cwd.reset();
    }

    // One frame at the given clock time.
    bool FrameAt(std::uint32_t ms)
    {
        clock.now = ms;
        return manager->Update();
    }
    // Frames until no fade runs and no change is pending; the clock moves
    // 10 ms a frame.
    void Settle()
    {
        for (int i = 0; i < 100 && !manager->IsSettled(); ++i) {
            FrameAt(clock.now + 10);
        }
        ASSERT_FALSE(manager->IsFading());
        ASSERT_EQ(manager->RequestedId(), kStateNone);
    }
    // The state ids of every request 206 sent since the last call.
    std::vector<std::int32_t> TakeStateReports()
    {
        std::vector<std::int32_t> ids;
        auto& queue = GetVirtualNetwork()->ClientToServer();
        for (cStdPacket& packet : queue) {
            if (packet.GetId() == kPacketSetStateIdReq) {
                std::int32_t id = -1;
                packet.ReadU32(id);
                ids.push_back(id);
            }
        }
        queue.clear();
        return ids;
    }

    std::optional<TestKit::cScopedCwd> cwd;
    FakeClock clock;
    cRecordingRenderer renderer{1280, 960};
    cIdleApplication app;
    std::unique_ptr<cGameStateManager> manager;
};

} // namespace Lumra::StateTest
