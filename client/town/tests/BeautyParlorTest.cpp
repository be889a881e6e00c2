// The beauty parlor entered as a player enters it, on the real server half:
// its menu on the main button bar, the making dialog opened and closed
// again, the ways to the looks rooms and back through the history, and the
// first tutorial when an event asks for it.

#include "client/town/tests/WeaponShopFixture.h"

#include "client/core/TutorialWnd.h"
#include "client/town/BeautyParlor.h"
#include "client/town/ChangingHairstyle.h"
#include "client/town/DyeingTheRoom.h"
#include "client/town/TownState.h"

namespace Lumra::WeaponShopTest {
namespace {

class BeautyParlorTest : public WeaponShopRoadTest {
protected:
    BeautyParlorTest() { screens = {RegisterBeautyParlor, RegisterDyeRooms, RegisterHairstyleRoom}; }
    cBeautyParlor* Parlor() const { return dynamic_cast<cBeautyParlor*>(manager->CurrentState()); }
    std::u16string StylistLine() const
    {
        cCharacter* stylist = Portrait(cBeautyParlor::kNpc);
        return stylist != nullptr ? stylist->UpperBubble().GetWrappedText() : u"?";
    }
    cAlarmButton* BarButton(std::int32_t key) const
    {
        return manager->ButtonBar()->GetButton(cBeautyParlor::kMenuGroup, key);
    }
    bool Balloon(std::int32_t key) const
    {
        const cAlarmButton* button = BarButton(key);
        return button != nullptr && button->GetAlarm() != nullptr && button->GetAlarm()->IsVisible();
    }
    // Orders of the parlor's making, `done` of them long finished.
    void StoreOrders(std::uint32_t kind, int done, int running)
    {
        const std::string who = std::to_string(account) + ", 0, 0";
        for (int i = 0; i < done + running; ++i) {
            const std::string started =
                i < done ? "datetime('now','localtime','-1 day')" : "datetime('now','localtime')";
            Exec("insert into making_item_state values(" + who + ", 2, " + std::to_string(kind) + ", " + started +
                 ", 1, " + std::to_string(100 + i) + ", 0)");
        }
    }
    // Frames until the screen `id` stands faded in.
    void AwaitState(std::int32_t id)
    {
        for (int i = 0; i < 100 && !(manager->CurrentId() == id && !manager->IsFading()); ++i) {
            Frame();
        }
        ASSERT_EQ(manager->CurrentId(), id);
    }
};

TEST_F(BeautyParlorTest, EnteringBuildsTheMenuOnTheBarWithTheFinishedOrdersBalloon)
{
    StoreOrders(cBeautyParlor::kMakingKind, 3, 1);
    StoreOrders(4, 2, 0); // the infirmary's remedies are not the parlor's
    EnterShop(kStateBeautyParlor);
    ASSERT_FALSE(HasFatalFailure());
    cBeautyParlor& parlor = *Parlor();
    EXPECT_EQ(parlor.GetMode(), cBeautyParlor::kModeMenu);
    EXPECT_EQ(parlor.GetNpcIndex(), cBeautyParlor::kNpc);
    // The stylist stands at the left and greets.
    cCharacter* stylist = Portrait(cBeautyParlor::kNpc);
    ASSERT_NE(stylist, nullptr);
    EXPECT_TRUE(stylist->IsVisible());
    EXPECT_LT(stylist->GetX() + stylist->GetWidth() / 2, 1280 / 2);
    EXPECT_EQ(StylistLine(), T(cBeautyParlor::kTextMenu));
    cButtonBar& bar = *manager->ButtonBar();
    EXPECT_EQ(bar.GetCurrentGroup(), cBeautyParlor::kMenuGroup);
    EXPECT_TRUE(bar.IsEnable());
    EXPECT_TRUE(bar.IsVisible());
    // The assistant menu's buttons are gone: group 1 holds the parlor's five.
    EXPECT_EQ(bar.GetButtonCount(cBeautyParlor::kMenuGroup), 5);
    for (std::int32_t key = cBeautyParlor::kKeyHairstyle; key <= cBeautyParlor::kKeyExit; ++key) {
        ASSERT_NE(BarButton(key), nullptr) << key;
        // Its caption is written.
        EXPECT_GT(BarButton(key)->GetTextWidth(), 0u) << key;
    }
    // Three finished orders of its own kind: the making button's balloon says so.
    EXPECT_TRUE(Balloon(cBeautyParlor::kKeyMaking));
    EXPECT_FALSE(BarButton(cBeautyParlor::kKeyMaking)->GetAlarm()->Label().IsEmpty());
    EXPECT_FALSE(Balloon(cBeautyParlor::kKeyHairDye));
    // Packets stray here only to be dropped.
    EXPECT_EQ(manager->GetReceiver().user, &parlor);
    EXPECT_EQ(manager->GetReceiver().callback, &cShopState::IgnorePacket);
}

TEST_F(BeautyParlorTest, NoFinishedOrderNoBalloon)
{
    StoreOrders(cBeautyParlor::kMakingKind, 0, 2);
    EnterShop(kStateBeautyParlor);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Balloon(cBeautyParlor::kKeyMaking));
}

TEST_F(BeautyParlorTest, MakingOpensAsAModeAndClosesBackToTheMenu)
{
    EnterShop(kStateBeautyParlor);
    ASSERT_FALSE(HasFatalFailure());
    cBeautyParlor& parlor = *Parlor();

    for (int round = 0; round < 2; ++round) {
        ClickBar(cBeautyParlor::kMenuGroup, cBeautyParlor::kKeyMaking);
        ASSERT_EQ(parlor.GetMode(), cBeautyParlor::kModeMaking) << round;
        EXPECT_TRUE(parlor.Making().IsShown());
        EXPECT_TRUE(parlor.Making().IsActive());
        EXPECT_EQ(parlor.Making().GetKind(), cBeautyParlor::kMakingKind);
        EXPECT_EQ(manager->GetReceiver().user, &parlor.Making());
        EXPECT_EQ(manager->CurrentId(), kStateBeautyParlor);
        EXPECT_EQ(StylistLine(), T(cBeautyParlor::kTextMaking));

        ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyClose);
        Frames(2);
        EXPECT_EQ(parlor.GetMode(), cBeautyParlor::kModeMenu);
        EXPECT_FALSE(parlor.Making().IsShown());
        EXPECT_FALSE(parlor.Making().IsActive());
        EXPECT_EQ(manager->GetReceiver().user, &parlor);
        EXPECT_EQ(manager->GetReceiver().callback, &cShopState::IgnorePacket);
        EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cBeautyParlor::kMenuGroup);
        EXPECT_EQ(StylistLine(), T(cBeautyParlor::kTextMenu));
    }
}

