// The game in its real window for a long run, played as the window road
// plays it (real X input through XTest, under `xvfb-run -a`): a new keeper
// from the start screen into the town, then round after round of the screens
// a player visits (the town's buildings, the cottage, the shops and rooms,
// the world map with a stage and its battles, the menu's dragons, bag,
// quests, mail and options) until the time is up. After each visit it prints
// the resident memory (anonymous and file-backed), the heap (mallinfo2: what
// malloc holds from the system and what is in use), the GL texture images
// alive and their bytes, and the threads; at the start the steps to the
// first frame. Not a test: run by hand, alone on the machine, e.g.
//
//     taskset -c 2-7 xvfb-run -a -s '-screen 0 1280x1024x24' ./build/opt/bench/wyrm_window_bench --minutes=60
//
// `--minutes=N` (60), `--rest=S` seconds on each screen (5), `--width=W` and
// `--height=H` of the window (1280 x 800). With WYRM_BENCH_SMAPS=<dir> it
// copies /proc/self/smaps there after each round.

#include "../../app/tests/window/RoadDriver.h"
#include "app/Startup.h"
#include "framework/PcConfig.h"
#include "framework/SingleTone.h"
#include "framework/StartupSteps.h"
#include "gamedata/GameManager.h"
#include "graphics/gl/GlObjects.h"

#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Lumra {
namespace {

namespace fs = std::filesystem;
using namespace Road;

// Plays the whole game through a queue of polled steps and prints a row of memory figures after
// each visit. main builds a scratch game directory, enters it and hands over to cWindowBench::Run,
// which writes the settings, queues the opening steps and blocks in RunGame while the driver works
// through the queue. A step is a callable that returns true once it is done; Visit strings several
// of them into one with a time limit. AddRound queues a round whose last step calls AddRound
// again, so the run ends when a round finishes after the time is up.
constexpr std::uint8_t kWindowBenchEnglish = 2;

// The defaults are repeated by hand in the usage text of main, so the two must change together.
struct WindowBenchOptions {
    double minutes = 60.0;
    double restSeconds = 5.0;
    int width = 1280;
    int height = 800;
};

// The process's resident set and heap as /proc and malloc tell them.
struct MemoryFigures {
    double rss = 0, anon = 0, file = 0, shmem = 0; // MB
    double heapSystem = 0, heapUsed = 0, heapFree = 0, heapMapped = 0;
    std::size_t textures = 0;
    double textureMb = 0;
    int threads = 0;
};

// Reads the kernel's figures line by line and the allocator's from mallinfo2. A key that is not
// found leaves its field at zero.
MemoryFigures ReadMemory()
{
    MemoryFigures m;
    std::ifstream status("/proc/self/status");
    std::string line;
    // The kernel writes lines such as "VmRSS: 204800 kB". strtoull skips the leading blanks and
    // stops at the unit, so this gives 204800 / 1024 = 200.0.
    const auto mb = [](const std::string& text) { return double(std::strtoull(text.c_str(), nullptr, 10)) / 1024.0; };
    while (std::getline(status, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, colon);
        const std::string value = line.substr(colon + 1);
        if (key == "VmRSS") {
            m.rss = mb(value);
        } else if (key == "RssAnon") {
            m.anon = mb(value);
        } else if (key == "RssFile") {
            m.file = mb(value);
        } else if (key == "RssShmem") {
            m.shmem = mb(value);
        } else if (key == "Threads") {
            m.threads = std::atoi(value.c_str());
        }
    }
    const struct mallinfo2 heap = mallinfo2();
    constexpr double kMb = 1024.0 * 1024.0;
    // Blocks malloc maps on their own are not part of arena, so they are added both to what is
    // held and to what is used. With arena 100, mapped 20 and 70 in use inside the arena, system
    // is 120, used 90 and free 30.
    m.heapSystem = double(heap.arena + heap.hblkhd) / kMb;
    m.heapMapped = double(heap.hblkhd) / kMb;
    m.heapUsed = double(heap.uordblks + heap.hblkhd) / kMb;
    m.heapFree = double(heap.fordblks) / kMb;
    m.textures = cGLTextureImage::LiveCount();
    m.textureMb = double(cGLTextureImage::LiveBytes()) / kMb;
    return m;
}

// Holds the run's options, input and counters, and builds the steps the driver polls. The steps
// capture this object, so it must outlive RunGame.
class cWindowBench : public cRoadSteps {
public:
    explicit cWindowBench(const WindowBenchOptions& options) : m_options(options) {}

