// The start and login screens on the real server half in the same process:
// the game's own frame order (one reply in, the client's frame, one request
// handled), a scripted window and scripted message-box answers.

#include "client/core/tests/EntryFixture.h"
#include "platform/KeyCodes.h"

#include <fstream>
#include <iterator>

namespace Lumra::EntryTest {
namespace {

using EntryStatesTest = cEntryFixture;

TEST_F(EntryStatesTest, StartShowsItsProgressConnectsAndGoesOnToTheLogin)
{
    auto* start = dynamic_cast<cStartState*>(Manager().CurrentState());
    ASSERT_NE(start, nullptr);
    start->SetArgs(nullptr, {u"a", u"b", u"c", u"d"});
    // The screen fades in first; its own frames begin after.
    ASSERT_TRUE(FramesUntil([&] { return !Manager().IsFading(); }, 40));
    EXPECT_FALSE(start->ProgressBar().IsVisible());
    std::vector<std::u16string> labels;
    for (int i = 0; i < 4; ++i) {
        Frame();
        labels.push_back(start->ProgressLabel());
        EXPECT_TRUE(start->ProgressBar().IsVisible());
        EXPECT_TRUE(start->NoticeBand().IsVisible());
        EXPECT_FALSE(start->IsConnectStarted());
    }
    std::vector<std::u16string> expected;
    for (int percent : {25, 50, 75, 100}) {
        std::u16string label;
        FormatText(label, Text(1533).c_str(), percent, 0, 0);
        expected.push_back(label);
    }
    EXPECT_EQ(labels, expected);
    EXPECT_NE(expected[0].find(u"25"), std::u16string::npos);

    // The fifth frame connects; the server's notice arrives a frame later.
    Frame();
    EXPECT_TRUE(start->IsConnectStarted());
    Frame();
    EXPECT_TRUE(Manager().IsConnected());
    // The pause after the notice: still the start screen a second later.
    clock.now += 1000;
    Frame();
    EXPECT_EQ(Manager().CurrentId(), kStateStart);
    ASSERT_TRUE(FramesUntil([&] { return Manager().CurrentId() == kStateLogin; }, 100));
    EXPECT_TRUE(prompt.shown.empty());
}

// A damaged stage script stops the start at the login, naming the file and
// why, instead of leaving the player at a black screen once the stage is
// reached.
TEST_F(EntryStatesTest, ADamagedStageScriptStopsTheStartNamingIt)
{
    fs::copy(fs::path(WYRM_GAME_DIR) / "Stages", "Stages");
    std::string bytes;
    {
        std::ifstream in("Stages/stage_0_0.pest", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 28u);
    bytes[28] = 'x'; // its first line feed
    std::ofstream("Stages/stage_0_0.pest", std::ios::binary | std::ios::trunc) << bytes;
    cSingleTone<cGameManager>::GetInstance()->UnloadAdventureStages();

    FramesUntil([&] { return !Manager().StartFailure().empty(); }, 200);
    EXPECT_NE(Manager().StartFailure().find(
                  u"Stages/stage_0_0.pest does not load (damaged: row 1, column 5 is not a step kind)"),
              std::u16string::npos)
        << ToUtf8(Manager().StartFailure());
    EXPECT_EQ(Manager().CurrentState(), nullptr) << "stopped, not left on a screen";
}

TEST_F(EntryStatesTest, AClickDuringThePauseGoesOnAtOnce)
{
    ASSERT_TRUE(FramesUntil([&] { return Manager().IsConnected(); }, 40));
    const std::uint32_t connectedAt = clock.now;
    window.frames.push_back({WindowEvent::Down(0, 50, 50)});
    Frame();
    ASSERT_TRUE(FramesUntil([&] { return Manager().CurrentId() == kStateLogin; }, 40));
    EXPECT_LT(clock.now - connectedAt, 1500u);
}

TEST_F(EntryStatesTest, AMissingNoticeIsReportedAndTheConnectionTriedAgain)
{
    // No server answers the first attempts.
    Manager().SetServerSession(nullptr);
    ASSERT_TRUE(FramesUntil([&] { return !Manager().IsFading(); }, 40));
    Frame();
    auto* start = dynamic_cast<cStartState*>(Manager().CurrentState());
    ASSERT_TRUE(start->IsConnectStarted());
    clock.now += 2400;
    Frame();
    EXPECT_TRUE(prompt.shown.empty()) << "2500 ms are not over";
    clock.now += 200;
    Frame();
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(178)});
    EXPECT_FALSE(start->IsConnectStarted());
    // The next frame tries again; now the server answers.
    Manager().SetServerSession(GetBrisaleSession());
    Frame();
    EXPECT_TRUE(start->IsConnectStarted());
    ASSERT_TRUE(FramesUntil([&] { return Manager().CurrentId() == kStateLogin; }, 200));
    EXPECT_EQ(prompt.shown.size(), 1u);
}

TEST_F(EntryStatesTest, ANoticeAfterARetryGaveUpStillLeadsOn)
{
    ASSERT_TRUE(FramesUntil([&] { return !Manager().IsFading(); }, 40));
    // Connected already, as if the notice came after the retry cleared the attempt.
    Manager().SetConnected();
    ASSERT_TRUE(FramesUntil([&] { return Manager().CurrentId() == kStateLogin; }, 200));
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(EntryStatesTest, EmptyUserDatabaseShowsTheEmptyListText)
{
    ReachAccountList();
    cLogin& login = *Login();
    EXPECT_TRUE(login.Accounts().empty());
    EXPECT_EQ(login.ListInfoText(), Text(1671));
    EXPECT_TRUE(login.ListInfo().IsVisible());
    EXPECT_FALSE(login.GetButton(cLogin::kButtonListLogin).IsVisible());
    EXPECT_FALSE(login.GetButton(cLogin::kButtonDelete).IsVisible());
    EXPECT_TRUE(login.GetButton(cLogin::kButtonNewAccount).IsVisible());
    EXPECT_FALSE(login.LoginWindow().IsVisible());
}

TEST_F(EntryStatesTest, NewAccountFromTheNameWindowJoinsLogsInAndSavesTheNameOnly)
{
    ReachAccountList();
    requests.clear();
    MakeAccount(u"Wren");
    // Join (2), then the login with the new account (6), then the lobby is asked for.
    ASSERT_TRUE(FramesUntil([&] { return Manager().RequestedId() == kStateLobby || Manager().CurrentId() == 12; }));
    const std::vector<std::uint16_t> expected = {2, 6};
    EXPECT_EQ(requests, expected);
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(133)});
    EXPECT_EQ(Count("user_info where user_id = 'Wren'"), 1);
    EXPECT_EQ(std::u16string(player->GetUserInfo().login_name), u"Wren");

