// The quest-complete popup of a real quest and the quest journal, drawn by
// the GL renderer off-screen in English and Japanese and written to PNG
// beside the game directory for looking at.

#include "client/core/QuickDialog.h"
#include "client/social/QuestBoard.h"
#include "client/social/QuestDialog.h"
#include "client/social/tests/SocialShotFixture.h"
#include "client/social/tests/quests/QuestFixture.h"
#include "platform/SmallestWindow.h"
#include "framework/SingleTone.h"
#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"
#include "client/testkit/gl/LanguageName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace Lumra::QuestTest {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class QuestScreenshotTest : public TestKit::SocialShotTest<QuestRoadTest> {
protected:
    // The screen as the game draws it, with `extra` drawn over it.
    std::vector<std::uint32_t> Shoot(const std::string& name, const std::function<void()>& extra = nullptr)
    {
        overlay = extra;
        std::vector<std::uint32_t> shot = GlScreenshotTest::Shoot(name);
        overlay = nullptr;
        return shot;
    }
    bool DrawScreen() override
    {
        const bool drawn = manager->Render();
        if (overlay) {
            overlay();
        }
        return drawn;
    }

    // The popup showing `info` under `title`, shot as `name` on its first
    // step; the picture, empty when the popup did not show or answer 0.
    std::vector<std::uint32_t> ShootPopup(const std::string& name, const std::u16string& title,
                                          const QuestPopupInfo& info)
    {
        std::vector<std::uint32_t> shot;
        popup.onStep = [&](cQuestPopup& open) {
            if (shot.empty()) {
                shot = Shoot(name, [&] { open.Render(); });
            }
        };
        const int answer = popup.ShowRewards(title, info, 0xFFFFFF80u);
        popup.onStep = nullptr;
        EXPECT_EQ(answer, 0);
        return answer == 0 ? shot : std::vector<std::uint32_t>{};
    }

    std::function<void()> overlay;
};

TEST_P(QuestScreenshotTest, FinishedQuestsPopup)
{
    GiveHerbQuest();
    EnterGame();
    // The level-up the experience brings, then the finished quest.
    std::vector<std::vector<std::uint32_t>> shots;
    popup.onStep = [&](cQuestPopup& open) {
        if (shots.size() < popup.titles.size()) {
            shots.push_back(
                Shoot(shots.empty() ? "quest_levelup_popup" : "quest_complete_popup", [&] { open.Render(); }));
        }
    };
    TakeUp(10001);
    ASSERT_EQ(popup.results, (std::vector<int>{0, 0}));
    ASSERT_EQ(shots.size(), 2u);
    ASSERT_EQ(popup.looks.size(), 2u);
    EXPECT_EQ(popup.looks[1].size(), 4u);
}

// A quest that gives nothing says so where its rewards would stand.
TEST_P(QuestScreenshotTest, AQuestWithoutRewardsSaysSo)
{
    EnterGame();
    QuestPopupInfo info;
    info.text = u"Pest Control";
    info.textFontSize = 32;
    info.noRewardsText = 2054; // as a finished quest's popup asks
    const std::vector<std::uint32_t> shot = ShootPopup("quest_complete_no_rewards", u"Quest Complete!", info);
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(popup.Popup()->Slots().empty());
    // Light letters in the row's band, inside the frame.
    const cResizingBox& frame = popup.Popup()->Frame();
    std::size_t light = 0;
    for (std::int32_t y = frame.GetY() + 474; y < frame.GetY() + 474 + 82; ++y) {
        for (std::int32_t x = frame.GetX() + 100; x < frame.GetX() + std::int32_t(frame.GetWidth()) - 100; ++x) {
            const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
            light += ((p >> 16) & 0xFFu) > 150u && (p & 0xFFu) > 180u ? 1 : 0;
        }
    }
    EXPECT_GT(light, std::size_t(100));
}

// Light letters on the row where a quest without rewards says so (515 below
// the frame's top).
std::size_t QuestShotRewardRowInk(const std::vector<std::uint32_t>& shot, const cResizingBox& frame)
{
    std::size_t light = 0;
    for (std::int32_t y = frame.GetY() + 515 - 16; y < frame.GetY() + 515 + 16; ++y) {
        for (std::int32_t x = frame.GetX() + 100; x < frame.GetX() + std::int32_t(frame.GetWidth()) - 100; ++x) {
            const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
            light += ((p >> 16) & 0xFFu) > 150u && (p & 0xFFu) > 180u ? 1 : 0;
        }
    }
    return light;
}

