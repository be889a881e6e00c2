// The friend list and the profile against the real server half: keepers
// invited, accepted, declined, withdrawn and removed with the answers
// reaching the player model and the database; searches; the own profile's
// introduction saved, cut and refused.
#include "client/social/tests/friends/FriendFixture.h"
#include "platform/KeyCodes.h"
#include "platform/WindowInput.h"

#include "client/social/Character.h"
#include "framework/Text.h"

#include <string>

namespace Lumra::FriendTest {
namespace {

// Copies up to the first NUL, or to the end of the array if there is none, so a name that fills
// char_name completely is still read within bounds.
std::u16string Name(const FriendInfo& info)
{
    return std::u16string(info.char_name, std::find(std::begin(info.char_name), std::end(info.char_name), u'\0'));
}

// The parameter is a bare pointer, so the array's size is lost and the scan is bounded by
// FriendInfo::kIntroductionSize instead. Pass only buffers with at least that many units; the
// tests use it on both the profile's record and the player's own info.
std::u16string Intro(const char16_t* field)
{
    return std::u16string(field, std::find(field, field + FriendInfo::kIntroductionSize, u'\0'));
}

TEST_F(FriendRoadTest, TheNamePlateOpensTheListWithTheOtherKeeperSuggested)
{
    OpenFriends();
    cFriendDialog& dialog = *Dialog();
    EXPECT_EQ(CountSent(kPacketGetFriendListReq), 1u);
    EXPECT_TRUE(dialog.FriendCopy().empty());
    EXPECT_EQ(dialog.TitleText(), Text(1900));
    // SetUp made one other keeper, Bea, so exactly one suggestion can come back. A second
    // MakeKeeper in the fixture would break this count.
    ASSERT_EQ(dialog.Candidates().size(), 1u);
    EXPECT_EQ(Name(dialog.Candidates()[0]), u"Bea");
    EXPECT_EQ(dialog.Candidates()[0].state, 4);
    // The invite tab has fewer than four candidates: choosing it asks again, every time.
    ChooseTab(2);
    EXPECT_EQ(CountSent(kPacketGetFriendListReq), 2u);
    // Leaving for the friends tab and returning adds one request, not two: the count goes from 2
    // to 3, so choosing tab 0 sends nothing here.
    ChooseTab(0);
    ChooseTab(2);
    EXPECT_EQ(CountSent(kPacketGetFriendListReq), 3u);
    ASSERT_EQ(dialog.CandidateRows().size(), 1u);
    EXPECT_TRUE(dialog.SearchField().IsVisible());
    EXPECT_EQ(dialog.CandidateRows()[0].button->GetSubButtonCount(), 1u);

    // The close button gives the manager its handler back.
    Click(dialog.CloseButton());
    Frames(2);
    EXPECT_EQ(Dialog(), nullptr);
    // After the close only the address of dialog is compared. Its members must not be read any
    // more, as the manager no longer holds it.
    EXPECT_NE(manager->GetReceiver().user, static_cast<void*>(&dialog));
}

// Follows one relation through its whole life and checks the packet count, both database rows, the
// player model and the dialog's rows after each step. The presenter answers questions by itself: 1
// declines and 0 confirms.
TEST_F(FriendRoadTest, InviteThenWithdrawAsksFirstAndReachesTheDatabase)
{
    OpenFriends();
    ChooseTab(2);
    cFriendDialog& dialog = *Dialog();
    ASSERT_EQ(dialog.CandidateRows().size(), 1u);

    // Declining the question sends nothing.
    presenter.answer = 1;
    ClickSub(2, dialog.CandidateRows()[0], 0);
    EXPECT_EQ(CountSent(kPacketInviteAFriendReq), 0u);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(1914));
    EXPECT_EQ(presenter.kinds[0], 1);

