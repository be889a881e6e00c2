#pragma once

#include "platform/ConfigDialogModel.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cAPI;
class cConfigDialog;
class cKeyboard;
class cSystemMessageBox;
class cMouse;
class cRenderHook;
class cSoundDevice;
class cStore;

// Makes the platform objects the game runs on: the window, the renderer for a
// renderer kind, the sound device, the input devices, the store, message
// boxes and the configuration dialog, and tells the display's modes. The
// game's factory makes the SDL2, GL and OpenAL ones; tests and headless runs
// make headless, null or recording ones. The caller owns what it gets.
class cPlatformFactory {
public:
    virtual ~cPlatformFactory() = default;
    // The window for the renderer of that kind (a GL window for the GL one).
    virtual cAPI* CreateWindow(int rendererKind) = 0;
    virtual cRenderHook* CreateRenderer(int kind, cAPI& window) = 0;
    virtual cSoundDevice* CreateSoundDevice() = 0;
    // Devices that read the window's input; by default those of the window's
    // own state.
    virtual cKeyboard* CreateKeyboard(cAPI& window);
    virtual cMouse* CreateMouse(cAPI& window);
    // By default no store.
    virtual cStore* CreateStore();
    // By default nobody to ask: every box answers its first button.
    virtual cSystemMessageBox* CreateMessageBox();
    // By default a dialog nobody can answer: it ends as Exit.
    virtual cConfigDialog* CreateConfigDialog();
    // The display's modes as it reports them (repeats included).
    virtual std::vector<DisplayMode> DisplayModes() { return {}; }
    // False when there is no desktop to measure.
    virtual bool DesktopSize(std::uint32_t& width, std::uint32_t& height)
    {
        (void)width;
        (void)height;
        return false;
    }
};

} // namespace Lumra
