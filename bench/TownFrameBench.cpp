// One whole frame in the town, as the game runs it: the packet pump, the
// game-state manager's update (the town, its four dragons, the bars), the
// draw submission of the frame on the null renderer and the server half's
// turn. The account, its character and its dragons are made and loaded
// through the server half's own requests, as the lobby loads them.

#include "app/Application.h"
#include "client/core/ClientEventManager.h"
#include "client/core/ClientEventView.h"
#include "client/core/GameState.h"
#include "client/core/GameStateManager.h"
#include "client/core/Lobby.h"
#include "client/core/PlayerReplies.h"
#include "client/core/Player.h"
#include "client/town/TownState.h"
#include "framework/GameClock.h"
#include "framework/GameDatabases.h"
#include "framework/SingleTone.h"
#include "framework/UserDatabaseFile.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "gamedata/messages/MessageFields.h"
#include "graphics/TextureManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBAccounts.h"
#include "server/session/BrisaleSession.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"
#include "ui/testkit/RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Lumra;

namespace {

namespace fs = std::filesystem;

struct QuietEvents final : cClientEventView, cClientEventHost {
    void Talk(const std::u16string&, std::uint32_t, std::uint32_t) override {}
    void EndTalk() override {}
    bool IsTalkClickedThrough(std::uint32_t) override { return false; }
    int ShowMessageBox(const std::u16string&, int) override { return 0; }
    void ShowQuestComplete(const std::u16string&, const std::u16string&, const std::vector<QuestRewardEntry>&,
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
    bool Init(cApplication* app, cRenderer* renderer) override
    {
        m_app = app;
        m_renderer = renderer;
        return true;
    }
    bool Update() override { return true; }
    bool Render() override { return true; }
    bool Release() override { return true; }
};

template <typename M> bool Send(const M& message)
{
    cStdPacket packet(M::kId);
    return message.Write(packet) && GetClientSocket()->Send(packet);
}

std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

// The game directory's databases and scripts copied to a scratch folder, its
// pictures linked; the account, its character and the road into the town.
class cTownRoad {
public:
    bool Open()
    {
        const fs::path game(WYRM_GAME_DIR);
        m_work = fs::temp_directory_path() / ("wyrm_bench_town_" + std::to_string(getpid()));
        fs::remove_all(m_work);
        fs::create_directories(m_work / "DB");
        for (const auto& entry : fs::directory_iterator(game / "DB")) {
            if (entry.path().filename() != "user.db") {
                fs::copy_file(entry.path(), m_work / "DB" / entry.path().filename());
            }
        }
        fs::copy(game / "Events", m_work / "Events");
        for (const char* linked : {"ResourceFiles", "img", "Fonts", "Shaders"}) {
            if (fs::exists(game / linked)) {
                fs::create_directory_symlink(game / linked, m_work / linked);
            }
        }
        SetClockSource(&m_clock);
        m_old = fs::current_path();
        fs::current_path(m_work);
        if (!EnsureUserDatabase() || !DB::OpenDatabases()) {
            return Fail(1);
        }
        DB::SetPasswordHashCost(DB::MinimumPasswordHashCost());
        cGameManager* game_ = cSingleTone<cGameManager>::GetInstance();
        game_->SetDatabases(GetGameDB(), GetUserDB());
        game_->SetConfigPath("DB/config.eca");
        std::uint8_t language = 0, music = 0, effects = 0;
        game_->LoadConfig(language, music, effects);
        if (!game_->Init()) {
            return Fail(2);
        }
        LogicalScreenSize() = {1280, 960};
        m_renderer.Initialize(1280, 960);
        cSingleTone<cUIManager>::GetInstance()->SetRenderer(&m_renderer, 4);
        GetVirtualNetwork()->Clear();
        m_session = std::make_unique<cBrisaleSession>();
        if (!m_session->OnConnect()) {
            return Fail(3);
        }
        GetClientSocket()->Update();

        Msg::UserJoinReq join;
        join.name = u"bench";
        join.password = u"hunter22";
        Msg::CheckUserInfoReq login;
        login.name = join.name;
        login.password = join.password;
        cStdPacket reply;
        if (!Send(join) || !Turn(kPacketUserJoinAns, reply) || !Send(login) || !Turn(kPacketCheckUserInfoAns, reply)) {
            return Fail(4);
        }
        UserInfo info;
        info.id = m_session->GetAccountId();
        std::copy(join.name.begin(), join.name.end(), info.login_name);
        m_player.SetUserInfo(info);
        if (!Send(Msg::CreatePCSlotReq{info.id, 0, 0, u"Ember"}) || !Turn(kPacketCreatePCSlotAns, reply)) {
            return Fail(5);
        }

        // The character and its dragons loaded as the lobby loads them.
        Msg::GetPlayerInfoAns answer;
        if (!Send(Msg::GetPlayerInfoReq{info.id, 0, 0}) || !Turn(kPacketGetPlayerInfoAns, reply) ||
            !ReadReply(reply, answer)) {
            return Fail(6);
        }
        ApplyCharacterLoad(m_player, answer);
        m_player.ResetDragonList(std::uint32_t(answer.dragon_ids.size()));
        for (std::size_t i = 0; i < answer.dragon_ids.size(); ++i) {
            m_player.GetDragons()[i]->id = answer.dragon_ids[i];
        }
        Msg::GetPlayerPetListReq pets;
        pets.dragon_ids = answer.dragon_ids;
        pets.last_batch = 1;
        Msg::GetPlayerPetListAns dragons;
        if (!Send(pets) || !Turn(kPacketGetPlayerPetListAns, reply) || !ReadReply(reply, dragons)) {
            return Fail(7);
        }
        for (const DragonInfo& record : dragons.dragons) {
            if (DragonInfo* known = m_player.FindDragon(record.id)) {
                *known = record;
            }
        }

        m_events = std::make_unique<cClientEventManager>(m_quiet, m_quiet, *GetClientSocket(),
                                                         *cSingleTone<cGameManager>::GetInstance());
        m_manager = std::make_unique<cGameStateManager>();
        m_manager->SetPlayer(&m_player);
        m_manager->SetClientEvents(m_events.get());
        m_manager->Factory().Register(kStateStart, []() -> cGameState* { return new cBlankState; });
        RegisterTownState(m_manager->Factory());
        if (!m_manager->InitScreens(&m_app, &m_renderer) || !RunUntil(kStateStart)) {
            return Fail(8);
        }
        m_manager->RequestState(kStateTown);
        if (!RunUntil(kStateTown)) {
            return Fail(9);
        }
        // Four dragons on the square.
        cTownState* town = dynamic_cast<cTownState*>(m_manager->CurrentState());
        if (town == nullptr || m_player.GetDragons().empty()) {
            return Fail(10);
        }
        std::vector<DeckSlot> slots;
        for (std::uint8_t i = 0; i < 4; ++i) {
            DeckSlot slot;
            slot.deck_id = std::int16_t(m_player.GetPlayerInfo().sel_deck_id);
            slot.deck_index = i;
            slot.pet_id = m_player.GetDragons()[0]->id;
            slots.push_back(slot);
        }
        return (m_player.SetUserDeckList(slots) && town->PlacePets() && town->Pets().size() == 4) || Fail(99);
    }

