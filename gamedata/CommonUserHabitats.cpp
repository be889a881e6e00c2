/*
 * Looks up and updates the player's habitats and the cure records of dragons, and works out which
 * habitat slots are free. Free slots are not stored: FreeHabitatSlots derives them on each call
 * from the habitat id and slot number carried by the dragons in m_dragons, so moving or deleting a
 * dragon shows at once. The update methods change existing entries only; an unknown id returns
 * false and adds nothing.
 */
#include "gamedata/CommonUserData.h"

#include <algorithm>

namespace Lumra {

// ---- Habitats.

bool cCommonUserData::CheckDragonHabitat(std::uint32_t habitatId) const
{
    return std::any_of(m_habitats.begin(), m_habitats.end(), [&](const DragonHabitat& h) { return h.id == habitatId; });
}

bool cCommonUserData::GetDragonHabitatByID(std::uint32_t habitatId, DragonHabitat& out) const
{
    for (const DragonHabitat& h : m_habitats) {
        if (h.id == habitatId) {
            out = h;
            return true;
        }
    }
    return false;
}

bool cCommonUserData::UpdateDragonHabitat(const DragonHabitat& habitat)
{
    for (DragonHabitat& h : m_habitats) {
        if (h.id == habitat.id) {
            h = habitat;
            return true;
        }
    }
    return false;
}

bool cCommonUserData::SetDragonHabitatMatingTime(std::uint32_t habitatId)
{
    for (DragonHabitat& h : m_habitats) {
        if (h.id == habitatId) {
            h.mating_elapsed = 0;
            return true;
        }
    }
    return false;
}

// Sorts the taken positions, then walks them in step with the slot numbers. With 4 slots and
// dragons at 2 and 0, taken becomes 0, 2 and the answer is 1, 3, in rising order.
std::vector<std::uint16_t> cCommonUserData::FreeHabitatSlots(const DragonHabitat& habitat) const
{
    // Slots are answered as 16-bit numbers, so none beyond that range is offered.
    const std::uint32_t limit = std::min<std::uint32_t>(habitat.slot_size, 0x10000u);
    std::vector<std::uint32_t> taken;
    for (const auto& d : m_dragons) {
        // A position outside the habitat (damaged data) occupies nothing.
        if (d->user_habitat_id == habitat.id && d->habitat_idx >= 0 &&
            static_cast<std::uint32_t>(d->habitat_idx) < limit) {
            taken.push_back(static_cast<std::uint32_t>(d->habitat_idx));
        }
    }
    std::sort(taken.begin(), taken.end());
    std::vector<std::uint16_t> free;
    std::size_t t = 0;
    for (std::uint32_t slot = 0; slot < limit; ++slot) {
        // Also passes repeats: if two dragons both claim slot 1, both entries are skipped when
        // slot reaches 2.
        while (t < taken.size() && taken[t] < slot) {
            ++t;
        }
        if (t < taken.size() && taken[t] == slot) {
            continue;
        }
        free.push_back(static_cast<std::uint16_t>(slot));
    }
    return free;
}

bool cCommonUserData::GetDragonHabitatEmptyIdx(std::uint32_t habitatId, std::uint16_t& slot) const
{
    DragonHabitat h;
    if (!GetDragonHabitatByID(habitatId, h) || h.slot_size == 0) {
        return false;
    }
    const std::vector<std::uint16_t> free = FreeHabitatSlots(h);
    if (free.empty()) {
        return false;
    }
    // The list is in rising order, so this is the lowest free slot.
    slot = free.front();
    return true;
}

// A full habitat gives true with an empty list, whereas GetDragonHabitatEmptyIdx returns false for
// it.
bool cCommonUserData::GetDragonHabitatEmptyList(std::uint32_t habitatId, std::vector<std::uint16_t>& out) const
{
    out.clear();
    DragonHabitat h;
    if (!GetDragonHabitatByID(habitatId, h) || h.slot_size == 0) {
        return false;
    }
    out = FreeHabitatSlots(h);
    return true;
}

bool cCommonUserData::GetDragonHabitatEmptyListAll(std::vector<HabitatSlot>& out) const
{
    out.clear();
    for (const DragonHabitat& h : m_habitats) {
        if (h.slot_size == 0) {
            return false; // the pairs found so far stay
        }
        for (std::uint16_t slot : FreeHabitatSlots(h)) {
            out.push_back(HabitatSlot{h.id, slot});
        }
    }
    return true;
}

// ---- Hospital.

bool cCommonUserData::GetDragonCureState(std::uint32_t dragonId, CureState& out) const
{
    // Reset first, so an unknown dragon yields a default record instead of what the caller had in
    // out.
    out = CureState{};
    for (const CureState& c : m_dragonCures) {
        if (c.id == dragonId) {
            out = c;
            return true;
        }
    }
    return false;
}

bool cCommonUserData::UpdateDragonCureState(std::uint32_t dragonId, const CureState& state)
{
    for (CureState& c : m_dragonCures) {
        if (c.id == dragonId) {
            // The id is overwritten too, so state must carry the same dragon id or the record will
            // not be found under it again.
            c = state;
            return true;
        }
    }
    return false;
}

} // namespace Lumra
