#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/MessageFields.h"

#include <cstdint>
#include <vector>

// Choosing the selected deck and setting the dragons of the decks.
namespace Lumra::Msg {

struct SelDeckIDReq {
    static constexpr std::uint16_t kId = kPacketSelDeckIDReq;
    std::uint16_t deck_id = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const SelDeckIDReq&) const = default;
};
using SelDeckIDAns = Empty<kPacketSelDeckIDAns>;

struct SetDeckReq {
    static constexpr std::uint16_t kId = kPacketSetDeckReq;
    std::vector<DeckSlot> slots;

    bool Write(cStdPacket& packet) const { return WriteDeckSlots(packet, slots); }
    bool Read(cStdPacket& packet) { return ReadDeckSlots(packet, slots); }
    bool operator==(const SetDeckReq&) const = default;
};
using SetDeckAns = Empty<kPacketSetDeckAns>;

} // namespace Lumra::Msg
