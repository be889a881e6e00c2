#pragma once

// Gathering and free-activity finds, lottery prizes, dye and hairstyle lists
// and their random picks. Every draw comes from the generator passed in; a
// draw with nothing to draw from answers false without drawing.

#include "framework/GameRandom.h"
#include "gamedata/ItemPair.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/WorldRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumra {

// One entry of a dye list.
struct DyeOption {
    std::uint32_t color = 0; // 0xAARRGGBB
    std::int32_t price = 0;
    std::uint32_t level_min = 0;
    bool rare = false;

    bool operator==(const DyeOption&) const = default;
};

// The prize of the costume lottery.
struct LotteryCostumePrize {
    std::uint32_t item_id = 0;
    std::uint16_t current_lev = 0;
    std::uint16_t count = 0;
    std::uint32_t dyeing_color = 0;

    bool operator==(const LotteryCostumePrize&) const = default;
};

// The closing entries of dye and hairstyle lists: "any colour" / "any style".
constexpr std::uint32_t kRandomDyeColor = 0xFFFFFFFF;
constexpr std::uint16_t kRandomHairStyle = 0xFFFF;

// A lottery gives up after this many rejected picks (each pick is accepted
// with chance at least 1 in 100, so a real lottery never gets there).
constexpr int kMaxLotteryPicks = 10000;

// rand() % (task period + 2) picks among the region's rows; each pick gives its
// item unless rand() % 100 falls below the row's item_percentage.
bool PickRegionItems(const std::vector<RegionItemRate>& rates, std::uint16_t taskPeriod, std::uint16_t regionId,
                     std::vector<ItemPair>& out, cRandomSource& rng);

bool DrawLotteryHair(const std::vector<LotteryHairInfo>& rows, std::uint32_t charId, std::uint16_t currentHair,
                     std::uint32_t level, std::uint32_t lotteryType, std::uint16_t& hairId, cRandomSource& rng);
bool DrawLotteryCostume(const std::vector<LotteryCostumeInfo>& rows, std::uint32_t level, std::uint32_t lotteryType,
                        LotteryCostumePrize& prize, cRandomSource& rng);
bool DrawLotteryEgg(const std::vector<LotteryEggInfo>& rows, std::uint32_t level, std::uint32_t lotteryType,
                    std::uint32_t& refPetId, cRandomSource& rng);

// The rows a character may buy, in table order, then the random option.
void BuildCostumeDyeSet(const std::vector<CostumeDyeingInfo>& rows, std::uint32_t level, std::uint32_t itemId,
                        std::int32_t randomPrice, std::vector<DyeOption>& out);
void BuildHairDyeSet(const std::vector<HairDyeingInfo>& rows, std::uint32_t charId, std::uint32_t level,
                     std::uint16_t hairId, std::int32_t randomPrice, std::vector<DyeOption>& out);
void BuildHairStyleSet(const std::vector<HairStyleInfo>& rows, std::uint32_t charId, std::uint32_t level,
                       std::int32_t randomPrice, std::vector<HairStyleInfo>& out);

// A random entry other than the last (the random option) and other than the
// current colour or style, drawn once among those; false, without a draw,
// when there is none.
bool PickRandomDyeingIdx(const std::vector<DyeOption>& list, std::uint32_t currentColor, std::size_t& index,
                         cRandomSource& rng);
bool PickRandomHairStyleIdx(const std::vector<HairStyleInfo>& list, std::uint16_t currentHair, std::size_t& index,
                            cRandomSource& rng);

} // namespace Lumra