// The level-up a finished quest brings says what the new level adds and
// nothing about quests or their rewards.
TEST_P(QuestScreenshotTest, ALevelUpSaysWhatItAddsAndNothingOfQuests)
{
    GiveHerbQuest();
    EnterGame();
    std::vector<std::uint32_t> shot;
    popup.onStep = [&](cQuestPopup& open) {
        if (shot.empty()) {
            shot = Shoot("quest_levelup_gains", [&] { open.Render(); });
        }
    };
    TakeUp(10001);
    popup.onStep = nullptr;
    ASSERT_GE(popup.titles.size(), 1u);
    ASSERT_FALSE(shot.empty());
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    const std::vector<AssistantLevelStat>& levels = game.AssistantLevels();
    ASSERT_GE(levels.size(), 2u);
    // One level up, 1 to 2: the second row holds its gains.
    const AssistantLevelStat& gained = levels[1];
    cTextStream gains;
    ASSERT_TRUE(FormatText(gains, game.GetString(1572), std::uint32_t(gained.hp), std::uint32_t(gained.mp),
                           std::uint32_t(gained.striking_power), std::uint32_t(gained.defensive_power),
                           std::uint32_t(gained.agility)));
    EXPECT_EQ(popup.texts[0], std::u16string(game.GetString(80)) + u"\n" + gains.str());
    EXPECT_EQ(popup.looks[0].size(), 0u) << "a level-up has no reward slots";
    const std::u16string quest = game.GetString(2054);
    EXPECT_EQ(popup.texts[0].find(quest), std::u16string::npos);
    EXPECT_LT(QuestShotRewardRowInk(shot, popup.Popup()->Frame()), std::size_t(20))
        << "nothing is written where quest rewards stand";
}

// A cleared stage's rewards: each amount, four digits too, stands below its
// icon, never over the picture, and each name is whole inside its slot.
TEST_P(QuestScreenshotTest, StageClearRewardsLayTheirAmountsBelowTheirIcons)
{
    EnterGame();
    QuestPopupInfo info;
    info.text = u"The Edge of Mossglen";
    info.textFontSize = 32;
    info.rewards = {{120, 0, QuestPopupReward::kExp},
                    {3036, 0, QuestPopupReward::kGold},
                    {12, 101, QuestPopupReward::kItem},
                    {2, 211, QuestPopupReward::kItem}};
    const std::vector<std::uint32_t> shot = ShootPopup("stage_clear_popup", u"Stage Clear!", info);
    ASSERT_FALSE(shot.empty());
    ASSERT_EQ(popup.Popup()->Slots().size(), 4u);
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    const std::u16string dumpling = game.GetString(10211);
    EXPECT_EQ(popup.Popup()->Slots()[3].name, dumpling) << "the name is whole, not cut";
    for (const QuestPopupSlot& slot : popup.Popup()->Slots()) {
        // Nothing is written over the icon's picture.
        const cStaticText& icon = *slot.icon;
        const std::vector<std::uint32_t>& iconInk = icon.GetPixels();
        EXPECT_TRUE(std::none_of(iconInk.begin(), iconInk.end(), [](std::uint32_t p) { return (p >> 24) != 0; }))
            << ToUtf8(slot.amount);
        // The slot's writing (amount and name) lies below the icon, inside the slot.
        const cStaticText& box = *slot.slot;
        const std::vector<std::uint32_t>& pixels = box.GetPixels();
        const std::int32_t w = std::int32_t(box.GetWidth());
        ASSERT_EQ(pixels.size(), std::size_t(w) * box.GetHeight());
        std::int32_t left = w, right = -1, top = std::int32_t(box.GetHeight());
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            if ((pixels[p] >> 24) != 0) {
                left = std::min(left, std::int32_t(p % std::size_t(w)));
                right = std::max(right, std::int32_t(p % std::size_t(w)));
                top = std::min(top, std::int32_t(p / std::size_t(w)));
            }
        }
        ASSERT_GE(right, 0) << ToUtf8(slot.amount);
        EXPECT_GE(top, icon.GetY() - box.GetY() + std::int32_t(icon.GetHeight())) << ToUtf8(slot.amount);
        EXPECT_GE(left, 3) << ToUtf8(slot.name);
        EXPECT_LE(right, w - 4) << ToUtf8(slot.name);
        EXPECT_EQ(slot.name.find(u'\u2026'), std::u16string::npos) << ToUtf8(slot.name);
        EXPECT_EQ(slot.name.find(u"..."), std::u16string::npos) << ToUtf8(slot.name);
    }
}

