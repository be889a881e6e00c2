/*
 * Turns the running client events into drawn rows and decides when an event's current condition is
 * fulfilled. Candidate ids pass through ListedEvent, then BuildRow makes the texts and empty bars,
 * and Judge and UpdateTimers later fill those bars through SetBar. A condition found met is marked
 * on the event itself and raises m_dirty, so the rows are replaced on the next ProcessInput and
 * not while a pass still holds pointers into them. LayoutRows must follow any change of the rows
 * or of the scroll offset, because it places the rows and sizes the scrolled content.
 */
#include "client/social/QuestBoard.h"

#include "client/core/ScreenKit.h"
#include "client/core/ClientEvent.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr std::uint32_t kRowHeight = 16;
constexpr std::uint32_t kTitleColour = 0xFFFFC80Fu;
constexpr std::uint32_t kGoalColour = 0xFFFFFFFFu;
constexpr std::uint32_t kLabelColour = 0xFFFFFFFFu;
constexpr std::uint32_t kBarOutline = 0xFF000000u;
constexpr std::uint32_t kRowOutline = 0xFF000000u;
constexpr std::int32_t kGoalIndent = 10;
constexpr std::int32_t kRowGap = 4;
constexpr std::uint32_t kBarInset = 14;
constexpr std::uint32_t kTextTimeLeft = 1568;
// Header cells of an event script.
constexpr std::uint32_t kCellKind = 3;
constexpr std::uint32_t kCellListed = 7;
// Columns of a SetCondition row.
constexpr std::uint32_t kColumnAction = 1;
constexpr std::uint32_t kColumnKind = 2;

std::u16string Decimal(std::uint32_t value)
{
    return ToU16(value);
}

// The condition row's texts from column 3 up to the first empty one, as numbers.
std::vector<std::uint32_t> ConditionCells(const cClientEvent& event)
{
    // Each text is read up to its first non-digit: "12a" gives 12, while a text with no leading
    // digit gives 0. A cell is pushed even then, so positions stay aligned for the callers that
    // read the cells in pairs or groups of four.
    std::vector<std::u16string> texts;
    event.GetRowStrings(texts);
    std::vector<std::uint32_t> cells;
    cells.reserve(texts.size());
    for (const std::u16string& text : texts) {
        std::uint32_t value = 0;
        for (char16_t c : text) {
            if (c < u'0' || c > u'9') {
                break;
            }
            value = value * 10 + std::uint32_t(c - u'0');
        }
        cells.push_back(value);
    }
    return cells;
}

bool IsSetCondition(const cClientEvent& event)
{
    // Row 0 holds the header cells, so a condition row of 0 means there is none to read.
    // ConditionKind does not repeat this test; its callers make it first.
    const std::uint32_t row = event.GetConditionPC();
    return row != 0 && event.Table().GetNumber(row, kColumnAction) == cEvent::kActionSetCondition;
}

std::int32_t ConditionKind(const cClientEvent& event)
{
    return event.Table().GetNumber(event.GetConditionPC(), kColumnKind);
}

float Fraction(std::uint32_t shown, std::uint32_t required)
{
    // A requirement of 0 counts as a full bar and avoids the division by zero. Callers cap shown
    // at required, which keeps the result between 0 and 1.
    return required == 0 ? 1.0f : float(shown) / float(required);
}

std::u16string CountLabel(const std::u16string& name, std::uint32_t shown, std::uint32_t required)
{
    return name + u" - " + Decimal(shown) + u"/" + Decimal(required);
}

} // namespace

cQuestBoard::cQuestBoard() = default;

cQuestBoard::~cQuestBoard()
{
    cQuestBoard::Release();
}

void cQuestBoard::SetSources(cClientEventManager* events, cCommonUserData* player)
{
    m_events = events;
    m_player = player;
    m_sourcesSet = true;
}

cClientEventManager* cQuestBoard::Events() const
{
    // The flag, not the pointer, decides: a null passed to SetSources stays null and does not fall
    // back to the manager, so callers must handle it.
    return m_sourcesSet ? m_events : Manager().ClientEvents();
}

cCommonUserData* cQuestBoard::Player() const
{
    return m_sourcesSet ? m_player : &ClientPlayer();
}

