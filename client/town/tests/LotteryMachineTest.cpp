// The lottery machine reached from the assistant menu on the real server
// half: a draw in each currency reaching the player model and the user
// database, the client's and the server's refusals, and the way out.

#include "client/town/LotteryMachine.h"
#include "client/town/tests/WeaponShopFixture.h"
#include "gamedata/GameDraws.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>

namespace Lumra::WeaponShopTest {
namespace {

// Drives the lottery screen by clicks and frames, then compares what a draw leaves in the client's
// player model, the server session's user and the database. A test enters the screen first, sets
// the money with Fund, opens a tab and draws; DrawOn chains the last two. Texts shown to the
// player collect in the presenter, so they are cleared between opening a tab and acting on it.
// Giving the client and the server different money is how a test gets past the client's own check
// and reaches a refusal by the server.
class LotteryMachineTest : public WeaponShopRoadTest {
protected:
    LotteryMachineTest() { screens = {RegisterLotteryMachine}; }

    // Looked up afresh on each call. The cast gives null when another screen is current, which is
    // why Enter asserts it before a test dereferences it.
    cLotteryMachine* Machine() const { return dynamic_cast<cLotteryMachine*>(manager->CurrentState()); }
    // The fatal assertion ends only this helper, not the test that called it, so callers check
    // HasFatalFailure before they go on.
    void Enter()
    {
        EnterShop(kStateLotteryMachine);
        ASSERT_NE(Machine(), nullptr);
    }

    // The character's money on the client, in the server's memory and in the database.
    void Fund(std::int32_t gold, std::int32_t cash, std::int32_t token) { Fund(gold, cash, token, gold, cash, token); }
    // The database takes the server's figures, not the client's. Passing, say, 1000 cash for the
    // client and 0 for the server makes a client that believes it can pay.
    void Fund(std::int32_t gold, std::int32_t cash, std::int32_t token, std::int32_t serverGold,
              std::int32_t serverCash, std::int32_t serverToken)
    {
        SetGold(gold, serverGold);
        SetCash(cash, serverCash);
        // Tokens have no setter here, so the whole record is read, changed and put back. It is
        // read after SetGold so that the gold just set is not overwritten with an older amount.
        PlayerInfo mine = player.GetPlayerInfo();
        mine.token = token;
        player.ApplyPlayerInfo(mine);
        PlayerInfo theirs = session->GetUser()->GetPlayerInfo();
        theirs.token = serverToken;
        session->GetUser()->SetPlayerInfo(theirs);
        Exec("update pc_info set token = " + std::to_string(serverToken) + Key());
    }
    // The leading zero lets an empty result parse as 0, where stoll would throw on an empty
    // string. Digits are unaffected: "4000" becomes "04000" and still reads as 4000. It is meant
    // for counts, ids and amounts from zero up.
    long long Db(const std::string& sql) { return std::stoll("0" + Scalar(sql)); }
    // The assistant's upper bubble, its wrapping undone.
    std::u16string AssistantLine() const
    {
        // A missing portrait yields "?", so the comparison fails with a readable value instead of
        // the test crashing on null.
        cCharacter* assistant = Portrait(cPlayer::kAssistantPortrait);
        if (assistant == nullptr) {
            return u"?";
        }
        std::u16string line;
        for (char16_t c : assistant->UpperBubble().GetWrappedText()) {
            if (c != u'\n') {
                line += c;
            }
        }
        return line;
    }
    // Drops the line breaks a text has of its own, because AssistantLine drops breaks without
    // telling them from those the bubble's wrapping added. Both sides of a comparison must lose
    // them.
    static std::u16string Unwrapped(std::u16string text)
    {
        std::erase(text, u'\n');
        return text;
    }

