/*
 * Writes the rows a new character starts with: its own record, an assistant, a habitat, events,
 * item lists, a dragon with genome and skills, decks, the opened first stage and a stocked
 * inventory. CreatePCSlotInfo drives this through one cNewCharacter, whose key goes into the rows
 * that object inserts. Order matters where a later step needs an earlier result: the assistant id
 * serves the skills and costumes, the dragon id fills the decks, and the stage start resets a row
 * inserted near the beginning. Apart from opening events, a step that returns false ends the
 * creation. Starting values come from the tables held by cGameManager, from the reference pet
 * record or from constants below.
 */
#include "server/db/DBAccounts.h"

#include "framework/GameDatabases.h"
#include "framework/SingleTone.h"
#include "gamedata/BattleValues.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDragons.h"
#include "server/db/DBEvents.h"
#include "server/db/DBHabitats.h"
#include "server/db/DBInventory.h"
#include "server/db/DBPetBook.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <array>
#include <locale>
#include <sstream>
#include <string>

namespace Lumra::DB {

namespace {

// The character's starting rows that have no family function of the same
// shape (all decks in one insert, the first stage opened and stepped, the
// starting costumes worn, the first dragon with its genome and skills).
struct cNewCharacter {
    CharacterKey key;

    // Condition text that picks out this character; the statements below place it after "where"
    // and narrow it further with "and".
    std::u16string Scope() const { return CharacterScope(key); }

    // Formats and runs one statement. Callers chain the results with &&, so the first false keeps
    // the later statements from running.
    template <typename... Args> bool Change(std::u16string_view format, const Args&... args) const
    {
        return RowHelpers::ChangeRequired(format, args...);
    }

    // The name and the greeting are bound as parameters and not formatted in, so a quote in a name
    // cannot break the statement. Success also needs applied to be set, not just a statement that
    // ran.
    bool InsertCharacterRow(std::u16string_view name) const
    {
        std::u16string sql;
        cSQLStatement st;
        bool applied = false;
        // The last claim a day back: the first daily reward is due at once,
        // or from 4 a.m. for a keeper made after midnight.
        return Format(sql,
                      u"insert into pc_info (user_id,server_num,char_slot_num,char_name,inven_slot_cnt,gold,"
                      u"self_introduction,inven_space_cnt,token,sel_deck_id,connect_hours,attendance) "
                      u"values(%u,%u,%u,?1,%u,%d,?2,%u,%d,%u,%s,0);",
                      key.user_id, key.server_num, key.char_slot_num, 3u, 10000, 48u, 0, 0u,
                      u"datetime(datetime('now', 'localtime'), '-1 Day')") &&
               Prepare(sql, st) && st.Bind(1, name) && st.Bind(2, std::u16string_view(u"Hello")) &&
               RunChange(st, applied) && applied;
    }

    // Current and maximum values both start at the first level's figures, so the assistant begins
    // at full hp and mp. The pure_ columns get the same figures once more. Whoever adds a column
    // must add its value at the same place in the list, since the two are matched by position
    // alone.
    bool InsertAssistant(std::uint8_t id, const AssistantLevelStat& first) const
    {
        std::ostringstream s;
        // With the classic locale numbers get no digit grouping; a grouped 1,000 would count as
        // two values in the SQL list. The id is cast to unsigned for a similar reason: a
        // std::uint8_t would be streamed as a character.
        s.imbue(std::locale::classic());
        const char* now = "datetime('now', 'localtime')";
        s << "insert into assistant_info (user_id,pc_server_num,pc_char_slot_num,id,char_id,health,is_wait_state,"
             "current_hp,max_hp,current_mp,max_mp,hair_id,hair_color,level,total_exp,current_exp,striking_power,"
             "defensive_power,agility,ability_point,created_time,pure_max_hp,pure_max_mp,pure_striking_power,"
             "pure_defensive_power,pure_agility,arena_point,maximum_cost,current_stamina,max_stamina,"
             "update_stamina_time) values("
          << key.user_id << ',' << key.server_num << ',' << key.char_slot_num << ',' << unsigned(id) << ",1,0,1,"
          << first.hp << ',' << first.hp << ',' << first.mp << ',' << first.mp << ",0,4292918150,1,0,0,"
          << first.striking_power << ',' << first.defensive_power << ',' << first.agility << ',' << first.ability_point
          << ',' << now << ',' << first.hp << ',' << first.mp << ',' << first.striking_power << ','
          << first.defensive_power << ',' << first.agility << ",0,3,30,30," << now << ");";
        return GetUserDB()->Execute(s.str());
    }

