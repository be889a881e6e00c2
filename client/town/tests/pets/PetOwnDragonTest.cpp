// A dragon the keeper has just hatched, injected or put in a deck stays the
// keeper's own on the screen: its card, its name, its detail, and the dragon
// the next click and Farewell act on.

#include "client/pets/PetButton.h"
#include "client/town/tests/pets/PetScreensFixture.h"
#include "gamedata/messages/ServiceMessages.h"

#include <string>
#include <vector>

namespace Lumra::PetViewTest {
namespace {

// Checks that a dragon keeps its identity on screen after hatching, injection or placement in a
// deck. ExpectOwnCard compares its card with the one a newly built list draws, so a card left with
// old data shows up as a pixel difference. FarewellAfterReselecting then follows the dragon's id
// from a click through the menu and the request to the database. The two menu tests run the first
// helper before the second, because the farewell removes the dragon; the deck test makes its
// checks on the deck view itself.
class PetOwnDragonTest : public PetScreensTest {
protected:
    // The card of `dragon` as a habitat list built afresh draws it.
    std::vector<std::uint32_t> FreshCard(const cPetSelectView& shown, std::uint32_t dragon)
    {
        cPetSelectView& fresh = MakeView(kPetViewHabitat, false);
        PetViewOptions options = fresh.Options();
        // Deck marks are part of a card's picture, so both lists must agree on them or the pixels
        // would differ for that reason alone. The other options stay as the new view has them.
        options.showDeckMarks = shown.Options().showDeckMarks;
        fresh.SetOptions(options);
        EXPECT_TRUE(fresh.SetMode(kPetViewModeBrowse, true));
        for (const cPetButton* button : fresh.PetButtons()) {
            if (button->GetPetId() == dragon) {
                return button->Label().GetPixels();
            }
        }
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and an empty picture returned, which will not match a drawn card.
        ADD_FAILURE() << "no card for " << dragon;
        return {};
    }

    // The card, its caption and its detail show the keeper's own dragon.
    void ExpectOwnCard(cPetSelectView& list, std::uint32_t dragon)
    {
        cPetButton* button = ListButton(list, dragon);
        ASSERT_NE(button, nullptr) << dragon;
        EXPECT_EQ(button->Label().GetPixels(), FreshCard(list, dragon)) << "the card's name and captions, " << dragon;
        // Nothing is clicked here: the selection must be the one the hatching or injection itself
        // left behind.
        EXPECT_EQ(list.SelectedPetId(), dragon);
        EXPECT_NE(list.GetPetModel(), nullptr) << "the detail shows the dragon, " << dragon;
        EXPECT_TRUE(list.IsOwnSelected()) << dragon;
        EXPECT_TRUE(list.Detail().NameButton().IsVisible()) << "an own dragon can be renamed, " << dragon;
    }

    // Another dragon clicked, then `dragon` again: Farewell gives `dragon`
    // away, on the client and the server, and leaves `other`.
    void FarewellAfterReselecting(cPetMenu& menu, std::uint32_t dragon, std::uint32_t other)
    {
        // Selecting `other` first makes the next click a real change of selection, so the menu
        // cannot pass by still holding the id from before.
        PressDragon(menu.PetList(), other);
        ASSERT_EQ(menu.SelectedDragon(), other);
        PressDragon(menu.PetList(), dragon);
        ASSERT_EQ(menu.SelectedDragon(), dragon) << "the click on the card reaches the menu";
        presenter.answer = 0;
        PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell);
        GameFrames(3);
        // The count covers the whole test, so this helper works once per test.
        ASSERT_EQ(CountSent(kPacketDragonFarewellReq), 1u);
        EXPECT_EQ(LastSent<Msg::DragonFarewellReq>().dragon_id, dragon);
        EXPECT_EQ(menu.GetMode(), cPetMenu::kModeBrowse);
        EXPECT_FALSE(player.CheckDragonID(dragon));
        EXPECT_TRUE(player.CheckDragonID(other));
        EXPECT_EQ(Count("dragon_info where id = " + std::to_string(dragon)), 0);
        // The row of `other` must survive, which would show a farewell that removed the wrong
        // dragon.
        EXPECT_EQ(Count("dragon_info where id = " + std::to_string(other)), 1);
        EXPECT_EQ(ListButton(menu.PetList(), dragon), nullptr);
        EXPECT_NE(ListButton(menu.PetList(), other), nullptr);
    }
};

TEST_F(PetOwnDragonTest, AHatchedDragonIsTheOneFarewellGivesAway)
{
    // EnterWithEggB asserts inside itself; the macro stops this test too if one of those fails.
    ASSERT_NO_FATAL_FAILURE(EnterWithEggB());
    cPetMenu& menu = *PetMenu();
    PressDragon(menu.PetList(), kDragonB);
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyHatch);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeNameEntry);
    // The name typed here ends up on the card, so a card not redrawn after hatching fails the
    // comparison in ExpectOwnCard.
    menu.NameEdit().InsertText(u"Pip");
    PressBar(cPetMenu::kGroupName, cPetMenu::kKeyConfirm);
    GameFrames(3);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeBrowse);
    ExpectOwnCard(menu.PetList(), kDragonB);
    FarewellAfterReselecting(menu, kDragonB, kDragonC);
}

