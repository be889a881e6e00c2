// The road into the game in its real window under Xvfb: the game started as
// a player starts it and driven by real X input (pointer and keys through
// XTest, so through the X server and the window's own event queue) from the
// start screen through a new account and the lobby into the game (the
// assistant menu under the main menu bar) and on by its bar into the town,
// in English and in Japanese.
// Every screen on the way is kept as a PNG in the build's artefacts folder
// for looking at. Points come from the live screens' own boxes.
// Google Test before the X11 headers the driver brings (their macros).
#include "../GameDirFixture.h"
#include <gtest/gtest.h>

#include "QuantityRoad.h"
#include "RoadDriver.h"
#include "XTestInput.h"
#include "app/Startup.h"
#include "framework/PcConfig.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Lumra {
namespace {

namespace fs = std::filesystem;
using namespace Road;

// Keeps SDL's video (and the X11 libraries it loads) until the process ends,
// so the leak checker can still name the libraries that keep a few bytes.
const bool g_videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;

constexpr std::uint8_t kEnglish = 2;
constexpr std::uint8_t kJapanese = 3;

class RoadTest : public TestKit::GameDirFixture, public cRoadSteps {
protected:
    void SetUp() override
    {
        GameDirFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(g_videoHeld) << SDL_GetError();
        // The game directory as shipped, with its own copy of the databases.
        for (const fs::directory_entry& entry : fs::directory_iterator(WYRM_GAME_DIR)) {
            const fs::path name = entry.path().filename();
            if (name != "DB" && !fs::exists(dir.Path() / name)) {
                fs::create_symlink(entry.path(), dir.Path() / name);
            }
        }
        PcConfig() = PcConfigData();
        PcConfigData config;
        config.windowed = 1;
        config.width = 1280;
        config.height = 960;
        config.rendererKind = kGLRendererKind;
        ASSERT_TRUE(WritePcConfig(config, kPcConfigPath));
        ASSERT_TRUE(input.Open()) << input.Error();
        fs::create_directories(WYRM_ARTEFACTS_DIR);
    }

    // The whole road in one language in a window of the size; the
    // screenshots are named after it. The town's extras go with `resized`.
    void RunRoad(std::uint8_t language, const std::string& prefix, const std::u16string& account, int width, int height,
                 bool resized)
    {
        PcConfigData config;
        config.windowed = 1;
        config.width = width;
        config.height = height;
        config.verticalSync = 1;
        config.rendererKind = kGLRendererKind;
        ASSERT_TRUE(WritePcConfig(config, kPcConfigPath));
        for (const fs::directory_entry& entry : fs::directory_iterator(WYRM_ARTEFACTS_DIR)) {
            if (entry.path().filename().string().rfind(prefix + "_", 0) == 0) {
                fs::remove(entry.path());
            }
        }
        std::uint8_t current = 0, music = 0, effects = 0;
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        ASSERT_TRUE(game->LoadConfig(current, music, effects));
        ASSERT_TRUE(game->SaveConfig(language, music, effects));

        cRoadDriver road(input, prefix, WYRM_ARTEFACTS_DIR);
        road.SetDiagnosis(Describe);
        // Every frame the window shows is read, the pictures the road keeps
        // under their own names.
        road.CheckShots(language == kJapanese ? "ja" : "en");
        // The game reads its language from the settings file.
        std::uint32_t shownLanguage = 0;
        road.Add("language", [&shownLanguage, game] {
            shownLanguage = game->m_languageId;
            return true;
        });
        AddEntry(road, account);
        cRoadDriver::Rest rest;
        if (resized) {
            road.Add("resized town", road.EndUnless([] { return Settled(kStateTown); }));
            AddResizedTown(road, rest);
        }
        AddDragons(road, resized);
        // Each road ends on a question of its own: the resized one on "How
        // many?" in the infirmary, the other on Quit Game over the options.
        if (resized) {
            cQuantityRoad::AddHowMany(road, kStatePetBook);
        } else {
            AddQuitQuestion(road);
        }
        Noticed().clear();
        cRoadPlatform platform(road);
        EXPECT_EQ(RunGame({"wyrmhollow"}, platform), 0);
        for (const std::string& failure : road.Failures()) {
            ADD_FAILURE() << failure;
        }
        for (const std::string& seen : Noticed()) {
            ADD_FAILURE() << seen;
        }
        for (const std::string& fault : road.ShotFaults()) {
            ADD_FAILURE() << fault;
        }
        const TestKit::cFrameCheck::Counts& read = road.FrameCheck().FrameCounts();
        if (read.frames > 0) {
            std::printf("%s road: %zu frames, %zu read, %zu as read before, %zu showing an earlier picture; "
                        "texts read %zu, labels read %zu and kept %zu, boxes drawn alone %zu and kept %zu, "
                        "labels over pictures read %zu and kept %zu\n",
                        prefix.c_str(), read.frames, read.read, read.same, read.kept, read.textsRead, read.labelsRead,
                        read.labelsKept, read.aloneDrawn, read.aloneKept, read.picturesRead, read.picturesKept);
        }
        EXPECT_TRUE(road.Finished());
        EXPECT_EQ(shownLanguage, language);
        // Start, account list, name window, typed name, notice; then the
        // lobby (when it was still there), the assistant menu, the menu bar's
        // menu open and the town (resized twice, and the egg shop its stall opens).
        EXPECT_GE(road.Shots().size(), 5u);
        if (!road.Shots().empty() && Manager().Factory().IsRegistered(kStateLobby)) {
            const bool town = std::any_of(road.Shots().begin(), road.Shots().end(), [](const fs::path& shot) {
                return shot.filename().string().find("town") != std::string::npos;
            });
            EXPECT_TRUE(town);
        }
        if (resized && rest.frames > 0) {
            // With vertical sync a frame never comes sooner than the display's
            // refresh, even where the swap does not wait (Xvfb). What a frame of
            // the town costs on top is the software rasteriser's: printed, and
            // the rest between cheap frames is checked by the window tests.
            const double fps = double(rest.frames) / rest.seconds;
            const double cpu = rest.cpuSeconds / rest.seconds;
            std::printf("town at rest: %.1f frames a second (display %d Hz, paced every %.2f ms), %.0f %% of a core\n",
                        fps, rest.refreshHz, rest.intervalMs, cpu * 100.0);
            ASSERT_GT(rest.intervalMs, 0.0);
            EXPECT_LE(fps, 1000.0 / rest.intervalMs * 1.05 + 1.0);
        }
        // The account was saved by name for the next start.
        std::uint8_t saved = 0, remember = 0;
        std::u16string name, password;
        ASSERT_TRUE(game->LoadSavedLogin(saved, remember, name, password));
        EXPECT_EQ(name, account);
        EXPECT_TRUE(password.empty());
    }

