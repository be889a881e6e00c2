#pragma once

#include "server/user/UserEvents.h"
#include "gamedata/BattleRecords.h"
#include "gamedata/EventRecords.h"
#include "gamedata/ItemPair.h"
#include "gamedata/PacketIds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Lumra {

class cBrisaleUser;
class cEventCharacter;
class cServerEvent;
class cSession;
class cStdPacket;

// The talk events (kind 1) among the character's running events that the town
// character offers; false when the events cannot be read or a script cannot
// be loaded.
bool GetTalkEventNameList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                          std::uint32_t townCharacterId, std::vector<TalkEventEntry>& out);

// The server events of one character: re-created at load, run by the
// client's event requests and every frame, fed with battle and stage results.
class cServerEventManager : public cUserEvents {
public:
    cServerEventManager();
    ~cServerEventManager() override;
    cServerEventManager(const cServerEventManager&) = delete;
    cServerEventManager& operator=(const cServerEventManager&) = delete;

    // Binds to the session and the server user object.
    bool Init(cSession* session, cBrisaleUser* user) override;
    bool Init(cSession* session, cEventCharacter* user);
    bool Release() override;
    bool ResetEvents() override;
    // Held and not finished.
    bool IsEventRunning(std::uint32_t eventId) const override;

    // Loads the event's script as a new event (replacing one with the same id).
    bool AddEvent(std::uint32_t eventId);
    // Re-creates the character's events with their stored progress; an event
    // whose script does not load is left out (its loader names the file).
    bool AddEvents(const std::vector<CurrentEventState>& rows);
    // Deletes the event; false when it is not in the list.
    bool RemoveEvent(std::uint32_t eventId);

    // The automatic steps of one frame; nothing until the client confirmed
    // the loaded state.
    bool AutoUpdate() override;
    bool Update();

    void SetAutoUpdate(std::uint32_t eventId);
    bool GetEventRowStrings(std::uint32_t eventId, std::vector<std::u16string>& out);
    bool SetStateID(std::uint32_t stateId);
    // A stage cleared / a battle fought: the conditions' progress is stored,
    // and the events it wakes wait for WakeMetEvents, called once the
    // request's commit stands (a rolled-back clear must not move them on).
    bool UpdateAdventureInfo(std::uint16_t regionId, std::uint16_t stageId);
    bool UpdateBattleInfo(const std::vector<BattleMonsterEntry>& entries);
    void WakeMetEvents();
    // Each event's condition progress as memory holds it (event id, value),
    // for a request to put back when its commit fails; putting it back also
    // drops a wake still due.
    using ConditionValues = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    ConditionValues GetConditionValues() const;
    void RestoreConditionValues(const ConditionValues& values);
    // The items that running item conditions ask for (battle drops favour them).
    bool GetConditionItems(std::vector<ItemPair>& out) override;

    // Event requests 44 to 68; false for any other id.
    bool OnRequest(cStdPacket& packet);
    // Requests 75, 72, 74 and 206, called by the session.
    bool CheckPlayerStateReq();
    bool GetEventListReq(cStdPacket& packet);
    bool EventStartReq(cStdPacket& packet);
    bool SetStateIDReq(cStdPacket& packet);

    // Index of the first event with the id, -1 when none.
    int FindEventIndex(std::uint32_t eventId) const;
    cServerEvent* FindEvent(std::uint32_t eventId) const;
    std::size_t GetEventCount() const { return m_events.size(); }
    cServerEvent* GetEvent(std::size_t index) const;
    bool IsEnabled() const { return m_enabled; }

private:
    bool NextEvent(cStdPacket& packet);
    bool EventBreakReq(cStdPacket& packet);
    bool JumpAndBreakReq(cStdPacket& packet);
    bool CompleatReq(cStdPacket& packet);
    bool EventPopupYesNoReq(cStdPacket& packet);
    // Reads the common request head; false when the request is short.
    static bool ReadRequestHead(cStdPacket& packet, std::uint8_t& result, std::uint32_t& eventId);
    void PushErrorNotice();
    bool Send(const cStdPacket& packet);
    template <typename Step> bool ForEachEvent(Step step);

    std::vector<std::unique_ptr<cServerEvent>> m_events;
    cSession* m_session = nullptr;
    cEventCharacter* m_user = nullptr;
    std::unique_ptr<cEventCharacter> m_ownUser; // the user object's view, when bound to one
    bool m_enabled = false;
    // A stage or battle update ran since the last WakeMetEvents.
    bool m_wakeDue = false;
};

} // namespace Lumra