    void OpenTab(std::int32_t key)
    {
        // The click goes to the menu's button group, so the screen has to be on its menu; after a
        // tab, press back first. The check relies on the tab modes following kModeHair in the same
        // order as the keys.
        ClickBar(cLotteryMachine::kMenuGroup, key);
        ASSERT_EQ(Machine()->GetMode(), cLotteryMachine::kModeHair + key);
    }
    // Clicks a draw button and waits for the capsule to land and the screen to settle.
    void Draw(bool special)
    {
        cLotteryMachine& machine = *Machine();
        Click(special ? machine.SpecialButton() : machine.NormalButton());
        // Both conditions count: the draw mode can end while a reply is still awaited, or the
        // other way round. The limit of 100 frames lets a draw that never settles fail in the
        // checks that follow instead of hanging the run.
        for (int i = 0; i < 100 && (machine.GetMode() == cLotteryMachine::kModeDraw || machine.IsWaiting()); ++i) {
            Frame();
        }
    }
    // A tab opened, what was shown so far forgotten, and a draw on it.
    void DrawOn(std::int32_t key, bool special)
    {
        OpenTab(key);
        ASSERT_FALSE(HasFatalFailure());
        // Cleared after the tab is open and before the draw, so a test can expect exactly one
        // shown text for the draw itself.
        presenter.shown.clear();
        Draw(special);
    }
    std::u16string LastShown() const { return presenter.shown.empty() ? u"" : presenter.shown.back(); }
};

TEST_F(LotteryMachineTest, PriceLabelsListOnlyCurrenciesPricedCashGoldTokenInThatOrder)
{
    // The row holds gold, cash and token after its first value, while the label puts cash first.
    // So {9, 1000, 30, 5} reads "30 Cash 1,000 Gold 5 Token", and a zero price is left out.
    const struct {
        LotteryMachineInfo row;
        std::u16string label;
    } cases[] = {
        {{1, 0, 30, 0}, u"Draw\n( 1 draw - 30 Cash )"},
        {{0, 1000, 0, 0}, u"Draw\n( 1 draw - 1,000 Gold )"},
        {{4, 0, 0, 5}, u"Draw\n( 1 draw - 5 Token )"},
        {{9, 1000, 30, 5}, u"Draw\n( 1 draw - 30 Cash 1,000 Gold 5 Token )"},
        // A negative price is no price.
        {{9, -1, 0, 0}, u"Draw\n( 1 draw - )"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LotteryPriceLabel(u"Draw", c.row), c.label) << ToUtf8(c.label);
    }
    // The colour is packed with alpha in the top byte and printed with alpha last: 0x80FF0000
    // gives red 255, green 0, blue 0 and alpha 128. The 3 is the level and the 2 the count.
    LotteryCostumePrize prize{18, 3, 2, 0x80FF0000u};
    EXPECT_EQ(LotteryCostumeText(u"Cap", prize), u"You won - [Cap Lev.3\n RGB(255,0,0,128)] x2");
}

TEST_F(LotteryMachineTest, EnteringShowsTheMenuTheTabsAndTheirPricedButtons)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    cLotteryMachine& machine = *Machine();
    EXPECT_EQ(machine.GetMode(), cLotteryMachine::kModeMenu);
    EXPECT_EQ(manager->GetReceiver().user, &machine);
    cButtonBar& bar = *manager->ButtonBar();
    EXPECT_EQ(bar.GetCurrentGroup(), cLotteryMachine::kMenuGroup);
    // Three tab keys and the back key.
    EXPECT_EQ(bar.GetButtonCount(cLotteryMachine::kMenuGroup), 4);
    EXPECT_EQ(bar.GetButtonCount(cLotteryMachine::kTabGroup), 1);
    EXPECT_FALSE(machine.SpecialButton().IsVisible());
    EXPECT_FALSE(machine.NormalButton().IsEnable());
    EXPECT_TRUE(player.IsAssistantShown());
    // Her two sentences on the bubble's one line.
    std::u16string menuLine = Text(15312);
    std::replace(menuLine.begin(), menuLine.end(), u'\n', u' ');
    EXPECT_EQ(AssistantLine(), menuLine);

