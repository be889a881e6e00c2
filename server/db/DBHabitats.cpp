/*
 * Stores a character's habitats and dragons in SQLite and loads them back into game records. A new
 * habitat passes a limit check, takes the next id of its character and gets its size from the game
 * data before its row is inserted. Dragons are numbered per server instead, and are placed,
 * hatched and looked up by server and id together with their owner. Loading dragons is done in two
 * passes, first the dragon rows and then the skills and genome of each. The id functions only read
 * the highest id, so an id is taken only once its row has been inserted.
 */
#include "server/db/DBHabitats.h"

#include "framework/SingleTone.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/GameManager.h"
#include "gamedata/TickCount.h"
#include "server/db/DBAccess.h"
#include "server/db/DBCharacterRows.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBDragons.h"
#include "server/db/DBRows.h"

#include <algorithm>

namespace Lumra::DB {

namespace {

using RowHelpers::ChangeRequired;
using RowHelpers::ForEachKeptRow;
using RowHelpers::ForEachRow;
using RowHelpers::Select;

} // namespace

// Habitat ids are numbered per character, so two characters can both own a habitat with the same
// id. Queries by this id must therefore name the character too.
bool GetNextUserDragonHabitatID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t& id)
{
    return RowHelpers::NextIdAfterMax(
        RowHelpers::KeptWith(u"select MAX(id) from user_dragon_habitat where user_id = ?1 "
                             u"and pc_server_num = ?2 and pc_char_slot_num = ?3;",
                             userId, serverNum, slotNum),
        id);
}

bool AddUserDragonHabitat(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                          std::uint32_t habitatKind)
{
    // A character's habitats all travel in the character load's reply.
    std::uint32_t habitats = kMaxHabitats;
    // The count starts at the limit, so if the read delivered no row the habitat would be refused,
    // not added unchecked. A character one below the limit may still add one, which fills it.
    if (!ForEachKeptRow(RowHelpers::KeptWith(u"select COUNT(id) from user_dragon_habitat where user_id = ?1 and "
                                             u"pc_server_num = ?2 and pc_char_slot_num = ?3;",
                                             userId, serverNum, slotNum),
                        [&](const cSQLStatement& st) { habitats = ColU32(st, 0); }) ||
        habitats >= kMaxHabitats) {
        return false;
    }
    std::uint32_t id = 0;
    if (!GetNextUserDragonHabitatID(userId, serverNum, slotNum, id)) {
        return false;
    }
    HabitatInfo kind;
    // The kind is looked up before anything is written, so a kind unknown to the game data leaves
    // the table unchanged.
    if (!cSingleTone<cGameManager>::GetInstance()->GetDragonHabitat(habitatKind, kind)) {
        return false;
    }
    // Two numbers are easily confused here: the habitat_id column holds the kind, while id is the
    // character's own number for this habitat, the one other functions take as `habitatId`. The
    // stored size is twice that of the kind, so a kind with 3 slots starts with 6.
    return RowHelpers::KeptChangeRequired(
        u"insert into user_dragon_habitat (user_id,pc_server_num,pc_char_slot_num,habitat_id,id,slot_size,"
        u"mating_time) values(?1,?2,?3,?4,?5,?6,datetime('now', 'localtime'));",
        userId, serverNum, slotNum, habitatKind, id, kind.slot_size * 2);
}

bool GetUserDragonHabitatList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                              std::vector<DragonHabitat>& out)
{
    out.clear();
    // Built once, on the first call, and reused for all characters: the text holds no values of a
    // request, these are bound on each run.
    static const std::u16string sql = u"select habitat_id, id, slot_size, " + ElapsedSecondsSince(u"mating_time") +
                                      u" from user_dragon_habitat where user_id = ?1 and pc_server_num = ?2 and "
                                      u"pc_char_slot_num = ?3;";
    return ForEachKeptRow(RowHelpers::KeptWith(sql, userId, serverNum, slotNum), [&](const cSQLStatement& st) {
        DragonHabitat habitat;
        // The fields are filled by position and must keep the order of the select above.
        cRowColumns(st).Read(habitat.habitat_id, habitat.id, habitat.slot_size, habitat.mating_elapsed);
        out.push_back(habitat);
    });
}

bool AddUserDragonHabitatSlot(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                              std::uint32_t habitatId, std::uint32_t addedSlots)
{
    // The sum is made inside the update, so the current size need not be read first: 6 slots with
    // 2 added become 8. A habitat that does not exist makes the call fail.
    return RowHelpers::KeptChangeRequired(u"update user_dragon_habitat set slot_size = slot_size + ?1 where user_id = "
                                          u"?2 and pc_server_num = ?3 and pc_char_slot_num = ?4 and id = ?5;",
                                          addedSlots, userId, serverNum, slotNum, habitatId);
}

