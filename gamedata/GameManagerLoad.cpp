// Loading every static table: pass 1 reads the server copy through the user
// connection, pass 2 the game database. Each loader empties its table only
// once its statement is accepted, so a table both passes load ends with the
// game database's rows, even when that table is empty there.

#include "gamedata/GameManager.h"

#include "framework/Log.h"
#include "framework/SQLite.h"
#include "framework/Text.h"
#include "gamedata/ColumnParse.h"
#include "gamedata/RowReader.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace Lumra {

namespace {

constexpr std::size_t kTextUnits = 511; // wide texts of the tables

using Row = cSQL::Row;

bool IsTableName(std::u16string_view name)
{
    if (name.empty()) {
        return false;
    }
    for (char16_t c : name) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

// The loaders of both passes; `game` selects the game database's column set.
struct TableLoaders {
    cGameManager& m;
    cSQL& db;
    bool game;

    std::u16string TextOf(const char* textId) const
    {
        const char16_t* text = m.GetString(ColumnU32(textId));
        return text ? std::u16string(text) : std::u16string();
    }
    // A column that is a text id in the game database and plain text in the server copy.
    std::u16string NameText(const char* column) const { return game ? TextOf(column) : ColumnText(column, kTextUnits); }
    void NameField(char16_t* field, std::size_t capacity, const char* column) const
    {
        if (game) {
            CopyToField(field, capacity, TextOf(column));
        } else {
            ColumnToField(field, capacity, column);
        }
    }

    bool StringTable()
    {
        // The name comes from the language table; only a plain identifier may
        // stand in the statement.
        if (!IsTableName(m.m_stringTableName)) {
            return false;
        }
        const std::u16string sql = u"select id, comment, string from " + m.m_stringTableName + u";";
        return LoadRows(db, sql, m.m_texts, [](StringTableRow& r, Row c) {
            r.id = ColumnU32(c[0]);
            r.comment = ColumnText(c[1], kTextUnits);
            r.string = ColumnText(c[2], kTextUnits);
        });
    }

    bool Item()
    {
        return LoadRows(db,
                        u"select id, code, gold, cash, attribute, name, description, max_level, is_group_item, "
                        u"is_enhancement_item, striking_power_up, defensive_power_up, agility_up, hp_up, mp_up, "
                        u"mating_count_up, satiety, health, limited_level, jewel_num, is_available_item from item;",
                        m.m_items, [this](ItemInfo& r, Row c) {
                            r.id = ColumnU32(c[0]);
                            r.code = ColumnU32(c[1]);
                            r.gold = ColumnI32(c[2]);
                            r.cash = ColumnI32(c[3]);
                            r.attribute = ColumnU32(c[4]);
                            NameField(r.name, ItemInfo::kNameSize, c[5]);
                            NameField(r.description, ItemInfo::kDescriptionSize, c[6]);
                            r.max_level = static_cast<std::uint16_t>(ColumnU32(c[7]));
                            r.is_group_item = ColumnBool(c[8]);
                            r.is_enhancement_item = ColumnBool(c[9]);
                            r.striking_power_up = ColumnI32(c[10]);
                            r.defensive_power_up = ColumnI32(c[11]);
                            r.agility_up = ColumnI32(c[12]);
                            r.hp_up = ColumnI32(c[13]);
                            r.mp_up = ColumnI32(c[14]);
                            r.mating_count_up = static_cast<std::int16_t>(ColumnI32(c[15]));
                            r.satiety = ColumnI32(c[16]);
                            r.health = ColumnU32(c[17]);
                            r.limited_level = static_cast<std::int16_t>(ColumnI32(c[18]));
                            r.jewel_num = static_cast<std::uint8_t>(ColumnI32(c[19]));
                            r.is_available_item = ColumnBool(c[20]);
                        });
    }

    bool Costume()
    {
        const std::u16string_view sql =
            game ? u"select item_id, costume_attr, influence_attr, offset_x, offset_y, layer, dyeing, img_file_name, "
                   u"icon_file_name, dye_file_name from costume_item;"
                 : u"select item_id, costume_attribute, influence_attribute, offset_x, offset_y, layer, enable_dyeing "
                   u"from costume_info;";
        return LoadRows(db, sql, m.m_costumes, [this](CostumeItemInfo& r, Row c) {
            r.item_id = ColumnU32(c[0]);
            r.costume_attribute = ColumnU32(c[1]);
            r.influence_attribute = ColumnU32(c[2]);
            r.offset_x = ColumnI32(c[3]);
            r.offset_y = ColumnI32(c[4]);
            r.layer = static_cast<std::uint16_t>(ColumnU32(c[5]));
            r.enable_dyeing = ColumnBool(c[6]);
            if (game) {
                ColumnToField(r.img_file_name, CostumeItemInfo::kFileUnits, c[7]);
                ColumnToField(r.icon_file_name, CostumeItemInfo::kFileUnits, c[8]);
                ColumnToField(r.dye_file_name, CostumeItemInfo::kFileUnits, c[9]);
            }
        });
    }

    bool Region()
    {
        const std::u16string_view sql =
            game ? u"select id, enable_collection_mode, enable_freedom_mode, enable_battle_mode, "
                   u"enable_exploration_mode, min_level, max_level, adv_info_filename, battle_info_filename, adv_name, "
                   u"btn_name from region_info;"
                 : u"select id, enable_collection_mode, enable_freedom_mode, enable_battle_mode, "
                   u"enable_exploration_mode, min_level, max_level from region_info;";
        return LoadRows(db, sql, m.m_regions, [this](RegionInfo& r, Row c) {
            r.id = static_cast<std::uint16_t>(ColumnU32(c[0]));
            r.enable_collection_mode = ColumnU32(c[1]) != 0;
            r.enable_freedom_mode = ColumnU32(c[2]) != 0;
            r.enable_battle_mode = ColumnU32(c[3]) != 0;
            r.enable_exploration_mode = ColumnU32(c[4]) != 0;
            r.min_level = static_cast<std::int16_t>(ColumnI32(c[5]));
            r.max_level = static_cast<std::int16_t>(ColumnI32(c[6]));
            if (game) {
                r.adv_info_filename = ColumnText(c[7], kTextUnits);
                r.battle_info_filename = ColumnText(c[8], kTextUnits);
                r.adv_name = TextOf(c[9]);
                r.btn_name = ColumnText(c[10], kTextUnits);
            }
        });
    }

    bool Skill()
    {
        const std::u16string_view sql =
            game ? u"select id, type, usage, damage, cool_time, available, single, effect_id, icon_path, skill_name, "
                   u"skill_desc, style from skill_info_of_skill_db;"
                 : u"select id, type, skill_usage, damage, cool_time, available, single, effect_id, icon_path, "
                   u"skill_name, skill_desc, style from skill_info_of_skill_db;";
        return LoadRows(db, sql, m.m_skills, [this](SkillInfo& r, Row c) {
            r.id = ColumnU32(c[0]);
            r.type = ColumnU32(c[1]);
            r.usage = ColumnI32(c[2]);
            r.damage = ColumnI32(c[3]);
            r.cool_time = ColumnU32(c[4]);
            r.available = ColumnBool(c[5]);
            r.single = ColumnBool(c[6]);
            r.effect_id = ColumnU32(c[7]);
            r.icon_path = ColumnText(c[8], kTextUnits);
            r.skill_name = NameText(c[9]);
            r.skill_desc = NameText(c[10]);
            r.style = static_cast<std::uint8_t>(ColumnU32(c[11]));
        });
    }

    bool ItemIcon()
    {
        return LoadRows(db, u"select filename, main_attribute, sub_attribute from item_icon_info;", m.m_itemIcons,
                        [](ItemIconInfo& r, Row c) {
                            r.filename = ColumnText(c[0], kTextUnits);
                            r.main_attribute = ColumnU32(c[1]);
                            r.sub_attribute = ColumnU32(c[2]);
                        });
    }

    bool ItemIconFiles()
    {
        return LoadRows(db, u"select item_id, filename from item_icon_file;", m.m_itemIconFiles,
                        [](ItemIconFile& r, Row c) {
                            r.item_id = ColumnU32(c[0]);
                            r.filename = ColumnText(c[1], kTextUnits);
                        });
    }

    bool Habitat()
    {
        const std::u16string_view sql =
            game ? u"select id, mating_delay, gold, cash, slot_size, max_size, addition_gold, addition_cash, "
                   u"addition_space_unit, habitat_name, sky_obj_filename, terrain_obj_filename from dragon_habitat;"
                 : u"select id, mating_delay, gold, cash, slot_size, max_size, addition_gold, addition_cash, "
                   u"addition_space_unit from dragon_habitat;";
        return LoadRows(db, sql, m.m_habitats, [this](HabitatInfo& r, Row c) {
            r.id = ColumnU32(c[0]);
            r.mating_delay = ColumnU32(c[1]);
            r.gold = ColumnI32(c[2]);
            r.cash = ColumnI32(c[3]);
            r.slot_size = ColumnU32(c[4]);
            r.max_size = ColumnU32(c[5]);
            r.addition_gold = ColumnI32(c[6]);
            r.addition_cash = ColumnI32(c[7]);
            r.addition_space_unit = ColumnU32(c[8]);
            if (game) {
                r.habitat_name = ColumnText(c[9], kTextUnits);
                r.sky_obj_filename = ColumnText(c[10], kTextUnits);
                r.terrain_obj_filename = ColumnText(c[11], kTextUnits);
            }
        });
    }

    bool Nurturing()
    {
        return LoadRows(db, u"select hunger, stress, cleanliness, loyalty from dragon_nurturing_elements;",
                        m.m_nurturing, [](NurturingElements& r, Row c) {
                            r.hunger = static_cast<std::int16_t>(ColumnI32(c[0]));
                            r.stress = static_cast<std::int16_t>(ColumnI32(c[1]));
                            r.cleanliness = static_cast<std::int16_t>(ColumnI32(c[2]));
                            r.loyalty = static_cast<std::int16_t>(ColumnI32(c[3]));
                        });
    }

    bool SkillEffect()
    {
        return LoadRows(db, u"select file_name, sound_name, type from skill_effect_info ORDER BY id ASC;",
                        m.m_skillEffects, [](SkillEffectInfo& r, Row c) {
                            r.file_name = ColumnText(c[0], kTextUnits);
                            r.sound_name = ColumnText(c[1], kTextUnits);
                            r.type = static_cast<std::uint8_t>(ColumnI32(c[2]));
                        });
    }

    bool Health()
    {
        return LoadRows(db, u"select attr, name, cure_time from health_info;", m.m_health,
                        [this](HealthInfo& r, Row c) {
                            r.attr = ColumnU32(c[0]);
                            r.name = TextOf(c[1]); // a text id in both files
                            r.cure_time = ColumnU32(c[2]);
                        });
    }

    bool FoodObj()
    {
        return LoadRows(db, u"select item_id, file_name from food_obj;", m.m_foodObjects, [](FoodObjInfo& r, Row c) {
            r.item_id = ColumnU32(c[0]);
            r.file_name = ColumnText(c[1], kTextUnits);
        });
    }

    bool Making()
    {
        if (!LoadRows(db, u"select item_id, price, making_time, level_min from making_item_info;", m.m_makingItems,
                      [](MakingItemInfo& r, Row c) {
                          r.item_id = ColumnU32(c[0]);
                          r.price = ColumnI32(c[1]);
                          r.making_time = ColumnU32(c[2]);
                          r.level_min = ColumnU32(c[3]);
                      })) {
            return false;
        }
        return ForEachRow(db, u"select item_id, ingredient_item_id, number_of_required from making_ingredient_items;",
                          [this](Row c) {
                              const std::uint32_t itemId = ColumnU32(c[0]);
                              for (MakingItemInfo& item : m.m_makingItems) {
                                  if (item.item_id == itemId) {
                                      item.ingredients.push_back({ColumnU32(c[1]), ColumnU32(c[2])});
                                      break;
                                  }
                              }
                          });
    }

    bool OrderItems()
    {
        return LoadRows(db, u"select order_sheet_id, order_item_id from order_item_set;", m.m_orderItemSets,
                        [](OrderItemSet& r, Row c) {
                            r.order_sheet_id = ColumnU32(c[0]);
                            r.order_item_id = ColumnU32(c[1]);
                        });
    }

    bool Character()
    {
        const std::u16string_view sql =
            game ? u"select id, name, file_name from character_info;" : u"select id, name from character_info;";
        return LoadRows(db, sql, m.m_characters, [this](CharacterInfo& r, Row c) {
            r.id = ColumnU32(c[0]);
            r.name = NameText(c[1]);
            if (game) {
                r.file_name = ColumnText(c[2], kTextUnits);
            }
        });
    }

    bool Hair()
    {
        return LoadRows(db,
                        u"select char_id, hair_id, file_path, file_name, icon_name, offset_x, offset_y from hair_info;",
                        m.m_hair, [](HairInfo& r, Row c) {
                            r.char_id = ColumnU32(c[0]);
                            r.hair_id = static_cast<std::uint16_t>(ColumnU32(c[1]));
                            r.file_path = ColumnText(c[2], kTextUnits);
                            r.file_name = ColumnText(c[3], kTextUnits);
                            r.icon_name = ColumnText(c[4], kTextUnits);
                            r.offset_x = ColumnI32(c[5]);
                            r.offset_y = ColumnI32(c[6]);
                        });
    }

    bool RegionItems(std::u16string_view sql, std::vector<RegionItemRate>& table)
    {
        return LoadRows(db, sql, table, [](RegionItemRate& r, Row c) {
            r.region_id = static_cast<std::uint16_t>(ColumnU32(c[0]));
            r.item_id = ColumnU32(c[1]);
            r.item_percentage = static_cast<std::int16_t>(ColumnI32(c[2]));
        });
    }

    bool RegionExp()
    {
        return LoadRows(db, u"select region_id, normal_exp, weighted_value from free_activities_region_exp_list;",
                        m.m_freeActivityExp, [](RegionExpInfo& r, Row c) {
                            r.region_id = static_cast<std::uint16_t>(ColumnU32(c[0]));
                            r.normal_exp = ColumnU32(c[1]);
                            r.weighted_value = ColumnU32(c[2]);
                        });
    }

    bool CostumeDyeing()
    {
        return LoadRows(db,
                        u"select item_id, dyeing_id, rare, color_r, color_g, color_b, color_a, price, level_min from "
                        u"costume_dyeing_info;",
                        m.m_costumeDyeing, [](CostumeDyeingInfo& r, Row c) {
                            r.item_id = ColumnU32(c[0]);
                            r.dyeing_id = ColumnU32(c[1]);
                            r.rare = ColumnBool(c[2]);
                            r.color = PackColour(c[3], c[4], c[5], c[6]);
                            r.price = ColumnI32(c[7]);
                            r.level_min = ColumnU32(c[8]);
                        });
    }

    bool HairDyeing()
    {
        return LoadRows(db,
                        u"select char_id, hair_id, dyeing_id, rare, color_r, color_g, color_b, color_a, price, "
                        u"level_min from hair_dyeing_info;",
                        m.m_hairDyeing, [](HairDyeingInfo& r, Row c) {
                            r.char_id = ColumnU32(c[0]);
                            r.hair_id = static_cast<std::uint16_t>(ColumnU32(c[1]));
                            r.dyeing_id = ColumnU32(c[2]);
                            r.rare = ColumnBool(c[3]);
                            r.color = PackColour(c[4], c[5], c[6], c[7]);
                            r.price = ColumnI32(c[8]);
                            r.level_min = ColumnU32(c[9]);
                        });
    }

    bool HairStyle()
    {
        return LoadRows(db, u"select char_id, hair_id, rare, price, level_min from char_hair_style_info;",
                        m.m_hairStyles, [](HairStyleInfo& r, Row c) {
                            r.char_id = ColumnU32(c[0]);
                            r.hair_id = static_cast<std::uint16_t>(ColumnU32(c[1]));
                            r.rare = ColumnBool(c[2]);
                            r.price = ColumnI32(c[3]);
                            r.level_min = ColumnU32(c[4]);
                        });
    }

    bool RandomPrice()
    {
        // One record, written by every row: the last row wins, none keeps it.
        return ForEachRow(db,
                          u"select costume_dyeing_random_price, hair_dyeing_random_price, "
                          u"char_hair_style_random_price from random_price_cfg;",
                          [this](Row c) {
                              m.m_randomPrices.costume_dyeing_random_price = ColumnI32(c[0]);
                              m.m_randomPrices.hair_dyeing_random_price = ColumnI32(c[1]);
                              m.m_randomPrices.char_hair_style_random_price = ColumnI32(c[2]);
                          });
    }

    bool AssistantLevels()
    {
        return LoadRows(db,
                        u"select level, hp, mp, striking_power, defensive_power, agility, ability_point from "
                        u"assistant_level_stat_table;",
                        m.m_assistantLevels, [](AssistantLevelStat& r, Row c) {
                            r.level = ColumnU32(c[0]);
                            r.hp = ColumnI32(c[1]);
                            r.mp = ColumnI32(c[2]);
                            r.striking_power = ColumnI32(c[3]);
                            r.defensive_power = ColumnI32(c[4]);
                            r.agility = ColumnI32(c[5]);
                            r.ability_point = ColumnI32(c[6]);
                        });
    }

    bool PetStats()
    {
        return LoadRows(db,
                        u"select type, hp, mp, striking_power, defensive_power, agility, ability_point from "
                        u"pet_stat_table;",
                        m.m_petStats, [](PetStatInfo& r, Row c) {
                            r.type = static_cast<std::uint16_t>(ColumnU32(c[0]));
                            r.hp = ColumnI32(c[1]);
                            r.mp = ColumnI32(c[2]);
                            r.striking_power = ColumnI32(c[3]);
                            r.defensive_power = ColumnI32(c[4]);
                            r.agility = ColumnI32(c[5]);
                            r.ability_point = ColumnI32(c[6]);
                        });
    }

    bool Pets()
    {
        // The species' genetics columns are read per type when asked for.
        return LoadRows(db,
                        u"select type, name, level, special_mating_gold, special_mating_cash, normal_mating_gold, "
                        u"normal_mating_cash, mating_count, cost, attribute from pet_info;",
                        m.m_pets, [this](std::unique_ptr<PetInfo>& slot, Row c) {
                            slot = std::make_unique<PetInfo>();
                            PetInfo& r = *slot;
                            r.type = static_cast<std::uint16_t>(ColumnU32(c[0]));
                            r.name = TextOf(c[1]);
                            r.level = ColumnU32(c[2]);
                            r.special_mating_gold = ColumnI32(c[3]);
                            r.special_mating_cash = ColumnI32(c[4]);
                            r.normal_mating_gold = ColumnI32(c[5]);
                            r.normal_mating_cash = ColumnI32(c[6]);
                            r.mating_count = static_cast<std::uint16_t>(ColumnI32(c[7]));
                            r.cost = static_cast<std::uint16_t>(ColumnI32(c[8]));
                            r.attribute = static_cast<std::int8_t>(ColumnI32(c[9]));
                        });
    }

    bool CashShop()
    {
        return LoadRows(db, u"select id, money, cash from cash_shop;", m.m_cashShop, [](CashShopInfo& r, Row c) {
            r.id = ColumnU32(c[0]);
            r.money = ColumnF32(c[1]);
            r.cash = ColumnI32(c[2]);
        });
    }

    bool GoldShop()
    {
        return LoadRows(db, u"select id, money, gold from gold_shop;", m.m_goldShop, [](GoldShopInfo& r, Row c) {
            r.id = ColumnU32(c[0]);
            r.money = ColumnF32(c[1]);
            r.gold = ColumnI32(c[2]);
        });
    }

    bool LotteryMachine()
    {
        return LoadRows(db, u"select id, gold, cash, token from lottery_machine_info;", m.m_lotteryMachines,
                        [](LotteryMachineInfo& r, Row c) {
                            r.id = ColumnU32(c[0]);
                            r.gold = ColumnI32(c[1]);
                            r.cash = ColumnI32(c[2]);
                            r.token = ColumnI32(c[3]);
                        });
    }

    bool LotteryHair()
    {
        return LoadRows(db, u"select char_id, hair_id, level, probability, lottery_type from lottery_hair_list;",
                        m.m_lotteryHair, [](LotteryHairInfo& r, Row c) {
                            r.char_id = ColumnU32(c[0]);
                            r.hair_id = static_cast<std::uint16_t>(ColumnU32(c[1]));
                            r.level = ColumnU32(c[2]);
                            r.probability = ColumnI32(c[3]);
                            r.lottery_type = ColumnU32(c[4]);
                        });
    }

    bool LotteryCostume()
    {
        return LoadRows(db,
                        u"select item_id, current_lev, count, dyeing_color, level, probability, lottery_type from "
                        u"lottery_costume_list;",
                        m.m_lotteryCostumes, [](LotteryCostumeInfo& r, Row c) {
                            r.item_id = ColumnU32(c[0]);
                            r.current_lev = static_cast<std::uint16_t>(ColumnU32(c[1]));
                            r.count = static_cast<std::uint16_t>(ColumnU32(c[2]));
                            r.dyeing_color = ColumnU32(c[3]);
                            r.level = ColumnU32(c[4]);
                            r.probability = ColumnI32(c[5]);
                            r.lottery_type = ColumnU32(c[6]);
                        });
    }

    bool LotteryEgg()
    {
        return LoadRows(db, u"select ref_pet_id, level, probability, lottery_type from lottery_egg_list;",
                        m.m_lotteryEggs, [](LotteryEggInfo& r, Row c) {
                            r.ref_pet_id = ColumnU32(c[0]);
                            r.level = ColumnU32(c[1]);
                            r.probability = ColumnI32(c[2]);
                            r.lottery_type = ColumnU32(c[3]);
                        });
    }

    bool Deck()
    {
        return LoadRows(db, u"select id, size from deck_info;", m.m_decks, [](DeckInfo& r, Row c) {
            r.id = static_cast<std::uint16_t>(ColumnU32(c[0]));
            r.size = static_cast<std::uint8_t>(ColumnU32(c[1]));
        });
    }

    bool Cultivation()
    {
        return LoadRows(db, u"select id, item_id, upgrade_gold, complete_gold, delay, info from cultivation_list;",
                        m.m_cultivation, [](CultivationInfo& r, Row c) {
                            r.id = ColumnU32(c[0]);
                            r.item_id = ColumnU32(c[1]);
                            r.upgrade_gold = ColumnI32(c[2]);
                            r.complete_gold = ColumnI32(c[3]);
                            r.delay = ColumnU32(c[4]);
                            r.info = ColumnU32List(c[5]);
                        });
    }

    bool Mailbox()
    {
        bool first = true;
        return ForEachRow(db, u"select minute_to_keep, viewing_period from mailbox_info;", [&](Row c) {
            if (first) {
                m.m_mailbox.minute_to_keep = ColumnI32(c[0]);
                m.m_mailbox.viewing_period = ColumnI32(c[1]);
                first = false;
            }
        });
    }

    bool Monsters();
};

bool TableLoaders::Monsters()
{
    const bool read =
        LoadRows(db,
                 u"select id, refer_pet_id, max_hp, max_mp, exp, striking_power, defensive_power, agility, min_level, "
                 u"max_level, item_list, item_drop_rate, skill_list, region_list, emergence_rate, gold, cash from "
                 u"monster_info;",
                 m.m_monsters, [](std::unique_ptr<MonsterInfo>& slot, Row c) {
                     slot = std::make_unique<MonsterInfo>();
                     MonsterInfo& r = *slot;
                     r.id = ColumnU32(c[0]);
                     r.refer_pet_id = ColumnU32(c[1]);
                     r.exp = ColumnU32(c[4]);
                     r.min_level = ColumnU32(c[8]);
                     r.max_level = ColumnU32(c[9]);
                     r.gold = ColumnI32(c[15]);
                     r.cash = ColumnI32(c[16]);
                     DragonStatus& s = r.status;
                     s.current_hp = s.max_hp = s.pure_max_hp = ColumnI32(c[2]);
                     s.current_mp = s.max_mp = s.pure_max_mp = ColumnI32(c[3]);
                     s.level = r.min_level;
                     s.striking_power = s.pure_striking_power = ColumnU32(c[5]);
                     s.defensive_power = s.pure_defensive_power = ColumnU32(c[6]);
                     s.agility = s.pure_agility = ColumnU32(c[7]);

                     // Paired lists pair up to the shorter one.
                     const std::vector<std::uint32_t> itemIds = ColumnU32List(c[10]);
                     const std::vector<std::int32_t> dropRates = ColumnI32List(c[11]);
                     for (std::size_t n = 0; n < itemIds.size() && n < dropRates.size(); ++n) {
                         r.drops.push_back({dropRates[n], itemIds[n]});
                     }
                     for (std::uint32_t skillId : ColumnU32List(c[12])) {
                         r.skill_levels.push_back({skillId, 1});
                     }
                     const std::vector<std::uint32_t> regionIds = ColumnU32List(c[13]);
                     const std::vector<std::int32_t> regionRates = ColumnI32List(c[14]);
                     for (std::size_t n = 0; n < regionIds.size() && n < regionRates.size(); ++n) {
                         r.regions.push_back({regionRates[n], static_cast<std::uint16_t>(regionIds[n])});
                     }
                 });
    if (!read) {
        return false;
    }
    // Name and element come from the species of the monster's reference pet.
    for (const std::unique_ptr<MonsterInfo>& monster : m.m_monsters) {
        std::uint16_t type = 0;
        bool found = false;
        const std::u16string sql =
            u"select type from reference_pet_list where id = " + ToU16(monster->refer_pet_id) + u";";
        if (!ForEachRow(db, sql,
                        [&](Row c) {
                            if (!found) {
                                type = static_cast<std::uint16_t>(ColumnU32(c[0]));
                                found = true;
                            }
                        }) ||
            !found) {
            return false;
        }
        const PetInfo* pet = m.FindPetInfo(type);
        if (!pet) {
            return false;
        }
        monster->name = pet->name;
        monster->attribute = static_cast<std::uint32_t>(pet->attribute);
    }
    return true;
}

namespace {

// One loader with the table (or tables) it reads, for the log line that says
// which one stopped the start-up.
struct TableStep {
    const char* table;
    std::function<bool()> load;
};

bool RunSteps(const char* pass, const char* source, std::initializer_list<TableStep> steps)
{
    for (const TableStep& step : steps) {
        if (!step.load()) {
            GetLog()->Write(kLogFail, u"cGameManager::%s, table %s of the %s cannot be loaded", pass, step.table,
                            source);
            return false;
        }
    }
    return true;
}

} // namespace

bool cGameManager::LoadPass1(cSQL& db)
{
    TableLoaders l{*this, db, false};
    const std::string texts = ToUtf8(m_stringTableName);
    return RunSteps(
        "LoadPass1", "server copy (DB/server.db)",
        {{texts.c_str(), [&] { return l.StringTable(); }},
         {"item", [&] { return l.Item(); }},
         {"costume_info", [&] { return l.Costume(); }},
         {"region_info", [&] { return l.Region(); }},
         {"skill_info_of_skill_db", [&] { return l.Skill(); }},
         {"dragon_habitat", [&] { return l.Habitat(); }},
         {"dragon_nurturing_elements", [&] { return l.Nurturing(); }},
         {"health_info", [&] { return l.Health(); }},
         {"making_item_info, making_ingredient_items", [&] { return l.Making(); }},
         {"character_info", [&] { return l.Character(); }},
         {"gather_region_item_list",
          [&] {
              return l.RegionItems(u"select region_id, item_id, item_percentage from gather_region_item_list;",
                                   m_gatherItemRates);
          }},
         {"free_activities_region_item_list",
          [&] {
              return l.RegionItems(u"select region_id, item_id, item_percentage from free_activities_region_item_list;",
                                   m_freeActivityItemRates);
          }},
         {"free_activities_region_exp_list", [&] { return l.RegionExp(); }},
         {"costume_dyeing_info", [&] { return l.CostumeDyeing(); }},
         {"hair_dyeing_info", [&] { return l.HairDyeing(); }},
         {"char_hair_style_info", [&] { return l.HairStyle(); }},
         {"random_price_cfg", [&] { return l.RandomPrice(); }},
         {"assistant_level_stat_table", [&] { return l.AssistantLevels(); }},
         {"pet_stat_table", [&] { return l.PetStats(); }},
         {"pet_info", [&] { return l.Pets(); }},
         {"cash_shop", [&] { return l.CashShop(); }},
         {"gold_shop", [&] { return l.GoldShop(); }},
         {"lottery_machine_info", [&] { return l.LotteryMachine(); }},
         {"lottery_hair_list", [&] { return l.LotteryHair(); }},
         {"lottery_costume_list", [&] { return l.LotteryCostume(); }},
         {"lottery_egg_list", [&] { return l.LotteryEgg(); }},
         {"deck_info", [&] { return l.Deck(); }},
         {"monster_info, reference_pet_list", [&] { return l.Monsters(); }},
         {"cultivation_list", [&] { return l.Cultivation(); }},
         {"mailbox_info", [&] { return l.Mailbox(); }}});
}

bool cGameManager::LoadPass2(cSQL& db)
{
    TableLoaders l{*this, db, true};
    const std::string texts = ToUtf8(m_stringTableName);
    return RunSteps("LoadPass2", "game database (DB/brisale.db)",
                    {{texts.c_str(), [&] { return l.StringTable(); }},
                     {"item", [&] { return l.Item(); }},
                     {"costume_item", [&] { return l.Costume(); }},
                     {"region_info", [&] { return l.Region(); }},
                     {"skill_info_of_skill_db", [&] { return l.Skill(); }},
                     {"item_icon_info", [&] { return l.ItemIcon(); }},
                     {"item_icon_file", [&] { return l.ItemIconFiles(); }},
                     {"dragon_habitat", [&] { return l.Habitat(); }},
                     {"dragon_nurturing_elements", [&] { return l.Nurturing(); }},
                     {"skill_effect_info", [&] { return l.SkillEffect(); }},
                     {"health_info", [&] { return l.Health(); }},
                     {"food_obj", [&] { return l.FoodObj(); }},
                     {"making_item_info, making_ingredient_items", [&] { return l.Making(); }},
                     {"character_info", [&] { return l.Character(); }},
                     {"hair_info", [&] { return l.Hair(); }},
                     {"costume_dyeing_info", [&] { return l.CostumeDyeing(); }},
                     {"hair_dyeing_info", [&] { return l.HairDyeing(); }},
                     {"char_hair_style_info", [&] { return l.HairStyle(); }},
                     {"random_price_cfg", [&] { return l.RandomPrice(); }},
                     {"order_item_set", [&] { return l.OrderItems(); }},
                     {"assistant_level_stat_table", [&] { return l.AssistantLevels(); }},
                     {"pet_stat_table", [&] { return l.PetStats(); }},
                     {"pet_info", [&] { return l.Pets(); }},
                     {"cash_shop", [&] { return l.CashShop(); }},
                     {"gold_shop", [&] { return l.GoldShop(); }},
                     {"lottery_machine_info", [&] { return l.LotteryMachine(); }},
                     {"deck_info", [&] { return l.Deck(); }},
                     {"cultivation_list", [&] { return l.Cultivation(); }}});
}

} // namespace Lumra