    // Language, two volumes, the saved flag, then the name; no password.
    const std::vector<std::uint8_t> bytes = SettingsBytes();
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[3], 1);
    std::string raw(bytes.begin(), bytes.end());
    const std::string password = "Qm3tLp7Zk9Rv5Yh2Nc8Bd";
    std::string utf16;
    for (char c : password) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(raw.find(password), std::string::npos);
    EXPECT_EQ(raw.find(utf16), std::string::npos);
    std::uint8_t autoLogin = 0, remember = 0;
    std::u16string account, readPassword;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->LoadSavedLogin(autoLogin, remember, account, readPassword));
    EXPECT_EQ(autoLogin, 1);
    EXPECT_EQ(account, u"Wren");
    EXPECT_TRUE(readPassword.empty());
}

TEST_F(EntryStatesTest, NameLengthOutsideThreeToSevenShowsTheFilledText)
{
    ReachAccountList();
    std::u16string expected;
    FormatText(expected, Text(1530).c_str(), 3, 7, 0);
    ASSERT_NE(expected.find(u"3"), std::u16string::npos);
    ASSERT_NE(expected.find(u"7"), std::u16string::npos);
    for (const std::u16string name : {u"Ab", u"Abcdefgh"}) {
        prompt.shown.clear();
        if (Login()->Mode() != cLogin::kModeNameWindow) {
            Click(Login()->GetButton(cLogin::kButtonNewAccount));
        }
        Click(Login()->NameField());
        Login()->NameField().ClearText();
        Type(name);
        Click(Login()->NameButton(0));
        EXPECT_EQ(prompt.shown, std::vector<std::u16string>{expected}) << ToUtf8(name);
        EXPECT_EQ(Login()->Mode(), cLogin::kModeNameWindow);
    }
    // An empty name asks for one.
    prompt.shown.clear();
    Login()->NameField().ClearText();
    Click(Login()->NameButton(0));
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(132)});
    EXPECT_EQ(Count("user_info"), 0);
}

