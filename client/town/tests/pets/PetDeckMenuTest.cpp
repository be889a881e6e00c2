// The deck menu's commands as the player clicks them: taking a deck along,
// emptying a position and choosing the leader, the cost the assistant can
// lead, and leaving with changes not saved.

#include "client/pets/PetButton.h"
#include "client/town/tests/pets/PetScreensFixture.h"
#include "gamedata/messages/DeckMessages.h"

#include <algorithm>
#include <string>

namespace Lumra::PetViewTest {
namespace {

// Clicks through the deck menu and compares four views of the outcome: the widgets, the player's
// data, the packets sent and the rows in the user database. EnterDecks has to run first in a test,
// because Position, Positions and StoredLeader work from the `selected` and `slots` it fills in.
// Fill carries a dragon from the list into a position, and the edit stays on the client until Save
// is pressed; Changed reports such an unsaved edit. The presenter plays the player's answer to a
// question, 0 for yes and 1 for no, and collects the texts shown.
class DeckMenuCommandsTest : public PetScreensTest {
protected:
    // Into the deck menu on the page of the selected deck.
    void EnterDecks(int herd = 3, const std::string& sql = {})
    {
        Enter(kStateDeckMenu, herd, sql);
        // A failed ASSERT inside Enter only returns from Enter, so the failure has to be looked
        // for here before the menu is used.
        ASSERT_FALSE(HasFatalFailure());
        selected = std::int32_t(player.GetPlayerInfo().sel_deck_id);
        // Clicks go to screen coordinates, so the deck under test must be the page on show.
        Decks().SetDeckPage(selected);
        slots = Decks().GetSlotsPerDeck();
        // With 0 slots Positions would find nothing, and Position would give the same button for
        // every deck.
        ASSERT_GT(slots, 0);
        ASSERT_EQ(DeckMenu()->CurrentDeck(), selected);
    }
    cPetSelectView& Decks() { return DeckMenu()->DeckView(); }
    cPetButton& Position(std::int32_t deck, std::int32_t p)
    {
        // The buttons of all decks lie in one row, deck after deck. With 5 slots a deck, position
        // 3 of deck 2 is button 2 * 5 + 3 = 13. `p` must stay below `slots`, or the button belongs
        // to the next deck.
        return *Decks().PetButtons()[std::size_t(deck * slots + p)];
    }
    // The positions of the current deck that hold a dragon, or are empty.
    std::vector<std::int32_t> Positions(bool occupied)
    {
        std::vector<std::int32_t> found;
        for (std::int32_t p = 0; p < slots; ++p) {
            // The two flags differ exactly when the position is wanted: an occupied one has
            // IsEmpty() false against `occupied` true, an empty one the reverse.
            if (Position(DeckMenu()->CurrentDeck(), p).IsEmpty() != occupied) {
                found.push_back(p);
            }
        }
        return found;
    }
    // Clicks an empty position and takes `dragon` for it: a first click on
    // the dragon shows it, a second takes it.
    void Fill(std::int32_t p, std::uint32_t dragon)
    {
        // Ends without checking that the dragon was taken, so a test can also use it where the
        // second click is refused. The position must be on the page now showing.
        Press(Position(DeckMenu()->CurrentDeck(), p));
        ASSERT_EQ(DeckMenu()->GetMode(), cDeckMenu::kModeChoosePet);
        PressDragon(DeckMenu()->PetListView(), dragon);
        PressDragon(DeckMenu()->PetListView(), dragon);
    }
    bool Changed()
    {
        bool changed = false;
        // The return value tells whether the comparison worked, the argument what it found. A
        // comparison that fails is recorded as a test failure, so it cannot pass for "unchanged".
        EXPECT_TRUE(DeckMenu()->IsDeckChanged(changed));
        return changed;
    }
    std::string StoredLeader(std::uint32_t dragon)
    {
        // Key() already opens the where clause, so further conditions join with "and". A null
        // leader reads as 0, which lets callers compare with "0" in both cases.
        return Scalar("select coalesce(leader, 0) from user_deck_info" + Key() +
                      " and pet_id = " + std::to_string(dragon) + " and deck_id = " + std::to_string(selected));
    }
    cAlarmButton& BarButton(std::int32_t group, std::int32_t key)
    {
        // For reading or changing a button's state without a click. The group and key must name an
        // existing button, since only PressBar checks the pointer.
        return *manager->ButtonBar()->GetButton(group, key);
    }

