// The lobby against the real server half in the same process: the requests
// it sends, the player model it fills and the screen it ends on.

#include "client/core/PacketDispatch.h"
#include "client/core/QuickDialog.h"
#include "client/core/RefusalTexts.h"
#include "client/testkit/LobbyFixture.h"
#include "ui/AlarmButton.h"
#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/ResizingBox.h"
#include "platform/KeyCodes.h"
#include "platform/WindowInput.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "gamedata/Event.h"
#include "client/core/ClientEvent.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/messages/MessageFields.h"

#include <algorithm>
#include <filesystem>

namespace Lumra::LobbyTest {
namespace {

// The lobby drawn on the recording renderer.
class LobbyFlowTest : public LobbyRoadTest {
protected:
    // The override hands the base fixture a reference to a member of this class, so it can be used
    // from SetUp onwards but not from the base constructor, where virtual calls do not reach it
    // yet.
    cRenderer& Renderer() override { return renderer; }
    cRecordingRenderer renderer{1280, 960};
};

// Held as a 16-bit value, the element type of the expected id lists, so it can be listed there and
// compared directly with a sent id.
constexpr std::uint16_t kSetStateId = kPacketSetStateIDReq;

// MakeCharacter is not called first, so the lobby finds an empty slot and has to send the create
// request itself. The id list is compared whole, so an extra, missing or reordered request fails
// the test.
TEST_F(LobbyFlowTest, FreshAccountMakesItsCharacterLoadsItAndEndsOnTheAssistantMenuWithTheBar)
{
    EnterLobby();
    RunUntil(kStateAssistantMenu);

    // 206 reports the assistant menu; the title screens are never reported.
    EXPECT_EQ(SentIds(),
              (std::vector<std::uint16_t>{kPacketGetUserPCSlotInfoReq, kPacketCreatePCSlotReq, kPacketGetPlayerInfoReq,
                                          kPacketCheckPlayerStateReq, kPacketGetPlayerPetListReq, kSetStateId}));
    // Stops here if too little was sent, because sent[1] below would otherwise be out of range.
    // Index 1 is the create request, after the slot query.
    ASSERT_GE(sent.size(), 2u);
    Msg::CreatePCSlotReq create;
    // The packet is read from a copy, so the recorded one in sent stays as it was captured.
    cStdPacket createPacket = sent[1];
    ASSERT_TRUE(create.Read(createPacket));
    EXPECT_EQ(create, (Msg::CreatePCSlotReq{account, 0, 0, u"wren"})) << "named after the account, slot 0";

    // The character the server made, whole in the player model.
    cBrisaleUser* user = session->GetUser();
    // Must be fatal, because the server's user record is dereferenced in the comparisons that
    // follow.
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(player.GetPlayerInfo(), user->GetPlayerInfo());
    EXPECT_EQ(player.GetSlotNum(), 0);
    EXPECT_EQ(player.GetServerNum(), 0);
    ASSERT_EQ(player.GetDragonCount(), user->GetDragonCount());
    ASSERT_GE(player.GetDragonCount(), 1u) << "every keeper starts with a dragon";
    // A herd that fits in one request gives one batch, and that batch must already carry the last
    // flag. With one dragon this means one id and last_batch 1.
    const auto batches = DragonBatches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].dragon_ids.size(), player.GetDragonCount());
    EXPECT_EQ(batches[0].last_batch, 1);
    for (const auto& dragon : player.GetDragons()) {
        // The server's own record is fetched by the id the client holds and the names are
        // compared. A client entry with an id the server does not know stops the test at the
        // lookup.
        DragonInfo theirs;
        ASSERT_TRUE(user->GetDragonInfo(dragon->id, theirs));
        EXPECT_EQ(dragon->name, std::u16string(theirs.name)) << "the full record arrived";
    }
    EXPECT_TRUE(player.IsNurturing());
    EXPECT_TRUE(player.IsAdventureInProgress()) << "a new keeper's first flight waits; this build has no world map";
    EXPECT_TRUE(events->IsRunning());
    EXPECT_GT(events->GetEventCount(), 0u) << "a new character's events";
    EXPECT_TRUE(presenter.shown.empty());

    // The main menu bar came with the change, and the history starts afresh.
    ASSERT_NE(manager->QuickDialog(), nullptr);
    EXPECT_GT(manager->GetQuickBarHeight(), 0u);
    EXPECT_FALSE(manager->IsQuickMenuShown());
    EXPECT_EQ(manager->QuickDialog()->NameText(), u"wren");
    // Two outcomes are accepted: no history at all, or the lobby as its single entry. An older
    // screen left in the history would fail.
    EXPECT_TRUE(manager->History().empty() || manager->History() == std::vector<std::int32_t>{kStateLobby});
}

// A damaged script of one of the character's quests does not lock the save:
// the character loads and plays on without that quest, and the player is
// told which file and why.
TEST_F(LobbyFlowTest, ADamagedQuestScriptIsNamedAndTheCharacterStillLoads)
{
    // The script is emptied before the lobby is entered, so the character's load is what meets the
    // empty file. resize_file throws when the file is missing, so the relative path has to exist
    // in the working directory.
    std::filesystem::resize_file("Events/event_10000.pest", 0);
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    ASSERT_EQ(presenter.shown.size(), 1u);
    const std::u16string& message = presenter.shown[0];
    // rfind with start position 0 can match only at index 0, so this asks whether the message
    // begins with the text, without searching the rest of it.
    EXPECT_EQ(message.rfind(Text(1720), 0), 0u) << ToUtf8(message);
    EXPECT_NE(message.find(u"\nEvents/event_10000.pest (empty)"), std::u16string::npos) << ToUtf8(message);
    // The damaged quest must be absent altogether, not present in a half-read form, while quest
    // 50000 from the same load is there.
    EXPECT_EQ(events->FindEvent(10000), nullptr);
    EXPECT_NE(events->FindEvent(50000), nullptr) << "the other quests run";
    EXPECT_EQ(player.GetSlotNum(), 0);
}

