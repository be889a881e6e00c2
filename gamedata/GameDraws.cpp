/*
 * Draws random rewards from table rows and builds the dye and hairstyle lists. The lotteries share
 * DrawLottery, which filters, picks and accepts a row, and they write their output only on a win.
 * The Build functions close each list with the random option, and PickRandomIdx relies on that
 * option being last when it picks a real entry instead. The generator is the only state carried
 * between calls, so the number and order of draws affect later results.
 */
#include "gamedata/GameDraws.h"

#include <algorithm>

namespace Lumra {

namespace {

// The count must not be 0, since the modulo would divide by zero; callers rule out an empty list
// first.
std::size_t DrawIndex(std::size_t count, cRandomSource& rng)
{
    return static_cast<std::size_t>(rng.Next()) % count;
}

// The candidates are the rows of `lotteryType` open at `level` that
// `eligible` takes; rows with a negative probability could never be accepted
// and are left out. Picks a candidate, then accepts it when rand() % 100 is
// not above its probability; null for no candidates or after
// kMaxLotteryPicks rejections.
template <typename Row, typename Eligible>
const Row* DrawLottery(const std::vector<Row>& rows, std::uint32_t level, std::uint32_t lotteryType,
                       Eligible&& eligible, cRandomSource& rng)
{
    // These point into rows, as does the returned pointer, so they hold only while the caller's
    // vector is unchanged.
    std::vector<const Row*> candidates;
    for (const Row& row : rows) {
        if (row.lottery_type == lotteryType && row.level <= level && row.probability >= 0 && eligible(row)) {
            candidates.push_back(&row);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    for (int pick = 0; pick < kMaxLotteryPicks; ++pick) {
        // A rejection draws the row again as well as the roll, so a row's share of the wins
        // follows its probability plus one. Rows with 9 and 29 pass on 10 and 30 of the 100 rolls,
        // so the second wins three times as often.
        const Row* row = candidates[DrawIndex(candidates.size(), rng)];
        const int roll = rng.Next() % 100;
        if (roll <= row->probability) {
            return row;
        }
    }
    return nullptr;
}

// Draws uniformly among the entries, all but the last, that differ from the
// current one: one draw, and none when there is nothing to land on.
template <typename Entry, typename Differs>
bool PickRandomIdx(const std::vector<Entry>& list, Differs differs, std::size_t& index, cRandomSource& rng)
{
    if (list.size() < 2) {
        return false;
    }
    // Holds positions in list, so the result indexes the caller's list directly. With four entries
    // of which the second is current, it holds 0 and 2.
    std::vector<std::size_t> eligible;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (differs(list[i])) {
            eligible.push_back(i);
        }
    }
    if (eligible.empty()) {
        return false;
    }
    index = eligible[DrawIndex(eligible.size(), rng)];
    return true;
}

} // namespace

bool PickRegionItems(const std::vector<RegionItemRate>& rates, std::uint16_t taskPeriod, std::uint16_t regionId,
                     std::vector<ItemPair>& out, cRandomSource& rng)
{
    // Drawn before the region's rows are looked up, so one number is used up even when there are
    // none. A task period of 3 gives 0 to 4 picks.
    const int picks = rng.Next() % (static_cast<int>(taskPeriod) + 2);
    std::vector<const RegionItemRate*> candidates;
    for (const RegionItemRate& row : rates) {
        if (row.region_id == regionId) {
            candidates.push_back(&row);
        }
    }
    out.clear();
    if (candidates.empty()) {
        return true;
    }
    for (int n = 0; n < picks; ++n) {
        const RegionItemRate& row = *candidates[DrawIndex(candidates.size(), rng)];
        const int roll = rng.Next() % 100;
        if (roll < row.item_percentage) {
            continue;
        }
        // Keeps one pair per item id, even when two rows name the same item: three finds give a
        // count of 3.
        auto same = std::find_if(out.begin(), out.end(), [&](const ItemPair& p) { return p.item_id == row.item_id; });
        if (same != out.end()) {
            ++same->count;
        } else {
            out.push_back({row.item_id, 1});
        }
    }
    return true;
}

bool DrawLotteryHair(const std::vector<LotteryHairInfo>& rows, std::uint32_t charId, std::uint16_t currentHair,
                     std::uint32_t level, std::uint32_t lotteryType, std::uint16_t& hairId, cRandomSource& rng)
{
    // Leaving out the current hair makes a win always a change; if no other row is open, hairId
    // keeps its value.
    const LotteryHairInfo* won = DrawLottery(
        rows, level, lotteryType,
        [&](const LotteryHairInfo& row) { return row.char_id == charId && row.hair_id != currentHair; }, rng);
    if (!won) {
        return false;
    }
    hairId = won->hair_id;
    return true;
}

bool DrawLotteryCostume(const std::vector<LotteryCostumeInfo>& rows, std::uint32_t level, std::uint32_t lotteryType,
                        LotteryCostumePrize& prize, cRandomSource& rng)
{
    const LotteryCostumeInfo* won = DrawLottery(
        rows, level, lotteryType, [](const LotteryCostumeInfo&) { return true; }, rng);
    if (!won) {
        return false;
    }
    // Filled by position, so the order must match the fields of LotteryCostumePrize.
    prize = {won->item_id, won->current_lev, won->count, won->dyeing_color};
    return true;
}

bool DrawLotteryEgg(const std::vector<LotteryEggInfo>& rows, std::uint32_t level, std::uint32_t lotteryType,
                    std::uint32_t& refPetId, cRandomSource& rng)
{
    const LotteryEggInfo* won = DrawLottery(
        rows, level, lotteryType, [](const LotteryEggInfo&) { return true; }, rng);
    if (!won) {
        return false;
    }
    refPetId = won->ref_pet_id;
    return true;
}

void BuildCostumeDyeSet(const std::vector<CostumeDyeingInfo>& rows, std::uint32_t level, std::uint32_t itemId,
                        std::int32_t randomPrice, std::vector<DyeOption>& out)
{
    out.clear();
    for (const CostumeDyeingInfo& row : rows) {
        if (row.item_id == itemId && row.level_min <= level) {
            out.push_back({row.color, row.price, row.level_min, row.rare});
        }
    }
    // Added even when no row matched, so the list is never empty; with this entry alone,
    // PickRandomDyeingIdx answers false.
    out.push_back({kRandomDyeColor, randomPrice, 0, false});
}

void BuildHairDyeSet(const std::vector<HairDyeingInfo>& rows, std::uint32_t charId, std::uint32_t level,
                     std::uint16_t hairId, std::int32_t randomPrice, std::vector<DyeOption>& out)
{
    out.clear();
    for (const HairDyeingInfo& row : rows) {
        if (row.char_id == charId && row.hair_id == hairId && row.level_min <= level) {
            out.push_back({row.color, row.price, row.level_min, row.rare});
        }
    }
    out.push_back({kRandomDyeColor, randomPrice, 0, false});
}

void BuildHairStyleSet(const std::vector<HairStyleInfo>& rows, std::uint32_t charId, std::uint32_t level,
                       std::int32_t randomPrice, std::vector<HairStyleInfo>& out)
{
    // Here rows and out have the same type but must be different vectors, or this would empty the
    // table before it is read.
    out.clear();
    for (const HairStyleInfo& row : rows) {
        if (row.char_id == charId && row.level_min <= level) {
            out.push_back(row);
        }
    }
    HairStyleInfo any;
    any.price = randomPrice;
    any.hair_id = kRandomHairStyle;
    out.push_back(any);
}

bool PickRandomDyeingIdx(const std::vector<DyeOption>& list, std::uint32_t currentColor, std::size_t& index,
                         cRandomSource& rng)
{
    return PickRandomIdx(
        list, [&](const DyeOption& o) { return o.color != currentColor; }, index, rng);
}

bool PickRandomHairStyleIdx(const std::vector<HairStyleInfo>& list, std::uint16_t currentHair, std::size_t& index,
                            cRandomSource& rng)
{
    return PickRandomIdx(
        list, [&](const HairStyleInfo& h) { return h.hair_id != currentHair; }, index, rng);
}

} // namespace Lumra
