#pragma once

#include "platform/ConfigDialogModel.h"

#include <functional>
#include <string>

struct SDL_Window;

namespace Lumra {

class cConfigDialogView;

// The configuration dialog in a small SDL2 window of its own, drawn with
// FreeType. Play writes the display settings file; Exit, Escape and the
// close box write nothing.
class cSdlConfigDialog : public cConfigDialog {
public:
    explicit cSdlConfigDialog(std::string settingsPath = kPcConfigPath) : m_path(std::move(settingsPath)) {}
    bool Show(PcConfigData& config, std::uint8_t& language) override;

    // The font files of the game's faces for English and Japanese text: the
    // dialog speaks the language chosen in it, in the face the game uses for
    // it. English falls back to the system's DejaVu Sans; Japanese without a
    // face that opens is shown in English.
    std::string latinFace;
    std::string japaneseFace;

    // Called after each picture reaches the window (tests look at it and
    // push their clicks from here).
    std::function<void(SDL_Window* window, const cConfigDialogView& view)> afterPaint;

    static constexpr const char* kCaption = "Wyrmhollow Configuration";

private:
    std::string m_path;
};

} // namespace Lumra