TEST_P(QuestScreenshotTest, QuestJournal)
{
    ASSERT_TRUE(DB::PushPCItem(account, 0, 0, 101, 0, 0, 2, 1, 4));
    ASSERT_TRUE(DB::AddEvent(account, 0, 0, 10001));
    EnterGame();
    TakeUp(10001);
    std::unique_ptr<cDialog> dialog = cQuestDialog::Make(&app, gl.get());
    ASSERT_NE(dialog, nullptr);
    auto& journal = static_cast<cQuestDialog&>(*dialog);
    // The herbs quest shown, its bar counting the herbs.
    for (std::size_t i = 0; i < journal.QuestButtons().size(); ++i) {
        if (journal.QuestButtons()[i].eventId == 10001) {
            ASSERT_TRUE(journal.ShowQuest(10001));
        }
    }
    const std::vector<std::uint32_t> shot = Shoot("quest_journal", [&] { journal.Render(); });
    EXPECT_FALSE(shot.empty());
    // The first three reward rows stand whole in the reward list, the list
    // inside the page and under the goal board.
    cScrollList& rewards = journal.RewardList();
    ASSERT_GE(rewards.Items().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const cUIBoxWithFP& row = *rewards.Items()[i];
        EXPECT_GE(row.GetY(), 0) << i;
        EXPECT_LE(row.GetY() + std::int32_t(row.GetHeight()), std::int32_t(rewards.GetHeight()))
            << "reward row " << i << " is cut";
    }
    const cResizingBox& page = journal.DescWindow();
    EXPECT_LE(rewards.GetY() + std::int32_t(rewards.GetHeight()), page.GetY() + std::int32_t(page.GetHeight()));
    EXPECT_GE(rewards.GetY(), journal.Board()->GetY() + std::int32_t(journal.Board()->GetHeight()));
    // Every quest's name is whole, on one line or two, and fits the room
    // right of its mark.
    ASSERT_EQ(journal.ButtonNames().size(), journal.QuestButtons().size());
    ASSERT_FALSE(journal.QuestButtons().empty());
    for (std::size_t i = 0; i < journal.QuestButtons().size(); ++i) {
        cButton& button = *journal.QuestButtons()[i].button;
        const std::u16string& name = journal.ButtonNames()[i];
        EXPECT_EQ(name.find(u"..."), std::u16string::npos) << ToUtf8(name);
        std::int32_t breaks = 0;
        EXPECT_LE(button.MeasureText(name, &breaks), std::int32_t(button.GetWidth()) - 40 - 8) << ToUtf8(name);
        EXPECT_LE((breaks + 1) * button.GetLineHeight(), std::int32_t(button.GetHeight()) - 6) << ToUtf8(name);
        EXPECT_GE(button.GetFontSize(), 11) << ToUtf8(name);
        // The mark is a label of its own over the circle: the name's ink
        // starts right of it, on the button's plate.
        const cStaticText* mark = journal.QuestButtons()[i].mark.get();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetX(), button.GetX());
        EXPECT_EQ(mark->GetY(), button.GetY());
        const auto inkSpan = [](const cStaticText& label) {
            const std::vector<std::uint32_t> ink = label.GetPixels();
            const std::size_t w = label.GetWidth();
            std::int32_t left = std::int32_t(w), right = -1;
            for (std::size_t p = 0; p < ink.size(); ++p) {
                if ((ink[p] >> 24) != 0) {
                    left = std::min(left, std::int32_t(p % w));
                    right = std::max(right, std::int32_t(p % w));
                }
            }
            return std::pair{left, right};
        };
        const auto [markLeft, markRight] = inkSpan(*mark);
        EXPECT_LE(markLeft, markRight) << ToUtf8(journal.ButtonMarks()[i]);
        EXPECT_GT(inkSpan(button).first, markRight) << ToUtf8(name);
    }
}

