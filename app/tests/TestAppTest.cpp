#include "app/GameClient.h"
#include "app/TestApp.h"
#include "framework/GameDatabases.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/UserDatabaseFile.h"
#include "framework/VirtualNetwork.h"
#include "graphics/NullRenderer.h"
#include "graphics/SceneNode.h"
#include "ui/UIShader.h"
#include "platform/HeadlessWindow.h"
#include "platform/KeyCodes.h"
#include "platform/RecordingInput.h"
#include "platform/RenderHook.h"
#include "platform/Store.h"
#include "sound/NullSoundDevice.h"
#include "ui/ScreenBox.h"
#include "ui/UIBox.h"
#include "ui/UIManager.h"

#include "GameDirFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Lumra {
namespace {

using Trace = std::vector<std::string>;

// Every spy writes its step into one trace, so the test sees the order.
class cSpyStore : public cNullStore {
public:
    explicit cSpyStore(Trace& trace) : m_trace(trace) {}
    bool Init() override
    {
        m_trace.push_back("store Init");
        return true;
    }
    void RunCallbacks() override { m_trace.push_back("store callbacks"); }
    void Shutdown() override { m_trace.push_back("store Shutdown"); }

private:
    Trace& m_trace;
};

class cSpyWindow : public cHeadlessAPI {
public:
    explicit cSpyWindow(Trace& trace) : m_trace(trace) {}
    bool GetMouseState(UIInputEvent* event, int* count) override
    {
        m_trace.push_back("window mouse");
        return cHeadlessAPI::GetMouseState(event, count);
    }

private:
    Trace& m_trace;
};

class cSpyKeyboard : public cRecordingKeyboard {
public:
    explicit cSpyKeyboard(Trace& trace) : m_trace(trace) {}
    bool Poll() override
    {
        m_trace.push_back("keyboard Poll");
        return cRecordingKeyboard::Poll();
    }

private:
    Trace& m_trace;
};

class cSpyMouse : public cRecordingMouse {
public:
    explicit cSpyMouse(Trace& trace) : m_trace(trace) {}
    bool Poll() override
    {
        m_trace.push_back("mouse Poll");
        return cRecordingMouse::Poll();
    }

private:
    Trace& m_trace;
};

class cSpyRenderer : public cRenderHook {
public:
    explicit cSpyRenderer(Trace& trace) : m_trace(trace) {}
    bool Initialize(std::uint32_t w, std::uint32_t h) override
    {
        m_trace.push_back("renderer Initialize " + std::to_string(w) + " " + std::to_string(h));
        return true;
    }
    bool Release() override
    {
        m_trace.push_back("renderer Release");
        return true;
    }
    bool BeginFrame() override
    {
        m_trace.push_back("BeginFrame");
        return true;
    }
    bool EndFrame() override
    {
        m_trace.push_back("EndFrame");
        return true;
    }
    bool Present() override
    {
        m_trace.push_back("Present");
        return true;
    }

private:
    Trace& m_trace;
};

class cSpyPlatform : public cPlatformFactory {
public:
    cAPI* CreateWindow(int) override
    {
        window = new cSpyWindow(trace);
        window->CloseAfterPumps(frames);
        window->createResult = windowCreates;
        for (const auto& frame : script) {
            window->QueueFrame(frame);
        }
        return window;
    }
    cRenderHook* CreateRenderer(int, cAPI&) override { return new cSpyRenderer(trace); }
    cSoundDevice* CreateSoundDevice() override { return new cNullSoundDevice; }
    cKeyboard* CreateKeyboard(cAPI&) override { return new cSpyKeyboard(trace); }
    cMouse* CreateMouse(cAPI&) override { return new cSpyMouse(trace); }
    cStore* CreateStore() override { return new cSpyStore(trace); }

