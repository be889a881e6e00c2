/*
 * Pins the 160-byte little-endian layout of a DnaRecord, first through a raw buffer and then
 * through a packet, and checks that both read back to an equal record.
 */
#include "gamedata/DnaRecord.h"

#include "framework/StdPacket.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Lumra;

TEST(DnaRecord, WireLayoutOffsetsAndRoundTrip)
{
    DnaRecord r;
    r.cms[0] = 0x11223344;
    r.cms[21] = 0xA0B0C0D0;
    r.sex_cms = 0x0ABCDEF1;
    r.xir[0] = 0.25f;
    r.xir[15] = 1.0f;
    r.x_inactivation_info = 0x8001;
    r.types_of_sex_cms = 0;

    std::uint8_t bytes[DnaRecord::kWireSize];
    // The filler makes unwritten bytes visible: bytes 158 and 159 read 0 below just because the
    // writer stores them.
    std::memset(bytes, 0xEE, sizeof bytes);
    WriteDnaRecord(bytes, r);
    EXPECT_EQ(bytes[0], 0x44);
    EXPECT_EQ(bytes[84], 0xD0);
    EXPECT_EQ(bytes[88], 0xF1);
    float f;
    std::memcpy(&f, bytes + 92, 4);
    EXPECT_EQ(f, 0.25f);
    // Sixteen floats start at 92, so the last is at 92 + 15 * 4 = 152.
    std::memcpy(&f, bytes + 152, 4);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(bytes[156], 0x01);
    EXPECT_EQ(bytes[157], 0x80);
    EXPECT_EQ(bytes[158], 0);
    EXPECT_EQ(bytes[159], 0);
    EXPECT_EQ(ReadDnaRecord(bytes), r);

    cStdPacket p(1);
    WriteDnaRecord(p, r);
    EXPECT_EQ(p.GetBodySize(), 160);
    DnaRecord back;
    ReadDnaRecord(p, back);
    EXPECT_EQ(back, r);

    DnaRecord untouched;
    untouched.sex_cms = 7;
    // The packet is already used up, so this read must flag the underflow and leave the record as
    // it was.
    ReadDnaRecord(p, untouched);
    EXPECT_EQ(untouched.sex_cms, 7u);
    EXPECT_TRUE(p.IsUnderflowed());
}
