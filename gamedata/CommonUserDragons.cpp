/*
 * Keeps the player's dragons as a list of owned records and reads or changes them by dragon id.
 * Lookups are linear scans of m_dragons; most accessors go through DragonByIdx, which turns the id
 * into a position and then a pointer, and they return false for an unknown id. The getters copy
 * values out, so a dragon is changed by reading a part, editing it and writing it back, as the
 * deck cure does. Deleting one dragon also calls ErasePetInDeck, so that the deck does not keep a
 * pet that has left the list.
 */
#include "gamedata/CommonUserData.h"

#include "framework/GameClock.h"
#include "framework/Text.h"
#include "gamedata/GameDataLookup.h"

#include <algorithm>
#include <string_view>

namespace Lumra {

namespace {
// Longest accepted name, one unit less than the field, which leaves room for a terminating zero.
constexpr std::size_t kDragonNameMax = DragonInfo::kNameSize - 1;

// Length of a caller's name up to one past the limit (enough to refuse it).
std::size_t NameLength(const char16_t* name)
{
    return U16Length(name, kDragonNameMax + 1);
}
} // namespace

// Gives the position of the first dragon with this id. When none matches, index is not written, so
// callers start it at -1. The position is good only until an entry is erased, because later
// entries then move down.
bool cCommonUserData::GetDragonIdx(std::uint32_t dragonId, int& index)
{
    for (std::size_t i = 0; i < m_dragons.size(); ++i) {
        if (m_dragons[i]->id == dragonId) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Takes a dragon id, not a position. The record stays owned by m_dragons: the pointer survives
// AddDragonInfo, since growing the list moves only the unique_ptrs, but not the deletion of that
// dragon.
DragonInfo* cCommonUserData::DragonByIdx(std::uint32_t dragonId)
{
    int index = -1;
    if (!GetDragonIdx(dragonId, index) || index < 0 || static_cast<std::size_t>(index) >= m_dragons.size()) {
        return nullptr;
    }
    return m_dragons[static_cast<std::size_t>(index)].get();
}

DragonInfo* cCommonUserData::FindDragonInfo(std::uint32_t dragonId)
{
    return DragonByIdx(dragonId);
}

// A const method cannot call the non-const GetDragonIdx, so the scan is repeated here.
bool cCommonUserData::CheckDragonID(std::uint32_t dragonId) const
{
    return std::any_of(m_dragons.begin(), m_dragons.end(), [&](const auto& d) { return d->id == dragonId; });
}

// The reverse of GetDragonIdx: positions from 0 to size - 1 give an id, and for others dragonId is
// left unwritten.
bool cCommonUserData::GetDragonID(int index, std::uint32_t& dragonId) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_dragons.size()) {
        return false;
    }
    dragonId = m_dragons[static_cast<std::size_t>(index)]->id;
    return true;
}

// The by-index accessors: find the dragon through the virtual lookup, then
// read or write one field.
#define WYRM_DRAGON_OR_FAIL(dragonId)                                                                                  \
    DragonInfo* d = DragonByIdx(dragonId);                                                                             \
    if (d == nullptr) {                                                                                                \
        return false;                                                                                                  \
    }

// This value is separate from the hit points inside the status: the deck cure sets it to 0 while
// it fills current_hp.
bool cCommonUserData::SetDragonHealth(std::uint32_t dragonId, std::uint32_t health)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    d->health = health;
    return true;
}

bool cCommonUserData::GetDragonHealth(std::uint32_t dragonId, std::uint32_t& health)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    health = d->health;
    return true;
}

bool cCommonUserData::SetDragonGenome(std::uint32_t dragonId, const DnaRecord& genome)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    d->genome = genome;
    return true;
}

bool cCommonUserData::GetDragonGenome(std::uint32_t dragonId, DnaRecord& genome)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    genome = d->genome;
    return true;
}

bool cCommonUserData::SetDragonNurturingElements(std::uint32_t dragonId, const NurturingElements& value)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    d->nurturing = value;
    return true;
}

bool cCommonUserData::GetDragonNurturingElements(std::uint32_t dragonId, NurturingElements& value)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    value = d->nurturing;
    return true;
}

// Replaces the whole status block. To change one field, read the block with GetDragonStatus first,
// or the other fields are lost.
bool cCommonUserData::SetDragonStatus(std::uint32_t dragonId, const DragonStatus& status)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    d->status = status;
    return true;
}

bool cCommonUserData::GetDragonStatus(std::uint32_t dragonId, DragonStatus& status)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    status = d->status;
    return true;
}

bool cCommonUserData::GetDragonLevel(std::uint32_t dragonId, std::uint32_t& level)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    level = d->status.level;
    return true;
}

