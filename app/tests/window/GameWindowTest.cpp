// The game in a real window (run under xvfb-run): it starts, opens its
// window, runs frames and ends with 0 when the window is asked to close. The
// pictures it sees are kept beside the program for looking at.
#include "app/GameClient.h"
#include "app/GamePlatform.h"
#include "app/LogicalResolution.h"
#include "app/Startup.h"
#include "app/TestApp.h"
#include "framework/LogFile.h"
#include "framework/PcConfig.h"
#include "framework/UserDatabaseFile.h"
#include "platform/GLSurface.h"
#include "platform/SmallestWindow.h"
#include "platform/sdl/ConfigDialogView.h"
#include "platform/sdl/SdlConfigDialog.h"
#include "platform/sdl/SdlWindow.h"
#include "graphics/Image.h"
#include "graphics/PngFile.h"
#include "graphics/VertexBuffer.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "ui/ScreenBox.h"
#include "platform/sdl/Snapshot.h"

#include "../GameDirFixture.h"
#include "FrameCheck.h"
#include "gamedata/GameManager.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "client/core/GameStateManager.h"
#include "gamedata/ScreenIds.h"
#include "ui/StaticText.h"
#include "ui/UIManager.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

const std::filesystem::path g_pictures = std::filesystem::current_path();

bool WritePicture(const char* name, int w, int h, std::vector<std::uint32_t> pixels)
{
    return !pixels.empty() &&
           WritePngFile((g_pictures / name).string(),
                        ArgbImage{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), std::move(pixels)});
}

// A window without GL (the configuration dialog) keeps its picture in its surface.
bool Snapshot(SDL_Window* window, const char* name)
{
    int w = 0, h = 0;
    auto pixels = ReadWindowSurface(window, w, h);
    return WritePicture(name, w, h, std::move(pixels));
}

using ReadBufferFn = void (*)(unsigned int);
using ReadPixelsFn = void (*)(int, int, int, int, unsigned int, unsigned int, void*);

// The game draws with GL: its picture is the back buffer, which still holds
// the frame presented last (Mesa keeps it across the swap), rows bottom up.
bool GlSnapshot(cGLSurface& gl, const char* name)
{
    int w = 0, h = 0;
    gl.GetDrawableSize(w, h);
    auto readBuffer = reinterpret_cast<ReadBufferFn>(gl.GetProcAddress("glReadBuffer"));
    auto readPixels = reinterpret_cast<ReadPixelsFn>(gl.GetProcAddress("glReadPixels"));
    if (w <= 0 || h <= 0 || readBuffer == nullptr || readPixels == nullptr) {
        return false;
    }
    std::vector<std::uint32_t> rows(std::size_t(w) * std::size_t(h));
    readBuffer(0x0405); // GL_BACK
    readPixels(0, 0, w, h, 0x80E1 /* GL_BGRA */, 0x8367 /* GL_UNSIGNED_INT_8_8_8_8_REV */, rows.data());
    std::vector<std::uint32_t> pixels(rows.size());
    for (int y = 0; y < h; ++y) {
        std::copy_n(rows.begin() + std::ptrdiff_t(h - 1 - y) * w, w, pixels.begin() + std::ptrdiff_t(y) * w);
    }
    return WritePicture(name, w, h, std::move(pixels));
}

void PushClose(std::uint32_t windowId)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

