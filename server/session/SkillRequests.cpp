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

constexpr std::uint32_t kKnockedOut = 0x10;
constexpr std::uint32_t kHealOne = 0x800;
constexpr std::uint32_t kReviveOne = 0x100;
constexpr std::uint32_t kHealAll = 0x1000;
constexpr std::uint32_t kReviveAll = 0x200;

void Restore(SkillTarget& t, std::int32_t amount)
{
    t.status.current_hp =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(t.status.current_hp) + amount, t.status.max_hp));
    t.changed = 1;
}

} // namespace

bool cBrisaleSession::UsingSkillReq(cStdPacket& request)
{
    Msg::UsingSkillReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    const std::vector<SkillInfo>& skills = cSingleTone<cGameManager>::GetInstance()->Skills();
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
        body.target_kind = body.caster_kind;
    }
    const AssistantInfo& assistant = m_user->GetAssistantInfo();
    const bool casterIsAssistant = body.caster_kind != 0;
    const std::uint32_t caster = body.caster_id;
    if (casterIsAssistant ? caster != assistant.id : !m_user->CheckDragonID(caster)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const bool targetIsAssistant = body.target_kind != 0;
    if (row.single && (targetIsAssistant ? body.target_id != assistant.id : !m_user->CheckDragonID(body.target_id))) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (casterIsAssistant) {
        DragonSkill skill;
        if (assistant.is_wait_state == 0 || !m_user->GetAssistantSkill(body.skill_id, skill) || skill.is_learn == 0) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
    } else {
        std::uint8_t waiting = 0;
        std::uint8_t found = 0;
        std::uint8_t learned = 0;
        if (!m_user->IsDragonWaitState(caster, waiting)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        if (waiting == 0 || !m_user->CheckDragonSkill(caster, body.skill_id, found) || found == 0) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
        if (!m_user->IsDragonSkillLearn(caster, body.skill_id, learned)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        if (learned == 0) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
    }
    if (!row.available) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    DragonStatus casterStatus = assistant.status;
    if (!casterIsAssistant && !m_user->GetDragonStatus(caster, casterStatus)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (casterStatus.current_mp < row.usage) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }

    // The participants with their current values.
    std::vector<SkillTarget> list;
    const auto add = [&](std::uint8_t kind, std::uint32_t id) {
        SkillTarget t;
        t.kind = kind;
        t.target_id = id;
        if (kind != 0) {
            t.status = assistant.status;
            t.health = assistant.health;
        } else if (!m_user->GetDragonHealth(id, t.health) || !m_user->GetDragonStatus(id, t.status)) {
            return false;
        }
        AddSkillTarget(list, t);
        return true;
    };
    if (row.single) {
        if (!add(body.caster_kind, caster) || ((body.target_kind != body.caster_kind || body.target_id != caster) &&
                                               !add(body.target_kind, body.target_id))) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
    } else {
        bool read = add(1, assistant.id);
        std::vector<DragonInfo> dragons;
        read = read && m_user->GetDragonInfo(dragons);
        for (int i = 0; read && i < static_cast<int>(dragons.size()); ++i) {
            std::uint32_t id = 0;
            read = m_user->GetDragonID(i, id) && add(0, id);
        }
        if (!read) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
    }
    if (row.single ? (row.type != kHealOne && row.type != kReviveOne)
                   : (row.type != kHealAll && row.type != kReviveAll)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Whether the participant stands ready: the assistant's byte or the dragon's.
    const auto waiting = [&](const SkillTarget& t, bool& ready) {
        if (t.kind != 0) {
            ready = assistant.is_wait_state != 0;
            return true;
        }
        std::uint8_t w = 0;
        const bool ok = m_user->IsDragonWaitState(t.target_id, w);
        ready = w != 0;
        return ok;
    };

    SkillTarget& payer =
        list[FindSkillTarget(list, caster, casterIsAssistant ? (row.single ? body.caster_kind : 1) : 0)];
    payer.status.current_mp = std::max(payer.status.current_mp - row.usage, 0);
    payer.changed = 1;
    if (row.single) {
        SkillTarget& t = list[FindSkillTarget(list, body.target_id, body.target_kind)];
        if (row.type == kHealOne) {
            bool ready = false;
            if (!waiting(t, ready) || !ready || t.status.current_hp < 1 || (t.health & kKnockedOut) != 0) {
                return Fail(request, eBRPE_INVALID_VALUE);
            }
            if (t.status.current_hp >= t.status.max_hp) {
                return Fail(request, eBRPE_NOTHING_TO_DO);
            }
            Restore(t, row.damage);
        } else {
            if ((t.health & kKnockedOut) == 0) {
                return Fail(request, eBRPE_NOTHING_TO_DO);
            }
            t.health &= ~kKnockedOut;
            Restore(t, row.damage);
        }
    } else {
        bool any = false;
        for (SkillTarget& t : list) {
            if (row.type == kHealAll) {
                bool ready = false;
                if (!waiting(t, ready)) {
                    return Fail(request, eBRPE_INVALID_VALUE);
                }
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
        if (!any) {
            return Fail(request, eBRPE_NOTHING_TO_DO);
        }
    }

    const auto [userId, server, slot] = UserKey();
    const AssistantInfo assistantBefore = assistant;
    std::vector<DragonInfo> dragonsBefore;
    bool ok = m_user->GetDragonInfo(dragonsBefore);
    {
        DB::cTransaction transaction;
        ok = ok && transaction.IsActive();
        for (const SkillTarget& t : list) {
            if (!ok || t.changed == 0) {
                continue;
            }
            const bool dragon = t.kind == 0;
            ok = DB::SetHealth(dragon, userId, server, slot, t.target_id, t.health);
            if (ok && dragon) {
                ok = DB::SetDragonStatus(userId, server, slot, t.target_id, t.status) &&
                     m_user->SetDragonStatus(t.target_id, t.status) && m_user->SetDragonHealth(t.target_id, t.health);
            } else if (ok) {
                ok = DB::SetAssistantStatus(userId, server, slot, assistantBefore.id, t.status);
                if (ok) {
                    AssistantInfo after = m_user->GetAssistantInfo();
                    after.status = t.status;
                    after.health = t.health;
                    m_user->SetAssistantRecord(after);
                }
            }
        }
        ok = ok && transaction.Commit();
    }
    if (!ok) {
        m_user->SetAssistantRecord(assistantBefore);
        for (const DragonInfo& d : dragonsBefore) {
            m_user->SetDragonInfo(d.id, d);
        }
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    Msg::UsingSkillAns answer;
    for (const SkillTarget& t : list) {
        if (t.changed != 0) {
            answer.changed.push_back({t.kind, t.target_id, t.health, t.status});
        }
    }
    cStdPacket reply = BeginReply(request);
    answer.Write(reply);
    return SendLargeReply(reply);
}

} // namespace Lumra
