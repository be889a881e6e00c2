// The road into the game in its real window (run under xvfb-run): the start
// screen, the account list, a new account made with synthetic mouse clicks
// and typed text, its confirmation, and the change towards the lobby, in
// English and Japanese. Every screen on the way is saved beside the program.
#include "app/GamePlatform.h"
#include "app/ModalMessagePrompt.h"
#include "app/Startup.h"
#include "client/core/GameStateManager.h"
#include "client/core/Login.h"
#include "framework/PcConfig.h"
#include "framework/SQLite.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "graphics/PngFile.h"
#include "platform/GLSurface.h"
#include "platform/sdl/SdlWindow.h"
#include "server/db/DBAccounts.h"

#include "../GameDirFixture.h"
#include "FrameCheck.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Lumra {
namespace {

namespace fs = std::filesystem;

const fs::path g_pictures = fs::current_path();
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// A time limit, not a frame count: the screen's fades run on the clock, and a
// screen that redraws only what changed runs frames far faster than it shows.
constexpr std::uint64_t kRoadLimitMs = 60000;

using ReadBufferFn = void (*)(unsigned int);
using ReadPixelsFn = void (*)(int, int, int, int, unsigned int, unsigned int, void*);

// The game's window driving itself: at each pump it looks at the game-state
// manager, saves the picture of the screen it reached and pushes the next
// clicks and typed text, as a player would.
struct RoadResults {
    int frames = 0;
    int step = 0;
    std::vector<std::string> pictures;
    std::string failure;
    // What the checks of every screenshot found in the pictures' frames.
    std::vector<std::string> faults;
    // The name field after an emoji typed at the name's end, and whether
    // its window said the character cannot be used.
    std::u16string nameTyped;
    bool refusalSaid = false;
};

class cDrivingWindow : public cSdlAPI {
public:
    cDrivingWindow(std::string language, RoadResults& results)
        : cSdlAPI({true, false, false}), frames(results.frames), step(results.step), pictures(results.pictures),
          failure(results.failure), faults(results.faults), m_results(results), m_language(std::move(language))
    {
    }

    bool Pump() override
    {
        const bool running = cSdlAPI::Pump();
        if (!running) {
            return false;
        }
        if (m_start == 0) {
            m_start = SDL_GetTicks64();
        }
        ++frames;
        if (SDL_GetTicks64() - m_start >= kRoadLimitMs) {
            failure = "stopped at step " + std::to_string(step) + " after " + std::to_string(frames) + " frames";
            Close();
            return true;
        }
        Drive();
        return true;
    }

    // In the results, which outlive the window.
    int& frames;
    int& step;
    std::vector<std::string>& pictures;
    std::string& failure;
    std::vector<std::string>& faults;

private:
    static cGameStateManager& Manager() { return *cSingleTone<cGameStateManager>::GetInstance(); }
    static cModalMessagePrompt* Prompt() { return dynamic_cast<cModalMessagePrompt*>(Manager().MessagePrompt()); }
    std::uint64_t m_start = 0;
    cLogin* Login() const { return dynamic_cast<cLogin*>(Manager().CurrentState()); }
    bool Settled() const { return Manager().IsSettled(); }

