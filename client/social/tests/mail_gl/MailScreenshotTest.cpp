// The mail box with mails of every state and the gift dialog, drawn by the GL
// renderer off-screen in English and Japanese and written to PNG beside the
// game directory for looking at.

#include "client/social/tests/mail/MailFixture.h"

#include "client/social/tests/SocialShotFixture.h"
#include "client/testkit/gl/StandRowChecks.h"
#include "ui/TextFit.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "client/testkit/gl/LanguageName.h"

#include <gtest/gtest.h>

namespace Lumra::MailTest {
namespace {

using MailScreenshotTest = TestKit::SocialShotTest<MailRoadTest>;

TEST_P(MailScreenshotTest, MailBoxAndGiftDialog)
{
    // Without the assistant's costumes the goods head the bag.
    Exec("delete from costume_equip_info" + Key());
    Exec("delete from item_slot" + Key() + " and id between 14 and 17");
    Exec("delete from generated_item" + Key() + " and item_id between 14 and 17");
    EnterWithReward();
    Exec("insert into pc_info (user_id, server_num, char_slot_num, char_name, gold) values (" +
         std::to_string(account) + ", 0, 1, 'Moss', 0)");
    // A gift from another keeper, an expired one and a received one.
    Mail(1500, 173, 2, 1);
    Mail(0, 209, 3, 1);
    Exec("update mailbox set date_of_shipment = datetime('now', 'localtime', '-8 days') where gold = 0 and "
         "to_user_id = " +
         std::to_string(account));
    Mail(40, 0, 0, 1);
    Exec("update mailbox set receipt = 1 where gold = 40");
    cMailBox& box = OpenMailBox();
    ASSERT_EQ(box.Mails().size(), 4u);
    Shoot("mail_box");
    // The received and expired mails' faded status faces, the blue face of
    // the mail to receive and the gold compose button: each text reads by
    // its ink alone, outline or not.
    const struct {
        const char* what;
        UIBounds area;
    } readRows[] = {{"received", {750, 278, 915, 322}},
                    {"expired", {750, 391, 915, 435}},
                    {"to receive", {750, 504, 915, 548}},
                    {"expired, by the server", {750, 617, 915, 661}},
                    {"compose", box.ComposeButton().GetBounds()}};
    for (const auto& [what, area] : readRows) {
        EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, area), 4.5) << what;
    }

    SetGold(2400, 2400);
    ClickButton(box.ComposeButton());
    Frame();
    cGiftDialog& gift = box.Gift();
    ASSERT_EQ(gift.GetMode(), cGiftDialog::kModeCompose);
    Type(gift.RecipientEdit(), u"Moss");
    Type(gift.GoldEdit(), u"300");
    ClickButton(gift.Button(cGiftDialog::kItemButton));
    ASSERT_EQ(gift.GetMode(), cGiftDialog::kModePick);
    Shoot("gift_pick");
    TestKit::ExpectStandRowsRead(gift.Inventory(), lastTexts, lastShot, TestKit::kShotWidth, "gift_pick", false);
    const StandCell* cell = nullptr;
    for (const StandCell& c : gift.Inventory().Cells()) {
        if (c.control != nullptr && c.slot.item_id != 0 && cell == nullptr) {
            cell = &c;
        }
    }
    ASSERT_NE(cell, nullptr);
    Frame();
    const cScrollList& list = gift.Inventory().List();
    ClickAt(list.GetX() + cell->control->GetX() + std::int32_t(cell->control->GetWidth()) / 2,
            list.GetY() + cell->control->GetY() + std::int32_t(cell->control->GetHeight()) / 2);
    ASSERT_EQ(gift.GetMode(), cGiftDialog::kModeCount);
    Shoot("gift_count");
    ClickButton(gift.Button(cGiftDialog::kCountOk));
    ASSERT_EQ(gift.GetMode(), cGiftDialog::kModeCompose);
    Shoot("gift_dialog");
    // "Attach" stands clear of its button's rounded ends.
    cButton& attach = gift.Button(cGiftDialog::kItemButton);
    EXPECT_LE(attach.MeasureText(cSingleTone<cGameManager>::GetInstance()->GetString(1590)), CaptionRoom(attach));
    // An emoji typed after the name: the line under the field says why it stays out.
    Type(gift.RecipientEdit(), u"\U0001F409");
    EXPECT_TRUE(gift.FieldNote().Label().IsVisible());
    Shoot("gift_recipient_refused");
}

INSTANTIATE_TEST_SUITE_P(Languages, MailScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::MailTest
