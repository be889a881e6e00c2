/*
 * Creates dragons and reads, changes and removes the rows that belong to them: the main row, the
 * genome and the skills. CreateDragon is the longest path: it fills the caller's record from game
 * data and the genome, inserts the main row, then hands over to InsertDragonGenome,
 * CreateDragonSkill and AddPetBook. These are separate statements, so a false can come after some
 * rows are already in, and undoing them is up to the caller. Frequent statements are kept and
 * bound anew; the others are formatted for a single use.
 */
#include "server/db/DBDragons.h"

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/GameManager.h"
#include "gamedata/PetGenetics.h"
#include "server/db/DBAccess.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBHabitats.h"
#include "server/db/DBPetBook.h"
#include "server/db/DBRows.h"

#include <charconv>
#include <string_view>

namespace Lumra::DB {

namespace {

using RowHelpers::ChangeRequired;
using RowHelpers::ForEachKeptRow;
using RowHelpers::ForEachRow;
using RowHelpers::Select;

cGameManager& Game()
{
    return *cSingleTone<cGameManager>::GetInstance();
}

// The genome columns in stored order, after the key and the dragon id.
std::u16string GenomeColumnName(int index)
{
    // Indexes count from 0 and column names from 1. With the 22 cms columns named in
    // InsertDragonGenome, index 0 is cms1, 21 is cms22, 22 to 24 are the three single columns, and
    // 25 gives 25 - 22 - 3 + 1 = 1, so xir1.
    if (index < DnaRecord::kAutosomes) {
        return u"cms" + ToU16(index + 1);
    }
    // The columns after the autosomes; the X-inactivation ratios follow them.
    enum eGenomeTail : int { kSexColumn, kSexTypeColumn, kXInactivationColumn, kFirstRatioColumn };
    switch (index - DnaRecord::kAutosomes) {
    case kSexColumn:
        return u"sex_cms";
    case kSexTypeColumn:
        return u"types_of_sex_cms";
    case kXInactivationColumn:
        return u"x_inactivation_info";
    default:
        return u"xir" + ToU16(index - DnaRecord::kAutosomes - kFirstRatioColumn + 1);
    }
}
// The 3 stands for sex_cms, types_of_sex_cms and x_inactivation_info. With 22 cms and 16 xir
// columns the total is 41.
constexpr int kGenomeColumns = DnaRecord::kAutosomes + 3 + DnaRecord::kXirCount;

// Gives the select the same column order that ReadGenome consumes, so the values can be read by
// position.
std::u16string GenomeColumnList()
{
    std::u16string list;
    for (int i = 0; i < kGenomeColumns; ++i) {
        if (i > 0) {
            list += u", ";
        }
        list += GenomeColumnName(i);
    }
    return list;
}

// Ratios are stored as the decimal text of six significant digits, so 0.7
// stays "0.7" in the file ("%g" of the value, whatever the locale).
std::u16string RatioText(float ratio)
{
    // The float nearest 0.7 widens to 0.699999988..., which six digits round back to 0.7; a third
    // becomes 0.333333. No terminator is written, so the length comes from the end pointer. The
    // longest such text is far below 32 characters.
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, static_cast<double>(ratio), std::chars_format::general, 6);
    return Widen(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

// The values of a genome row in column order.
std::vector<std::u16string> GenomeValues(const DnaRecord& genome)
{
    // Entry i must belong to GenomeColumnName(i), because UpdateDragonGenome pairs the two by
    // index.
    std::vector<std::u16string> values;
    values.reserve(kGenomeColumns);
    for (std::uint32_t word : genome.cms) {
        values.push_back(ToU16(word));
    }
    values.push_back(ToU16(genome.sex_cms));
    values.push_back(ToU16(genome.types_of_sex_cms));
    values.push_back(ToU16(genome.x_inactivation_info));
    for (float ratio : genome.xir) {
        values.push_back(RatioText(ratio));
    }
    return values;
}

// Fills a genome from `first` onwards of a row holding the genome columns.
void ReadGenome(const cSQLStatement& st, int first, DnaRecord& out)
{
    // Each Read takes the next column, so the order of these calls is the column order.
    cRowColumns columns(st, first);
    for (std::uint32_t& word : out.cms) {
        columns.Read(word);
    }
    columns.Read(out.sex_cms, out.types_of_sex_cms, out.x_inactivation_info);
    for (float& ratio : out.xir) {
        columns.Read(ratio);
    }
}

} // namespace

// Current, maximum and pure values all start out equal, which also fills hp and mp up. Level,
// ability points and experience are left alone.
void SetStatusFromStats(DragonStatus& s, const PetStatInfo& stat)
{
    s.current_hp = s.max_hp = s.pure_max_hp = stat.hp;
    s.current_mp = s.max_mp = s.pure_max_mp = stat.mp;
    s.striking_power = s.pure_striking_power = static_cast<std::uint32_t>(stat.striking_power);
    s.defensive_power = s.pure_defensive_power = static_cast<std::uint32_t>(stat.defensive_power);
    s.agility = s.pure_agility = static_cast<std::uint32_t>(stat.agility);
}

// Touches only these six fields; name, status, care values and habitat are set elsewhere.
void SetEggState(DragonInfo& dragon)
{
    dragon.exp_time = 0;
    dragon.health = 0;
    dragon.is_wait_state = 1;
    dragon.is_hatching = 1;
    dragon.arena_point = 0;
    dragon.situation = 0;
}

// Experience is not reset here, so a caller starting a new dragon must clear the status
// beforehand, as CreateDragon does.
void SetFirstLevelStatus(DragonStatus& s, const PetStatInfo& stat)
{
    s.ability_point = stat.ability_point;
    SetStatusFromStats(s, stat);
    s.level = 1;
}

// Looks only among this character's dragons, so another character may use the same name. The name
// is bound instead of formatted into the text, so a quote in it cannot end the literal. After a
// failure exists is 0 as well: test the return value first.
bool CheckDragonName(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::u16string_view name,
                     std::uint8_t& exists)
{
    exists = 0;
    std::u16string sql;
    if (!Format(sql,
                u"select COUNT(name) from dragon_info where user_id = %u and pc_server_num = %u and "
                u"pc_char_slot_num = %u and name = ?1;",
                userId, serverNum, slotNum)) {
        return false;
    }
    cSQLStatement st;
    if (!Prepare(sql, st) || !st.Bind(1, name)) {
        return false;
    }
    cSQLStatement::eStep step;
    // COUNT gives a single row, but stepping on to kDone is what tells a complete read from a
    // failed one.
    while ((step = st.Step()) == cSQLStatement::kRow) {
        exists = ColU32(st, 0) != 0 ? 1 : 0;
    }
    return step == cSQLStatement::kDone;
}

// Only entries with the lowest attribute bit set are listed: attribute 3 passes, 2 does not. The
// old list is cleared even if the select then fails.
bool GetReferencePetIDList(std::uint16_t petType, std::vector<std::uint16_t>& out)
{
    out.clear();
    return Select(u"select id from reference_pet_list where type = %u and (attribute & %u);", petType, 1u)
        .Each([&](const cSQLStatement& st) { out.push_back(static_cast<std::uint16_t>(ColU32(st, 0))); });
}

bool GetReferencePetInfo(std::uint32_t referencePetId, ReferencePetInfo& out)
{
    return cGameManager::ReadReferencePetInfo(*GetUserDB(), referencePetId, out);
}

// False covers both an unknown id and a failed read, with type at 0 in either case.
bool GetReferencePetType(std::uint32_t referencePetId, std::uint16_t& type)
{
    type = 0;
    cSQLStatement* st = Kept(u"select type from reference_pet_list where id = ?1;");
    if (st == nullptr || !st->Bind(1, referencePetId)) {
        return false;
    }
    const bool found = st->Step() == cSQLStatement::kRow;
    if (found) {
        type = static_cast<std::uint16_t>(ColU32(*st, 0));
    }
    // The statement is kept for the next call, so it must not stay on its row. The column has to
    // be read before this, as the reset ends access to it.
    st->Reset();
    return found;
}

bool InsertDragonGenome(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                        const DnaRecord& genome)
{
    // Kept, its values bound; the ratios as the same texts a written-out row
    // held (the column makes them numbers as it made the literals).
    static const std::u16string sql =
        u"insert into dragon_genome (user_id,pc_server_num,pc_char_slot_num,dragon_id,cms1,cms2,cms3,cms4,cms5,"
        u"cms6,cms7,cms8,cms9,cms10,cms11,cms12,cms13,cms14,cms15,cms16,cms17,cms18,cms19,cms20,cms21,cms22,sex_cms,"
        u"types_of_sex_cms,x_inactivation_info,xir1,xir2,xir3,xir4,xir5,xir6,xir7,xir8,xir9,xir10,xir11,xir12,"
        u"xir13,xir14,xir15,xir16) values(" +
        RowHelpers::NumberedParameters(1, 4 + kGenomeColumns) + u");";
    cSQLStatement* st = RowHelpers::KeptWith(sql, userId, serverNum, slotNum, dragonId);
    if (st == nullptr) {
        return false;
    }
    // The last parameter already bound. Counting up first puts cms1 at ?5 and cms22 at ?26, the
    // three single values at ?27 to ?29, and xir1 to xir16 at ?30 to ?45. That order must match
    // the column list written out above.
    int index = 4;
    for (std::uint32_t word : genome.cms) {
        if (!st->Bind(++index, word)) {
            return false;
        }
    }
    if (!st->Bind(++index, genome.sex_cms) || !st->Bind(++index, genome.types_of_sex_cms) ||
        !st->Bind(++index, genome.x_inactivation_info)) {
        return false;
    }
    for (float ratio : genome.xir) {
        if (!st->Bind(++index, RatioText(ratio))) {
            return false;
        }
    }
    return st->Run();
}

bool UpdateDragonGenome(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                        const DnaRecord& genome)
{
    // All columns are rewritten, whether changed or not. The values are numbers in text form and
    // go into the statement unquoted, as in "cms1 = 5, cms2 = 9".
    const std::vector<std::u16string> values = GenomeValues(genome);
    std::u16string sql = u"update dragon_genome set ";
    for (int i = 0; i < kGenomeColumns; ++i) {
        if (i > 0) {
            sql += u", ";
        }
        sql += GenomeColumnName(i) + u" = " + values[static_cast<std::size_t>(i)];
    }
    std::u16string where;
    if (!Format(where, u" where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and dragon_id = %u;",
                userId, serverNum, slotNum, dragonId)) {
        return false;
    }
    sql += where;
    cSQLStatement st;
    bool applied = false;
    // A dragon without a genome row is a failure: the update adds none.
    return Prepare(sql, st) && RunChange(st, applied) && applied;
}

bool GetDragonGenome(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                     DnaRecord& out)
{
    // Cleared first, so without a matching row the caller gets a blank genome and not the values
    // it passed in.
    out = DnaRecord{};
    std::u16string where;
    if (!Format(where,
                u" from dragon_genome where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and "
                u"dragon_id = %u;",
                userId, serverNum, slotNum, dragonId)) {
        return false;
    }
    return ForEachRow(u"select " + GenomeColumnList() + where,
                      [&](const cSQLStatement& st) { ReadGenome(st, 0, out); });
}

// Picks the skills of the pet type whose gene condition the genome meets, stores them as learned
// and returns them in out. Existing skill rows are not removed first; DeleteDragonSkillAll does
// that. If the insert fails, out still holds the chosen skills.
bool CreateDragonSkill(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                       std::uint16_t petType, const DnaRecord& genome, std::vector<DragonSkill>& out,
                       cRandomSource& rng)
{
    cDragonGenes genes;
    if (!genes.SetDragonGenome(genome, rng)) {
        return false;
    }
    out.clear();
    cSQLStatement* skills =
        Kept(u"select skill_id, skill_level, gene_info from skill_info_of_pet where pet_type = ?1;");
    if (skills == nullptr || !skills->Bind(1, petType)) {
        return false;
    }
    if (!ForEachKeptRow(skills, [&](const cSQLStatement& st) {
            // A NULL condition means that every dragon of this type gets the skill. An unmet one
            // skips just this row, and the read goes on.
            const char* condition = st.ColumnText(2);
            if (condition != nullptr && !GenomeMeetsCondition(genes, ParseGeneCondition(std::string_view(condition)))) {
                return;
            }
            DragonSkill skill;
            skill.skill_id = ColU32(st, 0);
            skill.current_level = static_cast<std::uint8_t>(ColU32(st, 1));
            skill.is_learn = 1;
            out.push_back(skill);
        })) {
        return false;
    }
    if (out.empty()) {
        return true; // a genome granting no skill still makes a dragon
    }
    // One insert for every skill (one start time), kept for each count of
    // skills: ?1-?4 the dragon, then id and level of each skill.
    std::u16string insert = u"insert into dragon_skill (user_id,pc_server_num,pc_char_slot_num,dragon_id,id,"
                            u"start_time,is_learn,is_training,end_training,current_level) values";
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::u16string tuple;
        // Two parameters per skill after the four shared ones: the first skill uses ?5 and ?6, the
        // second ?7 and ?8. The binding loop below counts up from 4 in the same order.
        const std::uint32_t first = 5 + 2 * static_cast<std::uint32_t>(i);
        if (!Format(tuple, u"%s(?1,?2,?3,?4,?%u,%s,%d,%d,0,?%u)", i == 0 ? u"" : u",", first, kNowLocal, 1, 0,
                    first + 1)) {
            return false;
        }
        insert += tuple;
    }
    insert += u";";
    cSQLStatement* st = RowHelpers::KeptWith(insert, userId, serverNum, slotNum, dragonId);
    if (st == nullptr) {
        return false;
    }
    int index = 4;
    for (const DragonSkill& skill : out) {
        if (!st->Bind(++index, skill.skill_id) || !st->Bind(++index, skill.current_level)) {
            return false;
        }
    }
    return st->Run();
}

// A dragon without skills counts as success, since applied is not tested.
bool DeleteDragonSkillAll(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId)
{
    bool applied = false;
    return ExecuteChange(applied,
                         u"delete from dragon_skill where user_id = %u and pc_server_num = %u and pc_char_slot_num = "
                         u"%u and dragon_id = %u;",
                         userId, serverNum, slotNum, dragonId);
}

// The count cannot fall below 0, because the update skips a dragon already there. That case and an
// unknown dragon still return true: applied is not passed on, so callers cannot tell whether a
// mating was used up.
bool SubDragonMatingCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId)
{
    // Found by its id ('+': not by walking every dragon of the character).
    cSQLStatement* st = Kept(u"update dragon_info set mating_count = mating_count - 1 where +user_id = ?1 and "
                             u"pc_server_num = ?2 and +pc_char_slot_num = ?3 and id = ?4 and mating_count > 0;");
    bool applied = false;
    return st != nullptr && st->Bind(1, userId) && st->Bind(2, serverNum) && st->Bind(3, slotNum) &&
           st->Bind(4, dragonId) && RunChange(*st, applied);
}

