// The free company drawn by the GL renderer off-screen in English and
// Japanese: the main page, the new quests, a quest's rewards and the quests
// under way.

#include "client/town/FreeCompany.h"
#include "client/town/tests/ShopScreenshotFixture.h"
#include "client/town/tests/WeaponShopFixture.h"
#include "client/social/CharacterBody.h"
#include "ui/Button.h"
#include "ui/testkit/LabelInkCheck.h"
#include "client/testkit/gl/LanguageName.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Lumra::WeaponShopTest {
namespace {

// How a text stands on its plate, within a rectangle of a shot: the plate is
// the rectangle's commonest colour, and only the rows where it covers at
// least a third of the width count (the rows a line of text crosses on the
// plate, not its rims or another band).
struct CompanyPlateInk {
    // The palette's warm ink, at least 3:1 darker than the plate (a black
    // outline or shadow is not counted).
    std::size_t dark = 0;
    // Any visibly lighter than the plate.
    std::size_t light = 0;
    std::int32_t firstDarkRow = -1;
};
double CompanyLuminance(std::uint32_t p)
{
    const auto channel = [](std::uint32_t c) {
        const double v = double(c & 0xFFu) / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p >> 16) + 0.7152 * channel(p >> 8) + 0.0722 * channel(p);
}
CompanyPlateInk CompanyInkOnPlate(const std::vector<std::uint32_t>& shot, std::int32_t x, std::int32_t y,
                                  std::int32_t w, std::int32_t h)
{
    const auto at = [&](std::int32_t column, std::int32_t row) {
        return shot[std::size_t(row) * TestKit::kShotWidth + std::size_t(column)] & 0xFFFFFFu;
    };
    std::map<std::uint32_t, std::size_t> counts;
    for (std::int32_t row = y; row < y + h; ++row) {
        for (std::int32_t column = x; column < x + w; ++column) {
            ++counts[at(column, row)];
        }
    }
    const std::uint32_t plate = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                    return a.second < b.second;
                                })->first;
    const double plateLight = CompanyLuminance(plate) + 0.05;
    CompanyPlateInk ink;
    for (std::int32_t row = y; row < y + h; ++row) {
        std::int32_t onPlate = 0;
        for (std::int32_t column = x; column < x + w; ++column) {
            onPlate += at(column, row) == plate ? 1 : 0;
        }
        if (onPlate * 3 < w) {
            continue;
        }
        for (std::int32_t column = x; column < x + w; ++column) {
            const std::uint32_t p = at(column, row);
            const double light = CompanyLuminance(p) + 0.05;
            const bool warm = ((p >> 16) & 0xFFu) >= (p & 0xFFu) + 20u;
            if (plateLight >= 3.0 * light && warm) {
                ++ink.dark;
                ink.firstDarkRow = ink.firstDarkRow < 0 ? row : ink.firstDarkRow;
            }
            ink.light += light >= 1.1 * plateLight ? 1 : 0;
        }
    }
    return ink;
}

class FreeCompanyScreenshotTest : public ShopScreenshotTest<WeaponShopRoadTest> {
protected:
    void SetUp() override
    {
        ShopScreenshotTest<WeaponShopRoadTest>::SetUp();
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        RegisterFreeCompany(manager->Factory());
        // The new character's two quests wait at the free company.
        Exec("update user_current_event set event_pc = 1, condition_pc = 1, value_param = 0" + Key() +
             " and event_id in (10000, 50000)");
    }
    cFreeCompany& Company() const { return *dynamic_cast<cFreeCompany*>(manager->CurrentState()); }
    void AwaitClerk()
    {
        for (int i = 0; i < 200 && !Portrait(cFreeCompany::kNpc)->UpperBubble().IsTypingDone(); ++i) {
            Frame();
        }
        Frames(20);
    }
};