    int Run()
    {
        if (!input.Open()) {
            std::fprintf(stderr, "no X display with XTest: %s (run under xvfb-run -a)\n", input.Error().c_str());
            return 1;
        }
        // The settings are written before RunGame starts the game, so that it opens windowed, at
        // the requested size and with the GL renderer.
        PcConfigData config;
        config.windowed = 1;
        config.width = m_options.width;
        config.height = m_options.height;
        config.verticalSync = 1;
        config.rendererKind = kGLRendererKind;
        if (!WritePcConfig(config, kPcConfigPath)) {
            std::fprintf(stderr, "the settings file cannot be written\n");
            return 1;
        }
        std::uint8_t language = 0, music = 0, effects = 0;
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        // Loaded first so that the music and effects values are saved back as they were and only
        // the language changes.
        if (!game->LoadConfig(language, music, effects) || !game->SaveConfig(kWindowBenchEnglish, music, effects)) {
            std::fprintf(stderr, "the game's settings cannot be read\n");
            return 1;
        }
        // A relative path, so the pictures land in the scratch directory that main has entered,
        // and go when main removes it.
        fs::create_directories("pictures");
        cRoadDriver road(input, "bench", fs::absolute("pictures"));
        road.SetDiagnosis(Describe);
        // Set above the largest limit a visit gets, 360000 in Stage, so that a stuck visit gives
        // up by itself and the run goes on.
        road.SetStepTimeout(600000);
        // Points at a local of Run, so the step builders that use m_road may be called only while
        // Run is still going.
        m_road = &road;
        // Printed once the first frame is on the screen: its drawing counts.
        road.Add("first frame", [this] {
            const std::vector<StartupStep>& steps = StartupSteps();
            // The step is recognised by its exact text. Until an entry of that name appears this
            // returns false and is asked again, and the steps queued behind it wait.
            if (std::none_of(steps.begin(), steps.end(),
                             [](const StartupStep& step) { return step.name == "first frame drawn"; })) {
                return false;
            }
            PrintStartup();
            return true;
        });
        AddEntry(road, u"Wren");
        road.Add("in the town", [this] {
            Report("town (start)");
            return true;
        });
        // The first round is queued from inside a step rather than here, because AddRound asks the
        // state factory which screens are registered, and that needs the game running.
        road.Add("rounds", [this] {
            AddRound();
            return true;
        });
        cRoadPlatform platform(road);
        // Both clocks are restarted right before the game starts, so writing the settings and
        // queueing the steps count neither as start-up nor towards the minutes.
        RestartStartupSteps();
        m_start = Clock::now();
        const int code = RunGame({"wyrmhollow"}, platform);
        for (const std::string& failure : road.Failures()) {
            std::printf("failed: %s\n", failure.c_str());
        }
        // Read once before and once after malloc_trim, so the drop between the two resident
        // figures is what free heap pages were still holding.
        const MemoryFigures last = ReadMemory();
        malloc_trim(0);
        const MemoryFigures trimmed = ReadMemory();
        std::printf("closed: rss %.1f MB, after malloc_trim %.1f MB (heap free %.1f MB before)\n", last.rss,
                    trimmed.rss, last.heapFree);
        std::printf("rounds %d, visits %d, given up %d\n", m_rounds, m_visits, m_givenUp);
        std::fflush(stdout);
        // Only the game's exit code and the driver's failures make the run fail. A visit given up
        // counts in m_givenUp and leaves the exit code alone.
        return code != 0 || !road.Failures().empty() ? 1 : 0;
    }

private:
    using Clock = std::chrono::steady_clock;