    // The deck taken along when the menu was entered. It is not updated when a test takes another
    // deck along.
    std::int32_t selected = 0;
    std::int32_t slots = 0;
};

TEST_F(DeckMenuCommandsTest, TakingADeckAlongAsksSendsAndSaysSo)
{
    EnterDecks();
    ASSERT_FALSE(HasFatalFailure());
    cDeckMenu& menu = *DeckMenu();
    // The second half needs another page to turn to.
    ASSERT_GT(Decks().GetDeckCount(), 1);

    // The deck already taken along: asked, then told so, and nothing sent.
    presenter.answer = 1;
    presenter.shown.clear();
    // With the answer "no" the question, text 102, is the only thing shown.
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeySelect);
    EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{Text(102)}));
    presenter.answer = 0;
    presenter.shown.clear();
    // With "yes" the menu goes one step further and finds the deck is already the one taken along,
    // text 103.
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeySelect);
    EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{Text(102), Text(103)}));
    // Packets are collected over the whole test, so this zero covers both clicks.
    EXPECT_EQ(CountSent(kPacketSelDeckIDReq), 0u);

    // The next page's deck goes along.
    Press(Decks().PageList().PageBox().NextButton());
    const std::int32_t other = menu.CurrentDeck();
    ASSERT_NE(other, selected);
    presenter.shown.clear();
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeySelect);
    ASSERT_EQ(CountSent(kPacketSelDeckIDReq), 1u);
    EXPECT_EQ(LastSent<Msg::SelDeckIDReq>().deck_id, std::uint16_t(other));
    // Within a frame the client runs before the server, so an answer reaches the menu only in a
    // later frame.
    GameFrames(3);
    EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{Text(102), Text(99)}));
    EXPECT_EQ(menu.GetMode(), cDeckMenu::kModeDeckView);
    EXPECT_EQ(std::int32_t(player.GetPlayerInfo().sel_deck_id), other);
    // The server stored the same deck the client now reports.
    EXPECT_EQ(Scalar("select sel_deck_id from pc_info" + Key()), std::to_string(other));

    // Refused: said, and the deck taken along stays.
    Press(Decks().PageList().PageBox().PrevButton());
    // This deck is no longer the one taken along, so choosing it sends a request again instead of
    // stopping at text 103.
    ASSERT_EQ(menu.CurrentDeck(), selected);
    // From here GameFrame throws the requests away before the server reads them. The menu keeps
    // waiting, and the reply written below is the only one it gets.
    serverHeld = true;
    const struct {
        // Each refusal code with the text it must bring up: code 11 shows text 7, code 13 shows
        // text 11.
        std::uint32_t code, text;
    } refusals[] = {{11, 7}, {13, 11}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.code);
        presenter.shown.clear();
        PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeySelect);
        ASSERT_EQ(menu.GetMode(), cDeckMenu::kModeSelectOut);
        cStdPacket reply(kPacketSelDeckIDAns);
        // A refusal is a zero byte followed by the code in 32 bits.
        reply.WriteU8(0).WriteU32(refusal.code);
        GetVirtualNetwork()->ServerToClient().push_back(reply);
        GameFrames(3);
        EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{Text(102), Text(refusal.text)}));
        EXPECT_EQ(menu.GetMode(), cDeckMenu::kModeDeckView);
        EXPECT_EQ(std::int32_t(player.GetPlayerInfo().sel_deck_id), other);
    }
}

