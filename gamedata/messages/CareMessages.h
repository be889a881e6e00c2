#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/MessageFields.h"

#include <cstdint>
#include <vector>

// Feeding and washing a dragon.
namespace Lumra::Msg {

// One dragon as the server holds it: name, id, health, experience clock,
// arena points, habitat and slot, mating count, type, the three state bytes,
// status, genome, nurturing elements and the skill entries.
bool WriteDragonSnapshot(cStdPacket& packet, const DragonInfo& dragon);
bool ReadDragonSnapshot(cStdPacket& packet, DragonInfo& dragon);

struct DragonVictualReq {
    static constexpr std::uint16_t kId = kPacketDragonVictualReq;
    std::uint32_t dragon_id = 0;
    std::uint32_t item_id = 0; // the food the client believes is at the position
    std::uint32_t slot_idx = 0;
    std::uint32_t inven_idx = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DragonVictualReq&) const = default;
};
struct DragonVictualAns {
    static constexpr std::uint16_t kId = kPacketDragonVictualAns;
    std::uint32_t dragon_id = 0;
    DragonInfo dragon;
    std::vector<InvenSlot> inventory; // the whole inventory after the feeding
    std::int32_t gold = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DragonVictualAns&) const = default;
};

struct DragonShowerReq {
    static constexpr std::uint16_t kId = kPacketDragonShowerReq;
    std::uint32_t dragon_id = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DragonShowerReq&) const = default;
};
struct DragonShowerAns {
    static constexpr std::uint16_t kId = kPacketDragonShowerAns;
    std::uint32_t dragon_id = 0;
    DragonInfo dragon;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DragonShowerAns&) const = default;
};

} // namespace Lumra::Msg
