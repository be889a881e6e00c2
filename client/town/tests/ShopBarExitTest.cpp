// The shops whose exit is a button of the main bar: it goes back through the
// history at once, without a fade.

#include "client/town/tests/WeaponShopFixture.h"

#include "client/town/BeautyParlor.h"
#include "client/town/EggShop.h"

namespace Lumra::WeaponShopTest {
namespace {

// Enters a shop through the shared fixture, clicks its exit button on the main bar and expects the
// assistant menu to be current as soon as the click returns. A row carries what differs between
// the shops: the state, the function that registers it, and the bar group and key of the button.
struct BarExitCase {
    const char* name;
    std::int32_t state;
    void (*registerShop)(cGameStateFactory&);
    std::int32_t group;
    std::int32_t key;
};

class ShopBarExitTest : public WeaponShopRoadTest, public ::testing::WithParamInterface<BarExitCase> {
protected:
    // Filled in the constructor because that runs before SetUp, and the parameter can already be
    // read here.
    ShopBarExitTest() { screens = {GetParam().registerShop}; }
};

TEST_P(ShopBarExitTest, GoesBackAtOnceWithoutAFade)
{
    const BarExitCase& shop = GetParam();
    EnterShop(shop.state);
    // An ASSERT inside EnterShop leaves only that helper, so the test must stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    ClickBar(shop.group, shop.key);
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
    // Only a fade out counts against the exit; the menu may still be fading in.
    EXPECT_FALSE(manager->IsFading() && manager->FadeDirection() == kFadeOut);
}

INSTANTIATE_TEST_SUITE_P(Shops, ShopBarExitTest,
                         ::testing::Values(BarExitCase{"EggShop", kStateEggShop, RegisterEggShop, cEggShop::kMenuGroup,
                                                       cEggShop::kKeyExit},
                                           BarExitCase{"BeautyParlor", kStateBeautyParlor, RegisterBeautyParlor,
                                                       cBeautyParlor::kMenuGroup, cBeautyParlor::kKeyExit},
                                           BarExitCase{"Hospital", kStateHospital, RegisterHospital,
                                                       cHospital::kMenuGroup, cHospital::kKeyExit}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Lumra::WeaponShopTest