    presenter.answer = 0;
    ClickSub(2, dialog.CandidateRows()[0], 0);
    ASSERT_EQ(CountSent(kPacketInviteAFriendReq), 1u);
    // One invitation is stored as two rows, one for each side: the sender's has state 2 and the
    // receiver's state 3.
    EXPECT_EQ(DbState(account, bea), 2);
    EXPECT_EQ(DbState(bea, account), 3);
    ASSERT_EQ(player.GetFriendList().size(), 1u);
    EXPECT_EQ(player.GetFriendList()[0].state, 2);
    EXPECT_EQ(dialog.GetMode(), cFriendDialog::kIdle);
    EXPECT_EQ(dialog.GetTab(), 2u);
    // The invited keeper moves from the candidate rows to the tab's relation rows. Both kinds
    // stand in the same tab 2, which is why the tab index passed to ClickSub stays the same below.
    ASSERT_EQ(dialog.Rows(2).size(), 1u);
    EXPECT_EQ(Name(dialog.Rows(2)[0].info), u"Bea");
    EXPECT_TRUE(dialog.CandidateRows().empty());

    // The two invite questions are still recorded, so they are dropped to let the next check count
    // the withdrawal's question alone.
    presenter.shown.clear();
    ClickSub(2, dialog.Rows(2)[0], 0);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(1913));
    EXPECT_EQ(CountSent(kPacketInviteAFriendCancelReq), 1u);
    // Withdrawing removes both sides' rows. DbState reads a missing row as 0, so this also fails
    // if only one side was deleted.
    EXPECT_TRUE(NoRelationInDb());
    EXPECT_TRUE(player.GetFriendList().empty());
    EXPECT_TRUE(dialog.Rows(2).empty());
}

TEST_F(FriendRoadTest, AcceptNeedsNoQuestionThenRemoveEndsTheFriendship)
{
    InviteInDb(bea, account);
    // The invitation has to be in the database before this call, because opening the dialog is
    // what fetches the list; Rows(1) is checked right afterwards without another request.
    OpenFriends();
    cFriendDialog& dialog = *Dialog();
    ASSERT_EQ(dialog.Rows(1).size(), 1u);
    ChooseTab(1);
    // A received invitation has two buttons: index 0 accepts it, and index 1, used in the decline
    // test, turns it down.
    ASSERT_EQ(dialog.Rows(1)[0].button->GetSubButtonCount(), 2u);
    presenter.shown.clear();
    ClickSub(1, dialog.Rows(1)[0], 0);
    EXPECT_TRUE(presenter.shown.empty()) << "accepting asked a question";
    EXPECT_EQ(CountSent(kPacketFriendRequestApproveReq), 1u);
    // Accepting turns the pair of states 3 and 2 into 1 and 1, so a friendship reads the same from
    // both sides.
    EXPECT_EQ(DbState(account, bea), 1);
    EXPECT_EQ(DbState(bea, account), 1);
    ASSERT_EQ(player.GetFriendList().size(), 1u);
    EXPECT_EQ(player.GetFriendList()[0].state, 1);
    EXPECT_TRUE(dialog.Rows(1).empty());
    ASSERT_EQ(dialog.Rows(0).size(), 1u);
    // The title carries the number of friends only when there are some; with none left, it is the
    // plain Text(1900) checked at the end.
    EXPECT_EQ(dialog.TitleText(), u"Friends (1)");

    ChooseTab(0);
    presenter.answer = 1;
    ClickSub(0, dialog.Rows(0)[0], 0);
    EXPECT_EQ(CountSent(kPacketFriendDeleteReq), 0u);
    EXPECT_EQ(DbState(account, bea), 1);
    presenter.answer = 0;
    presenter.shown.clear();
    ClickSub(0, dialog.Rows(0)[0], 0);
    // Only the first message is pinned, so a further message after the question would not fail the
    // test.
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(presenter.shown[0], Text(1911));
    EXPECT_EQ(CountSent(kPacketFriendDeleteReq), 1u);
    EXPECT_TRUE(NoRelationInDb());
    EXPECT_TRUE(player.GetFriendList().empty());
    EXPECT_TRUE(dialog.Rows(0).empty());
    EXPECT_EQ(dialog.TitleText(), Text(1900));
}

