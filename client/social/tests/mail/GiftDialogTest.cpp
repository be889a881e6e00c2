#include "client/social/tests/mail/MailFixture.h"
#include "client/core/ScreenKit.h"
#include "platform/KeyCodes.h"
#include "platform/WindowInput.h"

#include "framework/Text.h"
#include "gamedata/messages/MailMessages.h"

namespace Lumra::MailTest {
namespace {

std::u16string TextOf(std::uint32_t id)
{
    const char16_t* text = Text(id);
    return text != nullptr ? text : u"";
}

// The gift dialog of the mail box, composing to "Moss", a keeper of another
// account on the same server.
class GiftRoadTest : public MailRoadTest {
protected:
    void SetUp() override
    {
        MailRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        if (!keepCostumes) {
            // The assistant's four costumes head the bag; the goods come first without them.
            Exec("delete from costume_equip_info" + Key());
            Exec("delete from item_slot" + Key() + " and id between 14 and 17");
            Exec("delete from generated_item" + Key() + " and item_id between 14 and 17");
        }
        EnterGame();
        Exec("insert into pc_info (user_id, server_num, char_slot_num, char_name, gold) values (999, 0, 0, 'Moss', 0)");
        SetGold(1000, 1000);
        cMailBox& box = OpenMailBox();
        ASSERT_EQ(box.GetMode(), cMailBox::kModeRows);
        ASSERT_TRUE(box.ComposeButton().IsVisible());
        ClickButton(box.ComposeButton());
        Frame();
        ASSERT_EQ(box.GetMode(), cMailBox::kModeCompose);
        gift = &box.Gift();
        ASSERT_EQ(gift->GetMode(), cGiftDialog::kModeCompose);
        presenter.shown.clear();
    }

    // The first bag stack holding at least `count`, among the rows the bag
    // shows without scrolling.
    InvenSlot StackOf(std::uint16_t count) const
    {
        int row = 0;
        for (const InvenSlot& slot : player.GetPlayerInfo().inventory) {
            if (slot.item_id == 0) {
                continue;
            }
            if (slot.count >= count) {
                return slot;
            }
            if (++row == 4) {
                break;
            }
        }
        ADD_FAILURE() << "no stack of " << count;
        return {};
    }

    // Picks the stack at that place and opens its count popup.
    void Pick(const InvenSlot& stack)
    {
        ClickButton(gift->Button(cGiftDialog::kItemButton));
        ASSERT_EQ(gift->GetMode(), cGiftDialog::kModePick);
        Frame();
        for (const StandCell& cell : gift->Inventory().Cells()) {
            if (cell.control != nullptr && cell.slot.slot_idx == stack.slot_idx &&
                cell.slot.inven_idx == stack.inven_idx) {
                // The bag's rows lie in its list window, unscrolled.
                const cScrollList& list = gift->Inventory().List();
                ClickAt(list.GetX() + cell.control->GetX() + std::int32_t(cell.control->GetWidth()) / 2,
                        list.GetY() + cell.control->GetY() + std::int32_t(cell.control->GetHeight()) / 2);
                ASSERT_EQ(gift->GetMode(), cGiftDialog::kModeCount);
                return;
            }
        }
        FAIL() << "the stand shows no cell for the stack";
    }

    void Send()
    {
        ClickButton(gift->Button(cGiftDialog::kSendButton));
        Settle();
    }

    long long MailsTo(std::uint32_t userId) { return Count("mailbox where to_user_id = " + std::to_string(userId)); }

    cGiftDialog* gift = nullptr;
    bool keepCostumes = false;
};

// The gift dialog with the game's keyboard: Tab between its two fields,
// Enter sends.
class GiftKeysTest : public QuestTest::KeyedRoad<GiftRoadTest> {};

TEST_F(GiftKeysTest, TabMovesBetweenTheFieldsShiftTabBackAndEnterSendsAsSendDoes)
{
    Type(gift->RecipientEdit(), u"Moss");
    ASSERT_TRUE(gift->RecipientEdit().IsSelected());
    Tap(kKeyTab);
    EXPECT_TRUE(gift->GoldEdit().IsSelected());
    EXPECT_FALSE(gift->RecipientEdit().IsSelected());
    Frame({WindowEvent::Text(u"250")});
    EXPECT_EQ(std::u16string(gift->GoldEdit().GetText()), u"250");
    EXPECT_EQ(std::u16string(gift->RecipientEdit().GetText()), u"Moss");
    // Round the end, and back with Shift.
    Tap(kKeyTab);
    EXPECT_TRUE(gift->RecipientEdit().IsSelected());
    Frame({WindowEvent::KeyDown(kKeyLShift)});
    Tap(kKeyTab);
    Frame({WindowEvent::KeyUp(kKeyLShift)});
    EXPECT_TRUE(gift->GoldEdit().IsSelected());
    EXPECT_FALSE(gift->RecipientEdit().IsSelected());
    EXPECT_EQ(CountSent(kPacketSendMailReq), 0u);

    Tap(kKeyReturn);
    Settle();
    ASSERT_EQ(CountSent(kPacketSendMailReq), 1u);
    EXPECT_EQ(LastSent<Msg::SendMailReq>().receiver, u"Moss");
    EXPECT_EQ(LastSent<Msg::SendMailReq>().gold, 250);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], TextOf(48));
    // An empty compose: Enter refuses as Send does, nothing sent.
    presenter.shown.clear();
    Tap(kKeyNumpadEnter);
    EXPECT_EQ(presenter.shown, std::vector<std::u16string>{TextOf(49)});
    EXPECT_EQ(CountSent(kPacketSendMailReq), 1u);
}