// Several damaged quest scripts: the notice counts them, names the first
// three with their files and why, and counts the rest (the log names each),
// in one box; the character plays on with its other quests.
TEST_F(LobbyFlowTest, SeveralDamagedQuestScriptsAreCountedAndTheFirstNamed)
{
    // The character is made before the lobby opens so that more quests can be given to it. The
    // three added here, with 10000 and 50000, make up the five whose scripts are emptied below.
    MakeCharacter(u"wren");
    HoldEvents({1, 4, 13});
    for (const char* script : {"Events/event_10000.pest", "Events/event_50000.pest", "Events/event_1.pest",
                               "Events/event_4.pest", "Events/event_13.pest"}) {
        std::filesystem::resize_file(script, 0);
    }
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    ASSERT_EQ(presenter.shown.size(), 1u);
    const std::u16string& message = presenter.shown[0];
    // Builds the expected line by replacing the first %d, two characters long, with the count. A
    // text without %d would make replace throw, because find then returns npos.
    const auto filled = [](std::uint32_t id, int count) {
        std::u16string text = Text(id);
        return text.replace(text.find(u"%d"), 2, ToU16(count));
    };
    // The message has to open with the total, 5, and go straight on to a file name on the next
    // line. Which file comes first is left open.
    EXPECT_EQ(message.rfind(filled(1721, 5) + u"\nEvents/event_", 0), 0u) << ToUtf8(message);
    std::size_t named = 0;
    // Each search starts one character past the last match, so every named file is counted once
    // and the loop ends when find returns npos.
    for (std::size_t at = message.find(u"\nEvents/event_"); at != std::u16string::npos;
         at = message.find(u"\nEvents/event_", at + 1)) {
        // The two positions agree when the first .pest after this line's start is directly
        // followed by the reason. A file named without its reason would make the second search
        // stop earlier than the first.
        EXPECT_EQ(message.find(u".pest (empty)", at), message.find(u".pest", at)) << ToUtf8(message);
        ++named;
    }
    EXPECT_EQ(named, 3u) << ToUtf8(message);
    // Five damaged scripts less the three named leave 2 for the closing line, and nothing may
    // follow it.
    EXPECT_TRUE(message.ends_with(u"\n" + filled(1722, 2))) << ToUtf8(message);
    // All five quests must be gone, including the two that the message counts but does not name.
    for (const std::uint32_t left : {10000u, 50000u, 1u, 4u, 13u}) {
        EXPECT_EQ(events->FindEvent(left), nullptr) << left;
    }
    EXPECT_NE(events->FindEvent(9), nullptr) << "the other quests run";
}

// The herd is asked for in requests of at most 22 ids, so 50 dragons need three: 22, 22 and 6. The
// last flag is 0 on the first two and 1 on the third.
TEST_F(LobbyFlowTest, FiftyDragonsComeInBatchesOfTwentyTwoWithTheLastFlagOnTheThird)
{
    MakeCharacter(u"Ember");
    // Past the tutorials, which put a keeper's herd back to its first dragon.
    Exec("delete from user_current_event where user_id = " + std::to_string(account) + " and event_id in (0, 9)");
    GrowHerd(50);
    // Checks the setup in the database before the lobby runs, so a herd that did not grow is not
    // mistaken for a loading error. Scalar gives its result as text, hence the quoted 50.
    ASSERT_EQ(Scalar("select count(*) from dragon_info where user_id = " + std::to_string(account)), "50");
    EnterLobby();
    RunUntil(kStateAssistantMenu);

    // The create request is absent and the pet list request appears three times in a row, once for
    // each batch, before the state is reported.
    EXPECT_EQ(SentIds(),
              (std::vector<std::uint16_t>{kPacketGetUserPCSlotInfoReq, kPacketGetPlayerInfoReq,
                                          kPacketCheckPlayerStateReq, kPacketGetPlayerPetListReq,
                                          kPacketGetPlayerPetListReq, kPacketGetPlayerPetListReq, kSetStateId}))
        << "an existing character is loaded, not made";
    const auto batches = DragonBatches();
    ASSERT_EQ(batches.size(), 3u) << "first batch " << batches[0].dragon_ids.size() << ", dragons "
                                  << player.GetDragonCount();
    const std::size_t sizes[] = {22, 22, 6};
    const std::uint8_t last[] = {0, 0, 1};
    // The ids of the three requests are joined in sending order, to be compared with the player's
    // list as one sequence.
    std::vector<std::uint32_t> asked;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(batches[i].dragon_ids.size(), sizes[i]) << "batch " << i;
        EXPECT_EQ(batches[i].last_batch, last[i]) << "batch " << i;
        asked.insert(asked.end(), batches[i].dragon_ids.begin(), batches[i].dragon_ids.end());
    }
    ASSERT_EQ(player.GetDragonCount(), 50u);
    std::vector<std::uint32_t> held;
    for (const auto& dragon : player.GetDragons()) {
        held.push_back(dragon->id);
        // A level above 0 is taken as the sign that the dragon's full record came in, not just its
        // id.
        EXPECT_GT(dragon->status.level, 0u) << "dragon " << dragon->id << " has its full record";
    }
    // Comparing the sequences, not just their sizes, catches an id asked for twice, one left out
    // at a batch border such as between the 22nd and 23rd, and a changed order.
    EXPECT_EQ(asked, held) << "every dragon asked for once, in the load's order";
    EXPECT_EQ(player.GetPlayerInfo().char_name, std::u16string(u"Ember"));
}