    // Fractional minutes since m_start: 90 seconds give 1.5. Used for the first column of the rows
    // and for the time check in AddRound.
    double Minutes() const { return std::chrono::duration<double>(Clock::now() - m_start).count() / 60.0; }

    void PrintStartup()
    {
        std::printf("to the first frame %.0f ms (cpu %.0f ms, page faults %ld)\n", StartupElapsedMs(), StartupCpuMs(),
                    StartupPageFaults());
        for (const StartupStep& step : StartupSteps()) {
            std::printf("  %-34s %7.1f ms  cpu %7.1f ms  faults %6ld\n", step.name.c_str(), step.ms, step.cpuMs,
                        step.pageFaults);
        }
        const MemoryFigures m = ReadMemory();
        std::printf("at the first frame: rss %.1f MB (anon %.1f, file %.1f), heap %.1f MB in use, %zu textures\n",
                    m.rss, m.anon, m.file, m.heapUsed, m.textures);
        // The heading of the table whose rows Report prints. The column widths here and there have
        // to stay equal or the table goes out of line.
        std::printf("%7s  %-28s %7s %7s %7s %6s | %7s %7s %7s %6s | %5s %7s | %4s\n", "minute", "after", "rss", "anon",
                    "file", "shmem", "heap", "used", "free", "mmap", "tex", "tex_mb", "thr");
        std::fflush(stdout);
    }

    void Report(const std::string& what)
    {
        const MemoryFigures m = ReadMemory();
        std::printf("%7.2f  %-28s %7.1f %7.1f %7.1f %6.1f | %7.1f %7.1f %7.1f %6.1f | %5zu %7.1f | %4d\n", Minutes(),
                    what.c_str(), m.rss, m.anon, m.file, m.shmem, m.heapSystem, m.heapUsed, m.heapFree, m.heapMapped,
                    m.textures, m.textureMb, m.threads);
        // Flushed at each row, since output to a file or pipe is held in a buffer and a run
        // stopped early would lose its last rows.
        std::fflush(stdout);
    }

    // A visit: its steps in order, each once a frame until done; given up
    // (and the town asked for) when it takes longer than the limit, so one
    // stuck screen does not end the run.
    using Steps = std::vector<std::pair<std::string, Task>>;
    Task Visit(std::string name, Steps steps, std::uint64_t limitMs = 120000)
    {
        // Copies of the returned task share one list of steps, and with it the state those steps
        // keep, while the position and the start time belong to each copy.
        auto shared = std::make_shared<Steps>(std::move(steps));
        return [this, name = std::move(name), shared, limitMs, at = std::size_t(0),
                since = std::uint64_t(0)]() mutable {
            const std::uint64_t now = SDL_GetTicks64();
            // Zero means not started. The limit counts from the first call, not from the building
            // of the visit, because a whole round is queued at once and late visits wait a long
            // time for their turn.
            if (since == 0) {
                since = now;
            }
            // The index is in range here: on the first call no time has passed, and a later call
            // happens only after a step returned false, which leaves `at` on that step.
            if (now - since > limitMs) {
                std::printf("given up: %s at %s [%s]\n", name.c_str(), (*shared)[at].first.c_str(), Describe().c_str());
                ++m_givenUp;
                // Whatever the bar has open is closed before the town is asked for, because
                // TownFree refuses the town while the quick menu is shown and the next visit would
                // wait on it.
                if (cQuickDialog* bar = Manager().QuickDialog()) {
                    bar->CloseAll();
                    bar->ShowMenuPanel(false);
                }
                Manager().RequestState(kStateTown);
                return true;
            }
            // Steps that finish at once run on within the same call: when "ask" returns true,
            // "there" is polled in the same frame. A finished step is not called again.
            while (at < shared->size() && (*shared)[at].second()) {
                ++at;
            }
            if (at < shared->size()) {
                return false;
            }
            ++m_visits;
            // The last step only asks for the town and does not wait for it, so this row is taken
            // as the visit's screen is being left, not after the town is back.
            Report(name);
            return true;
        };
    }