TEST_F(BeautyParlorTest, SetModeRunsTheEntryOfMenuAndMakingAndOnlyStoresOthers)
{
    EnterShop(kStateBeautyParlor);
    ASSERT_FALSE(HasFatalFailure());
    cBeautyParlor& parlor = *Parlor();
    EXPECT_TRUE(parlor.SetMode(1));
    EXPECT_EQ(parlor.GetMode(), 1);
    EXPECT_FALSE(parlor.Making().IsShown());
    // A mode without a handler takes no clicks.
    ClickBar(cBeautyParlor::kMenuGroup, cBeautyParlor::kKeyMaking);
    EXPECT_EQ(parlor.GetMode(), 1);
    EXPECT_FALSE(parlor.Making().IsShown());
    EXPECT_TRUE(parlor.SetMode(cBeautyParlor::kModeMenu));
    EXPECT_EQ(parlor.GetMode(), cBeautyParlor::kModeMenu);
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cBeautyParlor::kMenuGroup);
}

struct RoomCase {
    std::int32_t key;
    std::int32_t state;
};

class BeautyParlorRoomTest : public BeautyParlorTest, public ::testing::WithParamInterface<RoomCase> {
protected:
    cButton& RoomBackButton()
    {
        cGameState* room = manager->CurrentState();
        if (auto* hairstyle = dynamic_cast<cChangingHairstyle*>(room)) {
            return hairstyle->BackButton();
        }
        return dynamic_cast<cDyeingTheRoom&>(*room).Button(cDyeingTheRoom::kBack);
    }
};

TEST_P(BeautyParlorRoomTest, MenuLeadsToTheLooksRoomAndItsBackComesHomeThroughTheHistory)
{
    EnterShop(kStateBeautyParlor);
    ASSERT_FALSE(HasFatalFailure());
    ClickBar(cBeautyParlor::kMenuGroup, GetParam().key);
    // The parlor's way out fades.
    EXPECT_TRUE(manager->IsFading());
    AwaitState(GetParam().state);
    ASSERT_FALSE(HasFatalFailure());
    Frames(20);
    Click(RoomBackButton());
    AwaitState(kStateBeautyParlor);
    ASSERT_FALSE(HasFatalFailure());
    // A fresh parlor with its menu up again.
    cBeautyParlor& parlor = *Parlor();
    EXPECT_EQ(parlor.GetMode(), cBeautyParlor::kModeMenu);
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cBeautyParlor::kMenuGroup);
    EXPECT_EQ(manager->ButtonBar()->GetButtonCount(cBeautyParlor::kMenuGroup), 5);
    // And its exit goes on back to where the parlor was entered from.
    ClickBar(cBeautyParlor::kMenuGroup, cBeautyParlor::kKeyExit);
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
}

INSTANTIATE_TEST_SUITE_P(Rooms, BeautyParlorRoomTest,
                         ::testing::Values(RoomCase{cBeautyParlor::kKeyHairstyle, kStateHairstyle},
                                           RoomCase{cBeautyParlor::kKeyHairDye, kStateHairDyeRoom},
                                           RoomCase{cBeautyParlor::kKeyCostumeDye, kStateCostumeDyeRoom}),
                         [](const auto& info) { return "State" + std::to_string(info.param.state); });

TEST_F(BeautyParlorTest, EventKindOneStartsTheFirstTutorialOthersLeaveTheScreenFree)
{
    EnterShop(kStateBeautyParlor);
    ASSERT_FALSE(HasFatalFailure());
    cBeautyParlor& parlor = *Parlor();
    // A kind the parlor has no step for would otherwise lock it for good.
    ExpectTutorialOnKindOne(parlor, 3, [&] {
        ASSERT_FALSE(player.TutorialWindow().Pages().empty());
        EXPECT_EQ(player.TutorialWindow().Pages().front().id, cBeautyParlor::kTutorial);
        // While the tutorial runs the manager hands the frames to the event:
        // the parlor's own menu does not act.
        Frames(5);
        EXPECT_TRUE(parlor.IsInEvent());
        EXPECT_EQ(parlor.GetMode(), cBeautyParlor::kModeMenu);
    });
}

TEST_F(BeautyParlorTest, TheTownsBuildingLeadsToTheParlor)
{
    RegisterTownState(manager->Factory());
    EnterShop(kStateTown);
    ASSERT_FALSE(HasFatalFailure());
    auto& town = dynamic_cast<cTownState&>(*manager->CurrentState());
    Frames(20);
    Click(*town.Button(4));
    AwaitState(kStateBeautyParlor);
}

} // namespace
} // namespace Lumra::WeaponShopTest