// The menu bar's "NEW" stands whole in its corner box, a pixel clear of the
// box's sides: a letter or shadow on the box's edge is cut there, and a
// window smaller or larger than the screen, which draws the screen scaled,
// blurs that cut into the name plate beside it; and it is tall enough to
// read in the smallest window.
TEST_P(QuestScreenshotTest, TheMenuBarsNewBadgeStandsWholeInItsCorner)
{
    EnterGame();
    cQuickDialog* bar = manager->QuickDialog();
    ASSERT_NE(bar, nullptr);
    const cStaticText& corner = *bar->CornerBadge();
    Shoot("menu_bar_corner");
    const std::vector<std::uint32_t> ink = corner.GetPixels();
    const std::int32_t width = std::int32_t(corner.GetWidth());
    std::int32_t left = width, right = -1, top = std::int32_t(corner.GetHeight()), bottom = -1;
    for (std::size_t p = 0; p < ink.size(); ++p) {
        if ((ink[p] >> 24) != 0) {
            left = std::min(left, std::int32_t(p % std::size_t(width)));
            right = std::max(right, std::int32_t(p % std::size_t(width)));
            top = std::min(top, std::int32_t(p / std::size_t(width)));
            bottom = std::max(bottom, std::int32_t(p / std::size_t(width)));
        }
    }
    ASSERT_GE(right, 0) << "the badge says something";
    EXPECT_GE(left, 1);
    EXPECT_LE(right, width - 2);
    // In the smallest window the game takes the screen is drawn at three
    // quarters of its size: the letters still stand tall enough to read.
    EXPECT_GT(std::uint32_t(bottom - top + 1) * kSmallestWindowHeight, kIllegibleTextHeight * TestKit::kShotHeight)
        << "the badge's letters are " << (bottom - top + 1) << " px tall";
    // The box ends before the name plate begins.
    EXPECT_LT(corner.GetX() + width, bar->CharBar()->GetX());
}

// No quest taken up: the journal's list says so inside its frame.
TEST_P(QuestScreenshotTest, EmptyQuestJournal)
{
    Exec("delete from user_current_event;");
    EnterGame();
    std::unique_ptr<cDialog> dialog = cQuestDialog::Make(&app, gl.get());
    ASSERT_NE(dialog, nullptr);
    auto& journal = static_cast<cQuestDialog&>(*dialog);
    cPageList& list = journal.QuestList();
    ASSERT_TRUE(list.Items().empty());
    ASSERT_TRUE(list.IsEmptyTextShown());
    EXPECT_EQ(list.EmptyText(), std::u16string(cSingleTone<cGameManager>::GetInstance()->GetString(2051)));
    const std::vector<std::uint32_t> shot = Shoot("quest_journal_empty", [&] { journal.Render(); });
    ASSERT_EQ(shot.size(), std::size_t(kWidth) * kHeight);
    // The description page says where quests come from, its text fitting
    // its notice, the notice inside the page and lit.
    const cStaticText* page = journal.ShownPageNotice();
    ASSERT_NE(page, nullptr);
    const cResizingBox& desc = journal.DescWindow();
    EXPECT_GE(page->GetX(), desc.GetX());
    EXPECT_LE(page->GetX() + std::int32_t(page->GetWidth()), desc.GetX() + std::int32_t(desc.GetWidth()));
    EXPECT_LE(const_cast<cStaticText*>(page)->MeasureText(cSingleTone<cGameManager>::GetInstance()->GetString(2053)),
              std::int32_t(page->GetWidth()));
    EXPECT_GT(
        TestKit::Lit(shot, page->GetX(), page->GetY(), std::int32_t(page->GetWidth()), std::int32_t(page->GetHeight())),
        std::size_t(60));
    // The notice's lit pixels on screen, all inside the list's frame.
    const cStaticText& notice = *list.EmptyNotice();
    const std::vector<std::uint32_t>& pixels = notice.GetPixels();
    std::size_t lit = 0;
    for (std::size_t p = 0; p < pixels.size(); ++p) {
        if ((pixels[p] >> 24) == 0) {
            continue;
        }
        ++lit;
        const std::int32_t x = notice.GetX() + std::int32_t(p % notice.GetWidth());
        const std::int32_t y = notice.GetY() + std::int32_t(p / notice.GetWidth());
        EXPECT_GE(x, list.Frame().GetX());
        EXPECT_LT(x, list.Frame().GetX() + list.Frame().GetWidth());
        EXPECT_GE(y, list.Frame().GetY());
        EXPECT_LT(y, list.Frame().GetY() + list.Frame().GetHeight());
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_GT(lit, 50u);
    // And on screen, over the frame: light text on the dark wood.
    std::size_t light = 0;
    for (std::int32_t y = notice.GetY(); y < notice.GetY() + std::int32_t(notice.GetHeight()); ++y) {
        for (std::int32_t x = notice.GetX(); x < notice.GetX() + std::int32_t(notice.GetWidth()); ++x) {
            const std::uint32_t argb = shot[std::size_t(y) * kWidth + std::size_t(x)];
            light += ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) > 190 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 20u);
}

INSTANTIATE_TEST_SUITE_P(Languages, QuestScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::QuestTest