TEST_F(EntryStatesTest, TheNewAccountNameFieldHasTheFocusWhenItsWindowOpens)
{
    ReachAccountList();
    Click(Login()->GetButton(cLogin::kButtonNewAccount));
    ASSERT_EQ(Login()->Mode(), cLogin::kModeNameWindow);
    EXPECT_TRUE(Login()->NameField().IsSelected());
    Type(u"Wren");
    EXPECT_EQ(std::u16string(Login()->NameField().GetText()), u"Wren") << "typed without a click into the field";
}

// A keeper's name takes only characters the game's faces draw: an emoji typed
// (with its joiner and selector) stays out and the name window's top line says
// so, in place of its title, for a few seconds whatever else is typed (a
// player types on, or the emoji came amid a word), then until the next
// character goes in; letters, kana and kanji go in. The note is gone when the
// window opens again.
TEST_F(EntryStatesTest, AnEmojiTypedInTheNameIsLeftOutAndTheWindowSaysSo)
{
    UseKeyboard();
    ReachAccountList();
    Click(Login()->GetButton(cLogin::kButtonNewAccount));
    ASSERT_EQ(Login()->Mode(), cLogin::kModeNameWindow);
    const std::vector<std::uint32_t> title = Login()->NameWindow().GetPixels();
    const auto name = [&] { return std::u16string(Login()->NameField().GetText()); };
    Type(u"Wren\U0001F409");
    EXPECT_EQ(name(), u"Wren");
    EXPECT_TRUE(Login()->NameNote().IsShown());
    EXPECT_NE(Login()->NameWindow().GetPixels(), title) << "the note stands where the title was";
    Type(u"\u200D\uFE0F");
    EXPECT_EQ(name(), u"Wren");
    EXPECT_TRUE(Login()->NameNote().IsShown());
    Type(u"\u7adc");
    EXPECT_EQ(name(), u"Wren\u7adc");
    EXPECT_TRUE(Login()->NameNote().IsShown()) << "the next key typed at once keeps the note";
    clock.now += 3000;
    Type(u"\u3042");
    EXPECT_EQ(name(), u"Wren\u7adc\u3042");
    EXPECT_FALSE(Login()->NameNote().IsShown());
    EXPECT_EQ(Login()->NameWindow().GetPixels(), title) << "the title is back";

    // Refused, then the window closed with Escape and opened anew: its title.
    Type(u"\U0001F600");
    EXPECT_TRUE(Login()->NameNote().IsShown());
    window.frames.push_back({WindowEvent::KeyDown(kKeyEscape)});
    window.frames.push_back({WindowEvent::KeyUp(kKeyEscape)});
    Frame();
    Frame();
    ASSERT_EQ(Login()->Mode(), cLogin::kModeAccountList);
    Click(Login()->GetButton(cLogin::kButtonNewAccount));
    ASSERT_EQ(Login()->Mode(), cLogin::kModeNameWindow);
    EXPECT_FALSE(Login()->NameNote().IsShown());
    EXPECT_EQ(Login()->NameWindow().GetPixels(), title);
}

