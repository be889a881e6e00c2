#pragma once
// The road through the game in its real window under Xvfb, driven by real X
// input (XTest): the driver that runs steps from inside the game's frames,
// the game's platform with the driven window, and the steps that take a new
// keeper from the start screen into the game, the town and the dragons.
// Shared by the window road's tests and the long-run window benchmark.
#include "FrameCheck.h"
#include "XTestInput.h"
#include "app/GamePlatform.h"
#include "app/ModalMessagePrompt.h"
#include "app/ModalQuestPopup.h"
#include "client/adventure/WorldMap.h"
#include "client/social/QuestPopup.h"
#include "client/town/TownState.h"
#include "app/Startup.h"
#include "client/core/ClientEvent.h"
#include "client/core/ClientEventManager.h"
#include "client/core/TutorialWnd.h"
#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Login.h"
#include "client/town/AssistantMenu.h"
#include "client/core/QuickDialog.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetMenu.h"
#include "client/pets/PetSelectView.h"
#include "client/town/TownState.h"
#include "framework/GameDatabases.h"
#include "framework/SQLite.h"
#include "server/session/BrisaleSession.h"
#include "server/user/BrisaleUser.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/TalkManager.h"
#include "framework/PcConfig.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "graphics/Image.h"
#include "graphics/PngFile.h"
#include "graphics/gl/GlRenderer.h"
#include "platform/GLSurface.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlWindow.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/MessageBox.h"
#include "ui/ResizingBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/ProgressBarSeen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/resource.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Lumra {
namespace Road {

namespace fs = std::filesystem;

// A step of the road: called once a frame until it answers true.
using Task = std::function<bool()>;

// Gives up on a step that has not finished in this long (the sanitizer build
// on a software renderer is slow, but not this slow).
constexpr std::uint64_t kStepTimeoutMs = 120000;
// How long a shot may wait for a frame that is not all one colour.
constexpr std::uint64_t kBlankFrameGraceMs = 5000;

// The game's GL renderer, keeping a copy of the finished frame when asked:
// the back buffer just before it is shown, as the player sees it.
class cCapturingRenderer : public cGLRenderer {
public:
    cCapturingRenderer(cGLSurface* surface, cSystemMessageBox* messages)
        : cGLRenderer(surface, messages), m_surface(surface)
    {
    }
    bool Present() override
    {
        if (m_wanted) {
            int w = 0, h = 0;
            m_surface->GetDrawableSize(w, h);
            GLint previous = 0;
            glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            std::vector<std::uint32_t> rows(std::size_t(w) * std::size_t(h));
            glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
            glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
            // GL's rows come bottom first.
            frame.width = std::uint32_t(w);
            frame.height = std::uint32_t(h);
            frame.pixels.resize(rows.size());
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    frame.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                        rows[std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)] | 0xFF000000u;
                }
            }
            m_wanted = false;
            captured = w > 0 && h > 0;
        }
        return cGLRenderer::Present();
    }
    void Want()
    {
        m_wanted = true;
        captured = false;
    }

    ArgbImage frame;
    bool captured = false;

private:
    cGLSurface* m_surface;
    bool m_wanted = false;
};

// Distinct colours in a picture, counted up to the limit.
inline std::size_t CountColours(const ArgbImage& image, std::size_t limit)
{
    std::unordered_set<std::uint32_t> seen;
    for (const std::uint32_t pixel : image.pixels) {
        if (seen.insert(pixel).second && seen.size() >= limit) {
            break;
        }
    }
    return seen.size();
}

// Runs the road's steps from inside the game's frames, one call a frame
// right after the window has pumped its events.
class cRoadDriver {
public:
    cRoadDriver(cXTestInput& input, std::string prefix, fs::path pictures)
        : m_input(input), m_prefix(std::move(prefix)), m_pictures(std::move(pictures))
    {
    }

    void Add(std::string what, Task task) { m_tasks.push_back({std::move(what), std::move(task)}); }
    // Told with a timed-out step: what the game looked like then.
    void SetDiagnosis(std::function<std::string()> diagnose) { m_diagnose = std::move(diagnose); }
    // A run that gives up on steps of its own allows them longer.
    void SetStepTimeout(std::uint64_t ms) { m_stepTimeoutMs = ms; }
    // Called every frame before the step: looks at the game as it goes.
    void SetWatch(std::function<void()> watch) { m_watch = std::move(watch); }
    // Hands the next frame the window shows to `seen`, with the window's
    // mapping of the logical screen; one look at a time.
    using Look = std::function<void(const ArgbImage& frame, const cWindowState& window)>;
    bool Looking() const { return static_cast<bool>(m_look); }
    void LookAtNextFrame(Look seen)
    {
        if (m_renderer == nullptr || m_look) {
            return;
        }
        m_look = std::move(seen);
        m_renderer->Want();
    }

    void Tick(cSdlAPI& window)
    {
        m_window = &window;
        if (m_done) {
            return;
        }
        if (!m_targetSet) {
            // The game shows its window with its first frame; X input (and
            // the focus it sets) only reaches a window that is shown.
            if ((SDL_GetWindowFlags(window.NativeWindow()) & SDL_WINDOW_SHOWN) == 0) {
                return;
            }
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (!SDL_GetWindowWMInfo(window.NativeWindow(), &info) || info.subsystem != SDL_SYSWM_X11) {
                Fail("the game's window is not an X11 window");
                return;
            }
            m_input.SetTarget(info.info.x11.window);
            m_targetSet = true;
        }
        if (m_look && m_renderer->captured) {
            const Look look = std::move(m_look);
            m_look = nullptr;
            look(m_renderer->frame, *window.InputState());
        }
        if (m_watch) {
            m_watch();
        }
        if (m_tasks.empty()) {
            Finish();
            return;
        }
        const std::uint64_t now = SDL_GetTicks64();
        if (m_stepStart == 0) {
            m_stepStart = now;
            // The frames from now to the next step's are the step's.
            if (!m_checkedAs.empty()) {
                m_check.Follow(BetweenShot(m_tasks.front().first));
            }
        }
        const bool stepDone = m_tasks.front().second();
        if (m_done) {
            // The step ended the road (it is no longer running now).
            m_tasks.clear();
        } else if (stepDone) {
            m_tasks.pop_front();
            m_stepStart = 0;
        } else if (now - m_stepStart > m_stepTimeoutMs) {
            Fail("timed out: " + m_tasks.front().first + (m_diagnose ? " [" + m_diagnose() + "]" : ""));
            m_tasks.clear();
        }
    }