    void Close()
    {
        m_manager.reset();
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
        m_renderer.draws.clear();
        GetClientSocket()->Update();
        const bool updated = m_manager->Update();
        const bool drawn = m_manager->Render() && cSingleTone<cUIManager>::GetInstance()->Render();
        m_session->Update();
        return updated && drawn;
    }

    bool InTown() const { return m_manager->m_currentId == kStateTown; }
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
    // The server's turn; the reply with the id, false without it.
    bool Turn(std::uint16_t id, cStdPacket& reply)
    {
        m_received.clear();
        GetClientSocket()->SetReceiveCallback(&cTownRoad::Collect, this);
        for (int i = 0; i < 4; ++i) {
            m_session->Update();
            GetClientSocket()->Update();
        }
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        for (const cStdPacket& packet : m_received) {
            if (packet.GetId() == id) {
                reply = packet;
                return true;
            }
        }
        return false;
    }
    template <typename M> static bool ReadReply(cStdPacket packet, M& message)
    {
        Msg::ReplyHead head;
        return head.Read(packet) && head.IsSuccess() && message.Read(packet);
    }
    bool RunUntil(std::int32_t id)
    {
        for (int i = 0; i < 2000; ++i) {
            Frame();
            if (m_manager->m_currentId == id && !m_manager->m_fadeRunning && m_manager->m_requestedId == kStateNone) {
                return true;
            }
        }
        return false;
    }

    FrameClock m_clock;
    std::vector<cStdPacket> m_received;
    fs::path m_work, m_old;
    int m_step = 0;
    // The null renderer with a viewport; its draw list is emptied every frame.
    cRecordingRenderer m_renderer{1280, 960};
    cIdleApp m_app;
    std::unique_ptr<cBrisaleSession> m_session;
    cPlayer m_player{cSingleTone<cGameManager>::GetInstance()};
    QuietEvents m_quiet;
    std::unique_ptr<cClientEventManager> m_events;
    std::unique_ptr<cGameStateManager> m_manager;
};

} // namespace

static void BM_TownFrame(benchmark::State& state)
{
    cTownRoad road;
    if (!road.Open()) {
        state.SkipWithError(road.Error().c_str());
        road.Close();
        return;
    }
    for (auto _ : state) {
        if (!road.Frame()) {
            state.SkipWithError("a town frame failed");
            break;
        }
    }
    state.counters["in_town"] = road.InTown() ? 1 : 0;
    road.Close();
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond);

// Resident memory after 1,000 town frames, and what those frames added.
static void BM_TownResidentAfter1000Frames(benchmark::State& state)
{
    cTownRoad road;
    if (!road.Open()) {
        state.SkipWithError(road.Error().c_str());
        road.Close();
        return;
    }
    std::size_t before = 0, after = 0;
    for (auto _ : state) {
        before = ResidentBytes();
        for (int i = 0; i < 1000; ++i) {
            road.Frame();
        }
        after = ResidentBytes();
    }
    state.counters["rss_MiB"] = double(after) / (1024.0 * 1024.0);
    state.counters["growth_KiB"] = (double(after) - double(before)) / 1024.0;
    road.Close();
}
BENCHMARK(BM_TownResidentAfter1000Frames)->Iterations(1)->Unit(benchmark::kMillisecond);
