#pragma once

#include "gamedata/BattleRecords.h"
#include "gamedata/CommonUserData.h"
#include "gamedata/GameDataLookup.h"
#include "gamedata/InjectionEntry.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/WorldRecords.h"
#include "gamedata/testkit/NullUserData.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Lumra::TestKit {

// The null character model with a few calls counted.
class cTestUserData : public cNullUserData {
public:
    using cNullUserData::cNullUserData;

    bool UpdateStamina() override
    {
        ++updateStaminaCalls;
        return true;
    }
    bool ErasePetInDeck(std::uint32_t petId) override
    {
        ++eraseCalls;
        return failErase ? false : cCommonUserData::ErasePetInDeck(petId);
    }
    bool GetDragonIdx(std::uint32_t dragonId, int& index) override
    {
        ++idxCalls;
        return cCommonUserData::GetDragonIdx(dragonId, index);
    }
    void SetAssistantStatus(const AssistantStatus& status) override
    {
        ++statusCalls;
        cCommonUserData::SetAssistantStatus(status);
    }

    int updateStaminaCalls = 0;
    int eraseCalls = 0;
    int idxCalls = 0;
    int statusCalls = 0;
    bool failErase = false;
};

// Item rows by id, with the sell price rule of the real tables.
class cFakeGameData : public cGameDataLookup {
public:
    void AddItem(const ItemInfo& item) { items[item.id] = item; }
    ItemInfo& Item(std::uint32_t id, bool group = false)
    {
        ItemInfo& it = items[id];
        it.id = id;
        it.is_group_item = group;
        return it;
    }

    bool GetItemInfo(std::uint32_t itemId, ItemInfo& out, bool sell) const override
    {
        const auto it = items.find(itemId);
        if (it == items.end()) {
            return false;
        }
        out = it->second;
        if (sell) {
            const std::int32_t price = (out.cash * 10000 + out.gold) / 10;
            out.gold = price > 1 ? price : 1;
            out.cash = 0;
        }
        return true;
    }
    bool GetPetInfo(std::uint16_t, PetInfo&) const override { return false; }

    std::map<std::uint32_t, ItemInfo> items;
};

inline DragonInfo MakeDragon(std::uint32_t id, std::uint32_t habitat = 0, std::int16_t position = 0)
{
    DragonInfo d;
    d.id = id;
    d.user_habitat_id = habitat;
    d.habitat_idx = position;
    return d;
}

// A DNA injection: the donor's gene at one locus set into the target's, and
// the cleared locus emptied.
inline InjectionEntry Injection(std::int16_t donorChromosome, std::uint16_t donorLocus, std::int16_t targetChromosome,
                                std::uint16_t targetLocus, std::int16_t clearedChromosome, std::uint16_t clearedLocus)
{
    return {.donor_chromosome = donorChromosome,
            .donor_locus = donorLocus,
            .target_chromosome = targetChromosome,
            .target_locus = targetLocus,
            .cleared_chromosome = clearedChromosome,
            .cleared_locus = clearedLocus};
}

inline InvenSlot Slot(std::uint32_t item, std::uint16_t count, std::uint32_t page, std::uint32_t position)
{
    InvenSlot s;
    s.item_id = item;
    s.count = count;
    s.slot_idx = page;
    s.inven_idx = position;
    return s;
}

// One unit of a battle side: its kind flags, its id and its place.
inline BattleMonsterEntry BattleEntry(std::uint32_t flags, std::uint32_t id, std::uint8_t position = 0)
{
    BattleMonsterEntry e;
    e.flags = flags;
    e.id = id;
    e.position = position;
    return e;
}

// A skill of a battle's table: its kind flags, MP cost, damage and cool-down turns.
inline SkillInfo MakeSkill(std::uint32_t type, std::int32_t usage = 0, std::int32_t damage = 50, std::uint32_t cool = 0)
{
    SkillInfo s;
    s.type = type;
    s.usage = usage;
    s.damage = damage;
    s.cool_time = cool;
    return s;
}

// A fighter of the first attribute at full HP and MP; by default it knows the
// table's first skill.
inline BattleUnit MakeUnit(std::int32_t hp, std::int32_t str, std::int32_t def, std::int32_t agi,
                           std::vector<SkillLevel> skills = {{0, 1}}, std::int32_t mp = 0)
{
    BattleUnit u;
    u.status.current_hp = u.status.max_hp = hp;
    u.status.current_mp = u.status.max_mp = mp;
    u.status.striking_power = str;
    u.status.defensive_power = def;
    u.status.agility = agi;
    u.attribute = 1;
    u.skill_levels = std::move(skills);
    return u;
}

inline DeckSlot Deck(std::int16_t deck, std::uint8_t position, std::uint32_t pet, std::uint8_t leader = 0)
{
    DeckSlot s;
    s.deck_id = deck;
    s.deck_index = position;
    s.pet_id = pet;
    s.is_empty = pet == 0 ? 1 : 0;
    s.leader = leader;
    return s;
}

} // namespace Lumra::TestKit