// The join form's fields take neither an emoji nor a character past what
// they hold without a word: the line under the form says which, in the
// player's language, until typing goes on once it has been read.
TEST_F(EntryStatesTest, TheJoinFormSaysWhenAFieldTurnsATypedCharacterAway)
{
    UseKeyboard();
    ReachAccountList();
    ASSERT_TRUE(Login()->SetMode(cLogin::kModeJoinForm));
    Frame();
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        cEditControl& field = Login()->JoinField(index);
        const cFieldNoteLine& line = Login()->JoinNote();
        Click(field);
        ASSERT_TRUE(field.IsSelected());
        const auto text = [&] { return std::u16string(field.GetText()); };
        Type(u"Bea\U0001F409");
        EXPECT_EQ(text(), u"Bea");
        EXPECT_EQ(line.Note().Words(), Text(1709));
        EXPECT_TRUE(line.Label().IsVisible());
        clock.now += 3000;
        Type(u"a");
        EXPECT_EQ(text(), u"Beaa");
        EXPECT_FALSE(line.Label().IsVisible());
        Type(std::u16string(60, u'W'));
        EXPECT_LT(text().size(), 64u);
        EXPECT_EQ(line.Note().Words(), Text(1710));
        EXPECT_TRUE(line.Label().IsVisible());
        clock.now += 3000;
        field.ClearText();
        Type(u"b");
        EXPECT_FALSE(line.Label().IsVisible());
    }
}

TEST_F(EntryStatesTest, EnterInTheNameWindowConfirmsAndEscapeCancels)
{
    UseKeyboard();
    ReachAccountList();
    requests.clear();
    Click(Login()->GetButton(cLogin::kButtonNewAccount));
    ASSERT_EQ(Login()->Mode(), cLogin::kModeNameWindow);
    const auto press = [this](int key) {
        window.frames.push_back({WindowEvent::KeyDown(key)});
        window.frames.push_back({WindowEvent::KeyUp(key)});
        Frame();
        Frame();
    };
    Click(Login()->NameField());
    Type(u"Wren");
    // Escape: back to the list with nothing sent.
    press(kKeyEscape);
    EXPECT_EQ(Login()->Mode(), cLogin::kModeAccountList);
    EXPECT_FALSE(Login()->NameWindow().IsVisible());
    EXPECT_TRUE(requests.empty());
    Click(Login()->GetButton(cLogin::kButtonNewAccount));
    ASSERT_EQ(Login()->Mode(), cLogin::kModeNameWindow);
    // Enter on an empty name asks for one, as the button does; then the name is sent.
    press(kKeyReturn);
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(132)});
    EXPECT_EQ(Login()->Mode(), cLogin::kModeNameWindow);
    Click(Login()->NameField());
    Type(u"Wren");
    press(kKeyReturn);
    ASSERT_TRUE(FramesUntil([&] { return Manager().RequestedId() == kStateLobby || Manager().CurrentId() == 12; }));
    EXPECT_EQ(requests, (std::vector<std::uint16_t>{2, 6}));
    EXPECT_EQ(Count("user_info where user_id = 'Wren'"), 1);
}

