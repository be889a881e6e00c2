// One face of a font collection (.ttc) written as a font file of its own, so
// the game directory holds the single-face file its font table names. A file
// that is not a collection is copied as it is (face 0 only).
//
//   wyrm_fontface <collection> <face index> <output>

#include "framework/FileUtil.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

uint32_t Read32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

void Put32(std::vector<uint8_t>& out, std::size_t at, uint32_t v)
{
    out[at] = static_cast<uint8_t>(v >> 24);
    out[at + 1] = static_cast<uint8_t>(v >> 16);
    out[at + 2] = static_cast<uint8_t>(v >> 8);
    out[at + 3] = static_cast<uint8_t>(v);
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "wyrm_fontface: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Fail("usage: wyrm_fontface <collection> <face index> <output>");
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    if (!Lumra::LoadFileToMemory(std::string(argv[1]), bytes, &size))
        return Fail(std::string("cannot read ") + argv[1]);
    const auto* file = reinterpret_cast<const uint8_t*>(bytes.get());
    const unsigned long index = std::strtoul(argv[2], nullptr, 10);

    std::vector<uint8_t> out;
    if (size < 12)
        return Fail("not a font file");
    if (Read32(file) != 0x74746366) { // not 'ttcf': a single face already
        if (index != 0)
            return Fail("a single-face font has only face 0");
        out.assign(file, file + size);
    } else {
        const uint32_t faces = Read32(file + 8);
        if (index >= faces || 12 + 4 * uint64_t{faces} > size)
            return Fail("no such face in the collection");
        const uint32_t directory = Read32(file + 12 + 4 * index);
        if (uint64_t{directory} + 12 > size)
            return Fail("face directory past the end");
        const uint16_t tables = Read16(file + directory + 4);
        if (uint64_t{directory} + 12 + 16 * uint64_t{tables} > size)
            return Fail("table records past the end");

        // Header and records first, then each table on a four-byte boundary.
        std::size_t offset = 12 + 16 * std::size_t{tables};
        std::size_t headAt = 0;
        out.assign(file + directory, file + directory + offset);
        for (uint16_t t = 0; t < tables; ++t) {
            const uint8_t* record = file + directory + 12 + 16 * t;
            const uint32_t tableOffset = Read32(record + 8);
            const uint32_t length = Read32(record + 12);
            if (uint64_t{tableOffset} + length > size)
                return Fail("table past the end");
            Put32(out, 12 + 16 * std::size_t{t} + 8, static_cast<uint32_t>(offset));
            if (Read32(record) == 0x68656164) // 'head'
                headAt = offset;
            out.insert(out.end(), file + tableOffset, file + tableOffset + length);
            out.resize((out.size() + 3) & ~std::size_t{3}, 0);
            offset = out.size();
        }
        // The whole-file checksum lives in 'head'; its table checksum counts it as 0.
        if (headAt != 0 && headAt + 12 <= out.size()) {
            Put32(out, headAt + 8, 0);
            uint32_t sum = 0;
            for (std::size_t i = 0; i + 4 <= out.size(); i += 4)
                sum += Read32(out.data() + i);
            Put32(out, headAt + 8, 0xB1B0AFBAu - sum);
        }
    }
    if (!Lumra::WriteFileAtomically(argv[3], out.data(), out.size()))
        return Fail(std::string("cannot write ") + argv[3]);
    return 0;
}
