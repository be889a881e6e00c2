#include "client/core/GameStateManager.h"
#include "client/core/MessagePrompt.h"
#include "framework/Log.h"
#include "framework/Text.h"

namespace Lumra {

std::int32_t cGameStateManager::ShowMessageBox(std::u16string_view text, std::int32_t kind)
{
    if (m_prompt == nullptr) {
        // Without a prompt the text is only logged; no answer confirms anything.
        GetLog()->Write(kLogWarn, u"%s", std::u16string(text).c_str());
        return -1;
    }
    const bool wasFrozen = m_frozen;
    m_frozen = true;
    const std::int32_t answer = m_prompt->Ask(text, kind);
    m_frozen = wasFrozen;
    return answer;
}

} // namespace Lumra
