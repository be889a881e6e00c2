/*
 * Times reading the same generated picture back from a sprite file at two pixel depths. A fixture
 * writes the picture to a temporary file before the timed loop and removes it when the benchmark
 * returns, so only the reading is measured. Both depths run the same loop and report the file's
 * size beside the rate.
 */
#include "graphics/SpriteFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace Lumra;

namespace {

// A picture-like 1024 x 1024 sheet: flat shapes over a gradient with soft
// edges, the kind of content the art pipeline makes (compresses like it).
ArgbImage Sheet()
{
    ArgbImage image;
    image.width = 1024;
    image.height = 1024;
    image.pixels.resize(1024 * 1024);
    for (std::uint32_t y = 0; y < 1024; ++y) {
        for (std::uint32_t x = 0; x < 1024; ++x) {
            // Red climbs from 0 to 255 and green from 128 to 255 down the sheet, so neither
            // carries into the next channel.
            std::uint32_t argb = 0xFF000000u | ((y / 4) << 16) | ((128 + y / 8) << 8) | 200u;
            const int dx = int(x % 128) - 64;
            const int dy = int(y % 128) - 64;
            const int d = dx * dx + dy * dy;
            // Each 128-pixel cell holds a disc of radius 40 about its centre, ringed out to 42;
            // outside that, cells whose column and row sum to a multiple of three turn fully
            // transparent.
            if (d < 40 * 40) {
                argb = ((x / 128 + y / 128) % 2) ? 0xFFE2643Bu : 0xFF74A94Fu;
            } else if (d < 42 * 42) {
                argb = 0xFF3B2519u;
            } else if ((x / 128 + y / 128) % 3 == 0) {
                argb = 0x00000000u;
            }
            image.pixels[y * 1024 + x] = argb;
        }
    }
    return image;
}

class SpriteFixture {
public:
    explicit SpriteFixture(SpriteDepth depth)
    {
        // The process id and depth keep concurrent runs and the two depths off each other's file.
        m_path = (std::filesystem::temp_directory_path() / ("wyrm_sprite_bench_" + std::to_string(::getpid()) +
                                                            (depth == SpriteDepth::Argb32 ? "_32" : "_16") + ".lsf"))
                     .string();
        WriteSpriteFile(m_path, Sheet(), depth, true);
    }
    ~SpriteFixture() { std::filesystem::remove(m_path); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

void LoadCompressed(benchmark::State& state, SpriteDepth depth)
{
    const SpriteFixture fixture(depth);
    const auto size = std::filesystem::file_size(fixture.Path());
    for (auto _ : state) {
        SpriteImage image;
        if (!ReadSpriteFile(fixture.Path(), &image)) {
            state.SkipWithError("the sprite file did not read");
            break;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    // Counts decoded pixels, 4 MiB a pass at either depth, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 4);
}

} // namespace

// Reading a compressed 1024 x 1024 sprite file from disk into 32-bit pixels:
// file read, CRC-32, inflate and (16-bit) widening.
static void BM_SpriteLoad1024Compressed32(benchmark::State& state)
{
    LoadCompressed(state, SpriteDepth::Argb32);
}
BENCHMARK(BM_SpriteLoad1024Compressed32)->Unit(benchmark::kMillisecond);

static void BM_SpriteLoad1024Compressed16(benchmark::State& state)
{
    LoadCompressed(state, SpriteDepth::Argb1555);
}
BENCHMARK(BM_SpriteLoad1024Compressed16)->Unit(benchmark::kMillisecond);
