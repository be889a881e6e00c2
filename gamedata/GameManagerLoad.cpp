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
#include <type_traits>
#include <vector>

namespace Lumra {

namespace {

// Turns the rows of two SQLite databases into the records held by cGameManager. LoadPass1 and
// LoadPass2 each build a TableLoaders around one connection and hand RunSteps an ordered list of
// steps, which stops at the first one that fails. Most loaders pair a select with a small lambda,
// and cLoadColumns walks the row from left to right, so the order of the selected columns and the
// order of the fields must match exactly. The order of the steps matters too: the string table
// comes before the loaders that turn text ids into names, and the pets come before the monsters,
// which look up their species.
constexpr std::size_t kTextUnits = 511; // wide texts of the tables

using Row = cSQL::Row;

// Reads a row's columns in their order, each as the field it fills says:
// unsigned numbers through ColumnU32 and signed ones through ColumnI32 (both
// cut to the field's width), flags as a non-zero signed number, wide texts up
// to kTextUnits, and comma lists.
class cLoadColumns {
public:
    // One reader serves one row: its position starts at column 0 and only moves forward.
    explicit cLoadColumns(Row row) : m_row(row) {}

    // Hands out the raw text of the next column and steps past it. The position is not checked
    // against the width of the row, so a loader may take no more columns than its select names.
    const char* Next() { return m_row[m_next++]; }

    // The fold over the comma operator runs Take strictly from left to right, so the first
    // argument gets the next column, the second the one after it, and so on. Returning the reader
    // lets calls be chained.
    template <typename... T> cLoadColumns& operator()(T&... fields)
    {
        (Take(fields), ...);
        return *this;
    }
    // A column read as `Parsed` and kept in a field of another type.
    template <typename Parsed, typename T> cLoadColumns& As(T& field)
    {
        // The value passes through two conversions: the text is cut to `Parsed`, then cast to the
        // field's type. With a bool field and an unsigned `Parsed`, a column holding 2 becomes
        // true. Enum fields need this way in, because Take accepts no enum.
        Parsed value{};
        Take(value);
        field = static_cast<T>(value);
        return *this;
    }
    // Four byte columns: red, green, blue, alpha.
    cLoadColumns& Colour(std::uint32_t& field)
    {
        // The first three channels are fetched in statements of their own because C++ does not fix
        // the order in which arguments are evaluated. With several Next() calls inside one
        // argument list, the channels could be swapped.
        const char* r = Next();
        const char* g = Next();
        const char* b = Next();
        field = PackColour(r, g, b, Next());
        return *this;
    }

private:
    // Chooses the parser from the field's type at compile time, so changing a field's type in its
    // record also changes how its column is read.
    template <typename T> void Take(T& field)
    {
        const char* text = Next();
        // bool has to be tested before the unsigned branch: the language counts it as an unsigned
        // type, so it would otherwise be read as a number.
        if constexpr (std::is_same_v<T, bool>) {
            field = ColumnBool(text);
        } else if constexpr (std::is_same_v<T, float>) {
            field = ColumnF32(text);
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            field = ColumnText(text, kTextUnits);
        } else if constexpr (std::is_same_v<T, std::vector<std::uint32_t>>) {
            field = ColumnU32List(text);
        } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
            field = ColumnI32List(text);
        } else if constexpr (std::is_unsigned_v<T>) {
            // The cast keeps only the low bits that fit: a column value of 300 ends as 44 in an
            // 8-bit field.
            field = static_cast<T>(ColumnU32(text));
        } else {
            // Stops the build for a field type that none of the branches can fill, such as an enum
            // or a pointer.
            static_assert(std::is_signed_v<T>, "a column fills a number, a flag, a text or an id list");
            field = static_cast<T>(ColumnI32(text));
        }
    }

