#include "client/social/tests/quests/QuestFixture.h"
#include "platform/KeyCodes.h"
#include "platform/WindowEvents.h"

#include "client/social/QuestPopup.h"
#include "framework/Text.h"
#include "client/core/ClientEvent.h"
#include "server/user/ServerEvent.h"
#include "server/user/ServerEventManager.h"

#include <gtest/gtest.h>

namespace Lumra::QuestTest {
namespace {

std::uint32_t CountInBag(const cPlayer& player, std::uint32_t item)
{
    std::uint32_t count = 0;
    for (const InvenSlot& slot : player.GetPlayerInfo().inventory) {
        count += slot.item_id == item ? slot.count : 0;
    }
    return count;
}

std::u16string QuestPopupItemName(std::uint32_t id)
{
    const char16_t* name = cSingleTone<cGameManager>::GetInstance()->GetItemName(id);
    return name != nullptr ? name : u"";
}

TEST_F(QuestRoadTest, FinishedQuestShowsItsRewardSlotsUntilOkIsPressed)
{
    GiveHerbQuest();
    EnterGame();
    ASSERT_NE(events->FindEvent(10001), nullptr);
    const std::int32_t goldBefore = player.GetPlayerInfo().gold;
    const std::uint32_t dumplingsBefore = CountInBag(player, 211);

    TakeUp(10001);

    // The experience came first and brought a level-up, told by the popup
    // without rewards; then the popup, not the message box, told of the
    // finished quest.
    ASSERT_EQ(popup.titles.size(), 2u);
    EXPECT_EQ(popup.titles[0], u"Level up! 1 to 2");
    EXPECT_TRUE(popup.texts[0].starts_with(Text(80)));
    EXPECT_EQ(popup.titles[1], Text(18));
    EXPECT_EQ(popup.texts[1], Text(30400));
    EXPECT_EQ(std::count(presenter.shown.begin(), presenter.shown.end(), std::u16string(Text(18))), 0);
    EXPECT_TRUE(popup.openSeen);
    // One slot a reward, in the order the quest gives them, side by side
    // centred on the frame, each icon 8 right of and 1 below its slot.
    ASSERT_EQ(popup.looks.size(), 2u);
    EXPECT_TRUE(popup.looks[0].empty());
    const std::vector<SlotSeen>& seen = popup.looks[1];
    ASSERT_EQ(seen.size(), 4u);
    const std::vector<QuestPopupReward> rewards{{30, 0, QuestPopupReward::kExp},
                                                {2, 211, QuestPopupReward::kItem},
                                                {1, 209, QuestPopupReward::kItem},
                                                {500, 0, QuestPopupReward::kGold}};
    const cResizingBox& frame = popup.Popup()->Frame();
    std::uint32_t total = 0;
    for (const SlotSeen& slot : seen) {
        total += slot.width;
    }
    std::int32_t x = frame.GetX() + std::int32_t(frame.GetWidth()) / 2 - std::int32_t(total) / 2;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const SlotSeen& slot = seen[i];
        EXPECT_EQ(slot.reward, rewards[i]) << i;
        EXPECT_EQ(slot.amount, u"+" + ToU16(rewards[i].amount)) << i;
        EXPECT_TRUE(slot.hasIcon) << i;
        EXPECT_EQ(slot.x, x) << i;
        EXPECT_EQ(slot.y, frame.GetY() + 474) << i;
        EXPECT_EQ(slot.iconX, slot.x + (std::int32_t(slot.width) - 60) / 2) << i; // centred over the amount
        EXPECT_EQ(slot.iconY, slot.y + 1) << i;
        x += std::int32_t(slot.width);
    }
    // OK closed it: the answer is the button's, the screens run again.
    EXPECT_EQ(popup.results, (std::vector<int>{0, 0}));
    EXPECT_FALSE(popup.Popup()->IsOpen());
    EXPECT_FALSE(popup.Popup()->IsShown());
    EXPECT_FALSE(manager->IsModalOpen());
    // The rewards reached the player model.
    EXPECT_EQ(player.GetPlayerInfo().gold, goldBefore + 500);
    EXPECT_EQ(CountInBag(player, 211), dumplingsBefore + 2);
    EXPECT_EQ(events->FindEvent(10001), nullptr);
}

// The popup on its own, with the built pictures and texts.
class QuestPopupTest : public QuestRoadTest {
protected:
    int Show(const std::u16string& title, const QuestPopupInfo& info)
    {
        return manager->ShowRewards(title, info, 0xFFEDFFADu);
    }
};

TEST_F(QuestPopupTest, SlotsNameAndCountEachReward)
{
    PetInfo pet;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetPetInfo(1, pet));
    QuestPopupInfo info;
    info.text = u"Pest Control";
    info.rewards = {{1500, 0, QuestPopupReward::kGold},
                    {999, 0, QuestPopupReward::kExp},
                    {3, 211, QuestPopupReward::kItem},
                    {1, 209, QuestPopupReward::kItem}};
    EXPECT_EQ(Show(u"Quest Complete!", info), 0);
    ASSERT_EQ(popup.seen.size(), 4u);
    EXPECT_EQ(popup.Popup()->Text(), u"Pest Control");
    std::vector<std::u16string> amounts;
    for (const SlotSeen& slot : popup.seen) {
        EXPECT_TRUE(slot.hasIcon);
        amounts.push_back(slot.amount);
    }
    EXPECT_EQ(amounts, (std::vector<std::u16string>{u"+1,500", u"+999", u"+3", u"+1"}));
    EXPECT_EQ(popup.seen[0].name, Text(306));
    EXPECT_EQ(popup.seen[1].name, Text(305));
    EXPECT_EQ(cQuestPopup::AmountLabel(1500), u"+1,500");
    EXPECT_EQ(cQuestPopup::AmountLabel(999), u"+999");
    EXPECT_EQ(cQuestPopup::AmountLabel(1), u"+1");

