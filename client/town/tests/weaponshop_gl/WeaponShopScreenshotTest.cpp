// The smithy drawn by the GL renderer off-screen in English and Japanese:
// the keeper's greeting with the menu column, the talk panel listing the
// keeper's event, and a talk line of that event; the hospital's menu and
// wares and its ward; the egg shop's bar and tutorial; and the jewelry house's menu, an
// item's jewel slots and the jewel list; the lottery machine; the beauty
// parlor's menu and its making dialog; written to PNG beside the game directory.

#include "client/town/BeautyParlor.h"
#include "client/town/LotteryMachine.h"
#include "client/town/tests/WeaponShopFixture.h"
#include "client/town/tests/ShopScreenshotFixture.h"
#include "client/town/tests/JewelryHouseFixture.h"
#include "client/core/OptionDialog.h"
#include "client/core/QuickDialog.h"
#include "client/core/ScreenKit.h"
#include "client/core/TutorialWnd.h"
#include "ui/PageList.h"
#include "ui/ResizingBox.h"
#include "client/town/EggShop.h"
#include "client/town/MakingDialog.h"
#include "client/town/TradeDialog.h"
#include "client/social/ScrollDS.h"
#include "client/testkit/gl/LanguageName.h"
#include "ui/testkit/ShotColours.h"

#include <algorithm>
#include <initializer_list>

namespace Lumra::WeaponShopTest {
namespace {

class WeaponShopScreenshotTest : public ShopScreenshotTest<WeaponShopRoadTest> {
protected:
    // The hospital's remedies page with its recipes shown.
    void OpenHospitalRemedies(cHospital*& opened)
    {
        EnterShop(kStateHospital);
        ASSERT_FALSE(HasFatalFailure());
        auto& hospital = *dynamic_cast<cHospital*>(manager->CurrentState());
        Frames(40);
        ClickBar(cHospital::kMenuGroup, cHospital::kKeyMaking);
        ASSERT_EQ(hospital.GetMode(), cHospital::kModeMaking);
        ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyRecipes);
        Frames(20);
        ASSERT_TRUE(hospital.Making().RecipeList().IsVisible());
        opened = &hospital;
    }

