/*
 * Adds experience to one assistant and stores the levels and stats that follow from it.
 * SetAssistantExp reads the row into a local AssistantUpdate, lets RaiseAssistantLevels change
 * that copy, and writes it back. The three steps run in this order and the first failure ends the
 * call, so the caller's record is touched only after the row has been updated. The levelUp flag
 * set by the second step decides whether the stamina interval restarts in the row and in the
 * clock.
 */
#include "server/db/DBAssistant.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBCharacterRows.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRows.h"

#include <algorithm>

namespace Lumra::DB {

using namespace CharacterRows;

namespace {

// A stat after a (possibly negative) gain, kept at `floor` or above.
template <typename T> T Gain(T value, std::int32_t gain, std::int64_t floor)
{
    // The sum is made in 64 bits because a loss added to a small unsigned value would wrap. A
    // value of 3 with a gain of -5 and a floor of 1 gives -2 here and is returned as 1.
    return static_cast<T>(std::max<std::int64_t>(static_cast<std::int64_t>(value) + gain, floor));
}

// The assistant's values the experience changes.
bool ReadAssistantForExp(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                         std::uint32_t assistantId, AssistantUpdate& u)
{
    cSQLStatement* kept =
        Kept(u"select current_hp, max_hp, current_mp, max_mp, level, total_exp, current_exp, striking_power, "
             u"defensive_power, agility, ability_point, pure_max_hp, pure_max_mp, pure_striking_power, "
             u"pure_defensive_power, pure_agility, maximum_cost, current_stamina, max_stamina, "
             u"strftime('%s',datetime('now','localtime')) - strftime('%s',datetime(update_stamina_time)) from "
             u"assistant_info where user_id = ?1 and pc_server_num = ?2 and pc_char_slot_num = ?3 and id = ?4;");
    // The text of this statement is fixed and the key is bound for each call, so it can be kept
    // and used again for another assistant.
    if (kept == nullptr || !kept->Bind(1, userId) || !kept->Bind(2, serverNum) || !kept->Bind(3, slotNum) ||
        !kept->Bind(4, assistantId)) {
        return false;
    }
    cSQLStatement& st = *kept;
    AssistantStatus& s = u.status;
    cSQLStatement::eStep step = st.Step();
    if (step != cSQLStatement::kRow) {
        // A kept statement outlives this call, so it is reset on the way out here as well as after
        // a full read.
        st.Reset();
        return false; // no such assistant: nothing to write
    }
    cRowColumns(st)
        .Read(s.current_hp, s.max_hp, s.current_mp, s.max_mp, s.level, s.total_exp, s.current_exp, s.striking_power,
              s.defensive_power, s.agility)
        .Read(s.ability_point, s.pure_max_hp, s.pure_max_mp, s.pure_striking_power, s.pure_defensive_power,
              s.pure_agility)
        .Read(u.maximum_cost, u.current_stamina, u.max_stamina);
    // The elapsed seconds follow the nineteen values read above, which take columns 0 to 18.
    // Adding a column before them moves this index.
    u.stamina_clock = ClockBefore(st.ColumnInt64(19));
    // Steps on to the end without using further rows, because only kDone shows that the read
    // finished without an error.
    while ((step = st.Step()) == cSQLStatement::kRow) {
    }
    st.Reset();
    return step == cSQLStatement::kDone;
}

// The experience added, level by level; at the top level the rest is dropped.
bool RaiseAssistantLevels(std::uint32_t exp, AssistantUpdate& u, bool& levelUp)
{
    AssistantStatus& s = u.status;
    const cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    // The size of the level table serves as the highest level: an assistant whose level equals it
    // gains no more.
    const std::uint32_t maxLevel = static_cast<std::uint32_t>(game->AssistantLevels().size());
    // The total takes the whole gain, including any part that is dropped at the top level, so it
    // can run ahead of what the level accounts for.
    s.total_exp += exp;
    std::uint32_t added = exp;
    levelUp = false;
    // One round per level gained. With current_exp 80, a gain of 150 and 100 needed, 20 fill the
    // level and 130 go on; if the next level needs 200, they become its current_exp and the loop
    // ends. An assistant already at the top skips the loop and keeps its current_exp.
    while (s.level < maxLevel) {
        const std::uint32_t need = game->GetRequiredExp(1, s.level + 1);
        if (s.current_exp + added < need) {
            s.current_exp += added;
            break;
        }
        AssistantLevelStat gain;
        // A missing table entry ends the whole call. The levels raised in earlier rounds exist
        // only in the working copy, so none of them reach the row.
        if (!game->GetAssistantLevelStat(s.level + 1, gain)) {
            return false;
        }
        // Only the part still lacking is taken from the gain. This must come before current_exp is
        // cleared, since the difference is computed from it.
        added -= need - s.current_exp;
        s.current_exp = 0;
        ++s.level;
        // Each gain goes to the stat and to its pure counterpart, with the floor applied to each
        // separately. A gain of -5 turns a power of 20 with a pure value of 4 into 15 and 1, so
        // the distance between the two can change.
        s.striking_power = Gain(s.striking_power, gain.striking_power, 1);
        s.pure_striking_power = Gain(s.pure_striking_power, gain.striking_power, 1);
        s.defensive_power = Gain(s.defensive_power, gain.defensive_power, 1);
        s.pure_defensive_power = Gain(s.pure_defensive_power, gain.defensive_power, 1);
        s.agility = Gain(s.agility, gain.agility, 1);
        s.pure_agility = Gain(s.pure_agility, gain.agility, 1);
        s.ability_point = Gain(s.ability_point, gain.ability_point, 0);
        s.max_hp = Gain(s.max_hp, gain.hp, 1);
        s.pure_max_hp = Gain(s.pure_max_hp, gain.hp, 1);
        // The refill comes after the new maximum is set; the other way round it would stop at the
        // old one.
        s.current_hp = s.max_hp;
        s.max_mp = Gain(s.max_mp, gain.mp, 1);
        s.pure_max_mp = Gain(s.pure_max_mp, gain.mp, 1);
        s.current_mp = s.max_mp;
        // Deck cost and stamina grow by fixed steps, not from the level table: three levels in one
        // call add 9 to the cost and 6 to the maximum stamina.
        u.maximum_cost = static_cast<std::uint16_t>(u.maximum_cost + 3);
        u.max_stamina = static_cast<std::uint16_t>(u.max_stamina + 2);
        u.current_stamina = u.max_stamina;
        levelUp = true;
        // at the top level the rest of the gain is dropped
    }
    // True also when no level was gained; levelUp carries that difference.
    return true;
}

// The changed values back to the assistant's row; a level gained fills the
// stamina from now.
bool WriteAssistantUpdate(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                          std::uint32_t assistantId, const AssistantUpdate& u, bool levelUp)
{
    const AssistantStatus& s = u.status;
// A macro, so that the stamina piece is joined to its neighbours as string literals and both
// variants are complete fixed texts. The piece holds no parameter of its own, which keeps the
// numbering equal in the two.
#define WYRM_ASSISTANT_UPDATE(stamina)                                                                                 \
    u"update assistant_info set current_hp = ?1, max_hp = ?2, current_mp = ?3, max_mp = ?4, level = ?5, "              \
    u"total_exp = ?6, current_exp = ?7, striking_power = ?8, defensive_power = ?9, agility = ?10, "                    \
    u"ability_point = ?11, pure_max_hp = ?12, pure_max_mp = ?13, pure_striking_power = ?14, "                          \
    u"pure_defensive_power = ?15, pure_agility = ?16, maximum_cost = ?17, current_stamina = ?18, "                     \
    u"max_stamina = ?19" stamina u" where user_id = ?20 and pc_server_num = ?21 and pc_char_slot_num = ?22 and "       \
    u"id = ?23;"
    cSQLStatement* update =
        Kept(levelUp ? WYRM_ASSISTANT_UPDATE(u", update_stamina_time = datetime('now', 'localtime')")
                     : WYRM_ASSISTANT_UPDATE(u""));
#undef WYRM_ASSISTANT_UPDATE
    bool applied = false;
    // Parameters 1 to 19 follow the set list and 20 to 23 are the assistant's key. The bind order
    // here and the numbers in the macro have to change together.
    if (update == nullptr || !update->Bind(1, s.current_hp) || !update->Bind(2, s.max_hp) ||
        !update->Bind(3, s.current_mp) || !update->Bind(4, s.max_mp) || !update->Bind(5, s.level) ||
        !update->Bind(6, s.total_exp) || !update->Bind(7, s.current_exp) || !update->Bind(8, s.striking_power) ||
        !update->Bind(9, s.defensive_power) || !update->Bind(10, s.agility) || !update->Bind(11, s.ability_point) ||
        !update->Bind(12, s.pure_max_hp) || !update->Bind(13, s.pure_max_mp) ||
        !update->Bind(14, s.pure_striking_power) || !update->Bind(15, s.pure_defensive_power) ||
        !update->Bind(16, s.pure_agility) || !update->Bind(17, static_cast<std::int16_t>(u.maximum_cost)) ||
        !update->Bind(18, static_cast<std::int16_t>(u.current_stamina)) ||
        !update->Bind(19, static_cast<std::int16_t>(u.max_stamina)) || !update->Bind(20, userId) ||
        !update->Bind(21, serverNum) || !update->Bind(22, slotNum) || !update->Bind(23, assistantId) ||
        !RunChange(*update, applied)) {
        return false;
    }
    // A statement that ran but did not apply a change is a failure too, so the caller never
    // receives values the table does not hold.
    return applied;
}

} // namespace

bool SetAssistantExp(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t assistantId,
                     std::uint32_t exp, AssistantUpdate& out)
{
    AssistantUpdate u;
    bool levelUp = false;
    if (!ReadAssistantForExp(userId, serverNum, slotNum, assistantId, u) || !RaiseAssistantLevels(exp, u, levelUp) ||
        !WriteAssistantUpdate(userId, serverNum, slotNum, assistantId, u, levelUp)) {
        return false;
    }
    // Matches the update_stamina_time just written. Without a new level the row keeps its old
    // time, and the clock read from it remains valid.
    if (levelUp) {
        u.stamina_clock = timeGetTime();
    }
    out = u;
    return true;
}

} // namespace Lumra::DB