TEST_P(FreeCompanyScreenshotTest, MainNewQuestsRewardsAndQuestsUnderWay)
{
    EnterShop(kStateFreeCompany);
    ASSERT_FALSE(HasFatalFailure());
    cFreeCompany& company = Company();
    AwaitClerk();
    const std::vector<std::uint32_t> main = Shoot("free_company_main");
    // The clerk's figure of parts wears clothes, not its underwear.
    std::vector<CostumeSlot> worn;
    ASSERT_TRUE(Portrait(cFreeCompany::kNpc)->Body().GetEquipment(worn));
    EXPECT_TRUE(std::any_of(worn.begin(), worn.end(), [](const CostumeSlot& s) { return s.item_id != 0; }));
    cAlarmButton& fresh = *manager->ButtonBar()->GetButton(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    EXPECT_GT(Lit(main, fresh.GetX(), fresh.GetY(), std::int32_t(fresh.GetWidth()), std::int32_t(fresh.GetHeight())),
              std::size_t(fresh.GetWidth() * fresh.GetHeight() / 3));

    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    Click(*company.NewEntries()[1]);
    AwaitClerk();
    const std::vector<std::uint32_t> list = Shoot("free_company_new");
    cResizingBox& frame = company.NewList().Frame();
    EXPECT_GT(Lit(list, frame.GetX(), frame.GetY(), std::int32_t(frame.GetWidth()), std::int32_t(frame.GetHeight())),
              std::size_t(frame.GetWidth() * frame.GetHeight() / 2));
    // The quests' names, the picked one's line too, are dark ink on their
    // cream cards: no letter is lighter than the card.
    ASSERT_EQ(company.NewEntries().size(), 2u);
    for (std::size_t i = 0; i < company.NewEntries().size(); ++i) {
        const cRadioBox& card = *company.NewEntries()[i];
        const CompanyPlateInk ink =
            CompanyInkOnPlate(list, card.GetX() + 6, card.GetY() + 4, std::int32_t(card.GetWidth()) - 12,
                              std::int32_t(card.GetHeight()) - 8);
        EXPECT_GT(ink.dark, 40u) << "card " << i;
        EXPECT_EQ(ink.light, 0u) << "card " << i;
    }

    Click(*company.NewEntries()[1]);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeReward);
    Frames(20);
    const std::vector<std::uint32_t> reward = Shoot("free_company_reward");
    cStaticText& top = company.RewardTop();
    EXPECT_GT(Lit(reward, top.GetX(), top.GetY(), std::int32_t(top.GetWidth()), std::int32_t(top.GetHeight())),
              std::size_t(top.GetWidth() * top.GetHeight() / 2));
    // Each reward's name and amount are black, which reads on the row's tan
    // where cream and white in a thin black rim did not (nor a blue), and
    // are drawn inside their row, clear of its rims.
    ASSERT_FALSE(company.RewardEntries().empty());
    for (std::size_t i = 0; i < company.RewardEntries().size(); ++i) {
        cInstallButton& row = *company.RewardEntries()[i];
        cStaticText& label = row.Label();
        const std::int32_t rowTop = row.Frame().GetY(), rowBottom = rowTop + std::int32_t(row.Frame().GetHeight());
        std::int32_t first = rowBottom, last = rowTop, right = label.GetX();
        std::size_t dark = 0, blue = 0;
        for (std::int32_t y = rowTop - 6; y < rowBottom + 6; ++y) {
            for (std::int32_t x = label.GetX(); x < label.GetX() + std::int32_t(label.GetWidth()); ++x) {
                const std::uint32_t p = reward[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
                const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                const bool ink = r < 24 && g < 24 && b < 24;
                dark += ink ? 1 : 0;
                blue += b > 200 && r < 170 && g > 150 ? 1 : 0;
                if (ink) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_GT(dark, 20u) << i;
        EXPECT_EQ(blue, 0u) << i;
        EXPECT_GE(first, rowTop + 4) << i;
        EXPECT_LE(last, rowBottom - 4) << i;
        EXPECT_LT(right, row.Frame().GetX() + std::int32_t(row.Frame().GetWidth()) - 4) << i;
        // As a player reads it: on the tan around its letters.
        EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, row.Frame().GetBounds()), 4.5) << i;
    }

    ClickBar(cFreeCompany::kGroupReward, cFreeCompany::kKeyAccept);
    for (int i = 0; i < 60 && events->IsHolding(); ++i) {
        Frame();
    }
    ClickBar(cFreeCompany::kGroupNew, cFreeCompany::kKeyBack);
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeStarted);
    ASSERT_EQ(company.StartedEntries().size(), 1u);
    AwaitClerk();
    const std::vector<std::uint32_t> started = Shoot("free_company_started");
    const cInstallButton& entry = *company.StartedEntries()[0];
    EXPECT_GT(Lit(started, entry.GetX(), entry.GetY(), 400, 80), std::size_t(400 * 80 / 2));
    // "Under Way" on the waiting quest's faded face reads by its ink alone.
    EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, {1070, 265, 1240, 327}), 4.5);
    // The first card's plate (16 pixels in from its picture's sides, its
    // top row on top) stands whole on the list's paper sheet (10 pixels in
    // from the frame's sides, 6 from its top): the sheet shows in a band
    // above it, not the frame's rim through its edge.
    {
        cResizingBox& sheet = company.StartedList().Frame();
        const cImageBox& card = const_cast<cInstallButton&>(entry).Frame();
        const std::int32_t plateLeft = card.GetX() + 16, plateRight = card.GetX() + std::int32_t(card.GetWidth()) - 16;
        EXPECT_GE(card.GetY(), sheet.GetY() + 6 + 2);
        EXPECT_GE(plateLeft, sheet.GetX() + 10);
        EXPECT_LE(plateRight, sheet.GetX() + std::int32_t(sheet.GetWidth()) - 10);
        const std::uint32_t paper = started[std::size_t(sheet.GetY() + 200) * TestKit::kShotWidth +
                                            std::size_t(sheet.GetX() + std::int32_t(sheet.GetWidth()) / 2)];
        std::size_t onPaper = 0, across = 0;
        const std::int32_t above = std::max(0, card.GetY() - 2);
        for (std::int32_t x = plateLeft; x < plateRight; ++x) {
            const std::uint32_t p = started[std::size_t(above) * TestKit::kShotWidth + std::size_t(x)];
            bool near = true;
            for (int shift : {0, 8, 16}) {
                near = near && std::abs(int((p >> shift) & 0xFF) - int((paper >> shift) & 0xFF)) <= 6;
            }
            onPaper += near ? 1 : 0;
            ++across;
        }
        EXPECT_EQ(onPaper, across) << "the sheet shows above the first card";
    }
    // The quest's yellow name stands whole above its goal line, which is
    // dark ink on the row's paper sheet: no letter lighter than the panel.
    const cStaticText& label = company.StartedEntries()[0]->Label();
    std::int32_t nameTop = -1, nameBottom = -1;
    for (std::int32_t y = label.GetY() - 8; y < label.GetY() + std::int32_t(label.GetHeight()); ++y) {
        for (std::int32_t x = label.GetX(); x < label.GetX() + std::int32_t(label.GetWidth()); ++x) {
            const std::uint32_t p = started[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            if (r > 220 && g > 180 && b < 130) {
                nameTop = nameTop < 0 ? y : nameTop;
                nameBottom = y;
            }
        }
    }
    // The goal line, "(Adventure)" and all, fits inside the row's panel.
    auto& goal = const_cast<cStaticText&>(label);
    ASSERT_FALSE(company.Quests().empty());
    const std::int32_t goalWidth = goal.MeasureText(company.Quests()[0].title);
    EXPECT_LE(goalWidth, std::int32_t(goal.GetWidth()) - 6);
    const CompanyPlateInk ink =
        CompanyInkOnPlate(started, label.GetX() + 3, label.GetY(), goalWidth, std::int32_t(label.GetHeight()));
    ASSERT_GE(nameTop, 0);
    ASSERT_GE(ink.firstDarkRow, 0);
    EXPECT_GE(nameTop, label.GetY() + 2) << "the name is not cut at the top";
    EXPECT_GT(ink.firstDarkRow, nameBottom) << "the goal line sits below the name";
    EXPECT_GT(ink.dark, 40u);
    EXPECT_EQ(ink.light, 0u);
}

