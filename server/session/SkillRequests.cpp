// Healing and reviving skills cast outside battle by the assistant or a
// dragon, on one target or on the assistant and every dragon at once.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/SharedRecords.h"
#include "gamedata/WorldRecords.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "server/db/DBCare.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

namespace {

// Casts a skill in stages over a working list of participants. UsingSkillReq finds the skill row,
// CheckSkillCaster tests the caster's rights and mana, and GatherSkillTargets copies the current
// values into the list. CastSkill then changes only that list, so a refusal at this point costs
// the caster nothing. WriteSkillTargets carries the entries marked as changed to the database and
// to the user object, and the same marks choose what the answer reports. In kind bytes 0 means a
// dragon and any other value the assistant.
constexpr std::uint32_t kKnockedOut = 0x10;
constexpr std::uint32_t kHealOne = 0x800;
constexpr std::uint32_t kReviveOne = 0x100;
constexpr std::uint32_t kHealAll = 0x1000;
constexpr std::uint32_t kReviveAll = 0x200;

// Adds in 64 bits and caps at max_hp: 90 plus 30 with a maximum of 100 gives 100. Setting changed
// is what gets the entry written and reported.
void Restore(SkillTarget& t, std::int32_t amount)
{
    t.status.current_hp =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(t.status.current_hp) + amount, t.status.max_hp));
    t.changed = 1;
}

// The caster may cast the skill on the target named: 0, else the refusal code.
std::uint32_t CheckSkillCaster(cBrisaleUser& user, const Msg::UsingSkillReq& body, const SkillInfo& row)
{
    const AssistantInfo& assistant = user.GetAssistantInfo();
    const bool casterIsAssistant = body.caster_kind != 0;
    const std::uint32_t caster = body.caster_id;
    // An id alone is not enough: the kind byte decides whether it is compared with the assistant
    // or looked up among the dragons.
    if (casterIsAssistant ? caster != assistant.id : !user.CheckDragonID(caster)) {
        return eBRPE_INVALID_VALUE;
    }
    const bool targetIsAssistant = body.target_kind != 0;
    // For a skill on everyone no target is read from the request, so the target fields are not
    // tested.
    if (row.single && (targetIsAssistant ? body.target_id != assistant.id : !user.CheckDragonID(body.target_id))) {
        return eBRPE_INVALID_VALUE;
    }
    if (casterIsAssistant) {
        DragonSkill skill;
        // The assistant must be in the wait state and must have learned the skill; having it
        // listed is not enough.
        if (assistant.is_wait_state == 0 || !user.GetAssistantSkill(body.skill_id, skill) || skill.is_learn == 0) {
            return eBRPE_INVALID_VALUE;
        }
    } else {
        std::uint8_t waiting = 0;
        std::uint8_t found = 0;
        std::uint8_t learned = 0;
        // For a dragon the two codes differ in meaning: a lookup that fails is a process error,
        // while a lookup that answers no is an invalid value.
        if (!user.IsDragonWaitState(caster, waiting)) {
            return eBRPE_PROCESS_ERROR;
        }
        if (waiting == 0 || !user.CheckDragonSkill(caster, body.skill_id, found) || found == 0) {
            return eBRPE_INVALID_VALUE;
        }
        if (!user.IsDragonSkillLearn(caster, body.skill_id, learned)) {
            return eBRPE_PROCESS_ERROR;
        }
        if (learned == 0) {
            return eBRPE_INVALID_VALUE;
        }
    }
    if (!row.available) {
        return eBRPE_INVALID_VALUE;
    }
    // Starts as the assistant's status and is overwritten when a dragon casts.
    DragonStatus casterStatus = assistant.status;
    if (!casterIsAssistant && !user.GetDragonStatus(caster, casterStatus)) {
        return eBRPE_PROCESS_ERROR;
    }
    // Mana equal to the cost is enough: 20 against a cost of 20 passes and leaves 0.
    return casterStatus.current_mp < row.usage ? static_cast<std::uint32_t>(eBRPE_INVALID_VALUE) : 0u;
}