    // Opens an event as its first run; pcs set when given. Failures are left
    // to the tutorial, which copes with a missing event.
    void OpenEvent(std::uint32_t eventId, std::uint32_t eventPc, std::uint32_t conditionPc,
                   std::uint32_t conditionKind) const
    {
        // An event pc of 0 means the event is only added and both pc updates are skipped. They are
        // also skipped when adding fails, as there would be no new event to set them on.
        if (!AddEvent(key.user_id, key.server_num, key.char_slot_num, eventId) || eventPc == 0) {
            return;
        }
        SetUserCurrentEventPC(key.user_id, key.server_num, key.char_slot_num, eventId, eventPc);
        SetUserCurrentEventConditionPC(key.user_id, key.server_num, key.char_slot_num, eventId, conditionPc,
                                       conditionKind);
    }

    // Builds one insert with a group of values per item, so the whole list goes in or fails as a
    // single statement.
    bool InsertMakingList() const
    {
        std::u16string sql = u"insert into pc_making_item_list (user_id,pc_server_num,pc_char_slot_num,item_id) "
                             u"values";
        std::u16string group;
        // Runs through 1 to 28, then jumps to 210 and goes on to 216, which gives 28 + 7 = 35
        // rows. Item 1 is the only one without a leading comma, so the loop has to start there.
        for (std::uint32_t item = 1; item <= 216; item = (item == 28 ? 210 : item + 1)) {
            if (!Format(group, u"%s(%u,%u,%u,%u)", item == 1 ? u"" : u",", key.user_id, key.server_num,
                        key.char_slot_num, item)) {
                return false;
            }
            sql += group;
        }
        sql += u";";
        return Execute(sql);
    }

    bool InsertShopList() const
    {
        // Pairs of local_id and item_id: six items go under local_id 1 and four under local_id 4.
        // The array size is part of the type, so it must be changed along with the entries.
        static constexpr std::array<std::array<std::uint32_t, 2>, 10> kEntries = {
            {{1, 173}, {1, 186}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 209}, {4, 217}, {4, 223}, {4, 224}}};
        std::u16string sql = u"insert into pc_shop_sell_list (user_id,pc_server_num,pc_char_slot_num,local_id,item_id) "
                             u"values";
        std::u16string group;
        for (std::size_t i = 0; i < kEntries.size(); ++i) {
            if (!Format(group, u"%s(%u,%u,%u,%u,%u)", i == 0 ? u"" : u",", key.user_id, key.server_num,
                        key.char_slot_num, kEntries[i][0], kEntries[i][1])) {
                return false;
            }
            sql += group;
        }
        sql += u";";
        return Execute(sql);
    }

    // The assistant starts knowing the first basic attack of the skill table:
    // without one its every battle turn would deal nothing.
    bool InsertAssistantSkills(std::uint8_t assistantId) const
    {
        const std::vector<SkillInfo>& skills = cSingleTone<cGameManager>::GetInstance()->Skills();
        // The index in the skill table is itself the skill id that gets stored. The return inside
        // the loop stops at the first match; a table without a skill of this type adds no row and
        // still counts as success.
        for (std::uint32_t id = 0; id < skills.size(); ++id) {
            if (skills[id].type == kSkillType2000) {
                return Change(u"insert into assistant_skill (user_id,pc_server_num,pc_char_slot_num,assistant_id,id,"
                              u"start_time,is_learn,is_training,end_training,current_level) "
                              u"values(%u,%u,%u,%u,%u,%s,1,0,0,1);",
                              key.user_id, key.server_num, key.char_slot_num, static_cast<std::uint32_t>(assistantId),
                              id, kNowLocal);
            }
        }
        return true;
    }