    // Each tab labels its two rows and takes the bar's second group.
    for (std::int32_t tab = 0; tab < 3; ++tab) {
        OpenTab(tab);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(machine.SpecialButton().IsVisible());
        EXPECT_TRUE(machine.NormalButton().IsEnable());
        EXPECT_EQ(bar.GetCurrentGroup(), cLotteryMachine::kTabGroup);
        EXPECT_EQ(AssistantLine(), Unwrapped(Text(15309 + std::uint32_t(tab))));
        // Back to the menu before the next round, as OpenTab clicks the menu's group.
        ClickBar(cLotteryMachine::kTabGroup, cLotteryMachine::kKeyBack);
        EXPECT_EQ(machine.GetMode(), cLotteryMachine::kModeMenu);
        EXPECT_FALSE(machine.SpecialButton().IsVisible());
        EXPECT_EQ(bar.GetCurrentGroup(), cLotteryMachine::kMenuGroup);
    }
    EXPECT_EQ(CountSent(kPacketDrawALotteryReq), 0u);
}

TEST_F(LotteryMachineTest, HairForGoldDressesTheAssistantAtOnceAndIsStored)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    // The draw costs 1,000 gold, so 5000 must come to 4000 on the client and in the database.
    Fund(5000, 0, 0);
    ASSERT_NO_FATAL_FAILURE(DrawOn(cLotteryMachine::kKeyHair, true));
    cLotteryMachine& machine = *Machine();
    EXPECT_EQ(LastSent<Msg::DrawALotteryReq>().mode, 0u);
    EXPECT_EQ(machine.GetResultCode(), 0u);
    EXPECT_EQ(machine.GetMode(), cLotteryMachine::kModeHair);
    EXPECT_TRUE(machine.SpecialButton().IsEnable());

    // The test doesn't choose which hair is won. It takes the client's result as the reference and
    // requires the database to hold the same id.
    const std::uint16_t hair = player.GetAssistantInfo().hair_id;
    EXPECT_NE(hair, 0);
    EXPECT_EQ(Db("select hair_id from assistant_info" + Key()), hair);
    EXPECT_EQ(player.GetPlayerInfo().gold, 4000);
    EXPECT_EQ(Db("select gold from pc_info" + Key()), 4000);
    ASSERT_EQ(presenter.shown.size(), 1u);
    std::u16string expected;
    FormatText(expected, Text(15320), std::int32_t(hair), 0, 0);
    EXPECT_EQ(LastShown(), expected);
    // The comparison above would also pass if the text had no place for a number, so the hair's id
    // is looked for separately.
    EXPECT_NE(LastShown().find(ToU16(hair)), std::u16string::npos);
}

TEST_F(LotteryMachineTest, OutfitForCashLandsInTheBag)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    Fund(0, 100, 0);
    const std::uint16_t heldBefore = player.CheckInventorySpaceCount();
    const long long slotsBefore = Db("select count(*) from item_slot" + Key());
    ASSERT_NO_FATAL_FAILURE(DrawOn(cLotteryMachine::kKeyCostume, false));
    // The requests checked in these tests fit two numbers per tab, special before normal: hair
    // special is 0, outfit normal 3, egg special 4.
    EXPECT_EQ(LastSent<Msg::DrawALotteryReq>().mode, 3u);
    EXPECT_EQ(Machine()->GetResultCode(), 0u);
    EXPECT_EQ(Machine()->GetMode(), cLotteryMachine::kModeCostume);
    EXPECT_EQ(player.GetUserInfo().cash, 70);
    // Cash belongs to the account and is read from user_info by account id; gold and tokens are
    // read from pc_info by the character's key. 100 less the price of 30 leaves 70.
    EXPECT_EQ(Db("select cash from user_info where id = " + std::to_string(account)), 70);
    EXPECT_GT(player.CheckInventorySpaceCount(), heldBefore);
    EXPECT_GT(Db("select count(*) from item_slot" + Key()), slotsBefore);
    ASSERT_EQ(presenter.shown.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this tests that the shown
    // line starts with the text.
    EXPECT_EQ(LastShown().rfind(Text(15321), 0), 0u) << ToUtf8(LastShown());
    EXPECT_NE(LastShown().find(u" RGB("), std::u16string::npos);
}

