/*
 * Tests hospital admission and discharge of a dragon and of the assistant, with a fake clock in
 * place of real waiting. A patient is made sick in the database and in memory, Admit starts a
 * cure, Advance moves time and brings the cures up to date, and Discharge succeeds once the full
 * duration has passed. The wait state is 0 during the stay and 1 again afterwards. The last test
 * makes one write fail through a trigger and expects the whole admission or discharge to be
 * undone.
 */
#include "framework/testkit/FakeClock.h"
#include "gamedata/messages/HospitalMessages.h"
#include "server/db/DBCare.h"
#include "server/session/tests/TownServiceFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace Lumra {
namespace {

constexpr std::uint32_t kFever = 1; // cured in ten minutes
// Milliseconds, the unit Advance takes: 10 x 60 x 1000.
constexpr std::uint32_t kFeverCure = 600000;
constexpr std::uint32_t kHospitalDragon = 0; // the character's first dragon

class HospitalRequests : public TestKit::cTownServiceTest {
protected:
    void SetUp() override
    {
        cTownServiceTest::SetUp();
        clock.emplace();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the clock goes before the base fixture is taken down.
        clock.reset();
        cTownServiceTest::TearDown();
    }

    void MakeDragonSick()
    {
        // The first argument selects the table side: true for a dragon here, false for the
        // assistant below. The row and the copy in memory are set separately and must agree before
        // a request is sent.
        ASSERT_TRUE(
            DB::SetHealth(true, user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), kHospitalDragon, kFever));
        ASSERT_TRUE(user->SetDragonHealth(kHospitalDragon, kFever));
    }
    void MakeAssistantSick()
    {
        AssistantInfo assistant = user->GetAssistantInfo();
        ASSERT_TRUE(
            DB::SetHealth(false, user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), assistant.id, kFever));
        assistant.health = kFever;
        // One hit point makes the recovery visible, since the test later expects the maximum.
        assistant.status.current_hp = 1;
        ASSERT_TRUE(DB::SetAssistantStatus(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), assistant.id,
                                           assistant.status));
        // The changed copy goes into memory last, after both database writes have succeeded.
        user->SetAssistantRecord(assistant);
    }
    // Moving the clock is not enough by itself; the update makes the progress current before the
    // next request arrives.
    void Advance(std::uint32_t ms)
    {
        clock->Advance(ms);
        ASSERT_TRUE(user->UpdateCureState());
    }
    // Target 1 means the dragon with the given id and 0 the assistant, for whom the id is ignored.
    // Discharge uses the same numbering.
    static cStdPacket Admit(std::uint8_t target, std::uint32_t dragon)
    {
        return Request(Msg::SetHospitalizationReq{target, dragon});
    }
    static cStdPacket Discharge(std::uint8_t target, std::uint32_t dragon)
    {
        return Request(Msg::LeaveHospitalReq{target, dragon});
    }
    // A discharge that comes too early is refused with a body: the cure's current state, returned
    // here so the caller can check it.
    CureState ExpectNotCured(const cStdPacket& request)
    {
        return ExpectRefusalWith<Msg::LeaveHospitalNotCured>(request, eBRPE_OUT_OF_STEP).cure;
    }
    long long Stays(const char* table) { return Count(std::string(table) + " where user_id = " + Key()); }
    std::string StoredDragon(const char* column)
    {
        return Scalar(std::string("select ") + column +
                      " from dragon_info where id = " + std::to_string(kHospitalDragon));
    }

    // Held as an optional so that SetUp and TearDown decide when the clock exists, not the
    // fixture's constructor and destructor.
    std::optional<TestKit::cFakeClock> clock;
};

