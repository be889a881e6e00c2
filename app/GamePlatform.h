#pragma once

#include "platform/PlatformFactory.h"

namespace Lumra {

// The game's platform: the SDL2 window (a GL window for renderer kind 0),
// SDL message boxes and configuration dialog, the display's modes. Every
// renderer kind runs the null renderer until the GL one exists, and the log
// says so once.
class cGamePlatformFactory : public cPlatformFactory {
public:
    cAPI* CreateWindow(int rendererKind) override;
    cRenderHook* CreateRenderer(int kind, cAPI& window) override;
    cSoundDevice* CreateSoundDevice() override;
    cMessageBox* CreateMessageBox() override;
    cConfigDialog* CreateConfigDialog() override;
    std::vector<DisplayMode> DisplayModes() override;
    bool DesktopSize(std::uint32_t& width, std::uint32_t& height) override;

private:
    bool m_toldNullRenderer = false;
};

} // namespace Lumra
