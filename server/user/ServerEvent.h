#pragma once

#include "gamedata/BattleRecords.h"
#include "gamedata/Event.h"
#include "gamedata/PacketIds.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cEventCharacter;
class cServerEventManager;
class cSession;
class cStdPacket;
struct PlayerInfo;

// Error codes of a failed event row.
inline constexpr std::uint32_t kEventErrorInventoryFull = 7;
inline constexpr std::uint32_t kEventErrorFailed = 13;

// The server's copy of one running event of a character: decides conditions,
// hands out rewards, opens events and stages, keeps the progress in
// user_current_event and tells the client about every row it ran.
class cServerEvent : public cEvent {
public:
    cServerEvent() = default;
    ~cServerEvent() override;

    // Where packets go, whose character the rows change, and the manager that
    // owns the event (new events are opened through it). None is owned.
    void Bind(cSession* session, cEventCharacter* user, cServerEventManager* manager);
    bool Reset() override;

    bool SetEvent() override;
    bool Talk() override;
    bool Break() override;
    bool SetCondition() override;
    bool CheckCondition() override;
    bool Compleat() override;
    bool JumpAndAutoUpdate(std::uint32_t targetRow) override;
    bool JumpAndBreak() override;
    bool EventOpen() override;
    bool Reward() override;
    // Type 1 rows ask the player yes or no; type 2 rows only show a text.
    bool EventPopup() override { return YesNoPopup(); }
    bool EventPopupYesNo() override { return TextPopup(); }
    bool YesNoPopup();
    bool TextPopup();
    bool AdventureModeOpen() override;
    bool CharExp() override;
    bool Money() override;
    bool CheckAction() override;
    bool SetStateID(std::uint32_t stateId) override { return CheckTownState(stateId); }

    // A town-state event keyed to the state starts on the next frame.
    bool CheckTownState(std::uint32_t stateId);
    // The player's answer on a yes/no row: 0 follows column 2, 1 column 3.
    bool CheckNextAddr(std::int32_t answer);
    // Refreshes the progress of event (kind 2) and stage (kind 4) conditions
    // from the database. `changed` reports new completed-event bits.
    bool UpdateValueParam(bool& changed, std::uint32_t& bits);
    // Takes the items an item condition asked for out of the inventory.
    bool PopRequiredItems();
    bool SendPCValue();
    // A stage was cleared / a battle ended: progress of kind 4 and 1 conditions.
    bool UpdateAdventureInfo(std::uint16_t regionId, std::uint16_t stageId);
    bool UpdateBattleInfo(const std::vector<BattleMonsterEntry>& entries);
    // A server-started event stopped at the check of its condition goes on
    // by itself, on the next frame, once play has met that condition: no
    // client request would ever run the check again before the next log-in.
    void WakeIfConditionMet();
    // Loaded on its condition check, a quest or a talk whose condition is
    // not met waits for the keeper to come and ask: run at the load, it
    // would replay the "not yet" lines it said when it was taken.
    void RestIfNotMet();

    std::uint32_t GetValueParam() const { return m_valueParam; }
    void SetValueParam(std::uint32_t value) { m_valueParam = value; }
    void SetRunning(bool running) { m_running = running; }
    void RequestAutoUpdate() { m_autoUpdate = true; }

private:
    bool Send(const cStdPacket& packet);
    void SendFailure(std::uint16_t id, std::uint32_t code);
    // The condition row's kind when it is a SetCondition row, else -1.
    std::int32_t ConditionKind() const;
    // Cells of a row from `column` up to the first empty cell or the last column.
    std::vector<std::uint32_t> ReadCells(std::uint32_t row, std::uint32_t column) const;
    // Outcome of the condition row: met, not met, or a script fault.
    enum class eCondition { kMet, kNotMet, kFault };
    eCondition EvaluateCondition();
    bool IsSkillGroupMet(std::uint32_t subject, std::uint32_t number, std::uint32_t skillId, std::uint32_t level);
    bool StoreValueParam(std::uint32_t value, bool add);
    // Break and JumpAndBreak: stores `row` as the event's progress, then stops
    // the event there; memory moves only when the store succeeded.
    bool StopAt(std::uint32_t row, std::uint16_t packetId);
    // Packet 57's success body; false when the inventory does not fit.
    bool WriteRewardReply(cStdPacket& packet, const PlayerInfo& after) const;
    std::uint32_t AccountID() const;
    std::uint16_t ServerNum() const;
    std::uint16_t SlotNum() const;

    cSession* m_session = nullptr;
    cEventCharacter* m_user = nullptr;
    cServerEventManager* m_manager = nullptr;
    std::uint32_t m_valueParam = 0;
};

} // namespace Lumra
