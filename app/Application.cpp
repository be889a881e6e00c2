#include "app/Application.h"

#include "framework/StartupSteps.h"

#include "framework/GameClock.h"
#include "platform/NullWindow.h"
#include "platform/RenderHook.h"
#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"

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
    m_window = m_platform.CreateWindow(rendererKind);
    if (m_window == nullptr || !m_window->Create(width, height)) {
        m_failure = "the game window cannot be opened";
        delete m_window;
        m_window = nullptr;
        Release();
        return false;
    }
    MarkStartupStep("window");
    m_sound = m_platform.CreateSoundDevice();
    if (m_sound == nullptr) {
        m_failure = "the sound device cannot be made";
        Release();
        return false;
    }
    if (!m_sound->Open()) {
        // No audio device: the game goes on silent.
        delete m_sound;
        m_sound = new cNullSoundDevice;
    }
    m_soundFactory = new cSoundFactory(*m_sound);
    MarkStartupStep("sound device");
    m_renderer = m_platform.CreateRenderer(rendererKind, *m_window);
    if (m_renderer == nullptr || !m_renderer->Initialize(width, height)) {
        m_failure = "the renderer cannot be started";
        delete m_window;
        m_window = nullptr;
        delete m_renderer;
        m_renderer = nullptr;
        Release();
        return false;
    }
    m_window->SetWindowSize(width, height);
    MarkStartupStep("renderer");
    if (!Init()) {
        if (m_failure.empty()) {
            m_failure = "the game cannot be set up";
        }
        Release();
        return false;
    }
    m_frameCount = 1;
    m_fps = 0;
    m_fpsDeadline = timeGetTime() + 1000;
    return true;
}

int cApplication::Run()
{
    while (m_window != nullptr && m_window->Pump()) {
        Update();
        Render();
    }
    return Release();
}

bool cApplication::Step()
{
    if (m_window == nullptr || !m_window->Pump()) {
        return false;
    }
    return Render();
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
