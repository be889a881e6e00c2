/*
 * Decides whether an item would do anything for a creature, testing conditions first, then hp and
 * mp, then the mating count.
 */
#include "gamedata/ItemInfo.h"

#include "gamedata/CharacterRecords.h"

namespace Lumra {

bool ItemInfo::IsEffective(const DragonStatus& status, std::int16_t matingCount, std::int16_t matingLimit,
                           std::uint32_t health) const
{
    // The parameter hides the member, hence this->. A cure returns here, so its other effects are
    // not weighed: mask 0x6 works on condition 0x2 but not on 0x1.
    if (this->health != 0) {
        return (health & this->health) != 0;
    }
    if (health != 0) {
        return false;
    }
    const bool hpFull = status.current_hp >= status.max_hp;
    const bool mpFull = status.current_mp >= status.max_mp;
    if (hp_up != 0 && mp_up != 0) {
        // An item raising both is refused only when both are full.
        if (hpFull && mpFull) {
            return false;
        }
    } else if (hp_up != 0) {
        if (hpFull) {
            return false;
        }
    } else if (mp_up != 0 && mpFull) {
        return false;
    }
    // This must hold as well: an item that also raises the mating count is refused at the limit,
    // even with hp to restore.
    return mating_count_up == 0 || matingCount < matingLimit;
}

} // namespace Lumra
