/*
 * Keeps the dragon records in m_dragons in step with the database while dragons are read, fed,
 * washed, mated and healed, and works out the assistant's stats from its worn items. The
 * GetDragonInfo reads bring the held record up to date through DB::UpdateDragonState and then hand
 * out a copy. Feeding and washing change such a copy, store it, and only then give it to
 * SetDragonInfo, which replaces the record in memory. Failures are logged through UserFail and
 * answered with false.
 */
#include "server/user/BrisaleUser.h"

#include "gamedata/DragonGenes.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/ItemRecords.h"
#include "server/db/DBAccess.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBCare.h"
#include "server/db/DBDragons.h"
#include "server/db/DBHabitats.h"
#include "server/db/DBRowHelpers.h"
#include "server/user/UserFail.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumra {

bool cBrisaleUser::GetDragonIdx(std::uint32_t dragonId, int& index)
{
    return cCommonUserData::GetDragonIdx(dragonId, index);
}

namespace {

// Upper limit of the hunger and cleanliness scores that feeding and washing add to.
constexpr int kScoreCap = 400;

// Limits the value while it is still a long long, so that the narrowing cast cannot wrap: 40000
// becomes 32767, not a negative number.
std::int16_t ClampI16(long long v, long long lo = std::numeric_limits<std::int16_t>::min(),
                      long long hi = std::numeric_limits<std::int16_t>::max())
{
    return static_cast<std::int16_t>(std::clamp(v, lo, hi));
}

} // namespace

bool cBrisaleUser::IsEnableDragonSkill(std::uint32_t dragonId)
{
    int index = -1;
    return GetDragonIdx(dragonId, index);
}

// Replaces the whole record in memory and writes nothing to the database, so a caller with a
// changed copy must store it first.
bool cBrisaleUser::SetDragonInfo(std::uint32_t dragonId, const DragonInfo& info)
{
    DragonInfo* d = FindDragonInfo(dragonId);
    if (d == nullptr) {
        return UserFail(u"SetDragonInfo", u"no dragon");
    }
    *d = info;
    return true;
}

bool cBrisaleUser::SetDragonInfo(const std::vector<DragonInfo>& list)
{
    const std::vector<DragonInfo> copy = list; // the list may hold our own records
    if (!DeleteDragonsInfo()) {
        return UserFail(u"SetDragonInfo", u"delete");
    }
    for (const DragonInfo& d : copy) {
        AddDragonInfo(d);
    }
    return true;
}

// Refreshes all dragons before copying the first one. If one refresh fails, the caller gets an
// empty list, not a partial one.
bool cBrisaleUser::GetDragonInfo(std::vector<DragonInfo>& out)
{
    out.clear();
    for (const auto& d : m_dragons) {
        if (!DB::UpdateDragonState(*d)) {
            return UserFail(u"GetDragonInfo", u"state");
        }
    }
    out.reserve(m_dragons.size());
    for (const auto& d : m_dragons) {
        out.push_back(*d);
    }
    return true;
}

// The refresh changes the held record, but out is a copy: later edits to it reach m_dragons only
// through SetDragonInfo.
bool cBrisaleUser::GetDragonInfo(std::uint32_t dragonId, DragonInfo& out)
{
    DragonInfo* d = FindDragonInfo(dragonId);
    if (d == nullptr) {
        return UserFail(u"GetDragonInfo", u"no dragon");
    }
    if (!DB::UpdateDragonState(*d)) {
        return UserFail(u"GetDragonInfo", u"state");
    }
    out = *d;
    return true;
}

bool cBrisaleUser::GetDragonHealth(std::uint32_t dragonId, std::uint32_t& health)
{
    // Refreshes every dragon, not just the one asked for, so a failure on another dragon fails
    // this call as well. SetDragonLeaveTheHospital counts on this full refresh.
    for (const auto& d : m_dragons) {
        if (!DB::UpdateDragonState(*d)) {
            return UserFail(u"GetDragonHealth", u"state");
        }
    }
    const DragonInfo* d = FindDragonInfo(dragonId);
    if (d == nullptr) {
        return UserFail(u"GetDragonHealth", u"no dragon");
    }
    health = d->health;
    return true;
}

bool cBrisaleUser::GetDragonNurturingElements(std::uint32_t dragonId, NurturingElements& out)
{
    DragonInfo d;
    if (!GetDragonInfo(dragonId, d)) {
        return false;
    }
    out = d.nurturing;
    return true;
}