TEST_F(LobbyFlowTest, AnAdventureInProgressLeadsToTheWorldMap)
{
    MakeCharacter(u"Ember");
    // The subquery picks the account's lowest rowid, so exactly one of its stages is marked as in
    // progress. It runs before the lobby is entered so that the load reads the changed row.
    Exec("update user_adventure_stage_info set is_in_progress = 1 where user_id = " + std::to_string(account) +
         " and rowid = (select min(rowid) from user_adventure_stage_info where user_id = " + std::to_string(account) +
         ")");
    manager->Factory().Register(kStateWorldMap, &cJournalState<13>::Make);
    EnterLobby();
    RunUntil(kStateWorldMap);

    EXPECT_TRUE(player.IsAdventureInProgress());
    EXPECT_FALSE(player.GetAdventureState().stages.empty());
    EXPECT_NE(manager->QuickDialog(), nullptr) << "the bar comes with the world map too";
    EXPECT_EQ(SentIds().back(), kSetStateId);
}

// A character the save cannot take (a full disk says the same, with its own
// text): the player reads why nothing was saved, not that something went
// wrong, and nothing is half made.
TEST_F(LobbyFlowTest, ASaveThatCannotBeWrittenIsSaidAsSuchWhenTheCharacterIsMade)
{
    // The dispatch lives on this function's stack while the manager points to it, so the pointer
    // has to be taken back before the function returns. That is done ahead of the first ASSERT,
    // which could return early.
    cPacketDispatch dispatch(player, *manager, events.get());
    manager->SetDispatch(&dispatch);
    // With query_only on, SQLite refuses writes on this connection but still answers reads, so the
    // lobby gets as far as creating the character and fails there. It is turned off again before
    // the checks.
    Exec("pragma query_only = 1");
    EnterLobby();
    // No new screen is reached here, so the loop waits for messages instead of a state. It ends at
    // the second message, or after 300 frames if the lobby never gets that far.
    for (int i = 0; i < 300 && presenter.shown.size() < 2; ++i) {
        RoadFrame();
    }
    manager->SetDispatch(nullptr);
    Exec("pragma query_only = 0");
    ASSERT_GE(presenter.shown.size(), 2u) << "the lobby tries again after the first";
    // Every message has to be the same save text, the later attempts included, so a general error
    // shown on any try fails.
    for (const std::u16string& text : presenter.shown) {
        EXPECT_EQ(text, Text(kSaveNotWritableText));
    }
    EXPECT_EQ(Scalar("select count(*) from pc_info"), "0");
}

// The lobby of an account whose character's name ("wren") another account
// already holds: the lobby opens its name window.
class NameWindowTest : public LobbyFlowTest {
protected:
    // Makes a second account, logs it in, has it take the name, then logs the first account back
    // in and enters the lobby, whose own attempt at that name is refused. An ASSERT here returns
    // only from this helper, so callers must check HasFatalFailure before going on.
    void OpenNameWindow()
    {
        // Another account already holds the name "wren" for its character.
        Msg::UserJoinReq other;
        other.name = u"quill";
        other.password = u"hunter22";
        ASSERT_EQ(Exchange(MessagePacket(other)), kReplySuccess);
        Msg::CheckUserInfoReq login;
        login.name = other.name;
        login.password = other.password;
        ASSERT_EQ(Exchange(MessagePacket(login)), kReplySuccess);
        // Read after the second login, because the session then holds the other account's id,
        // which the create request below needs.
        const std::uint32_t otherAccount = session->GetAccountId();
        ASSERT_EQ(Exchange(MessagePacket(Msg::CreatePCSlotReq{otherAccount, 0, 0, u"wren"})), kReplySuccess);
        // Without this login the lobby would open for the account that already has its character,
        // and the name would not be refused.
        Msg::CheckUserInfoReq back;
        back.name = u"wren";
        back.password = u"hunter22";
        ASSERT_EQ(Exchange(MessagePacket(back)), kReplySuccess);

        EnterLobby();
        // Lobby() is tested for null first because the mode can be read only once the lobby
        // exists. The bound of 100 rounds turns a window that never opens into a failed ASSERT
        // below instead of a hang.
        for (int i = 0; i < 100 && (Lobby() == nullptr || Lobby()->GetMode() != cLobby::kNameWindow); ++i) {
            RunUntil(kStateLobby);
            clock.now += 20;
            // The socket goes first, then the screens, then the session, so what a screen sends
            // can be handled by the session in the same round and its reply picked up in the next.
            GetClientSocket()->Update();
            manager->Update();
            session->Update();
        }
        ASSERT_NE(Lobby(), nullptr);
        ASSERT_EQ(Lobby()->GetMode(), cLobby::kNameWindow);
    }
};

