#pragma once

#include "framework/PcConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const DisplayMode&) const = default;
};

// The configuration dialog without its window: the display modes (distinct
// sizes, smallest first), the language, windowed and vertical sync, and what
// Play and Exit do with them.
class cConfigDialogModel {
public:
    // `reported`: the display's modes in the system's order, with repeats
    // for other refresh rates and depths. `language` is the settings' byte.
    // `workArea`: the room a window has on the desktop, its frame taken off
    // (0 x 0: not known); windowed, only sizes inside it are offered.
    cConfigDialogModel(const std::vector<DisplayMode>& reported, const PcConfigData& config, std::uint8_t language,
                       DisplayMode workArea = {});

    // The sizes offered: the display's modes full screen; windowed, those
    // that fit the work area and the largest 4:3 size that does.
    const std::vector<DisplayMode>& Modes() const { return m_modes; }
    // "1280 x 960" for each mode.
    std::vector<std::u16string> ModeTexts() const;
    // -1 only when the display reported no mode.
    int SelectedMode() const { return m_mode; }
    void SelectMode(int index);

    // 0 English, 1 Japanese.
    int SelectedLanguage() const { return m_language; }
    void SelectLanguage(int index);

    bool Windowed() const { return m_windowed; }
    // Offers the sizes of the new choice, keeping the chosen size where it
    // is still offered, else the largest.
    void SetWindowed(bool on);
    bool VerticalSync() const { return m_verticalSync; }
    void SetVerticalSync(bool on) { m_verticalSync = on; }

    // Takes the choices into `config` and `language` and writes the display
    // settings to `path`; false when the file cannot be written.
    bool Play(PcConfigData& config, std::uint8_t& language, const std::string& path) const;
    // Exit changes and writes nothing.

private:
    void OfferModes(DisplayMode keep);

    std::vector<DisplayMode> m_displayModes;
    DisplayMode m_workArea;
    std::vector<DisplayMode> m_modes;
    int m_mode = -1;
    int m_language = 0;
    bool m_windowed = false;
    bool m_verticalSync = true;
};

// The dialog the entry shows when asked: true (Play) when the player chose to
// play; the choices are then in `config` and `language` and the display
// settings are written.
class cConfigDialog {
public:
    virtual ~cConfigDialog() = default;
    virtual bool Show(PcConfigData& config, std::uint8_t& language) = 0;
};

} // namespace Lumra
