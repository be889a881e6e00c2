// The hospital: admitting a sick dragon or the sick assistant and
// discharging it once cured.
#include "server/session/BrisaleSession.h"

#include "framework/StdPacket.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/HospitalMessages.h"
#include "server/db/DBConventions.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// What an admission or discharge changes in memory: the patient's record
// and both cure lists. Put back when its transaction fails.
class cPatientMemory {
public:
    // Copies the state when built, so it must be created before the operation runs. The dragon
    // must exist, because its record is read straight through the pointer found; both requests
    // have fetched that dragon's health by then.
    cPatientMemory(cBrisaleUser& user, bool dragon, std::uint32_t dragonId)
        : m_user(user), m_dragon(dragon), m_assistant(user.GetAssistantInfo())
    {
        // List 0 belongs to the assistant, list 1 to the dragons.
        user.GetCureStateList(0, m_assistantCures);
        user.GetCureStateList(1, m_dragonCures);
        if (dragon) {
            m_record = *user.FindDragonInfo(dragonId);
        }
    }

    // Both cure lists and the assistant's record go back whoever the patient was; a dragon's
    // record goes back only if one was copied.
    void Restore() const
    {
        m_user.SetAssistantRecord(m_assistant);
        m_user.SetCureStateList(0, m_assistantCures);
        m_user.SetCureStateList(1, m_dragonCures);
        if (m_dragon) {
            m_user.SetDragonInfo(m_record.id, m_record);
        }
    }

private:
    cBrisaleUser& m_user;
    bool m_dragon;
    AssistantInfo m_assistant;
    DragonInfo m_record;
    std::vector<CureState> m_assistantCures;
    std::vector<CureState> m_dragonCures;
};

// Runs one user operation in its own transaction; on failure the database
// is rolled back and memory put back with it.
template <typename Operation> bool InOneTransaction(const cPatientMemory& memory, Operation operation)
{
    bool ok = false;
    {
        DB::cTransaction transaction;
        // A transaction that did not open skips the operation, and a failed commit counts as a
        // failure. The block ends before Restore, so the database is rolled back first and memory
        // follows.
        ok = transaction.IsActive() && operation() && transaction.Commit();
    }
    if (!ok) {
        memory.Restore();
    }
    return ok;
}

} // namespace

bool cBrisaleSession::SetHospitalizationReq(cStdPacket& request, Msg::SetHospitalizationReq& body)
{
    // Zero stands for the assistant, any other value for the dragon named in dragon_id.
    const bool dragon = body.target != 0;
    std::uint32_t health = 0;
    if (dragon) {
        if (!m_user->GetDragonHealth(body.dragon_id, health)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
    } else {
        health = m_user->GetAssistantInfo().health;
    }
    if (health == 0) {
        return Fail(request, eBRPE_WRONG_STATE);
    }
    // One stay at a time: a patient already in hospital keeps its one cure.
    CureState stay;
    std::vector<CureState> assistantStays;
    m_user->GetCureStateList(0, assistantStays);
    // A dragon's stay is looked up by its id; the assistant has one when its list holds an entry.
    if (dragon ? m_user->GetDragonCureState(body.dragon_id, stay) : !assistantStays.empty()) {
        return Fail(request, eBRPE_WRONG_STATE);
    }
    const cPatientMemory memory(*m_user, dragon, body.dragon_id);
    const bool admitted = InOneTransaction(memory, [&] {
        return dragon ? m_user->SetDragonHospitalization(body.dragon_id) : m_user->SetAssistantHospitalization();
    });
    if (!admitted) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    cStdPacket reply = BeginReply(request);
    return SendReply(reply);
}

bool cBrisaleSession::LeaveHospitalReq(cStdPacket& request, Msg::LeaveHospitalReq& body)
{
    const bool dragon = body.target != 0;
    std::uint32_t health = 0;
    // Stays all zero when the patient has no stay, so that case also ends in the not-cured answer
    // below.
    CureState cure;
    if (dragon) {
        if (!m_user->GetDragonHealth(body.dragon_id, health)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        m_user->GetDragonCureState(body.dragon_id, cure); // no stay: all zero
    } else {
        health = m_user->GetAssistantInfo().health;
        std::vector<CureState> cures;
        m_user->GetCureStateList(0, cures);
        // The first entry is enough, as admission refuses an assistant whose list is not empty.
        cure = cures.empty() ? CureState{} : cures.front();
    }
    if (health == 0) {
        return Fail(request, eBRPE_WRONG_STATE);
    }
    // The refusal carries the cure state, so the client can correct its own picture. The handler
    // still returns false, although a reply was sent.
    if (cure.is_full_recovery == 0) {
        cStdPacket reply = BeginFailure(request, eBRPE_OUT_OF_STEP);
        Msg::LeaveHospitalNotCured{cure}.Write(reply);
        SendReply(reply);
        return false;
    }
    const cPatientMemory memory(*m_user, dragon, body.dragon_id);
    const bool discharged = InOneTransaction(memory, [&] {
        return dragon ? m_user->SetDragonLeaveTheHospital(body.dragon_id) : m_user->SetAssistantLeaveTheHospital();
    });
    if (!discharged) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    cStdPacket reply = BeginReply(request);
    if (dragon) {
        // Filled after the discharge, so the client gets the values the dragon leaves with; the
        // assistant's answer carries only its status.
        Msg::LeaveHospitalDragonAns answer;
        if (!m_user->GetDragonStatus(body.dragon_id, answer.status) ||
            !m_user->GetDragonNurturingElements(body.dragon_id, answer.nurturing)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        answer.Write(reply);
    } else {
        Msg::LeaveHospitalAssistantAns{m_user->GetAssistantStatus()}.Write(reply);
    }
    return SendReply(reply);
}

} // namespace Lumra