    // --- steps ---
    // True once the condition has held for the given time (animations and
    // fades settle).
    Task Until(std::function<bool()> condition, std::uint64_t settleMs = 400)
    {
        return [condition = std::move(condition), settleMs, since = std::uint64_t(0)]() mutable {
            if (!condition()) {
                since = 0;
                return false;
            }
            const std::uint64_t now = SDL_GetTicks64();
            if (since == 0) {
                since = now;
            }
            return now - since >= settleMs;
        };
    }
    Task Shot(std::string name)
    {
        return [this, name = std::move(name), asked = false, firstAsked = std::uint64_t(0)]() mutable {
            if (m_renderer == nullptr) {
                Fail("no GL renderer to take " + name + " from");
                return true;
            }
            if (!asked) {
                m_renderer->Want();
                if (!m_checkedAs.empty()) {
                    m_check.Arm("road_" + name + "_" + m_checkedAs);
                }
                asked = true;
                if (firstAsked == 0) {
                    firstAsked = SDL_GetTicks64();
                }
                return false;
            }
            if (!m_renderer->captured) {
                return false;
            }
            // A fade passes through black: on a loaded machine the frame asked
            // for can be one of its darkest. Ask again for a while before
            // calling the window blank.
            const bool blank = CountColours(m_renderer->frame, 16) < 16;
            if (blank && SDL_GetTicks64() - firstAsked < kBlankFrameGraceMs) {
                asked = false;
                return false;
            }
            // Read by the checks of every screenshot, as the picture shows it.
            if (m_check.Armed()) {
                const std::string shot = "road_" + name + "_" + m_checkedAs;
                for (const std::string& fault : m_check.Faults()) {
                    m_shotFaults.push_back(shot + ": " + fault);
                }
            }
            char number[8];
            std::snprintf(number, sizeof number, "%02zu", m_shots.size() + 1);
            const fs::path path = m_pictures / (m_prefix + "_" + number + "_" + name + ".png");
            if (!WritePngFile(path.string(), m_renderer->frame)) {
                Fail("screenshot " + path.string());
                return true;
            }
            // A window showing only its clear colour drew none of its screen.
            if (blank) {
                Fail("the window shows (almost) one colour: " + path.string());
                return true;
            }
            m_shots.push_back(path);
            return true;
        };
    }
    // Ends the road here, as finished, unless the condition holds (a build
    // without the screens further on).
    Task EndUnless(std::function<bool()> condition)
    {
        return [this, condition = std::move(condition)] {
            if (!condition()) {
                Finish();
            }
            return true;
        };
    }
    // The picture only while the condition holds; nothing otherwise.
    Task ShotIf(std::string name, std::function<bool()> condition)
    {
        return [shot = Shot(std::move(name)), condition = std::move(condition), started = false]() mutable {
            if (!started && !condition()) {
                return true;
            }
            started = true;
            return shot();
        };
    }
    // A left click in the middle of a box: pointer there, press, and release
    // once the game has seen the button go down, or `heldMs` after the
    // press, as a hand holds a click.
    Task Click(std::function<const cUIBoxWithFP*()> box, std::uint64_t heldMs = 0)
    {
        return ClickAt(
            [box = std::move(box)]() -> std::optional<std::pair<float, float>> {
                const cUIBoxWithFP* target = box();
                if (target == nullptr || !target->IsVisible()) {
                    return std::nullopt;
                }
                return std::make_pair(float(target->GetX()) + float(target->GetWidth()) / 2.0f,
                                      float(target->GetY()) + float(target->GetHeight()) / 2.0f);
            },
            heldMs);
    }
    Task ClickHeld(std::function<const cUIBoxWithFP*()> box, std::uint64_t heldMs)
    {
        return Click(std::move(box), heldMs);
    }
    // A left click at a point of the logical screen, once there is one.
    Task ClickAt(std::function<std::optional<std::pair<float, float>>()> point, std::uint64_t heldMs = 0)
    {
        return [this, point = std::move(point), heldMs, stage = 0]() mutable {
            const cWindowState* state = m_window->InputState();
            switch (stage) {
            case 0: {
                const std::optional<std::pair<float, float>> at = point();
                if (!at) {
                    return false;
                }
                const float scale = state->scale > 0.0f ? state->scale : 1.0f;
                m_input.MoveTo(int(std::lround(at->first / scale)) - state->offsetX,
                               int(std::lround(at->second / scale)) - state->offsetY);
                ++stage;
                return false;
            }
            case 1:
                // A held click's release is timed by the X server, not by
                // the frames: a slow frame does not hold it longer.
                if (heldMs > 0) {
                    m_input.Click(1, unsigned(heldMs));
                    stage = 3;
                    return false;
                }
                m_input.Button(1, true);
                ++stage;
                return false;
            case 2:
                if (!state->ButtonDown(0)) {
                    return false;
                }
                m_input.Button(1, false);
                stage = 4;
                return false;
            case 3:
                // Its release may be read a frame after its press, never with it.
                stage += state->ButtonDown(0) ? 1 : 0;
                return false;
            default:
                return !state->ButtonDown(0);
            }
        };
    }
    // Answers every message box and talk line that shows until the condition
    // has held a while (a new keeper's first scripted talk, the next line a
    // frame after the last one closed): `answer` gives the point to click, a
    // box's first button or the speaker's talk bar.
    using Point = std::optional<std::pair<float, float>>;
    Task AnswerBoxesUntil(std::function<bool()> condition, std::function<Point()> answer, std::uint64_t settleMs = 200)
    {
        return [this, settled = Until(std::move(condition), settleMs), answer, click = Task()]() mutable {
            if (click) {
                if (click()) {
                    click = nullptr;
                }
                return false;
            }
            if (settled()) {
                return true;
            }
            if (answer()) {
                // Its pointer moves now, while the point is there: a line
                // may end before the next frame, and a click waiting for a
                // point that never comes back would hold the road.
                click = ClickAt(answer);
                if (click()) {
                    click = nullptr;
                }
            }
            return false;
        };
    }
    // Types text a character at a time into a field, each one waited for.
    Task Type(std::u16string text, std::function<const cEditControl*()> field)
    {
        return
            [this, text = std::move(text), field = std::move(field), typed = std::size_t(0), sent = false]() mutable {
                const cEditControl* control = field();
                if (control == nullptr) {
                    return false;
                }
                const std::u16string now = control->GetText();
                if (sent && now.size() > typed) {
                    typed = now.size();
                    sent = false;
                }
                if (typed >= text.size()) {
                    return now == text;
                }
                if (!sent) {
                    m_input.TypeCharacter(char32_t(text[typed]));
                    sent = true;
                }
                return false;
            };
    }

    // Taps a key `times` times at once (no hold time), once.
    Task TapKey(unsigned long keysym, int times = 1)
    {
        return [this, keysym, times] {
            if (!m_input.TapKey(keysym, times)) {
                Fail("the key cannot be sent");
            }
            return true;
        };
    }
    // A click of `heldMs` between two of the game's frames: press, the hold,
    // release, all while the game waits for its next pump (a slow frame).
    Task ClickBetweenFrames(std::function<const cUIBoxWithFP*()> box, std::uint32_t heldMs)
    {
        return [this, box = std::move(box), heldMs, stage = 0]() mutable {
            const cWindowState* state = m_window->InputState();
            switch (stage) {
            case 0: {
                const cUIBoxWithFP* target = box();
                if (target == nullptr || !target->IsVisible()) {
                    return false;
                }
                const float scale = state->scale > 0.0f ? state->scale : 1.0f;
                const float x = float(target->GetX()) + float(target->GetWidth()) / 2.0f;
                const float y = float(target->GetY()) + float(target->GetHeight()) / 2.0f;
                m_input.MoveTo(int(std::lround(x / scale)) - state->offsetX,
                               int(std::lround(y / scale)) - state->offsetY);
                ++stage;
                return false;
            }
            case 1:
                m_input.Button(1, true);
                SDL_Delay(heldMs);
                m_input.Button(1, false);
                ++stage;
                return false;
            case 2:
                // The press is seen, its release held back to the next frame.
                stage += state->ButtonDown(0) ? 1 : 0;
                return false;
            default:
                return !state->ButtonDown(0);
            }
        };
    }
    // The step with every frame made slow (`ms` more), as on a busy machine.
    static Task SlowFrames(Task task, std::uint32_t ms)
    {
        return [task = std::move(task), ms]() mutable {
            SDL_Delay(ms);
            return task();
        };
    }
    // The box drawn on top at a point of the logical screen in the frame
    // now being made: what the screen queues joined to what is queued already
    // (a modal box's loop queues its box before the frame), then put back.
    static const cUIBoxWithFP* TopBoxAt(std::int32_t x, std::int32_t y)
    {
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        std::vector<cUIManager::QueueEntry> saved = ui.Queue();
        cSingleTone<cGameStateManager>::GetInstance()->Render();
        const cUIBoxWithFP* top = ui.TopBoxAt(x, y);
        ui.SwapQueue(saved);
        return top;
    }

