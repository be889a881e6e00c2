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
#include "client/core/GameState.h"
#include "client/core/GameStateManager.h"
#include "client/core/Lobby.h"
#include "client/core/LobbyScreens.h"
#include "client/core/MessagePrompt.h"
#include "client/core/PacketDispatch.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/town/AssistantMenu.h"
#include "client/testkit/LobbyRoad.h"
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

#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace Lumra::Bench {

namespace fs = std::filesystem;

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

// The resident set split by what backs it: anonymous pages (the heap, the
// driver's texture and buffer storage, stacks) and file-backed pages (mapped
// libraries and data files).
struct ResidentSplit {
    std::size_t anonymous = 0;
    std::size_t file = 0;
};

inline ResidentSplit ResidentByBacking()
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string line;
    std::size_t rss = 0, anonymous = 0;
    while (std::getline(rollup, line)) {
        std::size_t kib = 0;
        if (std::sscanf(line.c_str(), "Rss: %zu kB", &kib) == 1) {
            rss = kib * 1024;
        } else if (std::sscanf(line.c_str(), "Anonymous: %zu kB", &kib) == 1) {
            anonymous = kib * 1024;
        }
    }
    return {anonymous, rss > anonymous ? rss - anonymous : 0};
}

// The lobby road (the client test kit's) on the game directory's databases,
// on to the town.
class cTownRoad : private TestKit::cLobbyRoad {
public:
    // `kind` is the renderer kind the UI draws for (0 GL, 4 none).
    cTownRoad(cRenderer& renderer, int kind) : m_renderer(renderer), m_kind(kind) { clock.now = kGameClockStart; }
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
        SetClockSource(&clock);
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
        TestKit::cTextureAtlasLoader atlases(true);
        if (!gameData->LoadTextureAtlases(atlases)) {
            return Fail(4);
        }
        LogicalScreenSize() = {1280, 960};
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&m_renderer, m_kind);
        if (!Connect()) {
            return Fail(5);
        }
        // The account, as the login makes it; the lobby makes the rest.
        if (!MakeAccount(u"bench", u"hunter22")) {
            return Fail(6);
        }
        if (Exchange(TestKit::RoadPacket(Msg::CreatePCSlotReq{account, 0, 0, u"Ember"})) != kReplySuccess) {
            return Fail(7);
        }
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        OpenClient();
        m_dispatch = std::make_unique<cPacketDispatch>(player, *manager, events.get());
        manager->SetDispatch(m_dispatch.get());
        manager->Factory().Register(kStateStart, []() -> cGameState* { return new cBlankState; });
        RegisterAssistantMenu(manager->Factory());
        RegisterTownState(manager->Factory());
        if (!manager->InitScreens(&m_app, &m_renderer)) {
            return Fail(8);
        }
        if (!RunUntil(kStateStart)) {
            return Fail(14);
        }
        manager->RequestState(kStateLobby);
        if (!RunUntil(kStateAssistantMenu)) {
            return Fail(9);
        }
        manager->RequestState(kStateTown);
        if (!RunUntil(kStateTown)) {
            return Fail(10);
        }
        // Four dragons on the square: the keeper's dragon in every slot of
        // the chosen deck. The other decks stay as the server sent them (the
        // deck menu shows every deck).
        cTownState* town = dynamic_cast<cTownState*>(manager->CurrentState());
        if (town == nullptr || player.GetDragons().empty()) {
            return Fail(11);
        }
        const auto chosen = std::int16_t(player.GetPlayerInfo().sel_deck_id);
        std::vector<DeckSlot> slots;
        for (const DeckSlot& slot : player.GetUserDeckList()) {
            if (slot.deck_id != chosen) {
                slots.push_back(slot);
            }
        }
        for (std::uint8_t i = 0; i < 4; ++i) {
            DeckSlot slot;
            slot.deck_id = chosen;
            slot.deck_index = i;
            slot.pet_id = player.GetDragons()[0]->id;
            slot.leader = i == 0 ? 1 : 0;
            slots.push_back(slot);
        }
        if (!player.SetUserDeckList(slots) || !town->PlacePets() || town->Pets().size() != 4) {
            return Fail(12);
        }
        // The whole frame: the bars are there.
        if (manager->QuickDialog() == nullptr || manager->ButtonBar() == nullptr) {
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
        manager.reset();
        m_dispatch.reset();
        CloseRoad();
        DB::CloseDatabases();
        SetClockSource(nullptr);
        LogicalScreenSize() = {};
        if (!m_old.empty()) {
            fs::current_path(m_old);
        }
        fs::remove_all(m_work);
    }

    // One frame as the application runs it.
    bool AppFrame()
    {
        clock.now += 16;
        GetClientSocket()->Update();
        const bool updated = manager->Update();
        const cGameState* state = manager->CurrentState();
        if (state != nullptr && !state->IsWaiting()) {
            events->Update();
        }
        bool drawn = false;
        if (beforeDraw) {
            beforeDraw();
        }
        if (m_renderer.BeginFrame()) {
            cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
            const bool contents = ui.RenderWindows();
            drawn = manager->Render() && contents;
            drawn = ui.Render() && drawn;
            m_renderer.EndFrame();
        }
        if (afterDraw) {
            afterDraw();
        }
        m_renderer.Present();
        session->Update();
        GetUserManager()->Update();
        return updated && drawn;
    }

    // Around the screen's draws: a bench may draw into the logical screen
    // and pass it to the window as the game does.
    std::function<void()> beforeDraw;
    std::function<void()> afterDraw;

    bool InTown() const { return manager != nullptr && manager->CurrentId() == kStateTown; }
    cGameStateManager& Manager() { return *manager; }
    cBrisaleSession& Session() { return *session; }
    cPlayer& Player() { return player; }
    // Which step of the road failed.
    std::string Error() const
    {
        std::string where;
        if (manager != nullptr) {
            where = ", screen " + std::to_string(manager->CurrentId());
            if (const cLobby* lobby = dynamic_cast<const cLobby*>(manager->CurrentState())) {
                where += ", lobby mode " + std::to_string(lobby->GetMode()) + " error " +
                         std::to_string(lobby->GetErrorCode());
            }
        }
        return "the town cannot be reached on the built content (step " + std::to_string(m_step) + where + ")";
    }

    bool RunUntil(std::int32_t id, int frames = 2000) { return Reach(id, frames); }

private:
    bool Fail(int step)
    {
        m_step = step;
        return false;
    }
    void RoadFrame() override { AppFrame(); }

private:
    cRenderer& m_renderer;
    int m_kind;
    fs::path m_work, m_old;
    bool m_opened = false;
    int m_step = 0;
    cIdleApp m_app;
    std::unique_ptr<cPacketDispatch> m_dispatch;
};

} // namespace Lumra::Bench
