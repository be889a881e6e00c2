// The free company's list of new requests with none left, drawn by the GL
// renderer off-screen in English and Japanese: it says so inside its frame.

#include "client/town/FreeCompany.h"
#include "client/town/tests/ShopScreenshotFixture.h"
#include "client/town/tests/WeaponShopFixture.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "client/testkit/gl/LanguageName.h"
#include "ui/testkit/LabelInkCheck.h"

#include <algorithm>
#include <map>

namespace Lumra::WeaponShopTest {
namespace {

using FreeCompanyEmptyScreenshotTest = ShopScreenshotTest<WeaponShopRoadTest>;

// Empties the character's quests in the database, walks into the free company and opens its new
// list through the button bar, then checks the same notice twice: as the widgets report it, and as
// pixels of the shot.
TEST_P(FreeCompanyEmptyScreenshotTest, NoNewRequestsSaysSo)
{
    RegisterFreeCompany(manager->Factory());
    // Done before the shop is entered, so the list has no quest left to show when it opens.
    Exec("delete from user_current_event" + Key());
    EnterShop(kStateFreeCompany);
    ASSERT_FALSE(HasFatalFailure());
    auto& company = *dynamic_cast<cFreeCompany*>(manager->CurrentState());
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    // Stops as soon as the clerk's line is typed out; the cap of 200 frames keeps a line that
    // never finishes from hanging the test.
    for (int i = 0; i < 200 && !Portrait(cFreeCompany::kNpc)->UpperBubble().IsTypingDone(); ++i) {
        Frame();
    }
    Frames(20);
    const std::vector<std::uint32_t> shot = Shoot("free_company_new_empty");
    // The clerk says the list is empty rather than asking for a pick.
    std::u16string line = Portrait(cFreeCompany::kNpc)->UpperBubble().GetWrappedText();
    // The bubble's line breaks are dropped so that the wrapped line can equal the unwrapped
    // string.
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
    // The whole text measures no wider than its label, so it needs no second line.
    EXPECT_LE(notice.MeasureText(list.EmptyText()), std::int32_t(notice.GetWidth()));
    EXPECT_GT(TestKit::Lit(shot, notice.GetX(), notice.GetY(), std::int32_t(notice.GetWidth()),
                           std::int32_t(notice.GetHeight())),
              std::size_t(60));
    // Its ink reads on the tan page by itself, not only through its thin edge.
    std::map<std::uint32_t, std::size_t> inks;
    for (const std::uint32_t texel : notice.GetPixels()) {
        // Half-transparent edge texels and the outline's colour are left out, so only the letters'
        // solid fill is counted.
        if ((texel >> 24) == 0xFF && (texel & 0xFFFFFFu) != (notice.GetDrawnOutlineColor() & 0xFFFFFFu)) {
            ++inks[texel & 0xFFFFFFu];
        }
    }
    // With no colour counted, the search below would dereference the map's end.
    ASSERT_FALSE(inks.empty());
    // The commonest fill colour stands for the ink; on a tie the lowest colour value wins, as the
    // map is ordered by colour.
    const std::uint32_t ink = std::max_element(inks.begin(), inks.end(), [](const auto& a, const auto& b) {
                                  return a.second < b.second;
                              })->first;
    // Sampled 6 rows above the notice and 4 columns in from its left, off its letters: a notice at
    // (100, 50) reads column 104 of row 44. The notice must lie at least 6 rows down, or the index
    // wraps.
    const std::uint32_t page = shot[std::size_t(notice.GetY() - 6) * kWidth + std::size_t(notice.GetX() + 4)];
    EXPECT_GE(TestKit::ContrastRatio(ink, page & 0xFFFFFFu), 4.5) << std::hex << ink << " on " << page;
}

INSTANTIATE_TEST_SUITE_P(Languages, FreeCompanyEmptyScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::WeaponShopTest
