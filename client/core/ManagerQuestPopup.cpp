/*
 * Shows quest rewards in the popup given to SetQuestPopup or, while that is null, as plain text in
 * the one-button message box. The popup is borrowed: it is neither created nor deleted here.
 */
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
    return AskFrozen([&] { return m_questPopup->ShowRewards(title, info, colour); });
}

} // namespace Lumra
