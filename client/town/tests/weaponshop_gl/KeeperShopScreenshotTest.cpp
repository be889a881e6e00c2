// The dyer's and the library drawn by the GL renderer off-screen in English
// and Japanese: the dyer's menu column with the keeper's greeting and its
// making dialog; the library's menu on the main bar, the book list and a
// book open; written to PNG beside the game directory.

#include "client/town/tests/KeeperShopFixture.h"
#include "client/town/tests/ShopScreenshotFixture.h"
#include "client/testkit/ReferenceThumbnail.h"
#include "client/testkit/gl/LanguageName.h"

namespace Lumra::WeaponShopTest {
namespace {

using KeeperShopScreenshotTest = ShopScreenshotTest<KeeperShopRoadTest>;

TEST_P(KeeperShopScreenshotTest, DyedShopMenuAndMaking)
{
    EnterShop(kStateDyedShop);
    ASSERT_FALSE(HasFatalFailure());
    cDyedShop& shop = *Current<cDyedShop>();
    const std::vector<std::uint32_t> menu = ShootMenuColumn(shop, cDyedShop::kNpc, "dyed_shop_menu");

    Click(shop.MenuButton(cDyedShop::kButtonMaking));
    ASSERT_EQ(shop.GetMode(), cDyedShop::kModeMaking);
    // No order placed yet: the order list opens and says so, inside its frame.
    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyProgress);
    Frames(10);
    cPageList& progress = shop.Making().ProgressList();
    ASSERT_TRUE(progress.Items().empty());
    EXPECT_EQ(progress.EmptyText(), std::u16string(cSingleTone<cGameManager>::GetInstance()->GetString(2052)));
    ASSERT_TRUE(progress.IsEmptyTextShown());
    const std::vector<std::uint32_t> orders = Shoot("dyed_shop_orders");
    const cStaticText& notice = *progress.EmptyNotice();
    cResizingBox& frame = progress.Frame();
    EXPECT_GE(notice.GetX(), frame.GetX());
    EXPECT_GE(notice.GetY(), frame.GetY());
    EXPECT_LE(notice.GetX() + std::int32_t(notice.GetWidth()), frame.GetX() + frame.GetWidth());
    EXPECT_LE(notice.GetY() + std::int32_t(notice.GetHeight()), frame.GetY() + frame.GetHeight());
    EXPECT_GT(
        Lit(orders, notice.GetX(), notice.GetY(), std::int32_t(notice.GetWidth()), std::int32_t(notice.GetHeight())),
        std::size_t(60));
    TestKit::ExpectLikeReference(orders, TestKit::kShotWidth, TestKit::kShotHeight,
                                 std::string("client/town/tests/reference/dyed_shop_orders_") +
                                     (GetParam() == 3 ? "ja" : "en") + ".txt");
    Click(shop.Making().BackButton());
    Frames(5);

    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyRecipes);
    Frames(30);
    Shoot("dyed_shop_making");
}

TEST_P(KeeperShopScreenshotTest, LibraryMenuBookListAndBook)
{
    EnterShop(kStateLibrary);
    ASSERT_FALSE(HasFatalFailure());
    cLibrary& library = *Current<cLibrary>();
    for (int i = 0; i < 200 && !Portrait(cLibrary::kNpc)->UpperBubble().IsTypingDone(); ++i) {
        Frame();
    }
    Frames(40);
    const std::vector<std::uint32_t> menu = Shoot("library_menu");
    ExpectBarLit(menu, cLibrary::kMenuGroup, {cLibrary::kKeyTalk, cLibrary::kKeyStudy, cLibrary::kKeyExit});

    ClickBar(cLibrary::kMenuGroup, cLibrary::kKeyStudy);
    ASSERT_EQ(library.GetMode(), cLibrary::kModeStudy);
    Frames(30);
    Shoot("library_books");
    const cRadioBox& book = *library.Study().Books()[0];
    Click(book);
    Click(book);
    ASSERT_EQ(library.Study().GetMode(), cStudy::kModeReading);
    Frames(30);
    Shoot("library_reading");
}

INSTANTIATE_TEST_SUITE_P(Languages, KeeperShopScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::WeaponShopTest
