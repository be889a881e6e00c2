/*
 * Drives the hospital screen through the button bar and row clicks, then checks the screen, the
 * packets sent and the player model together. The tests first prepare database rows, because the
 * screen is expected to show that state once EnterShop has run. Most tests end by confirming that
 * control came back: menu mode, the menu's button group and the manager's receiver pointing at the
 * hospital again. The ward tests follow one dragon through admission, cure and discharge by moving
 * the shared game clock, and also cover a discharge the server refuses.
 */
#include "client/town/tests/WeaponShopFixture.h"

#include "client/core/TutorialWnd.h"

namespace Lumra::WeaponShopTest {
namespace {

class HospitalRoadTest : public WeaponShopRoadTest {
protected:
    // Null when the current state is another screen. The tests dereference the result, so they
    // check HasFatalFailure() after EnterShop first.
    cHospital* Hospital() const { return dynamic_cast<cHospital*>(manager->CurrentState()); }
    cAlarmButton* BarButton(std::int32_t group, std::int32_t key) const
    {
        return manager->ButtonBar()->GetButton(group, key);
    }
    // Orders of the infirmary's making, `done` of them long finished.
    void StoreOrders(int done, int running)
    {
        // The leading values of each inserted row, spliced in as text right after the opening
        // parenthesis.
        const std::string who = std::to_string(account) + ", 0, 0";
        for (int i = 0; i < done + running; ++i) {
            // The first `done` rows start a day ago, the rest start now. With StoreOrders(2, 1),
            // rows 0 and 1 are a day old and row 2 has just begun; their second-to-last values are
            // 100, 101 and 102, so no two rows of one call are identical.
            const std::string started =
                i < done ? "datetime('now','localtime','-1 day')" : "datetime('now','localtime')";
            Exec("insert into making_item_state values(" + who + ", 4, 4, " + started + ", 1, " +
                 std::to_string(100 + i) + ", 0)");
        }
    }
};

TEST_F(HospitalRoadTest, EnteringLeavesOnlyTheHospitalsButtonsOnTheBar)
{
    StoreOrders(2, 1);
    EnterShop(kStateHospital);
    // A fatal assertion inside a helper returns only from that helper, so the test has to stop
    // itself here before it uses the screen.
    ASSERT_FALSE(HasFatalFailure());
    cHospital& hospital = *Hospital();
    EXPECT_EQ(hospital.GetMode(), cHospital::kModeMenu);
    // Her portrait folder is filled: the keeper stands in her infirmary.
    const cCharacter* keeper = Portrait(cHospital::kNpc);
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->IsVisible());
    EXPECT_GT(keeper->GetHeight(), 300);
    // The earlier screens' buttons are gone: group 1 holds trade, making, the ward and exit.
    ASSERT_NO_FATAL_FAILURE(ExpectShopBar(cHospital::kMenuGroup, {cHospital::kKeyTrade, cHospital::kKeyMaking,
                                                                  cHospital::kKeyPatients, cHospital::kKeyExit}));
    // Two finished remedies: the making button's balloon.
    cAlarmButton& making = *BarButton(cHospital::kMenuGroup, cHospital::kKeyMaking);
    ASSERT_NE(making.GetAlarm(), nullptr);
    EXPECT_TRUE(making.GetAlarm()->IsVisible());
    // The balloon belongs to making alone: finished orders must not light up its neighbour.
    EXPECT_FALSE(BarButton(cHospital::kMenuGroup, cHospital::kKeyTrade)->GetAlarm()->IsVisible());
    // Its own receiver while no dialog runs.
    EXPECT_EQ(manager->GetReceiver().user, &hospital);
}

// Counterpart of the two-finished case: a single order started just now exists but is not done, so
// an order's mere presence must not raise the balloon.
TEST_F(HospitalRoadTest, NoFinishedRemedyNoBalloon)
{
    StoreOrders(0, 1);
    EnterShop(kStateHospital);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(BarButton(cHospital::kMenuGroup, cHospital::kKeyMaking)->GetAlarm()->IsVisible());
}

// The ward as a player meets it: an exhausted dragon after a lost battle.
class HospitalWardTest : public HospitalRoadTest {
protected:
    static constexpr std::uint32_t kExhausted = 16;
    // 1,200,000 ms is 20 minutes. The ward test moves the clock by fractions of this, so it has to
    // match the cure time the game applies to this condition.
    static constexpr std::uint32_t kExhaustedCureMs = 1200000;

