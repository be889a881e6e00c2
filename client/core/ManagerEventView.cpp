/*
 * Presents client events through the game-state manager. A talk line is only stored at first; it
 * appears in the manager's modal message box when the event asks whether it was clicked through,
 * and stays stored until EndTalk. A finished quest goes to the manager's reward popup, with
 * QuestCompleteText building the plain-text form of the same content. Event starts, alarms, money,
 * rewards and assistant data are passed straight on to the manager, its quick dialog or its
 * player.
 */
#include "client/core/ManagerEventView.h"

#include "client/core/ScreenKit.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "client/core/QuickDialog.h"
#include "framework/SingleTone.h"
#include "framework/StringUtil.h"
#include "gamedata/GameManager.h"

namespace Lumra {
namespace {

// Labels of the reward lines, as the quest popup names them.
constexpr std::uint32_t kExpLabel = 305;
constexpr std::uint32_t kGoldLabel = 306;
constexpr std::uint32_t kCashLabel = 307;
// The quest's name under the popup's title.
constexpr std::uint32_t kQuestNameFontSize = 20;
constexpr std::uint32_t kQuestNoRewardsText = 2054;

// Experience, gold and cash take their label from the text table, while a dragon or an item is
// looked up by id and reads "?" when the lookup fails. An item with amount 2 ends in " x2", the
// other kinds in " +2".
std::u16string RewardLine(const QuestPopupReward& entry)
{
    const std::u16string amount = FormatThousands(entry.amount);
    switch (entry.kind) {
    case QuestPopupReward::kExp:
        return std::u16string(TextOf(kExpLabel)) + u" +" + amount;
    case QuestPopupReward::kGold:
        return std::u16string(TextOf(kGoldLabel)) + u" +" + amount;
    case QuestPopupReward::kCash:
        return std::u16string(TextOf(kCashLabel)) + u" +" + amount;
    case QuestPopupReward::kDragon: {
        PetInfo pet;
        // The pet id is the low 16 bits of the entry's id: 0x00030005 looks up pet 5.
        const bool known = Game().GetPetInfo(std::uint16_t(entry.id & 0xFFFFu), pet);
        return (known ? pet.name : std::u16string(u"?")) + u" +" + amount;
    }
    default: {
        const char16_t* name = Game().GetItemName(entry.id);
        return std::u16string(name != nullptr ? name : u"?") + u" x" + amount;
    }
    }
}

} // namespace

void cManagerEventView::Talk(const std::u16string& text, std::uint32_t, std::uint32_t)
{
    m_line = text;
    m_talking = true;
}

void cManagerEventView::EndTalk()
{
    m_talking = false;
    m_line.clear();
}

// The question itself opens the modal box, so any answer of 0 or above counts as the click. The
// talk is not ended here: until EndTalk runs, a further call shows the same line again.
bool cManagerEventView::IsTalkClickedThrough(std::uint32_t)
{
    if (!m_talking) {
        return false;
    }
    // The line stays until the box is answered: a box that could not open
    // (the game stopping) shows it again next frame.
    return m_manager.ShowMessageBox(m_line, 0) >= 0;
}

int cManagerEventView::ShowMessageBox(const std::u16string& text, int buttons)
{
    // Turns a button count into a box kind: 0 or 1 gives the one-button box, 2 or more the
    // question with two.
    return m_manager.ShowMessageBox(text, buttons >= 2 ? 1 : 0);
}

std::u16string cManagerEventView::QuestCompleteText(const std::u16string& heading, const std::u16string& name,
                                                    const std::vector<QuestPopupReward>& rewards)
{
    std::u16string text = heading;
    if (!name.empty()) {
        // A line break goes in only after existing text, so an empty heading or name leaves no
        // blank line at the top.
        text += (text.empty() ? u"" : u"\n") + name;
    }
    for (const QuestPopupReward& entry : rewards) {
        text += (text.empty() ? u"" : u"\n") + RewardLine(entry);
    }
    return text;
}

void cManagerEventView::ShowQuestComplete(const std::u16string& heading, const std::u16string& name,
                                          const std::vector<QuestPopupReward>& rewards, std::uint32_t colour)
{
    QuestPopupInfo info;
    info.text = name;
    info.rewards = rewards;
    info.textFontSize = kQuestNameFontSize;
    info.noRewardsText = kQuestNoRewardsText;
    m_manager.ShowRewards(heading, info, colour);
}

void cManagerEventView::StartEvent(std::int32_t kind)
{
    m_manager.StartEvent(kind);
}

bool cManagerEventView::IsInEvent() const
{
    return m_manager.IsInEvent();
}

void cManagerEventView::RefreshAlarms()
{
    // There may be no quick dialog yet; then there are no alarms to refresh.
    if (cQuickDialog* bar = m_manager.QuickDialog()) {
        bar->RefreshAlarms(true);
    }
}

void cManagerEventView::ApplyReward(const std::vector<InvenSlot>& slots, std::int32_t gold)
{
    ApplyEventReward(m_manager.Player(), slots, gold);
}

void cManagerEventView::SetAssistantInfo(const AssistantUpdate& growth)
{
    m_manager.Player().SetAssistantInfo(growth);
}

void cManagerEventView::ApplyMoney(std::int32_t gold, std::int32_t cash)
{
    ApplyEventMoney(m_manager.Player(), gold, cash);
}

bool cManagerEventView::TakeExplainedFailure()
{
    return m_manager.TakeExplainedFailure();
}

bool cManagerEventView::IsLineBeingWritten() const
{
    return m_manager.Player().IsCharacterLineBeingWritten();
}

} // namespace Lumra
