#include "server/db/DBAssistant.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccess.h"
#include "server/db/DBCharacterRows.h"
#include "server/db/DBConventions.h"
#include "server/db/DBRows.h"

#include <algorithm>

namespace Lumra::DB {

using namespace CharacterRows;

namespace {

// A stat after a (possibly negative) gain, kept at `floor` or above.
template <typename T> T Gain(T value, std::int32_t gain, std::int64_t floor)
{
    return static_cast<T>(std::max<std::int64_t>(static_cast<std::int64_t>(value) + gain, floor));
}

} // namespace

bool SetAssistantExp(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t assistantId,
                     std::uint32_t exp, AssistantUpdate& out)
{
    std::u16string sql;
    cSQLStatement st;
    if (!Format(sql,
                u"select current_hp, max_hp, current_mp, max_mp, level, total_exp, current_exp, striking_power, "
                u"defensive_power, agility, ability_point, pure_max_hp, pure_max_mp, pure_striking_power, "
                u"pure_defensive_power, pure_agility, maximum_cost, current_stamina, max_stamina, %s from "
                u"assistant_info where %s and id = %u;",
                ElapsedSecondsSince(u"update_stamina_time"), CharacterScope(userId, serverNum, slotNum), assistantId) ||
        !Prepare(sql, st)) {
        return false;
    }
    AssistantUpdate u;
    AssistantStatus& s = u.status;
    cSQLStatement::eStep step = st.Step();
    if (step != cSQLStatement::kRow) {
        return false; // no such assistant: nothing to write
    }
    s.current_hp = ColI32(st, 0);
    s.max_hp = ColI32(st, 1);
    s.current_mp = ColI32(st, 2);
    s.max_mp = ColI32(st, 3);
    s.level = ColU32(st, 4);
    s.total_exp = ColU32(st, 5);
    s.current_exp = ColU32(st, 6);
    s.striking_power = ColU32(st, 7);
    s.defensive_power = ColU32(st, 8);
    s.agility = ColU32(st, 9);
    s.ability_point = ColI32(st, 10);
    s.pure_max_hp = ColI32(st, 11);
    s.pure_max_mp = ColI32(st, 12);
    s.pure_striking_power = ColU32(st, 13);
    s.pure_defensive_power = ColU32(st, 14);
    s.pure_agility = ColU32(st, 15);
    u.maximum_cost = static_cast<std::uint16_t>(ColU32(st, 16));
    u.current_stamina = static_cast<std::uint16_t>(ColU32(st, 17));
    u.max_stamina = static_cast<std::uint16_t>(ColU32(st, 18));
    u.stamina_clock = ClockBefore(st.ColumnInt64(19));
    while ((step = st.Step()) == cSQLStatement::kRow) {
    }
    if (step != cSQLStatement::kDone) {
        return false;
    }
    st.Finalize();

    const cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    const std::uint32_t maxLevel = static_cast<std::uint32_t>(game->AssistantLevels().size());
    s.total_exp += exp;
    std::uint32_t added = exp;
    bool levelUp = false;
    while (s.level < maxLevel) {
        const std::uint32_t need = game->GetRequiredExp(1, s.level + 1);
        if (s.current_exp + added < need) {
            s.current_exp += added;
            break;
        }
        AssistantLevelStat gain;
        if (!game->GetAssistantLevelStat(s.level + 1, gain)) {
            return false;
        }
        added -= need - s.current_exp;
        s.current_exp = 0;
        ++s.level;
        s.striking_power = Gain(s.striking_power, gain.striking_power, 1);
        s.pure_striking_power = Gain(s.pure_striking_power, gain.striking_power, 1);
        s.defensive_power = Gain(s.defensive_power, gain.defensive_power, 1);
        s.pure_defensive_power = Gain(s.pure_defensive_power, gain.defensive_power, 1);
        s.agility = Gain(s.agility, gain.agility, 1);
        s.pure_agility = Gain(s.pure_agility, gain.agility, 1);
        s.ability_point = Gain(s.ability_point, gain.ability_point, 0);
        s.max_hp = Gain(s.max_hp, gain.hp, 1);
        s.pure_max_hp = Gain(s.pure_max_hp, gain.hp, 1);
        s.current_hp = s.max_hp;
        s.max_mp = Gain(s.max_mp, gain.mp, 1);
        s.pure_max_mp = Gain(s.pure_max_mp, gain.mp, 1);
        s.current_mp = s.max_mp;
        u.maximum_cost = static_cast<std::uint16_t>(u.maximum_cost + 3);
        u.max_stamina = static_cast<std::uint16_t>(u.max_stamina + 2);
        u.current_stamina = u.max_stamina;
        levelUp = true;
        // at the top level the rest of the gain is dropped
    }

    std::u16string update, piece;
    bool applied = false;
    if (!Format(update,
                u"update assistant_info set current_hp = %d, max_hp = %d, current_mp = %d, max_mp = %d, level = %u, "
                u"total_exp = %u, current_exp = %u, striking_power = %u, defensive_power = %u, agility = %u, "
                u"ability_point = %d, ",
                s.current_hp, s.max_hp, s.current_mp, s.max_mp, s.level, s.total_exp, s.current_exp, s.striking_power,
                s.defensive_power, s.agility, s.ability_point) ||
        !Format(piece,
                u"pure_max_hp = %d, pure_max_mp = %d, pure_striking_power = %u, pure_defensive_power = %u, "
                u"pure_agility = %u, maximum_cost = %d, current_stamina = %d, max_stamina = %d%s where %s and id = %u;",
                s.pure_max_hp, s.pure_max_mp, s.pure_striking_power, s.pure_defensive_power, s.pure_agility,
                static_cast<std::int16_t>(u.maximum_cost), static_cast<std::int16_t>(u.current_stamina),
                static_cast<std::int16_t>(u.max_stamina),
                levelUp ? u", update_stamina_time = datetime('now', 'localtime')" : u"",
                CharacterScope(userId, serverNum, slotNum), assistantId)) {
        return false;
    }
    update += piece;
    if (!Prepare(update, st) || !RunChange(st, applied) || !applied) {
        return false;
    }
    if (levelUp) {
        u.stamina_clock = timeGetTime();
    }
    out = u;
    return true;
}

} // namespace Lumra::DB