    Task Rest()
    {
        // The seconds become whole milliseconds, 2.5 giving 2500, and the wait starts at the first
        // call, when the screen has been reached. A rest of zero is over at once.
        return [ms = std::uint64_t(m_options.restSeconds * 1000.0), since = std::uint64_t(0)]() mutable {
            const std::uint64_t now = SDL_GetTicks64();
            if (since == 0) {
                since = now;
            }
            return now - since >= ms;
        };
    }

    // The town settled and free, scenes and boxes answered on the way.
    // A screen left with a window of its own open may not go: asked again.
    std::pair<std::string, Task> ToTown()
    {
        return {"town",
                [settled = m_road->AnswerBoxesUntil(TownFree, TutorialClick, 400), asked = std::uint64_t(0)]() mutable {
                    const cGameStateManager& m = Manager();
                    const std::uint64_t now = SDL_GetTicks64();
                    // Asks again at most every three seconds, and only from a settled screen
                    // without a modal box, so a change already under way is not disturbed. The
                    // boxes are still answered on each call through settled().
                    if (m.CurrentId() != kStateTown && m.IsSettled() && !m.IsModalOpen() && now - asked > 3000) {
                        Manager().RequestState(kStateTown);
                        asked = now;
                    }
                    return settled();
                }};
    }
    static bool TownFree()
    {
        // The state is looked at only once settled, and the cast gives null for another type, so
        // callers get a plain false instead of a bad pointer.
        auto* town = Settled(kStateTown) ? dynamic_cast<cTownState*>(Manager().CurrentState()) : nullptr;
        return town != nullptr && !town->IsInEvent() && !Manager().IsQuickMenuShown();
    }
    static cTownState* Town() { return TownFree() ? dynamic_cast<cTownState*>(Manager().CurrentState()) : nullptr; }
    // Any screen but the town settled, its first visit's tutorial played through.
    static bool AwayFree()
    {
        const cGameStateManager& m = Manager();
        return m.CurrentId() != kStateTown && ScreenFree(m.CurrentId());
    }
    // The screen reached: free of scenes, or settled a while with a scene
    // that waits for more than a click on a box or a line (played on).
    Task Arrive(std::function<bool()> free, std::function<bool()> settled)
    {
        // Two ways to finish: the boxes are answered until `free` holds, or `settled` has held for
        // more than 15 seconds without a break.
        return [answer = m_road->AnswerBoxesUntil(free, TutorialClick, 400), settled = std::move(settled),
                since = std::uint64_t(0)]() mutable {
            if (answer()) {
                return true;
            }
            const std::uint64_t now = SDL_GetTicks64();
            if (!settled()) {
                // A break starts the wait anew. Settled at 4000, unsettled at 12000 and settled
                // again at 13000, the step passes after 28000, not after 19000.
                since = 0;
                return false;
            }
            if (since == 0) {
                since = now;
            }
            return now - since > 15000;
        };
    }
    static bool AwaySettled()
    {
        // The weaker companion of AwayFree: it does not ask whether a scene is still playing,
        // which is why Arrive accepts it only after its long wait.
        const cGameStateManager& m = Manager();
        return m.CurrentId() != kStateTown && m.IsSettled();
    }
    std::pair<std::string, Task> BackToTown()
    {
        return {"back to town", [] {
                    // Asks only when no other request is pending, and is done at once either way.
                    // The wait for the town is left to ToTown at the start of the next visit.
                    if (Manager().CurrentId() != kStateTown && Manager().RequestedId() == kStateNone) {
                        Manager().RequestState(kStateTown);
                    }
                    return true;
                }};
    }