// A click: the release `heldMs` after the press, as a hand makes one.
void PushClick(std::uint32_t windowId, int x, int y, std::uint32_t heldMs = 0)
{
    for (const bool down : {true, false}) {
        if (!down && heldMs > 0) {
            SDL_Delay(heldMs);
        }
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// The window as the game asks for it from the settings: full screen unless
// windowed, GL for the GL renderer so that the picture is the game's.
cSdlAPI::Options GameWindowTestOptions(int rendererKind)
{
    cSdlAPI::Options options;
    options.fullScreen = PcConfig().windowed != 1;
    options.gl = rendererKind == kGLRendererKind;
    return options;
}

// The game's window, asked to close (as by its close box) after a number of
// frames.
class cClosingWindow : public cSdlAPI {
public:
    cClosingWindow(Options options, int frames) : cSdlAPI(options), m_frames(frames) {}
    bool Pump() override
    {
        const bool running = cSdlAPI::Pump();
        if (running) {
            ++pumps;
            cGLSurface* gl = GetGLSurface();
            // The picture's frame is read by the checks of every GL screenshot.
            const std::string shot = std::filesystem::path(snapshotName).stem().string() +
                                     (cSingleTone<cGameManager>::GetInstance()->m_languageId == 3 ? "_ja" : "_en");
            if (gl != nullptr && pumps + 1 == m_frames / 2) {
                m_check.Arm(shot);
            }
            if (pumps == m_frames / 2) {
                std::uint32_t w = 0, h = 0;
                GetClientSize(w, h);
                clientWidth = w;
                clientHeight = h;
                snapshot = gl != nullptr ? GlSnapshot(*gl, snapshotName) : Snapshot(NativeWindow(), snapshotName);
                if (m_check.Armed()) {
                    for (const std::string& fault : m_check.Faults()) {
                        faults.push_back(shot + ": " + fault);
                    }
                }
            }
            if (pumps == m_frames) {
                PushClose(WindowId());
            }
        }
        return running;
    }
    static inline const char* snapshotName = "game_window.png";
    static inline int pumps = 0;
    static inline bool snapshot = false;
    static inline std::uint32_t clientWidth = 0;
    static inline std::uint32_t clientHeight = 0;
    static inline std::vector<std::string> faults;

private:
    int m_frames;
    TestKit::cFrameCheck m_check;
};

class cWindowTestPlatform : public cGamePlatformFactory {
public:
    cAPI* CreateWindow(int rendererKind) override
    {
        return new cClosingWindow(GameWindowTestOptions(rendererKind), 60);
    }
    cConfigDialog* CreateConfigDialog() override
    {
        cSdlConfigDialog* dialog = MakeGameConfigDialog();
        // First picture: look at it, tick Windowed; second: Play.
        dialog->afterPaint = [this](SDL_Window* window, const cConfigDialogView& view) {
            ++dialogPaints;
            int x = 0, y = 0;
            if (dialogPaints == 1) {
                dialogSnapshot = Snapshot(window, "config_dialog_window.png");
                view.PointOf("windowed", x, y);
            } else {
                view.PointOf("play", x, y);
            }
            PushClick(SDL_GetWindowID(window), x, y);
        };
        return dialog;
    }
    int dialogPaints = 0;
    bool dialogSnapshot = false;
};

// Keeps SDL's video (and the X11 libraries it loads) until the process ends,
// so the leak checker can still name the libraries that keep a few bytes.
const bool g_videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;

class GameWindowTest : public TestKit::GameDirFixture {
protected:
    void SetUp() override
    {
        GameDirFixture::SetUp();
        ASSERT_TRUE(g_videoHeld) << SDL_GetError();
        cClosingWindow::pumps = 0;
        cClosingWindow::faults.clear();
        PcConfig() = PcConfigData();
    }
    // One turn of the game's loop: the window's events, an update and a
    // render; false once the window has closed.
    static bool LoopFrame(cSdlAPI& window, cTestApp& app)
    {
        if (!window.Pump()) {
            return false;
        }
        app.Update();
        app.Render();
        return true;
    }
    // The display settings the next start reads from the game directory.
    static void WriteDisplaySettings(std::uint8_t windowed, std::int32_t width, std::int32_t height)
    {
        PcConfigData config;
        config.windowed = windowed;
        config.width = width;
        config.height = height;
        ASSERT_TRUE(WritePcConfig(config, kPcConfigPath));
    }
    // A windowed start on the user database, vertical sync as given.
    static void StartWindowed(std::uint8_t verticalSync)
    {
        ASSERT_TRUE(EnsureUserDatabase());
        PcConfig().windowed = 1;
        PcConfig().verticalSync = verticalSync;
    }
};

TEST_F(GameWindowTest, RunsSixtyFramesAndEndsWithZeroWhenAskedToClose)
{
    ASSERT_NO_FATAL_FAILURE(WriteDisplaySettings(1, 1024, 700));
    cWindowTestPlatform platform;
    EXPECT_EQ(RunGame({"wyrmhollow"}, platform), 0);
    EXPECT_EQ(cClosingWindow::pumps, 60);
    EXPECT_TRUE(cClosingWindow::snapshot);
    EXPECT_EQ(cClosingWindow::faults, std::vector<std::string>());
    // The settings' width; their height, below the smallest the game takes,
    // grows to it.
    EXPECT_EQ(cClosingWindow::clientWidth, 1024u);
    EXPECT_EQ(cClosingWindow::clientHeight, kSmallestWindowHeight);
}

TEST_F(GameWindowTest, ConfigurationDialogThenTheGame)
{
    cWindowTestPlatform platform;
    cClosingWindow::snapshotName = "game_window_after_dialog.png";
    EXPECT_EQ(RunGame({"wyrmhollow", "CFG"}, platform), 0);
    EXPECT_TRUE(platform.dialogSnapshot);
    EXPECT_GE(platform.dialogPaints, 2);
    PcConfigData file;
    ASSERT_TRUE(ReadPcConfig(file, kPcConfigPath));
    EXPECT_EQ(file.windowed, 1); // ticked in the dialog, then Play
    EXPECT_EQ(cClosingWindow::pumps, 60);
    EXPECT_EQ(cClosingWindow::faults, std::vector<std::string>());
}

// The dialog a player meets at a start with "cfg": each picture's language
// is kept, and the controls of `clicks` are clicked one a picture (a press,
// the release 150 ms later), then Exit.
class cDialogLanguagePlatform : public cGamePlatformFactory {
public:
    explicit cDialogLanguagePlatform(std::vector<std::string> clicks, const char* picture)
        : m_clicks(std::move(clicks)), m_picture(picture)
    {
    }
    cConfigDialog* CreateConfigDialog() override
    {
        cSdlConfigDialog* dialog = MakeGameConfigDialog();
        dialog->afterPaint = [this](SDL_Window* window, const cConfigDialogView& view) {
            shown.push_back(view.ShownLanguage());
            // A picture drawn again (the window exposed) while a click waits
            // clicks nothing more.
            if (SDL_HasEvent(SDL_MOUSEBUTTONDOWN)) {
                return;
            }
            const std::string control = m_next < m_clicks.size() ? m_clicks[m_next++] : "exit";
            if (control == "exit") {
                pictured = Snapshot(window, m_picture);
            }
            int x = 0, y = 0;
            if (!view.PointOf(control, x, y) || shown.size() > 20) {
                PushClose(SDL_GetWindowID(window));
                return;
            }
            PushClick(SDL_GetWindowID(window), x, y, 150);
        };
        return dialog;
    }
    std::vector<int> shown; // 0 English, 1 Japanese, a picture each
    bool pictured = false;

private:
    std::vector<std::string> m_clicks;
    std::size_t m_next = 0;
    const char* m_picture;
};

// The dialog speaks the language the game last saved, and the one chosen in
// its own list at once; it reads its faces before the game data is open,
// with no failure on the way.
TEST_F(GameWindowTest, ConfigurationDialogSpeaksTheLanguageSavedOrChosenInIt)
{
    const struct {
        const char* name;
        std::uint8_t saved; // the settings' language byte, as the options window saves it
        std::vector<std::string> clicks;
        int first, last; // the language of the first picture and of the last
    } cases[] = {
        {"config_dialog_window_ja.png", 3, {}, 1, 1},
        {"config_dialog_window_chosen_ja.png", 2, {"language", "item 1"}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
        std::uint8_t language = 0, music = 0, effects = 0;
        ASSERT_TRUE(game.LoadConfig(language, music, effects));
        ASSERT_TRUE(game.SaveConfig(c.saved, music, effects));
        std::vector<std::string> failures;
        {
            const cLogSinkScope sink([&](int level, const std::u16string& line) {
                if (level == kLogFail) {
                    failures.push_back(ToUtf8(line));
                }
            });
            cDialogLanguagePlatform platform(c.clicks, c.name);
            EXPECT_EQ(RunGame({"wyrmhollow", "cfg"}, platform), 0);
            ASSERT_FALSE(platform.shown.empty());
            EXPECT_EQ(platform.shown.front(), c.first);
            EXPECT_EQ(platform.shown.back(), c.last);
            EXPECT_TRUE(platform.pictured);
        }
        EXPECT_EQ(failures, std::vector<std::string>());
        TestKit::ResetSingletons();
    }
}

// The label the window tests' frame checks read: "Unreadable" in `ink` on
// the plate's picture at (100,100), over everything; `made` says whether it was.
std::unique_ptr<cStaticText> LabelOnPlate(cUIManager& ui, const std::string& plate, std::uint32_t ink, bool& made)
{
    auto label = std::make_unique<cStaticText>();
    // The cream is the ground of its text.
    label->SetPlate(true);
    made = label->Create(ui.GetRenderer(), 240, 40) && label->AddImageFile(FromUtf8(plate)) &&
           label->LoadFont(WYRM_GAME_DIR "/ResourceFiles/Fonts/DejaVuSans.ttf", 20) &&
           label->DrawTextW(12, 8, u"Unreadable", ink, true, true);
    label->SetPosition(100, 100);
    label->SetDepth(1 << 20);
    return label;
}

// The start screen with a label of the test's own queued into each frame,
// white ink on a cream plate: the frame it shows is read by the checks of
// every GL screenshot, which must name the label a player cannot read. When
// `freed`, the label is queued in the watched frame only and deleted right
// after it, before the next pump, as a closing box goes.
class cUnreadableLabelWindow : public cSdlAPI {
public:
    cUnreadableLabelWindow(Options options, std::string plate, bool freed, std::vector<std::string>& faults)
        : cSdlAPI(options), m_plate(std::move(plate)), m_freed(freed), m_faults(faults)
    {
    }
    bool Pump() override
    {
        if (m_freed && m_check.Armed()) {
            m_label.reset();
            m_made = false;
        }
        const bool running = cSdlAPI::Pump();
        if (!running) {
            return false;
        }
        ++m_pumps;
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        const cGameStateManager& manager = *cSingleTone<cGameStateManager>::GetInstance();
        if (!m_made && !m_done && ui.GetRenderer() != nullptr) {
            m_label = LabelOnPlate(ui, m_plate, 0xFFFFFFFFu, m_made);
        }
        const bool settled = manager.CurrentId() == kStateStart && manager.IsSettled();
        if (m_check.Armed()) {
            m_faults = m_check.Faults();
            Done();
        } else if (m_made && settled && m_pumps > 20) {
            m_check.Arm("unreadable_label_en");
        } else if (m_pumps > 600) {
            Done();
        }
        if (m_made && !m_done && (!m_freed || m_check.Armed())) {
            ui.AddToQueue(m_label.get());
        }
        return true;
    }

private:
    // The label goes with the frame it was queued in, before the renderer.
    void Done()
    {
        m_made = false;
        m_done = true;
        m_label.reset();
        PushClose(WindowId());
    }

    std::string m_plate;
    bool m_freed;
    std::vector<std::string>& m_faults;
    std::unique_ptr<cStaticText> m_label;
    TestKit::cFrameCheck m_check;
    bool m_made = false;
    bool m_done = false;
    int m_pumps = 0;
};

class cUnreadableLabelPlatform : public cGamePlatformFactory {
public:
    cUnreadableLabelPlatform(std::string plate, bool freed) : m_plate(std::move(plate)), m_freed(freed) {}
    cAPI* CreateWindow(int rendererKind) override
    {
        return new cUnreadableLabelWindow(GameWindowTestOptions(rendererKind), m_plate, m_freed, faults);
    }
    // What the checks found in the frame they read.
    std::vector<std::string> faults;

private:
    std::string m_plate;
    bool m_freed;
};

// The faults the checks find in the window's frame with the unreadable label.
std::vector<std::string> UnreadableLabelFaults(const TestKit::cTempDir& dir, bool freed)
{
    // The plate as large as the label: a label takes its picture's size.
    ArgbImage cream{240, 40, std::vector<std::uint32_t>(240 * 40, 0xFFF7EBD3u)};
    EXPECT_TRUE(WritePngFile(dir.File("cream.png"), cream));
    cUnreadableLabelPlatform platform(dir.File("cream.png"), freed);
    EXPECT_EQ(RunGame({"wyrmhollow"}, platform), 0);
    return platform.faults;
}

bool NamesTheUnreadableLabel(const std::vector<std::string>& faults)
{
    return std::any_of(faults.begin(), faults.end(), [](const std::string& fault) {
        return fault.find("at (100,100)") != std::string::npos && fault.find("its ink reads") != std::string::npos;
    });
}

TEST_F(GameWindowTest, AnUnreadableLabelInTheWindowsFrameIsNamedByTheScreenshotChecks)
{
    ASSERT_NO_FATAL_FAILURE(WriteDisplaySettings(1, 1280, 960));
    const std::vector<std::string> faults = UnreadableLabelFaults(dir, false);
    EXPECT_TRUE(NamesTheUnreadableLabel(faults)) << ::testing::PrintToString(faults);
}

// The frame is read as it is shown: a box the game frees straight after the
// frame that drew it is still read, whole, by the checks.
TEST_F(GameWindowTest, ALabelFreedStraightAfterItsFrameIsStillNamedByTheScreenshotChecks)
{
    ASSERT_NO_FATAL_FAILURE(WriteDisplaySettings(1, 1280, 960));
    const std::vector<std::string> faults = UnreadableLabelFaults(dir, true);
    EXPECT_TRUE(NamesTheUnreadableLabel(faults)) << ::testing::PrintToString(faults);
}

// A label on a cream plate in the game's own frames, read by the checks of
// every frame the window shows, between two frames kept as pictures. As
// `kFewFrames`, an unreadable (white) label is queued only for a few frames
// between the two pictures; as `kTextTurns`, a readable (dark) label stands
// in every frame and, halfway, its text alone is drawn again in white.
enum class FollowedLabel { kFewFrames, kTextTurns };

struct FollowedFaults {
    // The two pictures' faults, and those of the frames between them.
    std::vector<std::string> before, after;
    std::vector<TestKit::cFrameCheck::BetweenFault> between;
    TestKit::cFrameCheck::Counts counts;
};

class cFollowedLabelWindow : public cSdlAPI {
public:
    cFollowedLabelWindow(Options options, std::string plate, FollowedLabel kind, FollowedFaults& faults)
        : cSdlAPI(options), m_plate(std::move(plate)), m_kind(kind), m_faults(faults)
    {
    }
    bool Pump() override
    {
        const bool running = cSdlAPI::Pump();
        if (!running) {
            return false;
        }
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        const cGameStateManager& manager = *cSingleTone<cGameStateManager>::GetInstance();
        if (m_check.Armed()) {
            (m_step == 1 ? m_faults.before : m_faults.after) = m_check.Faults();
        }
        if (!m_made && !m_done && ui.GetRenderer() != nullptr) {
            m_label = LabelOnPlate(ui, m_plate, Ink(), m_made);
        }
        if (m_made && !m_done && manager.CurrentId() == kStateStart && manager.IsSettled()) {
            ++m_settled;
        }
        // Settled: a picture, ten frames, a picture, and the end.
        if (m_settled == 10 && m_step == 0) {
            m_check.Follow("followed_label_between_en");
            m_check.Arm("followed_label_before_en");
            m_step = 1;
        } else if (m_settled == 21 && m_step == 1) {
            m_check.Arm("followed_label_after_en");
            m_step = 2;
        } else if ((m_settled == 23 && m_step == 2) || ++m_pumps > 900) {
            Done();
        }
        if (m_kind == FollowedLabel::kTextTurns && m_settled == 15 && !m_turned) {
            m_turned = m_label->DrawTextW(12, 8, u"Unreadable", 0xFFFFFFFFu, true, true);
        }
        const bool shown = m_kind == FollowedLabel::kTextTurns ? m_step >= 1 : m_settled >= 14 && m_settled < 17;
        if (m_made && !m_done && shown) {
            ui.AddToQueue(m_label.get());
        }
        return true;
    }

private:
    std::uint32_t Ink() const { return m_kind == FollowedLabel::kTextTurns ? 0xFF202020u : 0xFFFFFFFFu; }
    // The label goes with the frame it was queued in, before the renderer.
    void Done()
    {
        m_check.Stop();
        m_faults.between = m_check.BetweenFaults();
        m_faults.counts = m_check.FrameCounts();
        m_made = false;
        m_done = true;
        m_label.reset();
        PushClose(WindowId());
    }

    std::string m_plate;
    FollowedLabel m_kind;
    FollowedFaults& m_faults;
    std::unique_ptr<cStaticText> m_label;
    TestKit::cFrameCheck m_check;
    bool m_made = false;
    bool m_done = false;
    bool m_turned = false;
    int m_step = 0;
    int m_settled = 0;
    int m_pumps = 0;
};

class cFollowedLabelPlatform : public cGamePlatformFactory {
public:
    cFollowedLabelPlatform(std::string plate, FollowedLabel kind) : m_plate(std::move(plate)), m_kind(kind) {}
    cAPI* CreateWindow(int rendererKind) override
    {
        return new cFollowedLabelWindow(GameWindowTestOptions(rendererKind), m_plate, m_kind, faults);
    }
    FollowedFaults faults;

private:
    std::string m_plate;
    FollowedLabel m_kind;
};

FollowedFaults FollowedLabelFaults(const TestKit::cTempDir& dir, FollowedLabel kind)
{
    ArgbImage cream{240, 40, std::vector<std::uint32_t>(240 * 40, 0xFFF7EBD3u)};
    EXPECT_TRUE(WritePngFile(dir.File("cream.png"), cream));
    cFollowedLabelPlatform platform(dir.File("cream.png"), kind);
    EXPECT_EQ(RunGame({"wyrmhollow"}, platform), 0);
    return platform.faults;
}

bool NamesTheUnreadableLabelBetween(const std::vector<TestKit::cFrameCheck::BetweenFault>& faults)
{
    return std::any_of(faults.begin(), faults.end(), [](const TestKit::cFrameCheck::BetweenFault& fault) {
        return fault.line.rfind("followed_label_between_en: label 240x40 at (100,100)", 0) == 0 &&
               fault.line.find("its ink reads") != std::string::npos && fault.frame > 0;
    });
}

std::string FollowedFaultsSaid(const FollowedFaults& faults)
{
    std::string said = "before " + ::testing::PrintToString(faults.before) + ", after " +
                       ::testing::PrintToString(faults.after) + ", between:";
    for (const TestKit::cFrameCheck::BetweenFault& fault : faults.between) {
        said += " [frame " + std::to_string(fault.frame) + "] " + fault.line;
    }
    return said + "; frames " + std::to_string(faults.counts.frames) + ", read " + std::to_string(faults.counts.read) +
           ", as read before " + std::to_string(faults.counts.same);
}

// The checks read every frame the window shows, not only those kept as
// pictures: a label a player cannot read, shown for a few frames between
// two pictures, is named, by the frames' own name and not a picture's.
TEST_F(GameWindowTest, AnUnreadableLabelShownOnlyBetweenTwoPicturesIsNamedByTheChecksOfEveryFrame)
{
    ASSERT_NO_FATAL_FAILURE(WriteDisplaySettings(1, 1280, 960));
    const FollowedFaults faults = FollowedLabelFaults(dir, FollowedLabel::kFewFrames);
    EXPECT_TRUE(faults.before.empty()) << FollowedFaultsSaid(faults);
    EXPECT_TRUE(faults.after.empty()) << FollowedFaultsSaid(faults);
    EXPECT_TRUE(NamesTheUnreadableLabelBetween(faults.between)) << FollowedFaultsSaid(faults);
    EXPECT_GE(faults.counts.frames, 10u) << FollowedFaultsSaid(faults);
}

// A frame that differs from the one read before by one text only (the
// label's text drawn again in another ink, its place, plate and screen
// the same) is read again, not taken for the frame before.
TEST_F(GameWindowTest, AFrameWhoseOneTextChangesIsReadAgainByTheChecksOfEveryFrame)
{
    ASSERT_NO_FATAL_FAILURE(WriteDisplaySettings(1, 1280, 960));
    const FollowedFaults faults = FollowedLabelFaults(dir, FollowedLabel::kTextTurns);
    EXPECT_TRUE(faults.before.empty()) << FollowedFaultsSaid(faults);
    EXPECT_TRUE(NamesTheUnreadableLabelBetween(faults.between)) << FollowedFaultsSaid(faults);
    EXPECT_FALSE(faults.after.empty()) << FollowedFaultsSaid(faults);
}

TEST_F(GameWindowTest, GlWindowCarriesAnOpenGL33CoreContext)
{
    cSdlAPI window({true, false, false});
    ASSERT_TRUE(window.Create(800, 600));
    EXPECT_EQ(window.SetWindowSize(800, 600), 1);
    cGLSurface* gl = window.GetGLSurface();
    ASSERT_NE(gl, nullptr);
    EXPECT_TRUE(gl->MakeCurrent());
    int major = 0, minor = 0, profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    // Asked for 800 x 600, the window opens at the smallest size the game
    // takes, where its smallest text is still read.
    int w = 0, h = 0;
    gl->GetDrawableSize(w, h);
    EXPECT_EQ(w, int(kSmallestWindowWidth));
    EXPECT_EQ(h, int(kSmallestWindowHeight));
    EXPECT_NE(gl->GetProcAddress("glClear"), nullptr);
    gl->SetSwapInterval(0);
    ASSERT_TRUE(window.Pump());
    gl->SwapBuffers();
    EXPECT_EQ(window.Release(), 0);
    EXPECT_EQ(window.GetGLSurface(), nullptr);
}

// The logical screen as a test picture: green, a red band along its first
// rows and a blue mark around kMark.
class cPictureClient : public cGameClient {
public:
    static constexpr float kBand = 12.0f;
    static constexpr float kMarkX = 1000.0f, kMarkY = 700.0f;

    bool Init(cApplication& app) override
    {
        m_renderer = dynamic_cast<cRenderer*>(app.Renderer());
        return m_renderer != nullptr;
    }
    void Update() override {}
    bool Render() override
    {
        const float w = float(LogicalScreenSize().width), h = float(LogicalScreenSize().height);
        m_renderer->SetLighting(false);
        m_renderer->SetDepthTest(false);
        m_renderer->SetCullMode(kCullNone);
        m_renderer->SetAlphaBlend(true);
        const bool ground = !small ? Rect(0, 0, w, h, 0xFF20A040u) : true;
        return ground && Rect(0, 0, w, kBand, 0xFFE02020u) && Rect(kMarkX - 24, kMarkY - 24, 48, 48, 0xFF2040E0u);
    }
    // Only the band and the mark: a frame that costs little even in a
    // software rasteriser.
    bool small = false;
    bool Release() override { return true; }
    int OnPacket(cStdPacket&) override { return 1; }

private:
    // Pixels of the logical screen, no texture.
    bool Rect(float x, float y, float w, float h, std::uint32_t argb)
    {
        struct Vertex {
            float x, y, z, rhw;
            std::uint32_t color;
        };
        const Vertex quad[4] = {
            {x, y, 0, 1, argb}, {x + w, y, 0, 1, argb}, {x, y + h, 0, 1, argb}, {x + w, y + h, 0, 1, argb}};
        const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        cVertexBuffer* vb = nullptr;
        cIndexBuffer* ib = nullptr;
        if (!m_renderer->CreateVertexBuffer(&vb, sizeof(Vertex), 4, 0x044, kBufferSystem) ||
            !m_renderer->CreateIndexBuffer(&ib, 2, 6, kIndex16, kBufferSystem)) {
            return false;
        }
        std::unique_ptr<cVertexBuffer> vertices(vb);
        std::unique_ptr<cIndexBuffer> indexes(ib);
        const bool ok = vb->Fill(quad, sizeof(Vertex), 4) && ib->Fill(indices, 2, 6) && vb->Bind() && ib->Bind();
        if (ok) {
            m_renderer->DrawIndexed(kPrimTriangleList, 4, 2);
        }
        vb->Unbind();
        ib->Unbind();
        return ok;
    }

    cRenderer* m_renderer = nullptr;
};

// The game's GL renderer keeping the finished frame (the back buffer just
// before it is shown).
class cKeepingRenderer : public cGLRenderer {
public:
    using cGLRenderer::cGLRenderer;
    bool Present() override
    {
        if (!keep) {
            return cGLRenderer::Present();
        }
        cRenderTarget* current = nullptr;
        GetCurrentRenderTarget(&current);
        frame.width = Width();
        frame.height = Height();
        frame.pixels.clear();
        ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(current), 0, 0, Width(), Height(), frame.pixels);
        return cGLRenderer::Present();
    }
    ArgbImage frame;
    bool keep = true;
};

class cKeepingPlatform : public cGamePlatformFactory {
public:
    cRenderHook* CreateRenderer(int kind, cAPI& window) override
    {
        if (kind != kGLRendererKind || window.GetGLSurface() == nullptr) {
            return nullptr;
        }
        return renderer = new cKeepingRenderer(window.GetGLSurface(), nullptr);
    }
    cKeepingRenderer* renderer = nullptr;
};

bool Dark(std::uint32_t argb)
{
    return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF) < 40;
}

// The first and last lit pixel along a line of `count` pixels read by `at`;
// first stays `count` when none is lit.
struct LitSpan {
    std::uint32_t first, last;
};

template <class ReadPixel> LitSpan FindLitSpan(std::uint32_t count, ReadPixel at)
{
    LitSpan span{count, 0};
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!Dark(at(i))) {
            span.first = std::min(span.first, i);
            span.last = i;
        }
    }
    return span;
}