    // The picture of the frame shown last, read by the checks of every GL
    // screenshot: the first call watches the next frame, the second (a
    // pump later) takes it and answers true.
    bool Pictured(const std::string& name)
    {
        const std::string shot = "entry_road_" + name + "_" + m_language;
        if (!m_check.Armed() || frames != m_armedAt + 1) {
            m_check.Arm(shot);
            m_armedAt = frames;
            return false;
        }
        Picture(name);
        for (const std::string& fault : m_check.Faults()) {
            faults.push_back(shot + ": " + fault);
        }
        return true;
    }
    void Picture(const std::string& name)
    {
        cGLSurface* gl = GetGLSurface();
        auto readBuffer = reinterpret_cast<ReadBufferFn>(gl->GetProcAddress("glReadBuffer"));
        auto readPixels = reinterpret_cast<ReadPixelsFn>(gl->GetProcAddress("glReadPixels"));
        std::vector<std::uint32_t> rows(std::size_t(kWidth) * kHeight);
        // The back buffer still holds the frame presented last (Mesa keeps it
        // across the swap); nothing has drawn into it yet this frame.
        readBuffer(0x0405); // GL_BACK
        readPixels(0, 0, kWidth, kHeight, 0x80E1 /* GL_BGRA */, 0x8367 /* GL_UNSIGNED_INT_8_8_8_8_REV */, rows.data());
        ArgbImage image{kWidth, kHeight, {}};
        image.pixels.resize(rows.size());
        for (int y = 0; y < kHeight; ++y) {
            std::copy_n(rows.begin() + std::ptrdiff_t(kHeight - 1 - y) * kWidth, kWidth,
                        image.pixels.begin() + std::ptrdiff_t(y) * kWidth);
        }
        const std::string file = "road_" + name + "_" + m_language + ".png";
        if (WritePngFile((g_pictures / file).string(), image)) {
            pictures.push_back(file);
        }
    }
    void Click(const cUIBoxWithFP& box)
    {
        // The middle of the box in logical pixels, into the window through
        // the letterbox the game fitted.
        const cWindowState& state = *InputState();
        const float scale = state.scale > 0.0f ? state.scale : 1.0f;
        const int x = int(std::lround((float(box.GetX()) + float(box.GetWidth()) / 2.0f) / scale)) - state.offsetX;
        const int y = int(std::lround((float(box.GetY()) + float(box.GetHeight()) / 2.0f) / scale)) - state.offsetY;
        SDL_WarpMouseInWindow(NativeWindow(), x, y);
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = WindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
            // Down and up in separate frames, as a hand clicks.
            if (down) {
                m_pendingUp = e;
                m_pendingUp.type = SDL_MOUSEBUTTONUP;
                m_pendingUp.button.state = SDL_RELEASED;
                m_upIn = 3;
                return;
            }
        }
    }
    void Type(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = WindowId();
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }
    void Next(int wait = 10)
    {
        ++step;
        m_wait = wait;
    }

    void Drive()
    {
        if (m_upIn > 0 && --m_upIn == 0) {
            SDL_PushEvent(&m_pendingUp);
            return;
        }
        if (m_wait > 0) {
            --m_wait;
            return;
        }
        cGameStateManager& m = Manager();
        switch (step) {
        case 0: // the start screen, faded in
            if (m.CurrentId() == kStateStart && Settled() && frames > 20 && Pictured("1_start")) {
                Next(0);
            }
            break;
        case 1: // the account list
            if (Login() != nullptr && Settled() && Login()->IsListReceived() &&
                Login()->Mode() == cLogin::kModeAccountList && !Login()->IsWaiting() && Pictured("2_accounts")) {
                Click(Login()->GetButton(cLogin::kButtonNewAccount));
                Next();
            }
            break;
        case 2: // the name window
            if (Login()->Mode() == cLogin::kModeNameWindow) {
                Click(Login()->NameField());
                Next();
            }
            break;
        case 3:
            Type(m_language == "ja" ? "ミナト" : "Wren");
            // A dragon, as a player's input method types it: no face draws it.
            Type("\xF0\x9F\x90\x89");
            Next();
            break;
        case 4:
            if (Pictured("3_name")) {
                m_results.nameTyped = Login()->NameField().GetText();
                m_results.refusalSaid = Login()->NameNote().IsShown();
                Click(Login()->NameButton(0));
                Next(0);
            }
            break;
        case 5: // the account is made: its notice waits for OK
            if (Prompt() != nullptr && Prompt()->Box() != nullptr && Prompt()->Box()->IsOpen() && m.IsModalOpen()) {
                Next(5);
            }
            break;
        case 6:
            if (Pictured("4_joined")) {
                Click(*Prompt()->Box()->Buttons().front());
                Next(0);
            }
            break;
        case 7: // logged in: the lobby, once faded in (a frame mid-fade is
                // black or half drawn however long the road waits in frames)
            if (m.CurrentId() == kStateLobby && Settled()) {
                Next(5);
            }
            break;
        case 8:
            if (Pictured("5_to_lobby")) {
                Close();
                Next(0);
            }
            break;
        default:
            break;
        }
    }

