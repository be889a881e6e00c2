#pragma once

#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cStdPacket;

// The one handler a screen or an open dialog installs for the replies to its
// requests: a plain function and the object it belongs to.
using ReceiverCallback = void (*)(cStdPacket& packet, void* user);

struct ReceiverPair {
    ReceiverCallback callback = nullptr;
    void* user = nullptr;
};

// Notice codes a state's OnNotify receives from the dispatch.
enum eStateNotice : int {
    kNoticeDragonsUpdated = 0,
    kNoticeDragonsAdded = 1,
    kNoticeDragonRemoved = 2,
    kNoticeRefresh = 3,
};

// What the dispatch needs of the game-state manager: the receiver pair it
// hands replies to, the connected flag, the current state's notices, the
// error message box and the assistant's body. The manager implements it.
class cPacketReceiverHost {
public:
    virtual ~cPacketReceiverHost() = default;
    virtual ReceiverPair GetReceiver() const = 0;
    virtual void SetConnected() = 0;
    // Calls the current state's OnNotify when a state is current.
    virtual void NotifyState(int code) = 0;
    // Shows text `textId` with one button.
    virtual void ShowErrorText(int textId) = 0;
    // Dresses the assistant's portrait; `costumes` comes straight from the server.
    virtual void DressAssistant(const std::vector<CostumeSlot>& costumes) = 0;
};

// The client events' entry for event packets 45 to 71 and their list; the
// events side implements it.
class cClientEventSink {
public:
    virtual ~cClientEventSink() = default;
    virtual void OnPacket(cStdPacket& packet) = 0;
    // Whether the client's event list holds the event.
    virtual bool HasEvent(std::uint32_t eventId) const = 0;
    // The server refused a request that has no reply of its own.
    virtual void OnRequestRefused() {}
};

} // namespace Lumra