std::u16string cQuestBoard::TimeLeftLabel(const char16_t* format, std::uint32_t remainingMs)
{
    const std::uint32_t seconds = remainingMs / 1000;
    // Whole hours: a day and more still reads as its hours.
    cTextStream stream;
    // Parts of a second are dropped. For example 90061500 ms is 90061 s, giving 25 hours, 1 minute
    // and 1 second.
    FormatText(stream, format != nullptr ? format : u"%d:%d:%d", std::int32_t(seconds / 3600),
               std::int32_t(seconds / 60 % 60), std::int32_t(seconds % 60));
    return stream.str();
}

bool cQuestBoard::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cWindow::Create(renderer, width, height) || !m_scrollBar.Create(renderer, width, height)) {
        return false;
    }
    m_scrollBar.SetHorizontalEnabled(false);
    m_scrollBar.HorizontalThumb().SetVisible(false);
    return BuildRows(true, 14, 12);
}

bool cQuestBoard::Release()
{
    // Both releases run before their results are combined, so a failure of the window does not
    // keep the scroll bar or the rows from being released.
    const bool window = cWindow::Release();
    const bool bar = m_scrollBar.Release();
    DeleteRows();
    return window && bar;
}

bool cQuestBoard::SetVisible(bool visible)
{
    cWindow::SetVisible(visible);
    m_scrollBar.SetVisible(visible);
    return true;
}

bool cQuestBoard::DrawContent()
{
    if (!IsVisible()) {
        return true;
    }
    bool ok = true;
    for (QuestBoardRow& row : m_rows) {
        // Draw stands before ok so that a failed row does not short-circuit the drawing of the
        // rows after it.
        ok = row.text->Draw() && ok;
    }
    return m_scrollBar.Draw() && ok;
}

void cQuestBoard::DeleteRows()
{
    m_rows.clear();
}

bool cQuestBoard::FindRow(std::uint32_t eventId, std::size_t& index) const
{
    // The index is written only on a match; on false the caller's value is unchanged.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].eventId == eventId) {
            index = i;
            return true;
        }
    }
    return false;
}

std::vector<std::uint32_t> cQuestBoard::Candidates() const
{
    if (!m_filter.empty()) {
        // Filter ids are passed on unchecked. ListedEvent drops the ones that don't exist or
        // aren't listed.
        return m_filter;
    }
    std::vector<std::uint32_t> ids;
    if (const cClientEventManager* events = Events()) {
        for (std::size_t i = 0; i < events->GetEventCount(); ++i) {
            ids.push_back(events->EventAt(i)->GetEventID());
        }
    }
    return ids;
}

cClientEvent* cQuestBoard::ListedEvent(std::uint32_t eventId) const
{
    cClientEventManager* events = Events();
    cClientEvent* event = events != nullptr ? events->FindEvent(eventId) : nullptr;
    // Scripts of events that are no quests of the board end before the cell.
    if (event == nullptr || event->GetEventPC() == 0 || event->Table().GetColumnCount() <= kCellListed ||
        event->Table().GetNumber(0, kCellListed) == 0) {
        return nullptr;
    }
    return event;
}