// The participants with their current values: caster and target, or the
// assistant and every dragon.
bool GatherSkillTargets(cBrisaleUser& user, const Msg::UsingSkillReq& body, const SkillInfo& row,
                        std::vector<SkillTarget>& list)
{
    const AssistantInfo& assistant = user.GetAssistantInfo();
    // Returns false only when a dragon's values cannot be read; the assistant's come straight from
    // the record.
    const auto add = [&](std::uint8_t kind, std::uint32_t id) {
        SkillTarget t;
        t.kind = kind;
        t.target_id = id;
        if (kind != 0) {
            t.status = assistant.status;
            t.health = assistant.health;
        } else if (!user.GetDragonHealth(id, t.health) || !user.GetDragonStatus(id, t.status)) {
            return false;
        }
        AddSkillTarget(list, t);
        return true;
    };
    const std::uint32_t caster = body.caster_id;
    if (row.single) {
        // A caster who targets itself is added once, so the mana spent and the health gained end
        // up in the same entry. Two entries for one participant would overwrite each other when
        // written.
        return add(body.caster_kind, caster) && ((body.target_kind == body.caster_kind && body.target_id == caster) ||
                                                 add(body.target_kind, body.target_id));
    }
    // The assistant is stored under kind 1 here, whatever non-zero kind the request used;
    // CastSkill looks it up in the same way.
    bool read = add(1, assistant.id);
    std::vector<DragonInfo> dragons;
    read = read && user.GetDragonInfo(dragons);
    // The dragon list supplies only the count; ids are fetched by index, and the first failed read
    // ends the loop.
    for (int i = 0; read && i < static_cast<int>(dragons.size()); ++i) {
        std::uint32_t id = 0;
        read = user.GetDragonID(i, id) && add(0, id);
    }
    return read;
}

// Whether the participant stands ready: the assistant's byte or the dragon's.
bool SkillTargetWaiting(cBrisaleUser& user, const SkillTarget& t, bool& ready)
{
    if (t.kind != 0) {
        ready = user.GetAssistantInfo().is_wait_state != 0;
        return true;
    }
    std::uint8_t w = 0;
    const bool ok = user.IsDragonWaitState(t.target_id, w);
    // Set even when the lookup failed, so callers must test the return value before they use
    // ready.
    ready = w != 0;
    return ok;
}

// The caster pays and the skill heals or revives in the list: 0, else the
// refusal code.
std::uint32_t CastSkill(cBrisaleUser& user, const Msg::UsingSkillReq& body, const SkillInfo& row,
                        std::vector<SkillTarget>& list)
{
    const bool casterIsAssistant = body.caster_kind != 0;
    // The lookup must use the kind stored by GatherSkillTargets. An assistant sent with kind 2 is
    // found under 2 for a single-target skill, but under 1 for a skill on everyone.
    SkillTarget& payer =
        list[FindSkillTarget(list, body.caster_id, casterIsAssistant ? (row.single ? body.caster_kind : 1) : 0)];
    payer.status.current_mp = std::max(payer.status.current_mp - row.usage, 0);
    payer.changed = 1;
    if (row.single) {
        // This may be the same entry as payer. Both references stay valid because the list does
        // not grow or shrink in this function.
        SkillTarget& t = list[FindSkillTarget(list, body.target_id, body.target_kind)];
        if (row.type == kHealOne) {
            bool ready = false;
            // Healing needs a target that is ready, has at least 1 health and is not knocked out;
            // bringing back a knocked-out one is left to the revive branch.
            if (!SkillTargetWaiting(user, t, ready) || !ready || t.status.current_hp < 1 ||
                (t.health & kKnockedOut) != 0) {
                return eBRPE_INVALID_VALUE;
            }
            if (t.status.current_hp >= t.status.max_hp) {
                return eBRPE_NOTHING_TO_DO;
            }
            Restore(t, row.damage);
        } else {
            if ((t.health & kKnockedOut) == 0) {
                return eBRPE_NOTHING_TO_DO;
            }
            // Clears only the knocked-out bit: health flags 0x11 become 0x01, and other conditions
            // stay.
            t.health &= ~kKnockedOut;
            Restore(t, row.damage);
        }
        return 0;
    }
    // Tracks whether anyone gained from the skill. The caster's payment does not count, so a cast
    // that helps nobody is refused and the reduced mana in the list is dropped.
    bool any = false;
    for (SkillTarget& t : list) {
        if (row.type == kHealAll) {
            bool ready = false;
            if (!SkillTargetWaiting(user, t, ready)) {
                return eBRPE_INVALID_VALUE;
            }
            // Unlike the single-target case, a participant who does not qualify is passed over
            // without refusing the whole cast.
            if (ready && t.status.current_hp >= 1 && (t.health & kKnockedOut) == 0 &&
                t.status.current_hp < t.status.max_hp) {
                Restore(t, row.damage);
                any = true;
            }
        } else if ((t.health & kKnockedOut) != 0) {
            t.health &= ~kKnockedOut;
            Restore(t, row.damage);
            any = true;
        }
    }
    return any ? 0u : static_cast<std::uint32_t>(eBRPE_NOTHING_TO_DO);
}

