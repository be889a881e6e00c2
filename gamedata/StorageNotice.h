#pragma once

#include "framework/StdPacket.h"
#include "framework/StorageFault.h"

#include <cstdint>

namespace Lumra {

// Pushed by the server half after a request whose change could not be saved
// because of the disk (its reply carried the processing error 13): one byte,
// 1 the disk is full, 2 the save cannot be written. The client says so, as
// "failed" alone gives the player nothing to act on.
inline constexpr std::uint16_t kPacketStorageNotice = 209;

inline cStdPacket MakeStorageNotice(eStorageFault fault)
{
    cStdPacket packet(kPacketStorageNotice);
    packet.WriteU8(static_cast<std::uint8_t>(fault));
    return packet;
}

// None for a body that names no fault.
inline eStorageFault ReadStorageNotice(cStdPacket& packet)
{
    std::uint8_t fault = 0;
    packet.ReadU8(fault);
    if (packet.IsUnderflowed() ||
        (fault != std::uint8_t(eStorageFault::DiskFull) && fault != std::uint8_t(eStorageFault::NotWritable))) {
        return eStorageFault::None;
    }
    return static_cast<eStorageFault>(fault);
}

} // namespace Lumra
