/*
 * Acts out on the client the event rows the server points at. The manager sets the current row and
 * m_action from packets, and ParseRow picks the handler by that action; talk and screen steps then
 * wait for the player or the host before they send their answer. Row 0 of the script holds the
 * event's texts, and a stage condition row supplies the suffix that title and goal carry. An
 * m_action of -1 means there is nothing to act on.
 */
#include "client/core/ClientEvent.h"

#include "client/core/ClientEventManager.h"
#include "client/core/ClientEventView.h"
#include "framework/GameClock.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/EventMessages.h"

namespace Lumra {

namespace {

// Stage ids from this one on lie in the second world.
constexpr std::uint16_t kSecondWorldStage = 20000;
constexpr std::uint32_t kTextFirstWorld = 1114;
constexpr std::uint32_t kTextSecondWorld = 1115;
// Header column of a quest's own suffix text (a gathering), where it names one.
constexpr std::uint32_t kSuffixColumn = 8;

} // namespace

cClientEvent::cClientEvent(cClientEventManager& manager) : m_manager(manager) {}

cClientEvent::~cClientEvent()
{
    ResetClientState();
}

void cClientEvent::ResetClientState()
{
    m_action = -1;
    m_portrait = 0;
    m_endRow = 0;
    m_conditionStart = 0;
    m_conditionCount = 0;
    m_moreRows = false;
    m_talking = false;
    m_conditionMet = false;
}

bool cClientEvent::Reset()
{
    if (!cEvent::Reset()) {
        return false;
    }
    // The waiting-for-screen flag outlives a reset: the screen may still be
    // in the event mode it was put in.
    ResetClientState();
    return true;
}

bool cClientEvent::ParseRow()
{
    if (m_finished || m_action < 0) {
        return true;
    }
    switch (m_action) {
    case kActionTalk:
        return Talk();
    case kActionBreak:
        return Break();
    case kActionSetCondition:
        return SetCondition();
    case kActionCompleat:
        return Compleat();
    case kActionJumpAndBreak:
        return JumpAndBreak();
    case kActionCheckAction:
        return CheckAction();
    default:
        // Every other action is the server's; the client has nothing to do.
        return true;
    }
}

std::u16string cClientEvent::Text(std::uint32_t row, std::uint32_t column) const
{
    // A row or column outside the script gives an empty text, as does a text number the game has
    // no string for.
    if (row >= m_table.GetRowCount() || column >= m_table.GetColumnCount()) {
        return {};
    }
    const char16_t* text = m_manager.Game().GetString(m_table.GetNumberU(row, column));
    return text ? std::u16string(text) : std::u16string();
}

bool cClientEvent::TalkRow()
{
    if (!IsRowOfType(m_eventPC, kActionTalk)) {
        return false;
    }
    m_action = kActionTalk;
    m_portrait = m_table.GetNumberU(m_eventPC, 2);
    // Needs m_endRow to be set before the row is shown, as the manager's StartTalk does.
    m_moreRows = m_eventPC < m_endRow;
    m_running = true;
    m_manager.View().Talk(Text(m_eventPC, 4), m_portrait, m_table.GetNumberU(m_eventPC, 3));
    return true;
}

bool cClientEvent::Talk()
{
    if (!m_talking || !m_manager.View().IsTalkClickedThrough(m_portrait)) {
        return true;
    }
    // The range includes its last row: for rows 5 to 7, clicks lead from 5 to 6 to 7, and the
    // click on 7 closes the talk. One answer goes out for the whole range, not one for each line.
    if (m_eventPC + 1 > m_endRow) {
        m_manager.View().EndTalk();
        m_talking = false;
        return m_manager.SendMessage(Msg::EventTalkReq{1, m_eventID});
    }
    ++m_eventPC;
    // A row inside the range that is no talk row makes this return false.
    return TalkRow();
}

bool cClientEvent::HasCheckActionAhead(std::int32_t kind) const
{
    for (std::uint32_t row = m_eventPC; row < m_table.GetRowCount(); ++row) {
        if (IsRowOfType(row, kActionCheckAction) && m_table.GetColumnCount() > 2 && m_table.GetNumber(row, 2) == kind) {
            return true;
        }
    }
    return false;
}

bool cClientEvent::CheckAction()
{
    if (m_waitingForScreen && !m_manager.Host().IsInEvent()) {
        // Cleared before sending, so the end of one screen step is answered once and not again on
        // the next pass.
        m_waitingForScreen = false;
        return m_manager.SendMessage(Msg::EventCheckActionReq{1, m_eventID});
    }
    return true;
}

bool cClientEvent::SetEventPC(std::uint32_t row)
{
    cEvent::SetEventPC(row);
    // A row past the end of the script gives -1, which ParseRow passes over.
    m_action = m_eventPC < m_table.GetRowCount() ? m_table.GetNumber(m_eventPC, 1) : -1;
    if (m_action == kActionCheckAction) {
        m_waitingForScreen = true;
        m_running = true;
    }
    return true;
}

void cClientEvent::SetConditionPC(std::uint32_t row)
{
    cEvent::SetConditionPC(row);
    if (IsRowOfType(m_conditionPC, kActionSetCondition)) {
        // Setting a condition row restarts its progress and its clock. Whoever restores a saved
        // count or start time must do so after this call, or both are lost.
        m_conditionCount = 0;
        m_conditionStart = timeGetTime();
        m_manager.RefreshAlarms();
    }
}

std::int32_t cClientEvent::GetConditionKind() const
{
    // 0 stands for no condition row as well as for a script without that column.
    return m_conditionPC < m_table.GetRowCount() && m_table.GetColumnCount() > 2 ? m_table.GetNumber(m_conditionPC, 2)
                                                                                 : 0;
}

std::u16string cClientEvent::GetNameText() const
{
    return Text(0, 2);
}

std::u16string cClientEvent::GetDescriptionText() const
{
    return Text(0, 6);
}

bool cClientEvent::HasConditionRow() const
{
    for (std::uint32_t row = 1; row < m_table.GetRowCount(); ++row) {
        if (IsRowOfType(row, kActionSetCondition)) {
            return true;
        }
    }
    return false;
}

std::int64_t cClientEvent::TitleConditionRow() const
{
    auto isStageCondition = [&](std::uint32_t row) {
        return IsRowOfType(row, kActionSetCondition) && m_table.GetNumber(row, 2) == kConditionStages;
    };
    // Once a condition row is set it alone decides: if it is not a stage condition the title gets
    // no suffix, even when a stage condition stands elsewhere in the script.
    if (m_conditionPC != 0) {
        // Not a ternary: -1 beside an unsigned row would read as row 4294967295.
        if (isStageCondition(m_conditionPC)) {
            return m_conditionPC;
        }
        return -1;
    }
    for (std::uint32_t row = 1; row < m_table.GetRowCount(); ++row) {
        if (isStageCondition(row)) {
            return row;
        }
    }
    return -1;
}

std::u16string cClientEvent::StageSuffix(std::uint32_t conditionRow) const
{
    const auto stage = static_cast<std::uint16_t>(m_table.GetNumberU(conditionRow, 3));
    // Stage 19999 still takes text 1114 and stage 20000 takes 1115.
    std::uint32_t textId = stage >= kSecondWorldStage ? kTextSecondWorld : kTextFirstWorld;
    // A text number in the header row wins over the world's name; 0 there, or a script without the
    // column, leaves the world's name.
    if (m_table.GetColumnCount() > kSuffixColumn && m_table.GetNumberU(0, kSuffixColumn) != 0) {
        textId = m_table.GetNumberU(0, kSuffixColumn);
    }
    const char16_t* text = m_manager.Game().GetString(textId);
    return u" (" + std::u16string(text ? text : u"") + u")";
}

const std::u16string& cClientEvent::GetTitleText()
{
    // Built anew on every call, so the suffix follows the current condition row. The returned
    // reference shows the text of the latest call and ends with the event.
    m_title = Text(0, 4);
    const std::int64_t row = TitleConditionRow();
    if (row >= 0) {
        m_title += StageSuffix(static_cast<std::uint32_t>(row));
    }
    return m_title;
}

const std::u16string& cClientEvent::GetGoalText()
{
    m_goal = Text(0, 5);
    // Stricter than the title: only the condition row now set gives a suffix, with no search
    // through the script for a later one.
    if (m_conditionPC != 0 && IsRowOfType(m_conditionPC, kActionSetCondition) &&
        m_table.GetNumber(m_conditionPC, 2) == kConditionStages) {
        m_goal += StageSuffix(m_conditionPC);
    }
    return m_goal;
}

} // namespace Lumra