TEST_F(EntryStatesTest, TabMovesBetweenTheLoginAndJoinFieldsAndEnterSubmitsAsTheirButtonDoes)
{
    UseKeyboard();
    ReachAccountList();
    cLogin& login = *Login();
    ASSERT_TRUE(login.SetMode(cLogin::kModeLoginWindow));
    // Down and up within one frame, as a quick tap arrives.
    const auto tap = [this](int key) {
        window.frames.push_back({WindowEvent::KeyDown(key), WindowEvent::KeyUp(key)});
        Frame();
        Frame();
    };
    const auto shiftTab = [&] {
        window.frames.push_back({WindowEvent::KeyDown(kKeyLShift)});
        Frame();
        tap(kKeyTab);
        window.frames.push_back({WindowEvent::KeyUp(kKeyLShift)});
        Frame();
    };
    const auto focused = [](std::initializer_list<const cEditControl*> fields) {
        std::vector<bool> selected;
        for (const cEditControl* field : fields) {
            selected.push_back(field->IsSelected());
        }
        return selected;
    };
    // Enter on an empty form asks for the account, as the login button does.
    tap(kKeyReturn);
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(28)});
    EXPECT_EQ(login.Mode(), cLogin::kModeLoginWindow);
    prompt.shown.clear();

    Click(login.AccountField());
    Type(u"nobody");
    tap(kKeyTab);
    EXPECT_EQ(focused({&login.AccountField(), &login.PasswordField()}), (std::vector<bool>{false, true}));
    Type(u"secret");
    EXPECT_EQ(std::u16string(login.AccountField().GetText()), u"nobody");
    EXPECT_EQ(std::u16string(login.PasswordField().GetText()), u"secret");
    tap(kKeyTab); // round the end
    EXPECT_EQ(focused({&login.AccountField(), &login.PasswordField()}), (std::vector<bool>{true, false}));
    shiftTab();
    EXPECT_EQ(focused({&login.AccountField(), &login.PasswordField()}), (std::vector<bool>{false, true}));

    // The join form: Tab walks its four fields in order, Shift+Tab back,
    // Enter applies.
    Click(login.GetButton(cLogin::kButtonJoin));
    Click(login.AgreementBox());
    Click(login.GetButton(cLogin::kButtonAgree));
    ASSERT_EQ(login.Mode(), cLogin::kModeJoinForm);
    const auto joinFocus = [&] {
        return focused({&login.JoinField(0), &login.JoinField(1), &login.JoinField(2), &login.JoinField(3)});
    };
    Click(login.JoinField(0));
    for (int i = 1; i <= 4; ++i) {
        tap(kKeyTab);
        std::vector<bool> expected(4, false);
        expected[std::size_t(i % 4)] = true;
        EXPECT_EQ(joinFocus(), expected) << i;
    }
    shiftTab();
    EXPECT_EQ(joinFocus(), (std::vector<bool>{false, false, false, true}));
    prompt.shown.clear();
    tap(kKeyNumpadEnter);
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{u"ID를 입력해 주세요."});
    EXPECT_EQ(login.Mode(), cLogin::kModeJoinForm);

    // Back at the login window, Enter logs in with what the fields hold: the
    // server knows no such account.
    Click(login.GetButton(cLogin::kButtonCancelJoin));
    ASSERT_EQ(login.Mode(), cLogin::kModeLoginWindow);
    prompt.shown.clear();
    requests.clear();
    tap(kKeyReturn);
    ASSERT_TRUE(FramesUntil([&] { return !prompt.shown.empty(); }));
    EXPECT_EQ(requests, std::vector<std::uint16_t>{6});
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(1)});
}

TEST_F(EntryStatesTest, TenAccountsShowTheFullListText)
{
    AddAccounts(10);
    ReachAccountList();
    ASSERT_EQ(Login()->Accounts().size(), 10u);
    EXPECT_TRUE(Login()->ListInfoText().empty());
    Click(Login()->GetButton(cLogin::kButtonNewAccount));
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(1661)});
    EXPECT_EQ(Login()->Mode(), cLogin::kModeAccountList);
    EXPECT_FALSE(Login()->NameWindow().IsVisible());
}

TEST_F(EntryStatesTest, SelectingAnAccountEnablesLoginAndDeleteAndDeleteEmptiesTheList)
{
    AddAccounts(1);
    // An account goes with its characters: it has one here.
    Exec("insert into pc_info values(0,1,0,'Wren',2,100,'',32,10,0,datetime('now','localtime'),0);");
    ReachAccountList();
    cLogin& login = *Login();
    ASSERT_EQ(login.Accounts().size(), 1u);
    EXPECT_TRUE(login.GetButton(cLogin::kButtonDelete).IsVisible());
    EXPECT_FALSE(login.GetButton(cLogin::kButtonDelete).IsEnable());
    // The radio box sits in the list's own target: click it through the list's offset.
    const cRadioBox& radio = *login.Accounts()[0].radio;
    const std::int32_t x = login.AccountList().GetX() + radio.GetX() + std::int32_t(radio.GetWidth()) / 2;
    const std::int32_t y = login.AccountList().GetY() + radio.GetY() + std::int32_t(radio.GetHeight()) / 2;
    window.frames.push_back({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
    window.frames.push_back({});
    window.frames.push_back({WindowEvent::Up(0, x, y)});
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    ASSERT_EQ(login.SelectedAccount(), 0);
    EXPECT_TRUE(login.GetButton(cLogin::kButtonDelete).IsEnable());
    EXPECT_TRUE(login.GetButton(cLogin::kButtonListLogin).IsEnable());

    prompt.answers = {0};
    requests.clear();
    Click(login.GetButton(cLogin::kButtonDelete));
    ASSERT_TRUE(FramesUntil([&] { return login.IsListReceived() && !login.IsWaiting(); }));
    Frame();
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(1665)});
    EXPECT_EQ(requests, std::vector<std::uint16_t>{202});
    EXPECT_TRUE(login.Accounts().empty());
    EXPECT_EQ(login.ListInfoText(), Text(1671));
    EXPECT_FALSE(login.GetButton(cLogin::kButtonDelete).IsVisible());
    EXPECT_EQ(Count("user_info"), 0);
    EXPECT_EQ(login.Mode(), cLogin::kModeAccountList);
}