// The record holds seconds elapsed, the table holds moments, so each clock is stored as now minus
// the elapsed time. With 90 seconds at 12:00:00 the modifier becomes '-90 Second' and 11:58:30 is
// stored. False when the character has no such dragon.
bool UpdateDragonNurturingElements(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                   std::uint32_t dragonId, const NurturingElements& care, std::int32_t currentHp,
                                   std::int32_t currentMp)
{
    return RowHelpers::KeptChangeRequired(
        u"update dragon_info set current_hp = ?1, current_mp = ?2, hunger = ?3, hunger_update_time = "
        u"datetime(datetime('now', 'localtime'), '-' || ?4 || ' Second'), hunger_score = ?5, stress = ?6, "
        u"stress_update_time = datetime(datetime('now', 'localtime'), '-' || ?7 || ' Second'), cleanliness = ?8, "
        u"cleanliness_update_time = datetime(datetime('now', 'localtime'), '-' || ?9 || ' Second'), "
        u"cleanliness_score = ?10, loyalty = ?11, loyalty_update_time = datetime(datetime('now', 'localtime'), "
        u"'-' || ?12 || ' Second') where +user_id = ?13 and pc_server_num = ?14 and +pc_char_slot_num = ?15 and "
        u"id = ?16;",
        currentHp, currentMp, care.hunger, care.hunger_elapsed, care.hunger_score, care.stress, care.stress_elapsed,
        care.cleanliness, care.cleanliness_elapsed, care.cleanliness_score, care.loyalty, care.loyalty_elapsed, userId,
        serverNum, slotNum, dragonId);
}

