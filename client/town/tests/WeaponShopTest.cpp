#include "client/town/tests/WeaponShopFixture.h"

#include "client/social/Character.h"
#include "client/social/CharacterBody.h"
#include "client/social/ScrollDS.h"
#include "gamedata/messages/EventMessages.h"
#include "gamedata/PacketIds.h"
#include "ui/UIManager.h"

#include <algorithm>

namespace Lumra::WeaponShopTest {
namespace {

// Every menu button visible and enabled (or none, when hidden).
void ExpectMenu(cWeaponShop& shop, bool shown)
{
    ASSERT_EQ(shop.GetMenuButtonCount(), std::size_t(cWeaponShop::kButtonCount));
    for (std::size_t i = 0; i < shop.GetMenuButtonCount(); ++i) {
        EXPECT_EQ(shop.MenuButton(i).IsVisible(), shown) << i;
        EXPECT_EQ(shop.MenuButton(i).IsEnable(), shown) << i;
    }
}

TEST_F(WeaponShopRoadTest, EnteringGreetsAndStandsTheKeeperAndTheMenuColumn)
{
    EnterShop();
    ASSERT_FALSE(HasFatalFailure());
    cWeaponShop& shop = *Shop();
    EXPECT_EQ(shop.GetMode(), cWeaponShop::kModeMenu);
    EXPECT_EQ(KeeperLine(), T(cWeaponShop::kTextGreeting));
    ExpectMenu(shop, true);
    // The keeper at the left quarter, feet below the menu bar's strip.
    cCharacter* keeper = Portrait(cWeaponShop::kNpc);
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->IsVisible());
    EXPECT_EQ(keeper->GetX(), 1280 / 4 - keeper->GetWidth() / 2);
    EXPECT_EQ(keeper->GetY(), std::min(std::int32_t(manager->GetQuickBarHeight()) - keeper->GetHeight() + 1192, 328));
    // The column at the right edge, 14 px apart, the last at the bottom.
    for (std::size_t i = 0; i < shop.GetMenuButtonCount(); ++i) {
        const cButton& button = shop.MenuButton(i);
        const auto k = std::int32_t(shop.GetMenuButtonCount());
        EXPECT_EQ(button.GetX(), 1280 - std::int32_t(button.GetWidth()) - 16) << i;
        EXPECT_EQ(button.GetY(), 960 - (std::int32_t(button.GetHeight()) + 14) * (k - std::int32_t(i))) << i;
    }
    // The shop itself asks nothing of the server.
    Frames(5);
    EXPECT_TRUE(sent.empty() || CountSent(kPacketGetEventListReq) == 0);
}

TEST_F(WeaponShopRoadTest, TheDialogsAskTheAssistantsBodyAndRefuseToSellWhatSheWears)
{
    EnterShop();
    ASSERT_FALSE(HasFatalFailure());
    cWeaponShop& shop = *Shop();
    Click(shop.MenuButton(cWeaponShop::kButtonBuy));
    Frames(3);
    cCharacter* assistant = Portrait(cPlayer::kAssistantPortrait);
    ASSERT_NE(assistant, nullptr) << "the trade made her portrait";
    const cCharacterBody& body = assistant->Body();
    ASSERT_EQ(shop.Trade().GetAssistantBody(), &body);

    // The bag's first item she wears, as her body has it on.
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    cScrollDS& bag = shop.Trade().InventoryList();
    std::int32_t worn = -1;
    for (std::size_t i = 0; i < bag.Cells().size() && worn < 0; ++i) {
        const InvenSlot& slot = bag.Cells()[i].slot;
        CostumeItemInfo costume;
        if (slot.item_id != 0 && game->GetCostumeItemInfo(slot.item_id, costume) &&
            body.IsEquipped(costume.costume_attribute, slot.item_id, slot.slot_idx, slot.inven_idx)) {
            worn = std::int32_t(i);
        }
    }
    ASSERT_GE(worn, 0) << "a new assistant wears a costume from the bag";
    const cButton& control = *bag.Cells()[std::size_t(worn)].control;
    const std::int32_t x = bag.List().GetX() + control.GetX() + std::int32_t(control.GetWidth()) / 2;
    const std::int32_t y = bag.List().GetY() + control.GetY() + std::int32_t(control.GetHeight()) / 2;
    sent.clear();
    Frame({WindowEvent::Move(x, y)});
    Frame({WindowEvent::Down(0, x, y)});
    Frame({WindowEvent::Up(0, x, y)});
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(presenter.shown.back(), T(46));
    EXPECT_EQ(shop.Trade().GetMode(), cTradeDialog::kModeBrowse);
    Frames(3);
    EXPECT_EQ(CountSent(kPacketSellItemAcceptReq), 0u);
    Click(shop.Trade().CloseButton());
    Frames(2);

    Click(shop.MenuButton(cWeaponShop::kButtonEnhancement));
    Frames(3);
    EXPECT_EQ(shop.Enhancement().GetAssistantBody(), &body);
}

// Each activity opens from its button with the keeper's line, hides the menu,
// and closes back to the menu with the return line.
struct ActivityCase {
    std::size_t button;
    std::int32_t mode;
    std::uint32_t line;
};

class WeaponShopActivityTest : public WeaponShopRoadTest, public ::testing::WithParamInterface<ActivityCase> {};

TEST_P(WeaponShopActivityTest, OpensFromTheMenuAndClosesBackToIt)
{
    const ActivityCase c = GetParam();
    EnterShop();
    ASSERT_FALSE(HasFatalFailure());
    cWeaponShop& shop = *Shop();
    Click(shop.MenuButton(c.button));
    ASSERT_EQ(shop.GetMode(), c.mode);
    EXPECT_EQ(KeeperLine(), T(c.line));
    ExpectMenu(shop, false);
    Frames(3);
    switch (c.mode) {
    case cWeaponShop::kModeTrade:
        EXPECT_EQ(shop.Trade().IsShown(), 1);
        EXPECT_EQ(shop.Trade().IsActive(), 1);
        EXPECT_EQ(manager->GetReceiver().user, &shop.Trade());
        EXPECT_TRUE(shop.Trade().ShopList().IsVisible());
        EXPECT_FALSE(shop.Trade().ShopList().Cells().empty());
        Click(shop.Trade().CloseButton());
        break;
    case cWeaponShop::kModeMaking:
        EXPECT_TRUE(shop.Making().IsShown());
        EXPECT_TRUE(shop.Making().IsActive());
        EXPECT_EQ(shop.Making().GetKind(), cWeaponShop::kMakingKind);
        EXPECT_EQ(manager->GetReceiver().user, &shop.Making());
        ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyClose);
        break;
    case cWeaponShop::kModeEnhancement:
        EXPECT_TRUE(shop.Enhancement().IsShown());
        EXPECT_TRUE(shop.Enhancement().IsActive());
        EXPECT_TRUE(shop.Enhancement().InventoryList().IsVisible());
        EXPECT_EQ(manager->GetReceiver().user, &shop.Enhancement());
        Click(shop.Enhancement().CancelButton());
        break;
    default:
        FAIL();
    }
    Frames(2);
    EXPECT_EQ(shop.GetMode(), cWeaponShop::kModeMenu);
    EXPECT_EQ(KeeperLine(), T(cWeaponShop::kTextMenu));
    ExpectMenu(shop, true);
    EXPECT_FALSE(shop.Trade().IsShown());
    EXPECT_FALSE(shop.Making().IsShown());
    EXPECT_FALSE(shop.Enhancement().IsShown());
    EXPECT_FALSE(shop.Trade().ShopList().IsVisible());
    EXPECT_FALSE(shop.Enhancement().InventoryList().IsVisible());
    // The smithy takes the receiver pair back from the closed dialog: a late
    // reply meant for the dialog is ignored.
    EXPECT_EQ(manager->GetReceiver().user, static_cast<void*>(static_cast<cShopState*>(&shop)));
    EXPECT_EQ(manager->GetReceiver().callback, &cShopState::IgnorePacket);
}

