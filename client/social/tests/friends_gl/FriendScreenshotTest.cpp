// The friend list and the profiles drawn by the GL renderer off-screen in
// English and Japanese, written to PNG beside the game directory for looking at.

#include "client/social/tests/friends/FriendFixture.h"
#include "client/pets/Pet.h"
#include "client/social/CashShopDialog.h"
#include "client/social/InventoryView.h"
#include "client/social/Character.h"
#include "client/social/CharacterBody.h"
#include "ui/AlarmButton.h"
#include "graphics/SkelAnimSkin.h"

#include "client/social/tests/SocialShotFixture.h"
#include "client/testkit/ReferenceThumbnail.h"
#include "ui/TextFit.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "client/testkit/gl/LanguageName.h"

#include <gtest/gtest.h>

namespace Lumra::FriendTest {
namespace {

// The notice of an empty list: present, its text fitting its box, drawn inside
// the list's bounds and lit in the picture.
void ExpectNoticeInside(const std::vector<std::uint32_t>& shot, cStaticText* notice, std::int32_t x, std::int32_t y,
                        std::int32_t w, std::int32_t h, std::u16string_view text)
{
    ASSERT_NE(notice, nullptr);
    const std::int32_t nw = std::int32_t(notice->GetWidth()), nh = std::int32_t(notice->GetHeight());
    EXPECT_GE(notice->GetX(), x);
    EXPECT_GE(notice->GetY(), y);
    EXPECT_LE(notice->GetX() + nw, x + w);
    EXPECT_LE(notice->GetY() + nh, y + h);
    EXPECT_LE(notice->MeasureText(text), nw);
    EXPECT_GT(TestKit::Lit(shot, notice->GetX(), notice->GetY(), nw, nh), std::size_t(60));
}

// The picture against its committed reference, in the test's language.
void ExpectLikeReference(const std::vector<std::uint32_t>& shot, const std::string& name, int language)
{
    TestKit::ExpectLikeReference(shot, TestKit::kShotWidth, TestKit::kShotHeight,
                                 "client/social/tests/reference/" + name + (language == 3 ? "_ja" : "_en") + ".txt");
}

// Each tab's caption, the selected one's on gold and the others' on brown,
// reads on its own tab by its ink alone.
void ExpectTabsRead(const std::vector<TestKit::TextReading>& texts, std::initializer_list<cRadioBox*> tabs,
                    const std::string& shot)
{
    for (cRadioBox* tab : tabs) {
        EXPECT_GE(TestKit::LowestContrastWithin(texts, tab->GetBounds()), 4.5)
            << shot << ": the tab at " << tab->GetX() << (tab->IsSelected() ? ", selected" : "");
    }
}

using FriendScreenshotTest = TestKit::SocialShotTest<FriendRoadTest>;

TEST_P(FriendScreenshotTest, FriendListAndProfiles)
{
    // Bea is a friend; Cato waits for an answer.
    const std::uint32_t cato = MakeKeeper(u"cato", u"Cato");
    LogIn(u"wren");
    FriendInfo r = Relation(account, bea);
    ASSERT_TRUE(DB::SetInviteFriend(r));
    ASSERT_TRUE(DB::SetFriends(Relation(bea, account)));
    InviteInDb(cato, account);
    Exec("update pc_info set self_introduction = 'Hatchlings welcome!' where user_id = " + std::to_string(bea));
    OpenFriends();
    cFriendDialog& dialog = *Dialog();
    ASSERT_EQ(dialog.Rows(0).size(), 1u);
    Frames(2);
    Shoot("friend_list");
    ExpectTabsRead(lastTexts, {&dialog.Tab(0), &dialog.Tab(1), &dialog.Tab(2)}, "friend_list");
    // "My Profile" stands clear of its button's rounded ends.
    cButton& profile = dialog.ProfileButton();
    EXPECT_LE(profile.MeasureText(cSingleTone<cGameManager>::GetInstance()->GetString(1919)), CaptionRoom(profile));
    ChooseTab(1);
    Shoot("friend_requests");
    ExpectTabsRead(lastTexts, {&dialog.Tab(0), &dialog.Tab(1), &dialog.Tab(2)}, "friend_requests");
    ChooseTab(2);
    Shoot("friend_invite");

    // Bea's profile.
    ChooseTab(0);
    ClickFirstName(0);
    ASSERT_EQ(dialog.GetMode(), cFriendDialog::kProfile);
    Frames(3);
    // Bea's first dragon leads her deck.
    EXPECT_EQ(dialog.Profile().Record().has_leader, 1);
    ASSERT_NE(dialog.Profile().Pet(), nullptr);
    EXPECT_TRUE(dialog.Profile().Pet()->Skin().IsVisible());
    Shoot("friend_profile");

    // The own profile with its introduction being rewritten.
    Click(dialog.Profile().CloseButton());
    Frames(2);
    ASSERT_EQ(dialog.GetMode(), cFriendDialog::kIdle);
    Click(dialog.ProfileButton());
    Settle();
    Click(dialog.Profile().EditButton());
    dialog.Profile().EditField().ClearText();
    dialog.Profile().EditField().InsertText(u"Ember's hatchery");
    Frames(2);
    Shoot("friend_own_profile");
}

// The keeper's own profile shows the assistant in her dyes, as the cottage
// does: each dyed costume she wears takes its colour from the keeper's bag,
// and her cap reads red, not the undyed green.
TEST_P(FriendScreenshotTest, TheOwnProfileShowsTheAssistantInHerDyes)
{
    OpenFriends();
    cFriendDialog& dialog = *Dialog();
    Click(dialog.ProfileButton());
    Settle();
    ASSERT_EQ(dialog.GetMode(), cFriendDialog::kProfile);
    cCharacter* portrait = dialog.Profile().Portrait();
    ASSERT_NE(portrait, nullptr);
    const cCharacterBody& body = portrait->Body();
    cPlayer& keeper = manager->Player();
    std::size_t dyed = 0;
    for (std::size_t layer = 0; layer < cCharacterBody::kLayers; ++layer) {
        const CostumeSlot& slot = body.Slot(layer);
        CostumeItemInfo costume;
        InvenSlot held;
        if (slot.is_equip == 0 ||
            !cSingleTone<cGameManager>::GetInstance()->GetCostumeItemInfo(slot.item_id, costume) ||
            !costume.enable_dyeing || !keeper.GetItemInfo(slot.item_id, slot.pc_slot_idx, slot.pc_inven_idx, held)) {
            continue;
        }
        EXPECT_EQ(body.LayerImage(layer).GetColorVariant(), held.dyeing_color) << "layer " << layer;
        ++dyed;
    }
    EXPECT_GT(dyed, 0u) << "the new keeper's assistant wears dyed costumes";
    Frames(2);
    const std::vector<std::uint32_t> shot = Shoot("friend_own_profile_dyed");
    // Her cap: the top fifth of her figure as drawn, scaled 0.8.
    const std::int32_t w = portrait->GetWidth() * 4 / 5, h = portrait->GetHeight() * 4 / 5;
    std::size_t red = 0, green = 0;
    for (std::int32_t y = std::max(portrait->GetY(), 0); y < portrait->GetY() + h / 5; ++y) {
        for (std::int32_t x = std::max(portrait->GetX(), 0); x < portrait->GetX() + w; ++x) {
            const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
            const std::int32_t r = std::int32_t((p >> 16) & 0xFFu), g = std::int32_t((p >> 8) & 0xFFu),
                               b = std::int32_t(p & 0xFFu);
            red += r > g + 60 && r > b + 60 ? 1 : 0;
            green += g > r + 30 && g > b + 10 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 300u);
    EXPECT_LT(green, 100u);
}

TEST_P(FriendScreenshotTest, CashShop)
{
    manager->SetCashShopMaker(&cCashShopDialog::Make);
    EnterGame();
    Click(*manager->QuickDialog()->GoldButton());
    auto* shop = dynamic_cast<cCashShopDialog*>(manager->QuickDialog()->Dialog());
    ASSERT_NE(shop, nullptr);
    // Both footer lines lie inside the footer's plate (the frame's dark band
    // under the list, 14..502 x 440..486 of the frame), lit, in both tabs.
    const auto footerInside = [&](const std::vector<std::uint32_t>& shot, const char* tab) {
        const cStaticText& frame = shop->Frame();
        const std::int32_t left = frame.GetX() + 14, right = frame.GetX() + 502;
        const std::int32_t top = frame.GetY() + 440, bottom = frame.GetY() + 486;
        for (auto [line, text] :
             {std::pair{&shop->DescriptionLine(), shop->Description()}, std::pair{&shop->HintLine(), shop->Hint()}}) {
            std::int32_t breaks = 0;
            const std::int32_t width = line->MeasureText(text, &breaks);
            const std::int32_t x = line->GetX() + (std::int32_t(line->GetWidth()) - width) / 2;
            const std::int32_t y = line->GetY() + (std::int32_t(line->GetHeight()) - line->GetLineHeight()) / 2;
            EXPECT_EQ(breaks, 0) << tab;
            EXPECT_GE(x, left) << tab;
            EXPECT_LE(x + width, right) << tab;
            EXPECT_GE(y, top) << tab;
            EXPECT_LE(y + line->GetLineHeight(), bottom) << tab;
            EXPECT_GT(TestKit::Lit(shot, x, y, width, line->GetLineHeight()), std::size_t(30)) << tab;
        }
    };
    // Every row's price reads on its gold plate: its letters are dark ink,
    // clearly darker than the plate, not white that the gold washes out.
    const auto pricesDark = [&](const std::vector<std::uint32_t>& shot, std::size_t tab) {
        EXPECT_GE(shop->Rows(tab).size(), 3u);
        for (const CashShopRow& row : shop->Rows(tab)) {
            const cButton& plate = *row.button;
            std::size_t dark = 0, white = 0;
            // A row stands in its list's own surface.
            cScrollList& list = shop->List(tab);
            const std::int32_t x0 = list.GetX() + plate.GetX(), y0 = list.GetY() + plate.GetY();
            for (std::int32_t y = y0 + std::int32_t(plate.GetHeight()) / 4;
                 y < y0 + std::int32_t(plate.GetHeight()) * 3 / 4; ++y) {
                for (std::int32_t x = x0 + 48; x < x0 + std::int32_t(plate.GetWidth()) - 16; ++x) {
                    const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
                    const std::uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
                    dark += r + g + b < 250u ? 1 : 0;
                    white += std::min({r, g, b}) > 225u ? 1 : 0;
                }
            }
            EXPECT_GT(dark, 100u) << tab << " " << row.id;
            EXPECT_LT(white, 10u) << tab << " " << row.id;
        }
    };
    Frames(2);
    const std::vector<std::uint32_t> cash = Shoot("cash_shop");
    ExpectTabsRead(lastTexts, {&shop->Tab(0), &shop->Tab(1)}, "cash_shop");
    footerInside(cash, "cash");
    pricesDark(cash, 0);
    Click(shop->Tab(1));
    Frames(2);
    const std::vector<std::uint32_t> gold = Shoot("cash_shop_gold");
    ExpectTabsRead(lastTexts, {&shop->Tab(0), &shop->Tab(1)}, "cash_shop_gold");
    footerInside(gold, "gold");
    pricesDark(gold, 1);
    manager->SetCashShopMaker(nullptr);
}

TEST_P(FriendScreenshotTest, EmptyFriendListAndBagSaySo)
{
    OpenFriends();
    cFriendDialog& dialog = *Dialog();
    ASSERT_TRUE(dialog.Rows(0).empty());
    Frames(2);
    const std::vector<std::uint32_t> friends = Shoot("friend_list_empty");
    const cScrollList& list = dialog.List(0);
    ExpectNoticeInside(friends, dialog.ShownEmptyNotice(0), list.GetX(), list.GetY(), std::int32_t(list.GetWidth()),
                       std::int32_t(list.GetHeight()), Text(2080));
    ExpectLikeReference(friends, "friend_list_empty", GetParam());
    ChooseTab(1);
    ASSERT_TRUE(dialog.Rows(1).empty());
    EXPECT_EQ(dialog.ShownEmptyNotice(0), nullptr) << "a hidden tab shows no notice";
    const std::vector<std::uint32_t> requests = Shoot("friend_requests_empty");
    ExpectNoticeInside(requests, dialog.ShownEmptyNotice(1), list.GetX(), list.GetY(), std::int32_t(list.GetWidth()),
                       std::int32_t(list.GetHeight()), Text(2081));

    // A bag with nothing in it.
    manager->QuickDialog()->CloseAll();
    PlayerInfo info = manager->Player().GetPlayerInfo();
    for (InvenSlot& slot : info.inventory) {
        slot = InvenSlot{};
    }
    ASSERT_TRUE(manager->Player().ApplyPlayerInfo(info));
    manager->SetInventoryMaker(&cInventoryView::Make);
    ASSERT_TRUE(manager->QuickDialog()->OpenInventory());
    Frames(3);
    auto* bag = dynamic_cast<cInventoryView*>(manager->QuickDialog()->Dialog());
    ASSERT_NE(bag, nullptr);
    const std::vector<std::uint32_t> shot = Shoot("bag_empty");
    cScrollDS& stand = bag->Stand();
    ExpectNoticeInside(shot, bag->ShownEmptyNotice(), stand.GetX() + stand.GetListX(), stand.GetY() + stand.GetListY(),
                       cScrollDS::kListWidth, 361, Text(2083));
    ExpectLikeReference(shot, "bag_empty", GetParam());
    // The check sees a lost label: the same picture without the notice fails it.
    std::vector<std::uint32_t> unlabelled = shot;
    const cStaticText& notice = *bag->ShownEmptyNotice();
    for (std::int32_t y = notice.GetY(); y < notice.GetY() + std::int32_t(notice.GetHeight()); ++y) {
        for (std::int32_t x = notice.GetX(); x < notice.GetX() + std::int32_t(notice.GetWidth()); ++x) {
            unlabelled[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)] =
                shot[std::size_t(notice.GetY() + std::int32_t(notice.GetHeight()) + 40) * TestKit::kShotWidth +
                     std::size_t(x)];
        }
    }
    EXPECT_GT(TestKit::BlockChannelsOff(TestKit::MakeThumbnail(shot, TestKit::kShotWidth, TestKit::kShotHeight),
                                        TestKit::MakeThumbnail(unlabelled, TestKit::kShotWidth, TestKit::kShotHeight)),
              0u);
    manager->QuickDialog()->CloseAll();
    manager->SetInventoryMaker(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, FriendScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::FriendTest
