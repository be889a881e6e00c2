#pragma once

// The road into the lobby with the real server half in the same process: the
// session on the in-process network, an account made with the server's own
// requests, and the game-state manager with the lobby screens, run frame by
// frame as the application runs them. The test fixtures, the town benchmarks
// and the dispatch fuzz target share it, so it holds no test framework: the
// caller opens the databases and checks the results.

#include "client/testkit/ClientSingletons.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameState.h"
#include "client/core/GameStateManager.h"
#include "client/core/LobbyScreens.h"
#include "client/core/ManagerEventView.h"
#include "client/core/MessagePrompt.h"
#include "client/core/PacketDispatch.h"
#include "client/core/Player.h"
#include "client/testkit/FrameDriver.h"
#include "client/testkit/QuietEventView.h"
#include "client/testkit/ScriptedPresenter.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/LoginMessages.h"
#include "graphics/Atlas.h"
#include "graphics/TextureManager.h"
#include "platform/HeadlessWindow.h"
#include "server/session/BrisaleSession.h"
#include "server/testkit/ServedRequest.h"
#include "server/user/BrisaleUserManager.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"

#include <memory>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// The sprite atlases go to the texture manager, as the start screen loads
// them; `keepLoaded` leaves atlases an earlier road loaded in place.
struct cTextureAtlasLoader final : cAtlasSink {
    explicit cTextureAtlasLoader(bool keepLoaded = false) : keep(keepLoaded) {}
    bool HasAtlases() const override { return keep && !Cache().Atlases().Atlases().empty(); }
    bool LoadAtlases(const std::vector<std::u16string>& files) override { return Cache().LoadAtlases(files); }
    static cTextureManager& Cache() { return *cSingleTone<cTextureManager>::GetInstance(); }
    bool keep;
};

// A clock the road moves on by hand, frame by frame.
struct cRoadClock : cClockSource {
    explicit cRoadClock(std::uint32_t start = 1000) : now(start) {}
    std::uint32_t now;
    std::uint32_t Now() override { return now; }
};

// A packet of the message's id carrying the message.
template <typename M> cStdPacket RoadPacket(const M& message)
{
    cStdPacket packet(M::kId);
    message.Write(packet);
    return packet;
}

// What a frame runs besides the manager's update, as the screen under test
// needs it.
struct FrameSteps {
    bool player = false;      // the player model (its portraits) before the manager
    bool events = false;      // the client events, unless the screen waits or fades
    bool userManager = false; // the server's timers after its session
    bool wholeQueue = false;  // record every request still queued, not this frame's only
};

class cLobbyRoad : public cFrameDriver {
public:
    cLobbyRoad() = default;
    virtual ~cLobbyRoad() = default;
    cLobbyRoad(const cLobbyRoad&) = delete;
    cLobbyRoad& operator=(const cLobbyRoad&) = delete;

    // The session on a cleared network, its replies collected.
    bool Connect()
    {
        GetVirtualNetwork()->Clear();
        session = std::make_unique<cBrisaleSession>();
        if (!session->OnConnect()) {
            return false;
        }
        GetClientSocket()->SetReceiveCallback(&cLobbyRoad::Collect, this);
        GetClientSocket()->Update();
        return true;
    }

    // One request straight to the server; the reply's first byte (0xff: none).
    std::uint8_t Exchange(const cStdPacket& request)
    {
        if (!ServeRequest(*session, received, request)) {
            return 0xff;
        }
        std::uint8_t result = 0xff;
        if (!received.empty()) {
            cStdPacket reply = received.front();
            reply.ReadU8(result);
        }
        return result;
    }

    // The account, made and logged in as the login screen does; the player
    // model takes its id and name. False when either request fails.
    bool MakeAccount(const std::u16string& name, const std::u16string& password)
    {
        Msg::UserJoinReq join;
        join.name = name;
        join.password = password;
        if (Exchange(RoadPacket(join)) != kReplySuccess) {
            return false;
        }
        Msg::CheckUserInfoReq login;
        login.name = name;
        login.password = password;
        if (Exchange(RoadPacket(login)) != kReplySuccess) {
            return false;
        }
        account = session->GetAccountId();
        UserInfo info;
        info.id = account;
        std::copy(name.begin(), name.end(), info.login_name);
        player.SetUserInfo(info);
        return true;
    }

    // The client half: the client events and the manager with the lobby screens.
    void OpenClient()
    {
        events = std::make_unique<cClientEventManager>(eventView, eventView, *GetClientSocket(),
                                                       *cSingleTone<cGameManager>::GetInstance());
        manager = std::make_unique<cGameStateManager>();
        manager->SetPlayer(&player);
        manager->SetClientEvents(events.get());
        manager->SetMessagePrompt(&presenter);
        RegisterLobbyScreens(manager->Factory());
    }