INSTANTIATE_TEST_SUITE_P(
    Activities, WeaponShopActivityTest,
    ::testing::Values(ActivityCase{cWeaponShop::kButtonBuy, cWeaponShop::kModeTrade, cWeaponShop::kTextTrade},
                      ActivityCase{cWeaponShop::kButtonMaking, cWeaponShop::kModeMaking, cWeaponShop::kTextMaking},
                      ActivityCase{cWeaponShop::kButtonEnhancement, cWeaponShop::kModeEnhancement,
                                   cWeaponShop::kTextEnhancement}));

TEST_F(WeaponShopRoadTest, TalkListsTheKeepersEventsAndPlaysTheChosenOne)
{
    EnterShop();
    ASSERT_FALSE(HasFatalFailure());
    cWeaponShop& shop = *Shop();
    cTalkMode& mode = shop.Talk();
    Click(shop.MenuButton(cWeaponShop::kButtonTalk));
    ASSERT_EQ(shop.GetMode(), cWeaponShop::kModeTalk);
    ExpectMenu(shop, false);
    EXPECT_TRUE(mode.IsShown());
    EXPECT_TRUE(mode.IsActive());
    EXPECT_FALSE(mode.Closed());
    EXPECT_EQ(manager->GetReceiver().user, &mode);
    ASSERT_EQ(CountSent(kPacketGetEventListReq), 1u);
    EXPECT_EQ(LastSent<Msg::GetEventListReq>().town_character_id, cWeaponShop::kNpc);

    // The keeper's one talk event, as a button with the talk icon and its name.
    AwaitList();
    ASSERT_EQ(mode.Events().size(), 1u);
    EXPECT_EQ(mode.Events()[0].event_id, kTalkEvent);
    ASSERT_EQ(mode.GetButtonCount(), 1u);
    EXPECT_EQ(std::u16string(mode.ButtonIcon(0)), cTalkMode::kTalkIcon);
    EXPECT_EQ(mode.ButtonName(0), T(kEventName));
    EXPECT_TRUE(mode.Window().IsVisible());
    EXPECT_TRUE(mode.ListBox().IsVisible());
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cTalkMode::kBarGroup);
    // Listed, but waiting to be started.
    ASSERT_NE(events->FindEvent(kTalkEvent), nullptr);
    EXPECT_FALSE(events->FindEvent(kTalkEvent)->IsRunning());

    ClickEvent(0);
    ASSERT_EQ(CountSent(kPacketEventStartReq), 1u);
    EXPECT_EQ(LastSent<Msg::EventStartReq>().event_id, kTalkEvent);
    EXPECT_EQ(mode.GetSelectedIndex(), 0u);

    // The lines play on the portraits: only the speaker shows, the talk bar
    // carries the line, and the shop draws nothing of its own meanwhile.
    const std::uint32_t speakers[] = {kSpeakerA, kSpeakerB, kSpeakerA};
    for (int line = 0; line < 3; ++line) {
        for (int i = 0; i < 20 && !(Portrait(speakers[line]) != nullptr &&
                                    Portrait(speakers[line])->TalkBar().GetWrappedText() == T(kLineTexts[line]));
             ++i) {
            Frame();
        }
        cCharacter* speaker = Portrait(speakers[line]);
        ASSERT_NE(speaker, nullptr) << line;
        ASSERT_EQ(speaker->TalkBar().GetWrappedText(), T(kLineTexts[line])) << line;
        EXPECT_TRUE(speaker->IsVisible());
        EXPECT_EQ(speaker->GetEmotionId(), line + 1);
        EXPECT_FALSE(Portrait(cWeaponShop::kNpc)->IsVisible());
        EXPECT_TRUE(IsTalkShowing());
        // Drawn: the background and the portraits, no panel, no menu.
        std::vector<cUIManager::QueueEntry> queued;
        cSingleTone<cUIManager>::GetInstance()->SwapQueue(queued);
        ASSERT_TRUE(manager->Render());
        const auto& queue = cSingleTone<cUIManager>::GetInstance()->Queue();
        const auto isQueued = [&](const void* box) {
            return std::any_of(queue.begin(), queue.end(), [&](const auto& e) { return e.box == box; });
        };
        EXPECT_TRUE(isQueued(&shop.Background()));
        EXPECT_FALSE(isQueued(&mode.Window()));
        EXPECT_FALSE(isQueued(&shop.MenuButton(0)));
        cSingleTone<cUIManager>::GetInstance()->SwapQueue(queued);
        // Clicks anywhere: complete the typing, then move on.
        ClickAt(640, 200);
        ClickAt(640, 200);
        EXPECT_EQ(shop.GetMode(), cWeaponShop::kModeTalk) << "the clicks reached the shop";
    }
    for (int i = 0; i < 20 && IsTalkShowing(); ++i) {
        Frame();
    }
    EXPECT_FALSE(IsTalkShowing());
    EXPECT_GE(CountSent(kPacketEventTalkReq), 1u);
    // The keeper is back; the speakers that were not shown before are hidden.
    EXPECT_TRUE(Portrait(cWeaponShop::kNpc)->IsVisible());
    EXPECT_FALSE(Portrait(kSpeakerB)->IsVisible());
    // The list is asked for again after the start.
    EXPECT_GE(CountSent(kPacketGetEventListReq), 2u);
    AwaitList();

    // Back on the main bar closes the panel and returns to the menu.
    CloseTalk(mode);
    EXPECT_TRUE(mode.Closed());
    EXPECT_EQ(shop.GetMode(), cWeaponShop::kModeMenu);
    EXPECT_EQ(KeeperLine(), T(cWeaponShop::kTextMenu));
    ExpectMenu(shop, true);
}

