#include "app/GamePlatform.h"

#include "app/Startup.h"

#include "framework/Log.h"
#include "framework/PcConfig.h"
#include "framework/SQLite.h"
#include "gamedata/GameManager.h"
#include "graphics/NullRenderer.h"
#include "graphics/SpriteFile.h"
#include "graphics/gl/GlRenderer.h"
#include "platform/Language.h"
#include "platform/LocalStore.h"
#include "platform/RenderHook.h"
#include "platform/Window.h"
#include "platform/sdl/SdlConfigDialog.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindow.h"
#include "sound/openal/OpenAlSoundDevice.h"

#include <filesystem>

namespace Lumra {

cSdlAPI::Options GameWindowOptions(int rendererKind)
{
    cSdlAPI::Options options;
    options.fullScreen = PcConfig().windowed != 1;
    options.gl = rendererKind == kGLRendererKind;
    // With vertical sync the swap should wait for the display, but not every
    // driver does (Xvfb, some compositors): the window keeps the frames a
    // refresh apart itself. Without GL nothing waits at all.
    options.paceFrames = !options.gl || PcConfig().verticalSync != 0;
    LoadWindowIcon(kWindowIconFile, options);
    return options;
}

bool LoadWindowIcon(const char* path, cSdlAPI::Options& options)
{
    options.iconWidth = options.iconHeight = 0;
    options.iconPixels.clear();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        GetLog()->Write(kLogWarn, u"LoadWindowIcon, %s is missing: the window has no icon", path);
        return false;
    }
    SpriteImage image;
    if (!ReadSpriteFile(std::string(path), &image)) {
        return false;
    }
    options.iconWidth = image.width;
    options.iconHeight = image.height;
    options.iconPixels = std::move(image.pixels);
    return true;
}

void cGamePlatformFactory::Connect()
{
    std::call_once(m_connecting, [this] { m_video.emplace(); });
}

cAPI* cGamePlatformFactory::CreateWindow(int rendererKind)
{
    Connect();
    return new cSdlAPI(GameWindowOptions(rendererKind));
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
    Connect();
    return new cSdlMessageBox;
}

cSdlConfigDialog* MakeGameConfigDialog()
{
    auto* dialog = new cSdlConfigDialog;
    // The dialog comes before the game data is open: the font table is read
    // from a connection of its own. Faces it does not name leave the
    // dialog's own fallbacks.
    if (cSQLite db; OpenGameDatabaseAtStart(db)) {
        cGameManager::QueryFontFile(db, kLanguageEnglish, 0, dialog->latinFace);
        cGameManager::QueryFontFile(db, kLanguageJapanese, 0, dialog->japaneseFace);
    } else {
        GetLog()->Write(kLogWarn, u"MakeGameConfigDialog, the game database does not open: the dialog speaks English");
    }
    return dialog;
}

cConfigDialog* cGamePlatformFactory::CreateConfigDialog()
{
    Connect();
    return MakeGameConfigDialog();
}

std::vector<DisplayMode> cGamePlatformFactory::DisplayModes()
{
    Connect();
    return SdlDisplayModes();
}

bool cGamePlatformFactory::DesktopSize(std::uint32_t& width, std::uint32_t& height)
{
    Connect();
    return SdlDesktopSize(width, height);
}

cStore* cGamePlatformFactory::CreateStore()
{
    return new cLocalStore(kLocalStoreFile);
}

} // namespace Lumra