TEST_F(NameWindowTest, ARefusedNameOpensTheNameWindowWhichChecksLengthsBeforeCreating)
{
    OpenNameWindow();
    // A failed ASSERT inside the helper does not stop this test by itself, so it is asked for here
    // before the lobby is used.
    ASSERT_FALSE(HasFatalFailure());
    cLobby* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->GetMode(), cLobby::kNameWindow);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(130)) << "the name is taken";
    EXPECT_TRUE(lobby->NameWindow()->IsVisible());
    EXPECT_TRUE(lobby->NameField()->IsVisible());
    EXPECT_EQ(std::u16string(lobby->NameField()->GetText()), u"") << "the field starts empty";
    for (int slot = 0; slot < cLobby::kSlots; ++slot) {
        EXPECT_FALSE(lobby->SlotButton(slot)->IsVisible()) << "slot buttons are never shown";
    }

    // Clicks on the first button: empty, too short, then a good name.
    auto clickYes = [&] {
        // The press and release go straight to the button at its centre, which leaves it in the
        // clicked state. The state's Update then acts on that, so the check for kControlClicked
        // has to come before it.
        cButton* yes = lobby->NameYes();
        const std::int32_t x = yes->GetX() + std::int32_t(yes->GetWidth()) / 2;
        const std::int32_t y = yes->GetY() + std::int32_t(yes->GetHeight()) / 2;
        for (std::int32_t code : {kMouseLeftPressed, kMouseLeftReleased}) {
            UIInputEvent event{code, x, y};
            yes->ProcessInput(&event, 1);
        }
        ASSERT_EQ(yes->GetState(), kControlClicked);
        manager->CurrentState()->Update();
    };
    clickYes();
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], Text(129));

    // Two characters, one below the lower limit of 3, so the name is refused on the client and the
    // window stays open.
    lobby->NameField()->InsertText(u"Al");
    clickYes();
    ASSERT_EQ(presenter.shown.size(), 3u);
    std::u16string expected;
    FormatText(expected, Text(1530), 3, 16, 0);
    EXPECT_EQ(presenter.shown[2], expected);
    EXPECT_NE(expected.find(u"16"), std::u16string::npos) << "the limits are filled in";
    EXPECT_EQ(lobby->GetMode(), cLobby::kNameWindow);

    // The refused text is still in the field, so inserting these two letters makes it Alma, four
    // characters and within 3 to 16.
    lobby->NameField()->InsertText(u"ma");
    sent.clear();
    clickYes();
    EXPECT_FALSE(lobby->NameWindow()->IsVisible());
    EXPECT_EQ(lobby->GetMode(), cLobby::kCreate);
    Msg::CreatePCSlotReq create;
    // Taken straight from the network's queue, since no frame has run since the click. RunUntil
    // below lets the server half handle it, so it has to be read first.
    cStdPacket packet = GetVirtualNetwork()->ClientToServer().back();
    ASSERT_TRUE(create.Read(packet));
    EXPECT_EQ(create.name, u"Alma");
    RunUntil(kStateAssistantMenu);
    EXPECT_EQ(player.GetPlayerInfo().char_name, std::u16string(u"Alma"));
}

// The name window in a real window with the game's keyboard: the field takes
// what is typed from the moment the window opens, and the keys edit it.
class TypedNameWindowTest : public NameWindowTest {
protected:
    void SetUp() override
    {
        // This replaces the base SetUp with the one that opens a real window. The keyboard is
        // attached afterwards, when the manager exists.
        ASSERT_TRUE(SetUpOnScreen(1280, 960));
        manager->SetKeyboard(&keys);
    }
    void TearDown() override
    {
        // The manager holds a pointer to keys, a member of this fixture, so it is taken back while
        // the manager still exists and before the base tears it down.
        manager->SetKeyboard(nullptr);
        NameWindowTest::TearDown();
    }
    // The keyboard is polled ahead of each frame, so keys from the window's events are there when
    // the screens update.
    void BeforeFrame() override { keys.Poll(); }

    // The window belongs to a base class and is therefore constructed before keys, which needs its
    // input state.
    cWindowKeyboard keys{window.InputState()};
};

TEST_F(TypedNameWindowTest, TheNameFieldHasTheFocusWhenTheWindowOpens)
{
    OpenNameWindow();
    ASSERT_FALSE(HasFatalFailure());
    cLobby* lobby = Lobby();
    // The focus is checked before anything is typed, and no click is made on the field, so the
    // text below can arrive only through this selection.
    EXPECT_TRUE(lobby->NameField()->IsSelected());
    Frame({WindowEvent::Text(u"Almaz")});
    // Backspace goes down and up within one frame and has to remove exactly one character: Almaz
    // becomes Alma.
    Frame({WindowEvent::KeyDown(kKeyBack), WindowEvent::KeyUp(kKeyBack)});
    Frame();
    EXPECT_EQ(std::u16string(lobby->NameField()->GetText()), u"Alma") << "typed without a click, then corrected";
    // Emptied so that the count after the click covers this one request and not the lobby's
    // earlier refused attempt.
    sent.clear();
    Click(*lobby->NameYes());
    EXPECT_EQ(lobby->GetMode(), cLobby::kCreate);
    ASSERT_EQ(CountSent(kPacketCreatePCSlotReq), 1u);
    EXPECT_EQ(LastSent<Msg::CreatePCSlotReq>().name, u"Alma");
}