TEST_F(FriendRoadTest, DeclineAsksFirstAndAChangeOnTheOtherSideRefreshesTheList)
{
    // An ASSERT inside a helper returns only from that helper. The wrapper stops this test too,
    // before Rows(1)[0] is indexed on a list that may be empty.
    ASSERT_NO_FATAL_FAILURE(OpenOnInvitation());
    cFriendDialog& dialog = *Dialog();
    // presenter.answer is not set in this test, so it relies on the presenter's starting answer
    // being the one that confirms.
    ClickSub(1, dialog.Rows(1)[0], 1);
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(presenter.shown.back(), Text(1912));
    EXPECT_EQ(CountSent(kPacketFriendRequestRejectReq), 1u);
    EXPECT_TRUE(NoRelationInDb());
    EXPECT_TRUE(dialog.Rows(1).empty());

    // Bea invites again and withdraws before the answer comes.
    InviteInDb(bea, account);
    ChooseTab(2); // few candidates: the list is read again
    ChooseTab(1);
    ASSERT_EQ(dialog.Rows(1).size(), 1u);
    // Deletes the pair behind the dialog's back; 2 and 3 are the states InviteInDb leaves for
    // sender and receiver. The row on screen was read earlier and is now stale, so the click below
    // accepts an invitation that no longer exists.
    ASSERT_TRUE(DB::DeleteFriendList(Relation(bea, account), 2, 3));
    presenter.shown.clear();
    ClickSub(1, dialog.Rows(1)[0], 0);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(1918));
    EXPECT_EQ(dialog.GetMode(), cFriendDialog::kIdle);
    EXPECT_TRUE(player.GetFriendList().empty());
    // The failed accept must also drop the stale row, not just show its message; otherwise the
    // player could press it again.
    EXPECT_TRUE(dialog.Rows(1).empty());
    EXPECT_EQ(DbState(account, bea), 0);
}

TEST_F(FriendRoadTest, SearchFindsByWholeNameAndRefusesEmptyUnknownAndOwnNames)
{
    OpenFriends();
    ChooseTab(2);
    cFriendDialog& dialog = *Dialog();
    struct Case {
        std::u16string typed;
        std::size_t searches; // FindFriendReq sent so far
        std::u16string message;
        std::size_t candidates;
    };
    // The cases share one dialog and searches is a running total, so their order matters. The
    // empty name is refused without a request and leaves the total at 0. The player's own name,
    // Ember, does go out, moving it from 1 to 2, and is refused by the answer. A case inserted in
    // the middle shifts the totals after it.
    const Case cases[] = {
        {u"", 0, Text(1915), 1},
        {u"Nobody", 1, Text(1916), 1},
        {u"Ember", 2, Text(1917), 1},
        {u"Bea", 3, u"", 1},
    };
    for (const Case& c : cases) {
        // Narrows each UTF-16 unit to a char, which gives a readable trace only for ASCII names
        // like these.
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        presenter.shown.clear();
        dialog.SearchField().ClearText();
        dialog.SearchField().InsertText(c.typed);
        Click(dialog.SearchButton());
        Settle();
        EXPECT_EQ(CountSent(kPacketFindFriendReq), c.searches);
        // An empty message marks the search that succeeds, where nothing may be shown.
        if (c.message.empty()) {
            EXPECT_TRUE(presenter.shown.empty());
        } else {
            ASSERT_EQ(presenter.shown.size(), 1u);
            EXPECT_EQ(presenter.shown[0], c.message);
        }
        EXPECT_EQ(dialog.GetMode(), cFriendDialog::kIdle);
        EXPECT_EQ(dialog.GetTab(), 2u);
        // A failed search must leave the earlier suggestion standing, so the count is 1 after the
        // refusals as well.
        EXPECT_EQ(dialog.Candidates().size(), c.candidates);
    }
    EXPECT_EQ(LastSent<Msg::FindFriendReq>().name, u"Bea");
    EXPECT_EQ(Name(dialog.Candidates()[0]), u"Bea");
}

