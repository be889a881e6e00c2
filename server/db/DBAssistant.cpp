/*
 * Loads a character's assistants with their skills and equipment, and the hospital entries of
 * assistants and dragons, from the database into game records. Elapsed times are computed in SQL
 * as seconds and turned by ClockBefore into start points comparable with timeGetTime, so the
 * records carry clock values and not dates. GetAssistantInfo runs first and hands the id of its
 * first row to GetAssistantSkillList. Both cure queries go through ReadCureStates, which fixes the
 * column order they must select. The read loops accept their result only when stepping ends in
 * kDone, so an error halfway is told apart from the end of the rows.
 */
#include "server/db/DBAssistant.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBCharacterRows.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

namespace Lumra::DB {

using namespace CharacterRows;

namespace {

std::int64_t ColI64(const cSQLStatement& st, int column)
{
    return st.ColumnInt64(column);
}

// Reads hospital rows, selected by `format` and `args`: patient id, seconds
// since admission, health, cured.
template <typename... Args>
bool ReadCureStates(std::vector<CureState>& out, std::u16string_view format, const Args&... args)
{
    // The list is emptied before the query is built, so a failed query does not leave the caller
    // with entries from an earlier call.
    out.clear();
    const cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    return RowHelpers::Select(format, args...).Each([&](cSQLStatement& st) {
        CureState state;
        state.id = ColU32(st, 0);
        state.start_clock = ClockBefore(ColI64(st, 1));
        // The cure time is looked up from the health value selected as the third column, so both
        // queries must keep health at that place.
        state.duration = game->GetCureTime(ColU32(st, 2));
        // No cure time means there is nothing to wait for: the entry counts as complete, and the
        // division below never sees a zero.
        if (state.duration == 0) {
            state.progress = 1.0f;
        } else {
            const std::uint32_t now = timeGetTime();
            // The clock is unsigned, so a start that is not in the past gives 0 instead of a huge
            // wrapped difference. With a duration of 60000 and 15000 passed, progress is 0.25;
            // with 90000 passed the quotient 1.5 is cut to 1.0.
            const std::uint32_t passed = now > state.start_clock ? now - state.start_clock : 0;
            const float progress = static_cast<float>(passed) / static_cast<float>(state.duration);
            state.progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
        }
        state.is_full_recovery = ColFlag(st, 3) ? 1 : 0;
        out.push_back(state);
    });
}

} // namespace

bool GetAssistantInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                      std::vector<AssistantInfo>& out, bool all, std::uint8_t assistantId)
{
    std::u16string sql;
    if (!Format(sql,
                u"select id, char_id, health, is_wait_state, current_hp, max_hp, current_mp, max_mp, hair_id, "
                u"hair_color, level, total_exp, current_exp, striking_power, defensive_power, agility, "
                u"ability_point, pure_max_hp, pure_max_mp, pure_striking_power, pure_defensive_power, pure_agility, "
                u"arena_point, maximum_cost, current_stamina, max_stamina, %s from assistant_info where %s",
                ElapsedSecondsSince(u"update_stamina_time"), CharacterScope(userId, serverNum, slotNum))) {
        return false;
    }
    // Without `all` the query is narrowed to one assistant. The closing semicolon is added after
    // this step because the condition has to go inside the statement.
    if (!all) {
        std::u16string tail;
        if (!Format(tail, u" and id = %u", assistantId)) {
            return false;
        }
        sql += tail;
    }
    sql += u";";
    cSQLStatement st;
    if (!Prepare(sql, st)) {
        return false;
    }
    // Emptied only once the statement is prepared, so a failure before this point leaves the
    // caller's list as it was.
    out.clear();
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        AssistantInfo a;
        AssistantStatus& s = a.status;
        // The id and the deck cost and stamina are kept as signed numbers.
        cRowColumns columns(st);
        // The columns are read strictly in the order of the select list, with no index to catch a
        // mistake. A column added to the query needs its read at the same place in this chain.
        columns.ReadAs<std::int32_t>(a.id).Read(a.char_id, a.health).Flag(a.is_wait_state);
        columns.Read(s.current_hp, s.max_hp, s.current_mp, s.max_mp, a.hair_id, a.hair_color)
            .Read(s.level, s.total_exp, s.current_exp, s.striking_power, s.defensive_power, s.agility)
            .Read(s.ability_point, s.pure_max_hp, s.pure_max_mp, s.pure_striking_power, s.pure_defensive_power,
                  s.pure_agility, a.arena_point)
            .ReadAs<std::int32_t>(a.maximum_cost)
            .ReadAs<std::int32_t>(a.current_stamina)
            .ReadAs<std::int32_t>(a.max_stamina);
        // The elapsed seconds close the select list, so they are taken after every other column
        // has been read.
        a.stamina_clock = ClockBefore(ColI64(st, columns.Next()));
        out.push_back(std::move(a));
    }
    // An empty result counts as failure, which also guarantees that out.front() below exists.
    if (step != cSQLStatement::kDone || out.empty()) {
        return false;
    }
    // The finished statement is released before the skill query opens its own.
    st.Finalize();
    return GetAssistantSkillList(userId, serverNum, slotNum, out.front().id, out.front().skills);
}

