#pragma once

#include "client/core/PacketReceiver.h"

#include <cstdint>

namespace Lumra {

class cPlayer;
class cStdPacket;

// How the dispatch treats a packet id.
enum class ePacketClass : std::uint8_t {
    Connected = 0,
    ClientEvent = 1,
    DragonRemoved = 2,
    DragonsUpdated = 3,
    DragonsAdded = 4,
    JewelsAndCostume = 5,
    ErrorNotice = 6,
    Receiver = 7,
    StorageNotice = 8,
};

ePacketClass ClassifyPacket(std::uint16_t id);

// The error notice shows this text.
inline constexpr int kErrorNoticeText = 27;
// The storage notice: the disk is full; the save cannot be written.
inline constexpr int kDiskFullText = 1706;
inline constexpr int kSaveNotWritableText = 1707;

// Routes every packet from the server half: the pushes update the player
// model, event packets go to the client events, everything else to the
// installed receiver (dropped when there is none).
class cPacketDispatch {
public:
    cPacketDispatch(cPlayer& player, cPacketReceiverHost& host, cClientEventSink* events = nullptr)
        : m_player(player), m_host(host), m_events(events)
    {
    }

    void SetEventSink(cClientEventSink* events) { m_events = events; }
    void OnPacket(cStdPacket& packet);

    // The storage notice comes ahead of the failed request's reply and has
    // told the player why: the screen's "failed" for that reply is not said
    // again. True once, for the reply's frame and the next.
    bool TakeExplainedFailure();
    // Once a frame, before the screens update.
    void NextFrame();

private:
    void OnDragonRemoved(cStdPacket& packet);
    void OnDragonsUpdated(cStdPacket& packet);
    void OnDragonsAdded(cStdPacket& packet);
    void OnJewelsAndCostume(cStdPacket& packet);

    cPlayer& m_player;
    cPacketReceiverHost& m_host;
    cClientEventSink* m_events;
    // The notice was shown and its reply has not come yet.
    bool m_explainedPending = false;
    // Frames the reply that follows the notice may still be reported in.
    int m_explainedFrames = 0;
};

} // namespace Lumra
