/*
 * Plain records for the game's world tables: texts, regions, skills, habitats, pets, monsters and
 * rates. They have no methods, and links between tables are bare ids, so nothing here checks that
 * an id exists. The numbers declared here start at 0 and the flags at false, so a record not yet
 * filled looks the same as one filled with zeros. MonsterInfo builds on BattleUnit, which lets a
 * monster be used wherever a battle unit is.
 */
#pragma once

#include "gamedata/DnaRecord.h"
#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

// One row of a language's text table.
struct StringTableRow {
    std::uint32_t id = 0;
    std::u16string comment;
    std::u16string string;
};

// The modes start off, so a record that was not filled enables none.
struct RegionInfo {
    bool enable_collection_mode = false;
    bool enable_freedom_mode = false;
    bool enable_battle_mode = false;
    bool enable_exploration_mode = false;
    // 16 bits wide, while adventure requests carry region ids in 32: narrowing 65537 would give 1.
    std::uint16_t id = 0;
    // Signed here but unsigned in MonsterInfo: compared directly, a -1 here would count as
    // 4294967295.
    std::int32_t min_level = 0;
    std::int32_t max_level = 0;
    std::u16string adv_info_filename;
    std::u16string battle_info_filename;
    std::u16string adv_name;
    std::u16string btn_name;
};

struct SkillInfo {
    std::uint32_t id = 0;
    std::uint32_t type = 0;
    std::int32_t usage = 0;
    std::int32_t damage = 0;
    std::uint32_t cool_time = 0;
    std::uint32_t effect_id = 0;
    std::u16string icon_path;
    std::u16string skill_name;
    std::u16string skill_desc;
    bool available = false;
    bool single = false;
    std::uint8_t style = 0;
};

// Holds no id, so the key it is found by has to be kept beside it.
struct SkillEffectInfo {
    std::u16string file_name;
    std::u16string sound_name;
    std::uint8_t type = 0;
};

struct HabitatInfo {
    std::uint32_t id = 0;
    std::uint32_t mating_delay = 0;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::uint32_t slot_size = 0;
    std::uint32_t max_size = 0;
    std::int32_t addition_gold = 0;
    std::int32_t addition_cash = 0;
    std::uint32_t addition_space_unit = 0;
    std::u16string habitat_name;
    std::u16string sky_obj_filename;
    std::u16string terrain_obj_filename;
};

struct HealthInfo {
    std::uint32_t attr = 0;
    std::uint32_t cure_time = 0;
    std::u16string name;
};

struct CharacterInfo {
    std::uint32_t id = 0;
    std::u16string name;
    std::u16string file_name;
};

struct AssistantLevelStat {
    std::uint32_t level = 0;
    std::int32_t hp = 0;
    std::int32_t mp = 0;
    std::int32_t striking_power = 0;
    std::int32_t defensive_power = 0;
    std::int32_t agility = 0;
    std::int32_t ability_point = 0;
};

// The same six stats as AssistantLevelStat, but told apart by type instead of level.
struct PetStatInfo {
    std::uint16_t type = 0;
    std::int32_t hp = 0;
    std::int32_t mp = 0;
    std::int32_t striking_power = 0;
    std::int32_t defensive_power = 0;
    std::int32_t agility = 0;
    std::int32_t ability_point = 0;
};

struct PetInfo {
    std::uint32_t level = 0;
    std::uint16_t type = 0;
    std::u16string name;
    std::int32_t normal_mating_gold = 0;
    std::int32_t normal_mating_cash = 0;
    std::int32_t special_mating_gold = 0;
    std::int32_t special_mating_cash = 0;
    std::uint16_t mating_count = 0;
    std::uint16_t cost = 0;
    // A column value of 255 is held as -1, while 127 stays 127.
    std::int32_t attribute = 0; // low 8 bits of the column, sign-extended
};

struct SkillLevel {
    std::uint32_t skill_id = 0;
    // Holds 0 to 255; a larger level would be cut to its low 8 bits, 300 to 44.
    std::uint8_t level = 0;
};

// One participant of a battle; a monster's unit is the leading part of its row.
// In a running battle `skills` holds the unit's timed effects (skill_id: the
// effect's skill, start_clock: the turn it expires on) and `skill_levels` the
// skills the unit can use.
struct BattleUnit {
    std::uint32_t id = 0;
    std::u16string name;
    DragonStatus status;
    DnaRecord genome;
    // Signed, unlike PetInfo::type: a type of 40000 would be held as -25536 and no longer compare
    // equal.
    std::int16_t pet_type = 0;
    std::uint8_t position = 0;   // formation position
    std::uint32_t attribute = 0; // element, 1 to 3
    std::vector<DragonSkill> skills;
    std::vector<SkillLevel> skill_levels;
};

struct MonsterDrop {
    std::int32_t rate = 0;
    std::uint32_t item_id = 0;
};

struct MonsterRegion {
    std::int32_t rate = 0;
    std::uint16_t region_id = 0;
};

// Copying a MonsterInfo into a plain BattleUnit keeps the unit part alone and drops the fields
// declared below.
struct MonsterInfo : BattleUnit {
    std::uint32_t refer_pet_id = 0;
    std::uint32_t exp = 0;
    std::uint32_t min_level = 0;
    std::uint32_t max_level = 0;
    std::vector<MonsterDrop> drops;
    std::vector<MonsterRegion> regions;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
};

struct MailboxConfig {
    std::int32_t minute_to_keep = 0;
    std::int32_t viewing_period = 0;
};

// Each record ties one region to one item, so three items in a region take three records.
struct RegionItemRate {
    std::uint16_t region_id = 0;
    std::int16_t item_percentage = 0;
    std::uint32_t item_id = 0;
};

struct RegionExpInfo {
    std::uint16_t region_id = 0;
    std::uint32_t normal_exp = 0;
    std::uint32_t weighted_value = 0;
};

} // namespace Lumra
