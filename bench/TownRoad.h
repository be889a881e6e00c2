#pragma once

// The town as the game reaches it, for the town frame benchmarks: the game
// directory's databases copied to a scratch folder (its pictures linked), an
// account and character made through the server half's own requests, then
// the start screen's place, the lobby, the assistant menu and the town run
// frame by frame on the given renderer, so the town stands under the
// manager's button bar and main menu bar as a player sees it, with four
// dragons on the square. One frame is then the application's frame: the
// packet pump, the manager's update, the client events, the draw submission
// of the whole screen, the present and the server half's turn.

#include "app/Application.h"
#include "client/core/ClientEventManager.h"
#include "client/core/ClientEventView.h"
#include "client/core/GameState.h"
#include "client/core/GameStateManager.h"
#include "client/core/Lobby.h"
#include "client/core/LobbyScreens.h"
#include "client/core/MessagePrompt.h"
#include "client/core/PacketDispatch.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/town/AssistantMenu.h"
#include "client/town/TownState.h"
#include "framework/GameClock.h"
#include "framework/GameDatabases.h"
#include "framework/SingleTone.h"
#include "framework/UserDatabaseFile.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/LoginMessages.h"
#include "graphics/Atlas.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBAccounts.h"
#include "server/session/BrisaleSession.h"
#include "server/user/BrisaleUserManager.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"

#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace Lumra::Bench {

namespace fs = std::filesystem;

// The scripted events stay silent: no talk holds the screens.
struct QuietEvents final : cClientEventView, cClientEventHost {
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

// Every message box on the way answered with its first button.
struct FirstButton final : cMessagePrompt {
    std::int32_t Ask(std::u16string_view, std::int32_t) override { return 0; }
};

// The sprite atlases go to the texture manager, as the login screen loads them.
struct AtlasLoader final : cAtlasSink {
    bool HasAtlases() const override { return !Cache().Atlases().Atlases().empty(); }
    bool LoadAtlases(const std::vector<std::u16string>& files) override { return Cache().LoadAtlases(files); }
    static cTextureManager& Cache() { return *cSingleTone<cTextureManager>::GetInstance(); }
};

// A 60-frames-a-second clock: every frame is 16 ms later, however fast it ran.
struct FrameClock final : cClockSource {
    std::uint32_t now = kGameClockStart;
    std::uint32_t Now() override { return now; }
};

class cIdleApp final : public cApplication {
public:
    cIdleApp() : cApplication(m_factory) {}
    bool Close() override { return true; }
    bool Init() override { return true; }
    bool Render() override { return true; }

private:
    cNullPlatformFactory m_factory;
};

// The title screen's place: the road starts at the lobby.
class cBlankState final : public cGameState {
public:
    bool Init(cClientHost* app, cRenderer* renderer) override
    {
        m_app = app;
        m_renderer = renderer;
        return true;
    }
    bool Update() override { return true; }
    bool Render() override { return true; }
    bool Release() override { return true; }
};

inline std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

class cTownRoad {
public:
    // `kind` is the renderer kind the UI draws for (0 GL, 4 none).
    cTownRoad(cRenderer& renderer, int kind) : m_renderer(renderer), m_kind(kind) {}
    ~cTownRoad() { Close(); }
    cTownRoad(const cTownRoad&) = delete;
    cTownRoad& operator=(const cTownRoad&) = delete;