// The changed participants to the database and memory in one transaction;
// memory is put back when it fails.
bool WriteSkillTargets(cBrisaleUser& user, const std::vector<SkillTarget>& list)
{
    const std::uint32_t userId = user.GetUserId();
    const std::uint16_t server = user.GetServerNum();
    const std::uint16_t slot = user.GetSlotNum();
    // A copy, not a reference, as the record is replaced below and must be restorable.
    const AssistantInfo assistantBefore = user.GetAssistantInfo();
    std::vector<DragonInfo> dragonsBefore;
    bool ok = user.GetDragonInfo(dragonsBefore);
    {
        DB::cTransaction transaction;
        ok = ok && transaction.IsActive();
        for (const SkillTarget& t : list) {
            // After the first failure the remaining entries are skipped, and ok stays false so the
            // commit is not reached.
            if (!ok || t.changed == 0) {
                continue;
            }
            const bool dragon = t.kind == 0;
            ok = DB::SetHealth(dragon, userId, server, slot, t.target_id, t.health);
            if (ok && dragon) {
                ok = DB::SetDragonStatus(userId, server, slot, t.target_id, t.status) &&
                     user.SetDragonStatus(t.target_id, t.status) && user.SetDragonHealth(t.target_id, t.health);
            } else if (ok) {
                ok = DB::SetAssistantStatus(userId, server, slot, assistantBefore.id, t.status);
                if (ok) {
                    // The whole record is written back, so it starts from the current one and only
                    // status and health are replaced.
                    AssistantInfo after = user.GetAssistantInfo();
                    after.status = t.status;
                    after.health = t.health;
                    user.SetAssistantRecord(after);
                }
            }
        }
        ok = ok && transaction.Commit();
    }
    // Restores every dragon copied, not just the changed ones, because the loop may have stopped
    // at any entry.
    if (!ok) {
        user.SetAssistantRecord(assistantBefore);
        for (const DragonInfo& d : dragonsBefore) {
            user.SetDragonInfo(d.id, d);
        }
    }
    return ok;
}

} // namespace

bool cBrisaleSession::UsingSkillReq(cStdPacket& request, Msg::UsingSkillReq& body)
{
    const std::vector<SkillInfo>& skills = cSingleTone<cGameManager>::GetInstance()->Skills();
    // The skill id is used directly as an index into the table, so this bound must be tested
    // before the row is taken.
    if (body.skill_id >= skills.size()) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const SkillInfo& row = skills[body.skill_id];
    // The target is read only for a single-target skill; dragon 0 is a real
    // dragon, so a missing target is refused rather than read as 0.
    if (row.single) {
        body.ReadTarget(request);
        if (RejectShort(request)) {
            return false;
        }
    }
    // The assistant named twice is one participant, whatever its kind bytes.
    if (row.single && body.caster_kind != 0 && body.target_kind != 0 && body.target_id == body.caster_id) {
        // With caster kind 1 and target kind 2 both become 1. GatherSkillTargets compares the
        // kinds exactly and would otherwise take the assistant for two participants.
        body.target_kind = body.caster_kind;
    }
    if (const std::uint32_t code = CheckSkillCaster(*m_user, body, row); code != 0) {
        return Fail(request, code);
    }
    std::vector<SkillTarget> list;
    if (!GatherSkillTargets(*m_user, body, row, list)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Must come before CastSkill, which treats any type other than the matching heal as a revive.
    if (row.single ? (row.type != kHealOne && row.type != kReviveOne)
                   : (row.type != kHealAll && row.type != kReviveAll)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (const std::uint32_t code = CastSkill(*m_user, body, row, list); code != 0) {
        return Fail(request, code);
    }
    if (!WriteSkillTargets(*m_user, list)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    Msg::UsingSkillAns answer;
    // The caster is in the answer even when someone else was healed, because paying marks its
    // entry as changed.
    for (const SkillTarget& t : list) {
        if (t.changed != 0) {
            answer.changed.push_back({t.kind, t.target_id, t.health, t.status});
        }
    }
    return SendLargeAnswer(request, answer);
}

} // namespace Lumra