// The dialog's modes reached by clicks held as a hand holds them (150 ms):
// the own profile opens over the blocker and a held click beside it closes
// it; the search sends its request and its answer lists the keeper found.
TEST_F(FriendRoadTest, HeldClicksOpenAndCloseTheProfileAndSearch)
{
    OpenFriends();
    // Cleared once here because the last check demands that neither the profile nor the search
    // showed a message.
    presenter.shown.clear();
    cFriendDialog& dialog = *Dialog();
    ClickHeld(dialog.ProfileButton());
    Settle();
    ASSERT_EQ(dialog.GetMode(), cFriendDialog::kProfile);
    EXPECT_TRUE(dialog.Profile().IsOwn());
    EXPECT_TRUE(dialog.Profile().Window().IsVisible());
    EXPECT_TRUE(dialog.Blocker().IsVisible());
    // The point lies near the window's left edge, outside the profile, so the click lands on the
    // blocker. If the layout moves the profile over it, the profile would stay open.
    ClickHeldAt(5, 900, 150);
    Frame();
    EXPECT_EQ(dialog.GetMode(), cFriendDialog::kIdle);
    EXPECT_TRUE(dialog.Profile().Closed());
    EXPECT_FALSE(dialog.Blocker().IsVisible());

    ChooseTab(2);
    dialog.SearchField().ClearText();
    dialog.SearchField().InsertText(u"Bea");
    ClickHeld(dialog.SearchButton());
    Settle();
    EXPECT_EQ(CountSent(kPacketFindFriendReq), 1u);
    EXPECT_EQ(dialog.GetMode(), cFriendDialog::kIdle);
    ASSERT_EQ(dialog.Candidates().size(), 1u);
    EXPECT_EQ(Name(dialog.Candidates()[0]), u"Bea");
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(FriendRoadTest, ManyFriendsScrollInTheirList)
{
    for (int i = 0; i < 7; ++i) {
        const std::u16string n = u"guest" + std::u16string(1, char16_t(u'a' + i));
        const std::uint32_t other = MakeKeeper(n, u"Keeper" + std::u16string(1, char16_t(u'A' + i)));
        FriendInfo r = Relation(account, other);
        // A friendship takes two steps, as in play: the invitation from our side, then the
        // acceptance written from the other side, hence the swapped ids.
        ASSERT_TRUE(DB::SetInviteFriend(r));
        ASSERT_TRUE(DB::SetFriends(Relation(other, account)));
    }
    // MakeKeeper logs in as each keeper it creates, so the session now belongs to the last guest.
    // Without this login the dialog would open on that guest's list.
    LogIn(u"wren");
    OpenFriends();
    cFriendDialog& dialog = *Dialog();
    ASSERT_EQ(dialog.Rows(0).size(), 7u);
    EXPECT_EQ(dialog.TitleText(), u"Friends (7)");
    cScrollList& list = dialog.List(0);
    const std::int32_t rowHeight = std::int32_t(dialog.Rows(0)[0].button->GetHeight());
    // More rows than the list shows at once: the last lies below its foot.
    EXPECT_GT(list.GetScrollBar().GetContentHeight(), std::int32_t(list.GetHeight()));
    // A row's Y is relative to its list, so it is compared with the list's height alone, without
    // adding the list's own position.
    EXPECT_GT(dialog.Rows(0)[6].button->GetY() + rowHeight, std::int32_t(list.GetHeight()));
    // Dragging the list up brings the last rows into view.
    const std::int32_t firstY = dialog.Rows(0)[0].button->GetY();
    const std::int32_t x = list.GetX() + 200;
    const std::int32_t y = list.GetY() + std::int32_t(list.GetHeight()) - 20;
    Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
    // Ten moves of 25 pixels carry the pointer 250 pixels up from a point 20 above the list's
    // foot. The release below is at that same last position, so it adds no movement of its own.
    for (int step = 1; step <= 10; ++step) {
        Frame({WindowEvent::Move(x, y - step * 25)});
    }
    Frame({WindowEvent::Up(0, x, y - 250)});
    Frames(30);
    EXPECT_LT(dialog.Rows(0)[0].button->GetY(), firstY);
    EXPECT_EQ(dialog.GetMode(), cFriendDialog::kIdle) << "the drag opened a profile";
}

TEST_F(FriendRoadTest, AnotherKeepersProfileShowsNoEditButtonAndClosesOnAClickOutside)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnInvitation());
    cFriendDialog& dialog = *Dialog();
    ClickFirstName(1);
    ASSERT_EQ(dialog.GetMode(), cFriendDialog::kProfile);
    cFriendProfile& profile = dialog.Profile();
    EXPECT_FALSE(profile.IsOwn());
    EXPECT_FALSE(profile.EditButton().IsVisible());
    EXPECT_EQ(profile.TitleText(), Text(1920));
    // Builds the number as one digit, so it holds for counts from 0 to 9 only.
    EXPECT_EQ(profile.LabelTexts()[3],
              u"Dragons: " + std::u16string(1, u'0' + char16_t(profile.Record().dragon_count)));
    ASSERT_NE(profile.Portrait(), nullptr);
    EXPECT_TRUE(profile.Portrait()->Body().IsForeignWardrobe()) << "our dyes are not theirs";
    EXPECT_TRUE(dialog.Blocker().IsVisible());
    // A click inside the profile keeps it; one beside it closes it.
    Click(profile.Window());
    EXPECT_EQ(dialog.GetMode(), cFriendDialog::kProfile);
    Frame({WindowEvent::Move(5, 900), WindowEvent::Down(0, 5, 900)});
    Frame({WindowEvent::Up(0, 5, 900)});
    Frame();
    EXPECT_EQ(dialog.GetMode(), cFriendDialog::kIdle);
    EXPECT_FALSE(dialog.Blocker().IsVisible());
    EXPECT_TRUE(profile.Closed());
    // Closing the profile hands input back to the friend list, not to the manager's own handler,
    // since the list is still open.
    EXPECT_EQ(manager->GetReceiver().user, static_cast<void*>(&dialog));
}