// The recipient has the focus as the dialog opens: typing goes there with
// no click, on every compose.
TEST_F(GiftKeysTest, TheRecipientHasTheFocusWhenTheDialogOpens)
{
    for (int compose = 0; compose < 2; ++compose) {
        SCOPED_TRACE(compose == 0 ? "first compose" : "again after the gold had it");
        EXPECT_TRUE(gift->RecipientEdit().IsSelected());
        EXPECT_FALSE(gift->GoldEdit().IsSelected());
        Frame({WindowEvent::Text(u"Moss")});
        EXPECT_EQ(std::u16string(gift->RecipientEdit().GetText()), u"Moss");
        EXPECT_EQ(std::u16string(gift->GoldEdit().GetText()), u"");
        Tap(kKeyTab);
        ASSERT_TRUE(gift->GoldEdit().IsSelected());
        cMailBox& box = *Box();
        ClickButton(gift->Button(cGiftDialog::kCancelButton));
        Frame();
        ASSERT_EQ(box.GetMode(), cMailBox::kModeRows);
        ClickButton(box.ComposeButton());
        Frame();
        ASSERT_EQ(gift->GetMode(), cGiftDialog::kModeCompose);
    }
}

// Compose shows the dialog and gives it the input; Cancel closes and hides
// it, and the mail rows are back under the player's clicks.
TEST_F(GiftRoadTest, CancelClosesAndHidesTheDialog)
{
    cMailBox& box = *Box();
    EXPECT_TRUE(gift->IsShown() && gift->IsActive());
    EXPECT_FALSE(gift->Closed());

    ClickButton(gift->Button(cGiftDialog::kCancelButton));
    Frame();
    EXPECT_TRUE(gift->Closed());
    EXPECT_FALSE(gift->IsShown() || gift->IsActive());
    EXPECT_EQ(box.GetMode(), cMailBox::kModeRows);
    EXPECT_TRUE(box.ComposeButton().IsVisible());
    EXPECT_TRUE(box.IsShown() && box.IsActive());
    EXPECT_FALSE(box.Closed());
    EXPECT_EQ(CountSent(kPacketSendMailReq), 0u);
}

class WornGiftTest : public GiftRoadTest {
protected:
    WornGiftTest() { keepCostumes = true; }
};

// Gold and part of one stack reach the recipient's mailbox; the sender's
// bag and gold follow the server's answer; a fresh compose follows.
TEST_F(GiftRoadTest, SendsGoldAndOneStack)
{
    const InvenSlot stack = StackOf(2);
    Type(gift->RecipientEdit(), u"Moss");
    Type(gift->GoldEdit(), u"250");
    Pick(stack);
    EXPECT_EQ(gift->CountSpinner().GetValue(), 1);
    ClickButton(gift->CountSpinner().IncreaseButton());
    EXPECT_EQ(gift->CountSpinner().GetValue(), 2);
    ClickButton(gift->Button(cGiftDialog::kCountOk));
    ASSERT_EQ(gift->GetMode(), cGiftDialog::kModeCompose);
    ASSERT_EQ(gift->ChosenItems().size(), 1u);
    EXPECT_EQ(gift->ChosenItems()[0].count, 2);
    // The name steps down to fit beside the count rather than being cut.
    ItemInfo info;
    ASSERT_TRUE(Game().GetItemInfo(stack.item_id, info, false));
    EXPECT_EQ(gift->ItemText(), std::u16string(info.name) + u" x2");

    const std::uint32_t held = HeldCount(stack.item_id);
    Send();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], TextOf(48));
    const Msg::SendMailReq sent = LastSent<Msg::SendMailReq>();
    EXPECT_EQ(sent.receiver, u"Moss");
    EXPECT_EQ(sent.gold, 250);
    ASSERT_EQ(sent.items.size(), 1u);
    EXPECT_EQ(sent.items[0].count, 2);
    EXPECT_EQ(player.GetPlayerInfo().gold, 750);
    EXPECT_EQ(HeldCount(stack.item_id), held - 2);
    EXPECT_EQ(DbGold(), 750);
    EXPECT_EQ(DbItemCount(stack.item_id), held - 2);
    ASSERT_EQ(MailsTo(999), 1);
    EXPECT_EQ(Scalar("select gold from mailbox where to_user_id = 999"), "250");
    EXPECT_EQ(Count("mailbox_item where mailbox_id = (select id from mailbox where to_user_id = 999)"), 2);
    // A fresh compose.
    EXPECT_EQ(gift->GetMode(), cGiftDialog::kModeCompose);
    EXPECT_EQ(std::u16string(gift->RecipientEdit().GetText()), u"");
    EXPECT_TRUE(gift->ChosenItems().empty());
    // Cancel returns to the list.
    ClickButton(gift->Button(cGiftDialog::kCancelButton));
    Frame();
    EXPECT_EQ(Box()->GetMode(), cMailBox::kModeRows);
    EXPECT_TRUE(Box()->List().IsVisible());
}