TEST_F(EntryStatesTest, SavedLoginLogsInWithTheNameAtTheNextStart)
{
    AddAccounts(1);
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->SaveLogin(1, u"keeper0", u""));
    // The next start of the login screen.
    ASSERT_TRUE(FramesUntil([&] { return Manager().IsConnected(); }, 40));
    Manager().RequestState(kStateLogin);
    requests.clear();
    ASSERT_TRUE(FramesUntil([&] { return Manager().RequestedId() == kStateLobby; }));
    EXPECT_EQ(requests, std::vector<std::uint16_t>{6});
    EXPECT_EQ(std::u16string(player->GetUserInfo().login_name), u"keeper0");
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(EntryStatesTest, AFailedLoginReturnsToTheListWithItsText)
{
    AddAccounts(1);
    // A saved name whose account is gone: the server answers code 2.
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->SaveLogin(1, u"nobody", u""));
    ASSERT_TRUE(FramesUntil([&] { return Manager().IsConnected(); }, 40));
    Manager().RequestState(kStateLogin);
    ASSERT_TRUE(FramesUntil([&] { return !prompt.shown.empty(); }));
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(1)});
    ReachAccountList();
    EXPECT_EQ(Manager().CurrentId(), kStateLogin);
    EXPECT_EQ(Login()->Accounts().size(), 1u);
}

TEST_F(EntryStatesTest, JoinFormChecksInOrderThenJoinsAndLogsIn)
{
    ReachAccountList();
    cLogin& login = *Login();
    ASSERT_TRUE(login.SetMode(cLogin::kModeLoginWindow));
    EXPECT_TRUE(login.LoginWindow().IsVisible());
    EXPECT_FALSE(login.AccountList().IsVisible());
    // Button 2 only says that it is not open.
    Click(login.GetButton(cLogin::kButtonFindPassword));
    EXPECT_EQ(login.Mode(), cLogin::kModeLoginWindow);
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(1690)});
    prompt.shown.clear();
    // An empty login form names the account first.
    Click(login.GetButton(cLogin::kButtonLogin));
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(28)});
    prompt.shown.clear();

    Click(login.GetButton(cLogin::kButtonJoin));
    ASSERT_EQ(login.Mode(), cLogin::kModeTerms);
    Click(login.GetButton(cLogin::kButtonAgree));
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{u"약관에 대한 동의가 필요합니다."});
    Click(login.AgreementBox());
    Click(login.GetButton(cLogin::kButtonAgree));
    ASSERT_EQ(login.Mode(), cLogin::kModeJoinForm);

    struct Case {
        const char16_t* fields[4];
        std::u16string message;
    };
    const std::u16string nameRule = u"ID는 3~16자여야 합니다.";
    const std::u16string passwordRule = u"패스워드는 8~32자여야 합니다.";
    const Case cases[] = {
        {{u"", u"", u"", u"pass"}, u"ID를 입력해 주세요."},
        {{u"maren", u"maren", u"", u"x"}, u"패스워드를 입력해 주세요."},
        {{u"maren", u"marem", u"password1", u"password1"}, u"입력하신 ID가 동일하지 않습니다."},
        {{u"maren", u"maren", u"password1", u"password2"}, u"입력하신 패스워드가 동일하지 않습니다."},
        {{u"abcdefghijklmnopq", u"abcdefghijklmnopq", u"password1", u"password1"}, nameRule},
        {{u"ab", u"ab", u"password1", u"password1"}, nameRule},
        {{u"maren", u"maren", u"passwor", u"passwor"}, passwordRule},
    };
    for (const Case& c : cases) {
        prompt.shown.clear();
        for (int i = 0; i < 4; ++i) {
            login.JoinField(i).ClearText();
            login.JoinField(i).InsertText(c.fields[i]);
        }
        Click(login.GetButton(cLogin::kButtonApply));
        EXPECT_EQ(prompt.shown, std::vector<std::u16string>{c.message}) << ToUtf8(c.fields[0]);
        EXPECT_EQ(login.Mode(), cLogin::kModeJoinForm);
    }
    EXPECT_EQ(Count("user_info"), 0);

    // A good form joins with its own password and logs in at once.
    prompt.shown.clear();
    requests.clear();
    for (int i = 0; i < 4; ++i) {
        login.JoinField(i).ClearText();
        login.JoinField(i).InsertText(i < 2 ? u"maren" : u"hearthfire8");
    }
    Click(login.GetButton(cLogin::kButtonApply));
    ASSERT_TRUE(FramesUntil([&] { return Manager().RequestedId() == kStateLobby; }));
    EXPECT_EQ(requests, (std::vector<std::uint16_t>{2, 6}));
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(133)});
    EXPECT_TRUE(login.SaveLoginBox().IsChecked());
    EXPECT_EQ(std::u16string(player->GetUserInfo().login_name), u"maren");
}

