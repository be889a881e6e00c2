#pragma once

#include "framework/Root.h"
#include "gamedata/CSVLoader.h"
#include "gamedata/ItemPair.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

// One running event script ("Events/event_<id>.pest"): rows of actions run
// one after the other. Row 0 is the header (id, first action, name, kind,
// title, goal, description); on every row column 1 is the action type and the
// columns from 2 its parameters. The server's and the client's runners derive
// from it and give the actions their meaning; the handlers move the event pc.
class cEvent : public cRoot {
public:
    // Action types of column 1.
    enum : std::int32_t {
        kActionTalk = 0,
        kActionEventPopup = 1,
        kActionEventPopupYesNo = 2,
        kActionCheckCondition = 3,
        kActionReward = 4,
        kActionCompleat = 5,
        kActionSetCondition = 6,
        kActionBreak = 7,
        kActionJumpAndAutoUpdate = 8,
        kActionJumpAndBreak = 9,
        kActionSetEvent = 10,
        kActionEventOpen = 11,
        kActionNone = 12, // no action: refused at load, it would stall the event
        kActionAdventureModeOpen = 13,
        kActionCharExp = 14,
        kActionMoney = 15,
        kActionCheckAction = 16,
        kActionCount = 17,
    };
    // Rows an event may run by itself between two waits (a talk, a question,
    // a break, the player's request): a script runs a handful.
    static constexpr std::uint32_t kRowsWithoutWaiting = 64;
    // Event kinds of header column 3.
    enum : std::int32_t { kEventCompulsory = 0, kEventTalk = 1, kEventQuest = 2, kEventTownState = 3 };
    // Condition kinds of a SetCondition row (column 2).
    enum : std::int32_t {
        kConditionItems = 0,
        kConditionMonsters = 1,
        kConditionEvents = 2,
        kConditionTime = 3,
        kConditionStages = 4,
        kConditionSkillLevels = 5,
    };

    cEvent();
    ~cEvent() override;
    cEvent(const cEvent&) = delete;
    cEvent& operator=(const cEvent&) = delete;

    // Reads and checks the script of the event: it must carry the id in cell
    // (0, 0), only action types that can move on (0 to 16 but 12) and whole
    // rows whose jumps lead to rows of the script (EventScriptCheck.h). The
    // event pc returns to row 0.
    virtual bool Load(std::uint32_t eventId);
    // Runs the row at the event pc when running.
    virtual bool Update();
    // Runs one more row when a handler asked for it. An event that runs
    // kRowsWithoutWaiting rows so, one after the other, loops on rows that
    // never wait (a jump onto itself): its last row is logged once and the
    // event ends.
    virtual bool AutoUpdate();
    virtual bool Reset();
    virtual bool ParseRow();

    virtual bool SetEvent() = 0;
    virtual bool Talk() = 0;
    virtual bool Break() = 0;
    virtual bool SetCondition() = 0;
    virtual bool CheckCondition() = 0;
    virtual bool Compleat() = 0;
    virtual bool JumpAndAutoUpdate(std::uint32_t targetRow) = 0;
    virtual bool JumpAndBreak() = 0;
    virtual bool EventOpen() = 0;
    virtual bool Reward() = 0;
    virtual bool EventPopupYesNo() = 0;
    virtual bool EventPopup() = 0;
    virtual bool AdventureModeOpen() = 0;
    virtual bool CharExp() = 0;
    virtual bool Money() = 0;
    virtual bool CheckAction() = 0;
    // Rows count from 1 here: row n is index n - 1, and 0 is index 0.
    virtual bool SetEventPC(std::uint32_t row);
    virtual bool SetStateID(std::uint32_t stateId) = 0;
    virtual void SetConditionPC(std::uint32_t row);

    // Texts of the condition row from column 3 up to the first empty cell.
    bool GetRowStrings(std::vector<std::u16string>& out) const;
    // The (item id, count) pairs of the condition row when it asks for items held.
    bool GetConditionItemList(std::vector<ItemPair>& out) const;
    // Every Reward row's pairs; false when an item id reads 0.
    bool GetRewardItemList(std::vector<ItemPair>& out) const;
    // Sums over every Money row (gold, cash) and every CharExp row; held in range.
    bool SumMoney(std::int32_t& gold, std::int32_t& cash) const;
    bool SumCharExp(std::uint32_t& exp) const;

    std::uint32_t GetEventID() const { return m_eventID; }
    std::uint32_t GetEventPC() const { return m_eventPC; }
    std::uint32_t GetConditionPC() const { return m_conditionPC; }
    bool IsFinished() const { return m_finished; }
    bool IsRunning() const { return m_running; }
    bool HasAutoUpdateRequest() const { return m_autoUpdate; }
    const cCSVLoader& Table() const { return m_table; }
    // Header column 3.
    std::int32_t GetEventKind() const;

protected:
    // The (id, count) pairs of a row from `column` until an empty cell or the last column.
    void ReadPairs(std::uint32_t row, std::uint32_t column, std::vector<ItemPair>& out) const;
    bool IsRowOfType(std::uint32_t row, std::int32_t type) const;
    // The row just run waits on the player although it runs again by
    // itself (a reward retried until the bag has room).
    void Waited() { m_rowsWithoutWaiting = 0; }

    cCSVLoader m_table;
    std::uint32_t m_eventPC = 0;
    std::uint32_t m_conditionPC = 0;
    std::uint32_t m_eventID = 0;
    bool m_finished = false;
    bool m_running = true;
    bool m_autoUpdate = false;
    std::uint32_t m_rowsWithoutWaiting = 0;
};

} // namespace Lumra