// What the player can see is refused before anything is sent.
TEST_F(GiftRoadTest, ClientChecksRefuseBeforeSending)
{
    std::u16string tooLong = TextOf(1595);
    tooLong.replace(tooLong.find(u"%d"), 2, u"16");
    struct Case {
        std::u16string recipient;
        std::u16string gold;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"", u"10", TextOf(49)},    {u"ABCDEFGHIJKLMNOPQ", u"10", tooLong}, {u"Moss", u"", TextOf(50)},
        {u"Moss", u"0", TextOf(50)}, {u"Ember", u"10", TextOf(52)},
    };
    const std::size_t before = CountSent(kPacketSendMailReq);
    for (const Case& c : cases) {
        presenter.shown.clear();
        gift->RecipientEdit().ClearText();
        gift->RecipientEdit().InsertText(c.recipient);
        gift->GoldEdit().ClearText();
        gift->GoldEdit().InsertText(c.gold);
        Send();
        ASSERT_EQ(presenter.shown.size(), 1u) << ToUtf8(c.recipient);
        EXPECT_EQ(presenter.shown[0], c.expected) << ToUtf8(c.recipient);
        EXPECT_EQ(gift->GetMode(), cGiftDialog::kModeCompose);
    }
    // Gold typed while it was held, then spent elsewhere.
    presenter.shown.clear();
    gift->RecipientEdit().ClearText();
    gift->RecipientEdit().InsertText(u"Moss");
    Type(gift->GoldEdit(), u"600");
    SetGold(400, 400);
    Send();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], TextOf(51));
    EXPECT_EQ(CountSent(kPacketSendMailReq), before);

    // Sixteen characters pass the length check; the server knows no such keeper.
    presenter.shown.clear();
    gift->RecipientEdit().ClearText();
    gift->RecipientEdit().InsertText(u"ABCDEFGHIJKLMNOP");
    gift->GoldEdit().ClearText();
    gift->GoldEdit().InsertText(u"10");
    Send();
    EXPECT_EQ(CountSent(kPacketSendMailReq), before + 1);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], TextOf(1));
    EXPECT_EQ(gift->GetMode(), cGiftDialog::kModeCompose);
    EXPECT_EQ(player.GetPlayerInfo().gold, 400);
}

// Typed gold above what the keeper holds is clamped in the field; only the
// item, no gold, is allowed too.
TEST_F(GiftRoadTest, GoldIsClampedAndAnItemAloneIsEnough)
{
    SetGold(300, 300);
    Type(gift->GoldEdit(), u"500");
    EXPECT_EQ(std::u16string(gift->GoldEdit().GetText()), u"300");
    EXPECT_EQ(gift->GoldValue(), 300);
    gift->GoldEdit().ClearText();

    const InvenSlot stack = StackOf(1);
    Type(gift->RecipientEdit(), u"Moss");
    Pick(stack);
    ClickButton(gift->Button(cGiftDialog::kCountOk));
    Send();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], TextOf(48));
    EXPECT_EQ(LastSent<Msg::SendMailReq>().gold, 0);
    EXPECT_EQ(player.GetPlayerInfo().gold, 300);
    EXPECT_EQ(MailsTo(999), 1);
}

