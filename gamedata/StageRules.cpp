/*
 * Turns the comma lists of stage scripts into drawn items, number pairs and a clear reward. Pieces
 * cuts a list, PieceU32 and PieceI32 turn its pieces into numbers, and the draws take their random
 * values from the caller's generator. How many values an item box takes depends on its hits, so an
 * extra or moved draw shifts what later draws give.
 */
#include "gamedata/StageRules.h"

#include "framework/Text.h"
#include "gamedata/ColumnParse.h"
#include "gamedata/SplitString.h"

#include <algorithm>
#include <string>

namespace Lumra {

namespace {

std::vector<std::u16string> Pieces(const char16_t* text)
{
    std::vector<std::u16string> pieces;
    SplitString(text ? text : u"", u',', pieces);
    return pieces;
}

std::uint32_t PieceU32(const std::u16string& piece)
{
    return ColumnU32(ToUtf8(piece).c_str());
}

std::int32_t PieceI32(const std::u16string& piece)
{
    return ColumnI32(ToUtf8(piece).c_str());
}

} // namespace

void DrawItemBox(const char16_t* triples, std::vector<ItemPair>& out, cRandomSource& rng)
{
    out.clear();
    const std::vector<std::u16string> pieces = Pieces(triples);
    for (std::size_t i = 0; i + 2 < pieces.size(); i += 3) {
        const std::uint32_t itemId = PieceU32(pieces[i]);
        const std::uint32_t maxCount = PieceU32(pieces[i + 1]);
        const std::int32_t percent = PieceI32(pieces[i + 2]);
        if (maxCount == 0) {
            continue;
        }
        // For "5,3,40" a remainder of 39 gives item 5 and 40 does not; only a hit takes the second
        // draw, for a count of 1 to 3.
        if (rng.Next() % 100 < percent) {
            const auto count = static_cast<std::uint32_t>(rng.Next()) % maxCount + 1;
            out.push_back(ItemPair{itemId, count});
        }
    }
}

bool ReadNumberPairs(const char16_t* text, std::vector<std::pair<std::uint32_t, std::uint32_t>>& out)
{
    out.clear();
    const std::vector<std::u16string> pieces = Pieces(text);
    // Tested before the odd count, so a lone "7" is no pairs and not a failure.
    if (pieces.size() < 2) {
        return true;
    }
    if (pieces.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < pieces.size(); i += 2) {
        out.emplace_back(PieceU32(pieces[i]), PieceU32(pieces[i + 1]));
    }
    return true;
}

bool DrawClearReward(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& weights,
                     std::optional<std::uint32_t>& picked, cRandomSource& rng)
{
    picked.reset();
    std::size_t total = 0;
    for (const auto& entry : weights) {
        total += entry.second;
        if (total > kClearRewardPoolMax) {
            return false;
        }
    }
    std::vector<std::optional<std::uint32_t>> pool;
    pool.reserve(std::max(total, kClearRewardPoolMin));
    for (const auto& [id, weight] : weights) {
        pool.insert(pool.end(), weight, id);
    }
    // Weights 30 and 20 make 50 entries; the 50 empty ones added here leave an even chance of no
    // reward.
    if (pool.size() < kClearRewardPoolMin) {
        pool.resize(kClearRewardPoolMin);
    }
    // Fisher-Yates from the front, one draw per position after the first.
    for (std::size_t i = 1; i < pool.size(); ++i) {
        // j may equal i, which leaves the entry in place; without that some orders could not come
        // up.
        const std::size_t j = static_cast<std::size_t>(rng.Next()) % (i + 1);
        std::swap(pool[i], pool[j]);
    }
    picked = pool[static_cast<std::size_t>(rng.Next()) % pool.size()];
    return true;
}

} // namespace Lumra