    // The road's last picture: everything outside the question's frame lies
    // under its dim layer (the options window that asked included), so none
    // of it is brighter than the dim lets through.
    static std::string QuestionOnTopFailure(const fs::path& shot, cMessageBox& box)
    {
        ArgbImage image;
        if (!ReadPngFile(shot.string(), image)) {
            return "cannot read " + shot.string();
        }
        const cWindowState* state = Manager().Window()->InputState();
        const float scale = state->scale > 0.0f ? state->scale : 1.0f;
        const auto toWindow = [&](std::int32_t v, std::int32_t offset) {
            return int(std::lround(float(v) / scale)) - offset;
        };
        const cResizingBox& frameBox = box.Frame();
        const UIBounds frame{frameBox.GetX(), frameBox.GetY(), frameBox.GetX() + std::int32_t(frameBox.GetWidth()) - 1,
                             frameBox.GetY() + std::int32_t(frameBox.GetHeight()) - 1};
        const int left = toWindow(frame.left, state->offsetX), right = toWindow(frame.right, state->offsetX);
        const int top = toWindow(frame.top, state->offsetY), bottom = toWindow(frame.bottom, state->offsetY);
        std::size_t bright = 0;
        for (int y = 0; y < int(image.height); ++y) {
            for (int x = 0; x < int(image.width); ++x) {
                if (x >= left && x <= right && y >= top && y <= bottom) {
                    continue;
                }
                const std::uint32_t p = image.pixels[std::size_t(y) * image.width + std::size_t(x)];
                const auto brightest = std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu});
                bright += brightest > 64 ? 1 : 0;
            }
        }
        return bright == 0 ? std::string()
                           : std::to_string(bright) + " pixels beside the question are not dimmed in " +
                                 shot.filename().string();
    }

    // Options -> Quit Game from the last screen: the question is drawn on top
    // of the options window, and "No" clicked by mouse keeps the game and
    // the options.
    void AddQuitQuestion(cRoadDriver& road)
    {
        road.Add("menu for the options", road.Click([]() -> const cUIBoxWithFP* {
            cQuickDialog* bar = Manager().QuickDialog();
            return bar != nullptr && !Manager().IsModalOpen() && !Manager().IsQuickMenuShown() ? bar->MenuButton()
                                                                                               : nullptr;
        }));
        road.Add("options icon", road.Click([]() -> const cUIBoxWithFP* {
            cQuickDialog* bar = Manager().QuickDialog();
            return bar != nullptr && bar->IsPanelShown() ? bar->Icon(8) : nullptr;
        }));
        road.Add("options", road.Until([] {
            cQuickDialog* bar = Manager().QuickDialog();
            return bar != nullptr && bar->Options() != nullptr;
        }));
        road.Add("options", road.Shot("options"));
        // Escape over the open language list closes the list, not the window.
        road.Add("language list", road.Click([]() -> const cUIBoxWithFP* {
            cQuickDialog* bar = Manager().QuickDialog();
            return bar != nullptr && bar->Options() != nullptr && !bar->Options()->LanguageList().IsOpen()
                       ? &bar->Options()->LanguageList()
                       : nullptr;
        }));
        road.Add("language list", road.Until([] {
            cQuickDialog* bar = Manager().QuickDialog();
            return bar != nullptr && bar->Options() != nullptr && bar->Options()->LanguageList().IsOpen();
        }));
        road.Add("language list", road.Shot("language_list"));
        road.Add("escape", road.TapKey(cXTestInput::kEscape));
        road.Add("escape", road.Until(
                               [] {
                                   cQuickDialog* bar = Manager().QuickDialog();
                                   return bar == nullptr || bar->Options() == nullptr ||
                                          !bar->Options()->LanguageList().IsOpen();
                               },
                               300));
        road.Add("escape", [&road] {
            cQuickDialog* bar = Manager().QuickDialog();
            if (bar == nullptr || bar->Options() == nullptr) {
                road.Report("Escape over the language list closed the options window");
            }
            return true;
        });
        road.Add("escape", road.Shot("language_list_closed"));
        road.Add("quit game", road.Click([]() -> const cUIBoxWithFP* {
            cQuickDialog* bar = Manager().QuickDialog();
            return bar != nullptr && bar->Options() != nullptr && OpenMessageBox() == nullptr
                       ? &bar->Options()->ExitButton()
                       : nullptr;
        }));
        road.Add("quit question", road.Until([] { return OpenMessageBox() != nullptr; }, 300));
        road.Add("quit question", road.Shot("quit_question"));
        auto failure = std::make_shared<std::string>();
        road.Add("quit question on top", [&road, failure] {
            cMessageBox* box = OpenMessageBox();
            *failure = box == nullptr || road.Shots().empty() ? "the question is gone"
                                                              : QuestionOnTopFailure(road.Shots().back(), *box);
            return true;
        });
        road.Add("no", road.ClickHeld(
                           []() -> const cUIBoxWithFP* {
                               cMessageBox* box = OpenMessageBox();
                               return box != nullptr && box->Buttons().size() == 2 ? &*box->Buttons()[1] : nullptr;
                           },
                           150));
        road.Add("game kept", road.Until(
                                  [] {
                                      cQuickDialog* bar = Manager().QuickDialog();
                                      return OpenMessageBox() == nullptr && !Manager().IsModalOpen() &&
                                             bar != nullptr && bar->Options() != nullptr;
                                  },
                                  300));
        road.Add("game kept", road.Shot("quit_answered_no"));
        road.Add("quit question on top", [failure] {
            EXPECT_EQ(*failure, "");
            return true;
        });
    }

    cXTestInput input;
};

