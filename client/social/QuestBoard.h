#pragma once

#include "ui/ScreenBox.h"
#include "ui/ScrollBar.h"
#include "ui/StaticTextWithProgress.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientEvent;
class cClientEventManager;
class cCommonUserData;

// One listed quest: its event and its lines (title, goal, progress bars).
struct QuestBoardRow {
    std::uint32_t eventId = 0;
    std::unique_ptr<cStaticTextWithProgress> text;
    // What the lines and bar labels say, as last drawn.
    std::u16string title, goal;
    std::vector<std::u16string> labels;
};

// A scrolling window of the running quests with their goals and progress,
// which also judges on the client side when a quest's current condition is
// fulfilled (the server decides on its own; this only marks the quest).
class cQuestBoard : public cWindow {
public:
    cQuestBoard();
    ~cQuestBoard() override;

    // The client events and player model read; by default the game-state
    // manager's.
    void SetSources(cClientEventManager* events, cCommonUserData* player);

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Release() override;
    bool SetVisible(bool visible) override;
    bool DrawContent() override;

    bool BuildRows(bool showTitles, std::int32_t titleFontSize, std::int32_t goalFontSize);
    bool UpdateProgress(bool reset);
    bool UpdateTimers();
    // Visits each listed quest whose set condition is not met yet, with its
    // row (null: none); false at a quest whose script is broken.
    template <typename Visit> bool ForEachOpenCondition(Visit visit);
    void LayoutRows();
    bool FindRow(std::uint32_t eventId, std::size_t& index) const;
    void DeleteRows();

    const std::vector<QuestBoardRow>& Rows() const { return m_rows; }
    cScrollBar& ScrollBar() { return m_scrollBar; }

    // The time-left label of a timed condition: text 1568 with hours,
    // minutes and seconds of `remainingMs`.
    static std::u16string TimeLeftLabel(const char16_t* format, std::uint32_t remainingMs);

    // Only this quest listed (the journal's chosen one).
    void ListOnly(std::uint32_t eventId) { m_filter = {eventId}; }
    // The condition-met marks beside the rows shown or left out.
    void ShowMarks(bool shown) { m_showMarks = shown; }
    // A quest's condition was met (or all were reset) since the rows were
    // last built: the next input builds them again.
    bool IsDirty() const { return m_dirty; }

private:
    // When empty every event is listed, else only these.
    std::vector<std::uint32_t> m_filter;
    std::int32_t m_titleFontSize = 14;
    std::int32_t m_goalFontSize = 12;
    bool m_showTitles = true;
    bool m_dirty = false;
    bool m_active = true;
    bool m_showMarks = true;

    cClientEventManager* Events() const;
    cCommonUserData* Player() const;
    std::vector<std::uint32_t> Candidates() const;
    // The event when it is listed: it exists, has started and is a quest of the board.
    cClientEvent* ListedEvent(std::uint32_t eventId) const;
    bool BuildRow(cClientEvent& event);
    // Kinds 0, 1, 2, 4 and 5; -1 when the script is broken.
    int Judge(cClientEvent& event, QuestBoardRow* row);
    static void SetBar(QuestBoardRow& row, std::size_t index, float value, const std::u16string& label);
    bool SkillGroupsMet(const std::vector<std::uint32_t>& cells) const;

    std::vector<QuestBoardRow> m_rows;
    cScrollBar m_scrollBar;
    cClientEventManager* m_events = nullptr;
    cCommonUserData* m_player = nullptr;
    bool m_sourcesSet = false;
};

// The menu bar's recount: a board of the game-state manager's events judges
// every running quest's condition once, as its own display would, and marks
// the ones now met. No rows are drawn.
bool RecountQuestConditions();

} // namespace Lumra
