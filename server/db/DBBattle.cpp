/*
 * Stores finished battles, the items won in them and the enemy side a character still has to face.
 * SetBattleInfo numbers a battle by counting the character's earlier ones, and SetBattleItems then
 * files the items under that id, so it runs second. The enemy state is one row per character whose
 * text is a flat comma list: EnemyInfoText writes it for SetBattleState, and GetBattleState cuts
 * it up again with SplitAtCommas. Writer and reader agree only through the number and order of
 * values per enemy.
 */
#include "server/db/DBBattle.h"

#include "server/db/DBAccess.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <string>
#include <string_view>

namespace Lumra::DB {

namespace {

// User, server, slot, flags and id, then current and maximum hp and mp. It must equal the number
// of values in EnemyInfoText's format, or every enemy after the first is read from shifted pieces.
constexpr std::size_t kValuesPerEnemy = 9;

// Pieces of a comma list: each comma ends a piece, a non-empty rest is the last.
std::vector<std::string> SplitAtCommas(std::string_view text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Empty pieces are kept so that later values stay at their index: "4,,6" gives "4", "" and
        // "6".
        if (text[i] == ',') {
            pieces.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // A comma at the very end adds no empty piece: "4,6," gives two pieces, and an empty text
    // gives none.
    if (start < text.size()) {
        pieces.emplace_back(text.substr(start));
    }
    return pieces;
}

std::u16string EnemyInfoText(const std::vector<BattleMonsterEntry>& enemies,
                             const std::vector<CombatantCondition>& conditions)
{
    std::u16string text;
    std::u16string piece;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const BattleMonsterEntry& e = enemies[i];
        // Indexed without a check: `conditions` must be at least as long as `enemies`, which
        // SetBattleState tests before it calls this.
        const CombatantCondition& c = conditions[i];
        // Enemies are separated by the same comma as their values, so two enemies make one run of
        // 18 numbers and only the count tells where the second begins. The position is not
        // written; the order in the list stands for it.
        SafeFormat(piece, u"%s%u,%u,%u,%u,%u,%d,%d,%d,%d", i == 0 ? u"" : u",", e.user_id, e.server_num, e.slot_num,
                   e.flags, e.id, c.current_hp, c.max_hp, c.current_mp, c.max_mp);
        text += piece;
    }
    return text;
}

} // namespace

std::int32_t GetBattleInfoCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    // Counted from the key index alone (every battle row has its id), not
    // by reading each row of a history that grows with every battle.
    cSQLStatement* st = Kept(u"select COUNT(*) from battle_info where user_id = ?1 and pc_server_num = ?2 and "
                             u"pc_char_slot_num = ?3;");
    if (st == nullptr || !st->Bind(1, userId) || !st->Bind(2, serverNum) || !st->Bind(3, slotNum)) {
        return -1;
    }
    std::int32_t count = 0;
    cSQLStatement::eStep step;
    while ((step = st->Step()) == cSQLStatement::kRow) {
        count = ColI32(*st, 0);
    }
    // Failure needs a value of its own because 0 is a real answer: it is the id of a character's
    // first battle.
    return step == cSQLStatement::kDone ? count : -1;
}

bool SetBattleInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                   bool won, std::int32_t battleType, std::int32_t itemCount, std::int32_t gold, std::int32_t cash,
                   std::uint32_t* battleId)
{
    // A failed count would file the battle under a made-up id.
    const std::int32_t id = GetBattleInfoCount(userId, serverNum, slotNum);
    if (id < 0) {
        return false;
    }
    cSQLStatement* st = Kept(u"insert into battle_info (user_id,pc_server_num,pc_char_slot_num,region_id,id,"
                             u"battle_time,is_win,battle_type,item_cnt,gold,cash) "
                             u"values(?1, ?2, ?3, ?4, ?5, datetime('now', 'localtime'), ?6, ?7, ?8, ?9, ?10);");
    bool applied = false;
    if (st == nullptr || !st->Bind(1, userId) || !st->Bind(2, serverNum) || !st->Bind(3, slotNum) ||
        !st->Bind(4, regionId) || !st->Bind(5, id) || !st->Bind(6, won ? 1 : 0) || !st->Bind(7, battleType) ||
        !st->Bind(8, itemCount) || !st->Bind(9, gold) || !st->Bind(10, cash) || !RunChange(*st, applied) || !applied) {
        return false;
    }
    // Handed out only after the insert was applied, so the caller's variable never holds the id of
    // a battle that was not stored.
    if (battleId != nullptr) {
        *battleId = static_cast<std::uint32_t>(id);
    }
    return true;
}

