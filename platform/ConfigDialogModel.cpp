#include "platform/ConfigDialogModel.h"

#include "framework/Text.h"

#include <algorithm>

namespace Lumra {

namespace {
constexpr std::uint8_t kEnglishByte = 2;
constexpr std::uint8_t kJapaneseByte = 3;
} // namespace

cConfigDialogModel::cConfigDialogModel(const std::vector<DisplayMode>& reported, const PcConfigData& config,
                                       std::uint8_t language)
{
    for (const DisplayMode& mode : reported) {
        if (std::find(m_modes.begin(), m_modes.end(), mode) == m_modes.end()) {
            m_modes.push_back(mode);
        }
    }
    std::stable_sort(m_modes.begin(), m_modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    m_mode = m_modes.empty() ? -1 : 0;
    for (std::size_t i = 0; i < m_modes.size(); ++i) {
        if (static_cast<std::int64_t>(m_modes[i].width) == config.width &&
            static_cast<std::int64_t>(m_modes[i].height) == config.height) {
            m_mode = static_cast<int>(i);
            break;
        }
    }
    m_language = language == kJapaneseByte ? 1 : 0;
    m_windowed = config.windowed == 1;
    m_verticalSync = config.verticalSync == 1;
}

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

const std::vector<std::u16string>& cConfigDialogModel::LanguageTexts()
{
    static const std::vector<std::u16string> texts = {u"English", u"Japanese"};
    return texts;
}

void cConfigDialogModel::SelectLanguage(int index)
{
    if (index == 0 || index == 1) {
        m_language = index;
    }
}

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