TEST_F(DeckMenuCommandsTest, APickedDragonsCardSaysTheNextClickAddsItAndTheNextClickDoes)
{
    EnterDecks();
    ASSERT_FALSE(HasFatalFailure());
    cDeckMenu& menu = *DeckMenu();
    const std::int32_t p = Positions(false).front();
    // PressHeld lets frames pass while the button is down: with the default 150 the loop runs at
    // 20, 40 and so on to 140, seven frames. What a click sets must therefore survive ordinary
    // frames, not just the one with the release.
    PressHeld(Position(selected, p));
    ASSERT_EQ(menu.GetMode(), cDeckMenu::kModeChoosePet);
    cPetSelectView& list = menu.PetListView();
    // Looking a card up also turns the list to its page. PressHeld does not turn pages, so both
    // cards have to be on the page left showing after the second lookup.
    cPetButton* first = ListButton(list, kDragonB);
    cPetButton* second = ListButton(list, kDragonC);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Copies taken before any click, to compare with after the cards are redrawn.
    const std::vector<std::uint32_t> plainFirst = first->Label().GetPixels();
    const std::vector<std::uint32_t> plainSecond = second->Label().GetPixels();
    EXPECT_EQ(list.HintedPetId(), kNoPet) << "no card is picked yet";

    // The first click picks the dragon: its card says what the next does,
    // and nothing is added yet.
    PressHeld(*first);
    EXPECT_EQ(menu.GetMode(), cDeckMenu::kModeChoosePet);
    EXPECT_TRUE(Position(selected, p).IsEmpty());
    EXPECT_EQ(list.HintedPetId(), kDragonB);
    EXPECT_EQ(list.CardHint(), Text(31580));
    // Ties the test to the wording of the text as well as its number.
    EXPECT_NE(list.CardHint().find(u"again"), std::u16string::npos);
    EXPECT_NE(first->Label().GetPixels(), plainFirst) << "the hint is drawn on the card";

    // Another pick: one card says it at a time, the first is plain again.
    PressHeld(*second);
    EXPECT_EQ(menu.GetMode(), cDeckMenu::kModeChoosePet);
    EXPECT_EQ(list.HintedPetId(), kDragonC);
    // Equal pixel for pixel, so nothing of the hint is left on the card.
    EXPECT_EQ(first->Label().GetPixels(), plainFirst);
    EXPECT_NE(second->Label().GetPixels(), plainSecond);

    // The next click on it adds the dragon, and saving sends it.
    PressHeld(*second);
    ASSERT_EQ(menu.GetMode(), cDeckMenu::kModeDeckView);
    EXPECT_EQ(Position(selected, p).GetPetId(), kDragonC);
    EXPECT_EQ(list.HintedPetId(), kNoPet);
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeySave);
    GameFrames(3);
    ASSERT_EQ(CountSent(kPacketSetDeckReq), 1u);
    const Msg::SetDeckReq request = LastSent<Msg::SetDeckReq>();
    // The request holds a list of slots, so the new one is searched for. Dragon, deck and position
    // must match in the same entry, and it must not be flagged empty.
    const bool sent = std::any_of(request.slots.begin(), request.slots.end(), [&](const DeckSlot& slot) {
        return slot.is_empty == 0 && slot.pet_id == kDragonC && slot.deck_id == selected && slot.deck_index == p;
    });
    EXPECT_TRUE(sent);
    EXPECT_TRUE(player.IsPetInDeck(kDragonC));
}

TEST_F(DeckMenuCommandsTest, TheLeaderIsChosenAndPassesOnWhenItsPositionIsEmptied)
{
    EnterDecks();
    ASSERT_FALSE(HasFatalFailure());
    cDeckMenu& menu = *DeckMenu();
    // Both lists are position numbers noted before any edit; they do not follow later changes.
    const std::vector<std::int32_t> held = Positions(true);
    const std::vector<std::int32_t> free = Positions(false);
    ASSERT_EQ(held.size(), 1u) << "a new keeper's deck holds the first dragon";
    ASSERT_FALSE(free.empty());
    // These refer to the buttons of two positions, not to dragons, so they show whatever the
    // position holds after each step.
    cPetButton& first = Position(selected, held[0]);
    cPetButton& added = Position(selected, free[0]);
    ASSERT_TRUE(first.IsLeader());

    Fill(free[0], kDragonB);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(menu.GetMode(), cDeckMenu::kModeDeckView);
    ASSERT_EQ(added.GetPetId(), kDragonB);
    EXPECT_FALSE(added.IsLeader()) << "the deck had its leader";
    // No click on the position is needed: the one just filled is still selected, and the Leader
    // button acts on it.
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeyLeader);
    EXPECT_TRUE(added.IsLeader());
    EXPECT_FALSE(first.IsLeader()) << "one leader a deck";
    EXPECT_TRUE(presenter.shown.empty());
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeySave);
    GameFrames(3);
    ASSERT_EQ(CountSent(kPacketSetDeckReq), 1u);
    EXPECT_EQ(StoredLeader(kDragonB), "1");
    // The save must also clear the old leader's row, or the deck would have two leaders in the
    // database.
    EXPECT_EQ(StoredLeader(first.GetPetId()), "0");

    // Emptying asks first; "no" keeps the dragon.
    presenter.answer = 1;
    presenter.shown.clear();
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeyEmpty);
    EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{Text(100)}));
    EXPECT_FALSE(added.IsEmpty());
    presenter.answer = 0;
    presenter.shown.clear();
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeyEmpty);
    EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{Text(100)}));
    EXPECT_TRUE(added.IsEmpty());
    EXPECT_TRUE(first.IsLeader()) << "the leadership passed to the dragon left";
    // The buttons are read directly here, without the frames PressBar runs first, so the bar gets
    // its time to follow the emptied position.
    GameFrames(20);
    EXPECT_FALSE(BarButton(cDeckMenu::kGroupDeck, cDeckMenu::kKeyEmpty).IsEnable());
    EXPECT_FALSE(BarButton(cDeckMenu::kGroupDeck, cDeckMenu::kKeyLeader).IsEnable());

    // An empty position cannot lead (the tutorial's last step enables the
    // button whatever is selected): said, and the leader stays.
    BarButton(cDeckMenu::kGroupDeck, cDeckMenu::kKeyLeader).SetEnable(true);
    presenter.shown.clear();
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeyLeader);
    EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{Text(101)}));
    EXPECT_TRUE(first.IsLeader());

    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeySave);
    GameFrames(3);
    // The first save and this one, as the count is never reset.
    ASSERT_EQ(CountSent(kPacketSetDeckReq), 2u);
    EXPECT_FALSE(player.IsPetInDeck(kDragonB));
    // Emptying a position removes the dragon's row rather than leaving one without a leader mark.
    EXPECT_EQ(Count("user_deck_info" + Key() + " and pet_id = " + std::to_string(kDragonB)), 0);
    EXPECT_EQ(StoredLeader(first.GetPetId()), "1");
    EXPECT_FALSE(Changed());
}