class OwnProfileTest : public FriendRoadTest {
protected:
    // Uses EXPECT for the mode because gtest's ASSERT macros need a function returning void. A
    // failure here is therefore reported, but the caller still gets the profile and carries on.
    cFriendProfile& OpenOwnProfile()
    {
        OpenFriends();
        Click(Dialog()->ProfileButton());
        Settle();
        EXPECT_EQ(Dialog()->GetMode(), cFriendDialog::kProfile);
        return Dialog()->Profile();
    }
    // Needs a profile in viewing mode, and returns once the server's answer is in or Settle gives
    // up. The old text is cleared first because the field opens with it and inserting would add to
    // it.
    void Save(cFriendProfile& profile, const std::u16string& text)
    {
        Click(profile.EditButton());
        ASSERT_EQ(profile.GetMode(), cFriendProfile::kEditing);
        profile.EditField().ClearText();
        profile.EditField().InsertText(text);
        Click(profile.OkButton());
        Settle();
    }
    std::u16string DbIntroduction()
    {
        const std::string utf8 = Scalar("select self_introduction from pc_info" + Key());
        return FromUtf8(utf8);
    }
};

TEST_F(OwnProfileTest, IsTitledAsTheOwnAndSavesTheIntroductionCutTo30)
{
    cFriendProfile& profile = OpenOwnProfile();
    EXPECT_TRUE(profile.IsOwn());
    EXPECT_EQ(profile.TitleText(), Text(1919));
    EXPECT_TRUE(profile.EditButton().IsVisible());
    EXPECT_EQ(profile.LabelTexts()[2], u"Friends: 0/11");
    EXPECT_NE(profile.LabelTexts()[1].find(u"Ember"), std::u16string::npos);
    ASSERT_NE(profile.Portrait(), nullptr);
    EXPECT_FALSE(profile.Portrait()->Body().IsForeignWardrobe()) << "our own dyes show";

    const std::u16string longText = u"Dragons are my life; ask me anything!!"; // 38
    Save(profile, longText);
    // The cut falls inside the last word: the first 30 of the 38 characters are "Dragons are my
    // life; ask me an". The same text is then expected in the request, the field, the record, the
    // player model, the label and the database.
    const std::u16string cut = longText.substr(0, 30);
    EXPECT_EQ(profile.GetMode(), cFriendProfile::kViewing);
    EXPECT_EQ(LastSent<Msg::WriteSelfIntroductionReq>().text, cut);
    EXPECT_EQ(std::u16string(profile.EditField().GetText()), cut);
    EXPECT_EQ(Intro(profile.Record().self_introduction), cut);
    EXPECT_EQ(Intro(player.GetPlayerInfo().self_introduction), cut);
    EXPECT_EQ(profile.LabelTexts()[4], cut);
    EXPECT_EQ(DbIntroduction(), cut);

    // Emptied: sent as the terminator alone and stored empty.
    Save(profile, u"");
    EXPECT_EQ(LastSent<Msg::WriteSelfIntroductionReq>().text, u"");
    EXPECT_EQ(Intro(player.GetPlayerInfo().self_introduction), u"");
    EXPECT_EQ(DbIntroduction(), u"");

    // Cancel keeps what was there.
    Click(profile.EditButton());
    profile.EditField().InsertText(u"never sent");
    Click(profile.CancelButton());
    EXPECT_EQ(profile.GetMode(), cFriendProfile::kViewing);
    // The two requests are the cut text and the empty one; cancelling must not add a third.
    EXPECT_EQ(CountSent(kPacketWriteSelfIntroductionReq), 2u);
}