    // A building of the town, clicked.
    Task Building(int index)
    {
        cRoadDriver& road = *m_road;
        // Which screen a building leads to is not known here, so arrival accepts any state other
        // than the town.
        return Visit("building " + std::to_string(index), {ToTown(),
                                                           {"click", road.Click([index]() -> const cUIBoxWithFP* {
                                                                // The button is looked up at each call and is null
                                                                // until the town is free, so no pointer is kept from
                                                                // one visit to the next.
                                                                cTownState* town = Town();
                                                                return town != nullptr ? town->Button(index) : nullptr;
                                                            })},
                                                           {"there", Arrive(AwayFree, AwaySettled)},
                                                           {"rest", Rest()},
                                                           BackToTown()});
    }

    // A screen asked for as its bar button asks for it.
    Task Screen(std::int32_t id)
    {
        // Arrival first wants this very screen free. The fallback takes any settled screen but the
        // town, so a request that ended elsewhere still lets the visit go on.
        return Visit("screen " + std::to_string(id), {ToTown(),
                                                      {"ask",
                                                       [id] {
                                                           Manager().RequestState(id);
                                                           return true;
                                                       }},
                                                      {"there", Arrive([id] { return ScreenFree(id); }, AwaySettled)},
                                                      {"rest", Rest()},
                                                      BackToTown()});
    }

    // The menu bar's menu opened and one of its icons clicked: a screen, or a
    // window over the screen (bag, quests, mail, options) closed again.
    Task MenuIcon(int index)
    {
        cRoadDriver& road = *m_road;
        return Visit("menu icon " + std::to_string(index),
                     {ToTown(),
                      {"menu", road.Click([]() -> const cUIBoxWithFP* {
                           cQuickDialog* bar = TownFree() ? Manager().QuickDialog() : nullptr;
                           return bar != nullptr ? bar->MenuButton() : nullptr;
                       })},
                      {"icon", road.Click([index]() -> const cUIBoxWithFP* {
                           // The icon is offered only while the panel is visible, which the click
                           // before it has to bring about.
                           cQuickDialog* bar = Manager().QuickDialog();
                           return bar != nullptr && bar->MenuPanel() != nullptr && bar->MenuPanel()->IsVisible()
                                      ? bar->Icon(index)
                                      : nullptr;
                       })},
                      {"there", Arrive(
                                    [] {
                                        const cGameStateManager& m = Manager();
                                        // An icon that opens a window leaves the state on the
                                        // town, so there a settled town is enough. TownFree would
                                        // not do, since it refuses while the quick menu is shown.
                                        return m.CurrentId() != kStateTown ? ScreenFree(m.CurrentId())
                                                                           : Settled(kStateTown);
                                    },
                                    [] { return Manager().IsSettled(); })},
                      {"rest", Rest()},
                      {"closed",
                       [] {
                           // BackToTown does nothing when the state is already the town, so the
                           // windows over it have to be closed here for the next visit to find the
                           // town free.
                           if (cQuickDialog* bar = Manager().QuickDialog()) {
                               bar->CloseAll();
                               bar->ShowMenuPanel(false);
                           }
                           return true;
                       }},
                      BackToTown()});
    }

