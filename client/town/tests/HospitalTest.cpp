#include "client/town/tests/WeaponShopFixture.h"

#include "client/core/TutorialWnd.h"

namespace Lumra::WeaponShopTest {
namespace {

class HospitalRoadTest : public WeaponShopRoadTest {
protected:
    cHospital* Hospital() const { return dynamic_cast<cHospital*>(manager->CurrentState()); }
    cAlarmButton* BarButton(std::int32_t group, std::int32_t key) const
    {
        return manager->ButtonBar()->GetButton(group, key);
    }
    // Orders of the infirmary's making, `done` of them long finished.
    void StoreOrders(int done, int running)
    {
        const std::string who = std::to_string(account) + ", 0, 0";
        for (int i = 0; i < done + running; ++i) {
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
    ASSERT_FALSE(HasFatalFailure());
    cHospital& hospital = *Hospital();
    EXPECT_EQ(hospital.GetMode(), cHospital::kModeMenu);
    // Her portrait folder is filled: the keeper stands in her infirmary.
    const cCharacter* keeper = Portrait(cHospital::kNpc);
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->IsVisible());
    EXPECT_GT(keeper->GetHeight(), 300);
    // The earlier screens' buttons are gone: group 1 holds trade, making and exit.
    ASSERT_NO_FATAL_FAILURE(
        ExpectShopBar(cHospital::kMenuGroup, {cHospital::kKeyTrade, cHospital::kKeyMaking, cHospital::kKeyExit}));
    // Two finished remedies: the making button's balloon.
    cAlarmButton& making = *BarButton(cHospital::kMenuGroup, cHospital::kKeyMaking);
    ASSERT_NE(making.GetAlarm(), nullptr);
    EXPECT_TRUE(making.GetAlarm()->IsVisible());
    EXPECT_FALSE(BarButton(cHospital::kMenuGroup, cHospital::kKeyTrade)->GetAlarm()->IsVisible());
    // Its own receiver while no dialog runs.
    EXPECT_EQ(manager->m_receiverUser, &hospital);
}

TEST_F(HospitalRoadTest, NoFinishedRemedyNoBalloon)
{
    StoreOrders(0, 1);
    EnterShop(kStateHospital);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(BarButton(cHospital::kMenuGroup, cHospital::kKeyMaking)->GetAlarm()->IsVisible());
}

TEST_F(HospitalRoadTest, TradeAndMakingOpenFromTheBarAndCloseBackToTheMenu)
{
    EnterShop(kStateHospital);
    ASSERT_FALSE(HasFatalFailure());
    cHospital& hospital = *Hospital();

    ClickBar(cHospital::kMenuGroup, cHospital::kKeyTrade);
    ASSERT_EQ(hospital.GetMode(), cHospital::kModeTrade);
    EXPECT_EQ(hospital.Trade().shown, 1);
    EXPECT_EQ(manager->m_receiverUser, &hospital.Trade());
    // The kitchen's wares.
    bool food = false;
    for (const StandCell& cell : hospital.Trade().ShopList().Cells()) {
        food = food || cell.slot.item_id != 0;
    }
    EXPECT_TRUE(food);
    Frames(3);
    Click(hospital.Trade().CloseButton());
    Frames(2);
    EXPECT_EQ(hospital.GetMode(), cHospital::kModeMenu);
    EXPECT_EQ(hospital.Trade().shown, 0);
    EXPECT_EQ(manager->m_receiverUser, &hospital);
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cHospital::kMenuGroup);

    ClickBar(cHospital::kMenuGroup, cHospital::kKeyMaking);
    ASSERT_EQ(hospital.GetMode(), cHospital::kModeMaking);
    EXPECT_TRUE(hospital.Making().shown);
    EXPECT_EQ(hospital.Making().GetKind(), cHospital::kMakingKind);
    EXPECT_EQ(manager->m_receiverUser, &hospital.Making());
    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyClose);
    Frames(2);
    EXPECT_EQ(hospital.GetMode(), cHospital::kModeMenu);
    EXPECT_FALSE(hospital.Making().shown);
    EXPECT_EQ(manager->m_receiverUser, &hospital);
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
    EXPECT_FALSE(hospital.IsInEvent());
    EXPECT_TRUE(player.IsTutorialFinished());
    EXPECT_FALSE(player.TutorialWindow().m_shown);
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