bool SetDragonHabitatToMove(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                            std::uint32_t dragonId, std::uint32_t habitatId, std::int16_t position)
{
    // The unary plus keeps SQLite from using an index for that column, which steers the search to
    // server and dragon id, the pair that singles out a dragon; user and slot then only confirm
    // the owner. Neither the habitat's existence nor a free position is checked here.
    return ChangeRequired(u"update dragon_info set user_habitat_id = %u, habitat_idx = %d where +user_id = %u and "
                          u"pc_server_num = %u and +pc_char_slot_num = %u and id = %u;",
                          habitatId, position, userId, serverNum, slotNum, dragonId);
}

bool SetDragonHatching(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                       std::u16string_view name)
{
    // The name is bound as a parameter while the numbers are formatted in, so a quote within it
    // stays part of the name. The care, birth and experience times all start at hatching, and the
    // six time arguments must match the six placeholders before the name.
    return RowHelpers::TextsChangeRequired(
        {name},
        u"update dragon_info set is_hatching = 1, hunger_update_time = %s, stress_update_time = %s, "
        u"cleanliness_update_time = %s, loyalty_update_time = %s, date_of_birth = %s, exp_time = %s, "
        u"is_wait_state = 1, name = ?1 where +user_id = %u and pc_server_num = %u and +pc_char_slot_num = %u "
        u"and id = %u;",
        kNowLocal, kNowLocal, kNowLocal, kNowLocal, kNowLocal, kNowLocal, userId, serverNum, slotNum, dragonId);
}

bool SetDragonHabitatMatingTime(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                std::uint32_t habitatId)
{
    // Zero seconds before now is the present, so the elapsed mating time that
    // GetUserDragonHabitatList reports starts again from zero.
    return ChangeRequired(u"update user_dragon_habitat set mating_time = %s where user_id = %u and pc_server_num = %u "
                          u"and pc_char_slot_num = %u and id = %u;",
                          SecondsBeforeNow(0), userId, serverNum, slotNum, habitatId);
}

bool GetNextDragonID(std::uint16_t serverNum, std::uint32_t& id)
{
    // The maximum is taken over all characters of the server, not just one, because the lookups by
    // dragon id count on it being unique there.
    return RowHelpers::NextIdAfterMax(
        RowHelpers::KeptWith(u"select MAX(id) from dragon_info where pc_server_num = ?1;", serverNum), id);
}

bool GetDragonSize(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t& count)
{
    // Zero is also what remains after a failed read, so the result must be checked before the
    // count is used. Only dragons in situation 0 are counted.
    count = 0;
    // Read before every dragon a request gives: kept, its values bound.
    return RowHelpers::ForEachKeptRow(
        RowHelpers::KeptWith(u"select COUNT(id) from dragon_info where user_id = ?1 and pc_server_num = ?2 and "
                             u"pc_char_slot_num = ?3 and situation = 0;",
                             userId, serverNum, slotNum),
        [&](const cSQLStatement& st) { count = ColU32(st, 0); });
}

bool GetDragonIDList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                     std::vector<std::uint32_t>& out)
{
    out.clear();
    std::u16string sql;
    if (!Format(sql,
                u"select id from dragon_info where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u "
                u"and situation = %u;",
                userId, serverNum, slotNum, 0u) ||
        !ForEachRow(sql, [&](const cSQLStatement& st) { out.push_back(ColU32(st, 0)); })) {
        return false;
    }
    // The query asks for no order, so the ids are sorted here and callers get them ascending.
    std::sort(out.begin(), out.end());
    return true;
}

