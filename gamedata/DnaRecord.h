#pragma once

#include <cstddef>
#include <cstdint>

namespace Lumra {

class cStdPacket;

// The stored form of a dragon's genome: 160 bytes on the wire and one column
// per field in the databases.
struct DnaRecord {
    static constexpr std::size_t kWireSize = 160;
    static constexpr int kAutosomes = 22;
    static constexpr int kXirCount = 16;

    std::uint32_t cms[kAutosomes] = {};    // cms1..cms22: strand 0 in bits 16..31, strand 1 in bits 0..15
    std::uint32_t sex_cms = 0;             // strand 1 loci 0..11 in bits 0..11, strand 0 in bits 12..27
    float xir[kXirCount] = {};             // xir1..xir16: X-inactivation ratios
    std::uint16_t x_inactivation_info = 0; // bit j: flag of X-inactivation entry j
    std::uint8_t types_of_sex_cms = 0;     // nonzero: XY; 0: XX

    bool operator==(const DnaRecord&) const = default;
};

// The record's one field list, for either end of a byte stream.
template <class IO, class R> void DnaRecordFields(IO& io, R& r)
{
    for (auto& strand : r.cms) {
        io.Field(strand);
    }
    io.Field(r.sex_cms);
    for (auto& ratio : r.xir) {
        io.Field(ratio);
    }
    io.Field(r.x_inactivation_info).Field(r.types_of_sex_cms).Pad(1);
}

// Field-by-field little-endian forms (offsets 0, 88, 92, 156, 158; byte 159 is 0).
void WriteDnaRecord(std::uint8_t* out, const DnaRecord& record);
DnaRecord ReadDnaRecord(const std::uint8_t* in);
cStdPacket& WriteDnaRecord(cStdPacket& packet, const DnaRecord& record);
// Leaves the record unchanged when the packet holds fewer than 160 bytes.
cStdPacket& ReadDnaRecord(cStdPacket& packet, DnaRecord& record);

} // namespace Lumra