    // The player drags the window to a new size: done once the game has
    // fitted its screen to it (the mouse mapping follows the fit).
    Task ResizeTo(int width, int height)
    {
        return [this, width, height, asked = false]() mutable {
            if (!asked) {
                SDL_SetWindowSize(m_window->NativeWindow(), width, height);
                asked = true;
                return false;
            }
            const cWindowState* state = m_window->InputState();
            return state->ClientWidth() == std::uint32_t(width) && state->ClientHeight() == std::uint32_t(height);
        };
    }
    // Frames and processor time (every thread of the process: the software
    // rasteriser's too) over a stretch of time while nothing happens.
    struct Rest {
        double seconds = 0.0;
        int frames = 0;
        double cpuSeconds = 0.0;
        double intervalMs = 0.0;
        int refreshHz = 0;
    };
    Task MeasureRest(std::uint64_t ms, Rest& out)
    {
        return [this, ms, &out, startTicks = std::uint64_t(0), startCpu = 0.0, frames = 0]() mutable {
            const std::uint64_t now = SDL_GetTicks64();
            if (startTicks == 0) {
                startTicks = now;
                startCpu = ProcessCpuSeconds();
                frames = 0;
                return false;
            }
            ++frames;
            if (now - startTicks < ms) {
                return false;
            }
            out.seconds = double(now - startTicks) / 1000.0;
            out.frames = frames;
            out.cpuSeconds = ProcessCpuSeconds() - startCpu;
            out.intervalMs = m_window->PaceIntervalMs();
            out.refreshHz = m_window->RefreshRate();
            return true;
        };
    }
    static double ProcessCpuSeconds()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }

    void SetRenderer(cCapturingRenderer* renderer) { m_renderer = renderer; }
    // Each picture the road keeps is read by the checks of every GL
    // screenshot, under the name road_<picture>_<language>, and so is every
    // other frame the window shows, under road_<step>_between_<language>
    // (the step's name with an underscore for each space or mark).
    void CheckShots(std::string language) { m_checkedAs = std::move(language); }
    std::string BetweenShot(const std::string& step) const
    {
        std::string name = "road_" + step + "_between_" + m_checkedAs;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
        return name;
    }
    // What they found that their lists do not hold: the pictures' faults as
    // found, then the other frames' (each the first time it showed, with
    // its frame on a line of its own).
    std::vector<std::string> ShotFaults() const
    {
        std::vector<std::string> faults = m_shotFaults;
        for (const TestKit::cFrameCheck::BetweenFault& fault : m_check.BetweenFaults()) {
            faults.push_back(fault.line + "\n(first in frame " + std::to_string(fault.frame) + " of the road)");
        }
        return faults;
    }
    const TestKit::cFrameCheck& FrameCheck() const { return m_check; }
    const std::vector<fs::path>& Shots() const { return m_shots; }
    const std::vector<std::string>& Failures() const { return m_failures; }
    bool Finished() const { return m_done && m_failures.empty(); }
    // A step's own check failed: the road ends with it.
    void Report(const std::string& why) { Fail(why); }

private:
    void Fail(const std::string& why)
    {
        m_failures.push_back(why);
        Finish();
    }
    void Finish()
    {
        // The watch goes before the window and its renderer.
        m_check.Stop();
        m_done = true;
        if (m_window != nullptr) {
            m_window->Close();
        }
    }

    cXTestInput& m_input;
    std::string m_prefix;
    fs::path m_pictures;
    std::deque<std::pair<std::string, Task>> m_tasks;
    cSdlAPI* m_window = nullptr;
    cCapturingRenderer* m_renderer = nullptr;
    bool m_targetSet = false;
    bool m_done = false;
    std::uint64_t m_stepStart = 0;
    std::uint64_t m_stepTimeoutMs = kStepTimeoutMs;
    std::vector<fs::path> m_shots;
    std::vector<std::string> m_failures;
    std::function<std::string()> m_diagnose;
    std::function<void()> m_watch;
    Look m_look;
    std::string m_checkedAs;
    TestKit::cFrameCheck m_check;
    std::vector<std::string> m_shotFaults;
};

// The game's own window, handing each frame to the driver after its pump.
class cDrivenWindow : public cSdlAPI {
public:
    cDrivenWindow(Options options, cRoadDriver& driver) : cSdlAPI(options), m_driver(driver) {}
    bool Pump() override
    {
        const bool running = cSdlAPI::Pump();
        if (running) {
            m_driver.Tick(*this);
        }
        return running;
    }

private:
    cRoadDriver& m_driver;
};

// The game's platform with the driven window in place of its own.
class cRoadPlatform : public cGamePlatformFactory {
public:
    explicit cRoadPlatform(cRoadDriver& driver) : m_driver(driver) {}
    cAPI* CreateWindow(int rendererKind) override
    {
        return new cDrivenWindow(GameWindowOptions(rendererKind), m_driver);
    }
    cRenderHook* CreateRenderer(int kind, cAPI& window) override
    {
        if (kind != kGLRendererKind || window.GetGLSurface() == nullptr) {
            return cGamePlatformFactory::CreateRenderer(kind, window);
        }
        auto* renderer = new cCapturingRenderer(window.GetGLSurface(), &m_messages);
        m_driver.SetRenderer(renderer);
        return renderer;
    }

private:
    cRoadDriver& m_driver;
    cSdlMessageBox m_messages;
};

// The screens' state as the road reads it, and the steps it is made of.
class cRoadSteps {
public:
    static cGameStateManager& Manager() { return *cSingleTone<cGameStateManager>::GetInstance(); }
    static bool Settled(std::int32_t state)
    {
        const cGameStateManager& m = Manager();
        return m.CurrentId() == state && m.IsSettled() && !m.IsModalOpen() && m.CurrentState() != nullptr &&
               !IsTalkShowing();
    }
    // The bottom bar's buttons stand where they stay.
    static bool BarStill()
    {
        const cButtonBar* bar = Manager().ButtonBar();
        return bar == nullptr || !bar->IsSliding();
    }
    static cLogin* Login() { return Settled(kStateLogin) ? dynamic_cast<cLogin*>(Manager().CurrentState()) : nullptr; }
    // The manager's message box while it waits for an answer.
    static cMessageBox* OpenMessageBox()
    {
        auto* prompt = dynamic_cast<cModalMessagePrompt*>(Manager().MessagePrompt());
        cMessageBox* box = prompt != nullptr ? prompt->Box() : nullptr;
        return Manager().IsModalOpen() && box != nullptr && box->IsOpen() ? box : nullptr;
    }