// An emoji typed stays out of the keeper's name, and the window's top line
// says so until the next character goes in.
TEST_F(TypedNameWindowTest, AnEmojiTypedIsLeftOutAndTheWindowSaysSo)
{
    OpenNameWindow();
    ASSERT_FALSE(HasFatalFailure());
    cLobby* lobby = Lobby();
    // A copy of the window's pixels from before any typing. It is the reference both for the note
    // appearing and for the prompt coming back unchanged.
    const std::vector<std::uint32_t> title = lobby->NameWindow()->GetPixels();
    // The emoji lies outside the basic plane and so takes two UTF-16 units. Both have to be
    // dropped, while the four letters in the same event are kept.
    Frame({WindowEvent::Text(u"Alma\U0001F409")});
    EXPECT_EQ(std::u16string(lobby->NameField()->GetText()), u"Alma");
    EXPECT_TRUE(lobby->NameNote().IsShown());
    EXPECT_NE(lobby->NameWindow()->GetPixels(), title) << "the note stands where the prompt was";
    // The next accepted character both enters the field and clears the note, and the pixels must
    // then equal the first copy exactly.
    Frame({WindowEvent::Text(u"z")});
    EXPECT_EQ(std::u16string(lobby->NameField()->GetText()), u"Almaz");
    EXPECT_FALSE(lobby->NameNote().IsShown());
    EXPECT_EQ(lobby->NameWindow()->GetPixels(), title) << "the prompt is back";
}

// Both functions are called without a bar or a player, so this test needs no fixture.
TEST(QuickDialogFigures, ExperienceNeededAndAdventurePercent)
{
    // The rows follow (L*L - 21*(L+1) + 178) * L*L / 10 in whole numbers. Level 2 gives (4 - 63 +
    // 178) * 4 = 476, and a tenth of that is cut to 47. At the last level and beyond, nothing is
    // needed.
    struct {
        std::int32_t level, levels, need;
    } const needs[] = {{1, 30, 13}, {2, 30, 47}, {10, 30, 470}, {20, 30, 5480}, {30, 30, 0}, {31, 30, 0}};
    for (const auto& row : needs) {
        EXPECT_EQ(cQuickDialog::ExpNeeded(row.level, row.levels), row.need) << "level " << row.level;
    }
    // Level 28 is worked out in place: 784 - 609 + 178 = 353, times 784 is 276752, and the
    // division by 10 cuts it to 27675.
    EXPECT_EQ(cQuickDialog::ExpNeeded(28, 30), ((28 * 28 - 21 * 29 + 178) * 28 * 28) / 10);
    // The percentage is rounded to the nearest whole, not cut: 0.444 gives 44, while 0.446, which
    // cutting would also make 44, gives 45.
    struct {
        float rate;
        std::int32_t percent;
    } const rates[] = {{0.0f, 0}, {0.444f, 44}, {0.446f, 45}, {1.0f, 100}};
    for (const auto& row : rates) {
        EXPECT_EQ(cQuickDialog::AdventurePercent(row.rate), row.percent) << row.rate;
    }
}

// Starts each test on the assistant menu with an existing character and the bar in place. A fatal
// failure in this SetUp keeps the test body from running, so the tests may use Bar() at once.
class MenuBarTest : public LobbyFlowTest {
protected:
    void SetUp() override
    {
        LobbyFlowTest::SetUp();
        MakeCharacter(u"Ember");
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        ASSERT_NE(manager->QuickDialog(), nullptr);
    }
    // Dereferences the manager's current bar on each call, so it must not be used once the bar is
    // gone, as after a log out.
    cQuickDialog& Bar() { return *manager->QuickDialog(); }
    // A press and a release at the middle of a box, over two frames.
    template <typename Box> void Click(const Box& box)
    {
        // This Click hides any of that name in the base fixtures. It feeds the bar directly
        // instead of running frames, and the bar must report both events as taken.
        const std::int32_t x = box.GetX() + std::int32_t(box.GetWidth()) / 2;
        const std::int32_t y = box.GetY() + std::int32_t(box.GetHeight()) / 2;
        for (std::int32_t code : {kMouseLeftPressed, kMouseLeftReleased}) {
            UIInputEvent event{code, x, y};
            ASSERT_TRUE(Bar().Update(&event, 1));
        }
    }
};

TEST_F(MenuBarTest, StatusTextsComeFromThePlayerModelAndFollowItsChanges)
{
    const AssistantStatus& status = player.GetAssistantInfo().status;
    std::u16string level;
    FormatText(level, Text(1570), std::uint32_t(status.level), 0);
    EXPECT_EQ(Bar().LevelText(), level);
    EXPECT_NE(level.find(ToU16(status.level)), std::u16string::npos);
    EXPECT_EQ(Bar().NameText(), u"Ember");
    EXPECT_EQ(Bar().GoldText(), FormatThousands(player.GetPlayerInfo().gold));
    const auto levels = std::int32_t(cSingleTone<cGameManager>::GetInstance()->AssistantLevels().size());
    const std::int32_t need = cQuickDialog::ExpNeeded(std::int32_t(status.level), levels);
    // At the last level the need would be 0, so this makes sure the experience text is checked
    // with a real figure after the slash.
    ASSERT_GT(need, 0);
    EXPECT_EQ(Bar().ExpText(), ToU16(status.current_exp) + u"/" + ToU16(need));
    std::u16string adventure;
    FormatText(adventure, Text(1571), cQuickDialog::AdventurePercent(player.GetAdventureProgressRate()), 0, 0);
    EXPECT_EQ(Bar().AdventureText(), adventure);

    // Replies reach the bar through the player model.
    PlayerInfo info = player.GetPlayerInfo();
    info.gold = 1234567;
    player.ApplyPlayerInfo(info);
    EXPECT_EQ(Bar().GoldText(), u"1,234,567");
    player.SetAdventureProgressRate(0.446f);
    FormatText(adventure, Text(1571), 45, 0, 0);
    EXPECT_EQ(Bar().AdventureText(), adventure);
    EXPECT_NE(adventure.find(u"45"), std::u16string::npos);

    // While a battle's result waits, the bar keeps what it showed.
    Bar().SetStatusEnabled(false);
    info.gold = 5;
    player.ApplyPlayerInfo(info);
    EXPECT_EQ(Bar().GoldText(), u"1,234,567");
    Bar().SetStatusEnabled(true);
    Bar().RefreshStatusParts(cQuickDialog::kAllParts);
    EXPECT_EQ(Bar().GoldText(), u"5");
}