bool cBrisaleUser::GetDragonSkill(std::uint32_t dragonId, std::uint32_t skillId, DragonSkill& out)
{
    const DragonInfo* d = FindDragonInfo(dragonId);
    int index = -1;
    // The index comes from a separate lookup, so it is checked against this record's own skill
    // list before it is used.
    if (d == nullptr || !GetDragonSkillIdx(dragonId, skillId, index) || index < 0 ||
        static_cast<std::size_t>(index) >= d->skills.size()) {
        return UserFail(u"GetDragonSkill", u"no skill");
    }
    out = d->skills[static_cast<std::size_t>(index)];
    return true;
}

// Sets the mating time of two habitats, the one the dragon lives in and the target. The dragon's
// own user_habitat_id is not changed here.
bool cBrisaleUser::ResetDragonHabitat(std::uint32_t dragonId, std::uint32_t targetHabitatId)
{
    const DragonInfo* d = FindDragonInfo(dragonId);
    if (d == nullptr) {
        return UserFail(u"ResetDragonHabitat", u"no dragon");
    }
    const std::uint32_t current = d->user_habitat_id;
    // Both habitats must be known before anything is written.
    if (!CheckDragonHabitat(current) || !CheckDragonHabitat(targetHabitatId)) {
        return UserFail(u"ResetDragonHabitat", u"no habitat");
    }
    if (!DB::SetDragonHabitatMatingTime(m_userInfo.id, m_serverNum, m_slotNum, current) ||
        !DB::SetDragonHabitatMatingTime(m_userInfo.id, m_serverNum, m_slotNum, targetHabitatId)) {
        return UserFail(u"ResetDragonHabitat", u"write");
    }
    if (!SetDragonHabitatMatingTime(current) || !SetDragonHabitatMatingTime(targetHabitatId)) {
        return UserFail(u"ResetDragonHabitat", u"memory");
    }
    return true;
}

// Feeds one item from the given slot to the dragon. The care values and the item removal share one
// transaction, so the dragon is not fed for free and no food is lost without effect. The dragon's
// record in memory is replaced only after the commit.
bool cBrisaleUser::DragonVictual(std::uint32_t dragonId, std::uint32_t itemId, std::uint32_t page,
                                 std::uint32_t position, DragonInfo& out)
{
    std::uint32_t held = 0;
    // The slot must really hold the item the caller names. The test for 0 is needed because an
    // empty slot and a request for item 0 would otherwise match.
    if (!CheckDragonID(dragonId) || !GetInventoryItemID(page, position, held) || held != itemId || itemId == 0) {
        return UserFail(u"DragonVictual", u"dragon or item");
    }
    DragonInfo dragon;
    if (!GetDragonInfo(dragonId, dragon)) {
        return false;
    }
    ItemInfo item;
    if (!Game()->GetItemInfo(itemId, item, false) || (item.attribute & kItemAttrEdible) == 0) {
        return UserFail(u"DragonVictual", u"not food");
    }
    const NurturingElements old = dragon.nurturing;
    NurturingElements& n = dragon.nurturing;
    const long long satiety = item.satiety;
    // The bounds know just two stages: level 0, and all other levels together as 1.
    const int bound = Game()->GetLoyaltyBound(dragon.status.level == 0 ? 0 : 1);
    // With satiety 30, hunger 50 and stress 40 become 20 and 25, since stress drops by half the
    // satiety. Neither falls below 0.
    n.hunger = ClampI16(std::max<long long>(old.hunger - satiety, 0));
    n.stress = ClampI16(std::max<long long>(old.stress - satiety / 2, 0));
    n.loyalty = static_cast<std::int16_t>(std::min<int>(old.loyalty + 2, bound));
    // The score grows by the hunger actually removed, not by the item's satiety: hunger 20 fed
    // with satiety 30 adds 20. A score of 390 would then stop at 400.
    n.hunger_score = ClampI16(static_cast<long long>(old.hunger_score) + (old.hunger - n.hunger), 0, kScoreCap);
    // Only the counters of the three values changed by the meal restart; cleanliness_elapsed keeps
    // running.
    n.hunger_elapsed = 0;
    n.stress_elapsed = 0;
    n.loyalty_elapsed = 0;

    if (!DB::Execute(u"BEGIN;")) {
        return UserFail(u"DragonVictual", u"begin");
    }
    // Passes on the false from UserFail, so a failing step can undo the transaction and leave the
    // method in one return.
    const auto rollback = [](const char16_t* step) {
        DB::Execute(u"ROLLBACK;");
        return UserFail(u"DragonVictual", step);
    };
    if (!DB::UpdateDragonNurturingElements(m_userInfo.id, m_serverNum, m_slotNum, dragonId, n, dragon.status.current_hp,
                                           dragon.status.current_mp)) {
        return rollback(u"care");
    }
    // PopItem takes the food out of memory at once: put it back if the
    // transaction does not stand.
    const InvenSlot kept = *FindSlot(page, position);
    // Looks the slot up again, so no pointer into the inventory has to stay valid across PopItem.
    const auto restore = [&] {
        if (InvenSlot* slot = FindSlot(page, position)) {
            *slot = kept;
        }
    };
    // The slot is restored even when PopItem itself fails, so the result does not depend on how
    // far it got.
    if (!PopItem(itemId, 1, page, position)) {
        restore();
        return rollback(u"item");
    }
    if (!DB::Execute(u"COMMIT;")) {
        restore();
        return rollback(u"commit");
    }
    SetDragonInfo(dragonId, dragon);
    out = dragon;
    return true;
}

