// Loose ends of the client core: the order-sheet check of the player model,
// a tutorial that cannot open, the language's bar spacing and message-box
// labels, the alarm recount, and the error notice that gives a refused
// event start's screen back.

#include "client/core/ClientEventManager.h"
#include "client/core/ManagerEventView.h"
#include "client/core/MessagePrompt.h"
#include "client/core/PacketDispatch.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/TutorialWnd.h"
#include "client/testkit/ScreenFixture.h"
#include "ui/ButtonBar.h"

namespace Lumra::ScreenTest {
namespace {

using LooseEndsTest = ScreenFixture;

MakingItemInfo Recipe(std::uint32_t itemId)
{
    MakingItemInfo info;
    info.item_id = itemId;
    return info;
}

// Sheet 32 teaches item 30; sheet 34 items 218 and 219 (the shipped sheets).
TEST_F(LooseEndsTest, AnOrderSheetCanBeOrderedWhileOneOfItsItemsIsOnNoOrderList)
{
    cPlayer player(game);
    struct Case {
        std::uint32_t sheet;
        std::vector<std::uint32_t> smithy, kitchen;
        bool want;
    };
    const Case cases[] = {
        {32, {}, {}, true},    {32, {30}, {}, false},     {32, {}, {30}, false}, // any of the three lists counts
        {34, {}, {218}, true}, {34, {218}, {219}, false}, {99, {}, {}, false},   // a sheet without rows teaches nothing
    };
    for (const Case& c : cases) {
        std::vector<MakingItemInfo> smithy, kitchen;
        for (std::uint32_t id : c.smithy) {
            smithy.push_back(Recipe(id));
        }
        for (std::uint32_t id : c.kitchen) {
            kitchen.push_back(Recipe(id));
        }
        ASSERT_TRUE(player.SetShopMakingList(1, smithy));
        ASSERT_TRUE(player.SetShopMakingList(4, kitchen));
        bool canOrder = !c.want;
        ASSERT_TRUE(player.CanOrderItemSet(c.sheet, canOrder)) << c.sheet;
        EXPECT_EQ(canOrder, c.want) << "sheet " << c.sheet;
    }
    cPlayer withoutData;
    bool canOrder = true;
    EXPECT_FALSE(withoutData.CanOrderItemSet(32, canOrder));
    EXPECT_FALSE(canOrder);
}

TEST_F(LooseEndsTest, ATutorialThatCannotOpenLeavesTheWindowClosed)
{
    // Never given its renderer: the frame cannot be made.
    cTutorialWnd lost;
    EXPECT_FALSE(lost.Start(7));
    EXPECT_TRUE(lost.Closed());
    EXPECT_FALSE(lost.IsShown());

    // Open, then asked for again when its frame cannot be made: closed, and
    // the bar back on the screen's own group.
    cTutorialWnd tutorial;
    ASSERT_TRUE(tutorial.Init(app.get(), &renderer, cTutorialWnd::kBarGroup));
    Bar().SwitchGroup(3);
    ASSERT_TRUE(tutorial.Start(7));
    EXPECT_FALSE(tutorial.Closed());
    const std::filesystem::path link = m_dir.Path() / "ResourceFiles";
    const std::filesystem::path target = std::filesystem::read_symlink(link);
    std::filesystem::remove(link);
    const bool started = tutorial.Start(1);
    std::filesystem::create_directory_symlink(target, link);
    EXPECT_FALSE(started);
    EXPECT_TRUE(tutorial.Closed());
    EXPECT_FALSE(tutorial.IsShown() || tutorial.IsActive());
    EXPECT_EQ(Bar().GetCurrentGroup(), 3);
    EXPECT_FALSE(tutorial.Overlay().IsVisible());
    tutorial.Release();
}

struct LabelPrompt final : cMessagePrompt {
    std::int32_t Ask(std::u16string_view, std::int32_t) override { return 0; }
    bool Relabel() override
    {
        ++relabels;
        return true;
    }
    int relabels = 0;
};

TEST_F(LooseEndsTest, ALanguageChangeRelabelsTheMessageBoxAndSpacesTheBarsNewButtons)
{
    LabelPrompt prompt;
    manager->SetMessagePrompt(&prompt);
    // The bar takes the language's spacing from the start.
    EXPECT_EQ(Bar().GetLineSpacing(), -8);
    game->SetLanguage(3);
    ASSERT_TRUE(manager->ReloadLanguage());
    EXPECT_EQ(prompt.relabels, 1);
    EXPECT_EQ(Bar().GetLineSpacing(), -10);
    game->SetLanguage(2);
    ASSERT_TRUE(manager->ReloadLanguage());
    EXPECT_EQ(Bar().GetLineSpacing(), -8);
    manager->SetMessagePrompt(&answers);
    // The texts the box is built with exist in both languages.
    for (std::uint32_t id : {kTextMessageBoxTitle, kTextMessageBoxYes, kTextMessageBoxNo, kTextMessageBoxOk}) {
        for (std::uint32_t language : {2u, 3u}) {
            game->SetLanguage(language);
            ASSERT_TRUE(game->Init());
            ASSERT_NE(game->GetString(id), nullptr) << id;
            EXPECT_NE(std::u16string(game->GetString(id)), u"") << id;
        }
    }
    game->SetLanguage(2);
    ASSERT_TRUE(game->Init());
    EXPECT_EQ(std::u16string(game->GetString(kTextMessageBoxOk)), u"OK");
}

int g_recounts = 0;
bool CountRecount()
{
    ++g_recounts;
    return true;
}

TEST_F(LooseEndsTest, TheAlarmRefreshRecountsTheQuestsOnlyWhenAsked)
{
    cPlayer player(game);
    manager->SetPlayer(&player);
    manager->Factory().RegisterQuickDialog([]() { return new cQuickDialog; });
    ASSERT_TRUE(manager->OpenQuickDialog());
    cQuickDialog& bar = *manager->QuickDialog();
    manager->SetQuestRecount(&CountRecount);
    g_recounts = 0;
    ASSERT_TRUE(bar.RefreshAlarms(false));
    EXPECT_EQ(g_recounts, 0);
    ASSERT_TRUE(bar.RefreshAlarms(true));
    EXPECT_EQ(g_recounts, 1);
    manager->SetQuestRecount(nullptr);
    EXPECT_TRUE(bar.RefreshAlarms(true));
    manager->CloseQuickDialog();
    manager->SetPlayer(nullptr);
}

TEST_F(LooseEndsTest, TheErrorNoticeGivesARefusedEventStartsScreenBack)
{
    cPlayer player(game);
    cManagerEventView view(*manager);
    cClientEventManager events(view, view, *GetClientSocket(), *game);
    cPacketDispatch dispatch(player, *manager, &events);
    const cStdPacket notice(kPacketErrorNotice);

    // The screen's own hold for its start request: the refusal releases it.
    events.HoldForRequest();
    cStdPacket refused = notice;
    dispatch.OnPacket(refused);
    EXPECT_FALSE(events.IsHolding());
    EXPECT_EQ(answers.shown.size(), 1u) << "the notice is still told";

    // A hold the server's event set is the event's: a notice on the way
    // (a refused state report) leaves it.
    events.SetHolding(true);
    cStdPacket other = notice;
    dispatch.OnPacket(other);
    EXPECT_TRUE(events.IsHolding());

    // Once an event packet answered the request, the hold is the event's too.
    events.HoldForRequest();
    cStdPacket push(kPacketEventBreak);
    push.WriteU8(0).WriteU32(11);
    events.OnPacket(push);
    cStdPacket late = notice;
    dispatch.OnPacket(late);
    EXPECT_TRUE(events.IsHolding());
}

} // namespace
} // namespace Lumra::ScreenTest