    // What each kind shows: its icon and its name.
    struct Case {
        QuestPopupReward reward;
        std::u16string icon;
        std::u16string name;
    };
    const char16_t* gold = cSingleTone<cGameManager>::GetInstance()->GetDefaultItemIconFile();
    ASSERT_NE(gold, nullptr);
    const Case cases[] = {
        {{5, 0, QuestPopupReward::kExp}, u"ResourceFiles/ItemIcon/item_icon_xp.lsf", Text(305)},
        {{5, 0, QuestPopupReward::kGold}, gold, Text(306)},
        {{5, 0, QuestPopupReward::kCash}, u"ResourceFiles/ItemIcon/item_icon_cash.lsf", Text(307)},
        {{2, 211, QuestPopupReward::kItem},
         cSingleTone<cGameManager>::GetInstance()->GetItemIconFile(211),
         QuestPopupItemName(211)},
        {{1, 0x10001u, QuestPopupReward::kDragon}, u"ResourceFiles/ItemIcon/item_icon_egg.lsf", pet.name},
    };
    for (const Case& c : cases) {
        std::u16string icon, name;
        EXPECT_TRUE(cQuestPopup::DescribeReward(c.reward, icon, name));
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(name, c.name);
    }
}

TEST_F(QuestPopupTest, NoRewardsShowsTheTitleAndTheButtonOnly)
{
    EXPECT_EQ(Show(u"Level up! 1 to 2", {}), 0);
    EXPECT_TRUE(popup.openSeen);
    EXPECT_TRUE(popup.seen.empty());
    EXPECT_TRUE(popup.Popup()->Text().empty());
    ASSERT_EQ(popup.Popup()->Buttons().size(), 1u);
    // The button stands 586 below the frame's top, centred on the screen.
    const cButton& ok = *popup.Popup()->Buttons()[0];
    EXPECT_EQ(ok.GetY(), popup.Popup()->Frame().GetY() + 586);
    EXPECT_EQ(ok.GetX(), 640 - std::int32_t(ok.GetWidth() / 2));
    EXPECT_EQ(popup.Popup()->Frame().GetY(), 480 - 192 - 429);
}

TEST_F(QuestPopupTest, EnterOrEscapeLetGoClosesIt)
{
    popup.pressAfter = 1000; // no click
    for (const int key : {kKeyReturn, kKeyEscape}) {
        popup.keyDown = key;
        popup.keyFrom = 3;
        popup.keyTo = 5;
        EXPECT_EQ(Show(u"Level up! 1 to 2", {}), 0) << key;
        EXPECT_EQ(popup.steps, 5) << key;
        EXPECT_FALSE(popup.Popup()->IsOpen());
    }
    // Still down when it opened: its release alone answers nothing.
    popup.keyFrom = 0;
    popup.keyTo = 3;
    EXPECT_EQ(Show(u"Level up! 2 to 3", {}), -1);
}

// OK clicked as a player clicks it, through the window: pressed, held about
// 150 ms, released. The popup stays while the button is held, is gone on the
// release, and the game goes on without it.
TEST_F(QuestPopupTest, AHeldClickOnOkClosesItOnTheRelease)
{
    constexpr std::uint32_t kStepMs = 16, kHeldMs = 150;
    popup.window = &window;
    int downAt = 0, upAt = 0;
    std::vector<int> openWhileHeld;
    popup.onStep = [&](cQuestPopup& open) {
        const cButton& ok = *open.Buttons()[0];
        const std::int32_t x = ok.GetX() + std::int32_t(ok.GetWidth()) / 2;
        const std::int32_t y = ok.GetY() + std::int32_t(ok.GetHeight()) / 2;
        std::vector<WindowEvent> input;
        if (popup.steps == 1) {
            input.push_back(WindowEvent::Move(x, y));
        } else if (popup.steps == 2) {
            input.push_back(WindowEvent::Down(0, x, y));
            downAt = popup.steps;
        } else if (upAt == 0 && std::uint32_t(popup.steps - downAt) * kStepMs >= kHeldMs) {
            input.push_back(WindowEvent::Up(0, x, y));
            upAt = popup.steps;
        } else if (downAt != 0 && upAt == 0) {
            openWhileHeld.push_back(open.IsOpen() && open.IsShown() ? 1 : 0);
        }
        window.QueueFrame(std::move(input));
        window.Pump();
        clock.now += kStepMs;
    };
    EXPECT_EQ(Show(u"Level up! 1 to 2", {}), 0);
    popup.onStep = nullptr;
    popup.window = nullptr;
    EXPECT_GT(upAt, downAt);
    EXPECT_EQ(popup.steps, upAt) << "the release answers it, on its own step";
    EXPECT_EQ(openWhileHeld, std::vector<int>(std::size_t(upAt - downAt - 1), 1)) << "still open while held";
    EXPECT_FALSE(popup.Popup()->IsOpen());
    EXPECT_FALSE(popup.Popup()->IsShown());
    EXPECT_FALSE(manager->IsModalOpen());
    // The next frame is the screen's, the popup's pieces no longer drawn.
    Frame();
    EXPECT_FALSE(popup.Popup()->Frame().IsVisible());
    EXPECT_FALSE(popup.Popup()->Buttons()[0]->IsVisible());
    EXPECT_EQ(popup.results.back(), 0);
}