TEST_F(MenuBarTest, AlarmsCountQuestsInProgressCompletableOnesAndUnreadMail)
{
    // A new character already has events, so they are cleared and the mail set to 0 to make the
    // counts below start from nothing.
    events->Clear();
    player.SetMailCount(0);
    ASSERT_TRUE(Bar().RefreshAlarms(true));
    EXPECT_EQ(Bar().QuestAlarm(), u"");
    EXPECT_EQ(Bar().MailAlarm(), u"");
    EXPECT_EQ(Bar().MenuAlarm(), u"");
    EXPECT_FALSE(Bar().QuestButton()->GetAlarm()->IsVisible()) << "an empty count shows no balloon";

    // Three quests under way, one of them ready to hand in, and two letters.
    for (std::uint32_t id : {10000u, 50000u, 10001u}) {
        ASSERT_TRUE(events->AddEvent(id, 3, 0)) << id; // the wire counts rows from 1
        // Confirms that the three ids are of the quest kind, so the expected count of 3 does not
        // rest on other events.
        ASSERT_EQ(events->FindEvent(id)->GetEventKind(), cEvent::kEventQuest) << id;
    }
    events->FindEvent(50000)->SetConditionMet(true);
    player.SetMailCount(2);
    ASSERT_TRUE(Bar().RefreshAlarms(true));
    // The quest text reads completable over in progress, so one ready quest of three gives 1/3.
    EXPECT_EQ(Bar().QuestAlarm(), u"1/3");
    EXPECT_EQ(Bar().MailAlarm(), u"2");
    // The menu adds quests in progress and mail, 3 + 2 = 5. The completable quest is one of the
    // three and is not counted again.
    EXPECT_EQ(Bar().MenuAlarm(), u"5");
    EXPECT_TRUE(Bar().QuestButton()->GetAlarm()->IsVisible());
    EXPECT_TRUE(Bar().Icon(5)->GetAlarm()->IsVisible());
}

TEST_F(MenuBarTest, MenuPanelOpensOverADimmedScreenAndClosesOnTheBackdrop)
{
    EXPECT_FALSE(manager->IsQuickMenuShown());
    for (int i = 0; i < cQuickDialog::kIcons; ++i) {
        EXPECT_FALSE(Bar().Icon(i)->IsVisible()) << i;
    }
    Click(*Bar().MenuButton());
    ASSERT_TRUE(manager->IsQuickMenuShown());
    EXPECT_TRUE(Bar().MenuPanel()->IsVisible());
    for (int i = 0; i < cQuickDialog::kIcons; ++i) {
        EXPECT_TRUE(Bar().Icon(i)->IsVisible() && Bar().Icon(i)->IsEnable()) << i;
    }
    EXPECT_FALSE(Bar().GoldButton()->IsEnable()) << "the bar rests while the panel is open";

    // A press on the panel itself keeps it; one on the dimmed screen closes it.
    cResizingBox& panel = *Bar().MenuPanel();
    // Eight pixels in from the panel's corner, so the press lands on the panel itself. The bar
    // takes it, but the panel stays.
    UIInputEvent onPanel{kMouseLeftPressed, panel.GetX() + 8, panel.GetY() + 8};
    ASSERT_TRUE(Bar().Update(&onPanel, 1));
    EXPECT_TRUE(manager->IsQuickMenuShown());
    // Ends the first press before the next one starts. Its result is not checked, because it is
    // only there to leave the button up.
    UIInputEvent release{kMouseLeftReleased, onPanel.x, onPanel.y};
    Bar().Update(&release, 1);
    // A press near the left edge, outside the panel. The panel closes on the press alone, without
    // waiting for the release.
    UIInputEvent outside{kMouseLeftPressed, 5, 900};
    ASSERT_TRUE(Bar().Update(&outside, 1));
    EXPECT_FALSE(manager->IsQuickMenuShown());
    EXPECT_TRUE(Bar().GoldButton()->IsEnable());
}

