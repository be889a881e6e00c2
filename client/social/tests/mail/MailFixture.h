#pragma once

// A keeper brought into the game through the lobby against the real server
// half, with the main menu bar's mail box opened over the assistant menu.

#include "client/core/QuickDialog.h"
#include "client/social/MailBox.h"
#include "client/social/ScrollDS.h"
#include "client/social/tests/quests/QuestFixture.h"
#include "server/db/DBInventory.h"
#include "server/db/DBMail.h"
#include "gamedata/messages/WorldMessages.h"

#include <string>
#include <vector>

namespace Lumra::MailTest {

using LobbyTest::Text;

class MailRoadTest : public QuestTest::PanelRoadTest<cMailBox, &cGameStateManager::SetMailBoxMaker> {
protected:
    // Into the game, with the first daily reward claimed and its mail waiting.
    void EnterWithReward()
    {
        EnterGame();
        // The plain menu of this build does not claim it: ask as the real one does.
        ASSERT_TRUE(GetClientSocket()->Send(TestKit::MessagePacket(Msg::GetCompOfEveryDayReq{})));
        Settle();
        ASSERT_EQ(Count("mailbox where to_user_id = " + std::to_string(account)), 1) << "the day's reward";
        presenter.shown.clear();
    }

    cQuickDialog& Bar() { return *manager->QuickDialog(); }
    cMailBox* Box() { return OpenPanel(); }

    // A click on the page arrow (next or previous) and the frames after it;
    // how many page requests it sent.
    std::size_t TurnPage(cMailBox& box, bool next)
    {
        const std::size_t before = CountSent(kPacketReadMailBoxReq);
        cPageBox& pages = box.List().PageBox();
        ClickButton(next ? pages.NextButton() : pages.PrevButton());
        Settle();
        return CountSent(kPacketReadMailBoxReq) - before;
    }
    // Runs frames until the box waits for nothing.
    void Settle(int frames = 12)
    {
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }

    cMailBox& OpenMailBox()
    {
        EXPECT_TRUE(Bar().OpenMailBox());
        Settle();
        cMailBox* box = Box();
        EXPECT_NE(box, nullptr);
        return *box;
    }

    // Press and release over two frames.
    void ClickAt(std::int32_t x, std::int32_t y) { PressAt(x, y); }
    void ClickButton(const cButton& button) { Press(button); }
    // The status face of a mail's row.
    void ClickRow(const cInstallButton& row)
    {
        ClickAt(row.GetFaceX() + std::int32_t(row.GetFaceWidth()) / 2,
                row.GetFaceY() + std::int32_t(row.GetFaceHeight()) / 2);
        Settle();
    }
    void Type(cEditControl& edit, const std::u16string& text)
    {
        ClickButton(edit);
        Frame({WindowEvent::Text(text)});
        Frame();
    }

    // A mail from `fromSlot` of this account with gold and `count` pieces of `itemId`.
    void Mail(std::int32_t gold, std::uint32_t itemId = 0, std::uint32_t count = 0, std::uint16_t fromSlot = 0)
    {
        std::vector<std::uint64_t> ids;
        if (itemId != 0) {
            ASSERT_TRUE(DB::CreatePCItem(account, 0, 0, itemId, 0, kUndyedColor, count, ids));
        }
        ASSERT_TRUE(DB::AddMailBox(0, account, fromSlot, account, 0, gold, 0, 0, ids));
    }

    long long DbGold()
    {
        return std::stoll("0" + Scalar("select gold from pc_info" + Key() + " and char_slot_num = 0"));
    }
    long long DbItemCount(std::uint32_t itemId)
    {
        return Count("generated_item" + Key() +
                     " and pc_char_slot_num = 0 and possession_form = 0 and is_the_current_owner = 1 and item_id = " +
                     std::to_string(itemId));
    }
    std::uint32_t HeldCount(std::uint32_t itemId) const
    {
        std::uint32_t count = 0;
        for (const InvenSlot& slot : player.GetPlayerInfo().inventory) {
            count += slot.item_id == itemId ? slot.count : 0;
        }
        return count;
    }
};

} // namespace Lumra::MailTest
