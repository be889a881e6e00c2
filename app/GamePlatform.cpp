#include "app/GamePlatform.h"

#include "framework/Log.h"
#include "framework/PcConfig.h"
#include "platform/RenderHook.h"
#include "platform/sdl/SdlConfigDialog.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindow.h"
#include "sound/NullSoundDevice.h"

namespace Lumra {

cAPI* cGamePlatformFactory::CreateWindow(int)
{
    cSdlAPI::Options options;
    options.fullScreen = PcConfig().windowed != 1;
    // Until the GL renderer draws into it, no kind needs a GL context.
    options.gl = false;
    options.paceFrames = true;
    return new cSdlAPI(options);
}

cRenderHook* cGamePlatformFactory::CreateRenderer(int kind, cAPI&)
{
    if (!m_toldNullRenderer) {
        GetLog()->Write(kLogWarn, u"renderer kind %d: no drawing renderer is built yet, the null renderer runs", kind);
        m_toldNullRenderer = true;
    }
    return new cNullRenderHook;
}

cSoundDevice* cGamePlatformFactory::CreateSoundDevice()
{
    return new cNullSoundDevice;
}

cMessageBox* cGamePlatformFactory::CreateMessageBox()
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

} // namespace Lumra