// The road's held click is a press and a release 150 ms apart as the X
// server sends them to the window, however slow the window's frames are:
// here each frame takes 600 ms, and the release is not held to a frame.
TEST(RoadClickTest, AHeldClicksReleaseComesItsHoldAfterThePressWhateverTheFramesTake)
{
    ASSERT_TRUE(g_videoHeld) << SDL_GetError();
    cXTestInput input;
    ASSERT_TRUE(input.Open()) << input.Error();
    SDL_Window* window = SDL_CreateWindow("click", 0, 0, 200, 200, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    for (int frame = 0; frame < 10; ++frame) {
        SDL_PumpEvents();
        SDL_Delay(20);
    }
    input.SetTarget(info.info.x11.window);
    input.MoveTo(100, 100);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_TRUE(input.Click(1, 150));
    unsigned long pressed = 0, released = 0;
    for (int frame = 0; frame < 6 && released == 0; ++frame) {
        SDL_Delay(600);
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            bool press = false;
            unsigned long time = 0;
            if (ButtonEventTime(event, press, time)) {
                (press ? pressed : released) = time;
            }
        }
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    SDL_DestroyWindow(window);
    ASSERT_NE(pressed, 0u);
    ASSERT_NE(released, 0u);
    EXPECT_GE(released - pressed, 145u);
    EXPECT_LT(released - pressed, 500u);
}

// In a 1280 x 800 window, which the town then follows as it is resized.
TEST_F(RoadTest, EnglishFromTheStartScreenIntoTheGame)
{
    RunRoad(kEnglish, "english", u"Wren", 1280, 800, true);
}

TEST_F(RoadTest, JapaneseFromTheStartScreenIntoTheGame)
{
    RunRoad(kJapanese, "japanese", u"りゅうの", 1280, 960, false);
}

} // namespace
} // namespace Lumra
