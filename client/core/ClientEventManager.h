#pragma once

#include "client/core/PacketReceiver.h"
#include "client/core/QuestPopupInfo.h"
#include "framework/Root.h"
#include "framework/StdPacket.h"
#include "gamedata/ItemPair.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientEvent;
class cClientEventHost;
class cClientEventView;
class cClientSocket;
class cGameManager;
struct BattleMonsterEntry;
struct LoadFailure;

// The character's events as the client knows them. It turns the server's
// event packets into talks, popups, questions and changes of the player, and
// answers each as the server's event runner expects.
class cClientEventManager : public cRoot, public cClientEventSink {
public:
    // One of the character's current events as the lobby receives it.
    struct EventEntry {
        std::uint32_t event_id = 0;
        std::uint32_t event_row = 0;
        std::uint32_t condition_row = 0;
        std::int32_t condition_count = 0;
        std::uint32_t condition_start = 0;
    };

    // Colour of the quest-complete popup's texts (ARGB).
    static constexpr std::uint32_t kQuestPopupColour = 0xFFEDFFADu;

    cClientEventManager(cClientEventView& view, cClientEventHost& host, cClientSocket& socket, cGameManager& game);
    ~cClientEventManager() override;
    cClientEventManager(const cClientEventManager&) = delete;
    cClientEventManager& operator=(const cClientEventManager&) = delete;

    // The dispatch's entry: event packets 45 to 71.
    void OnPacket(cStdPacket& packet) override { HandlePacket(packet); }
    bool HasEvent(std::uint32_t eventId) const override { return FindEvent(eventId) != nullptr; }
    // False when the packet was refused (not an event packet, short body);
    // nothing of a refused packet is applied or answered.
    bool HandlePacket(cStdPacket& packet);
    // Runs every event's frame while the character is loaded.
    bool Update();
    void Clear();

    bool AddEvent(std::uint32_t eventId, std::uint32_t eventRow, std::uint32_t conditionRow);
    // False when an event was left out: its script does not load (its
    // loader named the file); the others are added all the same. Each one
    // left out adds its file and why to `leftOut`, when given.
    bool AddEvents(const std::vector<EventEntry>& entries, std::vector<LoadFailure>* leftOut = nullptr);
    void UpdateAdventureInfo(std::uint16_t idA, std::uint16_t idB);
    bool UpdateBattleInfo(const std::vector<BattleMonsterEntry>& entries);

    bool GetEventRewards(std::uint32_t eventId, std::vector<ItemPair>& out) const;
    bool GetConditionKind(std::uint32_t eventId, std::int32_t& out) const;
    bool GetCurrentRowTexts(std::uint32_t eventId, std::vector<std::u16string>& out) const;
    std::int32_t GetConditionCount(std::uint32_t eventId) const;
    bool IsConditionMet(std::uint32_t eventId) const;
    std::int32_t FindEventIndex(std::uint32_t eventId) const;
    cClientEvent* FindEvent(std::uint32_t eventId) const;
    std::size_t GetEventCount() const { return m_events.size(); }
    const cClientEvent* EventAt(std::size_t index) const
    {
        return index < m_events.size() ? m_events[index].get() : nullptr;
    }

    // 1 while a server event holds the current screen in event mode.
    bool IsHolding() const { return m_hold; }
    // An event's lines are on the talk bar (the screen stays held for them).
    bool IsAnyEventTalking() const;
    // Talks or popups that came are still to be shown.
    bool HasSceneWaiting() const { return !m_talkQueue.empty() || !m_popups.empty(); }
    // A screen that starts an event holds itself until the event's packets
    // release it.
    void SetHolding(bool hold)
    {
        m_hold = hold;
        m_requestHold = false;
    }
    // The same hold for a request of the screen's own (an event start): a
    // refusal, which comes as the error notice instead of event packets,
    // gives the screen back.
    void HoldForRequest()
    {
        m_hold = true;
        m_requestHold = true;
    }
    // The server refused a request without a reply of its own (notice 208).
    void OnRequestRefused() override;
    bool IsRunning() const { return m_running; }
    void SetRunning(bool running) { m_running = running; }
    std::uint32_t GetLastError() const { return m_lastError; }

