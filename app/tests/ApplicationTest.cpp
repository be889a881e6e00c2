#include "app/Application.h"
#include "app/ModalMessagePrompt.h"

#include "framework/testkit/FakeClock.h"
#include "platform/RecordingWindow.h"
#include "platform/RenderHook.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Lumra {
namespace {

// Hands out recording objects and keeps pointers to them (the application
// owns and deletes them).
class cRecordingPlatform : public cPlatformFactory {
public:
    cAPI* CreateWindow(int) override
    {
        // The platform's settings are copied into the window here, so changing them after Create
        // has no effect on it.
        window = new cRecordingAPI;
        window->createResult = windowCreates;
        window->CloseAfterPumps(frames);
        return window;
    }
    cRenderHook* CreateRenderer(int kind, cAPI&) override
    {
        // The kind is kept in the platform itself, so a test can still read it after Run has
        // released the renderer.
        rendererKinds.push_back(kind);
        renderer = new cRecordingRenderHook;
        renderer->initializeResult = rendererInitializes;
        return renderer;
    }
    cSoundDevice* CreateSoundDevice() override
    {
        sound = new cRecordingSoundDevice;
        sound->openResult = soundOpens;
        return sound;
    }

    // These dangle once the application releases its devices. Read through them only between
    // Create and the end of Run; after that, a null check is all they are good for.
    cRecordingAPI* window = nullptr;
    cRecordingRenderHook* renderer = nullptr;
    cRecordingSoundDevice* sound = nullptr;
    std::vector<int> rendererKinds;
    int frames = 3;
    bool windowCreates = true;
    bool rendererInitializes = true;
    bool soundOpens = true;
};

class cTestLoopApp : public cApplication {
public:
    using cApplication::cApplication;
    // The window is null before Create and after Release; Close then returns false.
    bool Close() override { return m_window != nullptr && m_window->Close(); }
    bool Init() override
    {
        events.push_back("Init");
        return initResult;
    }
    bool Update() override
    {
        events.push_back("Update");
        // The base must be called: its Update counts the frames behind FramesPerSecond.
        return cApplication::Update();
    }
    bool Render() override
    {
        events.push_back("Render");
        // With closeInFrame 2 the first Render leaves 1 and the second reaches 0 and closes. A
        // start value of 0 skips the countdown, so the app never closes itself.
        if (closeInFrame > 0 && --closeInFrame == 0) {
            Close();
        }
        return true;
    }
    cSoundDevice* Sound() const { return m_sound; }

    std::vector<std::string> events;
    bool initResult = true;
    int closeInFrame = 0;
};

TEST(ApplicationTest, RunsOneUpdateAndOneRenderPerFrameUntilTheWindowCloses)
{
    cRecordingPlatform platform;
    cTestLoopApp app(platform);
    EXPECT_EQ(GetRendererKind(), kNoRendererKind);
    ASSERT_TRUE(app.Create(0, 1280, 720));
    EXPECT_EQ(GetRendererKind(), 0);
    EXPECT_EQ(platform.window->Calls(), (std::vector<std::string>{"Create 1280 720", "SetWindowSize 1280 720"}));
    EXPECT_EQ(platform.renderer->Calls(), (std::vector<std::string>{"Initialize 1280 720"}));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.events,
              (std::vector<std::string>{"Init", "Update", "Render", "Update", "Render", "Update", "Render"}));
    // The renderer kind is process-wide. Run puts it back as it releases, so the next test starts
    // without one.
    EXPECT_EQ(GetRendererKind(), kNoRendererKind);
    // Released already: a second Release finds nothing.
    EXPECT_EQ(app.Release(), 0);
}

TEST(ApplicationTest, ClosingDuringAFrameFinishesThatFrame)
{
    cRecordingPlatform platform;
    platform.frames = -1;
    cTestLoopApp app(platform);
    app.closeInFrame = 2;
    ASSERT_TRUE(app.Create(1, 640, 480));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.events, (std::vector<std::string>{"Init", "Update", "Render", "Update", "Render"}));
    EXPECT_EQ(platform.rendererKinds, (std::vector<int>{1}));
    // Run has already released the window, so there is nothing left to step.
    EXPECT_FALSE(app.Step());
}

TEST(ApplicationTest, FailedCreateReleasesEverything)
{
    struct Case {
        bool windowCreates, rendererInitializes, initSucceeds;
        std::vector<std::string> events;
    };
    // The first two failures come before Init, hence no events; in the third Init itself is
    // reached and refuses.
    const Case cases[] = {
        {false, true, true, {}},
        {true, false, true, {}},
        {true, true, false, {"Init"}},
    };
    for (const Case& c : cases) {
        cRecordingPlatform platform;
        platform.windowCreates = c.windowCreates;
        platform.rendererInitializes = c.rendererInitializes;
        cTestLoopApp app(platform);
        app.initResult = c.initSucceeds;
        EXPECT_FALSE(app.Create(0, 800, 600));
        EXPECT_EQ(app.events, c.events);
        EXPECT_EQ(GetRendererKind(), kNoRendererKind);
        EXPECT_FALSE(app.Step()); // no window left
        EXPECT_EQ(app.Run(), 0);
    }
}

