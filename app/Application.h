#pragma once

#include "client/core/ClientHost.h"
#include "framework/Root.h"
#include "platform/PlatformFactory.h"

#include <string>
#include <thread>

#include <cstdint>

namespace Lumra {

class cAPI;
class cAchievementsForSteam;
class cRenderHook;
class cSceneNode;
class cSoundDevice;
class cSoundFactory;

// Null window, renderer and sound device for every kind: the game runs
// headless until something closes its window.
class cNullPlatformFactory : public cPlatformFactory {
public:
    cAPI* CreateWindow(int rendererKind) override;
    cRenderHook* CreateRenderer(int kind, cAPI& window) override;
    cSoundDevice* CreateSoundDevice() override;
};

// The renderer kind of the running application; 4 while none runs.
int GetRendererKind();
constexpr int kNoRendererKind = 4;

// The application skeleton: owns the window, renderer and sound device, and
// runs the single-threaded loop, one Update and one Render per frame.
class cApplication : public cRoot, public cClientHost {
public:
    explicit cApplication(cPlatformFactory& platform) : m_platform(platform) {}
    ~cApplication() override;
    cApplication(const cApplication&) = delete;
    cApplication& operator=(const cApplication&) = delete;

    bool Close() override = 0;
    // Releases renderer, window and sound device; the window's exit code.
    virtual int Release();
    virtual bool Init() = 0;
    // The frames-per-second counter.
    virtual bool Update();
    virtual bool Render() = 0;
    // One pump and one Render without Update (modal loops).
    virtual bool Step();
    // Hangs a node under the scene's root / takes it off; false without a scene.
    virtual bool AddSceneNode(cSceneNode* node)
    {
        (void)node;
        return false;
    }
    virtual bool RemoveSceneNode(cSceneNode* node)
    {
        (void)node;
        return false;
    }

    // Window, sound device, renderer, then Init; any failure releases
    // everything made so far. Prepare and the sound device's opening run on
    // worker threads while the window is made (a software GL driver takes
    // long to start); the failures are reported in the same order as ever.
    bool Create(int rendererKind, std::uint32_t width, std::uint32_t height);
    // Frames until the window closes; then the result of Release.
    int Run();

    int FramesPerSecond() const { return m_fps; }
    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    cAPI* Window() const override { return m_window; }
    cRenderHook* Renderer() const { return m_renderer; }
    // Null until Create has made it.
    cSoundFactory* SoundFactory() const override { return m_soundFactory; }
    cSoundDevice* SoundDevice() const { return m_sound; }
    // The store achievements; null without them (they may also be null when
    // no store platform runs: the game goes on without unlocking).
    cAchievementsForSteam* Achievements() const override { return nullptr; }
    // Why the last Create failed, for the player; empty after a success.
    const std::string& CreateFailure() const { return m_failure; }

protected:
    void CountFrame();
    // Pumps the window for a frame; when it closes, the boxes queued for the
    // frame are dropped.
    bool PumpFrame();
    // Start-up work that needs neither the window nor the renderer (opening
    // the databases, decoding the first screen's pictures). Create runs it on
    // a worker thread; Init waits for it with WaitPrepared before it uses any
    // of it. It must not touch what the main thread sets up meanwhile, and
    // keeps its failure for Init to report.
    virtual bool Prepare() { return true; }
    // Joins the worker; what Prepare returned (true when none runs).
    bool WaitPrepared();

    cAPI* m_window = nullptr;
    cRenderHook* m_renderer = nullptr;
    cSoundDevice* m_sound = nullptr;
    // Every sound of the game: made over the device, gone before it.
    cSoundFactory* m_soundFactory = nullptr;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    cPlatformFactory& m_platform;
    std::string m_failure;

private:
    // Joins the sound device's opening; whether it opened.
    bool WaitSoundOpened();

    std::thread m_prepareThread;
    bool m_prepared = true;
    std::thread m_soundThread;
    bool m_soundOpened = false;
    std::uint32_t m_fpsDeadline = 0;
    int m_frameCount = 0;
    int m_fps = 0;
};

} // namespace Lumra