    // For the events themselves.
    template <typename M> bool SendMessage(const M& message)
    {
        cStdPacket packet(M::kId);
        return message.Write(packet) && Send(packet);
    }
    bool Send(const cStdPacket& packet);
    void RefreshAlarms();
    cClientEventView& View() { return m_view; }
    cClientEventHost& Host() { return m_host; }
    cGameManager& Game() { return m_game; }

private:
    bool OnSetEvent(cStdPacket& packet);
    bool OnTalk(cStdPacket& packet);
    bool OnBreak(cStdPacket& packet, bool jump);
    bool OnCompleat(cStdPacket& packet);
    bool OnEventOpen(cStdPacket& packet);
    bool OnReward(cStdPacket& packet);
    bool OnTextPopup(cStdPacket& packet);
    bool OnYesNoPopup(cStdPacket& packet);
    bool OnAdventureModeOpen(cStdPacket& packet);
    bool OnCharExp(cStdPacket& packet);
    bool OnMoney(cStdPacket& packet);
    bool OnCheckAction(cStdPacket& packet);
    bool OnCondition(cStdPacket& packet);
    bool OnValueParams(cStdPacket& packet);
    // Shows the talk block on the event; false when its row is no talk row.
    bool StartTalk(cClientEvent& event, std::uint32_t firstRow, std::uint32_t lastRow);
    // The first waiting talk whose event is still listed, once no event talks.
    bool StartQueuedTalk();
    // A push that lets the screen go: it stays held while a talk shows or waits.
    void ReleaseHold();
    // The popups that came, shown in order and answered.
    bool ShowQueuedPopups();
    // Hands the screen the step it is asked for and marks the event waiting on it.
    void StartScreenStep(cClientEvent& event, std::int32_t kind);
    // Another event's step still has the screen.
    bool IsScreenStepRunning() const;
    // The first waiting step whose event is still listed, once the screen is free.
    void StartQueuedStep();
    // Stores a failed push's code and shows what the player must know.
    void OnFailure(std::uint16_t id, std::uint32_t code);
    // A short body is refused (false); a failure the push reports is told (true).
    enum class PushRead { kShort, kFailed, kRead };
    // A push's result byte, then its body; a failure it reports is shown.
    template <typename M> PushRead ReadPush(cStdPacket& packet, M& push);
    // For the pushes whose success carries no result byte (65, 67).
    template <typename M> PushRead ReadBarePush(cStdPacket& packet, M& push);
    // A popup's cell: a text number is shown as its text, anything else as it is.
    std::u16string PopupText(const std::u16string& cell) const;
    std::vector<QuestPopupReward> CompletionRewards(const cClientEvent& event) const;
    void ShowText(std::uint32_t textId);

    cClientEventView& m_view;
    cClientEventHost& m_host;
    cClientSocket& m_socket;
    cGameManager& m_game;
    std::vector<std::unique_ptr<cClientEvent>> m_events;
    // Talk blocks that came while another event was talking: one talk bar
    // shows one event's lines, so the others wait their turn in order.
    struct QueuedTalk {
        std::uint32_t event_id = 0;
        std::uint32_t first_row = 0;
        std::uint32_t last_row = 0;
    };
    std::vector<QueuedTalk> m_talkQueue;
    // A popup is modal and its loop runs no fade: one opened as it arrives
    // (while the screen still fades in) would sit under the black overlay.
    // The events' frame, which runs once the screen is up, opens it.
    struct QueuedPopup {
        std::uint32_t event_id = 0;
        std::u16string text;
        int buttons = 1;
    };
    std::vector<QueuedPopup> m_popups;
    // A notice waits while a character writes out her line (a greeting as a
    // screen opens), but not for longer than this: a line that never ends
    // must not hold the event.
    static constexpr std::uint32_t kPopupWaitLimitMs = 4000;
    std::uint32_t m_popupWaitStart = 0;
    bool m_popupWaiting = false;
    // Screen steps asked for while another event's step had the screen (two
    // events of one screen started by the same visit): a second step would
    // replace the first, whose event then waits on a step that never ends.
    struct QueuedStep {
        std::uint32_t event_id = 0;
        std::int32_t kind = 0;
    };
    std::vector<QueuedStep> m_stepQueue;
    bool m_hold = false;
    // The hold is the screen's own, and no event packet has answered it yet.
    bool m_requestHold = false;
    bool m_running = false;
    std::uint32_t m_lastError = 0;
};

} // namespace Lumra
