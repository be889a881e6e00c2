#pragma once

#include "framework/StdPacket.h"
#include "gamedata/CharacterRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Lumra {

// Byte forms of the character records that packets carry whole: little-endian,
// field by field, padding written as 0. Reading a text field always leaves it
// terminated. The packet forms write or read a whole record or nothing; they
// answer false when the packet refused it (see cStdPacket's sticky marks).

void WriteWire(std::span<std::uint8_t, InvenSlot::kWireSize> out, const InvenSlot& v);
void ReadWire(std::span<const std::uint8_t, InvenSlot::kWireSize> in, InvenSlot& v);
void WriteWire(std::span<std::uint8_t, DragonSkill::kWireSize> out, const DragonSkill& v);
void ReadWire(std::span<const std::uint8_t, DragonSkill::kWireSize> in, DragonSkill& v);
void WriteWire(std::span<std::uint8_t, DragonStatus::kWireSize> out, const DragonStatus& v);
void ReadWire(std::span<const std::uint8_t, DragonStatus::kWireSize> in, DragonStatus& v);
void WriteWire(std::span<std::uint8_t, NurturingElements::kWireSize> out, const NurturingElements& v);
void ReadWire(std::span<const std::uint8_t, NurturingElements::kWireSize> in, NurturingElements& v);
void WriteWire(std::span<std::uint8_t, AssistantUpdate::kWireSize> out, const AssistantUpdate& v);
void ReadWire(std::span<const std::uint8_t, AssistantUpdate::kWireSize> in, AssistantUpdate& v);
void WriteWire(std::span<std::uint8_t, CostumeSlot::kWireSize> out, const CostumeSlot& v);
void ReadWire(std::span<const std::uint8_t, CostumeSlot::kWireSize> in, CostumeSlot& v);
void WriteWire(std::span<std::uint8_t, FriendInfo::kWireSize> out, const FriendInfo& v);
void ReadWire(std::span<const std::uint8_t, FriendInfo::kWireSize> in, FriendInfo& v);
void WriteWire(std::span<std::uint8_t, DragonHabitat::kWireSize> out, const DragonHabitat& v);
void ReadWire(std::span<const std::uint8_t, DragonHabitat::kWireSize> in, DragonHabitat& v);
void WriteWire(std::span<std::uint8_t, CureState::kWireSize> out, const CureState& v);
void ReadWire(std::span<const std::uint8_t, CureState::kWireSize> in, CureState& v);
void WriteWire(std::span<std::uint8_t, JewelPlacement::kWireSize> out, const JewelPlacement& v);
void ReadWire(std::span<const std::uint8_t, JewelPlacement::kWireSize> in, JewelPlacement& v);

// Packet forms of every record above.
template <typename T> bool WriteWire(cStdPacket& packet, const T& v)
{
    std::uint8_t bytes[T::kWireSize];
    WriteWire(std::span<std::uint8_t, T::kWireSize>(bytes), v);
    return packet.WriteBytes(bytes, sizeof bytes);
}

// Leaves the record unchanged (and the packet marked) when too few bytes remain.
template <typename T> bool ReadWire(cStdPacket& packet, T& v)
{
    std::uint8_t bytes[T::kWireSize];
    if (packet.Remaining() < sizeof bytes) {
        packet.ReadBytes(bytes, sizeof bytes); // marks the underflow
        return false;
    }
    packet.ReadBytes(bytes, sizeof bytes);
    ReadWire(std::span<const std::uint8_t, T::kWireSize>(bytes), v);
    return true;
}

// A run of records with no count of its own (the caller writes the count).
template <typename T> bool WriteWireRun(cStdPacket& packet, const std::vector<T>& items)
{
    for (const T& v : items) {
        if (!WriteWire(packet, v)) {
            return false;
        }
    }
    return true;
}

// Reads `count` records; a count the remaining bytes cannot hold is refused
// before anything is allocated, leaving `out` empty and the packet marked.
template <typename T> bool ReadWireRun(cStdPacket& packet, std::size_t count, std::vector<T>& out)
{
    out.clear();
    if (count > packet.Remaining() / T::kWireSize) {
        packet.ReadBytes(nullptr, packet.Remaining() + 1); // fails unread: marks the underflow
        return false;
    }
    out.resize(count);
    for (T& v : out) {
        ReadWire(packet, v);
    }
    return true;
}

} // namespace Lumra