bool cCommonUserData::GetDragonType(std::uint32_t dragonId, std::uint16_t& type)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    type = d->type;
    return true;
}

bool cCommonUserData::SetDragonWaitState(std::uint32_t dragonId, std::uint8_t wait)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    d->is_wait_state = wait;
    return true;
}

bool cCommonUserData::IsDragonWaitState(std::uint32_t dragonId, std::uint8_t& wait)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    wait = d->is_wait_state;
    return true;
}

bool cCommonUserData::GetDragonSituation(std::uint32_t dragonId, std::uint8_t& situation)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    situation = d->situation;
    return true;
}

bool cCommonUserData::IsDragonHatching(std::uint32_t dragonId, std::uint8_t& hatching)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    hatching = d->is_hatching;
    return true;
}

bool cCommonUserData::GetDragonMatingCount(std::uint32_t dragonId, std::int16_t& count)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    count = d->mating_count;
    return true;
}

bool cCommonUserData::SetDragonMatingCount(std::uint32_t dragonId, std::int16_t count)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    d->mating_count = count;
    return true;
}

// Habitat and slot are written together because FreeHabitatSlots needs both to count a slot as
// taken. Neither is checked here, so the caller picks a free slot beforehand, for example with
// GetDragonHabitatEmptyIdx.
bool cCommonUserData::SetUserDragonHabitatID(std::uint32_t dragonId, std::uint32_t habitatId, std::int16_t slot)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    d->user_habitat_id = habitatId;
    d->habitat_idx = slot;
    return true;
}

bool cCommonUserData::GetUserDragonHabitatID(std::uint32_t dragonId, std::uint32_t& habitatId)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    habitatId = d->user_habitat_id;
    return true;
}

// Replaces the list rather than merging into it, so an index obtained earlier from
// GetDragonSkillIdx may no longer fit.
bool cCommonUserData::SetDragonSkill(std::uint32_t dragonId, const std::vector<DragonSkill>& skills)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    d->skills = skills;
    return true;
}

bool cCommonUserData::GetDragonInfo(std::uint32_t dragonId, DragonInfo& out)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    out = *d;
    return true;
}

// The table is asked by the dragon's type, not its id. False can mean an unknown dragon, no game
// data attached, or a type the table did not answer for.
bool cCommonUserData::GetDragonPetInfo(std::uint32_t dragonId, PetInfo& out)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    return m_gameData != nullptr && m_gameData->GetPetInfo(d->type, out);
}

// Stores a copy and does not look for an id already held. As lookups stop at the first match, a
// second record with the same id would stay hidden behind the first.
bool cCommonUserData::AddDragonInfo(const DragonInfo& info)
{
    m_dragons.push_back(std::make_unique<DragonInfo>(info));
    return true;
}

bool cCommonUserData::DeleteDragon(std::uint32_t dragonId)
{
    int index = -1;
    if (!GetDragonIdx(dragonId, index) || index < 0 || static_cast<std::size_t>(index) >= m_dragons.size()) {
        return false;
    }
    m_dragons.erase(m_dragons.begin() + index);
    // The record is already destroyed here, so a false from the deck step does not mean that the
    // dragon is still in the list.
    return ErasePetInDeck(dragonId);
}

// Empties the list only; unlike DeleteDragon it does not touch the deck.
bool cCommonUserData::DeleteDragonsInfo()
{
    m_dragons.clear();
    return true;
}

// Uses up one mating and deletes the dragon with the last one. A count of 2 becomes 1 and the
// dragon stays; a count of 1 becomes 0, removed is set to 1 and the dragon goes. A count already
// at 0 or below fails and changes nothing.
bool cCommonUserData::SubDragonMatingCount(std::uint32_t dragonId, std::uint8_t& removed)
{
    removed = 0;
    WYRM_DRAGON_OR_FAIL(dragonId);
    if (d->mating_count <= 0) {
        return false;
    }
    --d->mating_count;
    if (d->mating_count > 0) {
        return true;
    }
    removed = 1;
    // DeleteDragon frees the record that d points to, so d must not be used after this call.
    return DeleteDragon(dragonId);
}

bool cCommonUserData::HasDragonName(const char16_t* name) const
{
    if (name == nullptr) {
        return false;
    }
    // An overlong name is measured as kNameSize units, one more than a terminated stored name can
    // have, so it does not match a dragon that merely shares its beginning.
    const std::u16string_view wanted(name, U16Length(name, kDragonNameMax + 1));
    for (const auto& d : m_dragons) {
        if (std::u16string_view(d->name, U16Length(d->name, DragonInfo::kNameSize)) == wanted) {
            return true;
        }
    }
    return false;
}