// The options stay open under the lock: the player can always quit.
TEST_F(MenuBarTest, GuidedLockLeavesThePetMenuIconTheOptionsAndAKeptPanel)
{
    // The lock is set before the panel is opened. The menu button has to stay enabled under it, or
    // the icons could not be reached.
    ASSERT_TRUE(Bar().SetMode(2));
    EXPECT_FALSE(Bar().GoldButton()->IsEnable());
    EXPECT_FALSE(Bar().QuestButton()->IsEnable());
    EXPECT_TRUE(Bar().MenuButton()->IsEnable());
    Click(*Bar().MenuButton());
    ASSERT_TRUE(manager->IsQuickMenuShown());
    for (int i = 0; i < cQuickDialog::kIcons; ++i) {
        EXPECT_TRUE(Bar().Icon(i)->IsVisible()) << i;
        // Every icon is shown, but just the first and the options one may be pressed. The equality
        // also fails if an icon that should be locked is enabled.
        EXPECT_EQ(Bar().Icon(i)->IsEnable(), i == 0 || i == cQuickDialog::kIconOptions) << i;
    }
    // The same press that closes the panel in the unlocked case. Here it is still taken by the
    // bar, but the panel remains.
    UIInputEvent outside{kMouseLeftPressed, 5, 900};
    ASSERT_TRUE(Bar().Update(&outside, 1));
    EXPECT_TRUE(manager->IsQuickMenuShown()) << "the dimmed screen does not close a guided panel";
}

TEST_F(MenuBarTest, LogOutAfterConfirmationReturnsToTheStartScreenAndDropsTheBar)
{
    Click(*Bar().MenuButton());
    // The answer is set before the click, since the question is answered while the click is
    // handled. 1 is the button that declines, 0 the one that confirms.
    presenter.answer = 1;
    Click(*Bar().Icon(7));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(259));
    EXPECT_EQ(presenter.kinds[0], 1) << "a question with two buttons";
    EXPECT_FALSE(manager->IsRestartRequested());

    presenter.answer = 0;
    // The panel is still open after the declined question, so the icon is clicked again without
    // opening the menu first.
    Click(*Bar().Icon(7));
    EXPECT_TRUE(manager->IsRestartRequested());
    EXPECT_FALSE(manager->IsConnected());
    RunUntil(kStateStart);
    // From here the manager has no bar, so the checks go through the manager and not through
    // Bar().
    EXPECT_EQ(manager->QuickDialog(), nullptr);
    EXPECT_EQ(manager->GetQuickBarHeight(), 0u);
}