TEST_F(QuestPopupTest, TheLanguagesNameLengthIsSetAndALongRewardNameStaysWhole)
{
    // Language 2 keeps 8 letters, 3 keeps 6, others 7.
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    const std::uint32_t language = game->m_languageId;
    for (const auto& [id, length] : {std::pair{2u, 8u}, std::pair{3u, 6u}, std::pair{1u, 7u}}) {
        game->m_languageId = id;
        EXPECT_TRUE(manager->ApplyMessageBoxLanguage());
        EXPECT_EQ(popup.nameLength, length);
    }
    game->m_languageId = language;
    manager->ApplyMessageBoxLanguage();

    // An item whose name is wider than its slot at the name's size: it steps
    // down or breaks onto a second line, whole, rather than being cut.
    std::uint32_t longest = 0;
    std::size_t longestLength = 0;
    for (std::uint32_t id = 1; id < 400; ++id) {
        const std::u16string name = QuestPopupItemName(id);
        if (name.size() > longestLength && game->GetItemIconFile(id) != nullptr) {
            longest = id;
            longestLength = name.size();
        }
    }
    ASSERT_GT(longestLength, 12u);
    popup.SetNameLength(7);
    QuestPopupInfo info;
    info.rewards = {{1, longest, QuestPopupReward::kItem}, {1, 0, QuestPopupReward::kExp}};
    EXPECT_EQ(Show(u"Quest Complete!", info), 0);
    ASSERT_EQ(popup.seen.size(), 2u);
    EXPECT_EQ(popup.seen[0].name, QuestPopupItemName(longest));
    // A name that fits is left whole.
    EXPECT_EQ(popup.seen[1].name, Text(305));
}

TEST_F(QuestPopupTest, ASecondShowWhileOpenAndABrokenSlotChangeNothingOpen)
{
    // Asked again from inside its own loop: 1, the open popup unchanged.
    int inner = -2;
    std::size_t slotsDuring = 0;
    popup.onStep = [&](cQuestPopup& open) {
        if (inner == -2) {
            QuestPopupInfo other;
            other.rewards = {{7, 0, QuestPopupReward::kGold}};
            inner = open.ShowRewards(u"Other", other, 0xFFFFFFFFu);
            slotsDuring = open.Slots().size();
        }
    };
    QuestPopupInfo info;
    info.rewards = {{10, 0, QuestPopupReward::kExp}, {20, 0, QuestPopupReward::kGold}};
    EXPECT_EQ(Show(u"Quest Complete!", info), 0);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(slotsDuring, 2u);
    popup.onStep = nullptr;

    // An item with no picture cannot be shown: 0, and the popup is closed
    // again so the next one can open.
    QuestPopupInfo broken;
    broken.rewards = {{1, 0, QuestPopupReward::kExp}, {1, 999999, QuestPopupReward::kItem}};
    EXPECT_EQ(Show(u"Quest Complete!", broken), 0);
    EXPECT_FALSE(popup.Popup()->IsOpen());
    EXPECT_FALSE(manager->IsModalOpen());
    EXPECT_EQ(Show(u"Quest Complete!", info), 0);
    EXPECT_EQ(popup.seen.size(), 2u);
}

TEST_F(QuestPopupTest, WithoutAPopupTheRewardsGoToTheMessageBox)
{
    manager->SetQuestPopup(nullptr);
    QuestPopupInfo info;
    info.text = u"Pest Control";
    info.rewards = {{1500, 0, QuestPopupReward::kGold}};
    presenter.shown.clear();
    EXPECT_EQ(Show(u"Quest Complete!", info), 0);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_TRUE(presenter.shown[0].starts_with(u"Quest Complete!\nPest Control\n"));
    EXPECT_NE(presenter.shown[0].find(u"+1,500"), std::u16string::npos);
    manager->SetQuestPopup(&popup);
}

} // namespace
} // namespace Lumra::QuestTest
