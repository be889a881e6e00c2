/*
 * Moves a DnaRecord to and from its 160-byte form. Both directions run the one field list in
 * DnaRecordFields, so their order cannot drift apart, and the packet overloads go through a local
 * buffer and the pointer overloads.
 */
#include "gamedata/DnaRecord.h"

#include "framework/ByteStream.h"
#include "framework/StdPacket.h"

namespace Lumra {

void WriteDnaRecord(std::uint8_t* out, const DnaRecord& r)
{
    // `out` must point at kWireSize writable bytes, since a bare pointer carries no length to
    // check.
    cByteWriter w(std::span<std::uint8_t>(out, DnaRecord::kWireSize));
    DnaRecordFields(w, r);
}

DnaRecord ReadDnaRecord(const std::uint8_t* in)
{
    DnaRecord r;
    cByteReader reader(in, DnaRecord::kWireSize);
    DnaRecordFields(reader, r);
    return r;
}

cStdPacket& WriteDnaRecord(cStdPacket& packet, const DnaRecord& record)
{
    std::uint8_t bytes[DnaRecord::kWireSize];
    WriteDnaRecord(bytes, record);
    packet.WriteBytes(bytes, sizeof bytes);
    return packet;
}

cStdPacket& ReadDnaRecord(cStdPacket& packet, DnaRecord& record)
{
    std::uint8_t bytes[DnaRecord::kWireSize];
    if (packet.Remaining() >= sizeof bytes) {
        packet.ReadBytes(bytes, sizeof bytes);
        record = ReadDnaRecord(bytes);
    } else {
        packet.ReadBytes(bytes, sizeof bytes); // marks the underflow
    }
    return packet;
}

} // namespace Lumra
