/*
 * Holds the helpers that the message bodies share: the reply head, counted lists and the short
 * mark. Readers take a count first and size their vector only once the count is accepted. A
 * refusal by ReadCount goes through MarkShort, so it looks the same to callers as a packet that
 * ended early.
 */
#include "gamedata/messages/MessageFields.h"

#include "gamedata/ArenaRecords.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

bool ReplyHead::Write(cStdPacket& packet) const
{
    packet.WriteU8(result);
    if (result == 0) {
        packet.WriteU32(code);
    }
    return !packet.IsOverflowed();
}

bool ReplyHead::Read(cStdPacket& packet)
{
    // Replaces the default 1, so success has to come from the packet.
    result = 0;
    code = 0;
    packet.ReadU8(result);
    // The code follows only a 0; a result of 2, say, reads no code and still is not success.
    if (!packet.IsUnderflowed() && result == 0) {
        packet.ReadU32(code);
    }
    return !packet.IsUnderflowed();
}

void MarkShort(cStdPacket& packet)
{
    // A read one byte past the end is refused unread and sets the mark.
    packet.ReadBytes(nullptr, packet.Remaining() + 1);
}

bool ReadCount(cStdPacket& packet, std::uint32_t& count, std::size_t minSize)
{
    count = 0;
    packet.ReadU32(count);
    if (packet.IsUnderflowed()) {
        return false;
    }
    // Dividing avoids the overflow that count * minSize could have. With 10 bytes left and minSize
    // 4 the limit is 2. A minSize of 0 skips the test and the division by zero.
    if (minSize != 0 && count > packet.Remaining() / minSize) {
        count = 0;
        MarkShort(packet);
        return false;
    }
    return true;
}

bool WriteU32List(cStdPacket& packet, const std::vector<std::uint32_t>& values)
{
    packet.WriteU32(static_cast<std::uint32_t>(values.size()));
    for (const std::uint32_t v : values) {
        packet.WriteU32(v);
    }
    return !packet.IsOverflowed();
}

bool ReadU32List(cStdPacket& packet, std::vector<std::uint32_t>& values)
{
    values.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, 4)) {
        return false;
    }
    values.resize(count);
    for (std::uint32_t& v : values) {
        packet.ReadU32(v);
    }
    return !packet.IsUnderflowed();
}

bool WriteInventory(cStdPacket& packet, const std::vector<InvenSlot>& inventory)
{
    packet.WriteU32(static_cast<std::uint32_t>(inventory.size()));
    return WriteWireRun(packet, inventory) && !packet.IsOverflowed();
}

bool ReadInventory(cStdPacket& packet, std::vector<InvenSlot>& inventory)
{
    std::uint32_t count = 0;
    packet.ReadU32(count);
    // If the count is missing, inventory stays as it was.
    return !packet.IsUnderflowed() && ReadWireRun(packet, count, inventory);
}

} // namespace Lumra::Msg
