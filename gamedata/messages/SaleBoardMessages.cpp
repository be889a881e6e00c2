#include "gamedata/messages/SaleBoardMessages.h"

namespace Lumra::Msg {

namespace {

// Id, dragon, price and two empty terminated texts.
constexpr std::size_t kEntryMinSize = 8 + 4 + 4 + 2 + 2;

std::size_t TextWireSize(const std::u16string& text)
{
    return 2 * (text.size() + 1);
}

} // namespace

std::size_t SaleBoardEntryWireSize(const SaleBoardEntry& entry, bool withWriter)
{
    return 8 + 4 + 4 + TextWireSize(entry.title) + TextWireSize(entry.description) +
           (withWriter ? TextWireSize(entry.writer) : 0);
}

bool LoadSaleBoardListAns::Write(cStdPacket& packet) const
{
    const bool board = list == kSaleBoardOthers;
    packet.WriteU32(list).WriteU32(static_cast<std::uint32_t>(posts.size()));
    for (const SaleBoardEntry& p : posts) {
        packet.WriteU64(p.id).WriteU32(p.dragon_id).WriteU32(static_cast<std::uint32_t>(p.price));
        packet.WriteWString(p.title).WriteWString(p.description);
        if (board) {
            packet.WriteWString(p.writer);
        }
    }
    packet.WriteU8(newer).WriteU8(older);
    return !packet.IsOverflowed();
}

bool LoadSaleBoardListAns::Read(cStdPacket& packet)
{
    posts.clear();
    packet.ReadU32(list);
    const bool board = list == kSaleBoardOthers;
    std::uint32_t count = 0;
    if (packet.IsUnderflowed() || !ReadCount(packet, count, kEntryMinSize + (board ? 2 : 0))) {
        return false;
    }
    posts.resize(count);
    for (SaleBoardEntry& p : posts) {
        packet.ReadU64(p.id).ReadU32(p.dragon_id).ReadU32(p.price).ReadWString(p.title).ReadWString(p.description);
        if (board) {
            packet.ReadWString(p.writer);
        }
        if (packet.IsUnderflowed()) {
            return false;
        }
    }
    packet.ReadU8(newer).ReadU8(older);
    return !packet.IsUnderflowed();
}

bool WriteSaleBoardReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(dragon_id).WriteU32(static_cast<std::uint32_t>(price));
    packet.WriteWString(title).WriteWString(description);
    return !packet.IsOverflowed();
}

bool WriteSaleBoardReq::Read(cStdPacket& packet)
{
    packet.ReadU32(dragon_id).ReadU32(price).ReadWString(title).ReadWString(description);
    return !packet.IsUnderflowed();
}

bool CancleSaleBoardReq::Write(cStdPacket& packet) const
{
    packet.WriteU64(post_id);
    return !packet.IsOverflowed();
}

bool CancleSaleBoardReq::Read(cStdPacket& packet)
{
    packet.ReadU64(post_id);
    return !packet.IsUnderflowed();
}

bool ModificationSaleBoardReq::Write(cStdPacket& packet) const
{
    packet.WriteU64(post_id).WriteWString(title).WriteWString(description);
    return !packet.IsOverflowed();
}

bool ModificationSaleBoardReq::Read(cStdPacket& packet)
{
    packet.ReadU64(post_id).ReadWString(title).ReadWString(description);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