bool cCommonUserData::SetDragonName(std::uint32_t dragonId, const char16_t* name)
{
    if (name == nullptr) {
        return false;
    }
    const std::size_t len = NameLength(name);
    // NameLength stops one past the limit, so any longer name lands on that value and is refused
    // rather than cut short.
    if (len == 0 || len > kDragonNameMax) {
        return false;
    }
    for (const auto& d : m_dragons) { // searched directly, not through GetDragonIdx
        if (d->id == dragonId) {
            CopyToField(d->name, DragonInfo::kNameSize, std::u16string_view(name, len));
            return true;
        }
    }
    return false;
}

bool cCommonUserData::GetDragonSkillIdx(std::uint32_t dragonId, std::uint32_t skillId, int& index)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    for (std::size_t i = 0; i < d->skills.size(); ++i) {
        if (d->skills[i].skill_id == skillId) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool cCommonUserData::IsDragonSkillLearn(std::uint32_t dragonId, std::uint32_t skillId, std::uint8_t& learned)
{
    int index = -1;
    if (!GetDragonSkillIdx(dragonId, skillId, index)) {
        return false;
    }
    // The pointer needs no null test: GetDragonSkillIdx has just found the same dragon, and
    // nothing has changed the list since.
    learned = DragonByIdx(dragonId)->skills[static_cast<std::size_t>(index)].is_learn;
    return true;
}

// Here a missing skill is an answer, not a failure: the call returns true with found at 0, and
// false only for an unknown dragon. IsDragonSkillLearn returns false in both cases.
bool cCommonUserData::CheckDragonSkill(std::uint32_t dragonId, std::uint32_t skillId, std::uint8_t& found)
{
    found = 0;
    WYRM_DRAGON_OR_FAIL(dragonId);
    found = std::any_of(d->skills.begin(), d->skills.end(), [&](const DragonSkill& s) { return s.skill_id == skillId; })
                ? 1
                : 0;
    return true;
}

bool cCommonUserData::SetDragonHatching(std::uint32_t dragonId, const char16_t* name)
{
    WYRM_DRAGON_OR_FAIL(dragonId);
    const std::size_t len = name != nullptr ? NameLength(name) : 0;
    // Tested before the first write, so a refused name leaves the dragon as it was.
    if (len == 0 || len > kDragonNameMax) {
        return false;
    }
    CopyToField(d->name, DragonInfo::kNameSize, std::u16string_view(name, len));
    d->nurturing.hunger_elapsed = 0;
    d->nurturing.stress_elapsed = 0;
    d->nurturing.cleanliness_elapsed = 0;
    d->nurturing.loyalty_elapsed = 0;
    d->is_wait_state = 1;
    // A young dragon's experience clock runs a day ahead, less what it has earned.
    const std::int64_t now = timeGetTime();
    const std::int64_t exp = d->status.current_exp;
    // The clock is in milliseconds and experience counts as seconds. With 100 experience, level 1
    // gives now + 86,300,000 and level 2 gives now - 100,000. The sum is done in 64 bits and
    // reduced to 32 only when stored.
    const std::int64_t clock = d->status.level < 2 ? now + (86400 - exp) * 1000 : now - exp * 1000;
    d->exp_time = static_cast<std::uint32_t>(clock); // wraps like the clock itself
    d->is_hatching = 1;
    return true;
}

bool cCommonUserData::SetCureForDeckPets()
{
    std::vector<DeckSlot> positions;
    GetUserDeckInfo(static_cast<std::int16_t>(m_playerInfo.sel_deck_id), positions);
    // Only a deck without any positions fails; one whose slots are all marked empty still returns
    // true.
    if (positions.empty()) {
        return false;
    }
    for (const DeckSlot& slot : positions) {
        if (slot.is_empty != 0) {
            continue;
        }
        SetDragonWaitState(slot.pet_id, 1);
        DragonStatus s;
        if (GetDragonStatus(slot.pet_id, s)) {
            // The maximum is reset along with the current value, so any difference from the pure
            // figure is dropped. Fields not named here, such as level and experience, survive
            // because the block was read first.
            s.current_hp = s.max_hp = s.pure_max_hp;
            s.current_mp = s.max_mp = s.pure_max_mp;
            s.striking_power = s.pure_striking_power;
            s.defensive_power = s.pure_defensive_power;
            s.agility = s.pure_agility;
            SetDragonStatus(slot.pet_id, s);
        }
        SetDragonHealth(slot.pet_id, 0);
    }
    return true;
}

#undef WYRM_DRAGON_OR_FAIL

} // namespace Lumra
