// One frame of the battle screen on the null renderer: three dragons against
// three monsters on the Outskirts, with floating numbers, a skill banner and
// its shake kept going, the units updated, sorted and their draws submitted.

#include "app/Application.h"
#include "client/adventure/BattleMode.h"
#include "client/adventure/BattleStateBar.h"
#include "client/core/GameStateManager.h"
#include "framework/SQLite.h"
#include "framework/SingleTone.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/ConfigFile.h"
#include "gamedata/GameManager.h"
#include "graphics/NullRenderer.h"
#include "graphics/TextureManager.h"
#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace Lumra;

namespace {

// Hands the atlas files on to the shared texture manager. It keeps no record of them: HasAtlases
// answers false even after a load.
struct cBenchAtlases final : cAtlasSink {
    bool HasAtlases() const override { return false; }
    bool LoadAtlases(const std::vector<std::u16string>& files) override
    {
        return cSingleTone<cTextureManager>::GetInstance()->LoadAtlases(files);
    }
};

// Leaves the game data as a fresh process has it: the benchmark's databases
// and its settings file's directory are gone once it returns, and the
// benchmarks after it share the game data.
class cBattleFrameGameData {
public:
    explicit cBattleFrameGameData(cGameManager& game) : m_game(game) {}
    ~cBattleFrameGameData()
    {
        // The manager is shared and outlives the benchmark, while the databases it points to are
        // locals there.
        m_game.SetDatabases(nullptr, nullptr);
        m_game.SetConfigPath(kConfigFilePath);
    }
    cBattleFrameGameData(const cBattleFrameGameData&) = delete;
    cBattleFrameGameData& operator=(const cBattleFrameGameData&) = delete;

private:
    cGameManager& m_game;
};

// Serves only as the application the battle screen is initialised with. Its overrides do nothing
// and report success, because the benchmark drives the screen itself instead of running an
// application loop.
class cBenchApp final : public cApplication {
public:
    cBenchApp() : cApplication(m_factory) {}
    bool Close() override { return true; }
    bool Init() override { return true; }
    bool Render() override { return true; }

private:
    cNullPlatformFactory m_factory;
};

} // namespace

// Builds the databases, game data, null devices and battle screen outside the timed loop, so only
// updating and rendering are measured. The order of the teardown matters, since shared managers
// hold pointers to objects that live only in this function.
static void BM_BattleFrame(benchmark::State& state)
{
    const std::filesystem::path dir(WYRM_GAME_DIR);
    TestKit::cScopedCwd cwd(dir);
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "wyrm_bench_battle";
    std::filesystem::create_directories(work);
    // The user database is opened for writing, so the benchmark works on a copy; overwriting lets
    // it start even when an earlier run left its file behind.
    std::filesystem::copy_file(dir / "DB" / "user.init.db", work / "user.db",
                               std::filesystem::copy_options::overwrite_existing);
    cSQLite gameDb, userDb;
    if (!gameDb.Open((dir / "DB" / "brisale.db").string(), cSQL::kReadOnly) ||
        !userDb.Open((work / "user.db").string(), cSQL::kReadWrite) ||
        !userDb.AttachReadOnly((dir / "DB" / "server.db").string(), "servrd")) {
        state.SkipWithError("the built databases do not open");
        return;
    }
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    // Declared after the databases, so on an early return too the manager drops its pointers
    // before they are destroyed.
    const cBattleFrameGameData restored(game);
    game.SetDatabases(&gameDb, &userDb);
    game.SetConfigPath((work / "config.eca").string());
    cBenchAtlases atlases;
    if (!game.Init() || !game.LoadTextureAtlases(atlases)) {
        state.SkipWithError("the game data does not load");
        return;
    }
    cNullRenderer renderer;
    renderer.Initialize(1280, 960);
    LogicalScreenSize() = {1280, 960};
    cSingleTone<cUIManager>::GetInstance()->SetRenderer(&renderer, 4);
    cNullSoundDevice device;
    device.Open();
    cSoundFactory sounds(device);
    cBenchApp app;
    {
        // The screens find their sounds through the manager.
        cGameStateManager::Get()->SetPlatform(nullptr, &sounds);
        // Lives in this inner block so that it is destroyed before the UI manager is released and
        // the renderer taken away below.
        cBattleMode mode;
        std::vector<BattleMonsterEntry> a, b;
        std::vector<BattleUnitLook> looks;
        bool ok = mode.Init(&app, &renderer);
        const char* failed = ok ? nullptr : "the battle screen's controls do not load";
        ok = ok && mode.LayoutBackground(0);
        // Keeps the first reason: if Init failed, its text stays; if only the background failed,
        // this one is set. A later failure leaves it null and gets the general text below.
        failed = ok || failed != nullptr ? failed : "the Outskirts' battlefield does not load";
        for (std::uint8_t i = 0; i < 3 && ok; ++i) {
            BattleMonsterEntry entry;
            entry.flags = 0x88;
            entry.id = 900 + i;
            entry.position = i;
            a.push_back(entry);
            entry.flags = kBattleMonster;
            entry.id = 1u + i;
            b.push_back(entry);
            ReferencePetInfo refer;
            ok = game.GetReferencePet(i, refer);
            BattleUnitLook look;
            // One look is added for each entry of side A, in the same order; side B is created
            // with an empty list of looks.
            look.genome = refer.genome;
            look.type = refer.type;
            look.name = u"Bench";
            look.status.current_hp = look.status.max_hp = 60;
            looks.push_back(look);
        }
        ok = ok && mode.CreateUnits(kBattleSideA, a, looks, false) && mode.CreateUnits(kBattleSideB, b, {}, false);
        if (!ok) {
            state.SkipWithError(failed != nullptr ? failed : "the parties do not build");
        } else {
            mode.SkipBar().SetVisible(true);
            std::uint32_t frame = 0;
            for (auto _ : state) {
                // A blow every 30 frames keeps numbers, banners and shakes on the screen.
                if (frame++ % 30 == 0) {
                    cBattleStateBar& target = *mode.SideUnits(kBattleSideB)[frame % 3];
                    target.PlayAction(kBattleHit, nullptr, 5, (frame & 1) != 0);
                    // The counter has already moved on, so blows fall when it reads 1, 31, 61, 91,
                    // and the effect alternates between 1 and -1.
                    mode.ScreenEffect(frame % 60 == 1 ? 1 : -1, false);
                }
                // The field is updated before it is drawn and the UI manager renders last; the
                // first step that fails skips the rest and ends the run.
                if (!mode.UpdateField(nullptr, 0) || !mode.RenderField() ||
                    !cSingleTone<cUIManager>::GetInstance()->Render()) {
                    state.SkipWithError("a battle frame failed");
                    break;
                }
            }
        }
        mode.Release();
        // The sound factory is a local, so the shared state manager must give up its pointer
        // before this function returns.
        cGameStateManager::Get()->SetPlatform(nullptr, nullptr);
    }
    // Released while the null renderer is still set; only then is the pointer to that local
    // cleared.
    cSingleTone<cUIManager>::GetInstance()->Release();
    cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, 4);
    // Both databases are closed before the work folder, which holds the open user database, is
    // deleted.
    gameDb.Close();
    userDb.Close();
    std::filesystem::remove_all(work);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);
