// The free company's list of new requests with none left, drawn by the GL
// renderer off-screen in English and Japanese: it says so inside its frame.

#include "client/town/FreeCompany.h"
#include "client/town/tests/ShopScreenshotFixture.h"
#include "client/town/tests/WeaponShopFixture.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "client/testkit/gl/LanguageName.h"

namespace Lumra::WeaponShopTest {
namespace {

using FreeCompanyEmptyScreenshotTest = ShopScreenshotTest<WeaponShopRoadTest>;

TEST_P(FreeCompanyEmptyScreenshotTest, NoNewRequestsSaysSo)
{
    RegisterFreeCompany(manager->Factory());
    Exec("delete from user_current_event" + Key());
    EnterShop(kStateFreeCompany);
    ASSERT_FALSE(HasFatalFailure());
    auto& company = *dynamic_cast<cFreeCompany*>(manager->CurrentState());
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    for (int i = 0; i < 200 && !Portrait(cFreeCompany::kNpc)->UpperBubble().IsTypingDone(); ++i) {
        Frame();
    }
    Frames(20);
    const std::vector<std::uint32_t> shot = Shoot("free_company_new_empty");
    // The clerk says the list is empty rather than asking for a pick.
    std::u16string line = Portrait(cFreeCompany::kNpc)->UpperBubble().GetWrappedText();
    std::erase(line, u'\n');
    EXPECT_EQ(line, std::u16string(cSingleTone<cGameManager>::GetInstance()->GetString(2055)));
    cPageList& list = company.NewList();
    ASSERT_TRUE(list.Items().empty());
    ASSERT_TRUE(list.IsEmptyTextShown());
    EXPECT_EQ(list.EmptyText(), std::u16string(cSingleTone<cGameManager>::GetInstance()->GetString(2055)));
    cStaticText& notice = *list.EmptyNotice();
    const cResizingBox& frame = list.Frame();
    EXPECT_GE(notice.GetX(), frame.GetX());
    EXPECT_LE(notice.GetX() + std::int32_t(notice.GetWidth()), frame.GetX() + frame.GetWidth());
    EXPECT_LE(notice.MeasureText(list.EmptyText()), std::int32_t(notice.GetWidth()));
    EXPECT_GT(TestKit::Lit(shot, notice.GetX(), notice.GetY(), std::int32_t(notice.GetWidth()),
                           std::int32_t(notice.GetHeight())),
              std::size_t(60));
}

INSTANTIATE_TEST_SUITE_P(Languages, FreeCompanyEmptyScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::WeaponShopTest