// The window as the player makes it: 1280 x 800, then smaller and then wider
// than the screen it shows, then smaller than the game takes (900 x 500),
// which leaves it at the smallest size. Each time the picture's first row is
// where the letterbox puts it, the whole screen is inside the window, and a
// click on the mark reaches the game on the mark.
TEST_F(GameWindowTest, ResizedWindowShowsTheWholeScreenAndClicksLandOnIt)
{
    ASSERT_NO_FATAL_FAILURE(StartWindowed(0));
    cKeepingPlatform platform;
    cPictureClient client;
    cTestApp app(platform, &client);
    ASSERT_TRUE(app.Create(kGLRendererKind, 1280, 800)) << app.CreateFailure();
    ASSERT_NE(platform.renderer, nullptr);
    auto* window = dynamic_cast<cSdlAPI*>(app.Window());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(LogicalScreenSize().width, 1280u);
    ASSERT_EQ(LogicalScreenSize().height, 960u);

    auto frame = [&] { return LoopFrame(*window, app); };
    struct Size {
        int width, height;
    };
    constexpr Size kSmallest{int(kSmallestWindowWidth), int(kSmallestWindowHeight)};
    const struct {
        Size asked, size;
    } sizes[] = {{{1280, 800}, {1280, 800}},
                 {{1000, 900}, {1000, 900}},
                 {{1600, 720}, {1600, 720}},
                 {{900, 500}, kSmallest},
                 {{1600, 600}, {1600, kSmallest.height}}};
    for (const auto& [asked, size] : sizes) {
        const std::string name = std::to_string(asked.width) + "x" + std::to_string(asked.height);
        SCOPED_TRACE(name);
        SDL_SetWindowSize(window->NativeWindow(), asked.width, asked.height);
        std::uint32_t w = 0, h = 0;
        for (int i = 0; i < 300 && (w != std::uint32_t(size.width) || h != std::uint32_t(size.height)); ++i) {
            ASSERT_TRUE(frame());
            window->GetClientSize(w, h);
        }
        ASSERT_TRUE(frame()); // one more: the picture of the new size
        const ArgbImage& shot = platform.renderer->frame;
        ASSERT_EQ(shot.width, std::uint32_t(size.width));
        ASSERT_EQ(shot.height, std::uint32_t(size.height));
        ASSERT_EQ(shot.pixels.size(), std::size_t(shot.width) * shot.height);
        EXPECT_TRUE(WritePicture(("resized_window_" + name + ".png").c_str(), size.width, size.height, shot.pixels));

        const ScreenFit fit = FitScreen(1280, 960, shot.width, shot.height);
        EXPECT_EQ(app.Fit().x, fit.x);
        EXPECT_EQ(app.Fit().y, fit.y);
        // Down the middle: bar, the red first rows, green, bar.
        const std::uint32_t middle = std::uint32_t(fit.x) + fit.drawWidth / 2;
        const auto [first, last] = FindLitSpan(shot.height, [&](std::uint32_t y) { return shot.At(middle, y); });
        EXPECT_NEAR(double(first), double(fit.y), 1.0);
        EXPECT_NEAR(double(last), double(fit.y) + double(fit.drawHeight) - 1.0, 1.0);
        ASSERT_LT(first, shot.height);
        const std::uint32_t top = shot.At(middle, first + 1);
        EXPECT_GT((top >> 16) & 0xFF, 0xA0u) << std::hex << top; // red
        EXPECT_LT((top >> 8) & 0xFF, 0x60u) << std::hex << top;
        // Across, below the middle: bar, green, bar.
        const std::uint32_t row = std::uint32_t(fit.y) + fit.drawHeight / 4;
        const auto [left, right] = FindLitSpan(shot.width, [&](std::uint32_t x) { return shot.At(x, row); });
        EXPECT_NEAR(double(left), double(fit.x), 1.0);
        EXPECT_NEAR(double(right), double(fit.x) + double(fit.drawWidth) - 1.0, 1.0);

        // The mark as drawn, clicked there.
        const int markX = fit.x + int(std::lround(cPictureClient::kMarkX * fit.scale));
        const int markY = fit.y + int(std::lround(cPictureClient::kMarkY * fit.scale));
        const std::uint32_t mark = shot.At(std::uint32_t(markX), std::uint32_t(markY));
        EXPECT_GT(mark & 0xFF, 0xA0u) << std::hex << mark; // blue
        EXPECT_LT((mark >> 16) & 0xFF, 0x60u) << std::hex << mark;
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = window->WindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = markX;
        e.button.y = markY;
        SDL_PushEvent(&e);
        ASSERT_TRUE(frame());
        EXPECT_EQ(app.MouseEvent().code, kMouseLeftPressed);
        EXPECT_NEAR(app.MouseEvent().x, cPictureClient::kMarkX, 1.0);
        EXPECT_NEAR(app.MouseEvent().y, cPictureClient::kMarkY, 1.0);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        ASSERT_TRUE(frame());
    }
    app.Release();
}