    // The pixels of `shot` the keeper shows outside every panel of
    // `panels`: those of her box that change once she is hidden, so a
    // bright room behind the panels counts for nothing.
    std::size_t KeeperSeenOutside(const std::vector<std::uint32_t>& shot, cCharacter& keeper,
                                  std::initializer_list<cScrollDS*> panels, const std::string& name)
    {
        keeper.SetVisible(false);
        const std::vector<std::uint32_t> without = Shoot(name + "_without_keeper");
        keeper.SetVisible(true);
        const auto inside = [](cScrollDS* panel, std::int32_t x, std::int32_t y) {
            return x >= panel->GetX() && x < panel->GetX() + std::int32_t(panel->GetWidth()) && y >= panel->GetY() &&
                   y < panel->GetY() + std::int32_t(panel->GetHeight());
        };
        std::size_t seen = 0;
        for (std::int32_t y = std::max(keeper.GetY(), 0);
             y < std::min(keeper.GetY() + keeper.GetHeight(), std::int32_t(kHeight)); ++y) {
            for (std::int32_t x = std::max(keeper.GetX(), 0);
                 x < std::min(keeper.GetX() + keeper.GetWidth(), std::int32_t(kWidth)); ++x) {
                const std::size_t at = std::size_t(y) * kWidth + std::size_t(x);
                seen += !TestKit::NearColour(shot[at], without[at], 24) &&
                                std::none_of(panels.begin(), panels.end(),
                                             [&](cScrollDS* panel) { return inside(panel, x, y); })
                            ? 1
                            : 0;
            }
        }
        return seen;
    }
};

TEST_P(WeaponShopScreenshotTest, MenuTalkPanelAndTalkLine)
{
    EnterShop();
    ASSERT_FALSE(HasFatalFailure());
    cWeaponShop& shop = *Shop();
    // Until the greeting has typed out.
    const std::vector<std::uint32_t> menu = ShootMenuColumn(shop, cWeaponShop::kNpc, "weapon_shop_menu");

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
    ExpectBarLit(menu, cHospital::kMenuGroup, {cHospital::kKeyTrade});
    // The column of the tip of the bubble's gold tail: the lowest gold row
    // between the bubble's top and the keeper's cap (-1 when none shows).
    const auto tailX = [this](const std::vector<std::uint32_t>& shot) {
        cCharacter& figure = *Portrait(cHospital::kNpc);
        const std::int32_t top = std::max(figure.UpperBubble().GetY(), 0);
        for (std::int32_t y = std::min(figure.GetY(), std::int32_t(kHeight)) - 1; y >= top; --y) {
            std::int64_t sum = 0, count = 0;
            for (std::int32_t x = 0; x < std::int32_t(kWidth); ++x) {
                const std::uint32_t p = shot[std::size_t(y) * kWidth + std::size_t(x)];
                const std::uint32_t r = (p >> 16) & 0xFFu, b = p & 0xFFu;
                if (r > 170u && r > b + 80u) {
                    sum += x;
                    ++count;
                }
            }
            if (count > 0) {
                return std::int32_t(sum / count);
            }
        }
        return -1;
    };
    const std::int32_t menuTail = tailX(menu);
    const std::int32_t menuKeeperX = Portrait(cHospital::kNpc)->GetX();
    ASSERT_GE(menuTail, 0);
    ClickBar(cHospital::kMenuGroup, cHospital::kKeyTrade);
    ASSERT_EQ(hospital.GetMode(), cHospital::kModeTrade);
    Frames(20);
    const std::vector<std::uint32_t> trade = Shoot("hospital_trade");
    // The keeper stands where she is seen, between the wares and the bag:
    // most of her figure's lit pixels lie outside both panels.
    cCharacter& keeper = *Portrait(cHospital::kNpc);
    EXPECT_GT(KeeperSeenOutside(trade, keeper, {&hospital.Trade().ShopList(), &hospital.Trade().InventoryList()},
                                "hospital_trade"),
              15000u);
    // Her bubble went with her: its tail points at her as on the menu.
    const std::int32_t tradeTail = tailX(trade);
    ASSERT_GE(tradeTail, 0);
    EXPECT_NEAR(tradeTail - menuTail, keeper.GetX() - menuKeeperX, 4);
    // Back on the menu she stands at home again.
    const std::int32_t tradeX = keeper.GetX();
    hospital.SetMode(cHospital::kModeMenu);
    Frames(2);
    EXPECT_LT(Portrait(cHospital::kNpc)->GetX(), tradeX);
}

// The remedies page lays its recipes and ingredients left and right: the
// keeper who speaks over it stands between them, seen whole, not behind the
// recipes with only her cap showing.
TEST_P(WeaponShopScreenshotTest, HospitalRemediesShowTheKeeperBetweenTheirLists)
{
    cHospital* hospital = nullptr;
    OpenHospitalRemedies(hospital);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::uint32_t> remedies = Shoot("hospital_remedies");
    cCharacter& keeper = *Portrait(cHospital::kNpc);
    EXPECT_GT(KeeperSeenOutside(remedies, keeper,
                                {&hospital->Making().RecipeList(), &hospital->Making().IngredientList()},
                                "hospital_remedies"),
              15000u);
}

// The keeper speaks over the remedies page (the shop's lines go through the
// player's portraits as this one does): the shot's figure check finds her
// seen beside the recipes, not hidden under them with only her cap showing.
TEST_P(WeaponShopScreenshotTest, HospitalRemediesShowTheKeeperWhoSpeaks)
{
    cHospital* hospital = nullptr;
    OpenHospitalRemedies(hospital);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(manager->Player().SetCharacterLine(cHospital::kNpc, TextOf(cHospital::kTextMaking)));
    // The whole line typed out.
    Frames(120);
    ASSERT_TRUE(Portrait(cHospital::kNpc)->UpperBubble().IsVisible());
    Shoot("hospital_remedies_speaking");
}

// The ward with the assistant down with a cold, half way through her stay,
// and every dragon exhausted.
TEST_P(WeaponShopScreenshotTest, HospitalWard)
{
    Exec("update dragon_info set health = 16" + Key());
    Exec("update assistant_info set health = 1" + Key());
    EnterShop(kStateHospital);
    ASSERT_FALSE(HasFatalFailure());
    auto& hospital = *dynamic_cast<cHospital*>(manager->CurrentState());
    Frames(40);
    ExpectBarLit(Shoot("hospital_menu_ward"), cHospital::kMenuGroup,
                 {cHospital::kKeyTrade, cHospital::kKeyMaking, cHospital::kKeyPatients, cHospital::kKeyExit});
    ClickBar(cHospital::kMenuGroup, cHospital::kKeyPatients);
    ASSERT_EQ(hospital.GetMode(), cHospital::kModePatients);
    cPatientList& ward = hospital.Patients();
    ASSERT_GE(ward.Patients().size(), 2u);
    ClickFace(*ward.Patients()[0].row);
    Frames(3);
    ASSERT_EQ(ward.Patients()[0].stage, cPatientList::kStaying);
    clock.now += 300000;
    Frames(20);
    const std::vector<std::uint32_t> shot = Shoot("hospital_ward");
    cPageList& list = ward.List();
    EXPECT_GT(Lit(shot, list.GetX(), list.GetY(), std::int32_t(list.GetWidth()), std::int32_t(list.GetHeight())),
              std::size_t(list.GetWidth() * list.GetHeight() / 2));
}

// The empty ward's notice lies under the menu's dim layer and the options
// window like the rest of the screen: none of its bright letters shows
// outside the window, where the screen is dimmed.
TEST_P(WeaponShopScreenshotTest, EmptyWardNoticeUnderTheMenuAndOptions)
{
    EnterShop(kStateHospital);
    ASSERT_FALSE(HasFatalFailure());
    auto& hospital = *dynamic_cast<cHospital*>(manager->CurrentState());
    Frames(40);
    ClickBar(cHospital::kMenuGroup, cHospital::kKeyPatients);
    ASSERT_EQ(hospital.GetMode(), cHospital::kModePatients);
    // Shot at rest: the bar's groups have slid past each other.
    Frames(30);
    ASSERT_FALSE(manager->ButtonBar()->IsSliding());
    cPageList& list = hospital.Patients().List();
    ASSERT_TRUE(list.IsEmptyTextShown());
    const cStaticText& notice = *list.EmptyNotice();
    // Bright pixels of the notice's strip outside the window at (wx, wy), ww x wh.
    const auto bright = [&](const std::vector<std::uint32_t>& shot, std::int32_t wx, std::int32_t wy, std::int32_t ww,
                            std::int32_t wh) {
        std::size_t count = 0;
        for (std::int32_t y = notice.GetY(); y < notice.GetY() + std::int32_t(notice.GetHeight()); ++y) {
            for (std::int32_t x = notice.GetX(); x < notice.GetX() + std::int32_t(notice.GetWidth()); ++x) {
                if (x < 0 || y < 0 || x >= std::int32_t(kWidth) || y >= std::int32_t(kHeight) ||
                    (x >= wx && x < wx + ww && y >= wy && y < wy + wh)) {
                    continue;
                }
                const std::uint32_t p = shot[std::size_t(y) * kWidth + std::size_t(x)];
                count += std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}) > 200u ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(bright(Shoot("layers_hospital_ward_empty"), 0, 0, 0, 0), 40u);
    cQuickDialog& quick = *manager->QuickDialog();
    Click(*quick.MenuButton());
    Frames(3);
    ASSERT_TRUE(quick.IsPanelShown());
    const cResizingBox& panel = *quick.MenuPanel();
    EXPECT_EQ(bright(Shoot("layers_menu_over_hospital_ward"), panel.GetX(), panel.GetY(),
                     std::int32_t(panel.GetWidth()), std::int32_t(panel.GetHeight())),
              0u);
    Click(*quick.Icon(8));
    Frames(3);
    ASSERT_NE(quick.Options(), nullptr);
    const cStaticText& window = quick.Options()->Window();
    EXPECT_EQ(bright(Shoot("layers_options_over_hospital_ward"), window.GetX(), window.GetY(),
                     std::int32_t(window.GetWidth()), std::int32_t(window.GetHeight())),
              0u);
}

TEST_P(WeaponShopScreenshotTest, EggShopMenuAndTutorial)
{
    RegisterEggShop(manager->Factory());
    EnterShop(kStateEggShop);
    ASSERT_FALSE(HasFatalFailure());
    auto& shop = *dynamic_cast<cEggShop*>(manager->CurrentState());
    Frames(40);
    const std::vector<std::uint32_t> menu = Shoot("egg_shop_menu");
    ExpectBarLit(menu, cEggShop::kMenuGroup,
                 {cEggShop::kKeyPetMenu, cEggShop::kKeyDeckMenu, cEggShop::kKeyPetBook, cEggShop::kKeyExit});
    ASSERT_TRUE(player.InitTutorial(&app, &Renderer()));
    ASSERT_TRUE(shop.StartEvent(1));
    Frames(40);
    const std::vector<std::uint32_t> tutorial = Shoot("egg_shop_tutorial");
    EXPECT_GT(Lit(tutorial, int(kWidth) / 2 - 200, int(kHeight) / 2 - 100, 400, 200), std::size_t(400 * 200 / 2));
    player.TutorialWindow().Release();
}

TEST_P(WeaponShopScreenshotTest, JewelryHouseMenuSlotsAndJewels)
{
    RegisterJewelryHouse(manager->Factory());
    EmptyBag();
    Give(kStaff);
    Give(kGarnet);
    EnterShop(kStateJewelryHouse);
    ASSERT_FALSE(HasFatalFailure());
    auto& house = *dynamic_cast<cJewelryHouse*>(manager->CurrentState());
    ASSERT_NE(Portrait(cJewelryHouse::kNpc), nullptr);
    const std::vector<std::uint32_t> menu = ShootMenuColumn(house, cJewelryHouse::kNpc, "jewelry_house_menu");

    Click(house.MenuButton(cJewelryHouse::kButtonSetting));
    cJewelrySetting& dialog = house.JewelSetting();
    ASSERT_EQ(dialog.GetMode(), cJewelrySetting::kModeChooseItem);
    Click(SpotOf(dialog.ItemList(), kStaff));
    Frames(20);
    const std::vector<std::uint32_t> slots = Shoot("jewelry_house_slots");
    const cStaticText& window = dialog.ItemWindow();
    EXPECT_GT(
        Lit(slots, window.GetX(), window.GetY(), std::int32_t(window.GetWidth()), std::int32_t(window.GetHeight())),
        std::size_t(window.GetWidth() * window.GetHeight() / 2));

    const cInstallButton& add = *dialog.Row(0).button;
    ClickAt(add.GetFaceX() + std::int32_t(add.GetFaceWidth()) / 2,
            add.GetFaceY() + std::int32_t(add.GetFaceHeight()) / 2);
    ASSERT_EQ(dialog.GetMode(), cJewelrySetting::kModeChooseJewel);
    Click(SpotOf(dialog.JewelList(), kGarnet));
    for (int i = 0; i < 200 && !Portrait(cJewelryHouse::kNpc)->UpperBubble().IsTypingDone(); ++i) {
        Frame();
    }
    Frames(20);
    Shoot("jewelry_house_jewels");
}

TEST_P(WeaponShopScreenshotTest, LotteryMachineTabDrawAndPrize)
{
    RegisterLotteryMachine(manager->Factory());
    EnterShop(kStateLotteryMachine);
    ASSERT_FALSE(HasFatalFailure());
    auto& machine = *dynamic_cast<cLotteryMachine*>(manager->CurrentState());
    for (int i = 0; i < 300 && !Portrait(cPlayer::kAssistantPortrait)->UpperBubble().IsTypingDone(); ++i) {
        Frame();
    }
    Frames(20);
    const std::vector<std::uint32_t> menu = Shoot("lottery_menu");
    // She stands whole where the cottage puts her, and her two-sentence
    // line reads on its one-line plate, inside the screen.
    {
        cCharacter& assistant = *Portrait(cPlayer::kAssistantPortrait);
        EXPECT_EQ(assistant.GetX(), cPlayer::kAssistantHomeX);
        EXPECT_EQ(assistant.GetY(), player.AssistantHomeY(std::int32_t(manager->GetQuickBarHeight())));
        const cSpeechBubble& bubble = assistant.UpperBubble();
        ASSERT_TRUE(bubble.IsVisible());
        EXPECT_EQ(bubble.GetWrappedText().find(u'\n'), std::u16string::npos) << "one line on the plate";
        EXPECT_GE(bubble.GetX(), 0);
        EXPECT_LE(bubble.GetX() + std::int32_t(bubble.GetWidth()), std::int32_t(TestKit::kShotWidth));
    }
    // The Hair tab shows its own picture, the blue badge of the prize
    // capsule, not the storeroom's chest.
    {
        const cAlarmButton& hair =
            *manager->ButtonBar()->GetButton(cLotteryMachine::kMenuGroup, cLotteryMachine::kKeyHair);
        std::size_t blue = 0;
        for (std::int32_t y = hair.GetY(); y < hair.GetY() + std::int32_t(hair.GetHeight()); ++y) {
            for (std::int32_t x = hair.GetX(); x < hair.GetX() + std::int32_t(hair.GetWidth()); ++x) {
                const std::uint32_t p = menu[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
                const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                blue += b > 150 && b > r + 80 && g > 110 && b > g + 15 ? 1 : 0;
            }
        }
        EXPECT_GT(blue, std::size_t(300));
    }
    ClickBar(cLotteryMachine::kMenuGroup, cLotteryMachine::kKeyHair);
    ASSERT_EQ(machine.GetMode(), cLotteryMachine::kModeHair);
    Frames(60);
    const std::vector<std::uint32_t> tab = Shoot("lottery_hair_tab");
    for (cButton* button : {&machine.SpecialButton(), &machine.NormalButton()}) {
        EXPECT_GT(Lit(tab, button->GetX(), button->GetY(), std::int32_t(button->GetWidth()),
                      std::int32_t(button->GetHeight())),
                  std::size_t(button->GetWidth() * button->GetHeight() / 2));
    }
    SetGold(5000, 5000);
    Click(machine.SpecialButton());
    Frames(8);
    ASSERT_TRUE(machine.IsDrawing());
    const std::vector<std::uint32_t> draw = Shoot("lottery_draw");
    const cImageBox& capsule = machine.Capsule();
    EXPECT_GT(
        Lit(draw, capsule.GetX(), capsule.GetY(), std::int32_t(capsule.GetWidth()), std::int32_t(capsule.GetHeight())),
        std::size_t(capsule.GetWidth() * capsule.GetHeight() / 3));
    for (int i = 0; i < 100 && machine.GetMode() == cLotteryMachine::kModeDraw; ++i) {
        Frame();
    }
    ASSERT_EQ(machine.GetResultCode(), 0u);
    Frames(30);
    Shoot("lottery_prize");
}

TEST_P(WeaponShopScreenshotTest, BeautyParlorMenuAndMaking)
{
    RegisterBeautyParlor(manager->Factory());
    EnterShop(kStateBeautyParlor);
    ASSERT_FALSE(HasFatalFailure());
    auto& parlor = *dynamic_cast<cBeautyParlor*>(manager->CurrentState());
    Frames(40);
    const std::vector<std::uint32_t> menu = Shoot("beauty_parlor_menu");
    for (std::int32_t key = cBeautyParlor::kKeyHairstyle; key <= cBeautyParlor::kKeyExit; ++key) {
        cAlarmButton& button = *manager->ButtonBar()->GetButton(cBeautyParlor::kMenuGroup, key);
        EXPECT_GT(
            Lit(menu, button.GetX(), button.GetY(), std::int32_t(button.GetWidth()), std::int32_t(button.GetHeight())),
            std::size_t(button.GetWidth() * button.GetHeight() / 3))
            << key;
        // The dye captions are long: in Japanese their letters are narrower.
        const bool narrow =
            GetParam() == 3 && (key == cBeautyParlor::kKeyHairDye || key == cBeautyParlor::kKeyCostumeDye);
        std::int32_t w = 0, h = 0;
        ASSERT_TRUE(button.GetCharScale(w, h)) << key;
        EXPECT_EQ(w, narrow ? 54 : 64) << key;
        EXPECT_EQ(h, 64) << key;
    }
    // Hair Dye shows its own picture, the violet badge of the dye bottle,
    // not the storeroom's chest.
    {
        const cAlarmButton& dye =
            *manager->ButtonBar()->GetButton(cBeautyParlor::kMenuGroup, cBeautyParlor::kKeyHairDye);
        std::size_t violet = 0;
        for (std::int32_t y = dye.GetY(); y < dye.GetY() + std::int32_t(dye.GetHeight()); ++y) {
            for (std::int32_t x = dye.GetX(); x < dye.GetX() + std::int32_t(dye.GetWidth()); ++x) {
                const std::uint32_t p = menu[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
                const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                violet += b > 180 && b > r + 50 && b > g + 40 ? 1 : 0;
            }
        }
        EXPECT_GT(violet, std::size_t(300));
    }
    ClickBar(cBeautyParlor::kMenuGroup, cBeautyParlor::kKeyMaking);
    ASSERT_EQ(parlor.GetMode(), cBeautyParlor::kModeMaking);
    Frames(20);
    Shoot("beauty_parlor_making");
}

INSTANTIATE_TEST_SUITE_P(Languages, WeaponShopScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::WeaponShopTest