    // What answers the game now: an open message box's first button, else the
    // talk bar of a portrait that is speaking.
    static std::optional<std::pair<float, float>> Answer()
    {
        auto middle = [](const auto& box) {
            return std::make_pair(float(box.GetX()) + float(box.GetWidth()) / 2.0f,
                                  float(box.GetY()) + float(box.GetHeight()) / 2.0f);
        };
        if (cMessageBox* box = OpenMessageBox()) {
            if (box->Buttons().empty()) {
                return std::nullopt;
            }
            return middle(*box->Buttons()[0]);
        }
        auto* portraits = dynamic_cast<cCharacterPortraits*>(Manager().Player().PortraitHost());
        if (portraits == nullptr || !IsTalkShowing()) {
            return std::nullopt;
        }
        for (std::uint32_t n = 0; n < Manager().Player().GetPortraitCount(); ++n) {
            cCharacter* portrait = portraits->Portrait(n);
            if (portrait != nullptr && portrait->TalkBar().IsVisible()) {
                return middle(portrait->TalkBar());
            }
        }
        return std::nullopt;
    }

    // Start screen, account list, a new account by name, its notice, the lobby.
    void AddEntry(cRoadDriver& road, const std::u16string& account)
    {
        road.Add("start screen", road.Until([] { return Settled(kStateStart); }, 100));
        road.Add("start screen", road.Shot("start"));
        road.Add("account list", road.Until([] {
            const cLogin* login = Login();
            return login != nullptr && login->IsListReceived() && login->Mode() == cLogin::kModeAccountList &&
                   !login->IsWaiting();
        }));
        road.Add("account list", road.Shot("account_list"));
        road.Add("new account button",
                 road.Click([] { return Login() ? &Login()->GetButton(cLogin::kButtonNewAccount) : nullptr; }));
        road.Add("name window",
                 road.Until([] { return Login() != nullptr && Login()->Mode() == cLogin::kModeNameWindow; }));
        road.Add("name window", road.Shot("name_window"));
        road.Add("name field", road.Click([] { return Login() ? &Login()->NameField() : nullptr; }));
        // A name with a typo of seventeen letters, taken back by seventeen
        // quick taps of Backspace sent at once, none held: each takes one.
        const std::u16string typo(17, u'i');
        road.Add("typing the name",
                 road.Type(account + typo, [] { return Login() ? &Login()->NameField() : nullptr; }));
        road.Add("typo taken back", road.TapKey(cXTestInput::kBackSpace, int(typo.size())));
        road.Add("typo taken back", road.Until(
                                        [account] {
                                            cLogin* login = Login();
                                            return login != nullptr && login->NameField().GetText() == account;
                                        },
                                        200));
        road.Add("name typed", road.Until([] { return Login() != nullptr; }, 200));
        road.Add("name typed", road.Shot("name_typed"));
        road.Add("confirm", road.Click([] { return Login() ? &Login()->NameButton(0) : nullptr; }));
        road.Add("account made", road.Until([] { return OpenMessageBox() != nullptr; }));
        road.Add("account made", road.Shot("account_made"));
        road.Add("account made OK", road.Click([]() -> const cUIBoxWithFP* {
            cMessageBox* box = OpenMessageBox();
            return box != nullptr && !box->Buttons().empty() ? box->Buttons()[0].get() : nullptr;
        }));
        road.Add("towards the lobby", road.Until(
                                          [] {
                                              const cGameStateManager& m = Manager();
                                              return m.RequestedId() == kStateLobby || m.CurrentId() == kStateLobby;
                                          },
                                          0));
        road.Add("towards the lobby", road.EndUnless([] { return Manager().Factory().IsRegistered(kStateLobby); }));
        // The lobby makes the character after the account and loads it: it
        // may be passed before it has settled, so its picture is taken on the
        // way when it is still there.
        road.Add("lobby", road.Until(
                              [] {
                                  const cGameStateManager& m = Manager();
                                  return (m.CurrentId() == kStateLobby && !m.IsFading()) ||
                                         m.CurrentId() == kStateAssistantMenu || m.CurrentId() == kStateWorldMap;
                              },
                              0));
        road.Add("lobby", road.ShotIf("lobby", [] { return Manager().CurrentId() == kStateLobby; }));
        AddFirstFlight(road);
        road.Add("assistant menu", road.AnswerBoxesUntil(
                                       [] {
                                           const cGameStateManager& m = Manager();
                                           return m.CurrentId() == kStateAssistantMenu && !m.IsFading();
                                       },
                                       [] { return Answer(); }));
        road.Add("assistant menu", road.Until(
                                       [] {
                                           const cGameStateManager& m = Manager();
                                           return m.CurrentId() == kStateAssistantMenu && !m.IsFading();
                                       },
                                       800));
        road.Add("assistant menu", road.Shot("assistant_menu"));
        // A new keeper's first visit opens the tutorial's talk in message
        // boxes; the menu is tried once nothing holds the screen.
        road.Add("assistant menu",
                 road.AnswerBoxesUntil([] { return Settled(kStateAssistantMenu); }, [] { return Answer(); }));
        road.Add("assistant menu", road.Until([] { return Settled(kStateAssistantMenu); }, 400));
        // The first visit home opens the cottage's tutorial.
        road.Add("cottage tutorial", road.AnswerBoxesUntil(CottageFree, TutorialClick, 400));
        // The main menu bar's menu opened with a click.
        road.Add("menu button", road.Click([]() -> const cUIBoxWithFP* {
            cQuickDialog* bar = Settled(kStateAssistantMenu) ? Manager().QuickDialog() : nullptr;
            return bar != nullptr ? bar->MenuButton() : nullptr;
        }));
        road.Add("menu open", road.Until([] {
            cQuickDialog* bar = Manager().QuickDialog();
            return bar != nullptr && bar->MenuPanel() != nullptr && bar->MenuPanel()->IsVisible();
        }));
        road.Add("menu open", road.Shot("menu_open"));
        AddTown(road);
    }

