// The manager's gathering, lottery and dyeing draws over its tables.

#include "gamedata/GameManager.h"

namespace Lumra {

namespace {

// Linear search on the pair of character and hair id, as the same hair id may occur under several
// characters. With duplicate rows the first one wins. The pointer refers into the vector and is
// good only while that vector is not changed; null means no match.
const HairInfo* FindHair(const std::vector<HairInfo>& rows, std::uint32_t charId, std::uint16_t hairId)
{
    for (const HairInfo& row : rows) {
        if (row.char_id == charId && row.hair_id == hairId) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

// Shares PickRegionItems with PickFreeActivitiesItems. The two differ only in the rate table and
// the kind of state that supplies the period and region.
bool cGameManager::PickGatherItems(const GatherState& state, std::vector<ItemPair>& out, cRandomSource& rng) const
{
    return PickRegionItems(m_gatherItemRates, state.task_period, state.region_id, out, rng);
}

bool cGameManager::PickFreeActivitiesItems(const FreeActivitiesState& state, std::vector<ItemPair>& out,
                                           cRandomSource& rng) const
{
    return PickRegionItems(m_freeActivityItemRates, state.task_period, state.region_id, out, rng);
}

// The current hair goes into the draw along with character, level and lottery type. The drawn
// style comes back in hairId, to be read only when the result is true.
bool cGameManager::GetLotteryHairStyleIdx(std::uint32_t charId, std::uint16_t currentHair, std::uint32_t level,
                                          std::uint32_t lotteryType, std::uint16_t& hairId, cRandomSource& rng) const
{
    return DrawLotteryHair(m_lotteryHair, charId, currentHair, level, lotteryType, hairId, rng);
}

bool cGameManager::GetLotteryCostume(std::uint32_t level, std::uint32_t lotteryType, LotteryCostumePrize& prize,
                                     cRandomSource& rng) const
{
    return DrawLotteryCostume(m_lotteryCostumes, level, lotteryType, prize, rng);
}

bool cGameManager::GetLotteryEggStyle(std::uint32_t level, std::uint32_t lotteryType, std::uint32_t& refPetId,
                                      cRandomSource& rng) const
{
    return DrawLotteryEgg(m_lotteryEggs, level, lotteryType, refPetId, rng);
}

// Refuses before touching out when the table is empty or the item is not a costume. True means the
// builder was run, not that the list has entries, so callers should still check its size.
bool cGameManager::GetCostumeDyeingSet(std::uint32_t level, std::uint32_t itemId, std::vector<DyeOption>& out) const
{
    if (m_costumeDyeing.empty() || !IsCostumeItem(itemId)) {
        return false;
    }
    BuildCostumeDyeSet(m_costumeDyeing, level, itemId, m_randomPrices.costume_dyeing_random_price, out);
    return true;
}

// Like GetCostumeDyeingSet, but keyed by character and hair, priced from the hair dyeing price,
// and with no check on the hair id itself.
bool cGameManager::GetHairDyeingSet(std::uint32_t charId, std::uint32_t level, std::uint16_t hairId,
                                    std::vector<DyeOption>& out) const
{
    if (m_hairDyeing.empty()) {
        return false;
    }
    BuildHairDyeSet(m_hairDyeing, charId, level, hairId, m_randomPrices.hair_dyeing_random_price, out);
    return true;
}

// Offers styles by character and level only; the current hair plays no part until
// GetRandomHairStyleIdx.
bool cGameManager::GetHairStyleSet(std::uint32_t charId, std::uint32_t level, std::vector<HairStyleInfo>& out) const
{
    if (m_hairStyles.empty()) {
        return false;
    }
    BuildHairStyleSet(m_hairStyles, charId, level, m_randomPrices.char_hair_style_random_price, out);
    return true;
}

// Draws from the caller's list rather than a table, so a set from GetCostumeDyeingSet or
// GetHairDyeingSet has to be built first. The index refers to that same list and loses its meaning
// if the list is rebuilt or reordered.
bool cGameManager::GetRandomDyeingIdx(const std::vector<DyeOption>& list, std::uint32_t currentColor,
                                      std::size_t& index, cRandomSource& rng) const
{
    return PickRandomDyeingIdx(list, currentColor, index, rng);
}

bool cGameManager::GetRandomHairStyleIdx(const std::vector<HairStyleInfo>& list, std::uint16_t currentHair,
                                         std::size_t& index, cRandomSource& rng) const
{
    return PickRandomHairStyleIdx(list, currentHair, index, rng);
}

// Never returns null. A found row yields a pointer into its own string, which lasts only while the
// hair table is unchanged; a missing row yields a literal that lives for the whole program.
const char16_t* cGameManager::GetHairIconFile(std::uint32_t charId, std::uint16_t hairId) const
{
    const HairInfo* hair = FindHair(m_hair, charId, hairId);
    return hair ? hair->icon_name.c_str()
                : u"ResourceFiles/Shop/HairDyeRoom/color_list_btn.lsf"; // the shipped plain button
}

// An unknown hair gives an empty string, not null, so the caller cannot tell it from a row whose
// path is empty. GetHairFileName works the same way.
const char16_t* cGameManager::GetHairFilePath(std::uint32_t charId, std::uint16_t hairId) const
{
    const HairInfo* hair = FindHair(m_hair, charId, hairId);
    return hair ? hair->file_path.c_str() : u"";
}

const char16_t* cGameManager::GetHairFileName(std::uint32_t charId, std::uint16_t hairId) const
{
    const HairInfo* hair = FindHair(m_hair, charId, hairId);
    return hair ? hair->file_name.c_str() : u"";
}

// Reports a missing row through the return value, because any pair of numbers could be a real
// offset. In that case x and y keep their old values.
bool cGameManager::GetHairOffset(std::uint32_t charId, std::uint16_t hairId, std::int32_t& x, std::int32_t& y) const
{
    const HairInfo* hair = FindHair(m_hair, charId, hairId);
    if (!hair) {
        return false;
    }
    x = hair->offset_x;
    y = hair->offset_y;
    return true;
}

} // namespace Lumra