    Trace trace;
    cSpyWindow* window = nullptr;
    std::vector<std::vector<WindowEvent>> script;
    int frames = 3;
    bool windowCreates = true;
};

// The client half: logs its steps with the frame number, sends one request
// in frame 1 and notes when the reply arrives.
class cSpyClient : public cGameClient {
public:
    explicit cSpyClient(Trace& trace) : m_trace(trace) {}
    // Runs on a worker beside the window and the databases.
    void Prepare() override
    {
        std::this_thread::sleep_for(prepareDelay);
        prepareThread = std::this_thread::get_id();
        prepared = true;
    }
    bool Init(cApplication&) override
    {
        m_trace.push_back("client Init");
        preparedAtInit = prepared.load();
        return initResult;
    }
    void Update() override
    {
        ++frame;
        m_trace.push_back("client Update " + std::to_string(frame));
        if (frame == 1) {
            for (std::uint16_t id : requestsInFrame1) {
                cStdPacket request;
                request.SetId(id);
                GetClientSocket()->Send(request);
            }
        }
    }
    bool Render() override
    {
        m_trace.push_back("client Render");
        return true;
    }
    bool Release() override
    {
        m_trace.push_back("client Release");
        return true;
    }
    int OnPacket(cStdPacket& packet) override
    {
        m_trace.push_back("client receives " + std::to_string(packet.GetId()) + " in frame " +
                          std::to_string(frame + 1));
        return 1;
    }