TEST_F(LotteryMachineTest, EggForTokensBringsANewDragon)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    Fund(0, 0, 12);
    const std::size_t dragons = player.GetDragons().size();
    const long long stored = Db("select count(*) from dragon_info" + Key());
    ASSERT_NO_FATAL_FAILURE(DrawOn(cLotteryMachine::kKeyEgg, true));
    EXPECT_EQ(LastSent<Msg::DrawALotteryReq>().mode, 4u);
    ASSERT_EQ(Machine()->GetResultCode(), 0u);
    EXPECT_EQ(player.GetPlayerInfo().token, 7);
    EXPECT_EQ(Db("select token from pc_info" + Key()), 7);
    // Fatal, because the test next takes the last dragon as the one won. The price of 5 tokens has
    // already brought 12 down to 7.
    ASSERT_EQ(player.GetDragons().size(), dragons + 1);
    EXPECT_EQ(Db("select count(*) from dragon_info" + Key()), stored + 1);
    const DragonInfo& won = *player.GetDragons().back();
    // Key() starts with " where ", seven characters. Cutting them off leaves the bare condition to
    // join with "and", so the dragon must be stored under this character.
    EXPECT_EQ(Db("select count(*) from dragon_info where id = " + std::to_string(won.id) + " and " + Key().substr(7)),
              1);
    std::u16string species;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetPetName(won.type, species));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(LastShown(), Text(15322) + species);
}

TEST_F(LotteryMachineTest, TheClientRefusesWithoutMoneyOrRoomAndSendsNothing)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* what;
        std::int32_t key;
        bool special;
        std::int32_t gold, cash, token;
        std::uint32_t text;
    };
    // The first three amounts are one unit under the price: 999 of 1,000 gold, 29 of 30 cash, 4 of
    // 5 tokens.
    const Case cases[] = {
        {"gold short", cLotteryMachine::kKeyHair, true, 999, 0, 0, 135},
        {"cash short", cLotteryMachine::kKeyCostume, false, 0, 29, 0, 135},
        {"tokens short", cLotteryMachine::kKeyEgg, true, 0, 0, 4, 135},
        // A debt in a currency the row does not ask for still blocks.
        {"gold in debt", cLotteryMachine::kKeyHair, false, -1, 100, 0, 135},
    };
    for (const Case& c : cases) {
        Fund(c.gold, c.cash, c.token);
        OpenTab(c.key);
        ASSERT_FALSE(HasFatalFailure()) << c.what;
        presenter.shown.clear();
        Click(c.special ? Machine()->SpecialButton() : Machine()->NormalButton());
        Frames(2);
        EXPECT_EQ(presenter.shown, std::vector<std::u16string>{Text(c.text)}) << c.what;
        EXPECT_EQ(Machine()->GetMode(), cLotteryMachine::kModeHair + c.key) << c.what;
        ClickBar(cLotteryMachine::kTabGroup, cLotteryMachine::kKeyBack);
    }

    // A full bag for an outfit, no free habitat place for an egg.
    Fund(10000, 1000, 100);
    PlayerInfo full = player.GetPlayerInfo();
    // The bag is made full by lowering its capacity to what is already held. The generous funds
    // set before keep the money check from refusing first.
    full.inven_space_cnt = player.CheckInventorySpaceCount();
    player.ApplyPlayerInfo(full);
    OpenTab(cLotteryMachine::kKeyCostume);
    ASSERT_FALSE(HasFatalFailure());
    presenter.shown.clear();
    Click(Machine()->SpecialButton());
    Frames(2);
    EXPECT_EQ(presenter.shown, std::vector<std::u16string>{Text(136)});
    ClickBar(cLotteryMachine::kTabGroup, cLotteryMachine::kKeyBack);

    // With no habitats at all there is no free place, whatever dragons the player owns.
    ASSERT_TRUE(player.SetDragonHabitatList({}));
    OpenTab(cLotteryMachine::kKeyEgg);
    ASSERT_FALSE(HasFatalFailure());
    presenter.shown.clear();
    Click(Machine()->NormalButton());
    Frames(2);
    EXPECT_EQ(presenter.shown, std::vector<std::u16string>{Text(137)});
    // Counts over the whole test, so it covers the four money cases, the full bag and the missing
    // habitat together.
    EXPECT_EQ(CountSent(kPacketDrawALotteryReq), 0u);
}