TEST_F(EntryStatesTest, CancellingTheJoinFormAsksAndReturnsToTheLoginWindow)
{
    ReachAccountList();
    cLogin& login = *Login();
    ASSERT_TRUE(login.SetMode(cLogin::kModeLoginWindow));
    Click(login.GetButton(cLogin::kButtonJoin));
    // Declining the terms goes back to the login window.
    Click(login.GetButton(cLogin::kButtonDecline));
    EXPECT_EQ(login.Mode(), cLogin::kModeLoginWindow);
    EXPECT_FALSE(login.JoinWindow().IsVisible());
    Click(login.GetButton(cLogin::kButtonJoin));
    Click(login.AgreementBox());
    Click(login.GetButton(cLogin::kButtonAgree));
    ASSERT_EQ(login.Mode(), cLogin::kModeJoinForm);
    // The second answer keeps the form; the first leaves it.
    prompt.answers = {1, 0};
    Click(login.GetButton(cLogin::kButtonCancelJoin));
    EXPECT_EQ(login.Mode(), cLogin::kModeJoinForm);
    Click(login.GetButton(cLogin::kButtonCancelJoin));
    EXPECT_EQ(login.Mode(), cLogin::kModeLoginWindow);
    EXPECT_EQ(prompt.kinds, (std::vector<std::int32_t>{1, 1}));
    EXPECT_FALSE(login.JoinField(0).IsVisible());
}

TEST_F(EntryStatesTest, AReplyCodeAModeDoesNotListReturnsToTheList)
{
    ReachAccountList();
    cLogin& login = *Login();
    // A failed list reply with a code the list modes do not name.
    ASSERT_TRUE(login.SetMode(cLogin::kModeListReply));
    GetVirtualNetwork()->ClientToServer().clear();
    cStdPacket reply(199);
    reply.WriteU8(0).WriteU32(12);
    cLogin::OnPacket(reply, &login);
    prompt.shown.clear();
    Frame();
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(11)});
    EXPECT_EQ(login.Mode(), cLogin::kModeAccountList);

    // A failed login with an unknown code never enters the lobby.
    prompt.shown.clear();
    GetVirtualNetwork()->ClientToServer().clear();
    login.SetWaiting(false);
    ASSERT_TRUE(login.SetMode(cLogin::kModeLoginReply));
    GetVirtualNetwork()->ClientToServer().clear();
    cStdPacket failed(7);
    failed.WriteU8(0).WriteU32(12);
    cLogin::OnPacket(failed, &login);
    Frame();
    EXPECT_EQ(prompt.shown, std::vector<std::u16string>{Text(11)});
    EXPECT_EQ(login.Mode(), cLogin::kModeAccountList);
    EXPECT_EQ(Manager().RequestedId(), kStateNone);
}

} // namespace
} // namespace Lumra::EntryTest