// The server refuses more gold than the keeper holds and a count above the stack:
// the refusal text, nothing moves, and the dialog composes again.
TEST_F(GiftRoadTest, ServerRefusesGoldAndCountItDoesNotHold)
{
    // The client believes in more gold than the server holds.
    SetGold(1000, 100);
    Type(gift->RecipientEdit(), u"Moss");
    Type(gift->GoldEdit(), u"500");
    Send();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], TextOf(7));
    EXPECT_EQ(gift->GetResult(), 11);
    EXPECT_EQ(gift->GetMode(), cGiftDialog::kModeCompose);
    EXPECT_EQ(DbGold(), 100);
    EXPECT_EQ(MailsTo(999), 0);

    // A stack the client counts larger than the server does.
    SetGold(100, 100);
    const InvenSlot stack = StackOf(1);
    PlayerInfo info = player.GetPlayerInfo();
    for (InvenSlot& slot : info.inventory) {
        if (slot.slot_idx == stack.slot_idx && slot.inven_idx == stack.inven_idx) {
            slot.count = std::uint16_t(stack.count + 5);
        }
    }
    player.ApplyPlayerInfo(info);
    gift->GoldEdit().ClearText();
    Pick(stack);
    gift->CountSpinner().SetValue(stack.count + 5);
    ClickButton(gift->Button(cGiftDialog::kCountOk));
    ASSERT_EQ(gift->ChosenItems().size(), 1u);
    EXPECT_EQ(gift->ChosenItems()[0].count, stack.count + 5);
    presenter.shown.clear();
    Send();
    // The server calls a count above the stack a processing failure.
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], TextOf(11));
    EXPECT_EQ(gift->GetMode(), cGiftDialog::kModeCompose);
    EXPECT_EQ(DbItemCount(stack.item_id), HeldCount(stack.item_id) - 5);
    EXPECT_EQ(MailsTo(999), 0);
}

// A stack of n offers the counts 1 to n; a press beside the bag goes back to
// composing; a second pick replaces the first.
TEST_F(GiftRoadTest, PickingAndCounting)
{
    const InvenSlot stack = StackOf(2);
    Pick(stack);
    EXPECT_EQ(gift->CountSpinner().GetValue(), 1);
    gift->CountSpinner().SetValue(stack.count + 3);
    EXPECT_EQ(gift->CountSpinner().GetValue(), stack.count);
    gift->CountSpinner().SetValue(0);
    EXPECT_EQ(gift->CountSpinner().GetValue(), 1);
    EXPECT_TRUE(gift->CountPopup().IsVisible());
    EXPECT_TRUE(gift->DimBox().IsVisible());
    // Cancel goes back to the bag.
    ClickButton(gift->Button(cGiftDialog::kCountCancel));
    EXPECT_EQ(gift->GetMode(), cGiftDialog::kModePick);
    EXPECT_TRUE(gift->Inventory().IsVisible());
    ClickAt(4, 900);
    EXPECT_EQ(gift->GetMode(), cGiftDialog::kModeCompose);
    EXPECT_FALSE(gift->Inventory().IsVisible());
    EXPECT_TRUE(gift->ChosenItems().empty());

    Pick(stack);
    ClickButton(gift->Button(cGiftDialog::kCountOk));
    ASSERT_EQ(gift->ChosenItems().size(), 1u);
    InvenSlot other{};
    int row = 0;
    for (const InvenSlot& slot : player.GetPlayerInfo().inventory) {
        if (slot.item_id != 0 && row++ < 4 && (slot.slot_idx != stack.slot_idx || slot.inven_idx != stack.inven_idx)) {
            other = slot;
            break;
        }
    }
    ASSERT_NE(other.item_id, 0u);
    Pick(other);
    ClickButton(gift->Button(cGiftDialog::kCountOk));
    ASSERT_EQ(gift->ChosenItems().size(), 1u);
    EXPECT_EQ(gift->ChosenItems()[0].inven_idx, other.inven_idx);
    EXPECT_EQ(gift->ChosenItems()[0].slot_idx, other.slot_idx);
}

// A costume the assistant wears cannot be picked: the worn text, and the
// bag stays open.
TEST_F(WornGiftTest, WornCostumeCannotBePicked)
{
    const InvenSlot costume = player.GetPlayerInfo().inventory.front();
    ASSERT_EQ(costume.item_id, 14u);
    ClickButton(gift->Button(cGiftDialog::kItemButton));
    Frame();
    const StandCell& cell = gift->Inventory().Cells().front();
    ASSERT_EQ(cell.slot.item_id, 14u);
    const cScrollList& list = gift->Inventory().List();
    ClickAt(list.GetX() + cell.control->GetX() + std::int32_t(cell.control->GetWidth()) / 2,
            list.GetY() + cell.control->GetY() + std::int32_t(cell.control->GetHeight()) / 2);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], TextOf(47));
    EXPECT_EQ(gift->GetMode(), cGiftDialog::kModePick);
    EXPECT_FALSE(gift->CountPopup().IsVisible());
}

} // namespace
} // namespace Lumra::MailTest