TEST_F(LotteryMachineTest, TheServersRefusalsShowTheirTextAndReturnToTheTab)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char* what;
        std::int32_t key;
        bool special;
        std::uint32_t code;
        std::uint32_t text;
    } cases[] = {
        {"gold", cLotteryMachine::kKeyHair, true, 4, 3},
        {"cash", cLotteryMachine::kKeyCostume, false, 5, 15318},
        {"tokens", cLotteryMachine::kKeyEgg, true, 6, 15319},
    };
    for (const auto& c : cases) {
        // The client believes in money the server does not hold.
        Fund(100000, 1000, 100, 0, 0, 0);
        // Read again for each case, so the later check compares with the state just before this
        // draw.
        const long long hair = Db("select hair_id from assistant_info" + Key());
        ASSERT_NO_FATAL_FAILURE(DrawOn(c.key, c.special)) << c.what;
        EXPECT_EQ(Machine()->GetResultCode(), c.code) << c.what;
        EXPECT_EQ(presenter.shown, std::vector<std::u16string>{Text(c.text)}) << c.what;
        EXPECT_EQ(Machine()->GetMode(), cLotteryMachine::kModeHair + c.key) << c.what;
        // Shows that the draw really started and was turned back by the reply. A refusal by the
        // client would have left the screen on the tab without entering the draw mode.
        EXPECT_EQ(Machine()->GetPreviousMode(), cLotteryMachine::kModeDraw) << c.what;
        EXPECT_FALSE(Machine()->IsWaiting());
        // Nothing was paid and nothing won.
        EXPECT_EQ(Db("select gold from pc_info" + Key()), 0) << c.what;
        EXPECT_EQ(Db("select hair_id from assistant_info" + Key()), hair) << c.what;
        ClickBar(cLotteryMachine::kTabGroup, cLotteryMachine::kKeyBack);
    }

    // A full bag that only the server sees.
    Fund(5000, 0, 0);
    cBrisaleUser& user = *session->GetUser();
    PlayerInfo theirs = user.GetPlayerInfo();
    // Only the server's record is changed. The client still sees room in the bag and sends the
    // request, which comes back as code 7.
    theirs.inven_space_cnt = user.CheckInventorySpaceCount();
    user.SetPlayerInfo(theirs);
    ASSERT_NO_FATAL_FAILURE(DrawOn(cLotteryMachine::kKeyCostume, true));
    EXPECT_EQ(Machine()->GetResultCode(), 7u);
    EXPECT_EQ(presenter.shown, std::vector<std::u16string>{Text(4)});
    EXPECT_EQ(player.GetPlayerInfo().gold, 5000);
}

TEST_F(LotteryMachineTest, LeavingGoesBackByTheHistoryAndHidesTheAssistant)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    OpenTab(cLotteryMachine::kKeyEgg);
    ASSERT_FALSE(HasFatalFailure());
    // From a tab the bar's back leads to the menu, not out.
    ClickBar(cLotteryMachine::kTabGroup, cLotteryMachine::kKeyBack);
    ASSERT_EQ(Machine()->GetMode(), cLotteryMachine::kModeMenu);
    ClickBar(cLotteryMachine::kMenuGroup, cLotteryMachine::kKeyBack);
    EXPECT_TRUE(manager->IsFading());
    // Waits for both the change of screen and the end of the fade, since either alone may come
    // first. The limit keeps a stuck fade from looping forever.
    for (int i = 0; i < 100 && !(manager->CurrentId() == kStateAssistantMenu && !manager->IsFading()); ++i) {
        Frame();
    }
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
    EXPECT_EQ(dynamic_cast<cLotteryMachine*>(manager->CurrentState()), nullptr);
}

} // namespace
} // namespace Lumra::WeaponShopTest
