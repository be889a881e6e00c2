#pragma once

#include "platform/MessageBox.h"
#include "platform/PlatformFactory.h"
#include "platform/sdl/SdlWindow.h"

#include <memory>
#include <mutex>
#include <optional>

namespace Lumra {

// The renderer kind that draws with GL; every other kind runs the null renderer.
constexpr int kGLRendererKind = 0;

// The window's icon in the game directory.
constexpr char kWindowIconFile[] = "ResourceFiles/System/icon.lsf";

// The game window for a renderer kind and the display settings: GL for kind
// 0, full screen unless windowed, paced to the display unless vertical sync
// is off for GL (the player asked for frames as fast as they come), the icon
// from the game directory.
cSdlAPI::Options GameWindowOptions(int rendererKind);
// Reads the icon into the options; false (and no icon) when it cannot be read.
bool LoadWindowIcon(const char* path, cSdlAPI::Options& options);

class cSdlConfigDialog;

// The configuration dialog in the faces the game draws English and Japanese
// with (the game's font table).
cSdlConfigDialog* MakeGameConfigDialog();

// The game's platform: the SDL2 window (a GL window for renderer kind 0) with
// the GL renderer on it, SDL message boxes and configuration dialog, the
// display's modes.
class cGamePlatformFactory : public cPlatformFactory {
public:
    cAPI* CreateWindow(int rendererKind) override;
    cRenderHook* CreateRenderer(int kind, cAPI& window) override;
    cSoundDevice* CreateSoundDevice() override;
    cSystemMessageBox* CreateMessageBox() override;
    // Achievements kept in a file beside the user database.
    cStore* CreateStore() override;
    cConfigDialog* CreateConfigDialog() override;
    std::vector<DisplayMode> DisplayModes() override;
    bool DesktopSize(std::uint32_t& width, std::uint32_t& height) override;

private:
    // Made at the first call that needs the display, once the log is open:
    // a display that goes while SDL connects is then said in it.
    void Connect();

    // One connection to the display for the whole run, shared by the display
    // queries, the window and the message boxes: each new connection is one
    // more a busy display can refuse.
    std::once_flag m_connecting;
    std::optional<cSdlVideo> m_video;
    // The renderer's own error boxes.
    std::unique_ptr<cSystemMessageBox> m_rendererMessages;
};

} // namespace Lumra
