// The image readers: the first byte picks the reader, the rest is the file.
//   0: a sprite file (".lsf"); a read image re-encodes at its depth, raw and
//      compressed, to the same pixels.
//   1: a PNG; a read image writes and reads back equal.
//   2: an atlas description read from a file; every entry resolves.

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "framework/Text.h"
#include "graphics/Atlas.h"
#include "graphics/PngFile.h"
#include "graphics/SpriteFile.h"

#include <fstream>
#include <span>

using namespace Lumra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        SpriteImage image;
        if (!DecodeSpriteFile(bytes, &image, u"fuzz.lsf")) {
            FUZZ_CHECK(image.pixels.empty());
            return 0;
        }
        FUZZ_CHECK(image.pixels.size() == std::size_t(image.width) * image.height);
        FUZZ_CHECK(image.compressed == 0 && image.length == image.pixels.size() * 4);
        const SpriteDepth depth = image.Is16Bit() ? SpriteDepth::Argb1555 : SpriteDepth::Argb32;
        const ArgbImage pixels{image.width, image.height, image.pixels};
        for (bool compress : {false, true}) {
            SpriteImage again;
            FUZZ_CHECK(DecodeSpriteFile(EncodeSpriteFile(pixels, depth, compress), &again, u"again.lsf"));
            FUZZ_CHECK(again.pixels == image.pixels);
        }
        break;
    }
    case 1: {
        ArgbImage image;
        if (!DecodePng(bytes, image)) {
            return 0;
        }
        ArgbImage again;
        FUZZ_CHECK(DecodePng(EncodePng(image), again));
        FUZZ_CHECK(again.pixels == image.pixels && again.width == image.width);
        break;
    }
    default: {
        const std::string path = FuzzScratchDir() + "/atlas.xml";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        cAtlasTable table;
        FUZZ_CHECK(table.LoadAtlases({FromUtf8(path)}));
        for (const AtlasEntry& entry : table.Atlases()[0].entries) {
            cVector2 corners[4];
            FUZZ_CHECK(table.GetAtlasUV(entry.name, corners, nullptr, nullptr));
        }
        break;
    }
    }
    return 0;
}
