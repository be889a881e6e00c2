// The packet reader: a body of fuzz bytes read back by a fuzz-chosen run of
// typed reads, each checked against the bytes themselves; the sticky marks,
// Remaining() and the compression round trip checked on the way.
//
// Input: body length (u16), the body, then one byte per operation (and the
// operand bytes some operations take).

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "framework/StdPacket.h"

#include <cstring>
#include <string>
#include <vector>

using namespace Lumra;

namespace {

// Units before the first zero unit of body[from..), or -1.
long TextUnits(const std::vector<std::uint8_t>& body, std::size_t from)
{
    for (std::size_t p = from; p + 2 <= body.size(); p += 2) {
        if (body[p] == 0 && body[p + 1] == 0) {
            return static_cast<long>((p - from) / 2);
        }
    }
    return -1;
}

// One fixed-width read: succeeds exactly when the bytes are there and reads them.
template <typename T> void CheckRead(cStdPacket& packet, const std::vector<std::uint8_t>& body, std::size_t& at)
{
    T value{};
    std::memset(&value, 0xA5, sizeof value);
    T before = value;
    const bool fits = sizeof(T) <= body.size() - at;
    const bool wasUnder = packet.IsUnderflowed();
    packet.ReadBytes(&value, sizeof value);
    if (fits) {
        FUZZ_CHECK(std::memcmp(&value, body.data() + at, sizeof value) == 0);
        at += sizeof value;
        FUZZ_CHECK(packet.IsUnderflowed() == wasUnder);
    } else {
        FUZZ_CHECK(std::memcmp(&value, &before, sizeof value) == 0);
        FUZZ_CHECK(packet.IsUnderflowed());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in{data, size};
    std::size_t bodySize = in.U16();
    bodySize = std::min(bodySize, size - std::min(size, in.pos));

    cStdPacket packet(static_cast<std::uint16_t>(bodySize));
    std::vector<std::uint8_t> body(data + in.pos, data + in.pos + bodySize);
    in.pos += bodySize;
    FUZZ_CHECK(packet.WriteBytes(body.data(), body.size()));
    FUZZ_CHECK(packet.GetBodySize() == body.size());
    FUZZ_CHECK(body.empty() || std::memcmp(packet.GetBody(), body.data(), body.size()) == 0);

    std::size_t at = 0; // read position in the body
    for (int ops = 0; !in.Empty() && ops < 512; ++ops) {
        FUZZ_CHECK(packet.Remaining() == body.size() - at);
        FUZZ_CHECK(packet.GetReadPos() == cStdPacket::kHeaderSize + at);
        const bool wasUnder = packet.IsUnderflowed();
        switch (in.Byte() % 9) {
        case 0:
            CheckRead<std::uint8_t>(packet, body, at);
            break;
        case 1:
            CheckRead<std::uint16_t>(packet, body, at);
            break;
        case 2:
            CheckRead<std::uint32_t>(packet, body, at);
            break;
        case 3:
            CheckRead<std::uint64_t>(packet, body, at);
            break;
        case 4: {
            std::u16string text = u"unchanged";
            const long units = TextUnits(body, at);
            packet.ReadWString(text);
            if (units < 0) {
                FUZZ_CHECK(packet.IsUnderflowed());
                FUZZ_CHECK(text == u"unchanged");
            } else {
                FUZZ_CHECK(text.size() == static_cast<std::size_t>(units));
                FUZZ_CHECK(std::memcmp(text.data(), body.data() + at, 2 * text.size()) == 0);
                at += 2 * (text.size() + 1);
                FUZZ_CHECK(packet.IsUnderflowed() == wasUnder);
            }
            break;
        }
        case 5: {
            const std::size_t capacity = in.Byte() % 40;
            std::vector<char16_t> field(capacity + 1, u'#');
            const long units = TextUnits(body, at);
            packet.ReadWChars(field.data(), capacity);
            FUZZ_CHECK(field[capacity] == u'#'); // never past the caller's field
            if (units < 0 || static_cast<std::size_t>(units) + 1 > capacity) {
                FUZZ_CHECK(packet.IsUnderflowed());
            } else {
                FUZZ_CHECK(field[units] == 0);
                at += 2 * (static_cast<std::size_t>(units) + 1);
            }
            break;
        }
        case 6: {
            const std::size_t count = in.Byte() * 4u;
            std::vector<std::uint8_t> out(count + 1, 0x5A);
            packet.ReadBytes(out.data(), count);
            FUZZ_CHECK(out[count] == 0x5A);
            if (count <= body.size() - at) {
                FUZZ_CHECK(count == 0 || std::memcmp(out.data(), body.data() + at, count) == 0);
                at += count;
            } else {
                FUZZ_CHECK(packet.IsUnderflowed());
            }
            break;
        }
        case 7: {
            // A copy compressed and inflated again holds the same body, read from the start.
            cStdPacket copy = packet;
            if (copy.Compress()) {
                FUZZ_CHECK(copy.IsCompressed());
                FUZZ_CHECK(copy.GetBodySize() < body.size());
            }
            FUZZ_CHECK(copy.Decompress());
            FUZZ_CHECK(!copy.IsCompressed());
            FUZZ_CHECK(copy.GetBodySize() == body.size());
            FUZZ_CHECK(body.empty() || std::memcmp(copy.GetBody(), body.data(), body.size()) == 0);
            break;
        }
        case 8: {
            // Writes append to the body and never disturb reading.
            const std::uint8_t v = in.Byte();
            const bool fits = cStdPacket::kHeaderSize + body.size() + 1 <= cStdPacket::kBufferSize;
            const bool wasOver = packet.IsOverflowed();
            packet.WriteU8(v);
            if (fits && !wasOver) {
                body.push_back(v);
                FUZZ_CHECK(!packet.IsOverflowed());
            } else {
                FUZZ_CHECK(packet.IsOverflowed());
            }
            FUZZ_CHECK(packet.GetBodySize() == body.size());
            break;
        }
        }
        if (wasUnder) {
            FUZZ_CHECK(packet.IsUnderflowed()); // sticky
        }
    }
    FUZZ_CHECK(packet.Remaining() == body.size() - at);
    return 0;
}