    // The caller sets genome, type and habitat fields beforehand. The id, name, status, nurturing
    // values, mating count and skills are filled in here, so the id can be used once this returns
    // true.
    bool CreateDragon(DragonInfo& dragon) const;
    bool InsertDragonSkills(DragonInfo& dragon) const;

    // Adds a row for every position of every deck, with the dragon in the very first one only. Two
    // decks of size 3 give six rows: the first has the dragon and leader 1, the other five have
    // null in both columns.
    bool InsertDecks(std::uint32_t dragonId) const
    {
        std::u16string sql =
            u"insert into user_deck_info (user_id,pc_server_num,pc_char_slot_num,deck_id,deck_index,pet_id,leader) "
            u"values";
        std::u16string group;
        bool first = true;
        for (const DeckInfo& deck : cSingleTone<cGameManager>::GetInstance()->Decks()) {
            for (unsigned position = 0; position < deck.size; ++position) {
                // Taken before first is cleared at the end of the pass. Since first belongs to the
                // whole run and not to one deck, a leading deck of size 0 simply passes the lead
                // to the next deck that has a position.
                const bool lead = first;
                // The first position of all leads with the new dragon; the rest stay empty.
                std::u16string pet = u"null";
                if (lead && !Format(pet, u"%u", dragonId)) {
                    return false;
                }
                if (!Format(group, u"%s(%u,%u,%u,%u,%u,%s,%s)", first ? u"" : u", ", key.user_id, key.server_num,
                            key.char_slot_num, static_cast<std::uint32_t>(deck.id), position, pet,
                            lead ? u"1" : u"null")) {
                    return false;
                }
                sql += group;
                first = false;
            }
        }
        // Still true only when no group was added, in which case the statement would also end in a
        // bare "values".
        if (first) {
            return false; // no deck position to put the first dragon in
        }
        sql += u";";
        return Execute(sql);
    }

    // Takes the stage through its start in four statements: insert it as enabled, mark it in
    // progress, zero the collected rewards, and advance it by one step. The reward update relies
    // on the row CreatePCSlotInfo has inserted earlier. SQL evaluates the right-hand sides of the
    // last update on the old row, so from step -1 it stores last_clear_step -1 and step 0.
    bool OpenFirstStage() const
    {
        return Change(u"insert into user_adventure_stage_info (user_id,pc_server_num,pc_char_slot_num,region_id,"
                      u"adventure_stage_info_id,enable_stage,clear_count,is_in_progress,step,last_updated,"
                      u"last_clear_time,join_a_friend,friend_user_id,friend_pc_server_num,friend_pc_char_slot_num,"
                      u"friend_dragon_id,friend_current_hp,friend_max_hp,friend_current_mp,friend_max_mp,"
                      u"friend_striking_power,friend_defensive_power,friend_agility,frined_deck_index,state,"
                      u"last_clear_step) values(%u,%u,%u,%u,%u,%d,%u,%d,%d,%s,null,0,null,null,"
                      u"null,null,null,null,null,null,null,null,null,null,%d,%d);",
                      key.user_id, key.server_num, key.char_slot_num, 0u, 0u, 1, 0u, 0, -1, kNowLocal, 0, -1) &&
               Change(u"update user_adventure_stage_info set is_in_progress = 1, step = -1, last_clear_step = -1, "
                      u"last_updated = %s, join_a_friend = 0, state = %d where %s and region_id = %u and "
                      u"adventure_stage_info_id = %u;",
                      kNowLocal, 1, Scope(), 0u, 0u) &&
               Change(u"update user_adventure_stage_acquisition_list set exp = 0, gold = 0, cash = 0, item = '' "
                      u"where %s;",
                      Scope()) &&
               Change(u"update user_adventure_stage_info set last_clear_step = step, step = step + 1, last_updated "
                      u"= %s where %s and region_id = %u and adventure_stage_info_id = %u;",
                      kNowLocal, Scope(), 0u, 0u);
    }

