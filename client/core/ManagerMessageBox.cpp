#include "client/core/GameStateManager.h"
#include "client/core/MessagePrompt.h"
#include "framework/Log.h"
#include "framework/Text.h"

namespace Lumra {

// The prompt draws its box in the game's own colours.
int cGameStateManager::ShowMessageBox(std::u16string_view text, int kind, std::uint32_t colour)
{
    if (m_prompt == nullptr) {
        // Without a prompt the text is only logged; no answer confirms anything.
        GetLog()->Write(kLogWarn, u"%s", std::u16string(text).c_str());
        return -1;
    }
    return AskFrozen([&] { return m_prompt->AskInColour(text, kind, colour); });
}

} // namespace Lumra
