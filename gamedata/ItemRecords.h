/*
 * Plain records for items, costumes, dyes, hair, shops, lotteries and cultivation, plus the
 * attribute bits that classify an item and the declaration of the item-effect test. The records
 * hold values and have no behaviour of their own; their scalar fields default to zero or false, so
 * a fresh record is fully defined before it is filled. They refer to one another by id rather than
 * by pointer, so copying one never shares data with the source. Unlike ItemInfo, they define no
 * equality operator.
 */
#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/ItemInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

// A dragon's vitals as the item-effect test sees them.
struct DragonVitals {
    std::int32_t current_hp = 0;
    std::int32_t max_hp = 0;
    std::int32_t current_mp = 0;
    std::int32_t max_mp = 0;
};

// Item kind bits of ItemInfo::attribute.
enum : std::uint32_t {
    // Each value is a single bit, so one attribute can combine kinds, 0x1 | 0x8 being 0x9; test
    // with & rather than ==. Each jewel bit is the bit of its equipment kind shifted left by 8,
    // such as 0x2 and 0x200 for costumes.
    kItemAttrWeapon = 0x1,
    kItemAttrCostume = 0x2,
    kItemAttrAccessory = 0x4,
    kItemAttrEnhancementMaterial = 0x8,
    kItemAttrDragonConsumable = 0x80,
    kItemAttrWeaponJewel = 0x100,
    kItemAttrCostumeJewel = 0x200,
    kItemAttrAccessoryJewel = 0x400,
    kItemAttrFood = 0x800,
    // A separate bit from kItemAttrFood, so testing one says nothing about the other.
    kItemAttrEdible = 0x1000, // fed to dragons
};

// Whether using the item on a dragon with these vitals, mating count and
// condition mask changes anything.
bool IsItemEffective(const ItemInfo& item, const DragonVitals& vitals, std::int16_t matingCount,
                     std::int16_t matingLimit, std::uint32_t conditionMask);

// One row of `costume_info` (server copy) or `costume_item` (game database).
struct CostumeItemInfo {
    // Array length in char16_t units, not bytes. A zero-terminated name can have at most 128
    // units, and the three arrays take 774 bytes in each record.
    static constexpr std::size_t kFileUnits = 129;

    std::uint32_t item_id = 0;
    std::uint32_t costume_attribute = 0;
    std::uint32_t influence_attribute = 0;
    std::int32_t offset_x = 0;
    std::int32_t offset_y = 0;
    char16_t img_file_name[kFileUnits] = {};
    char16_t icon_file_name[kFileUnits] = {};
    char16_t dye_file_name[kFileUnits] = {};
    std::uint16_t layer = 0;
    bool enable_dyeing = false;
};

struct ItemIconInfo {
    std::uint32_t main_attribute = 0;
    std::uint32_t sub_attribute = 0;
    // Owns its text, so the record stays valid after the source it was read from is gone.
    std::u16string filename;
};

// One item's own icon, chosen before the icon of the item's kind.
struct ItemIconFile {
    std::uint32_t item_id = 0;
    std::u16string filename;
};

struct FoodObjInfo {
    std::uint32_t item_id = 0;
    std::u16string file_name;
};

struct OrderItemSet {
    std::uint32_t order_sheet_id = 0;
    std::uint32_t order_item_id = 0;
};

// Colours are A<<24 | R<<16 | G<<8 | B.
struct CostumeDyeingInfo {
    // Opaque red is 0xFFFF0000. The default 0 is black with zero alpha, not opaque black.
    std::uint32_t color = 0;
    std::int32_t price = 0;
    std::uint32_t level_min = 0;
    bool rare = false;
    std::uint32_t item_id = 0;
    std::uint32_t dyeing_id = 0;
};

struct HairDyeingInfo {
    std::uint32_t color = 0;
    std::int32_t price = 0;
    std::uint32_t level_min = 0;
    bool rare = false;
    std::uint16_t hair_id = 0;
    std::uint32_t char_id = 0;
    std::uint32_t dyeing_id = 0;
};

struct HairStyleInfo {
    std::int32_t price = 0;
    bool rare = false;
    std::uint16_t hair_id = 0;
    std::uint32_t char_id = 0;
    std::uint32_t level_min = 0;
};

struct HairInfo {
    std::uint32_t char_id = 0;
    std::uint16_t hair_id = 0;
    std::u16string file_path;
    std::u16string file_name;
    std::u16string icon_name;
    std::int32_t offset_x = 0;
    std::int32_t offset_y = 0;
};

struct RandomPriceConfig {
    std::int32_t costume_dyeing_random_price = 0;
    std::int32_t hair_dyeing_random_price = 0;
    std::int32_t char_hair_style_random_price = 0;
};

struct CashShopInfo {
    std::uint32_t id = 0;
    // A float cannot hold an amount such as 0.99 exactly, so identify a row by id rather than by
    // comparing money. The shop text shows this amount first, then the cash.
    float money = 0.0f;
    std::int32_t cash = 0;
};

struct GoldShopInfo {
    std::uint32_t id = 0;
    float money = 0.0f;
    std::int32_t gold = 0;
};

struct LotteryMachineInfo {
    std::uint32_t id = 0;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::int32_t token = 0;
};

struct LotteryHairInfo {
    std::uint32_t char_id = 0;
    std::uint16_t hair_id = 0;
    std::uint32_t level = 0;
    // A stored 4 means 5 percent and 0 still means 1 percent, so zero does not switch an entry
    // off; that takes a negative value. The default is therefore a drawable entry.
    std::int32_t probability = 0; // percent - 1; negative: never drawn
    std::uint32_t lottery_type = 0;
};

struct LotteryCostumeInfo {
    std::uint32_t item_id = 0;
    std::uint16_t current_lev = 0;
    std::uint16_t count = 0;
    std::uint32_t dyeing_color = 0;
    std::uint32_t level = 0;
    std::int32_t probability = 0; // percent - 1; negative: never drawn
    std::uint32_t lottery_type = 0;
};

struct LotteryEggInfo {
    std::uint32_t ref_pet_id = 0;
    std::uint32_t level = 0;
    std::int32_t probability = 0; // percent - 1; negative: never drawn
    std::uint32_t lottery_type = 0;
};

struct DeckInfo {
    std::uint16_t id = 0;
    // Holds at most 255; a larger count would wrap on assignment.
    std::uint8_t size = 0;
};

struct CultivationInfo {
    std::uint32_t id = 0;
    std::uint32_t item_id = 0;
    std::int32_t upgrade_gold = 0;
    std::int32_t complete_gold = 0;
    // Empty by default and of no fixed length, so check its size before indexing.
    std::vector<std::uint32_t> info;
    std::uint32_t delay = 0;
};

} // namespace Lumra