    // The world map from the town's bar, its first region's first stage
    // played through its battles to the stage list again.
    Task Stage()
    {
        cRoadDriver& road = *m_road;
        // Shared by two steps: the "stage" click clears it, and "played" sets it once the map has
        // been seen in a mode other than the two lists.
        auto left = std::make_shared<bool>(false);
        // Given six minutes instead of the default two, as the battles are played inside this one
        // visit.
        return Visit(
            "world map stage",
            {ToTown(),
             {"map",
              road.Click([] { return TownFree() ? BarButton(cTownState::kBarGroup, cTownState::kBarKey) : nullptr; })},
             {"regions", road.AnswerBoxesUntil(
                             [] {
                                 // The list counts as ready only when it is the current mode, is
                                 // not waiting and has buttons, because the next step takes the
                                 // first of them.
                                 cWorldMap* map = Settled(kStateWorldMap) ? Map() : nullptr;
                                 return map != nullptr &&
                                        map->Adventure().GetMode() == cAdventureMode::kModeRegionList &&
                                        !map->Adventure().IsWaiting() && !map->Adventure().RegionButtons().empty();
                             },
                             TutorialClick)},
             {"region", road.Click([]() -> const cUIBoxWithFP* {
                  cWorldMap* map = Settled(kStateWorldMap) ? Map() : nullptr;
                  return map != nullptr && !map->Adventure().RegionButtons().empty()
                             ? map->Adventure().RegionButtons().front().get()
                             : nullptr;
              })},
             {"stages", road.AnswerBoxesUntil(
                            [] {
                                cWorldMap* map = Settled(kStateWorldMap) ? Map() : nullptr;
                                return map != nullptr && map->Adventure().GetMode() == cAdventureMode::kModeStageList &&
                                       !map->Adventure().IsWaiting() && !map->Adventure().StageButtons().empty() &&
                                       !map->Adventure().IsScrolling();
                            },
                            TutorialClick)},
             {"stage", road.Click([left]() -> const cUIBoxWithFP* {
                  *left = false;
                  cWorldMap* map = Settled(kStateWorldMap) ? Map() : nullptr;
                  return map != nullptr && !map->Adventure().StageButtons().empty()
                             ? map->Adventure().StageButtons().front().get()
                             : nullptr;
              })},
             {"played", road.AnswerBoxesUntil(
                            [left, since = std::uint64_t(0)]() mutable {
                                cWorldMap* map = Map();
                                // Without a map the step is done if the game has gone to another
                                // state. Still in the world map state, it goes on waiting.
                                if (map == nullptr) {
                                    return Manager().CurrentId() != kStateWorldMap;
                                }
                                const std::int32_t mode = map->Adventure().GetMode();
                                if (mode != cAdventureMode::kModeStageList && mode != cAdventureMode::kModeRegionList) {
                                    *left = true;
                                }
                                // A stage that does not start (no stamina left) is left alone.
                                const std::uint64_t now = SDL_GetTicks64();
                                // Starts the 30 seconds at the first call. They matter only while
                                // the stage list has not been left; once a stage has started, the
                                // limit of the visit is the one that counts.
                                since = since == 0 ? now : since;
                                if (!*left && now - since > 30000) {
                                    return true;
                                }
                                // Right after the click the stage list is still up and looks just
                                // like the end of a stage. Requiring `left` means the list must go
                                // away and come back before the stage counts as played.
                                return *left &&
                                       (mode == cAdventureMode::kModeStageList ||
                                        mode == cAdventureMode::kModeRegionList) &&
                                       !map->Adventure().IsWaiting();
                            },
                            FlightClick, 600)},
             {"rest", Rest()},
             BackToTown()},
            360000);
    }

    // One round of every visit, then the next round while time is left.
    void AddRound()
    {
        // The time is checked only between rounds, so a round once begun is played to its end and
        // the run may last longer than asked. With zero minutes no round is queued.
        if (Minutes() >= m_options.minutes) {
            return;
        }
        ++m_rounds;
        cRoadDriver& road = *m_road;
        for (int i = 0; i < cTownState::kCredits; ++i) {
            road.Add("building", Building(i));
        }
        for (std::int32_t id : {kStateWeaponShop, kStateFreeCompany, kStateLibrary, kStateHospital, kStatePropertyRoom,
                                kStateDyedShop, kStateCostumeDyeRoom, kStateHairDyeRoom, kStateBeautyParlor,
                                kStateHairstyle, kStateJewelryHouse, kStateEggShop, kStateLotteryMachine}) {
            // Screens the factory does not know are left out, instead of costing a visit that
            // could only run into its limit.
            if (Manager().Factory().IsRegistered(id)) {
                road.Add("screen", Screen(id));
            }
        }
        road.Add("stage", Stage());
        // Every icon but the log-out.
        for (int i = 0; i < cQuickDialog::kIcons; ++i) {
            if (i != 7) {
                road.Add("menu icon", MenuIcon(i));
            }
        }
        // Queued last, so it runs after the visits of its round. m_rounds still holds this round's
        // number here, because only the AddRound call below raises it.
        road.Add("round", [this] {
            Report("round " + std::to_string(m_rounds));
            if (const char* smaps = std::getenv("WYRM_BENCH_SMAPS")) {
                std::ifstream in("/proc/self/smaps");
                std::ofstream(std::string(smaps) + "/smaps_round_" + std::to_string(m_rounds) + ".txt") << in.rdbuf();
            }
            AddRound();
            return true;
        });
    }