bool GetDragonInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::vector<DragonInfo>& out,
                   bool all, std::uint32_t dragonId)
{
    // The columns are read back by position further down: a column added here needs its field at
    // the same place in the chain of reads.
    std::u16string sql =
        u"select id, name, ability_point, health, is_wait_state, current_hp, max_hp, current_mp, max_mp, level, "
        u"total_exp, current_exp, striking_power, defensive_power, agility, hunger, stress, cleanliness, loyalty, "
        u"hunger_score, cleanliness_score, pure_max_hp, pure_max_mp, pure_striking_power, pure_defensive_power, "
        u"pure_agility, user_habitat_id, habitat_idx, is_hatching, arena_point, situation, type, mating_count, ";
    // The five elapsed times come last, in the order in which the final read of the chain takes
    // them.
    sql += ElapsedSecondsSince(u"hunger_update_time") + u", ";
    sql += ElapsedSecondsSince(u"stress_update_time") + u", ";
    sql += ElapsedSecondsSince(u"cleanliness_update_time") + u", ";
    sql += ElapsedSecondsSince(u"loyalty_update_time") + u", ";
    sql += ElapsedSecondsSince(u"exp_time") + u" ";
    std::u16string tail;
    // With `all` set, `dragonId` is ignored. Otherwise the plus signs turn the search towards
    // server and id, as in SetDragonHabitatToMove. Both forms leave out dragons whose situation is
    // not 0, so asking for such a dragon gives true with an empty list.
    const bool built =
        all ? Format(tail,
                     u"from dragon_info where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and "
                     u"situation = %u;",
                     userId, serverNum, slotNum, 0u)
            : Format(tail,
                     u"from dragon_info where +user_id = %u and pc_server_num = %u and +pc_char_slot_num = %u and "
                     u"id = %u and situation = %u;",
                     userId, serverNum, slotNum, dragonId, 0u);
    if (!built) {
        return false;
    }
    sql += tail;

    out.clear();
    const bool read = ForEachRow(sql, [&](const cSQLStatement& st) {
        DragonInfo d;
        DragonStatus& s = d.status;
        NurturingElements& n = d.nurturing;
        // Flags and plain values alternate, which splits the chain into several reads that
        // continue one after the other through the row. exp_time receives the seconds elapsed
        // since the stored time, not the time itself.
        cRowColumns(st)
            .Read(d.id, d.name, s.ability_point, d.health)
            .Flag(d.is_wait_state)
            .Read(s.current_hp, s.max_hp, s.current_mp, s.max_mp, s.level, s.total_exp, s.current_exp, s.striking_power,
                  s.defensive_power, s.agility)
            .Read(n.hunger, n.stress, n.cleanliness, n.loyalty, n.hunger_score, n.cleanliness_score)
            .Read(s.pure_max_hp, s.pure_max_mp, s.pure_striking_power, s.pure_defensive_power, s.pure_agility)
            .Read(d.user_habitat_id, d.habitat_idx)
            .Flag(d.is_hatching)
            .Read(d.arena_point, d.situation, d.type, d.mating_count)
            .Read(n.hunger_elapsed, n.stress_elapsed, n.cleanliness_elapsed, n.loyalty_elapsed, d.exp_time);
        out.push_back(std::move(d));
    });
    if (!read) {
        return false;
    }
    // Skills and genome only once the dragon rows are read: one statement at a time.
    for (DragonInfo& d : out) {
        // If this fails for one dragon the whole call fails, yet the list still holds all dragon
        // rows, the later ones without skills or genome. Callers should use it only on true.
        if (!GetDragonSkillList(userId, serverNum, slotNum, d.id, d.skills) ||
            !GetDragonGenome(userId, serverNum, slotNum, d.id, d.genome)) {
            return false;
        }
    }
    return true;
}

bool CheckDragon(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                 bool& owned)
{
    // Stays false when the read fails, so the answer counts only if the function returned true.
    // The situation is not looked at: a dragon that GetDragonInfo leaves out can still be owned.
    owned = false;
    return Select(u"select COUNT(id) from dragon_info where +user_id = %u and pc_server_num = %u and "
                  u"+pc_char_slot_num = %u and id = %u;",
                  userId, serverNum, slotNum, dragonId)
        .Each([&](const cSQLStatement& st) { owned = ColI32(st, 0) > 0; });
}

bool GetDragonSkillList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                        std::vector<DragonSkill>& out)
{
    out.clear();
    return Select(u"select id, %s, is_learn, is_training, end_training, current_level from dragon_skill where "
                  u"user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and dragon_id = %u;",
                  ElapsedSecondsSince(u"start_time"), userId, serverNum, slotNum, dragonId)
        .Each([&](const cSQLStatement& st) {
            // Column 1 holds the seconds since the training's start_time; it is converted to the
            // tick clock here and passed along with the row.
            out.push_back(CharacterRows::ReadSkillRow(st, TickCountBefore(ColU32(st, 1), true)));
        });
}

bool UpdateDragonState(DragonInfo& dragon)
{
    // A dragon that is not waiting, such as one sent on an outing, keeps its values.
    if (dragon.is_wait_state == 0) {
        return true;
    }
    // Only the record in memory changes; nothing is written to the database. The elapsed times go
    // back to zero together with the values, so that time from before the reset is not counted
    // against the new ones. The hunger and cleanliness scores stay as they were loaded.
    NurturingElements& n = dragon.nurturing;
    n.hunger = 0;
    n.stress = 0;
    n.cleanliness = 100;
    n.loyalty = 100;
    n.hunger_elapsed = 0;
    n.stress_elapsed = 0;
    n.cleanliness_elapsed = 0;
    n.loyalty_elapsed = 0;
    return true;
}

} // namespace Lumra::DB