// Washes the dragon inside a transaction that the caller has begun; there is no BEGIN or COMMIT
// here. When the write fails, that transaction is already rolled back on return, so the caller
// must not carry on with it.
bool cBrisaleUser::DragonShower(std::uint32_t dragonId, DragonInfo& out)
{
    DragonInfo dragon;
    if (!CheckDragonID(dragonId) || !GetDragonInfo(dragonId, dragon)) {
        return UserFail(u"DragonShower", u"no dragon");
    }
    const NurturingElements old = dragon.nurturing;
    NurturingElements& n = dragon.nurturing;
    const int level = dragon.status.level == 0 ? 0 : 1;
    n.cleanliness = static_cast<std::int16_t>(std::min<int>(old.cleanliness + 40, Game()->GetCleanlinessBound(level)));
    n.stress = static_cast<std::int16_t>(std::max<int>(old.stress - 20, 0));
    n.loyalty = static_cast<std::int16_t>(std::min<int>(old.loyalty + 2, Game()->GetLoyaltyBound(level)));
    // As with feeding, only the real gain is scored: with a bound of 100, cleanliness 70 rises to
    // 100 and the score grows by 30, not 40.
    n.cleanliness_score =
        ClampI16(static_cast<long long>(old.cleanliness_score) + (n.cleanliness - old.cleanliness), 0, kScoreCap);
    n.stress_elapsed = 0;
    n.cleanliness_elapsed = 0;
    n.loyalty_elapsed = 0;
    if (!DB::UpdateDragonNurturingElements(m_userInfo.id, m_serverNum, m_slotNum, dragonId, n, dragon.status.current_hp,
                                           dragon.status.current_mp)) {
        DB::Execute(u"ROLLBACK;"); // the caller's transaction
        return UserFail(u"DragonShower", u"write");
    }
    SetDragonInfo(dragonId, dragon);
    out = dragon;
    return true;
}

bool cBrisaleUser::SetDragonMatingCount(std::uint32_t dragonId, std::int16_t count)
{
    if (!CheckDragonID(dragonId)) {
        return UserFail(u"SetDragonMatingCount", u"no dragon");
    }
    bool applied = false;
    // The unary plus keeps SQLite from using an index for user_id and pc_char_slot_num, which
    // leaves id and pc_server_num to drive the lookup. The conditions themselves still apply.
    if (!DB::ExecuteChange(applied,
                           u"update dragon_info set mating_count = %d where +user_id = %u and pc_server_num = %u and "
                           u"+pc_char_slot_num = %u and id = %u;",
                           static_cast<std::int32_t>(count), m_userInfo.id, m_serverNum, m_slotNum, dragonId) ||
        !applied) {
        return UserFail(u"SetDragonMatingCount", u"write");
    }
    return cCommonUserData::SetDragonMatingCount(dragonId, count);
}

