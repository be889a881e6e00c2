// The wire records: any bytes read as a record (from a span and from a
// packet) and written again give a form that reads back to itself; short
// packets and runs are refused without touching the record or allocating.
//
// Input: one byte choosing the record, a run count byte, then the bytes.

#include "FuzzCheck.h"
#include "framework/StdPacket.h"
#include "gamedata/CharacterWire.h"
#include "gamedata/DnaRecord.h"
#include "gamedata/SharedRecords.h"

#include <array>
#include <cstring>
#include <vector>

using namespace Lumra;

namespace {

// The body is cut to kMaxBody, so later checks must use the packet's body size and not the input
// size.
cStdPacket PacketOf(const std::uint8_t* data, std::size_t size)
{
    cStdPacket packet(1);
    packet.WriteBytes(data, std::min(size, cStdPacket::kMaxBody));
    return packet;
}

// Lets records be compared by their wire form, so T needs no equality operator.
template <typename T> std::array<std::uint8_t, T::kWireSize> Encode(const T& v)
{
    std::array<std::uint8_t, T::kWireSize> out{};
    WriteWire(std::span<std::uint8_t, T::kWireSize>(out), v);
    return out;
}

// Reads one record from a packet and from a span, demands the same result from both, writes it
// back, then reads a run from what is left of the packet.
template <typename T> void FuzzRecord(std::size_t runCount, const std::uint8_t* data, std::size_t size)
{
    cStdPacket packet = PacketOf(data, size);
    const std::size_t body = packet.GetBodySize();
    T fromPacket{};
    // Taken before the read, so that a refused read can be shown to have changed nothing.
    const std::array<std::uint8_t, T::kWireSize> untouched = Encode(fromPacket);
    const bool read = ReadWire(packet, fromPacket);
    FUZZ_CHECK(read == (body >= T::kWireSize));
    FUZZ_CHECK(packet.IsUnderflowed() == !read);
    if (!read) {
        FUZZ_CHECK(Encode(fromPacket) == untouched);
        return;
    }
    T fromSpan{};
    // The fixed-size span does not check its length; the successful packet read has proved that
    // data holds at least kWireSize bytes.
    ReadWire(std::span<const std::uint8_t, T::kWireSize>(data, T::kWireSize), fromSpan);
    // The first encoding, not the input, is the reference, as input bytes may hold values that a
    // record does not keep. From here on reading and writing must change nothing.
    const auto once = Encode(fromSpan);
    FUZZ_CHECK(Encode(fromPacket) == once);
    T again{};
    ReadWire(std::span<const std::uint8_t, T::kWireSize>(once), again);
    FUZZ_CHECK(Encode(again) == once);

    // Through a packet and back.
    cStdPacket out(2);
    FUZZ_CHECK(WriteWire(out, fromSpan));
    FUZZ_CHECK(out.GetBodySize() == T::kWireSize);
    FUZZ_CHECK(std::memcmp(out.GetBody(), once.data(), once.size()) == 0);

    // A run of the remaining records.
    std::vector<T> run;
    const std::size_t left = packet.Remaining();
    const bool ranOk = ReadWireRun(packet, runCount, run);
    // With 100 bytes left and a record of 40, a run of 2 is read and leaves 20 bytes, while a run
    // of 3 is refused and gives an empty vector. A run of 0 succeeds.
    FUZZ_CHECK(ranOk == (runCount * T::kWireSize <= left));
    FUZZ_CHECK(run.size() == (ranOk ? runCount : 0));
    if (ranOk) {
        FUZZ_CHECK(packet.Remaining() == left - runCount * T::kWireSize);
        FUZZ_CHECK(packet.IsGood());
    } else {
        FUZZ_CHECK(packet.IsUnderflowed());
    }
}

void FuzzDna(const std::uint8_t* data, std::size_t size)
{
    cStdPacket packet = PacketOf(data, size);
    DnaRecord record;
    // A value that differs from zero, so a short read that cleared the record would be noticed.
    record.sex_cms = 0x1234;
    const DnaRecord before = record;
    ReadDnaRecord(packet, record);
    if (packet.GetBodySize() < DnaRecord::kWireSize) {
        FUZZ_CHECK(packet.IsUnderflowed());
        FUZZ_CHECK(record == before);
        return;
    }
    FUZZ_CHECK(packet.IsGood());
    std::uint8_t once[DnaRecord::kWireSize];
    WriteDnaRecord(once, record);
    // Every byte but the padding byte survives as read.
    FUZZ_CHECK(std::memcmp(once, data, DnaRecord::kWireSize - 1) == 0);
    FUZZ_CHECK(once[DnaRecord::kWireSize - 1] == 0);
    std::uint8_t twice[DnaRecord::kWireSize];
    // The written form, with its padding byte now zero, must survive another round unchanged.
    WriteDnaRecord(twice, ReadDnaRecord(once));
    FUZZ_CHECK(std::memcmp(once, twice, sizeof once) == 0);
    cStdPacket out(2);
    WriteDnaRecord(out, record);
    FUZZ_CHECK(out.IsGood() && out.GetBodySize() == DnaRecord::kWireSize);
}

void FuzzItemCount(const std::uint8_t* data, std::size_t size)
{
    cStdPacket packet = PacketOf(data, size);
    ItemCount pair{};
    // Marker values that a refused read must leave in place.
    pair.item_id = 77;
    pair.count = 5;
    ReadItemCount(packet, pair);
    if (packet.GetBodySize() < kItemCountWireSize) {
        FUZZ_CHECK(packet.IsUnderflowed());
        FUZZ_CHECK(pair.item_id == 77 && pair.count == 5);
        return;
    }
    cStdPacket out(2);
    WriteItemCount(out, pair);
    FUZZ_CHECK(out.GetBodySize() == kItemCountWireSize);
    FUZZ_CHECK(std::memcmp(out.GetBody(), data, 6) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both control bytes are needed; the record bytes after them may be missing, which tests the
    // refusals.
    if (size < 2) {
        return 0;
    }
    const std::uint8_t kind = data[0];
    const std::size_t runCount = data[1];
    data += 2;
    size -= 2;
    // The remainder maps every byte to a case: 200 gives 5, a CostumeSlot.
    switch (kind % 13) {
    case 0:
        FuzzRecord<InvenSlot>(runCount, data, size);
        break;
    case 1:
        FuzzRecord<DragonSkill>(runCount, data, size);
        break;
    case 2:
        FuzzRecord<DragonStatus>(runCount, data, size);
        break;
    case 3:
        FuzzRecord<NurturingElements>(runCount, data, size);
        break;
    case 4:
        FuzzRecord<AssistantUpdate>(runCount, data, size);
        break;
    case 5:
        FuzzRecord<CostumeSlot>(runCount, data, size);
        break;
    case 6:
        FuzzRecord<FriendInfo>(runCount, data, size);
        break;
    case 7:
        FuzzRecord<DragonHabitat>(runCount, data, size);
        break;
    case 8:
        FuzzRecord<CureState>(runCount, data, size);
        break;
    case 9:
        FuzzRecord<JewelPlacement>(runCount, data, size);
        break;
    case 10:
        FuzzDna(data, size);
        break;
    case 11:
        FuzzItemCount(data, size);
        break;
    case 12:
        // One byte reaches only 255 records; times 37 it reaches 9435, for runs far longer than
        // the bytes present.
        FuzzRecord<InvenSlot>(runCount * 37, data, size);
        break; // long runs
    }
    return 0;
}