TEST_F(HospitalRequests, HealthyOrUnknownPatientsAreTurnedAway)
{
    // Healthy patients give a wrong state, unknown dragons a process error and a truncated body an
    // invalid value. The row with target 2 expects the same code as an unknown dragon under target
    // 1.
    const struct {
        const char* what;
        cStdPacket request;
        std::uint32_t code;
    } cases[] = {
        {"healthy dragon admitted", Admit(1, kHospitalDragon), eBRPE_WRONG_STATE},
        {"healthy assistant admitted", Admit(0, 0), eBRPE_WRONG_STATE},
        {"unknown dragon admitted", Admit(1, 0x7FFFFFF0), eBRPE_PROCESS_ERROR},
        {"healthy dragon discharged", Discharge(1, kHospitalDragon), eBRPE_WRONG_STATE},
        {"healthy assistant discharged", Discharge(0, kHospitalDragon), eBRPE_WRONG_STATE},
        {"unknown dragon discharged", Discharge(2, 0x7FFFFFF0), eBRPE_PROCESS_ERROR},
        {"short body",
         [] {
             cStdPacket p(Msg::SetHospitalizationReq::kId);
             // The body stops after the target, so the dragon id is missing.
             p.WriteU8(1);
             return p;
         }(),
         eBRPE_INVALID_VALUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFailure(c.request, c.code);
    }
    EXPECT_EQ(Stays("dragon_cure_state"), 0);
    EXPECT_EQ(Stays("assistant_cure_state"), 0);
}

TEST_F(HospitalRequests, ADragonStaysUntilCuredAndLeavesHealed)
{
    MakeDragonSick();
    // Never admitted: out of step with an empty entry.
    EXPECT_EQ(ExpectNotCured(Discharge(1, kHospitalDragon)), CureState{});

    const auto admitted = ExpectSuccess<Msg::SetHospitalizationAns>(Admit(1, kHospitalDragon));
    (void)admitted;
    EXPECT_EQ(Stays("dragon_cure_state"), 1);
    EXPECT_EQ(user->FindDragonInfo(kHospitalDragon)->is_wait_state, 0);
    EXPECT_EQ(StoredDragon("is_wait_state"), "0");

    // 300000 of 600000 ms gives a progress of 0.5. The refused discharge must leave the cure
    // running, which the row count after it confirms.
    Advance(kFeverCure / 2);
    const CureState halfway = ExpectNotCured(Discharge(1, kHospitalDragon));
    EXPECT_EQ(halfway.id, kHospitalDragon);
    EXPECT_EQ(halfway.duration, kFeverCure);
    EXPECT_NEAR(halfway.progress, 0.5f, 0.01f);
    EXPECT_EQ(halfway.is_full_recovery, 0);
    EXPECT_EQ(Stays("dragon_cure_state"), 1);

    // This reaches exactly 600000 ms, so the end of the duration itself already counts as cured.
    Advance(kFeverCure / 2);
    const auto healed = ExpectSuccess<Msg::LeaveHospitalDragonAns>(Discharge(1, kHospitalDragon));
    // Looked up after the discharge, so the reply is compared with the state that the request left
    // in memory.
    const DragonInfo* d = user->FindDragonInfo(kHospitalDragon);
    EXPECT_EQ(healed.status, d->status);
    EXPECT_EQ(healed.nurturing, d->nurturing);
    EXPECT_EQ(healed.status.current_hp, healed.status.max_hp);
    EXPECT_EQ(healed.nurturing.stress, 0);
    EXPECT_EQ(d->health, 0u);
    EXPECT_EQ(d->is_wait_state, 1);
    EXPECT_EQ(StoredDragon("health"), "0");
    EXPECT_EQ(StoredDragon("is_wait_state"), "1");
    EXPECT_EQ(StoredDragon("current_hp"), std::to_string(healed.status.current_hp));
    EXPECT_EQ(Stays("dragon_cure_state"), 0);
    // The dragon is healthy now, so the code is the one for healthy patients and not
    // eBRPE_OUT_OF_STEP.
    ExpectFailure(Discharge(1, kHospitalDragon), eBRPE_WRONG_STATE);
}

TEST_F(HospitalRequests, TheAssistantIsAdmittedWhateverDragonIdTheBodyCarries)
{
    MakeAssistantSick();
    // The same id is refused as an unknown dragon under target 1; under target 0 it makes no
    // difference.
    ExpectSuccess<Msg::SetHospitalizationAns>(Admit(0, 0x7FFFFFF0));
    EXPECT_EQ(Stays("assistant_cure_state"), 1);
    EXPECT_EQ(user->GetAssistantInfo().is_wait_state, 0);
    EXPECT_EQ(ExpectNotCured(Discharge(0, 0x7FFFFFF0)).is_full_recovery, 0);

    Advance(kFeverCure);
    const auto healed = ExpectSuccess<Msg::LeaveHospitalAssistantAns>(Discharge(0, 0x7FFFFFF0));
    EXPECT_EQ(healed.status, user->GetAssistantStatus());
    EXPECT_EQ(healed.status.current_hp, healed.status.max_hp);
    EXPECT_EQ(user->GetAssistantInfo().health, 0u);
    EXPECT_EQ(user->GetAssistantInfo().is_wait_state, 1);
    EXPECT_EQ(Stays("assistant_cure_state"), 0);
    // Three columns are joined into one text, so a healed assistant reads "0/1/" followed by the
    // maximum hit points.
    EXPECT_EQ(Scalar("select health || '/' || is_wait_state || '/' || current_hp from assistant_info where user_id = " +
                     Key()),
              "0/1/" + std::to_string(healed.status.max_hp));
}

TEST_F(HospitalRequests, APatientInHospitalIsNotAdmittedAgain)
{
    MakeDragonSick();
    MakeAssistantSick();
    ExpectSuccess<Msg::SetHospitalizationAns>(Admit(1, kHospitalDragon));
    ExpectSuccess<Msg::SetHospitalizationAns>(Admit(0, 0));
    // Trying again halfway makes a restarted cure visible: it would show a progress of 0 instead
    // of 0.5.
    Advance(kFeverCure / 2);
    for (const std::uint8_t target : {1, 0}) {
        SCOPED_TRACE(target == 0 ? "assistant" : "dragon");
        ExpectFailure(Admit(target, kHospitalDragon), eBRPE_WRONG_STATE);
    }
    // One cure each, in the database and in memory, still running from the first admission.
    EXPECT_EQ(Stays("dragon_cure_state"), 1);
    EXPECT_EQ(Stays("assistant_cure_state"), 1);
    // The lists are numbered like the targets, 0 for the assistant and 1 for dragons.
    for (const std::uint8_t list : {0, 1}) {
        std::vector<CureState> cures;
        user->GetCureStateList(list, cures);
        ASSERT_EQ(cures.size(), 1u);
        EXPECT_NEAR(cures[0].progress, 0.5f, 0.01f);
    }
    // Completes the first 600000 ms. A cure restarted by the refused admission would be only half
    // done, and both discharges would fail.
    Advance(kFeverCure / 2);
    ExpectSuccess<Msg::LeaveHospitalDragonAns>(Discharge(1, kHospitalDragon));
    ExpectSuccess<Msg::LeaveHospitalAssistantAns>(Discharge(0, 0));
    EXPECT_EQ(Stays("dragon_cure_state"), 0);
    EXPECT_EQ(Stays("assistant_cure_state"), 0);
}

// Admission and discharge each write several rows: all of them or none.
TEST_F(HospitalRequests, AFailedStepUndoesTheWholeAdmissionOrDischarge)
{
    MakeDragonSick();
    // The trigger aborts an update that sets is_wait_state, so the admission fails at that write
    // and its cure row must not remain.
    Exec("create trigger refuse_waiting before update of is_wait_state on dragon_info begin "
         "select raise(abort, 'refused'); end;");
    // A copy of the record, not the pointer, because the entry pointed to is what the request
    // might change.
    const DragonInfo before = *user->FindDragonInfo(kHospitalDragon);
    ExpectFailure(Admit(1, kHospitalDragon), eBRPE_PROCESS_ERROR);
    EXPECT_EQ(Stays("dragon_cure_state"), 0);
    EXPECT_EQ(*user->FindDragonInfo(kHospitalDragon), before);
    std::vector<CureState> cures;
    user->GetCureStateList(1, cures);
    EXPECT_TRUE(cures.empty());
    Exec("drop trigger refuse_waiting;");

    // The same admission now succeeds, which shows that the failed one left nothing behind that
    // counts as a stay.
    ExpectSuccess<Msg::SetHospitalizationAns>(Admit(1, kHospitalDragon));
    Advance(kFeverCure);
    // Discharge also writes hunger. Failing there must undo the health and wait state changes as
    // well, whichever order they are written in.
    Exec("create trigger refuse_care before update of hunger on dragon_info begin "
         "select raise(abort, 'refused'); end;");
    const DragonInfo admitted = *user->FindDragonInfo(kHospitalDragon);
    ExpectFailure(Discharge(1, kHospitalDragon), eBRPE_PROCESS_ERROR);
    EXPECT_EQ(Stays("dragon_cure_state"), 1);
    EXPECT_EQ(StoredDragon("is_wait_state"), "0");
    EXPECT_EQ(StoredDragon("health"), std::to_string(kFever));
    EXPECT_EQ(*user->FindDragonInfo(kHospitalDragon), admitted);
}

} // namespace
} // namespace Lumra