TEST_F(WeaponShopRoadTest, TalkPanelWaitsForItsListAndShowsAServerFailure)
{
    EnterShop();
    ASSERT_FALSE(HasFatalFailure());
    cTalkMode& mode = Shop()->Talk();
    // Opened by hand, so that the reply can be written here instead.
    ASSERT_TRUE(mode.Open(cWeaponShop::kNpc));
    ASSERT_EQ(mode.GetMode(), cTalkMode::kModeWaitList);
    EXPECT_TRUE(mode.IsWaiting());
    EXPECT_FALSE(mode.Update());

    // Failure 13: the message box tells it, the list empties, the panel idles.
    cStdPacket failure(kPacketGetEventListAns);
    Msg::ReplyHead{0, 13}.Write(failure);
    cTalkMode::OnPacket(failure, &mode);
    EXPECT_FALSE(mode.IsWaiting());
    EXPECT_EQ(mode.GetErrorCode(), 13u);
    EXPECT_TRUE(mode.Update());
    EXPECT_EQ(mode.GetMode(), cTalkMode::kModeIdle);
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(presenter.shown.back(), T(11));
    EXPECT_TRUE(mode.Events().empty());

    // Another code leaves it waiting in mode 1 without a word.
    presenter.shown.clear();
    ASSERT_TRUE(mode.SetMode(cTalkMode::kModeWaitList));
    cStdPacket other(kPacketGetEventListAns);
    Msg::ReplyHead{0, 4}.Write(other);
    cTalkMode::OnPacket(other, &mode);
    EXPECT_TRUE(mode.Update());
    EXPECT_EQ(mode.GetMode(), cTalkMode::kModeWaitList);
    EXPECT_TRUE(presenter.shown.empty());

    // An empty list shows the empty panel; a body cut short lists nothing.
    cStdPacket empty(kPacketGetEventListAns);
    Msg::ReplyHead{}.Write(empty);
    empty.WriteU32(0);
    cTalkMode::OnPacket(empty, &mode);
    EXPECT_TRUE(mode.Update());
    EXPECT_EQ(mode.GetMode(), cTalkMode::kModeList);
    EXPECT_EQ(mode.GetButtonCount(), 0u);
    EXPECT_TRUE(mode.Window().IsVisible());
    cStdPacket cut(kPacketGetEventListAns);
    Msg::ReplyHead{}.Write(cut);
    cut.WriteU32(3);
    cTalkMode::OnPacket(cut, &mode);
    EXPECT_TRUE(mode.Events().empty());
    // Other replies are not the panel's.
    cStdPacket stray(kPacketEventStartReq);
    cTalkMode::OnPacket(stray, &mode);
}

TEST_F(WeaponShopRoadTest, LeavingGoesBackThroughTheHistoryAndDropsTheKeeper)
{
    EnterShop();
    ASSERT_FALSE(HasFatalFailure());
    Click(Shop()->MenuButton(cWeaponShop::kButtonExit));
    ExpectLeftFor(cWeaponShop::kNpc);
}

} // namespace
} // namespace Lumra::WeaponShopTest
