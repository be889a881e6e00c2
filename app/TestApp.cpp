#include "app/TestApp.h"

#include "client/core/AchievementsForSteam.h"
#include "sound/SoundFactory.h"

#include "app/GameClient.h"
#include "app/StateGameClient.h"
#include "framework/GameClock.h"
#include "framework/GameRandom.h"
#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "graphics/ImageFiles.h"
#include "graphics/RenderTarget.h"
#include "graphics/Renderer.h"
#include "graphics/SceneNode.h"
#include "graphics/Shader.h"
#include "platform/Input.h"
#include "platform/RenderHook.h"
#include "platform/Store.h"
#include "platform/Window.h"
#include "server/db/DBAccess.h"
#include "server/session/BrisaleSession.h"
#include "server/user/BrisaleUserManager.h"
#include "sound/SoundFactory.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "framework/StartupSteps.h"
#include "ui/UIShader.h"

#include <numbers>

namespace Lumra {

namespace {

// The in-process socket takes a plain function as its disconnect callback.
cTestApp* g_disconnectTarget = nullptr;

void DisconnectCallback()
{
    if (g_disconnectTarget != nullptr) {
        g_disconnectTarget->OnDisconnect();
    }
}

template <typename T> void DeleteAndClear(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

} // namespace

bool cEmptyGameClient::Init(cApplication&)
{
    // The start state loads the game data before anything is shown.
    if (!cSingleTone<cGameManager>::GetInstance()->Init()) {
        GetLog()->Write(kLogFail, u"cEmptyGameClient::Init, the static game data does not load");
        return false;
    }
    return true;
}

cTestApp::cTestApp(cPlatformFactory& platform, cGameClient* client, cSession* server)
    : cApplication(platform), m_client(client), m_server(server != nullptr ? server : GetBrisaleSession())
{
    if (m_client == nullptr) {
        m_ownClient = std::make_unique<cStateGameClient>();
        m_client = m_ownClient.get();
    }
}

cTestApp::~cTestApp()
{
    cTestApp::Release();
}

bool cTestApp::Close()
{
    return m_window != nullptr && m_window->Close();
}

bool cTestApp::Init()
{
    GameSrand(timeGetTime());
    m_store = m_platform.CreateStore();
    if (m_store != nullptr) {
        // No store platform is no reason to stop: achievements wait.
        m_store->Init();
    }
    m_achievements = std::make_unique<cAchievementsForSteam>(m_store);

    cRenderer* renderer = dynamic_cast<cRenderer*>(m_renderer);
    if (renderer != nullptr) {
        // Blend styles are composed by the UI effect from what lies under a
        // box (the screen texture); the target itself always blends normally.
        renderer->SetForceNormalBlend(true);
    }
    CreateScene();
    cSingleTone<cUberShaderManager>::GetInstance()->SetRenderer(renderer);

    // Set-up failures of the devices leave them answering false; the game
    // goes on without them.
    m_keyboard = m_platform.CreateKeyboard(*m_window);
    m_mouse = m_platform.CreateMouse(*m_window);
    if (m_keyboard != nullptr) {
        m_keyboard->Init();
    }
    if (m_mouse != nullptr) {
        m_mouse->Init();
    }

    MarkStartupStep("scene and input");
    // Opened beside the window: the failure is told here, in its old place.
    if (!WaitPrepared()) {
        m_failure =
            m_databaseFailure.empty() ? std::string("the game databases in DB/ do not open") : m_databaseFailure;
        return false;
    }
    cSingleTone<cGameManager>::GetInstance();
    MarkStartupStep("databases");
    if (!CreateScreenBox()) {
        m_failure = "the screen resolutions of the game database cannot be read";
        return false;
    }

    g_disconnectTarget = this;
    GetClientSocket()->SetDisconnectCallback(&DisconnectCallback);
    GetClientSocket()->SetReceiveCallback(&cTestApp::Receive, this);
    m_clientStarted = true;
    ClearLoadFailure();
    MarkStartupStep("screen box");
    WaitClientPrepared();
    if (!m_client->Init(*this)) {
        m_failure = m_client->StartFailure();
        // The shared boxes of every screen (the main bar) name their file too.
        if (const LoadFailure& file = LastLoadFailure(); m_failure.empty() && !file.path.empty()) {
            m_failure = ToUtf8(file.path) + " does not load (" + ToUtf8(file.reason) + ")";
        }
        if (m_failure.empty()) {
            m_failure = "the game data does not load";
        }
        return false;
    }
    MarkStartupStep("game data and screens");
    // The bars around the letterboxed screen stay black (the renderer starts
    // out clearing to blue).
    if (renderer != nullptr) {
        renderer->SetClearColor(0, 0, 0, 255);
    }
    return true;
}

bool cTestApp::Prepare()
{
    // The first screen's pictures decode beside the databases: only the
    // client's set-up waits for them (WaitClientPrepared), the screen box does not.
    m_clientPrepareThread = std::thread([this] { m_client->Prepare(); });
    m_databaseFailure.clear();
    return DB::OpenDatabases(&m_databaseFailure, m_saveLock);
}

void cTestApp::WaitClientPrepared()
{
    if (m_clientPrepareThread.joinable()) {
        m_clientPrepareThread.join();
    }
}

void cTestApp::CreateScene()
{
    m_sceneManager = new cSceneManager;
    m_camera = new cCameraNode;
    cRenderer* renderer = dynamic_cast<cRenderer*>(m_renderer);
    if (renderer == nullptr) {
        return;
    }
    m_camera->SetRenderer(renderer);
    cPivot& pivot = m_camera->GetPivot();
    pivot.SetPosition(0.0f, 40.0f, -300.0f);
    renderer->LookAt(pivot.position, pivot.target, pivot.up);
    const float aspect = m_height > 0 ? float(m_width) / float(m_height) : 1.0f;
    renderer->Perspective(std::numbers::pi_v<float> / 4.0f, aspect, 1.0f, 1000.0f);
}

bool cTestApp::AddSceneNode(cSceneNode* node)
{
    if (m_sceneManager == nullptr || node == nullptr) {
        return false;
    }
    m_sceneManager->AddNode(node);
    return true;
}

bool cTestApp::RemoveSceneNode(cSceneNode* node)
{
    if (m_sceneManager == nullptr) {
        return false;
    }
    // A node that is not there changes nothing.
    m_sceneManager->RemoveNode(node);
    return true;
}

bool cTestApp::CreateScreenBox()
{
    std::vector<ResolutionInfo> table;
    if (!cSingleTone<cGameManager>::GetInstance()->GetResolutions(table)) {
        return false;
    }
    const LogicalResolution logical = ChooseLogicalResolution(table, m_width, m_height);
    LogicalScreenSize() = {logical.width, logical.height};
    DeleteAndClear(m_screenTarget);
    delete m_screenBox;
    m_screenBox = nullptr;
    // The UI draws only through a full renderer; a bare frame hook (tests of
    // the loop) runs without the screen box.
    cRenderer* renderer = dynamic_cast<cRenderer*>(m_renderer);
    cSingleTone<cUIManager>::GetInstance()->SetRenderer(renderer, GetRendererKind());
    if (renderer != nullptr) {
        m_screenBox = new cScreenBox;
        if (!m_screenBox->Create(renderer, logical.width, logical.height)) {
            // Nothing is drawn through it yet: the game goes on without it.
            GetLog()->Write(kLogWarn, u"cTestApp::CreateScreenBox, the screen box cannot be made (UI effect in "
                                      u"ResourceFiles/Common?)");
            DeleteAndClear(m_screenBox);
        }
    }
    m_fit = FitScreen(logical.width, logical.height, m_width, m_height);
    FitToWindow(m_width, m_height);
    m_width = logical.width;
    m_height = logical.height;
    return true;
}

void cTestApp::FitToWindow(std::uint32_t windowWidth, std::uint32_t windowHeight)
{
    m_fit = FitScreen(LogicalScreenSize().width, LogicalScreenSize().height, windowWidth, windowHeight);
    if (m_screenBox != nullptr) {
        // The quad takes the letterboxed size; the texture keeps the logical one.
        m_screenBox->ResizeBox(m_fit.drawWidth, m_fit.drawHeight);
        m_screenBox->SetPosition(m_fit.x, m_fit.y);
    }
    m_window->SetMouseScale(m_fit.mouseScale);
    m_window->SetMouseOffset(m_fit.mouseOffsetX, m_fit.mouseOffsetY);
    m_fittedWidth = windowWidth;
    m_fittedHeight = windowHeight;
}

int cTestApp::Receive(cStdPacket& packet, void* self)
{
    return static_cast<cTestApp*>(self)->m_client->OnPacket(packet);
}

void cTestApp::FollowWindowSize()
{
    std::uint32_t clientWidth = 0, clientHeight = 0;
    if (m_window == nullptr || !m_window->GetClientSize(clientWidth, clientHeight) || clientWidth == 0 ||
        clientHeight == 0 || (clientWidth == m_fittedWidth && clientHeight == m_fittedHeight)) {
        return;
    }
    // The back buffer first: its viewport and the row the window's y-flip
    // counts from come from its size.
    if (auto* renderer = dynamic_cast<cRenderer*>(m_renderer)) {
        renderer->Resize(clientWidth, clientHeight);
    }
    FitToWindow(clientWidth, clientHeight);
}

bool cTestApp::Update()
{
    // Before the mouse is read: it maps through the new fit at once.
    FollowWindowSize();

    if (m_store != nullptr) {
        m_store->RunCallbacks();
    }
    m_mouseEventCount = 0;
    m_window->GetMouseState(&m_mouseEvent, &m_mouseEventCount);
    if (m_keyboard != nullptr) {
        m_keyboard->Poll();
    }
    if (m_mouse != nullptr) {
        m_mouse->Poll();
    }
    // At most one reply reaches the client a frame.
    GetClientSocket()->Update();
    if (m_screenBox != nullptr) {
        m_screenBox->ProcessInput(&m_mouseEvent, m_mouseEventCount);
    }
    if (m_sceneManager != nullptr) {
        m_sceneManager->Update();
    }
    CountFrame();
    if (m_soundFactory != nullptr) {
        m_soundFactory->Update(); // music streams decode ahead
    }
    // States send their requests here ...
    m_client->Update();
    if (!m_firstUpdateDone) {
        m_firstUpdateDone = true;
        MarkStartupStep("first update (the start screen)");
    }
    // ... and the server handles at most one of them in the same frame.
    m_server->Update();
    GetUserManager()->Update();
    // A first screen that cannot be set up ends the game: the window closes
    // and the start-up says why.
    if (m_startFailure.empty()) {
        m_startFailure = m_client->StartFailure();
        if (!m_startFailure.empty()) {
            Close();
        }
    }
    return true;
}

bool cTestApp::Render()
{
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    if (m_renderer == nullptr) {
        ui.DiscardFrame();
        return false;
    }
    // Modal loops render without Update: a resize during one shows at once.
    FollowWindowSize();
    cRenderer* renderer = dynamic_cast<cRenderer*>(m_renderer);
    if (renderer == nullptr) {
        // A bare frame hook (tests of the loop): no UI, the frame goes to the
        // window as is; the boxes the screens queued are dropped.
        m_window->Show();
        if (m_renderer->BeginFrame()) {
            m_client->Render();
            m_renderer->EndFrame();
        }
        ui.DiscardFrame();
        m_renderer->Present();
        return true;
    }
    // Windows (scroll lists) draw their contents into their own targets
    // first; each makes its own texture the screen texture meanwhile.
    const bool contents = ui.RenderWindows();
    if (m_screenBox != nullptr) {
        // Blend styles of the screen's boxes read what lies under them from
        // the logical screen.
        m_screenBox->SetAsScreenTexture(GetUIShaderManager());
        if (m_screenTarget == nullptr) {
            m_screenBox->CreateRenderTarget(&m_screenTarget);
        }
    }
    // The logical screen into the screen box's texture, then the box
    // letterboxed into the window. Without the box the frame goes to the
    // window as is.
    cRenderTarget* window = nullptr;
    const bool boxed = m_screenTarget != nullptr && renderer->GetCurrentRenderTarget(&window) && window != nullptr &&
                       m_screenTarget->Bind();
    bool separate = false;
    int src = kBlendOne, dst = kBlendZero, srcAlpha = kBlendOne, dstAlpha = kBlendZero;
    if (boxed) {
        // Alpha adds up in the logical screen while colours blend normally.
        renderer->GetSeparateAlphaBlend(&separate, &src, &dst, &srcAlpha, &dstAlpha);
        renderer->SetSeparateAlphaBlend(true, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOne, kBlendOne);
    }
    // Every screen covers the logical screen with its background: it is not
    // cleared. The window is, to opaque black for the bars around the box
    // (the windows above leave the clear colour transparent).
    renderer->SetClearColor(0, 0, 0, 255);
    renderer->SetClearEnabled(!boxed);
    // A software rasteriser spends most of a frame filling the logical
    // screen, which in most frames shows mostly what it showed. Where the
    // renderer can, the draws are held back and drawn again only where they
    // differ from the frame before (the dragons' idle motion, a blinking
    // cursor); input draws the whole screen. Elsewhere, once two frames in a
    // row drew the same, the next ones only hash their draws while the
    // screen keeps its picture; a frame that differs is drawn from the next
    // frame on, and input is drawn at once.
    const bool input = InputArrived();
    const bool partial = boxed && renderer->BeginPartialFrame(input);
    const bool counting =
        boxed && !partial && m_screenSteady && !m_redrawScreen && !input && renderer->SetCountDrawsOnly(true);
    if (!boxed) {
        m_window->Show();
    }
    bool drawn = false;
    if (renderer->BeginFrame()) {
        drawn = m_client->Render();
        // The boxes the screens queued, the fade overlay last.
        drawn = ui.Render() && drawn;
        renderer->EndFrame();
    } else {
        // A frame that cannot begin (a GL error still pending) draws nothing;
        // the next one queues its boxes afresh after the update.
        ui.DiscardFrame();
    }
    if (partial) {
        renderer->EndPartialFrame();
    }
    if (boxed) {
        renderer->SetCountDrawsOnly(false);
        const std::uint64_t print = renderer->TakeFrameFingerprint();
        if (counting) {
            m_redrawScreen = print != m_screenPrint;
            m_screenSteady = !m_redrawScreen;
        } else {
            m_screenSteady = print == m_screenPrint;
            m_screenPrint = print;
            m_redrawScreen = false;
        }
        renderer->SetSeparateAlphaBlend(separate, src, dst, srcAlpha, dstAlpha);
        // The first frame's screen is drawn (its pictures loaded) before the
        // window shows, so it shows with a picture at once.
        m_window->Show();
        window->Bind();
        renderer->SetClearEnabled(true);
        // Where the window keeps its picture, only what changed is passed on.
        const bool scissored = partial && renderer->ScissorWindowPass(m_fit.scale, m_fit.x, m_fit.y);
        if (renderer->BeginFrame()) {
            // At the logical size the screen is copied, not drawn filtered.
            const bool oneToOne = m_fit.drawWidth == LogicalScreenSize().width &&
                                  m_fit.drawHeight == LogicalScreenSize().height &&
                                  renderer->CopyTargetTo(m_screenTarget, std::uint32_t(std::max(0, m_fit.x)),
                                                         std::uint32_t(std::max(0, m_fit.y)));
            if (!oneToOne) {
                m_screenBox->Render();
            }
            renderer->EndFrame();
        }
        if (scissored) {
            renderer->EndWindowPass();
        }
        // The window's own pass is not part of the logical screen.
        renderer->TakeFrameFingerprint();
    }
    renderer->Present();
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        MarkStartupStep("first frame drawn");
        std::u16string line = u"cTestApp::Render, first frame after " +
                              ToU16(static_cast<long long>(StartupElapsedMs())) + u" ms (" +
                              ToU16(static_cast<long long>(StartupCpuMs())) + u" ms CPU, " +
                              ToU16(StartupPageFaults()) + u" page faults):";
        for (const StartupStep& step : StartupSteps()) {
            line += u" " + FromUtf8(step.name) + u" " + ToU16(static_cast<long long>(step.ms + 0.5));
        }
        GetLog()->Write(kLogProgress, u"%s", line);
    }
    return drawn && contents;
}

bool cTestApp::InputArrived()
{
    const bool mouse = m_mouseEvent.code != m_lastMouseEvent.code || m_mouseEvent.x != m_lastMouseEvent.x ||
                       m_mouseEvent.y != m_lastMouseEvent.y;
    m_lastMouseEvent = m_mouseEvent;
    bool wheel = false;
    if (m_mouse != nullptr) {
        wheel = m_mouse->WheelTotal() != m_lastWheel;
        m_lastWheel = m_mouse->WheelTotal();
    }
    const bool keys = m_keyboard != nullptr && !m_keyboard->HasNoBufferedInput();
    return mouse || wheel || keys;
}

bool cTestApp::OnDisconnect()
{
    // The client goes back to its start screen, and out of any event.
    m_client->OnDisconnect();
    GetClientSocket()->Close();
    return true;
}

int cTestApp::Release()
{
    // Nothing goes while the start-up's workers may still use it.
    WaitPrepared();
    WaitClientPrepared();
    DropPreloadedImages();
    DeleteAndClear(m_keyboard);
    DeleteAndClear(m_mouse);
    // The target refers to the box's texture: it goes first.
    DeleteAndClear(m_screenTarget);
    DeleteAndClear(m_screenBox);
    DeleteAndClear(m_camera);
    // The UI effect's shaders belong to the renderer released below.
    cSingleTone<cUIManager>::GetInstance()->Release();
    cSingleTone<cUIManager>::GetInstance()->SetRenderer(nullptr, kNoRendererKind);
    GetUIShaderManager()->Release();
    DB::CloseDatabases();
    if (m_clientStarted) {
        m_client->Release();
        m_clientStarted = false;
    }
    // The UI effect's shaders belong to the renderer, which goes next.
    GetUIShaderManager()->Release();
    cSingleTone<cUberShaderManager>::GetInstance()->Release();
    cSingleTone<cUberShaderManager>::GetInstance()->SetRenderer(nullptr);
    m_server->Release();
    GetUserManager()->Release();
    if (g_disconnectTarget == this) {
        GetClientSocket()->Close();
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        GetClientSocket()->SetDisconnectCallback(nullptr);
        g_disconnectTarget = nullptr;
    }
    // Nodes still in the scene belong to whoever made them: only the tree goes.
    DeleteAndClear(m_sceneManager);
    if (m_store != nullptr) {
        m_store->Shutdown();
    }
    m_achievements.reset();
    DeleteAndClear(m_store);
    return cApplication::Release();
}

} // namespace Lumra