    WindowBenchOptions m_options;
    cXTestInput input;
    cRoadDriver* m_road = nullptr;
    Clock::time_point m_start = Clock::now();
    // Rounds begun, visits completed and visits given up. A visit adds to one of the last two, not
    // to both.
    int m_rounds = 0, m_visits = 0, m_givenUp = 0;
};

// A scratch game directory: a copy of the databases, the rest linked.
bool MakeWindowBenchGameDir(const fs::path& work)
{
    // The later links store this path as it stands, so it has to be absolute: a relative one would
    // be resolved from inside the scratch directory.
    const fs::path game(WYRM_GAME_DIR);
    if (!fs::exists(game / "DB")) {
        std::fprintf(stderr, "no game directory at %s: build the content first\n", game.c_str());
        return false;
    }
    // Clears what an earlier run with the same process number may have left, as copy_file without
    // options throws when the target exists.
    fs::remove_all(work);
    fs::create_directories(work / "DB");
    // Copied rather than linked, so that what the run writes to these databases stays in the
    // scratch directory and the next run starts from the same data.
    for (const char* name : {"brisale.db", "server.db", "user.init.db"}) {
        fs::copy_file(game / "DB" / name, work / "DB" / name);
    }
    for (const auto& entry : fs::directory_iterator(game)) {
        if (entry.path().filename() != "DB") {
            fs::create_symlink(entry.path(), work / entry.path().filename());
        }
    }
    return true;
}

} // namespace
} // namespace Lumra

int main(int argc, char** argv)
{
    using namespace Lumra;
    WindowBenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Gives the text after the name, or null when the argument does not begin with it:
        // "--rest=2.5" yields "2.5", while "--rest" matches nothing and ends in the usage text.
        // The pointer lives only as long as `arg`.
        const auto value = [&arg](const char* name) -> const char* {
            const std::size_t n = std::strlen(name);
            return arg.compare(0, n, name) == 0 ? arg.c_str() + n : nullptr;
        };
        if (const char* v = value("--minutes=")) {
            options.minutes = std::atof(v);
        } else if (const char* v = value("--rest=")) {
            options.restSeconds = std::atof(v);
        } else if (const char* v = value("--width=")) {
            options.width = std::atoi(v);
        } else if (const char* v = value("--height=")) {
            options.height = std::atoi(v);
        } else {
            std::fprintf(stderr, "usage: %s [--minutes=60] [--rest=5] [--width=1280] [--height=800]\n", argv[0]);
            return 2;
        }
    }
    // The last argument of zero keeps a value already in the environment, so both drivers can be
    // chosen from outside.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The process number keeps runs going at the same time out of each other's directories.
    const fs::path work = fs::temp_directory_path() / ("wyrm_window_bench_" + std::to_string(getpid()));
    if (!MakeWindowBenchGameDir(work)) {
        return 1;
    }
    fs::current_path(work);
    std::printf("window %dx%d, %.0f minutes, %.0f s on each screen, in %s\n", options.width, options.height,
                options.minutes, options.restSeconds, work.c_str());
    int code = 0;
    {
        // The inner block destroys the bench, and the X input it holds, before its directory is
        // left and removed.
        cWindowBench bench(options);
        code = bench.Run();
    }
    // Left first, so that the process does not stay in a directory that is about to go. remove_all
    // deletes the links themselves and does not follow them, so the game's own files remain.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(work);
    return code;
}