// Removes a dragon for good, despite the name: it first takes it out of adventure stages where it
// serves as a friend, then deletes its rows, with dragon_info last. Neither user nor slot is
// checked; server number and dragon id alone decide what goes, so the caller must have settled
// whose dragon it is.
bool SetDragonSituation(std::uint16_t serverNum, std::uint32_t dragonId)
{
    static constexpr const char16_t* kStatements[] = {
        u"update user_adventure_stage_info set join_a_friend = 0, friend_user_id = null, friend_pc_server_num = null, "
        u"friend_pc_char_slot_num = null, friend_dragon_id = null, friend_current_hp = null, friend_max_hp = null, "
        u"friend_current_mp = null, friend_max_mp = null, friend_striking_power = null, friend_defensive_power = "
        u"null, friend_agility = null, frined_deck_index = null where join_a_friend = 1 and friend_pc_server_num = "
        u"%u and friend_dragon_id = %u;",
        u"delete from sale_board_list where pc_server_num = %u and dragon_id = %u;",
        u"delete from sale_board_buying_info where pc_server_num = %u and dragon_id = %u;",
        u"delete from gather_complete where pc_server_num = %u and dragon_id = %u;",
        u"delete from gather_state where pc_server_num = %u and dragon_id = %u;",
        u"delete from gather_items where pc_server_num = %u and dragon_id = %u;",
        u"delete from free_activities_complete where pc_server_num = %u and dragon_id = %u;",
        u"delete from free_activities_state where pc_server_num = %u and dragon_id = %u;",
        u"delete from free_activities_items where pc_server_num = %u and dragon_id = %u;",
        u"delete from dragon_skill where pc_server_num = %u and dragon_id = %u;",
        u"delete from dragon_genome where pc_server_num = %u and dragon_id = %u;",
        u"delete from dragon_cure_state where pc_server_num = %u and dragon_id = %u;",
        u"delete from dragon_info where pc_server_num = %u and id = %u;",
    };
    // Each format takes the server number first and the dragon id second; a new statement must
    // keep that order. Nothing runs until all are formatted, so a formatting failure changes
    // nothing.
    std::string script;
    for (const char16_t* format : kStatements) {
        std::u16string sql;
        if (!Format(sql, format, serverNum, dragonId)) {
            return false;
        }
        script += ToUtf8(sql);
        script += '\n';
    }
    // Only the success of the script is reported, not whether a dragon was there to delete.
    return GetUserDB()->Execute(script);
}