    void PrepareCharacter() override
    {
        // Only the dragon with the lowest id is changed, which is why the ward tests can expect
        // exactly one row. The text from Key() is continued with "and", so it must already have
        // opened a where clause.
        Exec("update dragon_info set health = " + std::to_string(kExhausted) + Key() +
             " and id = (select min(id) from dragon_info" + Key() + ")");
    }
    cPatientList& OpenWard()
    {
        EnterShop(kStateHospital);
        ClickBar(cHospital::kMenuGroup, cHospital::kKeyPatients);
        return Hospital()->Patients();
    }
    std::u16string KeeperLineOf(std::uint32_t npc) const
    {
        // A missing keeper yields "?", so the comparison fails with a readable value instead of
        // dereferencing null.
        cCharacter* keeper = Portrait(npc);
        return keeper != nullptr ? keeper->UpperBubble().GetWrappedText() : u"?";
    }
    // Keeps the sending order and every packet, so comparing with a one-element vector also proves
    // that nothing else was sent. Clear `sent` first, or earlier traffic is counted too.
    std::vector<std::uint16_t> SentIds() const
    {
        std::vector<std::uint16_t> ids;
        for (const cStdPacket& packet : sent) {
            ids.push_back(packet.GetId());
        }
        return ids;
    }
    void ExpectRow(const cPatientList::Patient& patient, cPatientList::eStage stage, std::uint32_t caption)
    {
        EXPECT_EQ(patient.stage, stage);
        EXPECT_EQ(patient.caption, T(caption));
        // A row can be clicked to admit or to take home, but not while the stay is running.
        EXPECT_EQ(patient.row->IsEnable(), stage != cPatientList::kStaying);
    }
};

TEST_F(HospitalWardTest, TheWardButtonAdmitsAnUnwellDragonAndTakesItHomeOnceCured)
{
    cPatientList& ward = OpenWard();
    ASSERT_FALSE(HasFatalFailure());
    cHospital& hospital = *Hospital();
    ASSERT_EQ(hospital.GetMode(), cHospital::kModePatients);
    EXPECT_TRUE(ward.List().IsVisible());
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cPatientList::kBarGroup);
    // Only the unwell one: the healthy assistant and dragons stay out.
    ASSERT_EQ(ward.Patients().size(), 1u);
    const cPatientList::Patient& patient = ward.Patients()[0];
    // Copied out because the entry does not last: the list is empty after the discharge, yet the
    // id is still needed to query the player.
    const std::uint32_t id = patient.id;
    EXPECT_EQ(patient.kind, cPatientList::kDragon);
    EXPECT_EQ(patient.conditions, T(14005));
    ExpectRow(patient, cPatientList::kUnwell, cPatientList::kTextAdmit);

    sent.clear();
    ClickFace(*patient.row);
    Frames(3);
    EXPECT_EQ(SentIds(), std::vector<std::uint16_t>{kPacketSetHospitalizationReq});
    EXPECT_FALSE(ward.IsWaiting());
    EXPECT_EQ(ward.GetResult(), 0);
    EXPECT_TRUE(player.IsDragonInHospital(id));
    ASSERT_EQ(ward.Patients().size(), 1u);
    ExpectRow(ward.Patients()[0], cPatientList::kStaying, cPatientList::kTextTreating);

    // The stay runs on the game clock, on both halves.
    clock.now += kExhaustedCureMs / 2;
    Frames(2);
    // Half of 1,200,000 ms gives 0.5. The tolerance of 0.02 allows 24 seconds of drift, such as
    // time added by the frames themselves.
    EXPECT_NEAR(ward.Patients()[0].row->ProgressBar().GetValue(), 0.5f, 0.02f);
    ExpectRow(ward.Patients()[0], cPatientList::kStaying, cPatientList::kTextTreating);
    // Brings the total to 1,201,000 ms, one second past the cure time, so the check does not sit
    // on the exact boundary.
    clock.now += kExhaustedCureMs / 2 + 1000;
    Frames(3);
    ExpectRow(ward.Patients()[0], cPatientList::kCured, cPatientList::kTextDischarge);

    sent.clear();
    ClickFace(*ward.Patients()[0].row);
    Frames(3);
    EXPECT_EQ(SentIds(), std::vector<std::uint16_t>{kPacketLeaveHospitalReq});
    EXPECT_EQ(ward.GetResult(), 0);
    EXPECT_FALSE(player.IsDragonInHospital(id));
    // Starts at the ill value, so the zero expected below can only come from GetDragonHealth.
    std::uint32_t health = kExhausted;
    ASSERT_TRUE(player.GetDragonHealth(id, health));
    EXPECT_EQ(health, 0u) << "home and well";
    EXPECT_TRUE(ward.Patients().empty());
    EXPECT_TRUE(ward.List().IsEmptyTextShown());
    EXPECT_EQ(KeeperLineOf(cHospital::kNpc), T(cPatientList::kTextDischarged));
    // Success is told in the keeper's bubble alone; no message is presented.
    EXPECT_TRUE(presenter.shown.empty());

    // Back to the infirmary's menu.
    ClickBar(cPatientList::kBarGroup, cPatientList::kBackKey);
    Frames(2);
    EXPECT_EQ(hospital.GetMode(), cHospital::kModeMenu);
    EXPECT_FALSE(ward.List().IsVisible());
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cHospital::kMenuGroup);
    EXPECT_EQ(manager->GetReceiver().user, &hospital);
}

