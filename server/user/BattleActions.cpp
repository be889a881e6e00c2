// One action of a battle: target choice, skills, attacks and the target's reaction.

#include "server/user/BattleCmd.h"

#include "gamedata/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

namespace Lumra {

namespace {

// Each kind is a single bit, so one AND can test a skill or effect against a whole set such as
// kAilments or kSelfEffects. The values must match what KindOf returns for a skill id.
constexpr std::uint32_t kSleep = 0x20;
constexpr std::uint32_t kParalysis = 0x40;
constexpr std::uint32_t kSilence = 0x200000;
constexpr std::uint32_t kAilments = kSleep | kParalysis | kSilence;
constexpr std::uint32_t kAttackBoost = 0x400;
constexpr std::uint32_t kInvincible = 0x80000;
constexpr std::uint32_t kReflection = 0x100000;
constexpr std::uint32_t kSelfEffects = kAttackBoost | kInvincible | kReflection;
constexpr std::uint32_t kCriticalPassive = 0x80;
constexpr std::uint32_t kInstantKill = 0x4000000;
// This is the sum of the single attack 0x2, the drains 0x8 and 0x10, the three ailments and
// kInstantKill. The attack on all, 0x4, is left out, so ReflectSkill lets it pass.
constexpr std::uint32_t kReflectable = 0x420007A;
constexpr std::uint32_t kCounterPassive = 0x1;
constexpr std::uint32_t kAttackOne = 0x2;

// The low 16 bits carry the unit's index and a flag marks team A. The evaded and critical flags
// are ORed in by the callers.
std::uint32_t Actor(bool side, std::size_t index)
{
    return static_cast<std::uint32_t>(index & 0xFFFF) | (side ? kActorTeamA : 0u);
}

// trunc(value x multiplier + 0.5), held in the 32-bit range.
std::int32_t Amount(float value, float multiplier)
{
    // Adding a half before truncating rounds to the nearest whole number: 10 x 0.25 gives 2.5,
    // then 3.0, so 3. The negated test below also sends NaN to 0.
    const float v = std::trunc(value * multiplier + 0.5f);
    if (!(v > 0.0f)) {
        return 0;
    }
    // Converting a float outside the int32 range is undefined behaviour, so large values are
    // caught before the cast. The constant itself rounds up to 2147483648 as a float.
    if (v >= 2147483647.0f) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(v);
}

// hp - damage, never below 0, without overflowing.
std::int32_t Lower(std::int32_t have, std::int64_t by)
{
    return static_cast<std::int32_t>(std::max<std::int64_t>(static_cast<std::int64_t>(have) - by, 0));
}
// The sum is made in 64 bits, so it can't overflow before the cap applies. A value already above
// the cap comes down to it, even when nothing is added.
std::int32_t Raise(std::int32_t have, std::int64_t by, std::int32_t cap)
{
    return static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(have) + by, cap));
}

// A ratio of current to maximum; a maximum of 0 counts as full.
float Ratio(std::int32_t current, std::int32_t maximum)
{
    return maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 1.0f;
}

// Appends without looking for an effect of the same skill, so a caller that wants no duplicates
// must check first.
void AddEffect(BattleUnit& unit, std::uint32_t expiry, std::uint32_t skill)
{
    DragonSkill effect;
    effect.skill_id = skill;
    // Despite its name, the field holds the turn at which the effect ends; ExpireEffects compares
    // it with the team's turn counter.
    effect.start_clock = expiry;
    unit.skills.push_back(effect);
}