bool cQuestBoard::BuildRow(cClientEvent& event)
{
    // The row joins m_rows before it is complete. On any false return below it is still the last
    // element, and BuildRows pops it.
    QuestBoardRow& row = m_rows.emplace_back();
    row.eventId = event.GetEventID();
    row.text = std::make_unique<cStaticTextWithProgress>();
    cStaticTextWithProgress& text = *row.text;
    const std::uint32_t width = GetWidth();
    if (!text.Create(m_renderer, width, kRowHeight)) {
        return false;
    }
    if (m_showMarks) {
        text.LoadMark();
    }
    // The lines over the board's own background; the mark is a box of its own.
    text.SetTextOnly(true);
    text.SetTextStyle(kTextOutline);
    text.SetOutlineColor(kRowOutline);
    const std::string font = UiFontFile();
    if (!text.LoadFont(font, m_goalFontSize)) {
        return false;
    }
    text.SetWordWrap(true);

    const std::int32_t markWidth = m_showMarks ? std::int32_t(text.Mark().GetWidth()) : 0;
    const std::u16string title = event.GetNameText();
    // Once the condition is met, the description text takes the place of the goal text.
    const std::u16string goal =
        u"- " + (event.IsConditionMet() ? event.GetDescriptionText() : std::u16string(event.GetGoalText()));
    // Measures at the given font size and leaves that size set, which is why the size is chosen
    // again before each text is drawn. Two breaks mean three lines.
    auto height = [&](const std::u16string& line, std::int32_t size) {
        text.SetFontSize(size);
        std::int32_t breaks = 0;
        text.MeasureText(line, &breaks);
        return (breaks + 1) * text.GetLineHeight();
    };
    row.title = m_showTitles ? title : std::u16string();
    row.goal = goal;
    const std::int32_t titleHeight = m_showTitles ? height(title, m_titleFontSize) : 0;
    const std::int32_t goalHeight = height(goal, m_goalFontSize);
    // The box was created one row high and grows here before anything is drawn. The 4 extra pixels
    // are 2 between title and goal and 2 below: with a title of 16 and a goal of 28 the row is 48
    // high and the goal starts at 18.
    if (!text.SetSize(width, std::uint32_t(titleHeight + goalHeight + 4))) {
        return false;
    }
    bool drawn = true;
    if (m_showTitles) {
        text.SetFontSize(m_titleFontSize);
        drawn = text.DrawTextW(markWidth, 0, title, kTitleColour, true, false);
    }
    text.SetFontSize(m_goalFontSize);
    drawn = drawn && text.DrawTextW(kGoalIndent, titleHeight + 2, goal, kGoalColour, !m_showTitles, false);
    if (!drawn) {
        return false;
    }

    if (event.Table().GetNumber(0, kCellKind) < 0) {
        return false;
    }
    // A met condition gets no bars, and its row keeps an empty label list.
    if (!IsSetCondition(event) || event.IsConditionMet()) {
        return true;
    }
    const std::int32_t kind = ConditionKind(event);
    std::size_t bars = 0;
    if (kind == cEvent::kConditionItems) {
        // Items come as pairs of id and required count, one bar per pair; an odd last cell is
        // ignored. Judge uses the same pairing when it addresses bar i / 2.
        bars = ConditionCells(event).size() / 2;
    } else if (kind == cEvent::kConditionMonsters || kind == cEvent::kConditionTime) {
        bars = 1;
    }
    const std::uint32_t barWidth = width > kBarInset ? width - kBarInset : width;
    for (std::size_t i = 0; i < bars; ++i) {
        if (!text.AddProgressBar(barWidth, font, kBarOutline)) {
            return false;
        }
    }
    // One label per bar, so an index that passes the bar count test in SetBar is also valid here.
    row.labels.assign(bars, std::u16string());
    return true;
}

void cQuestBoard::SetBar(QuestBoardRow& row, std::size_t index, float value, const std::u16string& label)
{
    // Bars that were not built are left alone.
    if (index >= row.text->GetProgressBarCount()) {
        return;
    }
    row.text->SetProgress(index, value);
    row.text->SetProgressText(index, label, kLabelColour);
    row.labels[index] = label;
}

bool cQuestBoard::BuildRows(bool showTitles, std::int32_t titleFontSize, std::int32_t goalFontSize)
{
    if (!m_active) {
        return true;
    }
    DeleteRows();
    // The settings are kept so that ProcessInput can rebuild the rows in the same style. New bars
    // have no values until UpdateProgress runs.
    m_showTitles = showTitles;
    m_titleFontSize = titleFontSize;
    m_goalFontSize = goalFontSize;
    for (std::uint32_t id : Candidates()) {
        cClientEvent* event = ListedEvent(id);
        if (event == nullptr) {
            continue;
        }
        if (!BuildRow(*event)) {
            // The rows built so far stay.
            m_rows.pop_back();
            LayoutRows();
            return false;
        }
    }
    LayoutRows();
    return true;
}

void cQuestBoard::LayoutRows()
{
    // Rows start at the scroll offset, so scrolling moves them all together.
    std::int32_t y = m_scrollBar.GetOffsetY() + kRowGap;
    const std::int32_t x = m_scrollBar.GetOffsetX();
    std::int32_t content = kRowGap;
    std::int32_t tallest = 0;
    for (QuestBoardRow& row : m_rows) {
        row.text->SetPosition(x, y);
        const std::int32_t height = std::int32_t(row.text->GetHeight());
        y += height + kRowGap;
        content += height + kRowGap;
        tallest = std::max(tallest, height);
    }
    // The height of the tallest row is added as extra scroll room at the end. Rows of 40 and 60
    // give 4 + 44 + 64 = 112, plus 60, so 172.
    m_scrollBar.SetContent(0, 0, std::int32_t(GetWidth()), content + tallest);
    m_scrollBar.UpdateThumb();
}

