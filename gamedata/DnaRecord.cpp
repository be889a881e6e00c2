#include "gamedata/DnaRecord.h"

#include "framework/StdPacket.h"

#include <cstring>

namespace Lumra {

namespace {
void PutU32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}
std::uint32_t GetU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
} // namespace

void WriteDnaRecord(std::uint8_t* out, const DnaRecord& r)
{
    for (int k = 0; k < DnaRecord::kAutosomes; ++k) {
        PutU32(out + 4 * k, r.cms[k]);
    }
    PutU32(out + 88, r.sex_cms);
    for (int j = 0; j < DnaRecord::kXirCount; ++j) {
        std::uint32_t bits;
        std::memcpy(&bits, &r.xir[j], 4);
        PutU32(out + 92 + 4 * j, bits);
    }
    out[156] = static_cast<std::uint8_t>(r.x_inactivation_info);
    out[157] = static_cast<std::uint8_t>(r.x_inactivation_info >> 8);
    out[158] = r.types_of_sex_cms;
    out[159] = 0;
}

DnaRecord ReadDnaRecord(const std::uint8_t* in)
{
    DnaRecord r;
    for (int k = 0; k < DnaRecord::kAutosomes; ++k) {
        r.cms[k] = GetU32(in + 4 * k);
    }
    r.sex_cms = GetU32(in + 88);
    for (int j = 0; j < DnaRecord::kXirCount; ++j) {
        const std::uint32_t bits = GetU32(in + 92 + 4 * j);
        std::memcpy(&r.xir[j], &bits, 4);
    }
    r.x_inactivation_info = static_cast<std::uint16_t>(in[156] | (in[157] << 8));
    r.types_of_sex_cms = in[158];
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
