// The smithy drawn by the GL renderer off-screen in English and Japanese:
// the keeper's greeting with the menu column, the talk panel listing the
// keeper's event, and a talk line of that event; and the hospital's menu and
// wares; written to PNG beside the game directory.

#include "client/town/tests/WeaponShopFixture.h"
#include "client/town/tests/weaponshop_gl/ShopScreenshotFixture.h"

namespace Lumra::WeaponShopTest {
namespace {

using WeaponShopScreenshotTest = ShopScreenshotTest<WeaponShopRoadTest>;

TEST_P(WeaponShopScreenshotTest, MenuTalkPanelAndTalkLine)
{
    EnterShop();
    ASSERT_FALSE(HasFatalFailure());
    cWeaponShop& shop = *Shop();
    // Until the greeting has typed out.
    for (int i = 0; i < 200 && !Portrait(cWeaponShop::kNpc)->UpperBubble().IsTypingDone(); ++i) {
        Frame();
    }
    Frames(20);
    const std::vector<std::uint32_t> menu = Shoot("weapon_shop_menu");
    for (std::size_t i = 0; i < shop.GetMenuButtonCount(); ++i) {
        const cButton& button = shop.MenuButton(i);
        EXPECT_GT(
            Lit(menu, button.GetX(), button.GetY(), std::int32_t(button.GetWidth()), std::int32_t(button.GetHeight())),
            std::size_t(button.GetWidth() * button.GetHeight() / 2))
            << i;
    }
    const cCharacter& keeper = *Portrait(cWeaponShop::kNpc);
    EXPECT_GT(Lit(menu, keeper.GetX(), keeper.GetY() + 200, keeper.GetWidth(), 200), std::size_t(2000));

    Click(shop.MenuButton(cWeaponShop::kButtonTalk));
    AwaitList();
    Frames(20);
    const std::vector<std::uint32_t> panel = Shoot("weapon_shop_talk");
    const cImageBox& window = shop.Talk().Window();
    EXPECT_GT(
        Lit(panel, window.GetX(), window.GetY(), std::int32_t(window.GetWidth()), std::int32_t(window.GetHeight())),
        std::size_t(window.GetWidth() * window.GetHeight() / 2));

    ClickEvent(0);
    for (int i = 0; i < 100 && !(Portrait(kSpeakerA) != nullptr && Portrait(kSpeakerA)->TalkBar().IsTypingDone());
         ++i) {
        Frame();
    }
    ASSERT_NE(Portrait(kSpeakerA), nullptr);
    Shoot("weapon_shop_talk_line");
}

TEST_P(WeaponShopScreenshotTest, HospitalMenuAndTrade)
{
    EnterShop(kStateHospital);
    ASSERT_FALSE(HasFatalFailure());
    auto& hospital = *dynamic_cast<cHospital*>(manager->CurrentState());
    Frames(40);
    const std::vector<std::uint32_t> menu = Shoot("hospital_menu");
    cAlarmButton& trade = *manager->ButtonBar()->GetButton(cHospital::kMenuGroup, cHospital::kKeyTrade);
    EXPECT_GT(Lit(menu, trade.GetX(), trade.GetY(), std::int32_t(trade.GetWidth()), std::int32_t(trade.GetHeight())),
              std::size_t(trade.GetWidth() * trade.GetHeight() / 3));
    ClickBar(cHospital::kMenuGroup, cHospital::kKeyTrade);
    ASSERT_EQ(hospital.GetMode(), cHospital::kModeTrade);
    Frames(20);
    Shoot("hospital_trade");
}

INSTANTIATE_TEST_SUITE_P(Languages, WeaponShopScreenshotTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 3 ? "Japanese" : "English"; });

} // namespace
} // namespace Lumra::WeaponShopTest