    int frame = 0;
    bool initResult = true;
    std::chrono::milliseconds prepareDelay{0};
    std::atomic<bool> prepared{false};
    std::thread::id prepareThread;
    bool preparedAtInit = false;
    std::vector<std::uint16_t> requestsInFrame1;

private:
    Trace& m_trace;
};

// The server half: answers each request with its id + 1000.
class cSpySession : public cVirtualSession {
public:
    explicit cSpySession(Trace& trace, const cSpyClient& client) : m_trace(trace), m_client(client) {}
    bool Update() override
    {
        m_trace.push_back("server Update");
        return cVirtualSession::Update();
    }
    bool OnPacket(cStdPacket& packet) override
    {
        m_trace.push_back("server handles " + std::to_string(packet.GetId()) + " in frame " +
                          std::to_string(m_client.frame));
        cStdPacket reply;
        reply.SetId(static_cast<std::uint16_t>(packet.GetId() + 1000));
        return Send(reply);
    }
    bool Release() override
    {
        m_trace.push_back("server Release");
        return true;
    }

private:
    Trace& m_trace;
    const cSpyClient& m_client;
};

class TestAppTest : public TestKit::GameDirFixture {
protected:
    void SetUp() override
    {
        GameDirFixture::SetUp();
        ASSERT_TRUE(EnsureUserDatabase());
    }
};

TEST_F(TestAppTest, ThreeFramesInTheirStepOrderThenClose)
{
    cSpyPlatform platform;
    cSpyClient client(platform.trace);
    cSpySession server(platform.trace, client);
    {
        cTestApp app(platform, &client, &server);
        ASSERT_TRUE(app.Create(0, 1280, 960)) << app.CreateFailure();
        EXPECT_EQ(GetRendererKind(), 0);
        EXPECT_EQ(app.Width(), 1280u);
        EXPECT_EQ(LogicalScreenSize().width, 1280u);
        platform.trace.clear();
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(GetRendererKind(), kNoRendererKind);
    }
    // A bare frame hook has no screen box: the frame goes to the window as is.
    Trace frame = {"store callbacks", "window mouse", "keyboard Poll", "mouse Poll", "client Update N",
                   "server Update",   "BeginFrame",   "client Render", "EndFrame",   "Present"};
    Trace expected;
    for (int n = 1; n <= 3; ++n) {
        for (const std::string& step : frame) {
            expected.push_back(step == "client Update N" ? "client Update " + std::to_string(n) : step);
        }
    }
    // Run's release, then the destructor's second pass, which finds only the
    // session singleton-like server to ask again.
    for (const char* step :
         {"client Release", "server Release", "store Shutdown", "renderer Release", "server Release"}) {
        expected.push_back(step);
    }
    EXPECT_EQ(platform.trace, expected);
}

TEST_F(TestAppTest, RequestOfFrameOneIsHandledThenAndAnsweredInFrameTwo)
{
    cSpyPlatform platform;
    platform.frames = 4;
    cSpyClient client(platform.trace);
    client.requestsInFrame1 = {7, 8};
    cSpySession server(platform.trace, client);
    cTestApp app(platform, &client, &server);
    ASSERT_TRUE(app.Create(1, 1280, 960)) << app.CreateFailure();
    EXPECT_EQ(app.Run(), 0);
    Trace network;
    for (const std::string& line : platform.trace) {
        if (line.starts_with("server handles") || line.starts_with("client receives")) {
            network.push_back(line);
        }
    }
    // Two requests in one frame: answered in two frames, one reply a frame.
    EXPECT_EQ(network, (Trace{"server handles 7 in frame 1", "client receives 1007 in frame 2",
                              "server handles 8 in frame 2", "client receives 1008 in frame 3"}));
}

TEST_F(TestAppTest, ScreenBoxLetterboxesAndFollowsTheWindow)
{
    cSpyPlatform platform;
    platform.frames = 2;
    // The second frame the player makes the window 1000 x 1000 and clicks.
    platform.script = {
        {WindowEvent::Move(160, 0)},
        {WindowEvent::Resize(1000, 1000), WindowEvent::Down(0, 500, 500), WindowEvent::KeyDown(kKeySpace)}};
    cSpyClient client(platform.trace);
    cSpySession server(platform.trace, client);
    cTestApp app(platform, &client, &server);
    ASSERT_TRUE(app.Create(0, 1920, 1200)) << app.CreateFailure();
    // The shipped table holds the one size the screens are drawn for.
    EXPECT_EQ(LogicalScreenSize().width, 1280u);
    EXPECT_EQ(LogicalScreenSize().height, 960u);
    EXPECT_EQ(app.Width(), 1280u);
    EXPECT_EQ(app.Height(), 960u);
    // Scale 1.25: bars left and right.
    EXPECT_EQ(app.Fit().drawWidth, 1600u);
    EXPECT_EQ(app.Fit().drawHeight, 1200u);
    EXPECT_EQ(app.Fit().x, 160);
    EXPECT_EQ(app.Fit().y, 0);

    ASSERT_TRUE(app.Window()->Pump());
    app.Update();
    EXPECT_EQ(app.MouseEvent().x, 0);
    EXPECT_EQ(app.MouseEvent().y, 0);
    EXPECT_EQ(app.MouseEventCount(), 1);

    ASSERT_TRUE(app.Window()->Pump());
    app.Update();
    // 1000 x 1000: scale 1000/1280, drawn 1000 x 750 at (0, 125).
    EXPECT_EQ(app.Fit().drawWidth, 1000u);
    EXPECT_EQ(app.Fit().drawHeight, 750u);
    EXPECT_EQ(app.Fit().x, 0);
    EXPECT_EQ(app.Fit().y, 125);
    EXPECT_EQ(app.MouseEvent().code, kMouseLeftPressed);
    EXPECT_EQ(app.MouseEvent().x, 640);
    EXPECT_EQ(app.MouseEvent().y, 480);
    EXPECT_TRUE(app.Keyboard()->IsKeyState(kKeySpace, kEdgeUp)); // the spy keyboard is scripted apart
    EXPECT_EQ(LogicalScreenSize().width, 1280u);                 // the logical size never changes
}

// The renderer's side of the set-up and of one frame, in order.
class cSetupSpy final : public cNullRenderer {
public:
    void SetForceNormalBlend(bool on) override
    {
        calls.push_back(std::string("force normal ") + (on ? "on" : "off"));
        cNullRenderer::SetForceNormalBlend(on);
    }
    bool LookAt(const cVector3& eye, const cVector3& at, const cVector3&) override
    {
        calls.push_back("look " + Xyz(eye) + " at " + Xyz(at));
        return true;
    }
    bool Perspective(float fovY, float aspect, float zNear, float zFar) override
    {
        char text[96];
        std::snprintf(text, sizeof text, "perspective %.4f %.4f %g %g", fovY, aspect, zNear, zFar);
        calls.push_back(text);
        return true;
    }
    bool SetSeparateAlphaBlend(bool on, int src, int dst, int srcAlpha, int dstAlpha) override
    {
        calls.push_back("separate " + std::to_string(on) + " " + std::to_string(src) + " " + std::to_string(dst) + " " +
                        std::to_string(srcAlpha) + " " + std::to_string(dstAlpha));
        return true;
    }
    bool GetSeparateAlphaBlend(bool* on, int* src, int* dst, int* srcAlpha, int* dstAlpha) override
    {
        *on = false;
        *src = kBlendSrcAlpha;
        *dst = kBlendInvSrcAlpha;
        *srcAlpha = kBlendOne;
        *dstAlpha = kBlendZero;
        return true;
    }
    bool Resize(std::uint32_t width, std::uint32_t height) override
    {
        calls.push_back("resize " + std::to_string(width) + " " + std::to_string(height));
        return true;
    }
    bool BeginFrame() override
    {
        calls.push_back("BeginFrame");
        return true;
    }
    bool Present() override
    {
        calls.push_back("Present");
        return true;
    }
    std::vector<std::string> calls;

private:
    static std::string Xyz(const cVector3& v)
    {
        return std::to_string(int(v.x)) + "," + std::to_string(int(v.y)) + "," + std::to_string(int(v.z));
    }
};

class cSetupPlatform final : public cSpyPlatform {
public:
    cRenderHook* CreateRenderer(int, cAPI&) override { return renderer = new cSetupSpy; }
    cSetupSpy* renderer = nullptr;
};

TEST_F(TestAppTest, SceneCameraBlendsAndTheScreenTextureOfEachFrame)
{
    cSetupPlatform platform;
    platform.frames = 1;
    platform.script = {{WindowEvent::Resize(1000, 900)}};
    cSpyClient client(platform.trace);
    cSpySession server(platform.trace, client);
    cTestApp app(platform, &client, &server);
    ASSERT_TRUE(app.Create(0, 1280, 960)) << app.CreateFailure();
    ASSERT_NE(platform.renderer, nullptr);
    EXPECT_TRUE(platform.renderer->GetForceNormalBlend());
    // The camera 300 units back and 40 up, a quarter-turn field of view over
    // the window's aspect.
    const std::vector<std::string> setup(platform.renderer->calls.begin(), platform.renderer->calls.begin() + 3);
    EXPECT_EQ(setup, (std::vector<std::string>{"force normal on", "look 0,40,-300 at 0,40,-299",
                                               "perspective 0.7854 1.3333 1 1000"}));
    ASSERT_NE(app.SceneManager(), nullptr);
    ASSERT_NE(app.Camera(), nullptr);

    // Nodes hang under the scene's root and come off again.
    cSceneNode first, second;
    EXPECT_TRUE(app.AddSceneNode(&first));
    EXPECT_TRUE(app.AddSceneNode(&second));
    EXPECT_EQ(first.GetParent(), &app.SceneManager()->GetRoot());
    EXPECT_TRUE(app.RemoveSceneNode(&first));
    EXPECT_TRUE(app.RemoveSceneNode(&first)); // not there: nothing changes
    EXPECT_EQ(app.SceneManager()->GetRoot().GetChildren(), (std::vector<cSceneNode*>{&second}));
    EXPECT_TRUE(app.RemoveSceneNode(&second));

    // A frame: the window was resized, so the renderer first; the logical
    // screen with separate alpha, which is put back before the box is drawn
    // into the window.
    platform.renderer->calls.clear();
    ASSERT_TRUE(app.Window()->Pump());
    app.Update();
    ASSERT_NE(app.ScreenBox(), nullptr);
    GetUIShaderManager()->SetScreenTexture(nullptr, false);
    app.Render();
    std::vector<std::string> frame;
    for (const std::string& call : platform.renderer->calls) {
        if (!call.starts_with("look")) { // the boxes' own views
            frame.push_back(call);
        }
    }
    EXPECT_EQ(frame, (std::vector<std::string>{"resize 1000 900", "separate 1 5 6 2 2", "BeginFrame",
                                               "separate 0 5 6 2 1", "BeginFrame", "Present"}));
    EXPECT_EQ(GetUIShaderManager()->GetScreenTexture(), app.ScreenBox()->GetRenderTexture());
    EXPECT_TRUE(GetUIShaderManager()->IsCopyMode());
    app.Release();
    EXPECT_EQ(app.SceneManager(), nullptr);
    EXPECT_EQ(app.Camera(), nullptr);
}

// The boxes a modal box's step queues before a frame that is never drawn
// (the window closing, the renderer unable to begin it) are dropped with
// it: the update after may free or move them, and the next frame draws each
// box it queues once, where it stands now.
TEST_F(TestAppTest, AFrameNotDrawnLeavesNoBoxQueuedForTheNext)
{
    struct cBeginSpy final : cNullRenderer {
        bool BeginFrame() override
        {
            if (failures > 0) {
                --failures;
                return false;
            }
            return cNullRenderer::BeginFrame();
        }
        int failures = 0;
    };
    struct cBeginPlatform final : cSpyPlatform {
        cRenderHook* CreateRenderer(int, cAPI&) override { return renderer = new cBeginSpy; }
        cBeginSpy* renderer = nullptr;
    };
    class cTallyBox final : public cUIBoxWithFP {
    public:
        cTallyBox(std::string name, Trace& draws) : m_name(std::move(name)), m_draws(draws) {}
        bool Draw() override
        {
            m_draws.push_back(m_name + " at " + std::to_string(GetX()));
            return true;
        }

    private:
        std::string m_name;
        Trace& m_draws;
    };
    const struct {
        const char* skip;
        bool windowCloses;
    } cases[] = {{"the renderer cannot begin the frame", false}, {"the window closes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skip);
        cBeginPlatform platform;
        platform.frames = 100;
        cSpyClient client(platform.trace);
        cSpySession server(platform.trace, client);
        cTestApp app(platform, &client, &server);
        ASSERT_TRUE(app.Create(0, 1280, 960)) << app.CreateFailure();
        ASSERT_TRUE(app.Window()->Pump());
        app.Update();
        app.Render();

        Trace draws;
        auto freed = std::make_unique<cTallyBox>("freed", draws);
        cTallyBox moved("moved", draws);
        ASSERT_TRUE(freed->Create(platform.renderer, 8, 8));
        ASSERT_TRUE(moved.Create(platform.renderer, 8, 8));
        ASSERT_TRUE(moved.SetPosition(10, 0));
        // As a modal box's step does: its boxes queued, then the frame.
        freed->Render();
        moved.Render();
        if (c.windowCloses) {
            platform.window->CloseAfterPumps(platform.window->Pumps());
        } else {
            platform.renderer->failures = 1;
        }
        EXPECT_FALSE(app.Step());
        EXPECT_TRUE(draws.empty());
        const cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        EXPECT_TRUE(ui.Queue().empty()) << ui.Queue().size() << " boxes left for the next frame";

        // The update frees one box and moves the other, queued again.
        freed.reset();
        ASSERT_TRUE(moved.SetPosition(40, 0));
        app.Update();
        moved.Render();
        app.Render();
        EXPECT_EQ(draws, (Trace{"moved at 40"}));
        moved.Release(); // before its renderer goes
        app.Release();
    }
}

TEST_F(TestAppTest, ReleaseIsSafeTwiceAndWithoutCreate)
{
    cSpyPlatform platform;
    {
        cTestApp never(platform);
        EXPECT_EQ(never.Release(), 0);
        EXPECT_EQ(never.Release(), 0);
        EXPECT_EQ(GetRendererKind(), kNoRendererKind);
    }
    cTestApp app(platform);
    ASSERT_TRUE(app.Create(0, 1280, 960)) << app.CreateFailure();
    EXPECT_EQ(app.Release(), 0);
    EXPECT_EQ(app.Release(), 0);
    EXPECT_FALSE(app.Step());
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(TestAppTest, FailuresReleaseEverythingAndSayWhy)
{
    struct Case {
        bool windowCreates, clientInits, databases;
        const char* failure;
    };
    // The databases open on a worker while the window is made; a failure of
    // both names the window, the earlier step, as it always did.
    const Case cases[] = {
        {false, true, true, "the game window cannot be opened"},
        {true, false, true, "the game data does not load"},
        {true, true, false, "DB/brisale.db cannot be read (No such file or directory)"},
        {false, true, false, "the game window cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        if (!c.databases) {
            std::filesystem::remove(dir.Path() / "DB" / "brisale.db");
        }
        cSpyPlatform platform;
        platform.windowCreates = c.windowCreates;
        cSpyClient client(platform.trace);
        client.initResult = c.clientInits;
        cSpySession server(platform.trace, client);
        cTestApp app(platform, &client, &server);
        EXPECT_FALSE(app.Create(0, 1280, 960));
        EXPECT_EQ(app.CreateFailure(), c.failure);
        EXPECT_EQ(GetRendererKind(), kNoRendererKind);
        EXPECT_EQ(app.Window(), nullptr);
        EXPECT_EQ(app.Keyboard(), nullptr);
        EXPECT_FALSE(app.Step());
        // What the worker opened is closed again.
        EXPECT_FALSE(GetUserDB()->IsOpen());
        EXPECT_FALSE(GetGameDB()->IsOpen());
    }
}

TEST_F(TestAppTest, TheClientPreparesOnAWorkerAndIsSetUpOnlyAfterIt)
{
    // A slow preparation: the client's set-up still finds it done, and a
    // start that fails waits for it before it releases anything.
    for (const bool windowCreates : {true, false}) {
        SCOPED_TRACE(windowCreates ? "all well" : "no window");
        cSpyPlatform platform;
        platform.windowCreates = windowCreates;
        cSpyClient client(platform.trace);
        client.prepareDelay = std::chrono::milliseconds(50);
        cSpySession server(platform.trace, client);
        cTestApp app(platform, &client, &server);
        EXPECT_EQ(app.Create(0, 1280, 960), windowCreates);
        EXPECT_TRUE(client.prepared);
        EXPECT_NE(client.prepareThread, std::this_thread::get_id());
        EXPECT_EQ(client.preparedAtInit, windowCreates);
    }
}

TEST_F(TestAppTest, ProcessExitAfterTheApplicationFindsEverythingReleased)
{
    // The singletons the loop touched (session, user manager, game data,
    // network, database connections) die at exit after Release emptied them.
    EXPECT_EXIT(
        {
            cSpyPlatform platform;
            cTestApp app(platform);
            if (!app.Create(0, 1280, 960) || app.Run() != 0) {
                std::_Exit(3);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The letterbox bars are the back buffer's clear colour: opaque black once the
// application has started, whatever the renderer began with.
TEST_F(TestAppTest, BarsAroundTheScreenClearToOpaqueBlack)
{
    struct cClearSpy final : cNullRenderer {
        void SetClearColor(int r, int g, int b, int a) override { colours.push_back({r, g, b, a}); }
        std::vector<std::vector<int>> colours;
    };
    struct cClearPlatform final : cSpyPlatform {
        cRenderHook* CreateRenderer(int, cAPI&) override { return renderer = new cClearSpy; }
        cClearSpy* renderer = nullptr;
    };
    cClearPlatform platform;
    cSpyClient client(platform.trace);
    cSpySession server(platform.trace, client);
    cTestApp app(platform, &client, &server);
    ASSERT_TRUE(app.Create(0, 1920, 1200)) << app.CreateFailure();
    ASSERT_NE(platform.renderer, nullptr);
    ASSERT_FALSE(platform.renderer->colours.empty());
    EXPECT_EQ(platform.renderer->colours.back(), (std::vector<int>{0, 0, 0, 255}));
}

// A logical screen that draws what it drew is not drawn again: two frames
// alike, then the next ones only count their draws. A counted frame that
// differs is drawn from the next frame on; input is drawn at once.
TEST_F(TestAppTest, AnIdleScreenIsCountedNotDrawnUntilItChangesOrInputArrives)
{
    struct cCountingSpy final : cNullRenderer {
        bool SetCountDrawsOnly(bool on) override
        {
            countedNow = countedNow || on;
            return true;
        }
        std::uint64_t TakeFrameFingerprint() override { return print; }
        bool Present() override
        {
            counted.push_back(countedNow);
            countedNow = false;
            return true;
        }
        std::uint64_t print = 1;
        bool countedNow = false;
        std::vector<bool> counted;
    };
    struct cCountingPlatform final : cSpyPlatform {
        cRenderHook* CreateRenderer(int, cAPI&) override { return renderer = new cCountingSpy; }
        cCountingSpy* renderer = nullptr;
    };
    cCountingPlatform platform;
    platform.frames = 100;
    // Frame 9 (from 0) moves the mouse.
    platform.script.resize(10);
    platform.script[9] = {WindowEvent::Move(10, 20)};
    cSpyClient client(platform.trace);
    cSpySession server(platform.trace, client);
    cTestApp app(platform, &client, &server);
    ASSERT_TRUE(app.Create(0, 1280, 960)) << app.CreateFailure();
    cCountingSpy& renderer = *platform.renderer;
    renderer.counted.clear();
    const std::uint64_t prints[] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2};
    for (const std::uint64_t print : prints) {
        renderer.print = print;
        ASSERT_TRUE(app.Window()->Pump());
        app.Update();
        app.Render();
    }
    EXPECT_EQ(renderer.counted,
              (std::vector<bool>{false, false, true, true, true, false, false, true, true, false, true}));
    app.Release();
}

} // namespace
} // namespace Lumra