    // Not SetAssistantCostumeReq: that one never clears the worn attribute itself.
    bool WearCostume(std::uint8_t assistantId, std::uint32_t attribute, std::uint32_t itemId,
                     std::uint32_t position) const
    {
        std::u16string sql;
        cSQLStatement st;
        // An item without a costume_info row cannot be worn, and the call fails before anything is
        // written.
        if (!Format(sql, u"select influence_attribute from costume_info where item_id = %u;", itemId) ||
            !Prepare(sql, st) || st.Step() != cSQLStatement::kRow) {
            return false;
        }
        // The mask is copied out first, because the column can no longer be read once the
        // statement is finalized.
        const std::uint32_t mask = ColU32(st, 0);
        st.Finalize();
        if (!Change(u"insert into costume_equip_info (user_id,pc_server_num,pc_char_slot_num,assistant_id,item_id,"
                    u"pc_slot_idx,pc_inven_idx,costume_attribute,is_equip) values(%u,%u,%u,%u,%u,%u,%u,%u,%u);",
                    key.user_id, key.server_num, key.char_slot_num, assistantId, itemId, 0u, position, attribute, 1u)) {
            return false;
        }
        std::u16string covered, piece;
        // Turns the mask into a condition, testing the nine bits from 1 to 256. A mask of 24 has
        // bits 8 and 16 and gives "costume_attribute = 8 or costume_attribute = 16"; higher bits
        // are ignored.
        for (std::uint32_t bit = 1; bit <= 256; bit <<= 1) {
            if ((mask & bit) && Format(piece, u"%scostume_attribute = %u", covered.empty() ? u"" : u" or ", bit)) {
                covered += piece;
            }
        }
        bool applied = false;
        // An empty mask covers nothing, and the delete must then be skipped since "()" is not
        // valid SQL. The applied flag is not looked at: having no covered costume to remove is a
        // normal outcome. The delete comes after the insert, so it can reach the row just added if
        // the item's mask includes its own attribute.
        return covered.empty() ||
               ExecuteChange(applied, u"delete from costume_equip_info where %s and assistant_id = %u and (%s);",
                             Scope(), assistantId, covered);
    }
};

// Everything that can fail on game data is looked up before the first insert, so an unknown type
// writes no dragon row. Then come the dragon row, the genome, the skills and the pet book entry,
// each only if the one before succeeded.
bool cNewCharacter::CreateDragon(DragonInfo& dragon) const
{
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    std::uint64_t id = 0;
    std::u16string scope;
    // The id is sought over the whole server and not just this character, so the scope holds the
    // server number alone.
    if (!Format(scope, u"pc_server_num = %u", key.server_num) || !NextId(u"dragon_info", u"id", scope, id)) {
        return false;
    }
    dragon.id = static_cast<std::uint32_t>(id);
    // Comes before the assignments below, so the values set there win over any this call leaves in
    // the same fields.
    SetEggState(dragon);
    std::u16string name;
    PetStatInfo stat;
    PetInfo pet;
    // The stat is loaded by type first and then passed on with the genome, before the first level
    // status is derived from it. The check for an empty nurturing table belongs here because
    // back() on an empty vector is undefined.
    if (!game->GetPetName(dragon.type, name) || !game->GetPetStat(dragon.type, stat) ||
        !game->ApplyDragonDNAForStatUp(stat, dragon.genome) || !game->GetPetInfo(dragon.type, pet) ||
        game->Nurturing().empty()) {
        return false;
    }
    ToText(dragon.name, "");
    // copy() writes no terminator and is held to kNameSize - 1 units, so a long name is cut and
    // the last unit is left alone. The name field is reset before this for the same reason.
    name.copy(dragon.name, DragonInfo::kNameSize - 1);
    DragonStatus& s = dragon.status;
    SetFirstLevelStatus(s, stat);
    s.total_exp = s.current_exp = 0;
    dragon.nurturing = NurturingElements{};
    dragon.nurturing.cleanliness = game->Nurturing().back().cleanliness;
    // Cleanliness starts at the full value of the last nurturing entry, loyalty at a tenth of it:
    // an entry with loyalty 1000 gives 100.
    dragon.nurturing.loyalty = static_cast<std::int16_t>(game->Nurturing().back().loyalty / 10);
    dragon.mating_count = static_cast<std::int16_t>(pet.mating_count);

    const NurturingElements& n = dragon.nurturing;
    std::u16string sql;
    cSQLStatement st;
    bool applied = false;
    std::ostringstream row;
    row.imbue(std::locale::classic());
    const char* now = "datetime('now', 'localtime')";
    // The name is the only bound value; the rest is streamed in column order. The time is inserted
    // as an SQL expression, so the database works it out when the row is written.
    row << "insert into dragon_info (user_id,pc_server_num,pc_char_slot_num,id,name,ability_point,health,"
           "is_wait_state,current_hp,max_hp,current_mp,max_mp,level,total_exp,current_exp,striking_power,"
           "defensive_power,agility,date_of_birth,hunger,stress,cleanliness,loyalty,pure_max_hp,pure_max_mp,"
           "pure_striking_power,pure_defensive_power,pure_agility,user_habitat_id,habitat_idx,is_hatching,"
           "arena_point,hunger_update_time,stress_update_time,cleanliness_update_time,loyalty_update_time,"
           "hunger_score,cleanliness_score,exp_time,situation,situation_update_time,type,mating_count) values("
        << key.user_id << ',' << key.server_num << ',' << key.char_slot_num << ',' << dragon.id << ",?1,"
        << s.ability_point << ',' << dragon.health << ',' << unsigned(dragon.is_wait_state) << ',' << s.current_hp
        << ',' << s.max_hp << ',' << s.current_mp << ',' << s.max_mp << ',' << s.level << ',' << s.total_exp << ','
        << s.current_exp << ',' << s.striking_power << ',' << s.defensive_power << ',' << s.agility << ',' << now << ','
        << n.hunger << ',' << n.stress << ',' << n.cleanliness << ',' << n.loyalty << ',' << s.pure_max_hp << ','
        << s.pure_max_mp << ',' << s.pure_striking_power << ',' << s.pure_defensive_power << ',' << s.pure_agility
        << ',' << dragon.user_habitat_id << ',' << dragon.habitat_idx << ',' << unsigned(dragon.is_hatching) << ','
        << dragon.arena_point << ',' << now << ',' << now << ',' << now << ',' << now << ',' << n.hunger_score << ','
        << n.cleanliness_score << ',' << now << ',' << unsigned(dragon.situation) << ',' << now << ',' << dragon.type
        << ',' << dragon.mating_count << ");";
    if (!GetUserDB()->Prepare(row.str(), st) || !st.Bind(1, std::u16string_view(dragon.name)) ||
        !RunChange(st, applied) || !applied) {
        return false;
    }
    st.Finalize();

    std::ostringstream genome;
    // The ratios further down are floats. Under a locale with a decimal comma 0.5 would be written
    // as 0,5 and shift every value after it by one column.
    genome.imbue(std::locale::classic());
    const DnaRecord& g = dragon.genome;
    genome << "insert into dragon_genome (user_id,pc_server_num,pc_char_slot_num,dragon_id,cms1,cms2,cms3,cms4,"
              "cms5,cms6,cms7,cms8,cms9,cms10,cms11,cms12,cms13,cms14,cms15,cms16,cms17,cms18,cms19,cms20,cms21,"
              "cms22,sex_cms,types_of_sex_cms,x_inactivation_info,xir1,xir2,xir3,xir4,xir5,xir6,xir7,xir8,xir9,"
              "xir10,xir11,xir12,xir13,xir14,xir15,xir16) values("
           << key.user_id << ',' << key.server_num << ',' << key.char_slot_num << ',' << dragon.id;
    // The column list fixes the counts: this loop has to supply 22 values, cms1 to cms22, and the
    // one over xir has to supply 16.
    for (std::uint32_t word : g.cms) {
        genome << ',' << word;
    }
    genome << ',' << g.sex_cms << ',' << unsigned(g.types_of_sex_cms) << ',' << g.x_inactivation_info;
    for (float ratio : g.xir) {
        genome << ',' << ratio;
    }
    genome << ");";
    return GetUserDB()->Execute(genome.str()) && InsertDragonSkills(dragon) &&
           AddPetBook(key.user_id, key.server_num, key.char_slot_num, dragon.type);
}

// Decides which skills of the pet type this genome grants, keeps them in dragon.skills and stores
// them in one insert. The dragon's id must be set already, as it goes into each row.
bool cNewCharacter::InsertDragonSkills(DragonInfo& dragon) const
{
    dragon.skills.clear();
    cDragonGenes genes;
    std::u16string sql;
    cSQLStatement st;
    if (!genes.SetDragonGenome(dragon.genome) ||
        !Format(sql, u"select skill_id, skill_level, gene_info from skill_info_of_pet where pet_type = %u;",
                static_cast<std::uint32_t>(dragon.type)) ||
        !Prepare(sql, st)) {
        return false;
    }
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        DragonSkill skill;
        skill.skill_id = ColU32(st, 0);
        skill.current_level = static_cast<std::uint8_t>(ColU32(st, 1));
        skill.is_learn = 1;
        // No gene condition at all: each dragon of this type gets the skill. An empty text is
        // different, as it yields no values and the skill is then passed over.
        if (st.IsNull(2)) {
            dragon.skills.push_back(skill);
            continue;
        }
        // Groups of five: chromosome, locus, and whether homozygous dominant,
        // heterozygous or homozygous recessive grants it; the last group decides.
        std::vector<std::int64_t> values;
        std::string text = st.ColumnText(2);
        std::size_t start = 0;
        // The bound includes text.size() so that a trailing comma is handled: substr at the end
        // gives an empty item, which is skipped, and the loop breaks as no comma follows.
        while (start <= text.size()) {
            const std::size_t comma = text.find(',', start);
            const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!item.empty()) {
                values.push_back(std::strtoll(item.c_str(), nullptr, 10));
            }
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
        // Less than one full group never grants the skill. The check also protects the subtraction
        // below, which would wrap around for a count under 5.
        if (values.size() < 5) {
            continue;
        }
        // Start of the last complete group. Ten values give (10 / 5 - 1) * 5 = 5, and twelve give
        // 5 as well, the two left over being ignored.
        const std::size_t last = (values.size() / 5 - 1) * 5;
        const auto chromosome = static_cast<std::int32_t>(values[last]);
        const auto locus = static_cast<std::uint32_t>(values[last + 1]);
        // The same locus is read from both copies of the chromosome, 0 and 1, to compare the pair.
        const std::uint8_t a = genes.GetGene(chromosome, 0, locus);
        const std::uint8_t b = genes.GetGene(chromosome, 1, locus);
        // Each flag switches on one pairing, and one match is enough. With flags 1,1,0 the pairs
        // 1/1, 1/0 and 0/1 grant the skill, while 0/0 does not.
        if ((values[last + 2] != 0 && a == 1 && b == 1) || (values[last + 3] != 0 && a != b) ||
            (values[last + 4] != 0 && a == 0 && b == 0)) {
            dragon.skills.push_back(skill);
        }
    }
    // The loop ends on anything but a row, so a read error has to be told apart from the regular
    // end here; otherwise a partial skill list would be stored.
    if (step != cSQLStatement::kDone) {
        return false;
    }
    st.Finalize();
    // A dragon without skills is valid, and an insert without value groups would not be.
    if (dragon.skills.empty()) {
        return true;
    }
    std::u16string insert =
        u"insert into dragon_skill (user_id,pc_server_num,pc_char_slot_num,dragon_id,id,start_time,is_learn,"
        u"is_training,end_training,current_level) values";
    std::u16string group;
    for (std::size_t i = 0; i < dragon.skills.size(); ++i) {
        const DragonSkill& skill = dragon.skills[i];
        if (!Format(group, u"%s(%u,%u,%u,%u,%u,%s,%d,%d,0,%u)", i == 0 ? u"" : u",", key.user_id, key.server_num,
                    key.char_slot_num, dragon.id, skill.skill_id, kNowLocal, 1, 0,
                    static_cast<std::uint32_t>(skill.current_level))) {
            return false;
        }
        insert += group;
    }
    insert += u";";
    return Execute(insert);
}

} // namespace