// A take-home asked before the server counts the cure done: the refusal is
// said and the row follows the server's count again.
TEST_F(HospitalWardTest, ATakeHomeBeforeTheServerCountsTheCureDoneIsRefusedAndTheRowCatchesUp)
{
    cPatientList& ward = OpenWard();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ward.Patients().size(), 1u);
    const std::uint32_t id = ward.Patients()[0].id;
    ClickFace(*ward.Patients()[0].row);
    Frames(3);
    ASSERT_TRUE(player.IsDragonInHospital(id));
    // The client's copy runs ahead of the server's.
    CureState stay;
    // Reads the current stay first so that only progress and the recovery flag change and the
    // other fields keep their values.
    ASSERT_TRUE(player.GetDragonCureState(id, stay));
    stay.progress = 1.0f;
    stay.is_full_recovery = 1;
    ASSERT_TRUE(player.UpdateDragonCureState(id, stay));
    Frames(2);
    ExpectRow(ward.Patients()[0], cPatientList::kCured, cPatientList::kTextDischarge);

    presenter.shown.clear();
    ClickFace(*ward.Patients()[0].row);
    Frames(3);
    EXPECT_EQ(ward.GetResult(), eBRPE_OUT_OF_STEP);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], T(8));
    EXPECT_TRUE(player.IsDragonInHospital(id));
    // The row showed as cured before the click, so returning to staying proves the refusal also
    // undid the local change.
    ExpectRow(ward.Patients()[0], cPatientList::kStaying, cPatientList::kTextTreating);
}

TEST_F(HospitalRoadTest, TradeAndMakingOpenFromTheBarAndCloseBackToTheMenu)
{
    EnterShop(kStateHospital);
    ASSERT_FALSE(HasFatalFailure());
    cHospital& hospital = *Hospital();

    ClickBar(cHospital::kMenuGroup, cHospital::kKeyTrade);
    ASSERT_EQ(hospital.GetMode(), cHospital::kModeTrade);
    EXPECT_EQ(hospital.Trade().IsShown(), 1);
    EXPECT_EQ(manager->GetReceiver().user, &hospital.Trade());
    // The kitchen's wares.
    bool food = false;
    // One cell with a non-zero item_id is enough; cells with 0 count as empty.
    for (const StandCell& cell : hospital.Trade().ShopList().Cells()) {
        food = food || cell.slot.item_id != 0;
    }
    EXPECT_TRUE(food);
    Frames(3);
    Click(hospital.Trade().CloseButton());
    Frames(2);
    EXPECT_EQ(hospital.GetMode(), cHospital::kModeMenu);
    EXPECT_EQ(hospital.Trade().IsShown(), 0);
    EXPECT_EQ(manager->GetReceiver().user, &hospital);
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cHospital::kMenuGroup);

    ClickBar(cHospital::kMenuGroup, cHospital::kKeyMaking);
    ASSERT_EQ(hospital.GetMode(), cHospital::kModeMaking);
    EXPECT_TRUE(hospital.Making().IsShown());
    EXPECT_EQ(hospital.Making().GetKind(), cHospital::kMakingKind);
    EXPECT_EQ(manager->GetReceiver().user, &hospital.Making());
    // Making closes through a key in its own bar group, whereas trade closes through a button on
    // its dialog.
    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyClose);
    Frames(2);
    EXPECT_EQ(hospital.GetMode(), cHospital::kModeMenu);
    EXPECT_FALSE(hospital.Making().IsShown());
    EXPECT_EQ(manager->GetReceiver().user, &hospital);
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cHospital::kMenuGroup);
}

TEST_F(HospitalRoadTest, AKindOneWhoseTutorialCannotOpenLeavesTheScreenFree)
{
    EnterShop(kStateHospital);
    ASSERT_FALSE(HasFatalFailure());
    cHospital& hospital = *Hospital();
    // The tutorial window was never given its renderer: its frame cannot be
    // made, and the hospital must not wait for a finish that never comes.
    ASSERT_TRUE(hospital.StartEvent(1));
    // StartEvent still reports true here, so its return value does not mean an event is running;
    // IsInEvent() has to be asked.
    EXPECT_FALSE(hospital.IsInEvent());
    EXPECT_TRUE(player.IsTutorialFinished());
    EXPECT_FALSE(player.TutorialWindow().IsShown());
    // The manager hands the frames to the screen again.
    Frames(2);
    EXPECT_FALSE(manager->IsInEvent());
}

TEST_F(HospitalRoadTest, EventKindOneStartsTheSecondTutorialOthersLeaveTheScreenFree)
{
    EnterShop(kStateHospital);
    ASSERT_FALSE(HasFatalFailure());
    ExpectTutorialOnKindOne(*Hospital(), 3);
}

} // namespace
} // namespace Lumra::WeaponShopTest
