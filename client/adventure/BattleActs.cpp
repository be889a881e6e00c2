/*
 * Follows which timed effects the units of a battle hold by replaying its commands. Reset must
 * size the lists of both sides first; Apply then adds, removes or moves skill indexes, and Held
 * searches a unit's list in the order the effects were added. A unit outside the sizes given to
 * Reset is ignored by Apply and holds nothing.
 */
#include "client/adventure/BattleActs.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr std::uint32_t kCureAll = 0x2000000;

// The code has one bit for each ailment: 5 is 1 + 4 and gives sleep and silence. Zero gives no
// kinds, so nothing is removed.
std::uint32_t CuredKinds(std::uint32_t code)
{
    return ((code & 1) != 0 ? kActSleep : 0) | ((code & 2) != 0 ? kActParalysis : 0) |
           ((code & 4) != 0 ? kActSilence : 0);
}

} // namespace

void cBattleHeldEffects::Reset(std::size_t unitsA, std::size_t unitsB)
{
    m_held[0].assign(unitsA, {});
    m_held[1].assign(unitsB, {});
}

std::vector<std::uint32_t>* cBattleHeldEffects::Unit(bool sideA, std::uint32_t unit)
{
    auto& side = m_held[sideA ? 0 : 1];
    return unit < side.size() ? &side[unit] : nullptr;
}

std::uint32_t cBattleHeldEffects::Held(const SkillTable& skills, bool sideA, std::uint32_t unit,
                                       std::uint32_t kinds) const
{
    const auto& side = m_held[sideA ? 0 : 1];
    if (unit >= side.size()) {
        return kActNoSkill;
    }
    for (const std::uint32_t skill : side[unit]) {
        if ((SkillType(skills, skill) & kinds) != 0) {
            return skill;
        }
    }
    return kActNoSkill;
}

void cBattleHeldEffects::Apply(const SkillTable& skills, const Msg::BattleCommandFields& c)
{
    const bool sideA = (c.actor & kActorTeamA) != 0;
    const std::uint32_t actor = c.actor & 0xFFFF;
    // The target word packs two numbers: 0x00120003 means skill 18 and unit 3.
    const std::uint32_t skill = c.target >> 16;
    const std::uint32_t target = c.target & 0xFFFF;
    const auto removeFirst = [&](std::vector<std::uint32_t>* held, std::uint32_t kinds) {
        if (held == nullptr) {
            return;
        }
        const auto it = std::find_if(held->begin(), held->end(),
                                     [&](std::uint32_t s) { return (SkillType(skills, s) & kinds) != 0; });
        if (it != held->end()) {
            held->erase(it);
        }
    };
    switch (c.kind) {
    case kBattleCmdSelfEffect: {
        // S(1) starts an effect on the actor, S(0) ends one (its own or an ailment).
        std::vector<std::uint32_t>* held = Unit(sideA, actor);
        if (held == nullptr) {
            break;
        }
        // Here the low half is a start or end flag, not a unit. Starts are not checked for
        // duplicates, so an effect started twice needs two ends.
        if (target != 0) {
            held->push_back(skill);
        } else if (const auto it = std::find(held->begin(), held->end(), skill); it != held->end()) {
            held->erase(it);
        }
        break;
    }
    case kBattleCmdTargetEffect:
        if (std::vector<std::uint32_t>* held = Unit(!sideA, target)) {
            held->push_back(skill);
        }
        break;
    case kBattleCmdWake:
        removeFirst(Unit(!sideA, c.target), kActSleep);
        break;
    case kBattleCmdCure: {
        std::vector<std::uint32_t>* held = Unit(sideA, target);
        // The whole type must equal kCureAll, and then every ailment held goes; other cures remove
        // one effect at most. A null list takes the second branch, where removeFirst ignores it.
        if (held != nullptr && SkillType(skills, skill) == kCureAll) {
            const std::uint32_t ailments = kActSleep | kActParalysis | kActSilence;
            std::erase_if(*held, [&](std::uint32_t s) { return (SkillType(skills, s) & ailments) != 0; });
        } else {
            removeFirst(held, CuredKinds(c.value));
        }
        break;
    }
    case kBattleCmdReflected:
        // A turned-back effect moves to its caster, unless it holds it already.
        if (c.extra == kBattleCmdTargetEffect) {
            std::vector<std::uint32_t>* from = Unit(!sideA, target);
            std::vector<std::uint32_t>* to = Unit(sideA, actor);
            const auto it =
                from != nullptr ? std::find(from->begin(), from->end(), skill) : std::vector<std::uint32_t>::iterator{};
            // The list is tested first because the iterator is only a placeholder when the unit
            // does not exist.
            if (from != nullptr && it != from->end()) {
                from->erase(it);
                if (to != nullptr && std::find(to->begin(), to->end(), skill) == to->end()) {
                    to->push_back(skill);
                }
            }
        }
        break;
    default:
        break;
    }
}

std::uint32_t FirstSkillOfKind(const SkillTable& skills, std::uint32_t kind)
{
    for (std::uint32_t i = 0; i < skills.size(); ++i) {
        // The type must match exactly, unlike the bit test in Held: a skill with further bits set
        // is passed over.
        if (skills[i].type == kind) {
            return i;
        }
    }
    return kActNoSkill;
}

} // namespace Lumra
