#pragma once

// A character in the game through the lobby against the real server half,
// with a second keeper on another account to befriend; the friend list is
// opened from the menu bar's name plate.

#include "client/core/QuickDialog.h"
#include "client/pets/MultiSelectPetButton.h"
#include "client/social/FriendDialog.h"
#include "client/social/tests/quests/QuestFixture.h"
#include "gamedata/messages/FriendMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "server/db/DBFriends.h"

#include <string>

namespace Lumra::FriendTest {

using LobbyTest::Text;

class FriendRoadTest : public QuestTest::PanelRoadTest<cFriendDialog, &cGameStateManager::SetFriendDialogMaker> {
protected:
    void SetUp() override
    {
        PanelRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The dragons' skeletons show their bone pictures from here.
        std::filesystem::create_directory_symlink(std::filesystem::path(WYRM_GAME_DIR) / "img", "img");
        bea = MakeKeeper(u"bea", u"Bea");
        LogIn(u"wren");
    }

    void LogIn(const std::u16string& login)
    {
        Msg::CheckUserInfoReq request;
        request.name = login;
        request.password = u"hunter22";
        ASSERT_EQ(Exchange(TestKit::MessagePacket(request)), kReplySuccess);
    }
    // Another account with a keeper in slot 0, made through the server; its id.
    std::uint32_t MakeKeeper(const std::u16string& login, const std::u16string& name)
    {
        Msg::UserJoinReq join;
        join.name = login;
        join.password = u"hunter22";
        EXPECT_EQ(Exchange(TestKit::MessagePacket(join)), kReplySuccess);
        LogIn(login);
        const std::uint32_t id = session->GetAccountId();
        EXPECT_EQ(Exchange(TestKit::MessagePacket(Msg::CreatePCSlotReq{id, 0, 0, name})), kReplySuccess);
        return id;
    }

    // A relation from `owner` to `other`, as the server writes it.
    static FriendInfo Relation(std::uint32_t owner, std::uint32_t other)
    {
        FriendInfo r;
        r.user_id = owner;
        r.friend_user_id = other;
        return r;
    }
    // `from` invites `to` straight in the database, as if from another game.
    void InviteInDb(std::uint32_t from, std::uint32_t to)
    {
        FriendInfo r = Relation(from, to);
        r.state = 2;
        ASSERT_TRUE(DB::SetInviteFriend(r));
    }
    // The state of `owner`'s row towards `other`; 0 for none.
    // Neither keeper holds the other in the database, in either direction.
    bool NoRelationInDb() { return DbState(account, bea) == 0 && DbState(bea, account) == 0; }
    long long DbState(std::uint32_t owner, std::uint32_t other)
    {
        return std::stoll("0" + Scalar("select coalesce(max(state), 0) from friend_list where user_id = " +
                                       std::to_string(owner) + " and friend_user_id = " + std::to_string(other)));
    }

    cFriendDialog* Dialog() const { return OpenPanel(); }
    // Into the game, the friend list opened from the name plate and its first
    // answer in.
    void OpenFriends()
    {
        ASSERT_NE(EnterAndOpen(&cQuickDialog::CharBar), nullptr) << "the name plate did not open the friend list";
        Settle();
        ASSERT_EQ(Dialog()->GetMode(), cFriendDialog::kIdle);
    }
    // Frames until the dialog and its profile wait for nothing.
    void Settle()
    {
        for (int i = 0; i < 20; ++i) {
            Frame();
            cFriendDialog* dialog = Dialog();
            if (dialog == nullptr || (!dialog->IsWaiting() && !dialog->Profile().IsWaiting() && i >= 2)) {
                Frame();
                return;
            }
        }
    }
    // A click on a box inside one of the dialog's scrolling lists.
    void ClickInList(cScrollList& list, const cUIBoxWithFP& box) { Press(TestKit::Spot(list, box)); }
    void ClickSub(std::size_t tab, const FriendRow& row, std::int32_t index)
    {
        cButton* sub = row.button->GetSubButton(index);
        ASSERT_NE(sub, nullptr);
        ClickInList(Dialog()->List(tab), *sub);
        Settle();
    }
    // A click on the name of the tab's first row, away from its buttons:
    // the keeper's profile opens.
    void ClickFirstName(std::size_t tab)
    {
        cFriendDialog& dialog = *Dialog();
        const cButton& row = *dialog.Rows(tab)[0].button;
        const std::int32_t x = dialog.List(tab).GetX() + row.GetX() + 188;
        const std::int32_t y = dialog.List(tab).GetY() + row.GetY() + std::int32_t(row.GetHeight()) / 2;
        Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
        Frame({WindowEvent::Up(0, x, y)});
        Settle();
    }
    // Bea's invitation waiting, the friend list open on the received tab.
    void OpenOnInvitation()
    {
        InviteInDb(bea, account);
        OpenFriends();
        ChooseTab(1);
        ASSERT_EQ(Dialog()->Rows(1).size(), 1u);
    }
    void ChooseTab(std::size_t tab)
    {
        Click(Dialog()->Tab(tab));
        Settle();
    }

    std::uint32_t bea = 0;
};

} // namespace Lumra::FriendTest