// Uses up one mating. A count of 2 drops to 1 and the dragon stays; at a count of 1 the dragon is
// taken out of the decks and deleted, and removed becomes 1. After that, pointers to its record
// must no longer be used.
bool cBrisaleUser::SubDragonMatingCount(std::uint32_t dragonId, std::uint8_t& removed)
{
    removed = 0;
    DragonInfo* d = FindDragonInfo(dragonId);
    if (d == nullptr || d->mating_count <= 0) {
        return UserFail(u"SubDragonMatingCount", u"no mating left");
    }
    if (!DB::SubDragonMatingCount(m_userInfo.id, m_serverNum, m_slotNum, dragonId)) {
        return UserFail(u"SubDragonMatingCount", u"write");
    }
    if (d->mating_count > 1) {
        --d->mating_count;
        return true;
    }
    // Its last mating: the dragon leaves.
    if (!DB::SetDragonSituation(m_serverNum, dragonId)) {
        return UserFail(u"SubDragonMatingCount", u"farewell");
    }
    // The decks are cleared first, and the dragon is deleted only if that worked, so no deck slot
    // is left naming a dragon that is gone.
    if (!ErasePetInDeck(dragonId) || !DeleteDragon(dragonId)) {
        return UserFail(u"SubDragonMatingCount", u"remove");
    }
    removed = 1;
    return true;
}

// Computes the child's genes from both parents without storing anything or changing their records.
// The caller decides which id is the mother. child is assigned only on success and keeps its old
// content otherwise.
bool cBrisaleUser::DragonBreed(std::uint32_t femaleId, std::uint32_t maleId, DnaRecord& child, bool special)
{
    const DragonInfo* female = FindDragonInfo(femaleId);
    const DragonInfo* male = FindDragonInfo(maleId);
    if (female == nullptr || male == nullptr) {
        return UserFail(u"DragonBreed", u"no parent");
    }
    cRandomSource& rng = GameRandom();
    cDragonGenes mother;
    cDragonGenes father;
    if (!mother.SetDragonGenome(female->genome, rng) || !father.SetDragonGenome(male->genome, rng)) {
        return UserFail(u"DragonBreed", u"genome");
    }
    std::vector<MutationEntry> mutations;
    // Mutations come from the father's type and are looked up only for a special breeding. An
    // ordinary one passes an empty list and mode 0.
    if (special && !Game()->GetMutationInfo(male->type, mutations)) {
        return UserFail(u"DragonBreed", u"mutations");
    }
    DnaRecord result;
    if (!mother.Breed(father, result, special ? 1 : 0, mutations, rng)) {
        return UserFail(u"DragonBreed", u"breed");
    }
    child = result;
    return true;
}

// Heals every dragon in the selected deck, one after another. Each of the three changes to a
// dragon is stored before its record in memory follows. A deck without any slots is a failure,
// while empty slots are passed over.
bool cBrisaleUser::SetCureForDeckPets()
{
    std::vector<DeckSlot> slots;
    if (!GetUserDeckInfo(static_cast<std::int16_t>(m_playerInfo.sel_deck_id), slots) || slots.empty()) {
        return UserFail(u"SetCureForDeckPets", u"no deck");
    }
    for (const DeckSlot& slot : slots) {
        if (slot.is_empty != 0) {
            continue;
        }
        DragonInfo* d = FindDragonInfo(slot.pet_id);
        if (d == nullptr) {
            // Removals clear the decks, so this is a stale slot: nothing to heal.
            GetLog()->Write(kLogFail, u"cBRU::SetCureForDeckPets, unknown pet (%u)", slot.pet_id);
            continue;
        }
        if (!DB::SetDragonWaitState(m_userInfo.id, m_serverNum, m_slotNum, slot.pet_id, true)) {
            return UserFail(u"SetCureForDeckPets", u"wait");
        }
        d->is_wait_state = 1;
        DragonStatus s = d->status;
        // The maximum goes back to the pure value and the current value is filled up to it, so
        // anything added on top is dropped: pure 100 with a maximum of 120 ends as 100 of 100.
        s.current_hp = s.max_hp = s.pure_max_hp;
        s.current_mp = s.max_mp = s.pure_max_mp;
        s.striking_power = s.pure_striking_power;
        s.defensive_power = s.pure_defensive_power;
        s.agility = s.pure_agility;
        if (!DB::SetDragonStatus(m_userInfo.id, m_serverNum, m_slotNum, slot.pet_id, s)) {
            return UserFail(u"SetCureForDeckPets", u"status");
        }
        d->status = s;
        // Health 0 means healthy; SetDragonHospitalization refuses such a dragon.
        if (!DB::RowHelpers::KeptChange(
                u"update dragon_info set health = ?1 where +user_id = ?2 and pc_server_num = ?3 "
                u"and +pc_char_slot_num = ?4 and id = ?5;",
                0u, m_userInfo.id, m_serverNum, m_slotNum, slot.pet_id)) {
            return UserFail(u"SetCureForDeckPets", u"health");
        }
        d->health = 0;
    }
    return true;
}