TEST_F(OwnProfileTest, ARefusedSaveShowsTheMessageClosesAndKeepsTheOldText)
{
    cFriendProfile& profile = OpenOwnProfile();
    Save(profile, u"Hello there");
    ASSERT_EQ(DbIntroduction(), u"Hello there");
    // The database refuses the next write.
    Exec("create trigger refuse_intro before update of self_introduction on pc_info begin select raise(abort, "
         "'refused'); end;");
    presenter.shown.clear();
    // The trigger's abort undoes the update, so the server's write fails and the row keeps its old
    // text.
    Save(profile, u"Goodbye");
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(7));
    EXPECT_TRUE(profile.Closed());
    // The profile reports itself closed at once, but the dialog needs further frames to notice and
    // leave its profile mode.
    Frames(2);
    EXPECT_EQ(Dialog()->GetMode(), cFriendDialog::kIdle);
    EXPECT_EQ(Intro(player.GetPlayerInfo().self_introduction), u"Hello there");
    EXPECT_EQ(Intro(profile.Record().self_introduction), u"Hello there");
    EXPECT_EQ(DbIntroduction(), u"Hello there");
    Exec("drop trigger refuse_intro");
}

// One-line fields of the friend screens: Enter does what their button does.
class FriendKeysTest : public QuestTest::KeyedRoad<OwnProfileTest> {};