bool SetBattleItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                    std::uint32_t battleId, const std::vector<ItemPair>& items)
{
    // Besides having nothing to store, an empty list would leave `values` without a row, which is
    // not valid SQL.
    if (items.empty()) {
        return true;
    }
    // Kept for each count of items, its values bound: ?1-?5 the battle,
    // then item and count of each.
    std::u16string sql = u"insert into battle_items (user_id,pc_server_num,pc_char_slot_num,region_id,battle_id,"
                         u"item_id,item_cnt) values";
    // Every row repeats ?1 to ?5 and adds two parameters of its own: the first item gets ?6 and
    // ?7, the second ?8 and ?9. All items go in with one insert, so a failing row does not leave
    // the others stored.
    for (std::size_t i = 0; i < items.size(); ++i) {
        sql += i == 0 ? u"(?1, ?2, ?3, ?4, ?5, " : u", (?1, ?2, ?3, ?4, ?5, ";
        sql += RowHelpers::NumberedParameters(6 + 2 * static_cast<int>(i), 2);
        sql += u")";
    }
    sql += u";";
    cSQLStatement* st = RowHelpers::KeptWith(sql, userId, serverNum, slotNum, regionId, battleId);
    if (st == nullptr) {
        return false;
    }
    // Starts at the last battle parameter and is raised before each bind, so the first item lands
    // on ?6. The order, item id and then count, must follow the column list.
    int index = 5;
    for (const ItemPair& item : items) {
        if (!st->Bind(++index, item.item_id) || !st->Bind(++index, item.count)) {
            return false;
        }
    }
    bool applied = false;
    return RunChange(*st, applied) && applied;
}

bool CheckBattleState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql, u"select COUNT(user_id) from battle_state where %s;",
                CharacterScope(userId, serverNum, slotNum)) ||
        !Prepare(sql, st)) {
        return false;
    }
    std::uint32_t count = 0;
    cSQLStatement::eStep step;
    // COUNT gives a row even when nothing matches, so a missing state shows as a count of 0 and
    // not as an absent row.
    while ((step = st.Step()) == cSQLStatement::kRow) {
        count = ColU32(st, 0);
    }
    return step == cSQLStatement::kDone && count != 0;
}

bool SetBattleState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                    const std::vector<BattleMonsterEntry>& enemies, const std::vector<CombatantCondition>& conditions)
{
    // Every enemy needs its condition.
    if (conditions.size() < enemies.size()) {
        return false;
    }
    // Decides between changing the row and adding one, which keeps a character at a single state
    // however often it is saved.
    const bool exists = CheckBattleState(userId, serverNum, slotNum);
    std::u16string sql;
    // Both variants leave exactly one parameter, ?1 for the enemy text, so the bind and run below
    // serve either.
    if (exists) {
        if (!Format(sql, u"update battle_state set enemy_info = ?1 where %s;",
                    CharacterScope(userId, serverNum, slotNum))) {
            return false;
        }
    } else if (!Format(sql,
                       u"insert into battle_state (user_id,pc_server_num,pc_char_slot_num,enemy_info) "
                       u"values(%u,%u,%u,?1);",
                       userId, serverNum, slotNum)) {
        return false;
    }
    cSQLStatement st;
    bool applied = false;
    return Prepare(sql, st) && st.Bind(1, EnemyInfoText(enemies, conditions)) && RunChange(st, applied) && applied;
}

bool GetBattleState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                    std::vector<BattleMonsterEntry>& enemies)
{
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql, u"select enemy_info from battle_state where %s;", CharacterScope(userId, serverNum, slotNum)) ||
        !Prepare(sql, st)) {
        return false;
    }
    // Clearing before the first step makes a character without a row come back with an empty list
    // and true.
    enemies.clear();
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        // Cleared again for each row, so if there were several, the last one read would count and
        // their enemies would not be mixed.
        enemies.clear();
        // A null column is read as an empty text, because building a string from a null pointer is
        // undefined.
        const char* text = st.ColumnText(0);
        const std::vector<std::string> pieces = SplitAtCommas(text != nullptr ? text : "");
        // Only whole entries are read back; a cut tail is dropped.
        const std::size_t count = pieces.size() / kValuesPerEnemy;
        for (std::size_t i = 0; i < count; ++i) {
            // Start of this enemy's block: enemy 1 uses pieces 9 to 17. The division above ensures
            // that the whole block exists; 20 pieces yield two enemies.
            const std::string* p = &pieces[i * kValuesPerEnemy];
            BattleMonsterEntry e;
            e.user_id = ToU32(p[0].c_str());
            e.server_num = static_cast<std::uint16_t>(ToU32(p[1].c_str()));
            e.slot_num = static_cast<std::uint16_t>(ToU32(p[2].c_str()));
            e.flags = ToU32(p[3].c_str());
            e.id = ToU32(p[4].c_str());
            // Rebuilt from the place in the text, which is why the order passed to SetBattleState
            // matters.
            e.position = static_cast<std::uint8_t>(i);
            // Pieces 5 to 8 go to preset 0 to 3 as current hp, maximum hp, current mp and maximum
            // mp, the order in which they were written.
            for (std::size_t v = 0; v < 4; ++v) {
                e.preset[v] = ToI32(p[5 + v].c_str());
            }
            enemies.push_back(e);
        }
    }
    return step == cSQLStatement::kDone;
}

} // namespace Lumra::DB