// "Pest Control", its wyrmlings already beaten, taken up here is reported at
// once and opens Maren's errand: it waits in the new list, its rewards one
// click further.
TEST_P(FreeCompanyScreenshotTest, AReportedQuestOpensTheNextUntakenWithItsRewards)
{
    constexpr std::uint32_t kErrand = 10001;
    Exec("update user_current_event set value_param = 3" + Key() + " and event_id = 10000");
    EnterShop(kStateFreeCompany);
    ASSERT_FALSE(HasFatalFailure());
    cFreeCompany& company = Company();
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    ASSERT_EQ(company.Quests().size(), 2u);
    ASSERT_EQ(company.Quests()[0].eventId, 10000u);
    Click(*company.NewEntries()[0]);
    Click(*company.NewEntries()[0]);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeReward);
    ClickBar(cFreeCompany::kGroupReward, cFreeCompany::kKeyAccept);
    // Its lines clicked through until the event lets the screen go.
    for (int i = 0; i < 200 && (IsTalkShowing() || events->IsHolding()); ++i) {
        if (IsTalkShowing()) {
            ClickAt(640, 200);
        } else {
            Frame();
        }
    }
    ASSERT_FALSE(events->IsHolding());
    Frames(5);
    ClickBar(cFreeCompany::kGroupNew, cFreeCompany::kKeyBack);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeMain);
    EXPECT_EQ(company.GetNewCount(), 2) << "Into the Woods and the errand";

    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    ASSERT_EQ(company.NewEntries().size(), 2u);
    ASSERT_EQ(company.Quests()[1].eventId, kErrand);
    Click(*company.NewEntries()[1]);
    AwaitClerk();
    const std::vector<std::uint32_t> list = Shoot("free_company_new_errand");
    // The row's name is drawn in dark ink on its card.
    const cRadioBox& row = *company.NewEntries()[1];
    const CompanyPlateInk ink = CompanyInkOnPlate(list, row.GetX() + 6, row.GetY() + 4,
                                                  std::int32_t(row.GetWidth()) - 12, std::int32_t(row.GetHeight()) - 8);
    EXPECT_GT(ink.dark, 30u) << "the quest's name on its row";
    EXPECT_EQ(ink.light, 0u) << "the quest's name on its row";

    Click(*company.NewEntries()[1]);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeReward);
    Frames(20);
    const std::vector<std::uint32_t> reward = Shoot("free_company_reward_errand");
    ASSERT_EQ(company.RewardEntries().size(), 3u) << "dumplings, chow and gold";
    // The window pages two rewards at a time.
    for (const auto& entry : company.RewardEntries()) {
        if (!entry->IsVisible()) {
            continue;
        }
        EXPECT_GT(Lit(reward, entry->Frame().GetX(), entry->Frame().GetY(), std::int32_t(entry->Frame().GetWidth()),
                      std::int32_t(entry->Frame().GetHeight())),
                  std::size_t(entry->Frame().GetWidth() * entry->Frame().GetHeight() / 2));
    }
    // Its page number ("1/2") reads dark on the sheet's cream.
    cStaticText& page = company.RewardList().PageBox().Label();
    ASSERT_TRUE(page.IsVisible());
    std::size_t dark = 0;
    for (std::int32_t y = page.GetY(); y < page.GetY() + std::int32_t(page.GetHeight()); ++y) {
        for (std::int32_t x = page.GetX(); x < page.GetX() + std::int32_t(page.GetWidth()); ++x) {
            const std::uint32_t p = reward[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
            dark += ((p >> 16) & 0xFF) < 110 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 40u) << "the page number on the reward sheet";
}

INSTANTIATE_TEST_SUITE_P(Languages, FreeCompanyScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::WeaponShopTest