TEST(ApplicationTest, NoAudioDeviceMeansSilenceNotFailure)
{
    cRecordingPlatform platform;
    platform.soundOpens = false;
    cTestLoopApp app(platform);
    ASSERT_TRUE(app.Create(0, 800, 600));
    ASSERT_NE(app.Sound(), nullptr);
    // This is not the platform's device, whose Open fails, but the silent one put in its place.
    EXPECT_TRUE(app.Sound()->Open());
    // Sounds still load and play, silently, through the silent device.
    ASSERT_NE(app.SoundFactory(), nullptr);
    EXPECT_EQ(&app.SoundFactory()->Device(), app.Sound());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.SoundFactory(), nullptr);
}

// Prepares on a worker thread, slowly, and tells Init what it found.
class cPreparingApp : public cTestLoopApp {
public:
    using cTestLoopApp::cTestLoopApp;
    bool Prepare() override
    {
        prepareThread = std::this_thread::get_id();
        // The delay makes it likely that a Create or Init which did not wait would find `finished`
        // still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
        return prepareResult;
    }
    bool Init() override
    {
        preparedAtInit = WaitPrepared();
        finishedAtInit = finished.load();
        // The base Init runs first in this condition, so "Init" is logged even when the
        // preparation failed.
        return cTestLoopApp::Init() && preparedAtInit;
    }

    // A plain field written by the worker; the test reads it only after Create has joined that
    // thread.
    std::thread::id prepareThread;
    std::atomic<bool> finished{false};
    bool prepareResult = true;
    bool preparedAtInit = false;
    bool finishedAtInit = false;
};

TEST(ApplicationTest, PrepareRunsBesideTheWindowAndEveryFailureWaitsForIt)
{
    struct Case {
        const char* name;
        bool windowCreates, rendererInitializes, prepares;
        bool created;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"all well", true, true, true, true, {"Init"}},
        {"no window", false, true, true, false, {}},
        {"no renderer", true, false, true, false, {}},
        {"the preparation fails", true, true, false, false, {"Init"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cRecordingPlatform platform;
        platform.windowCreates = c.windowCreates;
        platform.rendererInitializes = c.rendererInitializes;
        cPreparingApp app(platform);
        app.prepareResult = c.prepares;
        EXPECT_EQ(app.Create(0, 800, 600), c.created);
        // Joined before Create returns, whichever step failed: nothing is
        // released under the worker.
        EXPECT_TRUE(app.finished);
        // A default id would mean that Prepare never ran; the next check shows that it ran off the
        // test's own thread.
        EXPECT_NE(app.prepareThread, std::thread::id());
        EXPECT_NE(app.prepareThread, std::this_thread::get_id());
        EXPECT_EQ(app.events, c.events);
        // Both AtInit fields are set only in Init, so they mean nothing in the cases that stop
        // earlier.
        if (!c.events.empty()) {
            EXPECT_TRUE(app.finishedAtInit);
            EXPECT_EQ(app.preparedAtInit, c.prepares);
        }
        // The step that failed is the one named, as before the worker.
        if (!c.windowCreates) {
            EXPECT_EQ(app.CreateFailure(), "the game window cannot be opened");
        } else if (!c.rendererInitializes) {
            EXPECT_EQ(app.CreateFailure(), "the renderer cannot be started");
        } else if (!c.prepares) {
            EXPECT_EQ(app.CreateFailure(), "the game cannot be set up");
        }
        // The sound device is made even when the window or renderer fails. After a failed Create
        // the app holds none, so this pointer is compared but not followed.
        ASSERT_NE(platform.sound, nullptr);
        EXPECT_EQ(app.Sound() != nullptr, c.created);
        app.Release();
    }
}

TEST(ApplicationTest, FramesPerSecondCountsTheLastFullSecond)
{
    TestKit::cFakeClock clock;
    cRecordingPlatform platform;
    platform.frames = -1;
    cTestLoopApp app(platform);
    // Create already counts one frame, at the clock's starting time.
    ASSERT_TRUE(app.Create(0, 800, 600));
    // 10 frames 50 ms apart: still the first second.
    for (int n = 0; n < 10; ++n) {
        clock.Advance(50);
        app.Update();
    }
    // Ten steps of 50 ms make 500 ms, so no full second has closed and the rate is still 0.
    EXPECT_EQ(app.FramesPerSecond(), 0);
    for (int n = 0; n < 10; ++n) {
        clock.Advance(50);
        app.Update();
    }
    // The frame at 1000 ms closes the first window: the frame counted at
    // Create and the 19 before it.
    EXPECT_EQ(app.FramesPerSecond(), 20);
    clock.Advance(1000);
    app.Update();
    // The frame at 1000 ms opened the second window and is the only one in it when the frame at
    // 2000 ms closes it.
    EXPECT_EQ(app.FramesPerSecond(), 1);
}

TEST(ApplicationTest, NullPlatformRunsHeadless)
{
    cNullPlatformFactory platform;
    cTestLoopApp app(platform);
    app.closeInFrame = 5;
    ASSERT_TRUE(app.Create(0, 1280, 960));
    EXPECT_EQ(app.Run(), 0);
    // One Init and five frames of an Update and a Render each: 1 + 5 * 2 = 11.
    EXPECT_EQ(app.events.size(), 11u);
}

// White, which every screen passes, is the box's own dark text on its light
// popup; any other colour is kept.
TEST(ModalMessagePrompt, WhiteBecomesTheBoxTextColour)
{
    EXPECT_EQ(cModalMessagePrompt::TextColour(0xffffffffu), 0xff282828u);
    EXPECT_EQ(cModalMessagePrompt::TextColour(0xff60ff8bu), 0xff60ff8bu);
}

} // namespace
} // namespace Lumra