    RoadResults& m_results;
    std::string m_language;
    TestKit::cFrameCheck m_check;
    int m_armedAt = 0;
    int m_wait = 0;
    int m_upIn = 0;
    SDL_Event m_pendingUp{};
};

class cDrivingPlatform : public cGamePlatformFactory {
public:
    explicit cDrivingPlatform(std::string language) : m_language(std::move(language)) {}
    cAPI* CreateWindow(int) override { return new cDrivingWindow(m_language, results); }
    RoadResults results;

private:
    std::string m_language;
};

const bool g_videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;

class EntryRoadWindowTest : public TestKit::GameDirFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        GameDirFixture::SetUp();
        ASSERT_TRUE(g_videoHeld) << SDL_GetError();
        for (const char* name : {"ResourceFiles", "Events", "Stages"}) {
            // The fixture may have linked some already.
            if (fs::exists(fs::path(WYRM_GAME_DIR) / name) && !fs::exists(dir.Path() / name)) {
                fs::create_directory_symlink(fs::path(WYRM_GAME_DIR) / name, dir.Path() / name);
            }
        }
        PcConfig() = PcConfigData();
        PcConfigData config;
        config.windowed = 1;
        config.width = kWidth;
        config.height = kHeight;
        ASSERT_TRUE(WritePcConfig(config, kPcConfigPath));
        cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
        std::uint8_t language = 0, music = 0, effects = 0;
        ASSERT_TRUE(game.LoadConfig(language, music, effects));
        ASSERT_TRUE(game.SaveConfig(std::string(GetParam()) == "ja" ? 3 : 2, 0, 0));
        DB::SetPasswordHashCost(DB::MinimumPasswordHashCost());
    }
};

TEST_P(EntryRoadWindowTest, StartToANewAccountWithTheMouseAndKeys)
{
    cDrivingPlatform platform(GetParam());
    EXPECT_EQ(RunGame({"wyrmhollow"}, platform), 0);
    EXPECT_EQ(platform.results.failure, "");
    EXPECT_EQ(platform.results.pictures.size(), 5u);
    EXPECT_EQ(platform.results.nameTyped, std::string(GetParam()) == "ja" ? u"ミナト" : u"Wren");
    EXPECT_TRUE(platform.results.refusalSaid) << "the name window says the emoji cannot be used";
    for (const std::string& fault : platform.results.faults) {
        ADD_FAILURE() << fault;
    }

    // The account is in the user database; the settings keep its name only.
    cSQLite user;
    ASSERT_TRUE(user.Open(dir.File("DB/user.db"), cSQL::kReadOnly));
    cSQLStatement count;
    ASSERT_TRUE(user.Prepare("select count(*) from user_info;", count));
    ASSERT_EQ(count.Step(), cSQLStatement::kRow);
    EXPECT_EQ(count.ColumnInt(0), 1);
    std::ifstream in(dir.File("DB/config.eca"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Four bytes, the name's length and units, then a password length of 0.
    const std::size_t units = std::string(GetParam()) == "ja" ? 3 : 4;
    ASSERT_EQ(bytes.size(), 4 + 4 + 2 * units + 4);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0')) << "no password";
}

INSTANTIATE_TEST_SUITE_P(Languages, EntryRoadWindowTest, ::testing::Values("en", "ja"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace Lumra
