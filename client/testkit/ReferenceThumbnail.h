#pragma once

// A screenshot checked against a small committed reference: the picture's
// mean colour over 32 x 32 blocks (40 x 30 blocks of a 1280 x 960 shot),
// kept as text beside the test. Every block must stay within a tolerance of
// its reference, so a moved panel, a lost label or a changed colour fails,
// while the odd pixel of antialiasing or rounding does not. Run the test with
// WYRM_UPDATE_REFERENCES=1 to write the references anew (then look at the
// pictures before committing them); a failing test writes what it saw
// beside its screenshot.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Lumra::TestKit {

constexpr std::int32_t kThumbnailBlock = 32;
// Largest difference of one block's mean channel from its reference.
constexpr int kThumbnailTolerance = 12;

struct Thumbnail {
    std::int32_t columns = 0, rows = 0;
    std::vector<std::uint8_t> rgb; // row by row, three bytes a block
};

inline Thumbnail MakeThumbnail(const std::vector<std::uint32_t>& shot, std::int32_t width, std::int32_t height)
{
    Thumbnail thumb;
    thumb.columns = width / kThumbnailBlock;
    thumb.rows = height / kThumbnailBlock;
    for (std::int32_t by = 0; by < thumb.rows; ++by) {
        for (std::int32_t bx = 0; bx < thumb.columns; ++bx) {
            std::uint64_t sum[3] = {0, 0, 0};
            for (std::int32_t y = by * kThumbnailBlock; y < (by + 1) * kThumbnailBlock; ++y) {
                for (std::int32_t x = bx * kThumbnailBlock; x < (bx + 1) * kThumbnailBlock; ++x) {
                    const std::uint32_t p = shot[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                }
            }
            for (std::uint64_t channel : sum) {
                thumb.rgb.push_back(std::uint8_t(channel / std::uint64_t(kThumbnailBlock * kThumbnailBlock)));
            }
        }
    }
    return thumb;
}

inline std::string ThumbnailText(const Thumbnail& thumb)
{
    std::ostringstream out;
    out << "thumbnail " << thumb.columns << ' ' << thumb.rows << ' ' << kThumbnailBlock << '\n';
    char hex[3];
    for (std::int32_t row = 0; row < thumb.rows; ++row) {
        for (std::int32_t i = 0; i < thumb.columns * 3; ++i) {
            std::snprintf(hex, sizeof hex, "%02x", thumb.rgb[std::size_t(row * thumb.columns * 3 + i)]);
            out << hex;
        }
        out << '\n';
    }
    return out.str();
}

inline bool ReadThumbnail(const std::filesystem::path& file, Thumbnail& thumb)
{
    std::ifstream in(file);
    std::string word;
    std::int32_t block = 0;
    if (!(in >> word >> thumb.columns >> thumb.rows >> block) || word != "thumbnail" || block != kThumbnailBlock ||
        thumb.columns <= 0 || thumb.rows <= 0) {
        return false;
    }
    thumb.rgb.clear();
    std::string line;
    for (std::int32_t row = 0; row < thumb.rows; ++row) {
        if (!(in >> line) || line.size() != std::size_t(thumb.columns) * 6) {
            return false;
        }
        for (std::size_t i = 0; i < line.size(); i += 2) {
            thumb.rgb.push_back(std::uint8_t(std::stoi(line.substr(i, 2), nullptr, 16)));
        }
    }
    return true;
}

// How many block channels of `seen` lie beyond the tolerance from `expected`
// (same size); the largest difference and its block's index when asked.
inline std::size_t BlockChannelsOff(const Thumbnail& expected, const Thumbnail& seen, int* worst = nullptr,
                                    std::size_t* worstAt = nullptr)
{
    std::size_t off = 0;
    int largest = 0;
    for (std::size_t i = 0; i < seen.rgb.size() && i < expected.rgb.size(); ++i) {
        const int difference = std::abs(int(seen.rgb[i]) - int(expected.rgb[i]));
        off += difference > kThumbnailTolerance ? 1 : 0;
        if (difference > largest) {
            largest = difference;
            if (worstAt != nullptr) {
                *worstAt = i / 3;
            }
        }
    }
    if (worst != nullptr) {
        *worst = largest;
    }
    return off;
}

// `reference` is the file's path under the source tree, e.g.
// "client/town/tests/reference/dyed_shop_orders_en.txt".
inline void ExpectLikeReference(const std::vector<std::uint32_t>& shot, std::int32_t width, std::int32_t height,
                                const std::string& reference)
{
    const Thumbnail seen = MakeThumbnail(shot, width, height);
    const std::filesystem::path file = std::filesystem::path(WYRM_SOURCE_DIR) / reference;
    const char* update = std::getenv("WYRM_UPDATE_REFERENCES");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << ThumbnailText(seen);
        return;
    }
    Thumbnail expected;
    if (!ReadThumbnail(file, expected)) {
        ADD_FAILURE() << "no reference " << file << " (WYRM_UPDATE_REFERENCES=1 writes it)";
        return;
    }
    ASSERT_EQ(expected.columns, seen.columns);
    ASSERT_EQ(expected.rows, seen.rows);
    int worst = 0;
    std::size_t worstAt = 0;
    const std::size_t off = BlockChannelsOff(expected, seen, &worst, &worstAt);
    if (off > 0) {
        const std::filesystem::path seenFile =
            std::filesystem::path(WYRM_GAME_DIR "/../screens") / file.filename().replace_extension(".seen.txt");
        std::ofstream(seenFile) << ThumbnailText(seen);
        ADD_FAILURE() << reference << ": " << off << " block channels differ by more than " << kThumbnailTolerance
                      << "; the worst by " << worst << " at block (" << worstAt % std::size_t(seen.columns) << ", "
                      << worstAt / std::size_t(seen.columns) << "), pixels from ("
                      << worstAt % std::size_t(seen.columns) * kThumbnailBlock << ", "
                      << worstAt / std::size_t(seen.columns) * kThumbnailBlock << "); seen: " << seenFile;
    }
}

} // namespace Lumra::TestKit