    // The client events as the game runs them: talks through `talks`, boxes
    // through `boxes`, the server's pushes fed to them and to the player by a
    // packet dispatch. The views outlive DisconnectClientEvents.
    void ConnectClientEvents(cClientEventView& talks, cClientEventHost& boxes)
    {
        events = std::make_unique<cClientEventManager>(talks, boxes, *GetClientSocket(),
                                                       *cSingleTone<cGameManager>::GetInstance());
        manager->SetClientEvents(events.get());
        eventDispatch = std::make_unique<cPacketDispatch>(player, *manager, events.get());
        manager->SetDispatch(eventDispatch.get());
    }
    // The client events as the game shows them: talks and boxes through the
    // manager's own view, or talks through `talks` where given. The view
    // outlives DisconnectClientEvents.
    void ConnectManagerEvents(cClientEventView* talks = nullptr)
    {
        managerView = std::make_unique<cManagerEventView>(*manager);
        ConnectClientEvents(talks != nullptr ? *talks : *managerView, *managerView);
    }
    // The manager no longer reaches the events or the dispatch; the dispatch goes.
    void DisconnectClientEvents()
    {
        if (manager != nullptr) {
            manager->SetDispatch(nullptr);
            manager->SetClientEvents(nullptr);
        }
        eventDispatch.reset();
    }

    // Both halves gone and the UI's boxes released, for the next road.
    void CloseRoad()
    {
        manager.reset();
        eventDispatch.reset();
        events.reset();
        player.Release();
        session.reset();
        ResetClientSingletons();
    }

    // One frame as the application runs it: the window's input, packets in,
    // the client, the requests it sent recorded, then the server's turn
    // (held: the requests are dropped unanswered).
    void Frame(std::vector<WindowEvent> input = {}, std::uint32_t ms = 20) override
    {
        if (frameWindow != nullptr) {
            frameWindow->QueueFrame(std::move(input));
            frameWindow->Pump();
        }
        BeforeFrame();
        clock.now += ms;
        GetClientSocket()->Update();
        auto& queue = GetVirtualNetwork()->ClientToServer();
        const std::size_t before = steps.wholeQueue ? 0 : queue.size();
        if (steps.player) {
            player.Update();
        }
        manager->Update();
        // As the application runs them: not while the screen waits or fades.
        if (steps.events && manager->CurrentState() != nullptr && !manager->CurrentState()->IsWaiting() &&
            manager->IsSettled()) {
            events->Update();
        }
        for (std::size_t i = before; i < queue.size(); ++i) {
            sent.push_back(queue[i]);
        }
        if (serverHeld) {
            queue.clear();
            return;
        }
        session->Update();
        if (steps.userManager) {
            GetUserManager()->Update();
        }
    }

    // A button of the manager's bar, clicked after `settle` frames (its
    // groups slide in first); false when the bar has no such button.
    bool ClickBar(std::int32_t group, std::int32_t key, int settle)
    {
        Frames(settle);
        cAlarmButton* button = manager->ButtonBar()->GetButton(group, key);
        if (button == nullptr) {
            return false;
        }
        Click(*button);
        return true;
    }

    // True once `id` is current and no fade or request is under way.
    bool Reached(std::int32_t id) const { return manager->CurrentId() == id && manager->IsSettled(); }
    // Frames (the road's own) until `id` is reached; false when it is not.
    bool Reach(std::int32_t id, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i) {
            RoadFrame();
            if (Reached(id)) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::uint16_t> SentIds() const
    {
        std::vector<std::uint16_t> ids;
        for (const cStdPacket& packet : sent) {
            ids.push_back(packet.GetId());
        }
        return ids;
    }
    std::size_t CountSent(std::uint16_t id) const
    {
        std::size_t count = 0;
        for (const cStdPacket& packet : sent) {
            count += packet.GetId() == id ? 1 : 0;
        }
        return count;
    }

    cRoadClock clock;
    std::unique_ptr<cBrisaleSession> session;
    std::vector<cStdPacket> received;
    std::vector<cStdPacket> sent;
    std::uint32_t account = 0;
    cPlayer player{cSingleTone<cGameManager>::GetInstance()};
    cQuietEventView eventView;
    std::unique_ptr<cClientEventManager> events;
    // The server's pushes to the events and the player (ConnectClientEvents).
    std::unique_ptr<cPacketDispatch> eventDispatch;
    ScriptedPresenter presenter;
    std::unique_ptr<cGameStateManager> manager;
    // The window whose input a frame pumps (none: no input).
    cHeadlessAPI* frameWindow = nullptr;
    FrameSteps steps;
    // While set, a frame drops the client's requests instead of serving them.
    bool serverHeld = false;
    // The manager's own view of the client events (ConnectManagerEvents).
    std::unique_ptr<cManagerEventView> managerView;

protected:
    // What a frame does first after the input (a keyboard's poll).
    virtual void BeforeFrame() {}
    // The frame the road reaches a screen with: no input, every request
    // still queued recorded.
    virtual void RoadFrame()
    {
        clock.now += 20;
        GetClientSocket()->Update();
        manager->Update();
        for (cStdPacket& packet : GetVirtualNetwork()->ClientToServer()) {
            sent.push_back(packet);
        }
        session->Update();
    }

private:
    static int Collect(cStdPacket& packet, void* self)
    {
        static_cast<cLobbyRoad*>(self)->received.push_back(packet);
        return 1;
    }
};

} // namespace Lumra::TestKit