TEST_F(PetOwnDragonTest, AnInjectedDragonIsTheOneFarewellGivesAway)
{
    const std::uint32_t donor = kDragonC;
    // The donor's type is changed in the database before the character loads, so client and server
    // both start from it.
    Enter(kStatePetMenu, 4, "update dragon_info set type = 2 where id = " + std::to_string(donor));
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu& menu = *PetMenu();
    cPetSelectView& list = menu.PetList();
    PressDragon(list, kDragonB);
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyInject);
    // Clicking the partner slot turns the same list over to choosing a donor, so the next click on
    // a card picks the donor and leaves dragon B as the receiver.
    Press(*menu.InjectPetButton(cPetMenu::kSlotPartner));
    PressDragon(list, donor);
    PressBar(cPetMenu::kGroupDonor, cPetMenu::kKeyConfirm);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeInjectPopup);
    Press(menu.InjectButton(cPetMenu::kInjectButton));
    GameFrames(3);
    ASSERT_EQ(CountSent(kPacketDNAInjectionReq), 1u);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeBrowse) << menu.ReplyResult();
    // The injection uses the donor up, which is why the first dragon, not the donor, serves as the
    // other one below.
    ASSERT_FALSE(player.CheckDragonID(donor));
    ExpectOwnCard(list, kDragonB);
    FarewellAfterReselecting(menu, kDragonB, FirstDragon());
}

TEST_F(PetOwnDragonTest, APlacedDragonStaysTheKeepersOwnInTheDeck)
{
    ASSERT_NO_FATAL_FAILURE(EnterSelectedDeck());
    cDeckMenu& menu = *DeckMenu();
    cPetSelectView& decks = menu.DeckView();
    ASSERT_GT(decks.GetSlotsPerDeck(), 0);
    // Taken before any placement, as the number that must not grow.
    const std::size_t records = decks.PetRecords().size();
    for (const std::uint32_t dragon : {kDragonB, kDragonC}) {
        // Looked up again each round, because the place found before is now filled.
        cPetButton* empty = EmptyDeckPlace();
        ASSERT_NE(empty, nullptr) << dragon;
        Press(*empty);
        ASSERT_EQ(menu.GetMode(), cDeckMenu::kModeChoosePet);
        // The first click shows the dragon, the second places it.
        PressDragon(menu.PetListView(), dragon);
        PressDragon(menu.PetListView(), dragon);
        ASSERT_EQ(menu.GetMode(), cDeckMenu::kModeDeckView) << dragon;
        GameFrames(3);
        // `empty` still points to the same button, which now holds the dragon.
        EXPECT_EQ(empty->GetPetId(), dragon);
        EXPECT_TRUE(empty->IsOwn()) << dragon;
        EXPECT_EQ(decks.PetRecords().size(), records) << "a placement copies no record, " << dragon;
        EXPECT_EQ(decks.SelectedPetId(), dragon);
        EXPECT_NE(decks.GetPetModel(), nullptr) << "the detail shows the dragon, " << dragon;
        EXPECT_TRUE(decks.IsOwnSelected()) << dragon;
        EXPECT_TRUE(decks.Detail().NameButton().IsVisible()) << "an own dragon can be renamed, " << dragon;
    }
}

} // namespace
} // namespace Lumra::PetViewTest