    Row m_row;
    // Index of the column the next read takes; both Next() and Take move it.
    std::size_t m_next = 0;
};

// Accepts ASCII letters, digits and underscores only, so a name that passes cannot hold a space,
// quote or semicolon that would end or extend the statement: `text_2` passes, `text 2` does not.
bool IsTableName(std::u16string_view name)
{
    // An empty name has no character for the loop to refuse, so it is turned away here.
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
    // The manager and the connection are held by reference and must outlive the loaders. The
    // loaders write straight into the manager's tables.
    cGameManager& m;
    cSQL& db;
    bool game;

    // Turns a text id column into its text through the manager. An id without a text gives an
    // empty string and not a failure, so a missing translation does not stop the load.
    std::u16string TextOf(const char* textId) const
    {
        const char16_t* text = m.GetString(ColumnU32(textId));
        return text ? std::u16string(text) : std::u16string();
    }
    // A column that is a text id in the game database and plain text in the server copy.
    std::u16string NameText(const char* column) const { return game ? TextOf(column) : ColumnText(column, kTextUnits); }
    // Does for fixed-size character arrays what NameText does for strings; `capacity` is the size
    // of the array behind `field`, which the pointer itself no longer tells.
    void NameField(char16_t* field, std::size_t capacity, const char* column) const
    {
        if (game) {
            CopyToField(field, capacity, TextOf(column));
        } else {
            ColumnToField(field, capacity, column);
        }
    }

    // Runs a select and fills a fresh record from each row through its columns.
    template <typename Table, typename Fill> bool Load(std::u16string_view sql, Table& table, Fill fill)
    {
        return LoadRows(db, sql, table, [&fill](auto& record, Row row) {
            // A new reader for each row puts the position back to column 0.
            cLoadColumns c(row);
            fill(record, c);
        });
    }

    // The game database's statement or the server copy's: they name some
    // columns apart, and only the game database holds the client's files.
    template <typename Table, typename Fill>
    bool Load(std::u16string_view gameSql, std::u16string_view serverSql, Table& table, Fill fill)
    {
        // Only the statement is chosen here. Where the two statements differ in their number of
        // columns, the fill must test `game` itself so that it reads no more than was selected.
        return Load(game ? gameSql : serverSql, table, fill);
    }

    // Must run before any loader that uses TextOf. A refused name returns before Load is reached,
    // so the texts already held stay as they are.
    bool StringTable()
    {
        // The name comes from the language table; only a plain identifier may
        // stand in the statement.
        if (!IsTableName(m.m_stringTableName)) {
            return false;
        }
        // SQL parameters can stand for values but not for table names, so the name has to be
        // joined into the text; that is why it is checked first.
        const std::u16string sql = u"select id, comment, string from " + m.m_stringTableName + u";";
        return Load(sql, m.m_texts, [](StringTableRow& r, cLoadColumns& c) { c(r.id, r.comment, r.string); });
    }

    // Both passes run the same statement, but `name` and `description` are text ids in one
    // database and plain text in the other. NameField settles that, and the columns around them
    // are read alike.
    bool Item()
    {
        return Load(u"select id, code, gold, cash, attribute, name, description, max_level, is_group_item, "
                    u"is_enhancement_item, striking_power_up, defensive_power_up, agility_up, hp_up, mp_up, "
                    u"mating_count_up, satiety, health, limited_level, jewel_num, is_available_item from item;",
                    m.m_items, [this](ItemInfo& r, cLoadColumns& c) {
                        c(r.id, r.code, r.gold, r.cash, r.attribute);
                        // These two take columns 5 and 6, counted from 0, between the two plain
                        // runs. Moving either call would shift every field after it.
                        NameField(r.name, ItemInfo::kNameSize, c.Next());
                        NameField(r.description, ItemInfo::kDescriptionSize, c.Next());
                        c(r.max_level, r.is_group_item, r.is_enhancement_item, r.striking_power_up,
                          r.defensive_power_up, r.agility_up, r.hp_up, r.mp_up, r.mating_count_up, r.satiety, r.health,
                          r.limited_level);
                        // `As` returns the reader, so the second pair of parentheses is an
                        // ordinary call that reads the last column, is_available_item.
                        c.As<std::int32_t>(r.jewel_num)(r.is_available_item);
                    });
    }

    // The two databases keep costumes in tables with different names and partly different column
    // names. The first seven columns agree in meaning and order, so one call fills them in both
    // passes.
    bool Costume()
    {
        return Load(u"select item_id, costume_attr, influence_attr, offset_x, offset_y, layer, dyeing, img_file_name, "
                    u"icon_file_name, dye_file_name from costume_item;",
                    u"select item_id, costume_attribute, influence_attribute, offset_x, offset_y, layer, enable_dyeing "
                    u"from costume_info;",
                    m.m_costumes, [this](CostumeItemInfo& r, cLoadColumns& c) {
                        c(r.item_id, r.costume_attribute, r.influence_attribute, r.offset_x, r.offset_y, r.layer,
                          r.enable_dyeing);
                        // The server copy's select ends after seven columns; reading file names
                        // there would run past the end of the row.
                        if (game) {
                            // The order of this list has to follow the last three columns of the
                            // game database's select: image, icon, dye.
                            for (char16_t* file : {r.img_file_name, r.icon_file_name, r.dye_file_name}) {
                                ColumnToField(file, CostumeItemInfo::kFileUnits, c.Next());
                            }
                        }
                    });
    }

    bool Region()
    {
        return Load(
            u"select id, enable_collection_mode, enable_freedom_mode, enable_battle_mode, "
            u"enable_exploration_mode, min_level, max_level, adv_info_filename, battle_info_filename, adv_name, "
            u"btn_name from region_info;",
            u"select id, enable_collection_mode, enable_freedom_mode, enable_battle_mode, "
            u"enable_exploration_mode, min_level, max_level from region_info;",
            m.m_regions, [this](RegionInfo& r, cLoadColumns& c) {
                c(r.id);
                // Goes through the flags by address in the order of the select. Each is read as an
                // unsigned number and then cast, so any value other than 0 switches the mode on.
                for (bool* mode : {&r.enable_collection_mode, &r.enable_freedom_mode, &r.enable_battle_mode,
                                   &r.enable_exploration_mode}) {
                    c.As<std::uint32_t>(*mode);
                }
                // Each limit is cut to a signed 16-bit value before it reaches its field: 70000
                // becomes 4464.
                c.As<std::int16_t>(r.min_level).As<std::int16_t>(r.max_level);
                if (game) {
                    c(r.adv_info_filename, r.battle_info_filename);
                    // Only this column of the four is a text id. The two file names before it and
                    // btn_name after it are taken from the row as they stand.
                    r.adv_name = TextOf(c.Next());
                    c(r.btn_name);
                }
            });
    }

    // The statements differ only in `usage` against `skill_usage`. All twelve columns keep their
    // places, so the fill needs no branch for the count, and NameText covers the two texts that
    // are ids in the game database.
    bool Skill()
    {
        return Load(u"select id, type, usage, damage, cool_time, available, single, effect_id, icon_path, skill_name, "
                    u"skill_desc, style from skill_info_of_skill_db;",
                    u"select id, type, skill_usage, damage, cool_time, available, single, effect_id, icon_path, "
                    u"skill_name, skill_desc, style from skill_info_of_skill_db;",
                    m.m_skills, [this](SkillInfo& r, cLoadColumns& c) {
                        c(r.id, r.type, r.usage, r.damage, r.cool_time, r.available, r.single, r.effect_id,
                          r.icon_path);
                        r.skill_name = NameText(c.Next());
                        r.skill_desc = NameText(c.Next());
                        c(r.style);
                    });
    }

    // Run by the second pass only, so these records come from the game database alone.
    bool ItemIcon()
    {
        return Load(u"select filename, main_attribute, sub_attribute from item_icon_info;", m.m_itemIcons,
                    [](ItemIconInfo& r, cLoadColumns& c) { c(r.filename, r.main_attribute, r.sub_attribute); });
    }

    bool ItemIconFiles()
    {
        return Load(u"select item_id, filename from item_icon_file;", m.m_itemIconFiles,
                    [](ItemIconFile& r, cLoadColumns& c) { c(r.item_id, r.filename); });
    }

    bool Habitat()
    {
        return Load(u"select id, mating_delay, gold, cash, slot_size, max_size, addition_gold, addition_cash, "
                    u"addition_space_unit, habitat_name, sky_obj_filename, terrain_obj_filename from dragon_habitat;",
                    u"select id, mating_delay, gold, cash, slot_size, max_size, addition_gold, addition_cash, "
                    u"addition_space_unit from dragon_habitat;",
                    m.m_habitats, [this](HabitatInfo& r, cLoadColumns& c) {
                        c(r.id, r.mating_delay, r.gold, r.cash, r.slot_size, r.max_size, r.addition_gold,
                          r.addition_cash, r.addition_space_unit);
                        // The server copy selects nine columns and the game database twelve. The
                        // three extra ones are read as they stand, habitat_name included, without
                        // a lookup in the string table.
                        if (game) {
                            c(r.habitat_name, r.sky_obj_filename, r.terrain_obj_filename);
                        }
                    });
    }

    bool Nurturing()
    {
        return Load(u"select hunger, stress, cleanliness, loyalty from dragon_nurturing_elements;", m.m_nurturing,
                    [](NurturingElements& r, cLoadColumns& c) { c(r.hunger, r.stress, r.cleanliness, r.loyalty); });
    }

    // The id sorts the rows but is neither selected nor stored, so a record's place in the table
    // is all that is left of it. Dropping the ORDER BY would leave that place to chance.
    bool SkillEffect()
    {
        return Load(u"select file_name, sound_name, type from skill_effect_info ORDER BY id ASC;", m.m_skillEffects,
                    [](SkillEffectInfo& r, cLoadColumns& c) { c(r.file_name, r.sound_name).As<std::int32_t>(r.type); });
    }

    bool Health()
    {
        return Load(u"select attr, name, cure_time from health_info;", m.m_health,
                    [this](HealthInfo& r, cLoadColumns& c) {
                        c(r.attr);
                        // TextOf is called here whatever `game` says, so the first pass also
                        // depends on its string table having been loaded before this step.
                        r.name = TextOf(c.Next()); // a text id in both files
                        c(r.cure_time);
                    });
    }

    bool FoodObj()
    {
        return Load(u"select item_id, file_name from food_obj;", m.m_foodObjects,
                    [](FoodObjInfo& r, cLoadColumns& c) { c(r.item_id, r.file_name); });
    }

    // Fills the items first and then hangs the ingredient rows on them. The second select searches
    // the records made by the first, so the two cannot change places.
    bool Making()
    {
        // The records are made anew in each pass, so their ingredient lists start empty. Without
        // that, the second pass would append its ingredients to those of the first.
        if (!Load(u"select item_id, price, making_time, level_min from making_item_info;", m.m_makingItems,
                  [](MakingItemInfo& r, cLoadColumns& c) { c(r.item_id, r.price, r.making_time, r.level_min); })) {
            return false;
        }
        return ForEachRow(db, u"select item_id, ingredient_item_id, number_of_required from making_ingredient_items;",
                          [this](Row c) {
                              const std::uint32_t itemId = ColumnU32(c[0]);
                              // A linear search that ends at the first match. If two items share
                              // an item_id, only the earlier one gets the ingredients; a row whose
                              // item_id matches no item is skipped without an error.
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
        return Load(u"select order_sheet_id, order_item_id from order_item_set;", m.m_orderItemSets,
                    [](OrderItemSet& r, cLoadColumns& c) { c(r.order_sheet_id, r.order_item_id); });
    }

    bool Character()
    {
        // The select is chosen once for the whole table, and the fill repeats the test because
        // file_name is a third column that only the game database supplies. Both literals live as
        // long as the program, so the view stays valid.
        const std::u16string_view sql =
            game ? u"select id, name, file_name from character_info;" : u"select id, name from character_info;";
        return Load(sql, m.m_characters, [this](CharacterInfo& r, cLoadColumns& c) {
            c(r.id);
            r.name = NameText(c.Next());
            if (game) {
                c(r.file_name);
            }
        });
    }

    bool Hair()
    {
        return Load(u"select char_id, hair_id, file_path, file_name, icon_name, offset_x, offset_y from hair_info;",
                    m.m_hair, [](HairInfo& r, cLoadColumns& c) {
                        c(r.char_id, r.hair_id, r.file_path, r.file_name, r.icon_name, r.offset_x, r.offset_y);
                    });
    }

    // The caller names both the statement and the table to fill, because two rate tables share one
    // record type. Any statement passed in must select region, item and percentage in that order.
    bool RegionItems(std::u16string_view sql, std::vector<RegionItemRate>& table)
    {
        return Load(sql, table,
                    [](RegionItemRate& r, cLoadColumns& c) { c(r.region_id, r.item_id, r.item_percentage); });
    }

    bool RegionExp()
    {
        return Load(u"select region_id, normal_exp, weighted_value from free_activities_region_exp_list;",
                    m.m_freeActivityExp,
                    [](RegionExpInfo& r, cLoadColumns& c) { c(r.region_id, r.normal_exp, r.weighted_value); });
    }

    bool CostumeDyeing()
    {
        return Load(u"select item_id, dyeing_id, rare, color_r, color_g, color_b, color_a, price, level_min from "
                    u"costume_dyeing_info;",
                    m.m_costumeDyeing, [](CostumeDyeingInfo& r, cLoadColumns& c) {
                        // Colour uses up columns 3 to 6 and returns the reader, so price and
                        // level_min come from columns 7 and 8.
                        c(r.item_id, r.dyeing_id, r.rare).Colour(r.color)(r.price, r.level_min);
                    });
    }

    bool HairDyeing()
    {
        return Load(u"select char_id, hair_id, dyeing_id, rare, color_r, color_g, color_b, color_a, price, "
                    u"level_min from hair_dyeing_info;",
                    m.m_hairDyeing, [](HairDyeingInfo& r, cLoadColumns& c) {
                        // The key has one column more than that of the costume dyes, so the colour
                        // sits in columns 4 to 7 here.
                        c(r.char_id, r.hair_id, r.dyeing_id, r.rare).Colour(r.color)(r.price, r.level_min);
                    });
    }

    bool HairStyle()
    {
        return Load(u"select char_id, hair_id, rare, price, level_min from char_hair_style_info;", m.m_hairStyles,
                    [](HairStyleInfo& r, cLoadColumns& c) { c(r.char_id, r.hair_id, r.rare, r.price, r.level_min); });
    }

    bool RandomPrice()
    {
        // One record, written by every row: the last row wins, none keeps it.
        return ForEachRow(db,
                          u"select costume_dyeing_random_price, hair_dyeing_random_price, "
                          u"char_hair_style_random_price from random_price_cfg;",
                          [this](Row row) {
                              // There is no table to empty, so if the game database has no row the
                              // prices read in the first pass stay in force. With several rows and
                              // no ORDER BY, which one comes last is up to SQLite.
                              RandomPriceConfig& r = m.m_randomPrices;
                              cLoadColumns{row}(r.costume_dyeing_random_price, r.hair_dyeing_random_price,
                                                r.char_hair_style_random_price);
                          });
    }

    // The assistant's levels and the species' base values share their columns
    // after the first.
    template <typename Stat> static void StatColumns(Stat& r, cLoadColumns& c)
    {
        // Expects a reader already past the first column: the caller reads its own key, level or
        // type, and passes on the same reader. Both selects must therefore keep these six columns
        // in this order.
        c(r.hp, r.mp, r.striking_power, r.defensive_power, r.agility, r.ability_point);
    }

    bool AssistantLevels()
    {
        return Load(u"select level, hp, mp, striking_power, defensive_power, agility, ability_point from "
                    u"assistant_level_stat_table;",
                    m.m_assistantLevels, [](AssistantLevelStat& r, cLoadColumns& c) { StatColumns(r, c(r.level)); });
    }

    bool PetStats()
    {
        return Load(u"select type, hp, mp, striking_power, defensive_power, agility, ability_point from "
                    u"pet_stat_table;",
                    m.m_petStats, [](PetStatInfo& r, cLoadColumns& c) { StatColumns(r, c(r.type)); });
    }

    bool Pets()
    {
        // The species' genetics columns are read per type when asked for.
        return Load(u"select type, name, level, special_mating_gold, special_mating_cash, normal_mating_gold, "
                    u"normal_mating_cash, mating_count, cost, attribute from pet_info;",
                    m.m_pets, [this](std::unique_ptr<PetInfo>& slot, cLoadColumns& c) {
                        // A fresh record of this table is an empty pointer, so the PetInfo has to
                        // be made before any column can be stored.
                        slot = std::make_unique<PetInfo>();
                        PetInfo& r = *slot;
                        c(r.type);
                        // Looked up by id in both passes, like the health names, and so dependent
                        // on the string table step.
                        r.name = TextOf(c.Next());
                        c(r.level, r.special_mating_gold, r.special_mating_cash, r.normal_mating_gold,
                          r.normal_mating_cash);
                        // The attribute goes through a signed 8-bit value: 200 in the column
                        // reaches the field as -56, converted to the field's type.
                        c.As<std::int32_t>(r.mating_count).As<std::int32_t>(r.cost).As<std::int8_t>(r.attribute);
                    });
    }

    bool CashShop()
    {
        return Load(u"select id, money, cash from cash_shop;", m.m_cashShop,
                    [](CashShopInfo& r, cLoadColumns& c) { c(r.id, r.money, r.cash); });
    }

    bool GoldShop()
    {
        return Load(u"select id, money, gold from gold_shop;", m.m_goldShop,
                    [](GoldShopInfo& r, cLoadColumns& c) { c(r.id, r.money, r.gold); });
    }

    bool LotteryMachine()
    {
        return Load(u"select id, gold, cash, token from lottery_machine_info;", m.m_lotteryMachines,
                    [](LotteryMachineInfo& r, cLoadColumns& c) { c(r.id, r.gold, r.cash, r.token); });
    }

    bool LotteryHair()
    {
        return Load(u"select char_id, hair_id, level, probability, lottery_type from lottery_hair_list;",
                    m.m_lotteryHair, [](LotteryHairInfo& r, cLoadColumns& c) {
                        c(r.char_id, r.hair_id, r.level, r.probability, r.lottery_type);
                    });
    }

    // Run by the first pass only, like the other two lottery lists; only the machines themselves
    // are read again from the game database.
    bool LotteryCostume()
    {
        return Load(u"select item_id, current_lev, count, dyeing_color, level, probability, lottery_type from "
                    u"lottery_costume_list;",
                    m.m_lotteryCostumes, [](LotteryCostumeInfo& r, cLoadColumns& c) {
                        c(r.item_id, r.current_lev, r.count, r.dyeing_color, r.level, r.probability, r.lottery_type);
                    });
    }

    bool LotteryEgg()
    {
        return Load(
            u"select ref_pet_id, level, probability, lottery_type from lottery_egg_list;", m.m_lotteryEggs,
            [](LotteryEggInfo& r, cLoadColumns& c) { c(r.ref_pet_id, r.level, r.probability, r.lottery_type); });
    }

    bool Deck()
    {
        return Load(u"select id, size from deck_info;", m.m_decks,
                    [](DeckInfo& r, cLoadColumns& c) { c(r.id, r.size); });
    }

    bool Cultivation()
    {
        return Load(u"select id, item_id, upgrade_gold, complete_gold, delay, info from cultivation_list;",
                    m.m_cultivation, [](CultivationInfo& r, cLoadColumns& c) {
                        c(r.id, r.item_id, r.upgrade_gold, r.complete_gold, r.delay, r.info);
                    });
    }

    bool Mailbox()
    {
        // Lives outside the lambda and is captured by reference, so it keeps its value from row to
        // row. Only the first row is stored, where RandomPrice keeps the last; later rows are
        // still visited but change nothing.
        bool first = true;
        return ForEachRow(db, u"select minute_to_keep, viewing_period from mailbox_info;", [&](Row row) {
            if (first) {
                cLoadColumns{row}(m.m_mailbox.minute_to_keep, m.m_mailbox.viewing_period);
                first = false;
            }
        });
    }

    bool Monsters();
};

// Works in two stages: every monster row is read into its own record, then each monster is tied to
// its species by a further select. FindPetInfo must already be able to find those species, so Pets
// has to run earlier in the same pass. A monster that cannot be tied to one fails the whole load.
bool TableLoaders::Monsters()
{
    const bool read =
        LoadRows(db,
                 u"select id, refer_pet_id, max_hp, max_mp, exp, striking_power, defensive_power, agility, min_level, "
                 u"max_level, item_list, item_drop_rate, skill_list, region_list, emergence_rate, gold, cash from "
                 u"monster_info;",
                 m.m_monsters, [](std::unique_ptr<MonsterInfo>& slot, Row row) {
                     slot = std::make_unique<MonsterInfo>();
                     MonsterInfo& r = *slot;
                     DragonStatus& s = r.status;
                     // The comma lists are read into locals first, since the record keeps them as
                     // pairs that can only be built once both halves are known. Being local, they
                     // start empty for each row.
                     std::vector<std::uint32_t> itemIds, skillIds, regionIds;
                     std::vector<std::int32_t> dropRates, regionRates;
                     // Reads all seventeen columns in one call. The arguments switch between the
                     // monster, its status and the local lists, but must stay in the order of the
                     // select.
                     cLoadColumns{row}(r.id, r.refer_pet_id, s.pure_max_hp, s.pure_max_mp, r.exp, s.pure_striking_power,
                                       s.pure_defensive_power, s.pure_agility, r.min_level, r.max_level, itemIds,
                                       dropRates, skillIds, regionIds, regionRates, r.gold, r.cash);
                     // The table holds only the pure values. Maximum and current points are both
                     // set from them, so a monster starts with full HP and MP.
                     s.current_hp = s.max_hp = s.pure_max_hp;
                     s.current_mp = s.max_mp = s.pure_max_mp;
                     // The level starts at the lower limit; max_level is stored but does not
                     // affect the status here.
                     s.level = r.min_level;
                     s.striking_power = s.pure_striking_power;
                     s.defensive_power = s.pure_defensive_power;
                     s.agility = s.pure_agility;

                     // Paired lists pair up to the shorter one.
                     for (std::size_t n = 0; n < itemIds.size() && n < dropRates.size(); ++n) {
                         r.drops.push_back({dropRates[n], itemIds[n]});
                     }
                     for (std::uint32_t skillId : skillIds) {
                         // The table gives no skill levels, so each listed skill is entered at
                         // level 1.
                         r.skill_levels.push_back({skillId, 1});
                     }
                     for (std::size_t n = 0; n < regionIds.size() && n < regionRates.size(); ++n) {
                         // The rate again comes first, and the region id is cut to 16 bits to fit
                         // the pair.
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
        // One select is sent per monster, so the time this stage takes grows with the number of
        // monsters.
        const std::u16string sql =
            u"select type from reference_pet_list where id = " + ToU16(monster->refer_pet_id) + u";";
        if (!ForEachRow(db, sql,
                        [&](Row c) {
                            // Only the first row counts. `found` also tells a type of 0 that was
                            // really read from no row at all, and the test after the select relies
                            // on that.
                            if (!found) {
                                type = static_cast<std::uint16_t>(ColumnU32(c[0]));
                                found = true;
                            }
                        }) ||
            !found) {
            return false;
        }
        // The type read above is the key of the species. Only the name and attribute are taken
        // over, not the pointer, which matters because the second pass loads the pets again.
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
    // A plain pointer that owns nothing: the text behind it has to last until RunSteps returns.
    const char* table;
    std::function<bool()> load;
};

// Runs the steps in the order given and stops at the first that fails, so a step can count on all
// those before it. Tables filled before the failure are not undone; the caller only learns that
// the pass failed, and the log names the table and the database.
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

// Besides the shared tables, this pass is the only one to load the region item rates and
// experience, the lottery lists, the monsters and the mailbox settings, so those keep the server
// copy's rows.
bool cGameManager::LoadPass1(cSQL& db)
{
    // The false selects the server copy's statements and makes NameText and NameField take names
    // as plain text. The steps capture this object by reference, which works because RunSteps
    // calls them all before it returns.
    TableLoaders l{*this, db, false};
    // The string table's name is known only at run time. The step keeps just a pointer to its
    // characters, so the string is held in a local for the whole run.
    const std::string texts = ToUtf8(m_stringTableName);
    // When adding or moving a step, keep the string table first and pet_info ahead of the
    // monsters. The first text in each entry serves only the log line, while the lambda decides
    // what is loaded.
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

// Item icons, skill effects, food objects, hair and order sets are loaded here only. The monsters
// are not read again, so they keep the names and attributes they took from the first pass's pets.
bool cGameManager::LoadPass2(cSQL& db)
{
    TableLoaders l{*this, db, true};
    const std::string texts = ToUtf8(m_stringTableName);
    // The string table leads here as well, and matters more: item, skill and character names are
    // text ids in this database and are looked up while their rows are read.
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
