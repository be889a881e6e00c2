/*
 * Keeps the choices of a settings dialog and writes them back to the configuration on Play. The
 * constructor reduces the reported modes to distinct ones, and OfferModes derives from them the
 * list on offer, again whenever the windowed choice changes. The selected mode is an index into
 * that list, or -1 when it is empty, so each rebuild has to set it anew.
 */
#include "platform/ConfigDialogModel.h"

#include "framework/Text.h"

#include <algorithm>

namespace Lumra {

namespace {
// The stored language bytes differ from the dialog's indexes: 0 stands for 2 and 1 for 3. An
// unknown byte is read as index 0.
constexpr std::uint8_t kEnglishByte = 2;
constexpr std::uint8_t kJapaneseByte = 3;
} // namespace

cConfigDialogModel::cConfigDialogModel(const std::vector<DisplayMode>& reported, const PcConfigData& config,
                                       std::uint8_t language, DisplayMode workArea)
    : m_workArea(workArea)
{
    for (const DisplayMode& mode : reported) {
        if (std::find(m_displayModes.begin(), m_displayModes.end(), mode) == m_displayModes.end()) {
            m_displayModes.push_back(mode);
        }
    }
    m_language = language == kJapaneseByte ? 1 : 0;
    m_windowed = config.windowed == 1;
    m_verticalSync = config.verticalSync == 1;
    // Negative sizes become 0, since a plain cast would turn -1 into 4294967295.
    const DisplayMode saved{config.width > 0 ? static_cast<std::uint32_t>(config.width) : 0u,
                            config.height > 0 ? static_cast<std::uint32_t>(config.height) : 0u};
    OfferModes(saved);
    // A saved size no longer offered starts from the smallest.
    if (std::find(m_modes.begin(), m_modes.end(), saved) == m_modes.end()) {
        // Overrides the fallback of OfferModes, which picks the largest.
        m_mode = m_modes.empty() ? -1 : 0;
    }
}

void cConfigDialogModel::OfferModes(DisplayMode keep)
{
    m_modes.clear();
    // A work area with a zero side counts as unknown and limits nothing.
    const bool bounded = m_windowed && m_workArea.width > 0 && m_workArea.height > 0;
    for (const DisplayMode& mode : m_displayModes) {
        if (!bounded || (mode.width <= m_workArea.width && mode.height <= m_workArea.height)) {
            m_modes.push_back(mode);
        }
    }
    if (bounded) {
        // The game's screen is 4:3: the largest window of that shape that fits.
        const std::uint32_t height = std::min(m_workArea.height, m_workArea.width * 3 / 4);
        // Integer division rounds down: a 1920 x 1040 work area gives height 1040 and width 1386.
        const DisplayMode fitted{height * 4 / 3, height};
        if (fitted.height > 0 && std::find(m_modes.begin(), m_modes.end(), fitted) == m_modes.end()) {
            m_modes.push_back(fitted);
        }
    }
    // The fitted size was appended last, and both fallbacks rely on smallest first, largest last.
    std::stable_sort(m_modes.begin(), m_modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    const auto kept = std::find(m_modes.begin(), m_modes.end(), keep);
    if (kept != m_modes.end()) {
        m_mode = static_cast<int>(kept - m_modes.begin());
    } else {
        // An empty list gives -1 here.
        m_mode = static_cast<int>(m_modes.size()) - 1;
    }
}

void cConfigDialogModel::SetWindowed(bool on)
{
    if (on == m_windowed) {
        return;
    }
    // Read before the rebuild, as the index belongs to the old list.
    const DisplayMode chosen = m_mode >= 0 ? m_modes[static_cast<std::size_t>(m_mode)] : DisplayMode{};
    m_windowed = on;
    OfferModes(chosen);
}

// Keeps the order of the modes, so a row number can go straight to SelectMode.
std::vector<std::u16string> cConfigDialogModel::ModeTexts() const
{
    std::vector<std::u16string> texts;
    texts.reserve(m_modes.size());
    for (const DisplayMode& mode : m_modes) {
        texts.push_back(ToU16(static_cast<unsigned long long>(mode.width)) + u" x " +
                        ToU16(static_cast<unsigned long long>(mode.height)));
    }
    return texts;
}

void cConfigDialogModel::SelectMode(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_modes.size()) {
        m_mode = index;
    }
}

void cConfigDialogModel::SelectLanguage(int index)
{
    if (index == 0 || index == 1) {
        m_language = index;
    }
}

// With no mode selected, the saved width and height stay as they were. Both references are updated
// even if writing fails; the result reports only the write.
bool cConfigDialogModel::Play(PcConfigData& config, std::uint8_t& language, const std::string& path) const
{
    if (m_mode >= 0) {
        const DisplayMode& mode = m_modes[static_cast<std::size_t>(m_mode)];
        config.width = static_cast<std::int32_t>(mode.width);
        config.height = static_cast<std::int32_t>(mode.height);
    }
    language = m_language == 1 ? kJapaneseByte : kEnglishByte;
    config.windowed = m_windowed ? 1 : 0;
    config.verticalSync = m_verticalSync ? 1 : 0;
    return WritePcConfig(config, path);
}

} // namespace Lumra
