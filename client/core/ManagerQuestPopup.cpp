#include "client/core/GameStateManager.h"
#include "client/core/ManagerEventView.h"
#include "client/core/QuestPopupInfo.h"

namespace Lumra {

void cGameStateManager::SetQuestPopup(cRewardPopup* popup)
{
    m_questPopup = popup;
    ApplyMessageBoxLanguage();
}

int cGameStateManager::ShowRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour)
{
    if (m_questPopup == nullptr) {
        std::u16string text = cManagerEventView::QuestCompleteText(title, info.text, info.rewards);
        return ShowMessageBox(text, 0, colour);
    }
    // Screens, packets and the server stand still while the popup waits.
    const bool wasFrozen = m_frozen;
    m_frozen = true;
    const int result = m_questPopup->ShowRewards(title, info, colour);
    m_frozen = wasFrozen;
    return result;
}

} // namespace Lumra
