#include "client/town/tests/WeaponShopFixture.h"

#include "client/core/TutorialWnd.h"
#include "client/town/EggShop.h"
#include "client/town/TownState.h"

namespace Lumra::WeaponShopTest {
namespace {

using StateTest::cJournalState;

class EggShopRoadTest : public WeaponShopRoadTest {
protected:
    EggShopRoadTest() { screens = {RegisterEggShop, RegisterTownState}; }
    cEggShop* EggShop() const { return dynamic_cast<cEggShop*>(manager->CurrentState()); }
    cAlarmButton* BarButton(std::int32_t key) const
    {
        return manager->ButtonBar()->GetButton(cEggShop::kMenuGroup, key);
    }
};

TEST_F(EggShopRoadTest, EnteringPutsTheFourButtonsOnTheBarAndDropsStrayReplies)
{
    EnterShop(kStateEggShop);
    ASSERT_FALSE(HasFatalFailure());
    cEggShop& shop = *EggShop();
    EXPECT_EQ(shop.GetMode(), 0);
    EXPECT_EQ(shop.GetNpcIndex(), cEggShop::kNpc);
    // The keeper stands in the shop, his own figure, and greets.
    cCharacter* keeper = Portrait(cEggShop::kNpc);
    ASSERT_NE(keeper, nullptr) << "the character table has the egg merchant's row";
    EXPECT_TRUE(keeper->IsVisible());
    EXPECT_GT(keeper->GetHeight(), 300);
    // The assistant menu's buttons are gone: group 1 holds the shop's four.
    ASSERT_NO_FATAL_FAILURE(ExpectShopBar(cEggShop::kMenuGroup, {cEggShop::kKeyPetMenu, cEggShop::kKeyDeckMenu,
                                                                 cEggShop::kKeyPetBook, cEggShop::kKeyExit}));
    // Their labels, in both languages' tables.
    for (std::uint32_t text : {113u, 114u, 15102u, 86u}) {
        EXPECT_NE(std::u16string(Text(text)), u"") << text;
    }
    // The receiver drops what it is handed, with the shop as its user.
    EXPECT_EQ(manager->GetReceiver().callback, &cShopState::IgnorePacket);
    EXPECT_EQ(manager->GetReceiver().user, &shop);
    // Browsing sends nothing.
    Frames(30);
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(keeper->UpperBubble().GetWrappedText(), u"") << "the keeper's greeting";
    // The first flight's last step, meant for the assistant menu, has not held the shop.
    EXPECT_FALSE(shop.IsInEvent());
    EXPECT_EQ(manager->CurrentId(), kStateEggShop);
}

TEST_F(EggShopRoadTest, TheDragonScreensComeWithTheShop)
{
    // The bar's three dragon buttons and the menu bar's icons find them.
    for (std::int32_t id : {kStatePetMenu, kStateDeckMenu, kStatePetBook}) {
        EXPECT_TRUE(manager->Factory().IsRegistered(id)) << id;
    }
}

TEST_F(EggShopRoadTest, EachDragonButtonLeadsToItsScreenWithAFade)
{
    manager->Factory().Register(kStatePetMenu, &cJournalState<kStatePetMenu>::Make);
    manager->Factory().Register(kStateDeckMenu, &cJournalState<kStateDeckMenu>::Make);
    manager->Factory().Register(kStatePetBook, &cJournalState<kStatePetBook>::Make);
    const std::pair<std::int32_t, std::int32_t> roads[] = {{cEggShop::kKeyPetMenu, kStatePetMenu},
                                                           {cEggShop::kKeyDeckMenu, kStateDeckMenu},
                                                           {cEggShop::kKeyPetBook, kStatePetBook}};
    EnterShop(kStateEggShop);
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& [key, target] : roads) {
        if (manager->CurrentId() != kStateEggShop) {
            manager->RequestState(kStateEggShop);
            for (int i = 0; i < 100 && !(manager->CurrentId() == kStateEggShop && !manager->IsFading()); ++i) {
                Frame();
            }
            ASSERT_EQ(manager->CurrentId(), kStateEggShop);
        }
        presenter.shown.clear();
        ClickBar(cEggShop::kMenuGroup, key);
        // The screen darkens first, then the dragon screen is made.
        EXPECT_TRUE(manager->IsFading()) << key;
        EXPECT_EQ(manager->FadeDirection(), kFadeOut) << key;
        for (int i = 0; i < 60 && manager->CurrentId() != target; ++i) {
            Frame();
        }
        EXPECT_EQ(manager->CurrentId(), target) << key;
        EXPECT_TRUE(presenter.shown.empty()) << key;
    }
}

TEST_F(EggShopRoadTest, FromTheTownsFirstBuildingAndBackToTheTown)
{
    EnterShop(kStateTown);
    ASSERT_FALSE(HasFatalFailure());
    auto* town = dynamic_cast<cTownState*>(manager->CurrentState());
    ASSERT_NE(town, nullptr);
    Frames(20);
    Click(*town->Button(0));
    Frames(2);
    ASSERT_EQ(manager->CurrentId(), kStateEggShop);
    Frames(20);
    ClickBar(cEggShop::kMenuGroup, cEggShop::kKeyExit);
    EXPECT_EQ(manager->CurrentId(), kStateTown);
    EXPECT_FALSE(manager->IsFading() && manager->FadeDirection() == kFadeOut);
}

TEST_F(EggShopRoadTest, EventKindOneHoldsTheScreenUntilTheTutorialEndsOtherKindsNot)
{
    EnterShop(kStateEggShop);
    ASSERT_FALSE(HasFatalFailure());
    // A step the shop has none for (here the first flight's fade-in, carried
    // over from the assistant menu) leaves the screen free at once.
    ExpectTutorialOnKindOne(*EggShop(), 9, [&] {
        // The shop's own pages, in both languages' tables.
        ASSERT_EQ(player.TutorialWindow().Pages().size(), 2u);
        EXPECT_EQ(player.TutorialWindow().Pages()[0].id, cEggShop::kTutorial);
        EXPECT_EQ(player.TutorialWindow().Pages()[0].description, Text(15100));
    });
}

TEST_F(EggShopRoadTest, InitRefusesAMissingContext)
{
    cEggShop shop;
    EXPECT_FALSE(shop.Init(nullptr, &Renderer()));
    EXPECT_FALSE(shop.Init(&app, nullptr));
}

} // namespace
} // namespace Lumra::WeaponShopTest