    bool Open()
    {
        const fs::path game(WYRM_GAME_DIR);
        if (!fs::exists(game / "DB")) {
            return Fail(1);
        }
        m_work = fs::temp_directory_path() / ("wyrm_bench_town_" + std::to_string(getpid()));
        fs::remove_all(m_work);
        fs::create_directories(m_work / "DB");
        for (const auto& entry : fs::directory_iterator(game / "DB")) {
            if (entry.path().filename() != "user.db") {
                fs::copy_file(entry.path(), m_work / "DB" / entry.path().filename());
            }
        }
        fs::copy(game / "Events", m_work / "Events", fs::copy_options::recursive);
        for (const char* linked : {"ResourceFiles", "img", "Fonts", "Shaders", "Stages"}) {
            if (fs::exists(game / linked)) {
                fs::create_directory_symlink(game / linked, m_work / linked);
            }
        }
        SetClockSource(&m_clock);
        m_old = fs::current_path();
        fs::current_path(m_work);
        m_opened = true;
        if (!EnsureUserDatabase() || !DB::OpenDatabases()) {
            return Fail(2);
        }
        DB::SetPasswordHashCost(DB::MinimumPasswordHashCost());
        cGameManager* gameData = cSingleTone<cGameManager>::GetInstance();
        gameData->SetDatabases(GetGameDB(), GetUserDB());
        gameData->SetConfigPath("DB/config.eca");
        std::uint8_t language = 0, music = 0, effects = 0;
        gameData->LoadConfig(language, music, effects);
        if (!gameData->Init()) {
            return Fail(3);
        }
        AtlasLoader atlases;
        if (!gameData->LoadTextureAtlases(atlases)) {
            return Fail(4);
        }
        LogicalScreenSize() = {1280, 960};
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&m_renderer, m_kind);
        GetVirtualNetwork()->Clear();
        m_session = std::make_unique<cBrisaleSession>();
        if (!m_session->OnConnect()) {
            return Fail(5);
        }
        GetClientSocket()->Update();

        // The account, as the login makes it; the lobby makes the rest.
        Msg::UserJoinReq join;
        join.name = u"bench";
        join.password = u"hunter22";
        Msg::CheckUserInfoReq login;
        login.name = join.name;
        login.password = join.password;
        if (!Exchange(join, kPacketUserJoinAns) || !Exchange(login, kPacketCheckUserInfoAns)) {
            return Fail(6);
        }
        UserInfo info;
        info.id = m_session->GetAccountId();
        std::copy(join.name.begin(), join.name.end(), info.login_name);
        m_player.SetUserInfo(info);
        if (!Exchange(Msg::CreatePCSlotReq{info.id, 0, 0, u"Ember"}, kPacketCreatePCSlotAns)) {
            return Fail(7);
        }

        m_events = std::make_unique<cClientEventManager>(m_quiet, m_quiet, *GetClientSocket(), *gameData);
        m_manager = std::make_unique<cGameStateManager>();
        m_manager->SetPlayer(&m_player);
        m_manager->SetClientEvents(m_events.get());
        m_manager->SetMessagePrompt(&m_prompt);
        m_dispatch = std::make_unique<cPacketDispatch>(m_player, *m_manager, m_events.get());
        m_manager->SetDispatch(m_dispatch.get());
        m_manager->Factory().Register(kStateStart, []() -> cGameState* { return new cBlankState; });
        RegisterLobbyScreens(m_manager->Factory());
        RegisterAssistantMenu(m_manager->Factory());
        RegisterTownState(m_manager->Factory());
        if (!m_manager->InitScreens(&m_app, &m_renderer)) {
            return Fail(8);
        }
        if (!RunUntil(kStateStart)) {
            return Fail(14);
        }
        m_manager->RequestState(kStateLobby);
        if (!RunUntil(kStateAssistantMenu)) {
            return Fail(9);
        }
        m_manager->RequestState(kStateTown);
        if (!RunUntil(kStateTown)) {
            return Fail(10);
        }
        // Four dragons on the square: the keeper's dragon in every deck slot.
        cTownState* town = dynamic_cast<cTownState*>(m_manager->CurrentState());
        if (town == nullptr || m_player.GetDragons().empty()) {
            return Fail(11);
        }
        std::vector<DeckSlot> slots;
        for (std::uint8_t i = 0; i < 4; ++i) {
            DeckSlot slot;
            slot.deck_id = std::int16_t(m_player.GetPlayerInfo().sel_deck_id);
            slot.deck_index = i;
            slot.pet_id = m_player.GetDragons()[0]->id;
            slots.push_back(slot);
        }
        if (!m_player.SetUserDeckList(slots) || !town->PlacePets() || town->Pets().size() != 4) {
            return Fail(12);
        }
        // The whole frame: the bars are there.
        if (m_manager->QuickDialog() == nullptr || m_manager->ButtonBar() == nullptr) {
            return Fail(13);
        }
        return true;
    }