// Creates the character step by step and returns false at the first required step that fails. Rows
// written by earlier steps are not taken back here, so a false result does not mean that nothing
// was stored.
bool CreatePCSlotInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                      std::u16string_view charName)
{
    // The longest accepted name has kCharNameUnits - 1 UTF-16 units. This is checked before the
    // first write.
    if (charName.empty() || charName.size() >= kCharNameUnits) {
        return false;
    }
    const cNewCharacter pc{{userId, serverNum, slotNum}};
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    // The reward row starts at zero and has to exist before OpenFirstStage, which only updates it.
    // The check for an empty level table guards the front() call below.
    if (!pc.InsertCharacterRow(charName) ||
        !pc.Change(u"insert into user_adventure_stage_acquisition_list (user_id,pc_server_num,pc_char_slot_num,exp,"
                   u"gold,cash,item) values(%u,%u,%u,0,0,0,'');",
                   userId, serverNum, slotNum) ||
        game->AssistantLevels().empty()) {
        return false;
    }
    // Filled by GetNextAssistantID and used again much later for the costumes, so the assistant
    // has to be created before anything is worn.
    std::uint8_t assistantId = 0;
    if (!GetNextAssistantID(userId, serverNum, slotNum, assistantId) ||
        !pc.InsertAssistant(assistantId, game->AssistantLevels().front()) || !pc.InsertAssistantSkills(assistantId) ||
        !AddUserDragonHabitat(userId, serverNum, slotNum, 1)) {
        return false;
    }
    // The first events open as they can; the tutorial copes with one missing.
    pc.OpenEvent(9, 0, 0, 0);
    pc.OpenEvent(10000, 3, 2, 1);
    pc.OpenEvent(50000, 3, 2, 4);
    // Two rows in one insert, with ids 0 and 1 matching their cultivation list ids, both at level
    // 1.
    if (!pc.Change(u"insert into user_cultivation_list (user_id,pc_server_num,pc_char_slot_num,id,cultivation_list_id,"
                   u"level,update_time) values(%u,%u,%u,0,0,1,%s),(%u,%u,%u,1,1,1,%s);",
                   userId, serverNum, slotNum, kNowLocal, userId, serverNum, slotNum, kNowLocal) ||
        !pc.InsertMakingList() || !pc.InsertShopList()) {
        return false;
    }
    ReferencePetInfo reference;
    // The first dragon's genome comes from reference record 0, read through the user database
    // connection; without that record there is no dragon and the creation fails.
    if (!cGameManager::ReadReferencePetInfo(*GetUserDB(), 0, reference)) {
        return false;
    }
    DragonInfo dragon;
    dragon.genome = reference.genome;
    dragon.user_habitat_id = 0;
    dragon.habitat_idx = 0;
    // The type selects the name, stats, mating count and skills in CreateDragon, so it must be set
    // before that call, like the genome.
    dragon.type = 1;
    // The decks need the id that CreateDragon has just assigned, so these calls cannot be swapped.
    if (!pc.CreateDragon(dragon) || !pc.InsertDecks(dragon.id) || !pc.OpenFirstStage()) {
        return false;
    }
    static constexpr std::uint32_t kCostumeColours[4] = {4280296495u, 4281148720u, 4294835709u, 4291505980u};
    // Matched by index with the colours and with items 14 to 17: index 2, for example, is item 16
    // with attribute 16, and index 3 is item 17 with attribute 8.
    static constexpr std::uint32_t kCostumeAttributes[4] = {1, 2, 16, 8};
    for (std::uint32_t i = 0; i < 4; ++i) {
        if (!PushPCItem(userId, serverNum, slotNum, 14 + i, 0, kCostumeColours[i], 1, 0, i)) {
            return false;
        }
    }
    // The index passed as position must be the one the item was pushed with above, as it is stored
    // as pc_inven_idx. The order counts too: a later piece removes earlier ones whose attribute
    // its mask covers.
    for (std::uint32_t i = 0; i < 4; ++i) {
        if (!pc.WearCostume(assistantId, kCostumeAttributes[i], 14 + i, i)) {
            return false;
        }
    }
    // The first number is the item id. The last goes where the costumes pass their position, so
    // the goods take 4 to 7, following the costumes at 0 to 3.
    static constexpr std::uint32_t kGoods[4][3] = {{209, 5, 4}, {213, 5, 5}, {223, 3, 6}, {224, 3, 7}};
    for (const auto& goods : kGoods) {
        if (!PushPCItem(userId, serverNum, slotNum, goods[0], 0, 4294967295u, goods[1], 0, goods[2])) {
            return false;
        }
    }
    return true;
}

} // namespace Lumra::DB