bool cQuestBoard::SkillGroupsMet(const std::vector<std::uint32_t>& cells) const
{
    cCommonUserData* player = Player();
    if (player == nullptr) {
        return false;
    }
    // Cells form groups of four, and every group must hold; an incomplete last group is ignored
    // and no groups at all count as met. Writing i + 3 on the left avoids the unsigned wrap that
    // size() - 3 would have with fewer than three cells.
    for (std::size_t i = 0; i + 3 < cells.size(); i += 4) {
        const std::uint32_t target = cells[i], count = cells[i + 1], skill = cells[i + 2], level = cells[i + 3];
        // A non-zero target asks for a number of dragons: {1, 2, 30, 5} needs two dragons that
        // have learned skill 30 to level 5 or higher. A target of 0 asks for the assistant's skill
        // instead, where a count of 2 or more can't be met.
        if (target != 0) {
            std::uint32_t skilled = 0;
            for (std::size_t d = 0; d < player->GetDragonCount(); ++d) {
                std::uint32_t id = 0;
                DragonInfo dragon;
                if (!player->GetDragonID(int(d), id) || !player->GetDragonInfo(id, dragon)) {
                    continue;
                }
                for (const DragonSkill& entry : dragon.skills) {
                    if (entry.skill_id == skill && entry.is_learn != 0 && entry.current_level >= level) {
                        ++skilled;
                        // Leaves the skill list at the first match, so a dragon is counted once at
                        // most.
                        break;
                    }
                }
            }
            if (player->GetDragonCount() < count || skilled < count) {
                return false;
            }
        } else {
            DragonSkill entry;
            if (count >= 2 || !player->GetAssistantSkill(skill, entry) || entry.current_level < level) {
                return false;
            }
        }
    }
    return true;
}

// Returns 1 when the condition is met, otherwise 0, and does not mark the event itself. With a
// null row it judges the same way but draws nothing.
int cQuestBoard::Judge(cClientEvent& event, QuestBoardRow* row)
{
    const std::vector<std::uint32_t> cells = ConditionCells(event);
    const std::uint32_t counter = std::uint32_t(event.GetConditionCount());
    switch (ConditionKind(event)) {
    case cEvent::kConditionItems: {
        bool met = true;
        for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
            // Stays 0 without a player, so only requirements of 0 are then met.
            std::uint32_t held = 0;
            if (cCommonUserData* player = Player()) {
                player->GetItemTotalCnt(cells[i], held);
            }
            const std::uint32_t required = cells[i + 1];
            const std::uint32_t shown = std::min(held, required);
            // Judged on the real amount, not the capped one. The loop goes on after an unmet pair
            // because the remaining bars still need their values: 4 held of 10 shows 0.4 and
            // "4/10".
            met = met && held >= required;
            if (row != nullptr) {
                const char16_t* name = Game().GetItemName(cells[i]);
                SetBar(*row, i / 2, Fraction(shown, required),
                       CountLabel(name != nullptr ? name : u"", shown, required));
            }
        }
        return met ? 1 : 0;
    }
    case cEvent::kConditionMonsters: {
        bool met = true;
        for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
            // One counter serves all pairs, so it must reach the largest required count. The bar
            // below shows the first pair only.
            met = met && counter >= cells[i + 1];
        }
        if (row != nullptr && cells.size() >= 2) {
            const std::uint32_t required = cells[1];
            const std::uint32_t shown = std::min(counter, required);
            PetInfo pet;
            const bool known = Game().GetPetInfo(std::uint16_t(cells[0]), pet);
            SetBar(*row, 0, Fraction(shown, required),
                   CountLabel(known ? pet.name : std::u16string(), shown, required));
        }
        return met ? 1 : 0;
    }
    case cEvent::kConditionEvents: {
        const std::size_t n = cells.size();
        // Each cell owns one bit of the counter: three cells want 7, so a counter of 5 is not
        // enough. From 32 cells on all bits are wanted, since shifting a 32-bit value by 32 is
        // undefined.
        const std::uint32_t wanted = n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u;
        return (counter & wanted) == wanted ? 1 : 0;
    }
    case cEvent::kConditionStages:
        return counter != 0 ? 1 : 0;
    case cEvent::kConditionSkillLevels:
        return SkillGroupsMet(cells) ? 1 : 0;
    default:
        // Timed conditions are judged by UpdateTimers.
        return 0;
    }
}

template <typename Visit> bool cQuestBoard::ForEachOpenCondition(Visit visit)
{
    for (std::uint32_t id : Candidates()) {
        cClientEvent* event = ListedEvent(id);
        if (event == nullptr || event->IsConditionMet()) {
            continue;
        }
        if (event->Table().GetNumber(0, kCellKind) < 0) {
            return false;
        }
        if (IsSetCondition(*event)) {
            std::size_t index = 0;
            // The row pointer holds only during the visit. A visitor must not build or delete
            // rows; it sets m_dirty instead.
            visit(*event, FindRow(id, index) ? &m_rows[index] : nullptr);
        }
    }
    return true;
}