    void Close()
    {
        if (!m_opened) {
            return;
        }
        m_opened = false;
        m_manager.reset();
        m_dispatch.reset();
        m_events.reset();
        m_player.Release();
        m_session.reset();
        cSingleTone<cUIManager>::GetInstance()->Release();
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
        GetUIShaderManager()->Release();
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        GetVirtualNetwork()->Clear();
        DB::CloseDatabases();
        SetClockSource(nullptr);
        LogicalScreenSize() = {};
        if (!m_old.empty()) {
            fs::current_path(m_old);
        }
        fs::remove_all(m_work);
    }

    // One frame as the application runs it.
    bool Frame()
    {
        m_clock.now += 16;
        GetClientSocket()->Update();
        const bool updated = m_manager->Update();
        const cGameState* state = m_manager->CurrentState();
        if (state != nullptr && !state->IsWaiting()) {
            m_events->Update();
        }
        bool drawn = false;
        if (beforeDraw) {
            beforeDraw();
        }
        if (m_renderer.BeginFrame()) {
            cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
            const bool contents = ui.RenderWindows();
            drawn = m_manager->Render() && contents;
            drawn = ui.Render() && drawn;
            m_renderer.EndFrame();
        }
        if (afterDraw) {
            afterDraw();
        }
        m_renderer.Present();
        m_session->Update();
        GetUserManager()->Update();
        return updated && drawn;
    }

    // Around the screen's draws: a bench may draw into the logical screen
    // and pass it to the window as the game does.
    std::function<void()> beforeDraw;
    std::function<void()> afterDraw;

    bool InTown() const { return m_manager != nullptr && m_manager->m_currentId == kStateTown; }
    cGameStateManager& Manager() { return *m_manager; }
    cBrisaleSession& Session() { return *m_session; }
    cPlayer& Player() { return m_player; }
    // Which step of the road failed.
    std::string Error() const
    {
        std::string where;
        if (m_manager != nullptr) {
            where = ", screen " + std::to_string(m_manager->m_currentId);
            if (const cLobby* lobby = dynamic_cast<const cLobby*>(m_manager->CurrentState())) {
                where += ", lobby mode " + std::to_string(lobby->GetMode()) + " error " +
                         std::to_string(lobby->GetErrorCode());
            }
        }
        return "the town cannot be reached on the built content (step " + std::to_string(m_step) + where + ")";
    }

private:
    bool Fail(int step)
    {
        m_step = step;
        return false;
    }
    static int Collect(cStdPacket& packet, void* self)
    {
        static_cast<cTownRoad*>(self)->m_received.push_back(packet);
        return 1;
    }
    // One request straight to the server; true when the reply with the id
    // says success.
    template <typename M> bool Exchange(const M& message, std::uint16_t replyId)
    {
        cStdPacket request(M::kId);
        if (!message.Write(request) || !GetClientSocket()->Send(request)) {
            return false;
        }
        m_received.clear();
        GetClientSocket()->SetReceiveCallback(&cTownRoad::Collect, this);
        for (int i = 0; i < 4; ++i) {
            m_session->Update();
            GetClientSocket()->Update();
        }
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        for (cStdPacket packet : m_received) {
            if (packet.GetId() == replyId) {
                std::uint8_t result = 0;
                packet.ReadU8(result);
                return result == kReplySuccess;
            }
        }
        return false;
    }

public:
    bool RunUntil(std::int32_t id, int frames = 2000)
    {
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (m_manager->m_currentId == id && !m_manager->m_fadeRunning && m_manager->m_requestedId == kStateNone) {
                return true;
            }
        }
        return false;
    }

private:
    cRenderer& m_renderer;
    int m_kind;
    FrameClock m_clock;
    std::vector<cStdPacket> m_received;
    fs::path m_work, m_old;
    bool m_opened = false;
    int m_step = 0;
    cIdleApp m_app;
    std::unique_ptr<cBrisaleSession> m_session;
    cPlayer m_player{cSingleTone<cGameManager>::GetInstance()};
    QuietEvents m_quiet;
    FirstButton m_prompt;
    std::unique_ptr<cClientEventManager> m_events;
    std::unique_ptr<cPacketDispatch> m_dispatch;
    std::unique_ptr<cGameStateManager> m_manager;
};

} // namespace Lumra::Bench