TEST_F(DeckMenuCommandsTest, ADragonOverTheAssistantsCostIsRefusedAndTheChoiceStaysOpen)
{
    // The first dragon alone takes the whole of what she can lead.
    EnterDecks(3, "update assistant_info set maximum_cost = 1" + Key());
    ASSERT_FALSE(HasFatalFailure());
    cDeckMenu& menu = *DeckMenu();
    ASSERT_EQ(player.GetAssistantInfo().maximum_cost, 1);
    ASSERT_EQ(Positions(true).size(), 1u);
    const std::int32_t p = Positions(false).front();
    presenter.shown.clear();
    // The first click only shows the dragon; the second one tries to place it and meets the limit.
    Fill(p, kDragonB);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{Text(110)}));
    EXPECT_EQ(menu.GetMode(), cDeckMenu::kModeChoosePet);
    EXPECT_TRUE(menu.PetListView().IsVisible());
    EXPECT_TRUE(Position(selected, p).IsEmpty());
    EXPECT_FALSE(Changed());

    // Cancelled, the deck is as it was.
    PressBar(cDeckMenu::kGroupChoose, cDeckMenu::kKeyBack);
    EXPECT_EQ(menu.GetMode(), cDeckMenu::kModeDeckView);
    EXPECT_TRUE(Decks().IsVisible());
    EXPECT_FALSE(menu.PetListView().IsVisible());
}

TEST_F(DeckMenuCommandsTest, LeavingWithChangesAsksAndNoKeepsTheEdits)
{
    EnterDecks();
    ASSERT_FALSE(HasFatalFailure());
    // Nothing changed: the screen is left without a question.
    presenter.shown.clear();
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeyBack);
    RunTo(kStateTown);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(presenter.shown.empty());

    GoTo(kStateDeckMenu);
    ASSERT_FALSE(HasFatalFailure());
    // This second visit does not go through EnterDecks, so the page is turned here. `selected` and
    // `slots` still hold from the first visit. The menu is fetched through DeckMenu() each time,
    // since a reference from the first visit must not be used after leaving.
    Decks().SetDeckPage(selected);
    const std::int32_t p = Positions(false).front();
    Fill(p, kDragonB);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Changed());
    presenter.answer = 1;
    presenter.shown.clear();
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeyBack);
    // Nothing is expected to happen, so there is no state to run to; these frames give a wrongly
    // started departure time to show.
    GameFrames(20);
    EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{Text(104)}));
    ASSERT_NE(DeckMenu(), nullptr) << "answered no: the screen stays";
    EXPECT_EQ(Position(selected, p).GetPetId(), kDragonB);
    EXPECT_TRUE(Changed());

    presenter.answer = 0;
    presenter.shown.clear();
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeyBack);
    RunTo(kStateTown);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{Text(104)}));
    // Neither the refused nor the confirmed departure sent the deck.
    EXPECT_EQ(CountSent(kPacketSetDeckReq), 0u);
    EXPECT_FALSE(player.IsPetInDeck(kDragonB)) << "the edits were not saved";
}

} // namespace
} // namespace Lumra::PetViewTest