// What the window showed frame by frame while the game started.
struct FirstFrameLog {
    // Each pump: whether the window was shown and how many frames had been
    // presented before it.
    std::vector<std::pair<bool, int>> pumps;
    int presents = 0;
    bool shownAtFirstPresent = false;
    ArgbImage firstFrame;
};
FirstFrameLog g_firstFrames;

bool WindowShown(SDL_Window* window)
{
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

class cFirstFrameWindow : public cSdlAPI {
public:
    using cSdlAPI::cSdlAPI;
    bool Pump() override
    {
        g_firstFrames.pumps.emplace_back(WindowShown(NativeWindow()), g_firstFrames.presents);
        const bool running = cSdlAPI::Pump();
        if (running && g_firstFrames.pumps.size() == 8) {
            PushClose(WindowId());
        }
        return running;
    }
};

class cFirstFrameRenderer : public cKeepingRenderer {
public:
    cFirstFrameRenderer(cGLSurface* surface, cFirstFrameWindow& window)
        : cKeepingRenderer(surface, nullptr), m_window(window)
    {
    }
    bool Present() override
    {
        keep = g_firstFrames.presents == 0;
        if (keep) {
            g_firstFrames.shownAtFirstPresent = WindowShown(m_window.NativeWindow());
        }
        const bool presented = cKeepingRenderer::Present();
        if (keep) {
            g_firstFrames.firstFrame = frame;
        }
        ++g_firstFrames.presents;
        return presented;
    }

private:
    cFirstFrameWindow& m_window;
};

// The configuration dialog's Windowed and Play, the game's window and its
// renderer watched.
class cFirstFramePlatform : public cWindowTestPlatform {
public:
    cAPI* CreateWindow(int rendererKind) override
    {
        return window = new cFirstFrameWindow(GameWindowTestOptions(rendererKind));
    }
    cRenderHook* CreateRenderer(int kind, cAPI& target) override
    {
        if (kind != kGLRendererKind || target.GetGLSurface() == nullptr || window == nullptr) {
            return nullptr;
        }
        return new cFirstFrameRenderer(target.GetGLSurface(), *window);
    }
    cFirstFrameWindow* window = nullptr;
};

// A windowed start from the configuration dialog: the window stays hidden
// while the game loads and shows with its first frame.
TEST_F(GameWindowTest, AWindowedStartShowsWithItsFirstFrame)
{
    ASSERT_NO_FATAL_FAILURE(WriteDisplaySettings(0, 1024, 768));
    g_firstFrames = FirstFrameLog();
    cFirstFramePlatform platform;
    EXPECT_EQ(RunGame({"wyrmhollow", "cfg"}, platform), 0);
    EXPECT_EQ(PcConfig().windowed, 1) << "Windowed ticked in the dialog";
    const auto& pumps = g_firstFrames.pumps;
    ASSERT_GE(pumps.size(), 3u);
    EXPECT_EQ(pumps[0], std::make_pair(false, 0)) << "hidden until the first frame";
    EXPECT_TRUE(g_firstFrames.shownAtFirstPresent) << "shown for the first present";
    for (std::size_t i = 1; i < pumps.size(); ++i) {
        EXPECT_TRUE(pumps[i].first) << "pump " << i;
        EXPECT_GE(pumps[i].second, 1) << "pump " << i;
    }
    const ArgbImage& first = g_firstFrames.firstFrame;
    ASSERT_GT(first.width, 0u);
    ASSERT_EQ(first.pixels.size(), std::size_t(first.width) * first.height);
    EXPECT_TRUE(WritePicture("first_frame_windowed.png", int(first.width), int(first.height), first.pixels));
    // What showed first: the start screen as it begins to fade in (black
    // where the frame comes at once, as in the optimised build).
}

// The game's window carries the game's icon from the game directory.
TEST_F(GameWindowTest, WindowIconComesFromTheGameDirectory)
{
    const cSdlAPI::Options options = GameWindowOptions(kGLRendererKind);
    EXPECT_EQ(options.iconWidth, 64u);
    EXPECT_EQ(options.iconHeight, 64u);
    ASSERT_EQ(options.iconPixels.size(), 64u * 64u);
    // Drawn in the middle, clear at the corners.
    EXPECT_EQ(options.iconPixels[0] >> 24, 0u);
    EXPECT_EQ(options.iconPixels[32 * 64 + 32] >> 24, 0xFFu);
    cSdlAPI::Options none;
    EXPECT_FALSE(LoadWindowIcon("ResourceFiles/System/no_such_icon.lsf", none));
    EXPECT_TRUE(none.iconPixels.empty());
}

#if defined(__SANITIZE_ADDRESS__)
// Every allocation of the GL driver goes through the sanitizer's allocator:
// a frame costs more, the loop must still rest.
constexpr double kRestingCpu = 0.8;
#else
constexpr double kRestingCpu = 0.5;
#endif

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// With vertical sync on, a frame never comes sooner than the display's
// refresh, even where the swap does not wait for it (Xvfb): between frames
// that cost little the loop sleeps. (What a full screen costs on top is the
// rasteriser's: the town is measured on the road.)
TEST_F(GameWindowTest, VerticalSyncPacesTheLoopWhereTheSwapDoesNotWait)
{
    ASSERT_NO_FATAL_FAILURE(StartWindowed(1));
    cKeepingPlatform platform;
    cPictureClient client;
    client.small = true;
    cTestApp app(platform, &client);
    ASSERT_TRUE(app.Create(kGLRendererKind, 320, 240)) << app.CreateFailure();
    auto* window = dynamic_cast<cSdlAPI*>(app.Window());
    ASSERT_NE(window, nullptr);
    ASSERT_GT(window->PaceIntervalMs(), 0.0);
    ASSERT_NE(platform.renderer, nullptr);
    platform.renderer->keep = false;
    auto frame = [&] { return LoopFrame(*window, app); };
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(frame());
    }
    const std::uint64_t start = SDL_GetTicks64();
    const double startCpu = ProcessCpuSeconds();
    int frames = 0;
    while (SDL_GetTicks64() - start < 2000) {
        ASSERT_TRUE(frame());
        ++frames;
    }
    const double seconds = double(SDL_GetTicks64() - start) / 1000.0;
    const double fps = double(frames) / seconds;
    const double cpu = (ProcessCpuSeconds() - startCpu) / seconds;
    std::printf("paced window: %.1f frames a second (display %d Hz, paced every %.2f ms), %.0f %% of a core\n", fps,
                window->RefreshRate(), window->PaceIntervalMs(), cpu * 100.0);
    EXPECT_LE(fps, 1000.0 / window->PaceIntervalMs() * 1.05 + 1.0);
    // Without the pacing the loop would run flat out: hundreds of frames, a
    // whole core.
    EXPECT_LT(cpu, kRestingCpu);
    app.Release();
}

} // namespace
} // namespace Lumra
