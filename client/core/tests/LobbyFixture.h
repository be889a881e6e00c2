#pragma once

// The road through the lobby with the real server half in the same process:
// an account made with the server's own requests, the game-state manager with
// the lobby screens, and frames run as the application runs them.

#include "client/core/ClientEventManager.h"
#include "client/core/ClientEventView.h"
#include "client/core/Lobby.h"
#include "client/core/LobbyScreens.h"
#include "client/core/MessagePrompt.h"
#include "client/core/Player.h"
#include "client/core/tests/StateFixture.h"
#include "graphics/TextureManager.h"
#include "gamedata/messages/DragonListMessages.h"
#include "server/testkit/LoadedCharacterFixture.h"

#include <filesystem>

namespace Lumra::LobbyTest {

using StateTest::cIdleApplication;
using StateTest::cJournalState;
using StateTest::FakeClock;
using TestKit::MessagePacket;

// The manager's message box: records each text and answers with the script.
struct ScriptedPresenter final : cMessagePrompt {
    std::int32_t Ask(std::u16string_view text, std::int32_t kind) override
    {
        shown.emplace_back(text);
        kinds.push_back(kind);
        return answer;
    }
    std::vector<std::u16string> shown;
    std::vector<int> kinds;
    int answer = 0;
};

// The client events' outside world, silent.
struct QuietEventView final : cClientEventView, cClientEventHost {
    void Talk(const std::u16string&, std::uint32_t, std::uint32_t) override {}
    void EndTalk() override {}
    bool IsTalkClickedThrough(std::uint32_t) override { return false; }
    int ShowMessageBox(const std::u16string&, int) override { return 0; }
    void ShowQuestComplete(const std::u16string&, const std::u16string&, const std::vector<QuestPopupReward>&,
                           std::uint32_t) override
    {
    }
    void StartEvent(std::int32_t) override {}
    bool IsInEvent() const override { return false; }
    void RefreshAlarms() override {}
    void ApplyReward(const std::vector<InvenSlot>&, std::int32_t) override {}
    void SetAssistantInfo(const AssistantUpdate&) override {}
    void ApplyMoney(std::int32_t, std::int32_t) override {}
};

// The sprite atlases go to the texture manager, as the start screen loads them.
struct AtlasLoader final : cAtlasSink {
    bool HasAtlases() const override { return false; }
    bool LoadAtlases(const std::vector<std::u16string>& files) override
    {
        return cSingleTone<cTextureManager>::GetInstance()->LoadAtlases(files);
    }
};

inline const char16_t* Text(std::uint32_t id)
{
    return cSingleTone<cGameManager>::GetInstance()->GetString(id);
}

class LobbyRoadTest : public TestKit::cCharacterDbTest {
    // The renderer the screens draw on; the derived test sets it before SetUp.
    virtual cRenderer& Renderer() = 0;

protected:
    void SetUp() override
    {
        cCharacterDbTest::SetUp();
        CopyEvents();
        // The screens draw from the built pictures and fonts.
        std::filesystem::create_directory_symlink(std::filesystem::path(WYRM_GAME_DIR) / "ResourceFiles",
                                                  "ResourceFiles");
        AtlasLoader atlases;
        ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->LoadTextureAtlases(atlases));
        SetClockSource(&clock);
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&Renderer(), RendererKind());
        GetVirtualNetwork()->Clear();
        session = std::make_unique<cBrisaleSession>();
        ASSERT_TRUE(session->OnConnect());
        GetClientSocket()->SetReceiveCallback(&LobbyRoadTest::Collect, this);
        GetClientSocket()->Update();

        // The account, made as the login makes it.
        Msg::UserJoinReq join;
        join.name = u"wren";
        join.password = u"hunter22";
        ASSERT_EQ(Exchange(MessagePacket(join)), kReplySuccess);
        Msg::CheckUserInfoReq login;
        login.name = join.name;
        login.password = join.password;
        ASSERT_EQ(Exchange(MessagePacket(login)), kReplySuccess);
        account = session->GetAccountId();
        UserInfo info;
        info.id = account;
        std::copy(join.name.begin(), join.name.end(), info.login_name);
        player.SetUserInfo(info);

