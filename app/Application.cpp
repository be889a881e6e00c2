#include "app/Application.h"

#include "framework/StartupSteps.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "platform/NullWindow.h"
#include "platform/RenderHook.h"
#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/UIManager.h"

namespace Lumra {

namespace {
int g_rendererKind = kNoRendererKind;
} // namespace

int GetRendererKind()
{
    return g_rendererKind;
}

cAPI* cNullPlatformFactory::CreateWindow(int)
{
    return new cNullAPI;
}

cRenderHook* cNullPlatformFactory::CreateRenderer(int, cAPI&)
{
    return new cNullRenderHook;
}

cSoundDevice* cNullPlatformFactory::CreateSoundDevice()
{
    return new cNullSoundDevice;
}

cApplication::~cApplication()
{
    // Derived parts are gone by now: only the base's own release runs here.
    cApplication::Release();
}

bool cApplication::Create(int rendererKind, std::uint32_t width, std::uint32_t height)
{
    Release();
    g_rendererKind = rendererKind;
    m_width = width;
    m_height = height;

    m_failure.clear();
    // Beside the window: the sound device opens and Prepare runs. Each is
    // joined before its result is used, and before anything is released.
    m_prepared = false;
    m_prepareThread = std::thread([this] { m_prepared = Prepare(); });
    m_sound = m_platform.CreateSoundDevice();
    m_soundOpened = false;
    if (m_sound != nullptr) {
        m_soundThread = std::thread([this] { m_soundOpened = m_sound->Open(); });
    }
    const auto fail = [this](const std::string& why) {
        WaitSoundOpened();
        WaitPrepared();
        if (m_failure.empty()) {
            m_failure = why;
        }
        Release();
        return false;
    };
    m_window = m_platform.CreateWindow(rendererKind);
    if (m_window == nullptr || !m_window->Create(width, height)) {
        // The window names its display and why, where it knows.
        const std::string why = m_window != nullptr ? m_window->CreateFailure() : std::string();
        delete m_window;
        m_window = nullptr;
        return fail(why.empty() ? "the game window cannot be opened" : why);
    }
    MarkStartupStep("window");
    if (m_sound == nullptr) {
        return fail("the sound device cannot be made");
    }
    if (!WaitSoundOpened()) {
        // No audio device: the game goes on silent.
        delete m_sound;
        m_sound = new cNullSoundDevice;
    }
    m_soundFactory = new cSoundFactory(*m_sound);
    MarkStartupStep("sound device");
    m_renderer = m_platform.CreateRenderer(rendererKind, *m_window);
    if (m_renderer == nullptr || !m_renderer->Initialize(width, height)) {
        delete m_window;
        m_window = nullptr;
        delete m_renderer;
        m_renderer = nullptr;
        return fail("the renderer cannot be started");
    }
    m_window->SetWindowSize(width, height);
    MarkStartupStep("renderer");
    if (!Init()) {
        return fail("the game cannot be set up");
    }
    // Init need not have waited (a client with nothing to prepare).
    WaitPrepared();
    m_frameCount = 1;
    m_fps = 0;
    m_fpsDeadline = timeGetTime() + 1000;
    return true;
}

bool cApplication::WaitPrepared()
{
    if (m_prepareThread.joinable()) {
        m_prepareThread.join();
    }
    return m_prepared;
}

bool cApplication::WaitSoundOpened()
{
    if (m_soundThread.joinable()) {
        m_soundThread.join();
    }
    return m_soundOpened;
}

int cApplication::Run()
{
    while (PumpFrame()) {
        Update();
        Render();
    }
    return Release();
}

bool cApplication::Step()
{
    return PumpFrame() && Render();
}

bool cApplication::PumpFrame()
{
    if (m_window != nullptr && m_window->Pump()) {
        return true;
    }
    // No frame is drawn: the boxes queued for it must not outlive the
    // update that may free them.
    cSingleTone<cUIManager>::GetInstance()->DiscardFrame();
    return false;
}

void cApplication::CountFrame()
{
    const std::uint32_t now = timeGetTime();
    if (now < m_fpsDeadline) {
        ++m_frameCount;
    } else {
        m_fps = m_frameCount;
        m_frameCount = 1;
        m_fpsDeadline = timeGetTime() + 1000;
    }
}

bool cApplication::Update()
{
    CountFrame();
    if (m_soundFactory != nullptr) {
        m_soundFactory->Update(); // music streams decode ahead
    }
    return true;
}

int cApplication::Release()
{
    WaitSoundOpened();
    WaitPrepared();
    if (m_renderer != nullptr) {
        m_renderer->Release();
        delete m_renderer;
        m_renderer = nullptr;
    }
    int result = 0;
    if (m_window != nullptr) {
        result = m_window->Release();
        delete m_window;
        m_window = nullptr;
    }
    g_rendererKind = kNoRendererKind;
    delete m_soundFactory;
    m_soundFactory = nullptr;
    if (m_sound != nullptr) {
        m_sound->Close();
        delete m_sound;
        m_sound = nullptr;
    }
    return result;
}

} // namespace Lumra
