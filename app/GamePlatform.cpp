#include "app/GamePlatform.h"

#include "framework/Log.h"
#include "framework/PcConfig.h"
#include "graphics/NullRenderer.h"
#include "graphics/gl/GlRenderer.h"
#include "platform/LocalStore.h"
#include "platform/RenderHook.h"
#include "platform/Window.h"
#include "platform/sdl/SdlConfigDialog.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindow.h"
#include "sound/openal/OpenAlSoundDevice.h"

namespace Lumra {

cAPI* cGamePlatformFactory::CreateWindow(int rendererKind)
{
    cSdlAPI::Options options;
    options.fullScreen = PcConfig().windowed != 1;
    // Kind 0 draws with GL; its swap waits for the display when vertical
    // sync is on, every other frame is paced by the window.
    options.gl = rendererKind == kGLRendererKind;
    options.paceFrames = !options.gl || PcConfig().verticalSync == 0;
    return new cSdlAPI(options);
}

cRenderHook* cGamePlatformFactory::CreateRenderer(int kind, cAPI& window)
{
    if (kind == kGLRendererKind) {
        cGLSurface* surface = window.GetGLSurface();
        if (surface != nullptr) {
            if (!m_rendererMessages) {
                m_rendererMessages = std::make_unique<cSdlMessageBox>();
            }
            return new cGLRenderer(surface, m_rendererMessages.get());
        }
        GetLog()->Write(kLogWarn, u"renderer kind 0: the window has no GL context, the null renderer runs");
    }
    return new cNullRenderer;
}

// The application opens it and falls back to silence when no audio device opens.
cSoundDevice* cGamePlatformFactory::CreateSoundDevice()
{
    return new cOpenAlSoundDevice;
}

cSystemMessageBox* cGamePlatformFactory::CreateMessageBox()
{
    return new cSdlMessageBox;
}

cConfigDialog* cGamePlatformFactory::CreateConfigDialog()
{
    return new cSdlConfigDialog;
}

std::vector<DisplayMode> cGamePlatformFactory::DisplayModes()
{
    return SdlDisplayModes();
}

bool cGamePlatformFactory::DesktopSize(std::uint32_t& width, std::uint32_t& height)
{
    return SdlDesktopSize(width, height);
}

cStore* cGamePlatformFactory::CreateStore()
{
    return new cLocalStore(kLocalStoreFile);
}

} // namespace Lumra