bool cQuestBoard::UpdateProgress(bool reset)
{
    if (!m_active) {
        return true;
    }
    cClientEventManager* events = Events();
    if (reset && events != nullptr) {
        // The reset covers every event, not just the filtered or listed ones. Conditions that
        // still hold are marked met again by the pass below.
        for (std::size_t i = 0; i < events->GetEventCount(); ++i) {
            if (cClientEvent* event = events->FindEvent(events->EventAt(i)->GetEventID())) {
                event->SetConditionMet(false);
            }
        }
        m_dirty = true;
    }
    const bool read = ForEachOpenCondition([this](cClientEvent& event, QuestBoardRow* row) {
        if (Judge(event, row) == 1) {
            event.SetConditionMet(true);
            m_dirty = true;
        }
    });
    // Timers are a second pass because Judge gives 0 for them; it is skipped when the first pass
    // stopped at a broken script.
    return read && UpdateTimers();
}

bool cQuestBoard::UpdateTimers()
{
    if (!m_active) {
        return true;
    }
    const char16_t* format = Game().GetString(kTextTimeLeft);
    const std::uint32_t now = timeGetTime();
    return ForEachOpenCondition([&](cClientEvent& event, QuestBoardRow* row) {
        if (ConditionKind(event) != cEvent::kConditionTime) {
            return;
        }
        // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFF00 to
        // 0x100 is 512 ms.
        const std::uint32_t elapsed = now - event.GetConditionStart();
        bool met = true;
        const std::vector<std::uint32_t> durations = ConditionCells(event);
        for (std::size_t i = 0; i < durations.size(); ++i) {
            const std::uint32_t shown = std::min(elapsed, durations[i]);
            met = met && elapsed >= durations[i];
            // The row has one bar, for the first duration.
            if (row != nullptr) {
                // shown never exceeds the duration, so the time left can't drop below zero. With
                // 5000 ms and 2000 elapsed the bar is at 0.4 and 3 seconds remain. SetBar ignores
                // the later durations, though all of them must pass for the condition to be met.
                SetBar(*row, i, Fraction(shown, durations[i]), TimeLeftLabel(format, durations[i] - shown));
            }
        }
        if (met) {
            event.SetConditionMet(true);
            m_dirty = true;
        }
    });
}

bool cQuestBoard::ProcessInput(const UIInputEvent* events, int count)
{
    if (m_enabled && !cWindow::ProcessInput(events, count)) {
        return false;
    }
    // Runs without input events and on a disabled board too, so timers keep counting as long as
    // ProcessInput is called.
    if (m_active) {
        if (!UpdateTimers()) {
            return false;
        }
        if (m_dirty) {
            // Cleared before the rebuild because UpdateProgress may raise it again, which leads to
            // another rebuild on the next call. That update also fills the bars BuildRows has just
            // made empty.
            m_dirty = false;
            if (!BuildRows(m_showTitles, m_titleFontSize, m_goalFontSize) || !UpdateProgress(false)) {
                return false;
            }
        }
    }
    if (m_enabled && count > 0 && events != nullptr) {
        const int local = int(m_localEvents.size());
        // The offsets are compared before and after, so a shift that neither HasMoved nor
        // IsBouncing reports still leads to a new layout.
        const std::int32_t oldX = m_scrollBar.GetOffsetX(), oldY = m_scrollBar.GetOffsetY();
        if (!m_scrollBar.ProcessInput(m_localEvents.data(), local)) {
            return false;
        }
        for (QuestBoardRow& row : m_rows) {
            if (!row.text->ProcessInput(m_localEvents.data(), local)) {
                return false;
            }
        }
        const bool shifted = m_scrollBar.GetOffsetX() != oldX || m_scrollBar.GetOffsetY() != oldY;
        if (m_scrollBar.HasMoved() || m_scrollBar.IsBouncing() || shifted) {
            LayoutRows();
        }
    }
    return true;
}

bool RecountQuestConditions()
{
    // The board is never created and has no rows, so each visit gets a null row. The marks are set
    // on the manager's events and therefore outlive this local board.
    cQuestBoard board;
    return board.UpdateProgress(false);
}

} // namespace Lumra