// The caller supplies type, genome and habitat in dragon; id, name, status, care values, mating
// count and skills are filled in here. On false the record may be partly filled.
bool CreateDragon(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, DragonInfo& dragon,
                  cRandomSource& rng)
{
    // Every dragon row of a character travels in the character load's reply.
    // Counted from the key index alone (a dragon row always has its id).
    std::uint32_t dragons = kMaxDragons;
    cSQLStatement* count = Kept(u"select COUNT(*) from dragon_info where user_id = ?1 and pc_server_num = ?2 and "
                                u"pc_char_slot_num = ?3;");
    // The count starts at the limit, so a query that hands over no row refuses the dragon instead
    // of letting it through.
    if (count == nullptr || !count->Bind(1, userId) || !count->Bind(2, serverNum) || !count->Bind(3, slotNum) ||
        !ForEachKeptRow(count, [&](const cSQLStatement& st) { dragons = ColU32(st, 0); }) || dragons >= kMaxDragons) {
        return false;
    }
    // Drawn after the limit check, so a character with no room left uses up no id.
    if (!GetNextDragonID(serverNum, dragon.id)) {
        return false;
    }
    SetEggState(dragon);

    cGameManager& game = Game();
    std::u16string name;
    if (!game.GetPetName(dragon.type, name)) {
        return false;
    }
    CopyToField(dragon.name, DragonInfo::kNameSize, name);

    PetStatInfo stat;
    // The genome must alter the stats before they reach the status, because SetFirstLevelStatus
    // copies them into the current, maximum and pure values alike.
    if (!game.GetPetStat(dragon.type, stat) || !game.ApplyDragonDNAForStatUp(stat, dragon.genome, rng)) {
        return false;
    }
    DragonStatus& s = dragon.status;
    // Clears what SetFirstLevelStatus leaves alone, such as total_exp and current_exp.
    s = DragonStatus{};
    SetFirstLevelStatus(s, stat);

    NurturingElements& care = dragon.nurturing;
    care = NurturingElements{};
    // Cleanliness starts at its full bound, loyalty at a tenth: a bound of 500 gives 50. Hunger
    // and stress keep their defaults.
    care.cleanliness = game.GetCleanlinessBound(1);
    care.loyalty = static_cast<std::int16_t>(game.GetLoyaltyBound(1) / 10);

    PetInfo pet;
    if (!game.GetPetInfo(dragon.type, pet)) {
        return false;
    }
    dragon.mating_count = static_cast<std::int16_t>(pet.mating_count);

    // Kept, its values bound; the clocks start now.
    static const std::u16string insert = [] {
        std::u16string now = u",";
        now += kNowLocal;
        return u"insert into dragon_info (user_id,pc_server_num,pc_char_slot_num,id,name,ability_point,health,"
               u"is_wait_state,current_hp,max_hp,current_mp,max_mp,level,total_exp,current_exp,striking_power,"
               u"defensive_power,agility,date_of_birth,hunger,stress,cleanliness,loyalty,pure_max_hp,pure_max_mp,"
               u"pure_striking_power,pure_defensive_power,pure_agility,user_habitat_id,habitat_idx,is_hatching,"
               u"arena_point,hunger_update_time,stress_update_time,cleanliness_update_time,loyalty_update_time,"
               u"hunger_score,cleanliness_score,exp_time,situation,situation_update_time,type,mating_count) values(" +
               RowHelpers::NumberedParameters(1, 18) + now + u"," + RowHelpers::NumberedParameters(19, 13) + now + now +
               now + now + u"," + RowHelpers::NumberedParameters(32, 2) + now + u",?34" + now + u",?35,?36);";
    }();
    // The arguments must follow the parameter numbers. There are 43 columns: 36 bound values and 7
    // that take the present time, namely date_of_birth, the four care clocks, exp_time and
    // situation_update_time. A new column means shifting the counts given to NumberedParameters as
    // well.
    cSQLStatement* st = RowHelpers::KeptWith(
        insert, userId, serverNum, slotNum, dragon.id, std::u16string_view(dragon.name), s.ability_point, dragon.health,
        dragon.is_wait_state, s.current_hp, s.max_hp, s.current_mp, s.max_mp, s.level, s.total_exp, s.current_exp,
        s.striking_power, s.defensive_power, s.agility, care.hunger, care.stress, care.cleanliness, care.loyalty,
        s.pure_max_hp, s.pure_max_mp, s.pure_striking_power, s.pure_defensive_power, s.pure_agility,
        dragon.user_habitat_id, dragon.habitat_idx, dragon.is_hatching, dragon.arena_point, care.hunger_score,
        care.cleanliness_score, dragon.situation, dragon.type, dragon.mating_count);
    bool applied = false;
    if (st == nullptr || !RunChange(*st, applied) || !applied) {
        return false;
    }
    // Runs only once the main row is in, and stops at the first step that fails, so the pet book
    // gains its entry only for a dragon with genome and skills stored.
    return InsertDragonGenome(userId, serverNum, slotNum, dragon.id, dragon.genome) &&
           CreateDragonSkill(userId, serverNum, slotNum, dragon.id, dragon.type, dragon.genome, dragon.skills, rng) &&
           AddPetBook(userId, serverNum, slotNum, dragon.type);
}

} // namespace Lumra::DB