    // A new keeper's first flight is under way, so the lobby leads to the
    // world map: the first stage is played to its clear (its deck, battles,
    // steps and rewards by clicks), then the map is left for the town and the
    // town's house for the assistant menu, where the road goes on. Nothing
    // of this runs when the lobby leads to the assistant menu.
    static cWorldMap* Map() { return dynamic_cast<cWorldMap*>(Manager().CurrentState()); }
    static const cUIBoxWithFP* BarButton(std::int32_t group, std::int32_t key)
    {
        cButtonBar* bar = Manager().ButtonBar();
        if (bar == nullptr || !bar->IsEnable() || !bar->IsVisible() || bar->IsSliding() ||
            bar->GetCurrentGroup() != group) {
            return nullptr;
        }
        return bar->GetButton(group, key);
    }
    static std::optional<std::pair<float, float>> Middle(const cUIBoxWithFP* box)
    {
        if (box == nullptr || !box->IsVisible() || !box->IsEnable()) {
            return std::nullopt;
        }
        return std::make_pair(float(box->GetX()) + float(box->GetWidth()) / 2.0f,
                              float(box->GetY()) + float(box->GetHeight()) / 2.0f);
    }
    // A box, a talk line or a quest's rewards: what a scene asks a click of.
    // A modal box first, then a quest's rewards, which hold the screen over
    // a talk that began under them.
    static std::optional<std::pair<float, float>> SceneClick()
    {
        if (OpenMessageBox() != nullptr) {
            return Answer();
        }
        auto* rewards = dynamic_cast<cModalQuestPopup*>(Manager().QuestPopup());
        if (rewards != nullptr && rewards->Popup() != nullptr && rewards->Popup()->IsOpen() &&
            !rewards->Popup()->Buttons().empty()) {
            // Clicked where it shows, once it is the box on top there.
            const cButton* ok = rewards->Popup()->Buttons()[0].get();
            const auto at = Middle(ok);
            if (at && cRoadDriver::TopBoxAt(std::int32_t(at->first), std::int32_t(at->second)) != ok) {
                Noticed("the quest popup's OK lies under another box");
            }
            return at;
        }
        return Answer();
    }
    // What the road saw go wrong on its way, once each; the road's test
    // reports them.
    static std::vector<std::string>& Noticed()
    {
        static std::vector<std::string> noticed;
        return noticed;
    }
    static void Noticed(const std::string& what)
    {
        if (std::find(Noticed().begin(), Noticed().end(), what) == Noticed().end()) {
            Noticed().push_back(what);
        }
    }
    // What a player clicks next on the way through the first stage.
    static std::optional<std::pair<float, float>> FlightClick()
    {
        if (auto answer = SceneClick()) {
            return answer;
        }
        cWorldMap* map = Settled(kStateWorldMap) ? Map() : nullptr;
        if (map == nullptr || map->Adventure().IsWaiting()) {
            return std::nullopt;
        }
        cAdventureMode& adventure = map->Adventure();
        if (map->IsInEvent()) {
            // The map's own tutorial on its first opening: its pages, then
            // the party's detail opened and closed; its other steps are
            // played as the flight is.
            switch (map->EventKind()) {
            case 1:
                return TutorialClick();
            case 5:
                if (cPetSelectView* party = adventure.PartyView(); party != nullptr && !party->PetButtons().empty()) {
                    return Middle(party->PetButtons().front());
                }
                return std::nullopt;
            case 3:
            case 4:
            case 6:
                break;
            default:
                return std::nullopt;
            }
        }
        switch (adventure.GetMode()) {
        case cAdventureMode::kModeDeckChoice:
            return Middle(BarButton(cAdventureMode::kGroupDeck, cAdventureMode::kKeyStart));
        case cAdventureMode::kModeBattle:
            return Middle(&adventure.Battle().OkButton());
        case cAdventureMode::kModeNewDragons:
            // A battle may win a dragon: its presentation is seen and closed,
            // once it shows.
            return adventure.NewPetPopup().IsShown() ? Middle(&adventure.NewPetPopup().OkButton()) : std::nullopt;
        default:
            // The bar over the strip is looked at before the party moves on.
            return adventure.IsScrolling() || BarStepToLook() >= 0 ? std::nullopt : Middle(&adventure.NextButton());
        }
    }
    // The stage's progress bar, looked at in the window once at each step
    // the party waits on: its fill reaches as far as the step, with no
    // groove showing through, and its number stands whole on it.
    struct BarLooks {
        std::vector<std::int32_t> steps;
        bool filled = false; // a step past the first showed its fill
    };
    static BarLooks& Bar()
    {
        static BarLooks bar;
        return bar;
    }
    // The step whose bar is still to be looked at, or -1.
    static std::int32_t BarStepToLook()
    {
        cWorldMap* map = Settled(kStateWorldMap) ? Map() : nullptr;
        if (map == nullptr || map->Adventure().IsWaiting()) {
            return -1;
        }
        cAdventureMode& adventure = map->Adventure();
        const std::int32_t mode = adventure.GetMode();
        const std::int32_t steps = std::int32_t(adventure.StepKinds().size());
        const std::int32_t step = adventure.GetCurrentStep();
        const bool waits = mode != cAdventureMode::kModeDeckChoice && mode != cAdventureMode::kModeBattleRequest &&
                           mode != cAdventureMode::kModeBattle && mode != cAdventureMode::kModeNewDragons &&
                           adventure.NextButton().IsVisible() && adventure.NextButton().IsEnable();
        if (!waits || !adventure.Progress().IsVisible() || adventure.IsScrolling() || steps < 2 || step < 0 ||
            step >= steps) {
            return -1;
        }
        const std::vector<std::int32_t>& seen = Bar().steps;
        return std::find(seen.begin(), seen.end(), step) == seen.end() ? step : -1;
    }
    static void WatchBar(cRoadDriver& road)
    {
        const std::int32_t step = BarStepToLook();
        if (step < 0 || road.Looking()) {
            return;
        }
        road.LookAtNextFrame([step](const ArgbImage& frame, const cWindowState& window) {
            if (BarStepToLook() != step) {
                return; // the game moved on before the frame: looked at again
            }
            cAdventureMode& adventure = Map()->Adventure();
            const float scale = window.scale > 0.0f ? window.scale : 1.0f;
            const TestKit::ProgressBarSeen seen =
                TestKit::SeeProgressBar(adventure.Progress(), [&](std::int32_t x, std::int32_t y) -> std::uint32_t {
                    const long cx = std::lround(std::floor((float(x) + 0.5f) / scale)) - window.offsetX;
                    const long cy = std::lround(std::floor((float(y) + 0.5f) / scale)) - window.offsetY;
                    if (cx < 0 || cy < 0 || cx >= long(frame.width) || cy >= long(frame.height)) {
                        return 0;
                    }
                    return frame.pixels[std::size_t(cy) * frame.width + std::size_t(cx)];
                });
            const std::int32_t steps = std::int32_t(adventure.StepKinds().size());
            const float value = float(step) / float(steps - 1);
            Bar().steps.push_back(step);
            Bar().filled = Bar().filled || (step > 0 && seen.filled > 0.0f);
            const std::string at =
                "the progress bar at step " + std::to_string(step + 1) + " of " + std::to_string(steps);
            if (std::abs(seen.filled - value) > 0.04f || seen.holes != 0) {
                Noticed(at + " shows " + std::to_string(std::lround(seen.filled * 100.0f)) + "% filled for " +
                        std::to_string(std::lround(value * 100.0f)) + "%");
            }
            const cStaticText& label = adventure.Progress().Label();
            if (seen.inkTop <= label.GetY() || seen.inkBottom >= label.GetY() + std::int32_t(label.GetHeight()) - 1) {
                Noticed(at + ": its number is missing or cut by the bar's edge");
            }
        });
    }
    // The egg shop's first visit opens its tutorial: paged through, then closed.
    // The screen settled with no tutorial or scripted step holding it.
    static bool ScreenFree(std::int32_t id)
    {
        cGameState* state = Settled(id) ? Manager().CurrentState() : nullptr;
        return state != nullptr && !state->IsInEvent() && Manager().Player().IsTutorialFinished();
    }
    static bool EggShopFree() { return ScreenFree(kStateEggShop); }
    static bool CottageFree() { return ScreenFree(kStateAssistantMenu); }
    // A tutorial's pages turned to the last, then closed.
    static std::optional<std::pair<float, float>> TutorialClick()
    {
        if (auto answer = SceneClick()) {
            return answer;
        }
        if (auto next = Middle(BarButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext))) {
            return next;
        }
        return Middle(BarButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyClose));
    }
    static bool FirstStageCleared()
    {
        cWorldMap* map = Map();
        return map != nullptr && map->Adventure().GetMode() == cAdventureMode::kModeStageList &&
               !map->Adventure().IsWaiting() && !map->Adventure().Stages().empty() &&
               map->Adventure().Stages().front().clear_count > 0;
    }
    // What the player saw of the first flight, frame by frame: its battle
    // played where it shows (the map draws only the speaker while a line
    // shows), and the clear's new dragon presented once, with no popup or
    // line over it.
    struct FlightSeen {
        int battleState = -1;
        std::size_t battleCommand = 0;
        int movedUnderTalk = 0;
        int playbackSeen = 0;
        bool presented = false;
        int presentations = 0;
        int coveredPresentation = 0;
    };
    static void WatchFlight(FlightSeen& seen)
    {
        cWorldMap* map = Manager().CurrentId() == kStateWorldMap ? Map() : nullptr;
        if (map == nullptr) {
            seen.presented = false;
            return;
        }
        const cBattleMode& battle = map->Adventure().Battle();
        const int state = battle.GetState();
        const std::size_t command = battle.GetCommandIndex();
        if (IsTalkShowing()) {
            seen.movedUnderTalk += seen.battleState >= 0 && battle.IsVisible() &&
                                           (state != seen.battleState || command != seen.battleCommand)
                                       ? 1
                                       : 0;
        } else if (battle.IsVisible() && state == kBattlePlayback) {
            ++seen.playbackSeen;
        }
        seen.battleState = state;
        seen.battleCommand = command;
        const bool presented = map->Adventure().NewPetPopup().IsShown();
        seen.presentations += presented && !seen.presented ? 1 : 0;
        auto* rewards = dynamic_cast<cModalQuestPopup*>(Manager().QuestPopup());
        const bool popup = rewards != nullptr && rewards->Popup() != nullptr && rewards->Popup()->IsOpen();
        seen.coveredPresentation += presented && (popup || IsTalkShowing() || OpenMessageBox() != nullptr) ? 1 : 0;
        seen.presented = presented;
    }
    void AddFirstFlight(cRoadDriver& road)
    {
        auto seen = std::make_shared<FlightSeen>();
        road.SetWatch([seen, &road] {
            WatchFlight(*seen);
            WatchBar(road);
        });
        Bar() = {};
        auto flying = std::make_shared<bool>(false);
        auto only = [flying](Task task) -> Task { return [flying, task]() mutable { return !*flying || task(); }; };
        road.Add("world map", road.Until([] { return Manager().CurrentId() != kStateLobby; }, 0));
        road.Add("world map", [flying] {
            *flying = Manager().CurrentId() == kStateWorldMap;
            return true;
        });
        road.Add("first stage",
                 only(road.AnswerBoxesUntil([] { return Settled(kStateWorldMap); }, [] { return Answer(); })));
        // Its bar's buttons slid in whole: a button on its way is cut by
        // the screen's edge.
        road.Add("first stage", only(road.Until([] { return !Settled(kStateWorldMap) || BarStill(); }, 0)));
        road.Add("first stage", only(road.ShotIf("world_map", [] { return Settled(kStateWorldMap); })));
        // The map's tutorial takes the keeper home soon after the clear.
        road.Add("stage cleared",
                 only(road.AnswerBoxesUntil(
                     [] { return FirstStageCleared() || Manager().CurrentId() != kStateWorldMap; }, FlightClick, 400)));
        road.Add("stage cleared", only(road.ShotIf("stage_cleared", FirstStageCleared)));
        // The first flight goes on once its stage is cleared: its talk and
        // rewards are seen through, and the map's tutorial ends at home.
        road.Add("first flight's end", only(road.AnswerBoxesUntil(
                                           [] {
                                               const cClientEventManager* events = Manager().ClientEvents();
                                               return Settled(kStateAssistantMenu) && !SceneClick() &&
                                                      (events == nullptr || !events->IsHolding());
                                           },
                                           SceneClick, 800)));
        road.Add("first flight seen", [&road, seen, flying] {
            road.SetWatch(nullptr);
            if (!*flying) {
                return true;
            }
            if (seen->movedUnderTalk != 0) {
                Noticed("the first flight's battle went on under a talk");
            }
            if (seen->playbackSeen == 0) {
                Noticed("the first flight's battle was never seen played");
            }
            if (seen->presentations != 1) {
                Noticed("the new dragon was presented " + std::to_string(seen->presentations) + " times, not once");
            }
            if (seen->coveredPresentation != 0) {
                Noticed("a popup, box or talk showed over the new dragon's presentation");
            }
            if (Bar().steps.size() < 2 || !Bar().filled) {
                Noticed("the stage's progress bar was seen filling on " + std::to_string(Bar().steps.size()) +
                        " steps only");
            }
            return true;
        });
        // Home after the flight, the cottage's tutorial may open at once:
        // it is read through before the way to the town is taken.
        road.Add("cottage tutorial", only(road.AnswerBoxesUntil(CottageFree, TutorialClick, 400)));
        road.Add("back to town", only(road.Until([] { return TownButton() != nullptr; }, 400)));
        road.Add("back to town", only(road.Click([]() -> const cUIBoxWithFP* { return TownButton(); })));
        road.Add("back to town",
                 only(road.AnswerBoxesUntil([] { return Settled(kStateTown); }, [] { return Answer(); })));
        road.Add("back to town", only(road.Until([] { return Settled(kStateTown); }, 400)));
        road.Add("back to town", only(road.Shot("town_after_flight")));
        // The town's own way to the map, and back: with no stage under way
        // it opens on the regions.
        road.Add("map from town",
                 only(road.Click([] { return BarButton(cTownState::kBarGroup, cTownState::kBarKey); })));
        road.Add("map from town", only(road.AnswerBoxesUntil(
                                      [] {
                                          cWorldMap* map = Settled(kStateWorldMap) ? Map() : nullptr;
                                          // The region cards slid in whole: a card on
                                          // its way in is cut by the screen's edge.
                                          return map != nullptr &&
                                                 map->Adventure().GetMode() == cAdventureMode::kModeRegionList &&
                                                 !map->Adventure().IsWaiting() && !map->Adventure().IsSliding() &&
                                                 !map->Adventure().IsScrolling();
                                      },
                                      [] { return Answer(); })));
        road.Add("map from town", only(road.Shot("world_map_from_town")));
        road.Add("map from town", only(road.Shot("world_map_regions")));
        road.Add("town again",
                 only(road.Click([] { return BarButton(cAdventureMode::kGroupRegions, cAdventureMode::kKeyLeave); })));
        road.Add("town again",
                 only(road.AnswerBoxesUntil([] { return Settled(kStateTown); }, [] { return Answer(); })));
        road.Add("house", only(road.Click([]() -> const cUIBoxWithFP* {
                     auto* town = Settled(kStateTown) ? dynamic_cast<cTownState*>(Manager().CurrentState()) : nullptr;
                     return town != nullptr ? town->Button(1) : nullptr;
                 })));
    }

    // The menu closed by a click beside it, then the bar's way back to the
    // town; the town is kept as a picture.
    void AddTown(cRoadDriver& road)
    {
        road.Add("menu closed", road.ClickAt([]() -> std::optional<std::pair<float, float>> {
            cQuickDialog* bar = Manager().QuickDialog();
            const auto* panel = bar != nullptr ? bar->MenuPanel() : nullptr;
            if (panel == nullptr || !panel->IsVisible()) {
                return std::nullopt;
            }
            // Beside the panel, halfway down the screen, on whichever side has room.
            const LogicalSize screen = LogicalScreenSize();
            const float y = float(screen.height) / 2.0f;
            if (panel->GetX() > 80) {
                return std::make_pair(float(panel->GetX()) / 2.0f, y);
            }
            const float right = float(panel->GetX()) + float(panel->GetWidth());
            return std::make_pair((right + float(screen.width)) / 2.0f, y);
        }));
        road.Add("menu closed", road.Until([] { return !Manager().IsQuickMenuShown(); }, 200));
        road.Add("town button", road.AnswerBoxesUntil([] { return TownButton() != nullptr; }, [] { return Answer(); }));
        road.Add("town button", road.Until([] { return TownButton() != nullptr; }, 400));
        road.Add("town button", road.Click([]() -> const cUIBoxWithFP* { return TownButton(); }));
        road.Add("town", road.AnswerBoxesUntil([] { return Settled(kStateTown); }, [] { return Answer(); }));
        road.Add("town", road.Until([] { return Settled(kStateTown); }, 800));
        road.Add("town", road.Shot("town"));
    }
    // The town in a window made smaller and then wider than the screen it
    // shows, each time whole, then its Dragons stall clicked in the last one:
    // the click lands on the stall as drawn. The town at rest is measured on
    // the way.
    void AddResizedTown(cRoadDriver& road, cRoadDriver::Rest& rest)
    {
        road.Add("town at rest", road.MeasureRest(3000, rest));
        for (const auto& [w, h] : {std::pair{1000, 900}, std::pair{1600, 720}}) {
            const std::string size = std::to_string(w) + "x" + std::to_string(h);
            road.Add("window " + size, road.ResizeTo(w, h));
            road.Add("town " + size, road.Until([] { return Settled(kStateTown); }, 300));
            road.Add("town " + size, road.Shot("town_" + size));
        }
        road.Add("dragons stall", road.Click([]() -> const cUIBoxWithFP* {
            auto* town = Settled(kStateTown) ? dynamic_cast<cTownState*>(Manager().CurrentState()) : nullptr;
            return town != nullptr && !town->IsInEvent() && !Manager().IsQuickMenuShown() ? town->Button(0) : nullptr;
        }));
        road.Add("egg shop", road.AnswerBoxesUntil([] { return Settled(kStateEggShop); }, [] { return Answer(); }));
        road.Add("egg shop", road.Until([] { return Settled(kStateEggShop); }, 800));
        road.Add("egg shop tutorial", road.AnswerBoxesUntil(EggShopFree, TutorialClick, 400));
        road.Add("egg shop", road.Shot("egg_shop_1600x720"));
    }

    // The assistant menu's way back to the town while a click on it counts:
    // the menu settled and in no scripted scene, its bar group shown and still.
    static const cUIBoxWithFP* TownButton()
    {
        cGameStateManager& m = Manager();
        cButtonBar* bar = m.ButtonBar();
        if (!Settled(kStateAssistantMenu) || m.CurrentState()->IsInEvent() || m.IsQuickMenuShown() || bar == nullptr ||
            !bar->IsEnable() || !bar->IsVisible() || bar->IsSliding() ||
            bar->GetCurrentGroup() != cAssistantMenu::kBarGroup) {
            return nullptr;
        }
        return bar->GetButton(cAssistantMenu::kBarGroup, cAssistantMenu::kKeyTown);
    }

    // The dragons' leg: the egg shop from the town, the pet menu, a breeding
    // shown to its new dragon, then the deck menu and the pet book.
    void AddDragons(cRoadDriver& road, bool inEggShop)
    {
        road.Add("egg shop button", road.EndUnless([] { return Manager().Factory().IsRegistered(kStatePetMenu); }));
        if (!inEggShop) {
            road.Add("egg shop button", road.Click([]() -> const cUIBoxWithFP* {
                auto* town = Settled(kStateTown) ? dynamic_cast<cTownState*>(Manager().CurrentState()) : nullptr;
                return town != nullptr ? town->Button(0) : nullptr;
            }));
            road.Add("egg shop", road.AnswerBoxesUntil([] { return Settled(kStateEggShop); }, [] { return Answer(); }));
            road.Add("egg shop", road.Until([] { return Settled(kStateEggShop); }, 600));
            road.Add("egg shop tutorial", road.AnswerBoxesUntil(EggShopFree, TutorialClick, 400));
            road.Add("egg shop", road.Shot("egg_shop"));
        }
        road.Add("a second dragon", [] { return GiveSecondDragon(); });
        road.Add("pet menu button", road.Click([] { return BarButton(kStateEggShop, 1, 0); }));
        road.Add("pet menu", road.Until([] { return Settled(kStatePetMenu); }, 600));
        road.Add("first dragon", road.Click([] { return ListButton(0); }));
        road.Add("pet menu", road.Until([] { return PetMenu() != nullptr && PetMenu()->PetList().GetPetModel(); }));
        road.Add("pet menu", road.Shot("pet_menu"));
        road.Add("breeding button", road.Click([] { return BarButton(kStatePetMenu, 1, 1); }));
        road.Add("partner slot", road.Click([]() -> const cUIBoxWithFP* {
            cPetMenu* menu = PetMenu();
            return menu != nullptr && menu->GetMode() == cPetMenu::kModeBreedPopup
                       ? menu->BreedPetButton(cPetMenu::kSlotPartner)
                       : nullptr;
        }));
        road.Add("partner", road.Click([]() -> const cUIBoxWithFP* {
            cPetMenu* menu = PetMenu();
            return menu != nullptr && menu->GetMode() == cPetMenu::kModePartnerChoice ? ListButton(0) : nullptr;
        }));
        road.Add("partner chosen", road.Click([] { return BarButton(kStatePetMenu, 5, 3); }));
        road.Add("breeding popup", road.Until([] {
            cPetMenu* menu = PetMenu();
            return menu != nullptr && menu->GetMode() == cPetMenu::kModeBreedPopup &&
                   menu->BreedButton(cPetMenu::kNormalMating).IsEnable();
        }));
        road.Add("breeding popup", road.Shot("breeding"));
        road.Add("mate", road.Click([]() -> const cUIBoxWithFP* {
            cPetMenu* menu = PetMenu();
            return menu != nullptr ? &menu->BreedButton(cPetMenu::kNormalMating) : nullptr;
        }));
        road.Add("new dragon", road.AnswerBoxesUntil(
                                   [] { return PetMenu() != nullptr && PetMenu()->GetMode() == cPetMenu::kModeNewPet; },
                                   [] { return Answer(); }, 600));
        road.Add("new dragon", road.Shot("new_dragon"));
        road.Add("new dragon seen", road.Click([]() -> const cUIBoxWithFP* {
            cPetMenu* menu = PetMenu();
            return menu != nullptr && menu->GetMode() == cPetMenu::kModeNewPet ? &menu->NewPetDialog().OkButton()
                                                                               : nullptr;
        }));
        // Town on a dragon screen leads to the town; the stall leads back.
        auto throughTheTown = [&road](const std::string& step, std::int32_t from) {
            road.Add(step, road.Click([from] { return BarButton(from, 1, 4); }));
            road.Add(step, road.AnswerBoxesUntil([] { return Settled(kStateTown); }, [] { return Answer(); }));
            road.Add(step, road.Click([]() -> const cUIBoxWithFP* {
                auto* town = Settled(kStateTown) ? dynamic_cast<cTownState*>(Manager().CurrentState()) : nullptr;
                return town != nullptr && !town->IsInEvent() && !Manager().IsQuickMenuShown() ? town->Button(0)
                                                                                              : nullptr;
            }));
            road.Add(step, road.AnswerBoxesUntil([] { return Settled(kStateEggShop); }, [] { return Answer(); }));
            road.Add(step, road.Until([] { return Settled(kStateEggShop); }, 600));
        };
        throughTheTown("town, then the shop", kStatePetMenu);
        road.Add("deck menu button", road.Click([] { return BarButton(kStateEggShop, 1, 1); }));
        road.Add("deck menu", road.Until([] { return Settled(kStateDeckMenu); }, 600));
        road.Add("deck menu", road.Shot("deck_menu"));
        throughTheTown("town again, then the shop", kStateDeckMenu);
        road.Add("pet book button", road.Click([] { return BarButton(kStateEggShop, 1, 2); }));
        road.Add("pet book", road.Until([] { return Settled(kStatePetBook); }, 600));
        road.Add("pet book", road.Shot("pet_book"));
    }
    static cPetMenu* PetMenu() { return dynamic_cast<cPetMenu*>(Manager().CurrentState()); }
    // A bar button of a settled screen while a click on it counts.
    static const cUIBoxWithFP* BarButton(std::int32_t state, std::int32_t group, std::int32_t key)
    {
        cButtonBar* bar = Manager().ButtonBar();
        if (!Settled(state) || bar == nullptr || !bar->IsEnable() || !bar->IsVisible() || bar->IsSliding() ||
            bar->GetCurrentGroup() != group) {
            return nullptr;
        }
        const cAlarmButton* button = bar->GetButton(group, key);
        return button != nullptr && button->IsEnable() ? button : nullptr;
    }
    // The pet menu list's n-th button of the page shown.
    static const cUIBoxWithFP* ListButton(std::size_t n)
    {
        cPetMenu* menu = Settled(kStatePetMenu) ? PetMenu() : nullptr;
        if (menu == nullptr) {
            return nullptr;
        }
        const std::vector<cButton*> page = menu->PetList().PageList().PageItems();
        return n < page.size() && page[n]->IsEnable() ? page[n] : nullptr;
    }
    // A new keeper has one dragon: a copy of it joins her, in the database,
    // the server's memory and the client's, with gold for the breeding and
    // room in the habitat for the egg.
    static bool GiveSecondDragon()
    {
        cPlayer& player = Manager().Player();
        cBrisaleSession* session = GetBrisaleSession();
        cBrisaleUser* user = session != nullptr ? session->GetUser() : nullptr;
        if (user == nullptr || player.GetDragons().empty()) {
            return false;
        }
        DragonInfo copy = *player.GetDragons().front();
        const std::uint32_t from = copy.id;
        copy.id = from + 7000;
        std::vector<DragonHabitat> habitats = player.GetDragonHabitatList();
        for (DragonHabitat& habitat : habitats) {
            if (habitat.id == copy.user_habitat_id && habitat.slot_size < 6) {
                habitat.slot_size = 6;
                player.UpdateDragonHabitat(habitat);
                user->UpdateDragonHabitat(habitat);
            }
        }
        std::vector<std::uint16_t> free;
        if (!player.GetDragonHabitatEmptyList(copy.user_habitat_id, free) || free.empty()) {
            return false;
        }
        copy.habitat_idx = std::int16_t(free.front());
        copy.name[0] = u'B';
        const std::string id = std::to_string(copy.id);
        const std::string was = " where id = " + std::to_string(from);
        const std::string owner = " where dragon_id = " + std::to_string(from);
        cSQLite& db = *GetUserDB();
        const bool stored = db.Execute("update user_dragon_habitat set slot_size = max(slot_size, 6) where id = " +
                                       std::to_string(copy.user_habitat_id) +
                                       ";"
                                       "create temp table road_dragon as select * from dragon_info" +
                                       was +
                                       ";"
                                       "update road_dragon set id = " +
                                       id + ", habitat_idx = " + std::to_string(copy.habitat_idx) +
                                       ", name = 'B' || substr(name, 2);"
                                       "insert into dragon_info select * from road_dragon; drop table road_dragon;"
                                       "create temp table road_genome as select * from dragon_genome" +
                                       owner +
                                       ";"
                                       "update road_genome set dragon_id = " +
                                       id +
                                       ";"
                                       "insert into dragon_genome select * from road_genome; drop table road_genome;"
                                       "create temp table road_skill as select * from dragon_skill" +
                                       owner +
                                       ";"
                                       "update road_skill set dragon_id = " +
                                       id +
                                       ";"
                                       "insert into dragon_skill select * from road_skill; drop table road_skill;"
                                       "update pc_info set gold = gold + 5000 where user_id = " +
                                       std::to_string(user->GetUserInfo().id) + ";");
        if (!stored) {
            return false;
        }
        user->AddDragonInfo(copy);
        player.AddDragonInfo(copy);
        PlayerInfo theirs = user->GetPlayerInfo();
        theirs.gold += 5000;
        user->SetPlayerInfo(theirs);
        player.ApplyPlayerInfo(theirs);
        return true;
    }

    // The screen, its fade, its scripted scene and the bar, for a failure.
    static std::string Describe()
    {
        cGameStateManager& m = Manager();
        const cGameState* state = m.CurrentState();
        const cButtonBar* bar = m.ButtonBar();
        const cClientEventManager* events = m.ClientEvents();
        char text[320];
        std::snprintf(text, sizeof text,
                      "state %d, requested %d, fade %d dir %d alpha %d, in event %d, events holding %d, box %d, "
                      "bar enabled %d visible %d group %d sliding %d, menu %d, frozen %d, talk %d",
                      int(m.CurrentId()), int(m.RequestedId()), int(m.IsFading()), int(m.FadeDirection()),
                      int(m.FadeAlpha()), state != nullptr && state->IsInEvent() ? 1 : 0,
                      events != nullptr && events->IsHolding() ? 1 : 0, OpenMessageBox() != nullptr ? 1 : 0,
                      bar != nullptr && bar->IsEnable() ? 1 : 0, bar != nullptr && bar->IsVisible() ? 1 : 0,
                      bar != nullptr ? int(bar->GetCurrentGroup()) : -1, bar != nullptr && bar->IsSliding() ? 1 : 0,
                      int(m.IsQuickMenuShown()), int(m.IsModalOpen()), int(IsTalkShowing()));
        std::string out = text;
        if (cLogin* login = Login(); login != nullptr && login->Mode() == cLogin::kModeNameWindow) {
            out += ", name field \"" + ToUtf8(login->NameField().GetText()) + "\"";
        }
        if (cWorldMap* map = Map(); map != nullptr) {
            cAdventureMode& adventure = map->Adventure();
            out += ", adventure mode " + std::to_string(int(adventure.GetMode())) + " waiting " +
                   std::to_string(int(adventure.IsWaiting())) + " scrolling " +
                   std::to_string(int(adventure.IsScrolling())) + " next " +
                   std::to_string(int(adventure.NextButton().IsVisible())) +
                   std::to_string(int(adventure.NextButton().IsEnable()));
        }
        if (events != nullptr) {
            out += ", events running " + std::to_string(int(events->IsRunning()));
            for (std::size_t i = 0; i < events->GetEventCount(); ++i) {
                const cClientEvent* e = events->EventAt(i);
                out += " [" + std::to_string(e->GetEventID()) + " pc " + std::to_string(e->GetEventPC()) + " run " +
                       std::to_string(int(e->IsRunning())) + " act " + std::to_string(e->GetAction()) + " talk " +
                       std::to_string(int(e->IsTalking())) + "]";
            }
        }
        return out;
    }
};

} // namespace Road
} // namespace Lumra