TEST_F(FriendKeysTest, EnterSearchesInTheSearchFieldAndSavesTheIntroduction)
{
    OpenFriends();
    ChooseTab(2);
    cFriendDialog& dialog = *Dialog();
    // No click comes first, so this also shows that choosing the tab gives the search field the
    // keyboard. The field is empty, so Enter ends in the same local refusal as the button.
    Tap(kKeyReturn);
    Settle();
    EXPECT_EQ(CountSent(kPacketFindFriendReq), 0u);
    // Compares the whole list, so any message shown since the start, even while opening, would
    // fail here.
    EXPECT_EQ(presenter.shown, std::vector<std::u16string>{Text(1915)});
    Click(dialog.SearchField());
    // Goes in as a window event and reaches whichever field has the focus, unlike InsertText,
    // which writes to the field directly; hence the click before it.
    Frame({WindowEvent::Text(u"Bea")});
    Tap(kKeyReturn);
    Settle();
    ASSERT_EQ(CountSent(kPacketFindFriendReq), 1u);
    EXPECT_EQ(LastSent<Msg::FindFriendReq>().name, u"Bea");
    ASSERT_EQ(dialog.Candidates().size(), 1u);
    EXPECT_EQ(Name(dialog.Candidates()[0]), u"Bea");

    // The introduction takes no line breaks: Enter saves it as OK does.
    Click(dialog.ProfileButton());
    Settle();
    cFriendProfile& profile = dialog.Profile();
    Click(profile.EditButton());
    ASSERT_EQ(profile.GetMode(), cFriendProfile::kEditing);
    profile.EditField().ClearText();
    profile.EditField().InsertText(u"Hello all");
    Tap(kKeyReturn);
    Settle();
    EXPECT_EQ(profile.GetMode(), cFriendProfile::kViewing);
    EXPECT_EQ(LastSent<Msg::WriteSelfIntroductionReq>().text, u"Hello all");
    EXPECT_EQ(DbIntroduction(), u"Hello all");
}

// The field under "Up to 30 characters" takes thirty typed characters, wide
// ones too, sliding its text to keep the caret in view, and no more.
TEST_F(FriendKeysTest, TheIntroductionFieldTakesThirtyTypedCharacters)
{
    OpenFriends();
    Click(Dialog()->ProfileButton());
    Settle();
    cFriendProfile& profile = Dialog()->Profile();
    Click(profile.EditButton());
    ASSERT_EQ(profile.GetMode(), cFriendProfile::kEditing);
    cEditControl& field = profile.EditField();
    for (const std::u16string& letter : {std::u16string(u"W"), std::u16string(u"\u3042")}) {
        SCOPED_TRACE(ToUtf8(letter));
        field.ClearText();
        std::u16string typed;
        // Three characters more than the field takes, delivered in one event: the first thirty
        // must stay and only the surplus be dropped, rather than the whole input refused.
        for (int i = 0; i < 33; ++i) {
            typed += letter;
        }
        Frame({WindowEvent::Text(typed)});
        EXPECT_EQ(std::u16string(field.GetText()), typed.substr(0, 30));
        // The caret stays inside the field.
        EXPECT_LE(field.Caret().GetX(), field.GetX() + std::int32_t(field.GetWidth()));
        EXPECT_GE(field.Caret().GetX(), field.GetX());
    }
    Tap(kKeyReturn);
    Settle();
    // The field still holds the loop's second letter. Each one takes three bytes in UTF-8, so 90
    // bytes are stored: the limit counts characters, not bytes.
    EXPECT_EQ(DbIntroduction(), std::u16string(30, u'\u3042'));
}

TEST(FriendProfileRules, IntroductionsAreCutTo30WithoutSplittingAPair)
{
    EXPECT_EQ(cFriendProfile::CutIntroduction(std::u16string(31, u'a')), std::u16string(30, u'a'));
    EXPECT_EQ(cFriendProfile::CutIntroduction(u"short"), u"short");
    // 29 letters and a surrogate pair make 31 units. A plain cut at 30 would keep the first half
    // of the pair, so the cut steps back to 29.
    std::u16string pair = std::u16string(29, u'a') + u"\U0001F409";
    EXPECT_EQ(cFriendProfile::CutIntroduction(pair), std::u16string(29, u'a'));
    // A relation's state picks its tab: friends (1) go to tab 0, sent invitations (2) to tab 2 and
    // received ones (3) to tab 1. An unknown state such as 7 falls back to tab 0.
    EXPECT_EQ(cFriendDialog::TabOf(1), 0u);
    EXPECT_EQ(cFriendDialog::TabOf(2), 2u);
    EXPECT_EQ(cFriendDialog::TabOf(3), 1u);
    EXPECT_EQ(cFriendDialog::TabOf(7), 0u);
}

} // namespace
} // namespace Lumra::FriendTest