// The bolt beside the gold: a question, request 184, and the answer applied
// through the player model or its refusal shown. A refusal the server only
// gives when its save fails is fed in as its reply.
TEST_F(MenuBarTest, StaminaRefillAsksSendsAndAppliesTheAnswerOrShowsItsRefusal)
{
    cButton& bolt = *Bar().StaminaButton();
    ASSERT_TRUE(bolt.IsVisible());
    ASSERT_TRUE(bolt.IsEnable());
    EXPECT_LT(bolt.GetX() + std::int32_t(bolt.GetWidth()), Bar().GoldButton()->GetX()) << "left of the gold";
    const std::uint16_t max = session->GetUser()->GetMaxStamina();
    ASSERT_GT(max, 1);
    // Sets the same stamina in the database, the server's record and the client's model, because
    // the server and the bar decide from their own copies. Both clocks are set to now so that no
    // recovery time has built up and max - 1 stays short of full.
    const auto setStamina = [&](std::uint16_t value) {
        Exec("update assistant_info set current_stamina = " + std::to_string(value) +
             ", update_stamina_time = datetime('now', 'localtime')" + Key());
        AssistantInfo theirs = session->GetUser()->GetAssistantInfo();
        theirs.current_stamina = value;
        session->GetUser()->SetAssistantRecord(theirs);
        AssistantInfo ours = player.GetAssistantInfo();
        ours.current_stamina = value;
        ours.stamina_clock = clock.now;
        player.SetAssistantRecord(ours);
    };
    struct {
        const char* name;
        std::uint16_t stamina;
        // The refill costs 10000: the last row goes from 10000 to 0, while 9999 is one short and
        // is refused with nothing taken.
        std::int32_t gold;
        int answer;               // the question's button
        std::uint32_t forgedCode; // a refusal fed in instead of the server's
        std::uint32_t text;       // what the player reads after, 0 for nothing
        std::int32_t goldAfter;
        bool full;
    } const rows[] = {
        {"declined", std::uint16_t(max - 1), 20000, 1, 0, 0, 20000, false},
        {"full: told, not asked", max, 20000, 0, 0, 2331, 20000, true},
        {"already full by the server's count (14)", std::uint16_t(max - 1), 20000, 0, eBRPE_NOTHING_TO_DO, 2331, 20000,
         false},
        {"short of gold (4)", std::uint16_t(max - 1), 9999, 0, 0, 3, 9999, false},
        {"refused (11)", std::uint16_t(max - 1), 20000, 0, eBRPE_INVALID_VALUE, 7, 20000, false},
        {"refilled", std::uint16_t(max - 1), 10000, 0, 0, 2332, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        setStamina(row.stamina);
        // Stamina, gold, messages, answer and sent requests are all reset per row, so no row
        // depends on what the one before it left behind.
        SetGold(row.gold, row.gold);
        presenter.shown.clear();
        presenter.answer = row.answer;
        sent.clear();
        Click(bolt);
        ASSERT_FALSE(presenter.shown.empty());
        // With full stamina the bar tells the player at once: one message, no question, no request
        // and no waiting, so the rest of the loop does not apply.
        if (row.stamina == max) {
            EXPECT_EQ(presenter.shown, std::vector<std::u16string>{Text(row.text)});
            EXPECT_TRUE(sent.empty()) << "nothing to pay for";
            EXPECT_FALSE(Bar().IsWaitingForStamina());
            EXPECT_EQ(player.GetPlayerInfo().gold, row.goldAfter);
            continue;
        }
        // The question says the stamina the bar does not show.
        cTextStream question;
        FormatText(question, Text(2330), row.stamina, max);
        EXPECT_EQ(presenter.shown.front(), question.str());
        EXPECT_NE(question.str().find(std::u16string(ToU16(row.stamina)) + u" / " + ToU16(max)), std::u16string::npos);
        // A declined question ends the row: the question is the single message and the bar is not
        // waiting for a reply.
        if (row.answer != 0) {
            EXPECT_FALSE(Bar().IsWaitingForStamina());
            EXPECT_EQ(presenter.shown.size(), 1u);
            continue;
        }
        ASSERT_TRUE(Bar().IsWaitingForStamina());
        EXPECT_FALSE(bolt.IsEnable()) << "one refill at a time";
        if (row.forgedCode != 0) {
            // The real request is removed before the server half can see it. Otherwise its own
            // answer would arrive as well as the refusal put in here.
            GetVirtualNetwork()->ClientToServer().clear();
            cStdPacket reply(kPacketStaminaRecoveryAns);
            ASSERT_TRUE((Msg::ReplyHead{0, row.forgedCode}.Write(reply)));
            GetVirtualNetwork()->ServerToClient().push_back(reply);
        }
        // Runs until the wait has ended and the second message, the outcome after the question, is
        // there. Ten frames are the limit, so a missing answer fails below.
        for (int i = 0; i < 10 && (Bar().IsWaitingForStamina() || presenter.shown.size() < 2); ++i) {
            Frame();
        }
        EXPECT_FALSE(Bar().IsWaitingForStamina());
        EXPECT_TRUE(bolt.IsEnable());
        ASSERT_EQ(presenter.shown.size(), 2u);
        EXPECT_EQ(presenter.shown.back(), Text(row.text));
        EXPECT_EQ(player.GetPlayerInfo().gold, row.goldAfter);
        EXPECT_EQ(Bar().GoldText(), FormatThousands(row.goldAfter));
        // The saved gold is compared too, so a refused refill must leave the database untouched
        // and a granted one must have been paid for there.
        EXPECT_EQ(Scalar("select gold from pc_info" + Key()), std::to_string(row.goldAfter));
        // Both sides are yes or no. In the row refused as already full, the client still holds max
        // - 1, because a refusal does not change the model, so full is false there.
        EXPECT_EQ(player.GetStamina(0) == max, row.full);
    }

    // A screen's guided scene and a shown panel leave the bolt alone.
    ASSERT_TRUE(Bar().SetMode(2));
    EXPECT_FALSE(bolt.IsEnable());
    ASSERT_TRUE(Bar().SetMode(0));
    EXPECT_TRUE(bolt.IsEnable());
    Click(*Bar().MenuButton());
    EXPECT_FALSE(bolt.IsEnable());
    // The panel is closed first, so the bolt being off in the next check comes from SetEnable
    // alone and not from the open panel.
    Bar().ShowMenuPanel(false);
    Bar().SetEnable(false);
    EXPECT_FALSE(bolt.IsEnable());
    Bar().SetEnable(true);
    EXPECT_TRUE(bolt.IsEnable());
}

// The bar waits for its own answer while the screen may have requests open too. The test puts a
// foreign reply ahead of the refill's and checks that each ends up in the right place.
TEST_F(MenuBarTest, WhileTheRefillIsAwaitedTheScreensRepliesStillReachIt)
{
    struct Seen {
        std::vector<std::uint16_t> ids;
    } seen;
    // The screen's receiver is kept so that it can be put back at the end, because the one set
    // here points to a local variable.
    const ReceiverPair before = manager->GetReceiver();
    // The callback captures nothing and gets its target through the user pointer, which also
    // serves below to tell whose receiver is installed.
    manager->SetReceiver(
        [](cStdPacket& packet, void* user) { static_cast<Seen*>(user)->ids.push_back(packet.GetId()); }, &seen);
    // Short of full: the refill is asked for, not refused at the bolt.
    AssistantInfo tired = player.GetAssistantInfo();
    tired.current_stamina = std::uint16_t(player.GetMaxStamina() - 1);
    tired.stamina_clock = clock.now;
    player.SetAssistantRecord(tired);
    presenter.answer = 0;
    Click(*Bar().StaminaButton());
    ASSERT_TRUE(Bar().IsWaitingForStamina());
    // A reply to the screen's own request lands before the refill's answer.
    GetVirtualNetwork()->ServerToClient().push_front(cStdPacket(kPacketRenameOfPetAns));
    for (int i = 0; i < 10 && Bar().IsWaitingForStamina(); ++i) {
        Frame();
    }
    EXPECT_FALSE(Bar().IsWaitingForStamina());
    ASSERT_FALSE(seen.ids.empty());
    EXPECT_EQ(seen.ids.front(), kPacketRenameOfPetAns);
    // The refill's answer belongs to the bar and must not reach the screen's receiver, not even
    // after the foreign reply was passed on.
    EXPECT_EQ(std::count(seen.ids.begin(), seen.ids.end(), kPacketStaminaRecoveryAns), 0);
    EXPECT_EQ(manager->GetReceiver().user, &seen) << "the screen's receiver is back";
    // Put back before seen goes out of scope, so the manager does not keep a pointer to it.
    manager->SetReceiver(before.callback, before.user);
}
} // namespace
} // namespace Lumra::LobbyTest