bool GetAssistantSkillList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::uint8_t assistantId, std::vector<DragonSkill>& out)
{
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql,
                u"select id, %s, is_learn, is_training, end_training, current_level from assistant_skill where %s "
                u"and assistant_id = %u;",
                ElapsedSecondsSince(u"start_time"), CharacterScope(userId, serverNum, slotNum), assistantId) ||
        !Prepare(sql, st)) {
        return false;
    }
    // Rows go straight into `out`, so when stepping fails partway the skills read until then stay
    // in the list although false is returned.
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        out.push_back(ReadSkillRow(st, ClockBefore(ColI64(st, 1))));
    }
    return step == cSQLStatement::kDone;
}

bool GetAssistantEquipInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::uint8_t assistantId, std::vector<CostumeSlot>& out)
{
    // The statement comes back with its four parameters bound in the order of the arguments. They
    // must follow ?1 to ?4.
    cSQLStatement* kept = RowHelpers::KeptWith(
        u"select costume_equip_info.costume_attribute, item_id, pc_slot_idx, pc_inven_idx, offset_x, offset_y, "
        u"layer, is_equip from costume_info natural join costume_equip_info where user_id = ?1 and pc_server_num = "
        u"?2 and pc_char_slot_num = ?3 and assistant_id = ?4;",
        userId, serverNum, slotNum, assistantId);
    if (kept == nullptr) {
        return false;
    }
    cSQLStatement& st = *kept;
    // All nine slots are reset before any row is read, so a layer without a row ends as a default
    // slot and nothing from an earlier call remains.
    out.assign(9, CostumeSlot{});
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        CharacterRows::ReadCostumeEquipRow(st, out);
    }
    return step == cSQLStatement::kDone;
}

bool GetAssistantCureState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::vector<CureState>& out)
{
    // The natural join pairs rows on the columns both tables share by name. The patient's id is
    // named differently in each, so `assistant_id = id` has to tie the entry to its own assistant;
    // without it an entry would be paired with other assistants of the character too.
    return ReadCureStates(out,
                          u"select assistant_id, %s, health, is_full_recovery from assistant_cure_state natural join "
                          u"assistant_info where %s and assistant_id = id;",
                          ElapsedSecondsSince(u"start_time"), CharacterScope(userId, serverNum, slotNum));
}

bool GetDragonCureState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                        std::vector<CureState>& out)
{
    // Same column order as for assistants, so one reader serves both. Only dragons whose situation
    // is 0 are listed, even if others have an entry.
    return ReadCureStates(out,
                          u"select dragon_id, %s, health, is_full_recovery from dragon_cure_state natural join "
                          u"dragon_info where %s and dragon_id = id and situation = %u;",
                          ElapsedSecondsSince(u"start_time"), CharacterScope(userId, serverNum, slotNum), 0u);
}

} // namespace Lumra::DB