        events = std::make_unique<cClientEventManager>(eventView, eventView, *GetClientSocket(),
                                                       *cSingleTone<cGameManager>::GetInstance());
        manager = std::make_unique<cGameStateManager>();
        manager->SetPlayer(&player);
        manager->SetClientEvents(events.get());
        manager->SetMessagePrompt(&presenter);
        manager->Factory().Register(kStateStart, &cJournalState<0>::Make);
        RegisterLobbyScreens(manager->Factory());
    }

    void TearDown() override
    {
        manager.reset();
        events.reset();
        player.Release();
        session.reset();
        cSingleTone<cUIManager>::GetInstance()->Release();
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
        GetUIShaderManager()->Release();
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        GetVirtualNetwork()->Clear();
        SetClockSource(nullptr);
        cCharacterDbTest::TearDown();
    }

    static int Collect(cStdPacket& packet, void* self)
    {
        static_cast<LobbyRoadTest*>(self)->received.push_back(packet);
        return 1;
    }

    // One request straight to the server; the reply's first byte.
    std::uint8_t Exchange(const cStdPacket& request)
    {
        received.clear();
        EXPECT_TRUE(GetClientSocket()->Send(request));
        for (int i = 0; i < 4; ++i) {
            session->Update();
            GetClientSocket()->Update();
        }
        std::uint8_t result = 0xff;
        if (!received.empty()) {
            cStdPacket reply = received.front();
            reply.ReadU8(result);
        }
        return result;
    }

    // A character in slot 0, made before the lobby runs. Its last daily claim
    // is put two days back: a keeper made between midnight and 4 a.m. would
    // otherwise find no reward waiting, and the tests would follow the clock.
    void MakeCharacter(const std::u16string& name)
    {
        ASSERT_EQ(Exchange(MessagePacket(Msg::CreatePCSlotReq{account, 0, 0, name})), kReplySuccess);
        Exec("update pc_info set connect_hours = datetime('now', 'localtime', '-2 Day')" + Key());
    }

    // Copies of the character's first dragon until it has `count`.
    void GrowHerd(int count)
    {
        const std::string key = " where user_id = " + std::to_string(account);
        Exec("create temp table herd as select * from dragon_info" + key + " limit 1");
        Exec("create temp table herd_genome as select * from dragon_genome" + key + " limit 1");
        Exec("create temp table herd_skill as select * from dragon_skill" + key);
        Exec("update herd_skill set dragon_id = (select id from herd)");
        Exec("update herd_genome set dragon_id = (select id from herd)");
        for (int i = 1; i < count; ++i) {
            Exec("update herd set id = 5000 + " + std::to_string(i));
            Exec("update herd_genome set dragon_id = 5000 + " + std::to_string(i));
            Exec("update herd_skill set dragon_id = 5000 + " + std::to_string(i));
            Exec("insert into dragon_info select * from herd");
            Exec("insert into dragon_genome select * from herd_genome");
            Exec("insert into dragon_skill select * from herd_skill");
        }
        Exec("drop table herd");
        Exec("drop table herd_genome");
        Exec("drop table herd_skill");
    }

    // Starts the manager on the start state and asks for the lobby.
    void EnterLobby()
    {
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        ASSERT_TRUE(manager->InitScreens(&app, &Renderer()));
        manager->RequestState(kStateLobby);
    }

    // Frames as the application runs them: packets in, the client, the server.
    // Stops once `id` is current and no fade runs.
    void RunUntil(std::int32_t id, int maxFrames = 400)
    {
        for (int i = 0; i < maxFrames; ++i) {
            clock.now += 20;
            GetClientSocket()->Update();
            manager->Update();
            for (cStdPacket& packet : GetVirtualNetwork()->ClientToServer()) {
                sent.push_back(packet);
            }
            session->Update();
            if (manager->m_currentId == id && !manager->m_fadeRunning && manager->m_requestedId == kStateNone) {
                return;
            }
        }
        cLobby* lobby = dynamic_cast<cLobby*>(manager->CurrentState());
        FAIL() << "state " << id << " not reached; current " << manager->m_currentId << ", lobby mode "
               << (lobby != nullptr ? lobby->GetMode() : -1) << " error "
               << (lobby != nullptr ? lobby->GetErrorCode() : -1) << ", " << presenter.shown.size()
               << " messages, requested " << manager->m_requestedId << " fade " << manager->m_fadeRunning << "/"
               << manager->m_fadeDirection << "/" << manager->m_fadeAlpha;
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
    // The last request of this kind the client sent, read back.
    template <typename M> M LastSent() const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->GetId() == M::kId) {
                cStdPacket copy = *it;
                M message;
                EXPECT_TRUE(message.Read(copy));
                return message;
            }
        }
        ADD_FAILURE() << "request " << M::kId << " was not sent";
        return {};
    }

    std::string Key() const { return " where user_id = " + std::to_string(account); }
    // The character's gold on the client, in the server's memory and in the database.
    void SetGold(std::int32_t client, std::int32_t server)
    {
        PlayerInfo info = player.GetPlayerInfo();
        info.gold = client;
        player.ApplyPlayerInfo(info);
        PlayerInfo theirs = session->GetUser()->GetPlayerInfo();
        theirs.gold = server;
        session->GetUser()->SetPlayerInfo(theirs);
        Exec("update pc_info set gold = " + std::to_string(server) + Key());
    }

    std::vector<Msg::GetPlayerPetListReq> DragonBatches() const
    {
        std::vector<Msg::GetPlayerPetListReq> batches;
        for (cStdPacket packet : sent) {
            if (packet.GetId() == kPacketGetPlayerPetListReq) {
                Msg::GetPlayerPetListReq request;
                EXPECT_TRUE(request.Read(packet));
                batches.push_back(request);
            }
        }
        return batches;
    }

    cLobby* Lobby() const { return dynamic_cast<cLobby*>(manager->CurrentState()); }

    virtual int RendererKind() const { return 4; }

    FakeClock clock;
    cIdleApplication app;
    std::unique_ptr<cBrisaleSession> session;
    std::vector<cStdPacket> received;
    std::vector<cStdPacket> sent;
    std::uint32_t account = 0;
    cPlayer player{cSingleTone<cGameManager>::GetInstance()};
    QuietEventView eventView;
    std::unique_ptr<cClientEventManager> events;
    ScriptedPresenter presenter;
    std::unique_ptr<cGameStateManager> manager;
};

} // namespace Lumra::LobbyTest