// Works out the assistant's stats from the pure values plus the bonuses of all worn items. Because
// it starts from the pure values each time, repeated calls do not pile bonuses up, and an item
// taken off simply drops out of the sum.
bool cBrisaleUser::ApplyStatInEquipItem(AssistantStatus& out)
{
    std::vector<CostumeSlot> worn;
    if (!DB::GetAssistantEquipInfo(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, worn)) {
        return UserFail(u"ApplyStatInEquipItem", u"worn items");
    }
    std::int64_t hp = 0, mp = 0, striking = 0, defensive = 0, agility = 0;
    for (const CostumeSlot& c : worn) {
        if (c.item_id == 0) {
            continue;
        }
        ItemInfo withJewels;
        if (!GetItemInfoWithJewels(c.item_id, false, c.pc_slot_idx, c.pc_inven_idx, withJewels)) {
            return UserFail(u"ApplyStatInEquipItem", u"item");
        }
        hp += withJewels.hp_up;
        mp += withJewels.mp_up;
        striking += withJewels.striking_power_up;
        defensive += withJewels.defensive_power_up;
        agility += withJewels.agility_up;
        InvenSlot slot;
        // The inventory slot is read for the item's level, which ItemInfo is not asked for here.
        if (!GetItemInfo(c.item_id, c.pc_slot_idx, c.pc_inven_idx, slot)) {
            return UserFail(u"ApplyStatInEquipItem", u"inventory");
        }
        if (slot.current_lev > 0) {
            ItemInfo plain;
            // The level bonus is based on the plain item row, so jewel bonuses are counted once
            // and do not grow with the level.
            if (!Game()->GetItemInfo(c.item_id, plain, false)) {
                return UserFail(u"ApplyStatInEquipItem", u"item row");
            }
            // Each level adds a fifth of the item's own bonus, rounded.
            const auto perLevel = [&](std::int32_t up) {
                // Rounding happens before multiplying by the level: a bonus of 13 gives 2.6,
                // rounded to 3, so level 3 adds 9 and not 8. A bonus of 2 gives 0.4 and adds
                // nothing at any level.
                return static_cast<std::int64_t>(std::floor(static_cast<float>(up) * 0.2f + 0.5f)) * slot.current_lev;
            };
            hp += perLevel(plain.hp_up);
            mp += perLevel(plain.mp_up);
            striking += perLevel(plain.striking_power_up);
            defensive += perLevel(plain.defensive_power_up);
            agility += perLevel(plain.agility_up);
        }
    }
    // Negative bonuses cannot push a stat below 1: pure 10 with -15 gives 1. The sums are 64-bit,
    // so the upper limit is applied before the cast to 32 bits.
    const auto atLeastOne = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 1, 2147483647));
    };
    AssistantStatus status = m_assistant.status;
    status.max_hp = atLeastOne(status.pure_max_hp + hp);
    status.max_mp = atLeastOne(status.pure_max_mp + mp);
    status.striking_power = static_cast<std::uint32_t>(atLeastOne(status.pure_striking_power + striking));
    status.defensive_power = static_cast<std::uint32_t>(atLeastOne(status.pure_defensive_power + defensive));
    status.agility = static_cast<std::uint32_t>(atLeastOne(status.pure_agility + agility));
    // Current values are only cut down to a lower maximum and never filled up: 120 becomes 100
    // when the maximum falls to 100, but 50 stays 50 when it rises.
    status.current_hp = std::min(status.current_hp, status.max_hp);
    status.current_mp = std::min(status.current_mp, status.max_mp);
    if (!DB::SetAssistantStatus(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, status)) {
        return UserFail(u"ApplyStatInEquipItem", u"write");
    }
    m_assistant.status = status;
    out = status;
    return true;
}

} // namespace Lumra