// The code goes into the value of a cure command. 0 also serves the cure handlers as "nothing
// found yet".
std::uint32_t AilmentCode(std::uint32_t kind)
{
    switch (kind) {
    case kSleep:
        return 1;
    case kParalysis:
        return 2;
    case kSilence:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// Looks at the effects now active on the unit (skills), not at the skills it owns (skill_levels).
// Passives are looked up in skill_levels instead.
bool cBattleCmd::HoldsEffect(const BattleUnit& unit, std::uint32_t kinds) const
{
    return std::any_of(unit.skills.begin(), unit.skills.end(),
                       [&](const DragonSkill& e) { return (KindOf(e.skill_id) & kinds) != 0; });
}

// Plays one turn for the side that acts: team A when side is true. It returns false when a team
// has no units, when the chosen skill has no handler or when the reaction fails; the battle state
// may then be partly changed. The reaction steps read the last command pushed, so they must follow
// the action directly.
bool cBattleCmd::TakeTurn(bool side, BattleTeam& teamA, BattleTeam& teamB, std::vector<BattleCommand>& commands,
                          bool eventFlag)
{
    BattleTeam& team = side ? teamA : teamB;
    BattleTeam& opponents = side ? teamB : teamA;
    if (team.units.empty() || opponents.units.empty()) {
        return false;
    }
    const std::size_t n = team.units.size();
    // Walks round the team from the unit after `from` and comes back to `from` itself last, so a
    // sole survivor gets the next turn again. With nobody standing, current stays as it is.
    auto nextStanding = [&](std::size_t from) {
        for (std::size_t step = 1; step <= n; ++step) {
            const std::size_t k = (from + step) % n;
            if (!IsDown(team.units[k])) {
                team.current = k;
                return;
            }
        }
    };
    // The unit due to act may have been knocked down since it was picked. An index past the end
    // starts the search at n - 1, so unit 0 is tried first.
    if (team.current >= n || IsDown(team.units[team.current])) {
        nextStanding(team.current < n ? team.current : n - 1);
    }
    // Effects run out before the actor is examined, so a sleep that ends on this turn no longer
    // costs the unit its action.
    ExpireEffects(side, team, commands);
    // The target must be known before a skill is chosen, because ChooseSkill weighs the target's
    // points and ailments. This sets opponents.current, the same index that names the acting unit
    // when that team takes its turn.
    ChooseTarget(opponents);

    const BattleUnit& actor = team.units[team.current];
    bool react = true;
    // What this turn's blow took from its target: a blow turned back gives
    // back only that.
    std::int32_t taken = 0;
    // Sleep and paralysis cost the whole turn, while silence merely bars skills and leaves the
    // normal attack.
    if (HoldsEffect(actor, kSleep | kParalysis)) {
        SkipTurn(side, team, commands);
        react = false;
    } else if (eventFlag) {
        EventBattleAttack(side, team, opponents, commands);
        react = false;
    } else if (!HoldsEffect(actor, kSilence)) {
        // 1 means a skill was used, 0 that none was chosen and the unit attacks normally, and -1
        // that the chosen skill has no handler.
        const int used = UseSkill(side, team, opponents, commands, taken);
        if (used == -1) {
            return false;
        }
        if (used != 1) {
            taken = NormalAttack(side, team, opponents, commands);
        }
    } else {
        taken = NormalAttack(side, team, opponents, commands);
    }

    if (react) {
        const BattleUnit& target = opponents.units[opponents.current];
        bool ok = true;
        // Sleep is tested first, so a sleeping target neither counters nor reflects. A target put
        // to sleep by this very action also comes here, but WakeTarget ignores that kind of
        // command and the sleep holds.
        if (HoldsEffect(target, kSleep)) {
            ok = WakeTarget(side, team, opponents, commands);
        } else if (HoldsCounter(target) && !HoldsEffect(target, kReflection)) {
            ok = CounterAttack(team, opponents, commands, taken);
        } else {
            // Targets without any reflection effect come here too; RollReflection then answers
            // false and nothing changes.
            ok = ReflectSkill(team, opponents, commands, taken);
        }
        if (!ok) {
            return false;
        }
    }

    // Moves the index off a fallen unit, so that it names a standing one if there is any.
    if (IsDown(opponents.units[opponents.current])) {
        ChooseTarget(opponents);
    }
    // Passes the turn on within the team. A counter or reflection may have felled the actor; the
    // search starts after it and skips it while others stand.
    nextStanding(team.current);
    return true;
}

// Removes the acting unit's effects that are due, with one command for each. An effect laid at
// turn 5 for 3 turns holds 8 and goes once team.turn reaches 8. The search restarts after each
// removal because erasing invalidates the iterator.
void cBattleCmd::ExpireEffects(bool side, BattleTeam& team, std::vector<BattleCommand>& commands)
{
    BattleUnit& unit = team.units[team.current];
    for (;;) {
        const auto it = std::find_if(unit.skills.begin(), unit.skills.end(),
                                     [&](const DragonSkill& e) { return e.start_clock <= team.turn; });
        if (it == unit.skills.end()) {
            return;
        }
        // Must come before the erase, which destroys the entry whose skill id it reads. Target
        // index 0 and value 0 mark the end of an effect; BoostSelf sends index 1 and the duration
        // under the same command kind.
        commands.push_back({kBattleCmdSelfEffect, Actor(side, team.current), SkillTargetOf(it->skill_id, 0), 0, 0});
        unit.skills.erase(it);
    }
}

// Picks a standing unit by weighted lot and stores it in team.current. If nobody stands, the index
// is left unchanged.
void cBattleCmd::ChooseTarget(BattleTeam& team)
{
    std::vector<std::size_t> standing;
    for (std::size_t k = 0; k < team.units.size(); ++k) {
        if (!IsDown(team.units[k])) {
            standing.push_back(k);
        }
    }
    if (standing.empty()) {
        return;
    }
    auto pos = [&](std::size_t k) { return team.units[k].position; };
    // Units in front are listed more often, so they are hit more often.
    std::vector<std::size_t> weighted = standing;
    // Every standing unit starts with one entry, and each pair of positions may add more. With
    // positions 0, 1, 2 and 3 all standing, the entries come to 7, 3, 3 and 1, so position 0 is
    // drawn about half the time. With just 0 and 3 standing it is 3 to 1.
    for (std::size_t k : standing) {
        const std::uint8_t p = pos(k);
        for (std::size_t j : standing) {
            if (p == 0) {
                if (pos(j) != 0) {
                    weighted.push_back(k);
                }
            } else if (p == 1 || p == 2) {
                if (pos(j) >= 3) {
                    weighted.push_back(k);
                }
                if (pos(j) == 0) {
                    weighted.push_back(j);
                }
            } else if (p == 3) {
                if (pos(j) < 3) {
                    weighted.push_back(j);
                }
            }
        }
    }
    cRandomSource& rng = Rng();
    // A Fisher-Yates shuffle. The rounding in the pick below gives the first and last entries half
    // the share of the others, and shuffling spreads that over all units.
    for (std::size_t i = weighted.size() - 1; i > 0; --i) {
        const std::size_t j = static_cast<std::size_t>(rng.Next()) % (i + 1);
        std::swap(weighted[i], weighted[j]);
    }
    const float r = static_cast<float>(rng.Next());
    const float last = static_cast<float>(weighted.size() - 1);
    // Maps a draw of 0 to 32767 onto the indexes 0 to last, rounded to the nearest. The min below
    // keeps a larger draw inside the list.
    const std::size_t pick = static_cast<std::size_t>(std::floor(r / 32767.0f * last + 0.5f));
    team.current = weighted[std::min(pick, weighted.size() - 1)];
}

// Compares a roll on a scale of 0 to 199 with the target's lead in agility plus 3. Equal or lower
// agility leaves a chance of 3, a little over 1 in 100.
bool cBattleCmd::RollEvasion(const BattleUnit& attacker, const BattleUnit& target)
{
    std::int64_t d = static_cast<std::int64_t>(target.status.agility) - attacker.status.agility;
    d = std::max<std::int64_t>(d, 0);
    // A lead of 177 or more reaches the cap of 180, so about one blow in ten still lands on the
    // fastest target.
    const std::int64_t chance = std::min<std::int64_t>(d + 3, 180);
    const float r = std::floor(static_cast<float>(Rng().Next()) / 32767.0f * 199.0f + 0.5f);
    return static_cast<std::int64_t>(r) < chance;
}

// Returns whether the blow is critical together with a bonus to the multiplier. The bonus is drawn
// on every call, critical or not, and the caller decides when it counts.
std::pair<bool, float> cBattleCmd::RollCritical(const BattleTeam& team, const BattleUnit& attacker)
{
    std::int64_t c = 0;
    // Each unit of the attacker's team that owns the passive adds 3, however many such skills it
    // has. Units that are down count as well.
    for (const BattleUnit& unit : team.units) {
        const bool holds = std::any_of(unit.skill_levels.begin(), unit.skill_levels.end(),
                                       [&](const SkillLevel& s) { return KindOf(s.skill_id) == kCriticalPassive; });
        if (holds) {
            c += 3;
        }
    }
    // Half the agility, rounded, plus 15: agility 50 gives 25 + 15 = 40. Two holders of the
    // passive make c 6, and 6% of 40 rounds to 2, for a chance of 42 in 100.
    float base = std::floor(static_cast<float>(attacker.status.agility) / 100.0f * 0.5f * 100.0f + 0.5f) + 15.0f;
    if (c != 0) {
        base += std::floor(static_cast<float>(c) / 100.0f * base + 0.5f);
    }
    const float chance = std::min(base, 100.0f);
    cRandomSource& rng = Rng();
    const bool critical = static_cast<float>(rng.Next() % 100) < chance;
    // Ranges from 0.6 to 0.798 in steps of 0.002.
    const float bonus = static_cast<float>(rng.Next() % 100) / 500.0f + 0.6f;
    return {critical, bonus};
}

// Records that the unit could not act and changes no unit; TakeTurn still moves on to the next
// one.
bool cBattleCmd::SkipTurn(bool side, BattleTeam& team, std::vector<BattleCommand>& commands)
{
    commands.push_back({kBattleCmdCannotAct, Actor(side, team.current), 0, 0, 0});
    return true;
}

namespace {

// The basic attack skill shown with an attack; 0 for a unit without one.
std::uint32_t ShownBasicSkill(const SkillTable& skills, const BattleUnit& unit, cRandomSource& rng)
{
    std::vector<std::uint32_t> basic;
    for (const SkillLevel& s : unit.skill_levels) {
        if (SkillType(skills, s.skill_id) == kSkillType2000) {
            basic.push_back(s.skill_id);
        }
    }
    if (basic.empty()) {
        return 0;
    }
    // The pick fills just the extra field of the command; the damage has been worked out before it
    // and doesn't depend on it.
    return basic[static_cast<std::size_t>(rng.Next()) % basic.size()];
}

} // namespace

// Returns the hit points really lost, while the command carries the full damage: 500 against a
// target with 120 left is sent as 500 and returned as 120. CounterAttack needs the smaller number
// to give back no more than was taken.
std::int32_t cBattleCmd::NormalAttack(bool side, BattleTeam& team, BattleTeam& opponents,
                                      std::vector<BattleCommand>& commands)
{
    BattleUnit& x = team.units[team.current];
    BattleUnit& t = opponents.units[opponents.current];
    float m = GetDamageMultiplier(Skills(), kSkillType2000, x.skills);
    std::uint32_t flags = 0;
    if (RollEvasion(x, t)) {
        // A zero multiplier makes the damage 0, so an evaded attack still runs through the same
        // steps and is sent as a command.
        m = 0.0f;
        flags |= kActorEvaded;
    } else {
        const auto [critical, bonus] = RollCritical(team, x);
        if (critical) {
            // Here the bonus counts on a critical hit alone, unlike AttackOne, which adds it to
            // each blow that lands.
            m += bonus;
            flags |= kActorCritical;
        }
    }
    const std::int32_t damage = Amount(CalcType2000SkillValue(Skills(), t, x, Rng()), m);
    const std::uint32_t extra = ShownBasicSkill(Skills(), x, Rng());
    commands.push_back({kBattleCmdAttack, Actor(side, team.current) | flags,
                        static_cast<std::uint32_t>(opponents.current), static_cast<std::uint32_t>(damage), extra});
    const std::int32_t before = t.status.current_hp;
    t.status.current_hp = Lower(t.status.current_hp, damage);
    return before - t.status.current_hp;
}

// An attack without evasion or critical rolls, after which TakeTurn allows no reaction.
bool cBattleCmd::EventBattleAttack(bool side, BattleTeam& team, BattleTeam& opponents,
                                   std::vector<BattleCommand>& commands)
{
    BattleUnit& x = team.units[team.current];
    BattleUnit& t = opponents.units[opponents.current];
    const float m = GetDamageMultiplier(Skills(), kSkillType2000, x.skills);
    std::int64_t damage = Amount(CalcType2000SkillValue(Skills(), t, x, Rng()), m);
    const std::uint32_t extra = ShownBasicSkill(Skills(), x, Rng());
    // Team A hits three times as hard and team B a third as hard: a damage of 100 becomes 300 or
    // 33. The tripling is done in 64 bits and then capped, so it can't overflow; the division
    // drops the remainder, so 2 becomes 0.
    damage = side ? std::min<std::int64_t>(damage * 3, std::numeric_limits<std::int32_t>::max()) : damage / 3;
    commands.push_back({kBattleCmdAttack, Actor(side, team.current), static_cast<std::uint32_t>(opponents.current),
                        static_cast<std::uint32_t>(damage), extra});
    t.status.current_hp = Lower(t.status.current_hp, damage);
    return true;
}

// One use of a chosen skill: who uses it on whom, with what multiplier; the
// handler of its kind fills the command and the hit flags.
struct cBattleCmd::SkillUse {
    // The references point into the teams held by UseSkill's caller, so handlers must not add or
    // remove units, and the struct must not outlive the call.
    BattleTeam& team;
    BattleTeam& opponents;
    BattleUnit& x; // the user
    BattleUnit& t; // the current target
    std::uint32_t skill;
    std::uint32_t kind;
    float multiplier;
    // Null when the skill id lies past the end of the skill table.
    const SkillInfo* info;
    // Evaded and critical bits; UseSkill ORs them into the command's actor after the handler
    // returns.
    std::uint32_t flags = 0;
    // What a single blow took from the target's hit points.
    std::int32_t taken = 0;
};

struct cBattleCmd::SkillKindRow {
    std::uint32_t kinds; // a use of any of these kinds
    // Handlers leave the command's actor at 0, and UseSkill fills it in.
    BattleCommand (cBattleCmd::*handler)(SkillUse&);
};

// Kinds with a handler; a chosen skill of any other kind fails the action.
std::span<const cBattleCmd::SkillKindRow> cBattleCmd::SkillKinds()
{
    // No bit appears in two rows, so their order doesn't matter. A new row must keep it so, since
    // the first match is used.
    static const SkillKindRow rows[] = {
        {0x2, &cBattleCmd::AttackOne},
        {0x4, &cBattleCmd::AttackAll},
        {0x8 | 0x10, &cBattleCmd::Drain},
        {kSleep | kParalysis | kSilence, &cBattleCmd::AilTarget},
        {0x100, &cBattleCmd::ReviveOne},
        {0x200, &cBattleCmd::ReviveAll},
        {kAttackBoost | kInvincible | kReflection, &cBattleCmd::BoostSelf},
        {0x800, &cBattleCmd::HealOne},
        {0x1000, &cBattleCmd::HealAll},
        {0x400000 | 0x800000 | 0x1000000, &cBattleCmd::CureOneAilment},
        {0x2000000, &cBattleCmd::CureAllAilments},
        {kInstantKill, &cBattleCmd::InstantKill},
    };
    return rows;
}

// Clearing the lowest bit must leave nothing: 0x18 is refused although the drain row lists both
// 0x8 and 0x10.
bool cBattleCmd::HandlesKind(const SkillKindRow& row, std::uint32_t kind)
{
    // A kind is one bit; a value with several bits has no handler.
    return kind != 0 && (kind & (kind - 1)) == 0 && (row.kinds & kind) != 0;
}

// Uses the same test as the lookup in UseSkill, so the two agree on which kinds can be used.
bool cBattleCmd::IsActiveKind(std::uint32_t kind)
{
    const std::span<const SkillKindRow> rows = SkillKinds();
    return std::any_of(rows.begin(), rows.end(), [kind](const SkillKindRow& r) { return HandlesKind(r, kind); });
}

// Picks a skill at random from those that make sense now and can be paid for. It returns false,
// leaving chosen untouched, when the unit should attack normally instead.
bool cBattleCmd::ChooseSkill(BattleTeam& team, BattleTeam& opponents, std::uint32_t& chosen)
{
    cRandomSource& rng = Rng();
    // Two turns in three, on average, go to the normal attack without looking at the skills.
    if (rng.Next() % 3 != 0) {
        return false;
    }
    BattleUnit& x = team.units[team.current];
    BattleUnit& t = opponents.units[opponents.current];
    if (x.skill_levels.empty()) {
        return false;
    }

    // Kinds that make no sense now: healing with nobody hurt, revival with
    // nobody down, draining what the target lacks or the user has enough of.
    const bool anyHurt = std::any_of(team.units.begin(), team.units.end(), [](const BattleUnit& u) {
        return u.status.current_hp > 0 && u.status.current_hp < u.status.max_hp;
    });
    const bool anyDown = std::any_of(team.units.begin(), team.units.end(), IsDown);
    // The two values differ by 0x1800, the two healing kinds, which are barred when no standing
    // unit is hurt. Both bar the passives 0x1 and 0x80, which are not used as actions.
    std::uint32_t mask = anyHurt ? 0x7C081 : 0x7D881;
    if (!anyDown) {
        mask |= 0x300;
    }
    // The hit point drain is for a user at 60% or less, and the other drain below for one at 40%
    // or less of its mana. A target with nothing left to take bars either.
    if (Ratio(x.status.current_hp, x.status.max_hp) > 0.6f || t.status.current_hp <= 0) {
        mask |= 0x8;
    }
    if (Ratio(x.status.current_mp, x.status.max_mp) > 0.4f || t.status.current_mp <= 0) {
        mask |= 0x10;
    }

    auto teamHolds = [&](std::uint32_t kinds) {
        return std::any_of(team.units.begin(), team.units.end(),
                           [&](const BattleUnit& u) { return HoldsEffect(u, kinds); });
    };
    std::uint32_t excluded = kSkillType2000;
    if (HoldsEffect(t, kSleep)) {
        excluded |= kSleep;
    }
    if (HoldsEffect(t, kParalysis)) {
        excluded |= kParalysis;
    }
    // Each cure is barred unless someone on the team holds the ailment it removes.
    if (!teamHolds(kSleep)) {
        excluded |= 0x400000;
    }
    if (!teamHolds(kParalysis)) {
        excluded |= 0x800000;
    }
    if (!teamHolds(kSilence)) {
        excluded |= 0x1000000;
    }
    if (!teamHolds(kAilments)) {
        excluded |= 0x2000000;
    }

    const SkillTable& table = Skills();
    std::vector<std::uint32_t> candidates;
    for (const SkillLevel& s : x.skill_levels) {
        const std::uint32_t k = KindOf(s.skill_id);
        if ((k & mask) || (k & excluded)) {
            continue;
        }
        // One self effect at a time: a unit with boosted attacks can't add invincibility or
        // reflection until the boost has ended.
        if ((k & kSelfEffects) && HoldsEffect(x, kSelfEffects)) {
            continue;
        }
        // Any ailment on the target bars all three kinds, so a paralysed target is not silenced as
        // well.
        if ((k & kAilments) && HoldsEffect(t, kAilments)) {
            continue;
        }
        // A skill id past the end of the table counts as free, here and when UseSkill takes the
        // cost.
        const std::int32_t cost = s.skill_id < table.size() ? table[s.skill_id].usage : 0;
        if (cost <= x.status.current_mp) {
            candidates.push_back(s.skill_id);
        }
    }
    if (candidates.empty()) {
        return false;
    }
    chosen = candidates[static_cast<std::size_t>(rng.Next()) % candidates.size()];
    return true;
}

// For callers that don't need to know what the blow took.
int cBattleCmd::UseSkill(bool side, BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands)
{
    std::int32_t taken = 0;
    return UseSkill(side, team, opponents, commands, taken);
}

// Chooses a skill, takes its cost, runs the handler for its kind and pushes the resulting command.
// taken is written only when the result is 1.
int cBattleCmd::UseSkill(bool side, BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands,
                         std::int32_t& taken)
{
    std::uint32_t s = 0;
    if (!ChooseSkill(team, opponents, s)) {
        return 0;
    }
    const SkillTable& table = Skills();
    const std::uint32_t k = KindOf(s);
    const float m = GetDamageMultiplier(table, k, team.units[team.current].skills);
    const SkillInfo* info = s < table.size() ? &table[s] : nullptr;
    BattleUnit& x = team.units[team.current];
    // The cost comes off before the handler runs, because a mana drain refills the same pool up to
    // its maximum. With 40 of 100, a cost of 30 and 100 drained, the user ends at 100; paying
    // afterwards would leave 70.
    x.status.current_mp = Lower(x.status.current_mp, info ? info->usage : 0);

    const std::span<const SkillKindRow> rows = SkillKinds();
    const auto row = std::find_if(rows.begin(), rows.end(), [k](const SkillKindRow& r) { return HandlesKind(r, k); });
    if (row == rows.end()) {
        return -1;
    }
    SkillUse use{team, opponents, x, opponents.units[opponents.current], s, k, m, info};
    BattleCommand cmd = (this->*row->handler)(use);
    cmd.actor = Actor(side, team.current) | use.flags;
    commands.push_back(cmd);
    taken = use.taken;
    return 1;
}

BattleCommand cBattleCmd::AttackOne(SkillUse& use)
{
    float mult = 0.0f;
    if (RollEvasion(use.x, use.t)) {
        use.flags |= kActorEvaded;
    } else {
        const auto [critical, bonus] = RollCritical(use.team, use.x);
        if (critical) {
            use.flags |= kActorCritical;
        }
        // The bonus is added to each blow that lands, critical or not: a multiplier of 1.0 and a
        // bonus of 0.7 give 1.7. An evaded blow keeps a multiplier of 0.
        mult = use.multiplier + bonus;
    }
    const std::int32_t damage = Amount(CalcSkillValue(Skills(), use.skill, use.t, use.x, Rng()), mult);
    const std::int32_t before = use.t.status.current_hp;
    use.t.status.current_hp = Lower(use.t.status.current_hp, damage);
    use.taken = before - use.t.status.current_hp;
    return {kBattleCmdSkill, 0, SkillTargetOf(use.skill, use.opponents.current), static_cast<std::uint32_t>(damage), 0};
}

// Strikes the first four opponents, each with its own evasion and critical rolls. It leaves
// use.taken at 0, which is harmless because neither CounterAttack nor ReflectSkill turns this kind
// back.
BattleCommand cBattleCmd::AttackAll(SkillUse& use)
{
    std::uint32_t d[4] = {};
    float bonuses = 0.0f;
    for (std::size_t i = 0; i < 4 && i < use.opponents.units.size(); ++i) {
        BattleUnit& u = use.opponents.units[i];
        float mult = 0.0f;
        if (RollEvasion(use.x, u)) {
            // Each target has its own bit: the flag is shifted right by the target's index.
            use.flags |= kActorEvaded >> i;
        } else {
            const auto [critical, bonus] = RollCritical(use.team, use.x);
            if (critical) {
                use.flags |= kActorCritical >> i;
            }
            // Bonuses add up over the targets of one use.
            bonuses += bonus;
            // With bonuses of 0.6 and 0.7, the first target is hit at multiplier + 0.6 and the
            // second at multiplier + 1.3. A target that evades adds nothing to the sum.
            mult = use.multiplier + bonuses;
        }
        // Two damages share one field of the command, so each is held to 16 bits. The hit points
        // lose that same held value, which keeps state and command in step.
        d[i] = static_cast<std::uint32_t>(Amount(CalcSkillValue(Skills(), use.skill, u, use.x, Rng()), mult)) & 0xFFFF;
        u.status.current_hp = Lower(u.status.current_hp, d[i]);
    }
    return {kBattleCmdSkill, 0, SkillTargetOf(use.skill, 0xFFFF), PackPair(d[0], d[1]), PackPair(d[2], d[3])};
}

// Moves hit points for kind 0x8 and mana for 0x10, without an evasion roll. The references select
// the pool, so the steps below serve both.
BattleCommand cBattleCmd::Drain(SkillUse& use)
{
    const bool hp = use.kind == 0x8;
    std::int32_t v = Amount(CalcSkillValue(Skills(), use.skill, use.t, use.x, Rng()), use.multiplier);
    std::int32_t& theirs = hp ? use.t.status.current_hp : use.t.status.current_mp;
    std::int32_t& mine = hp ? use.x.status.current_hp : use.x.status.current_mp;
    const std::int32_t myMax = hp ? use.x.status.max_hp : use.x.status.max_mp;
    // No more can be drained than the target has: 120 against 80 takes 80, and the command carries
    // 80.
    v = std::max(std::min(v, theirs), 0);
    theirs = Lower(theirs, v);
    const std::int32_t before = mine;
    mine = Raise(mine, v, myMax);
    // What the user really gained: at 90 of 100, a drain of 80 gives 10. ReflectSkill needs this
    // to undo the drain, and it reads it in the same turn, before another drain overwrites it.
    m_drainGain = mine - before;
    return {kBattleCmdDrain, 0, SkillTargetOf(use.skill, use.opponents.current), static_cast<std::uint32_t>(v), 0};
}

BattleCommand cBattleCmd::AilTarget(SkillUse& use)
{
    const std::uint32_t d = use.info->cool_time;
    // The end is counted on the target team's turn counter, since ExpireEffects compares it with
    // that team's turn.
    AddEffect(use.t, use.opponents.turn + d, use.skill);
    return {kBattleCmdTargetEffect, 0, SkillTargetOf(use.skill, use.opponents.current), d, 0};
}

// Revives the first unit at exactly 0 hit points. ChooseSkill offers revival only when a unit is
// down; without a match the index would stay 0.
BattleCommand cBattleCmd::ReviveOne(SkillUse& use)
{
    std::size_t idx = 0;
    for (std::size_t i = 0; i < use.team.units.size(); ++i) {
        if (use.team.units[i].status.current_hp == 0) {
            idx = i;
            break;
        }
    }
    BattleUnit& u = use.team.units[idx];
    const std::int32_t v = Amount(CalcSkillValue(Skills(), use.skill, u, use.x, Rng()), use.multiplier);
    u.status.current_hp = Raise(u.status.current_hp, v, u.status.max_hp);
    return {kBattleCmdRevive, 0, SkillTargetOf(use.skill, idx), static_cast<std::uint32_t>(v), 0};
}

BattleCommand cBattleCmd::ReviveAll(SkillUse& use)
{
    // One value, worked out with the user as its own target, serves every fallen unit; each is
    // then capped at its own maximum.
    const std::int32_t v = Amount(CalcSkillValue(Skills(), use.skill, use.x, use.x, Rng()), use.multiplier);
    for (BattleUnit& u : use.team.units) {
        if (u.status.current_hp <= 0) {
            u.status.current_hp = Raise(u.status.current_hp, v, u.status.max_hp);
        }
    }
    return {kBattleCmdRevive, 0, SkillTargetOf(use.skill, 0xFFFF), static_cast<std::uint32_t>(v), 0};
}

BattleCommand cBattleCmd::BoostSelf(SkillUse& use)
{
    // The same table the skill was chosen from, as for an effect on the target.
    const std::uint32_t d = use.info != nullptr ? use.info->cool_time : 0;
    AddEffect(use.x, use.team.turn + d, use.skill);
    // Index 1 marks the start of the effect, against 0 when ExpireEffects reports its end.
    return {kBattleCmdSelfEffect, 0, SkillTargetOf(use.skill, 1), d, 0};
}

// Heals the standing unit with the lowest share of its hit points, not the lowest number: 50 of
// 200 goes before 30 of 100. The first one wins a tie.
BattleCommand cBattleCmd::HealOne(SkillUse& use)
{
    std::size_t idx = 0;
    float lowest = 1.0f;
    for (std::size_t i = 0; i < use.team.units.size(); ++i) {
        const DragonStatus& st = use.team.units[i].status;
        if (IsDown(use.team.units[i]) || st.current_hp == st.max_hp || st.max_hp <= 0) {
            continue;
        }
        const float ratio = Ratio(st.current_hp, st.max_hp);
        if (ratio < lowest) {
            lowest = ratio;
            idx = i;
        }
    }
    BattleUnit& u = use.team.units[idx];
    const std::int32_t v = Amount(CalcSkillValue(Skills(), use.skill, u, use.x, Rng()), use.multiplier);
    u.status.current_hp = Raise(u.status.current_hp, v, u.status.max_hp);
    return {kBattleCmdHeal, 0, SkillTargetOf(use.skill, idx), static_cast<std::uint32_t>(v), 0};
}

BattleCommand cBattleCmd::HealAll(SkillUse& use)
{
    std::uint32_t h[4] = {};
    const std::size_t count = std::min<std::size_t>(4, use.team.units.size());
    // All values are worked out before anyone is healed, so none can depend on a heal from the
    // same use. Each is held to 16 bits because two share one field.
    for (std::size_t i = 0; i < count; ++i) {
        h[i] = static_cast<std::uint32_t>(
                   Amount(CalcSkillValue(Skills(), use.skill, use.team.units[i], use.x, Rng()), use.multiplier)) &
               0xFFFF;
    }
    for (std::size_t i = 0; i < count; ++i) {
        BattleUnit& u = use.team.units[i];
        // A unit that is down stays down, although the command still carries a value for it.
        if (!IsDown(u)) {
            u.status.current_hp = Raise(u.status.current_hp, h[i], u.status.max_hp);
        }
    }
    return {kBattleCmdHeal, 0, SkillTargetOf(use.skill, 0xFFFF), PackPair(h[0], h[1]), PackPair(h[2], h[3])};
}

BattleCommand cBattleCmd::CureOneAilment(SkillUse& use)
{
    const std::uint32_t cured = use.kind == 0x400000 ? kSleep : use.kind == 0x800000 ? kParalysis : kSilence;
    std::size_t idx = 0;
    std::uint32_t code = 0;
    // Stops at the first unit with the ailment and removes one effect from it. If nobody holds it,
    // the command goes out with index 0 and code 0.
    for (std::size_t i = 0; i < use.team.units.size() && code == 0; ++i) {
        auto& effects = use.team.units[i].skills;
        const auto it = std::find_if(effects.begin(), effects.end(),
                                     [&](const DragonSkill& e) { return KindOf(e.skill_id) == cured; });
        if (it != effects.end()) {
            effects.erase(it);
            idx = i;
            code = AilmentCode(cured);
        }
    }
    return {kBattleCmdCure, 0, SkillTargetOf(use.skill, idx), code, 0};
}

// Clears all ailments of the first unit that has one; the units after it are left as they are. The
// code sent is that of the first ailment found.
BattleCommand cBattleCmd::CureAllAilments(SkillUse& use)
{
    std::size_t idx = 0;
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < use.team.units.size() && code == 0; ++i) {
        auto& effects = use.team.units[i].skills;
        const auto it = std::find_if(effects.begin(), effects.end(),
                                     [&](const DragonSkill& e) { return (KindOf(e.skill_id) & kAilments) != 0; });
        if (it != effects.end()) {
            // Must be read before erase_if, which invalidates the iterator.
            code = AilmentCode(KindOf(it->skill_id));
            idx = i;
            std::erase_if(effects, [&](const DragonSkill& e) { return (KindOf(e.skill_id) & kAilments) != 0; });
        }
    }
    return {kBattleCmdCure, 0, SkillTargetOf(use.skill, idx), code, 0};
}

// All or nothing: a successful roll takes every hit point and is flagged as critical, a failed one
// takes none and is flagged as evaded. The extra field keeps the hit points from before the blow,
// which ReflectSkill puts back.
BattleCommand cBattleCmd::InstantKill(SkillUse& use)
{
    const std::int32_t before = use.t.status.current_hp;
    std::int32_t v = 0;
    if (RollPassive4000000(Skills(), use.x, Rng())) {
        use.flags |= kActorCritical;
        v = std::max(before, 0);
    } else {
        use.flags |= kActorEvaded;
    }
    use.t.status.current_hp = Lower(use.t.status.current_hp, v);
    return {kBattleCmdSkill, 0, SkillTargetOf(use.skill, use.opponents.current), static_cast<std::uint32_t>(v),
            static_cast<std::uint32_t>(before)};
}

// Wakes the target if the last command was an attack or skill with a value other than 0, so an
// evaded attack leaves it asleep.
bool cBattleCmd::WakeTarget(bool side, BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands)
{
    if (commands.empty()) {
        return true;
    }
    // This reference must not be used after the push_back below, which may move the commands in
    // memory.
    const BattleCommand& last = commands.back();
    if ((last.kind != kBattleCmdAttack && last.kind != kBattleCmdSkill) || (last.value & 0x7FFFFFFF) == 0) {
        return true;
    }
    commands.push_back(
        {kBattleCmdWake, Actor(side, team.current), static_cast<std::uint32_t>(opponents.current), 0, 0});
    auto& effects = opponents.units[opponents.current].skills;
    const auto it = std::find_if(effects.begin(), effects.end(),
                                 [&](const DragonSkill& e) { return KindOf(e.skill_id) == kSleep; });
    if (it != effects.end()) {
        effects.erase(it);
    }
    return true;
}

// The passive must be owned at level 1 or more; active effects don't matter here.
bool cBattleCmd::HoldsCounter(const BattleUnit& unit) const
{
    return std::any_of(unit.skill_levels.begin(), unit.skill_levels.end(),
                       [&](const SkillLevel& s) { return s.level != 0 && KindOf(s.skill_id) == kCounterPassive; });
}

// A blow that landed on a holder of the counter passive may be turned back:
// the holder gets back what it lost and the attacker takes its own blow,
// half again as hard while the holder's attacks are boosted.
bool cBattleCmd::CounterAttack(BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands,
                               std::int32_t taken)
{
    if (commands.empty()) {
        return true;
    }
    BattleCommand& c = commands.back();
    // The upper half of target holds the skill id and the lower half the unit index, with 0xFFFF
    // for the whole team.
    const std::uint32_t s = c.target >> 16;
    const bool basic = c.kind == kBattleCmdAttack;
    const bool single = c.kind == kBattleCmdSkill && (c.target & 0xFFFF) != 0xFFFF && KindOf(s) == kAttackOne;
    if ((!basic && !single) || (c.actor & kActorEvaded) != 0) {
        return true;
    }
    BattleUnit& x = team.units[team.current];
    BattleUnit& t = opponents.units[opponents.current];
    // The roll comes after the checks, so a command that can't be countered uses up no random
    // number.
    if (!RollPassive1(Skills(), t, Rng())) {
        return true;
    }
    const std::int32_t formerValue = static_cast<std::int32_t>(c.value & 0x7FFFFFFF);
    // The attack's command is rewritten rather than a new one added: extra keeps the former kind,
    // and value will hold the damage to the attacker.
    c.extra = c.kind;
    c.kind = kBattleCmdCounter;
    // The blow it turns back is a plain one.
    c.actor &= ~(kActorCritical | kActorEvaded);
    // Only what the blow took goes back: a blow past the holder's hit
    // points never leaves it more than it had.
    t.status.current_hp = Raise(t.status.current_hp, std::min(taken, formerValue), t.status.max_hp);
    const float m = HoldsEffect(t, kAttackBoost) ? 1.5f : 1.0f;
    // Target and user are passed as in the first blow, so the attacker's own strength is what
    // strikes back. The value is worked out anew, without the first blow's multiplier or bonus:
    // 200 here becomes 300 if the holder is boosted.
    const float own = basic ? CalcType2000SkillValue(Skills(), t, x, Rng()) : CalcSkillValue(Skills(), s, t, x, Rng());
    const std::int32_t v = Amount(own, m);
    c.value = static_cast<std::uint32_t>(v);
    x.status.current_hp = Lower(x.status.current_hp, v);
    return true;
}

// The first reflection effect whose skill the unit holds at level 1 or more
// fires with chance 1 in (18 / level); a level above 18 never fires.
bool cBattleCmd::RollReflection(const BattleUnit& unit)
{
    for (const DragonSkill& effect : unit.skills) {
        if (KindOf(effect.skill_id) != kReflection) {
            continue;
        }
        const auto held = std::find_if(unit.skill_levels.begin(), unit.skill_levels.end(),
                                       [&](const SkillLevel& s) { return s.skill_id == effect.skill_id; });
        if (held == unit.skill_levels.end() || held->level == 0) {
            continue;
        }
        // Whole-number division: level 5 gives 3, so 1 in 3, and levels 10 to 18 give 1, so it
        // fires each time. Above 18 the result is 0 and must be caught before the modulo below.
        const std::uint32_t divisor = 18u / held->level;
        if (divisor == 0) {
            return false;
        }
        return static_cast<std::uint32_t>(Rng().Next()) % divisor == 0;
    }
    return false;
}

// Undoes what the last skill did to its target and turns it on the caster, rewriting the command
// in place. It returns true when there is nothing to reflect and false only when the ailment to
// move is not found on the target.
bool cBattleCmd::ReflectSkill(BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands,
                              std::int32_t taken)
{
    if (commands.empty()) {
        return true;
    }
    BattleCommand& c = commands.back();
    if (c.kind != kBattleCmdSkill && c.kind != kBattleCmdDrain && c.kind != kBattleCmdTargetEffect) {
        return true;
    }
    BattleUnit& x = team.units[team.current];
    BattleUnit& t = opponents.units[opponents.current];
    if (!RollReflection(t)) {
        return true;
    }
    const std::uint32_t s = c.target >> 16;
    const std::uint32_t sk = KindOf(s);
    if (!(sk & kReflectable)) {
        return true;
    }
    const std::uint32_t formerExtra = c.extra;
    const std::int32_t formerValue = static_cast<std::int32_t>(c.value & 0x7FFFFFFF);
    // Kind, extra and value are saved first, because the command is overwritten before the
    // branches below read them.
    const std::uint32_t formerKind = c.kind;
    c.extra = c.kind;
    c.kind = kBattleCmdReflected;

    const SkillTable& table = Skills();
    if (formerKind == kBattleCmdSkill) {
        if (sk == kInstantKill) {
            t.status.current_hp = static_cast<std::int32_t>(formerExtra);
            c.value = static_cast<std::uint32_t>(std::max(x.status.current_hp, 0));
            x.status.current_hp = 0;
        } else {
            t.status.current_hp = Raise(t.status.current_hp, std::min(taken, formerValue), t.status.max_hp);
            const float m = GetDamageMultiplier(table, sk, x.skills);
            // User and target are swapped compared with the first cast, so the reflecting unit's
            // strength counts against the caster. The multiplier still comes from the caster's
            // effects.
            const std::int32_t v = Amount(CalcSkillValue(table, s, x, t, Rng()), m);
            c.value = static_cast<std::uint32_t>(v);
            x.status.current_hp = Lower(x.status.current_hp, v);
        }
    } else if (formerKind == kBattleCmdDrain) {
        const float m = GetDamageMultiplier(table, sk, x.skills);
        std::int32_t v = Amount(CalcSkillValue(table, s, x, t, Rng()), m);
        const bool hp = sk != 0x10;
        std::int32_t& theirs = hp ? x.status.current_hp : x.status.current_mp;
        std::int32_t& mine = hp ? t.status.current_hp : t.status.current_mp;
        const std::int32_t myMax = hp ? t.status.max_hp : t.status.max_mp;
        // The caster gives back what it drained before the drain turns on
        // it: a turned-back drain moves points, it never makes them. Only
        // what the caster could hold came to it, so only that goes back.
        theirs = Lower(theirs, std::min(m_drainGain, formerValue));
        // Say the target lost 80 and the caster went from 90 to its maximum of 100. The caster
        // drops back to 90 and the target regains 80; a new drain of 50 then leaves the caster at
        // 40. Undoing comes first so that the new drain is limited by what the caster itself has.
        mine = Raise(mine, formerValue, myMax);
        v = std::max(std::min(v, theirs), 0);
        mine = Raise(mine, v, myMax);
        theirs = Lower(theirs, v);
        c.value = static_cast<std::uint32_t>(v);
    } else {
        // An ailment is moved rather than worked out again: it leaves the target and goes to the
        // caster with the same end turn, which has to be read before the erase.
        auto& effects = t.skills;
        const auto it =
            std::find_if(effects.begin(), effects.end(), [&](const DragonSkill& e) { return e.skill_id == s; });
        if (it == effects.end()) {
            return false;
        }
        const std::uint32_t expiry = it->start_clock;
        effects.erase(it);
        const bool held =
            std::any_of(x.skills.begin(), x.skills.end(), [&](const DragonSkill& e) { return e.skill_id == s; });
        // A caster that already has an effect of this skill gets no second one, and its own end
        // turn stays as it was.
        if (!held) {
            AddEffect(x, expiry, s);
        }
    }
    return true;
}

} // namespace Lumra
