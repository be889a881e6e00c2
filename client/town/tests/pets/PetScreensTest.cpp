// The pet menu, the deck menu and the pet book in the game, on the real
// server half: the ways in, breeding, DNA injection, hatching and decks.

#include "client/pets/PetButton.h"
#include "client/testkit/ManagerSetup.h"
#include "client/town/tests/pets/PetScreensFixture.h"
#include "framework/SingleTone.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/DeckMessages.h"
#include "gamedata/messages/HabitatMessages.h"
#include "gamedata/messages/InjectionMessages.h"
#include "gamedata/messages/MatingMessages.h"
#include "client/pets/Pet.h"

#include <algorithm>
#include <iterator>

namespace Lumra::PetViewTest {
namespace {

// Two rounds lead to the same three screens. The first starts at the egg shop every time, because
// the pressed bar buttons belong to that shop. The second never goes back: icon 0 is pressed in
// the egg shop, icon 1 in the pet menu and icon 6 in the deck menu. It ends in the pet book, which
// the last checks read.
TEST_F(PetScreensTest, EggShopButtonsAndMenuIconsOpenTheDragonScreens)
{
    Enter(kStateEggShop);
    // A fatal assertion inside a helper leaves just that helper, so the test has to ask for the
    // failure itself before it goes on with a screen that may not have come up.
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        std::int32_t key;
        std::int32_t state;
    } roads[] = {{cEggShop::kKeyPetMenu, kStatePetMenu},
                 {cEggShop::kKeyDeckMenu, kStateDeckMenu},
                 {cEggShop::kKeyPetBook, kStatePetBook}};
    for (const auto& road : roads) {
        PressBar(cEggShop::kMenuGroup, road.key);
        RunTo(road.state);
        ASSERT_FALSE(HasFatalFailure()) << road.state;
        GoTo(kStateEggShop);
        ASSERT_FALSE(HasFatalFailure());
    }
    // One of the three roads led to the book, so one request has gone out. The count runs on
    // through the test, which is why the icons' visit to the book makes it 2 below.
    EXPECT_EQ(CountSent(kPacketGetBookInfoReq), 1u);
    // The menu bar's dragon (0), deck (1) and book (6) icons.
    const struct {
        int icon;
        std::int32_t state;
    } icons[] = {{0, kStatePetMenu}, {1, kStateDeckMenu}, {6, kStatePetBook}};
    for (const auto& road : icons) {
        // The dialog is fetched anew on each pass, since the pass before ended on another screen.
        cQuickDialog* bar = manager->QuickDialog();
        ASSERT_NE(bar, nullptr);
        Press(*bar->MenuButton());
        ASSERT_TRUE(manager->IsQuickMenuShown());
        Press(*bar->Icon(road.icon));
        RunTo(road.state);
        ASSERT_FALSE(HasFatalFailure()) << road.icon;
    }
    // The book arrived: the list shows it and the fade ran.
    ASSERT_NE(PetBook(), nullptr);
    EXPECT_EQ(PetBook()->GetMode(), cPetBook::kModeBrowse);
    // Checking the mode alone would not show that the reply's contents reached the list, so the
    // list's types are compared with those the book holds.
    EXPECT_EQ(PetBook()->PetList().BookTypes(), PetBook()->BookTypes());
    EXPECT_TRUE(PetBook()->PetList().IsVisible());
    EXPECT_EQ(CountSent(kPacketGetBookInfoReq), 2u);
}

// "Town" on each dragon screen's bar leads to the town however deep the
// player went, whether the town is in the way back or was never passed.
TEST_F(PetScreensTest, TheTownButtonOfEachDragonScreenLeadsToTheTown)
{
    Enter(kStateTown);
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        std::int32_t state, group, key;
    } screens[] = {{kStatePetMenu, cPetMenu::kGroupMain, cPetMenu::kKeyBack},
                   {kStateDeckMenu, cDeckMenu::kGroupDeck, cDeckMenu::kKeyBack},
                   {kStatePetBook, cPetBook::kGroup, cPetBook::kKeyBack}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.state);
        // Town, cottage, then two dragon screens before this one.
        for (std::int32_t step : {kStateAssistantMenu, kStatePetMenu, kStateDeckMenu, kStatePetBook}) {
            // The screen under test is left out here and entered last. For the deck menu the path
            // is cottage, pet menu, pet book, deck menu.
            if (step != screen.state) {
                GoTo(step);
            }
        }
        GoTo(screen.state);
        ASSERT_FALSE(HasFatalFailure());
        PressBar(screen.group, screen.key);
        // Arriving in the town also prepares the next pass, which starts its walk from there.
        RunTo(kStateTown);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(std::find(manager->History().begin(), manager->History().end(), kStateTown) ==
                    manager->History().end())
            << "back on the town, no way back to it is left behind";
    }
    // Straight from the cottage, the town never passed: forward to it.
    GoTo(kStateAssistantMenu);
    // The walk to the cottage began in the town, so the history is emptied after it. Done earlier,
    // the walk itself could put the town back in, and the button would be tried with a way back
    // again.
    TestKit::ManagerSetup::SetHistory(*manager, {});
    GoTo(kStatePetMenu);
    ASSERT_FALSE(HasFatalFailure());
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyBack);
    RunTo(kStateTown);
}

// An event that holds the screen before the book's reply is read stops the
// book's update; the book must still end its fade, or the event (played only
// once the screen has faded in) and the book would wait on each other.
TEST_F(PetScreensTest, TheBookFadesInWhenAnEventHoldsTheScreenBeforeItsReply)
{
    Enter(kStateEggShop);
    // The state is requested without waiting for it to settle, because the test has to step in on
    // a frame where the book exists but has not yet read its reply.
    manager->RequestState(kStatePetBook);
    for (int i = 0; i < 200 && PetBook() == nullptr; ++i) {
        GameFrame();
    }
    ASSERT_NE(PetBook(), nullptr);
    // This is the premise of the test: had the reply been read already, holding the screen from
    // here on would prove nothing.
    ASSERT_EQ(PetBook()->GetMode(), cPetBook::kModeWaitBook);
    events->SetHolding(true);
    RunTo(kStatePetBook);
    EXPECT_EQ(PetBook()->GetMode(), cPetBook::kModeBrowse);
    EXPECT_EQ(PetBook()->PetList().BookTypes(), PetBook()->BookTypes());
    EXPECT_TRUE(PetBook()->PetList().IsVisible());
    events->SetHolding(false);
}

// The test follows one mating from the first dragon through the partner choice to the reveal, then
// compares the player's data with the stored rows, so that a change made on one side alone is
// caught.
TEST_F(PetScreensTest, BreedingSendsTheRequestAndTheNewDragonReachesThePlayerAndTheDatabase)
{
    // The reveal must still run on the game's clock.
    ASSERT_NO_FATAL_FAILURE(EnterPetMenuLate());
    cPetMenu& menu = *PetMenu();
    cPetSelectView& list = menu.PetList();
    const std::uint32_t first = FirstDragon();
    // The herd and the stored rows are counted beforehand and later compared as a difference of
    // one, so the test does not depend on how many dragons the fixture starts with.
    const std::size_t herd = player.GetDragonCount();
    // Key() brings its own where clause, which is why it follows the table name directly.
    const long long stored = Count("dragon_info" + Key());

    ASSERT_NO_FATAL_FAILURE(OpenBreeding(menu, first));
    ASSERT_EQ(menu.SelectedDragon(), first);
    EXPECT_FALSE(menu.BreedButton(cPetMenu::kNormalMating).IsEnable()) << "no partner yet";
    Press(*menu.BreedPetButton(cPetMenu::kSlotPartner));
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModePartnerChoice);
    // A null button means that the list does not offer the dragon at all, which is stricter than a
    // disabled button.
    EXPECT_EQ(ListButton(list, first), nullptr) << "a dragon does not mate with itself";
    PressDragon(list, kDragonB);
    PressBar(cPetMenu::kGroupPartner, cPetMenu::kKeyConfirm);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeBreedPopup);
    ASSERT_EQ(menu.PartnerDragon(), kDragonB);
    ASSERT_TRUE(menu.BreedButton(cPetMenu::kNormalMating).IsEnable());

    // Answer 0 accepts a question and answer 1 declines it. It must be set before the press,
    // because the request is expected to be out as soon as the press returns.
    presenter.answer = 0;
    presenter.shown.clear();
    Press(menu.BreedButton(cPetMenu::kNormalMating));
    ASSERT_EQ(CountSent(kPacketCreatePetReq), 1u);
    const Msg::CreatePetReq request = LastSent<Msg::CreatePetReq>();
    EXPECT_EQ(request.mating_type, Msg::CreatePetReq::kNormal);
    // The dragon the popup was opened for travels as the female and the chosen partner as the
    // male.
    EXPECT_EQ(request.female_id, first);
    EXPECT_EQ(request.male_id, kDragonB);
    // The reveal plays, then the new dragon is presented.
    for (int i = 0; i < 1500 && menu.GetMode() != cPetMenu::kModeNewPet; ++i) {
        GameFrame();
    }
    // The wait ends either on the new mode or after 1500 frames. This line tells the two apart and
    // prints the reply's result when the reveal never got there.
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeNewPet) << menu.ReplyResult();
    // The selection has moved from the first parent to the newborn by now, so its id can be read
    // here without searching the herd.
    const std::uint32_t child = menu.SelectedDragon();
    EXPECT_NE(child, first);
    EXPECT_EQ(player.GetDragonCount(), herd + 1);
    EXPECT_EQ(Count("dragon_info" + Key()), stored + 1);
    DnaRecord genome;
    ASSERT_TRUE(player.GetDragonGenome(child, genome));
    // The array counts from 0 and the columns from 1: cms[0] is stored as cms1 and cms[1] as cms2.
    EXPECT_EQ(StoredCms1(child), std::to_string(genome.cms[0]));
    EXPECT_EQ(Scalar("select cms2 from dragon_genome" + DragonKey(child)), std::to_string(genome.cms[1]));
    std::uint16_t type = 0;
    ASSERT_TRUE(player.GetDragonType(child, type));
    EXPECT_EQ(std::to_string(type), Scalar("select type from dragon_info where id = " + std::to_string(child)));
    // Both parents paid a mating; the gold went as the server says.
    std::int16_t count = 0;
    ASSERT_TRUE(player.GetDragonMatingCount(first, count));
    EXPECT_EQ(std::to_string(count),
              Scalar("select mating_count from dragon_info where id = " + std::to_string(first)));
    // Both copies would also agree if nothing had been charged, so the next check asks in addition
    // that the gold is below 50000.
    EXPECT_EQ(std::to_string(player.GetPlayerInfo().gold), Scalar("select gold from pc_info" + Key()));
    EXPECT_LT(player.GetPlayerInfo().gold, 50000);

    cPetDirectingDlg& dialog = menu.NewPetDialog();
    ASSERT_TRUE(dialog.IsShown());
    ASSERT_EQ(dialog.Pages().size(), 1u);
    EXPECT_EQ(dialog.Pages()[0].id, child);
    Press(dialog.OkButton());
    // The dialog's closing and the change of mode are read after two frames, not straight after
    // the press.
    GameFrames(2);
    EXPECT_EQ(menu.GetMode(), cPetMenu::kModeBrowse);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_NE(ListButton(list, child), nullptr) << "the egg joins the list";
}

// Both prices are tried at their edge, and the two shortages show differently: too little cash
// keeps the button disabled, while too little gold leaves it enabled and is refused on the press
// with a message.
TEST_F(PetScreensTest, SpecialMatingNeedsAPartnerAndItsCashAndPaysBothItsPrices)
{
    // The entry helper fills this in, and the test takes its prices from it, so new prices in the
    // data do not break the test.
    PetInfo info;
    ASSERT_NO_FATAL_FAILURE(EnterPetMenuLate(info));
    cPetMenu& menu = *PetMenu();
    // With a price of zero, one short of it would be a negative amount and the checks at the edge
    // would mean nothing.
    ASSERT_GT(info.special_mating_cash, 0);
    ASSERT_GT(info.special_mating_gold, 0);
    SetCash(info.special_mating_cash - 1, info.special_mating_cash - 1);

    ASSERT_NO_FATAL_FAILURE(OpenBreeding(menu, FirstDragon()));
    cButton& special = menu.BreedButton(cPetMenu::kSpecialMating);
    EXPECT_TRUE(special.IsVisible());
    EXPECT_FALSE(special.IsEnable()) << "no partner yet";
    ASSERT_NO_FATAL_FAILURE(ChooseBreedingPartner(menu, kDragonB));
    EXPECT_TRUE(menu.BreedButton(cPetMenu::kNormalMating).IsEnable());
    EXPECT_FALSE(special.IsEnable()) << "one short of the cash";

    SetCash(info.special_mating_cash, info.special_mating_cash);
    // The partner is chosen again so that the popup is shown with the new cash. The amount now
    // equals the price exactly, so the button's condition has to accept equality.
    ASSERT_NO_FATAL_FAILURE(ChooseBreedingPartner(menu, kDragonB));
    ASSERT_TRUE(special.IsEnable());
    // The sum is the button's right edge. It must lie right of the screen's left border and, on
    // the next line, left of where the normal button begins. At x 100 and width 80 the edge is
    // 180, so the normal button would have to start at 181 or later.
    EXPECT_GT(special.GetX() + std::int32_t(special.GetWidth()), 0);
    EXPECT_LT(special.GetX() + std::int32_t(special.GetWidth()), menu.BreedButton(cPetMenu::kNormalMating).GetX())
        << "beside the normal one, not over it";

    // Short of its gold the client says so and sends nothing.
    SetGold(info.special_mating_gold - 1, info.special_mating_gold - 1);
    presenter.answer = 0;
    presenter.shown.clear();
    Press(special);
    EXPECT_EQ(CountSent(kPacketCreatePetReq), 0u);
    // This has to be fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(presenter.shown.empty());
    // The same text comes up in the injection test when the server refuses for lack of gold.
    EXPECT_EQ(presenter.shown.back(), Text(3));

    const std::int32_t gold = 50000;
    // The first amount is the client's and the second the server's. They are equal here, so
    // neither side has a reason to refuse.
    SetGold(gold, gold);
    Press(special);
    ASSERT_EQ(CountSent(kPacketCreatePetReq), 1u);
    EXPECT_EQ(LastSent<Msg::CreatePetReq>().mating_type, Msg::CreatePetReq::kSpecial);
    for (int i = 0; i < 1500 && menu.GetMode() != cPetMenu::kModeNewPet; ++i) {
        GameFrame();
    }
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeNewPet) << menu.ReplyResult();
    EXPECT_EQ(player.GetPlayerInfo().gold, gold - info.special_mating_gold);
    // The cash was set to exactly the price, so paying it once leaves 0.
    EXPECT_EQ(player.GetUserInfo().cash, 0);
    EXPECT_EQ(Scalar("select gold from pc_info" + Key()), std::to_string(gold - info.special_mating_gold));
    EXPECT_EQ(Scalar("select cash from user_info where id = " + std::to_string(account)), "0");
}

// Each mating's question states what it costs, as the species' row prices
// it; declined, nothing is sent.
TEST_F(PetScreensTest, EachMatingsQuestionStatesItsPriceFromTheData)
{
    PetInfo info;
    ASSERT_NO_FATAL_FAILURE(EnterPetMenuLate(info));
    cPetMenu& menu = *PetMenu();
    ASSERT_GT(info.normal_mating_gold, 0);
    // The normal mating's expected question has no cash line, which holds only while its cash
    // price is zero.
    ASSERT_EQ(info.normal_mating_cash, 0);
    // Without this cash the special button would stay disabled and its press would ask nothing.
    SetCash(info.special_mating_cash, info.special_mating_cash);
    const std::u16string question = u"Breed these two dragons?\nPrice: ";
    const struct {
        std::size_t button;
        std::u16string asked;
    } cases[] = {
        {cPetMenu::kNormalMating, question + FormatThousands(info.normal_mating_gold) + u" gold"},
        {cPetMenu::kSpecialMating, question + FormatThousands(info.special_mating_gold) + u" gold\nPrice: " +
                                       FormatThousands(info.special_mating_cash) + u" cash"},
    };
    ASSERT_NO_FATAL_FAILURE(OpenBreeding(menu, FirstDragon()));
    ASSERT_NO_FATAL_FAILURE(ChooseBreedingPartner(menu, kDragonB));
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.asked));
        // Declining keeps the breeding popup open, so the second case can press its button without
        // choosing the partner again.
        presenter.answer = 1;
        presenter.shown.clear();
        Press(menu.BreedButton(c.button));
        // The whole list is compared, so a second question or an extra message fails as well as a
        // wrong text.
        EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{c.asked}));
        EXPECT_EQ(CountSent(kPacketCreatePetReq), 0u);
        EXPECT_EQ(menu.GetMode(), cPetMenu::kModeBreedPopup);
    }
}

// A target whose habitat is full: the donor beside it leaves with the
// injection and frees its place, so the injection is offered and asked.
TEST_F(PetScreensTest, AnInjectionIntoAFullHabitatIsOfferedAsTheDonorFreesItsPlace)
{
    // The script runs for a keeper with three dragons. It gives dragon C a species the target can
    // take genes from and cuts the keeper's habitats to three places, so that no place is left.
    Enter(kStatePetMenu, 3,
          "update dragon_info set type = 2 where id = " + std::to_string(kDragonC) +
              "; update user_dragon_habitat set slot_size = 3" + Key());
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu& menu = *PetMenu();
    cPetSelectView& list = menu.PetList();
    const std::uint32_t target = FirstDragon();
    std::uint32_t habitat = 0;
    std::vector<std::uint16_t> free;
    ASSERT_TRUE(player.GetUserDragonHabitatID(target, habitat));
    ASSERT_TRUE(player.GetDragonHabitatEmptyList(habitat, free));
    ASSERT_TRUE(free.empty()) << "the three dragons fill their habitat";
    PressDragon(list, target);
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyInject);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeInjectPopup);
    // The answer and the empty list are set before the donor is chosen, so that a refusal shown
    // during the choice would be noticed below.
    presenter.answer = 1;
    presenter.shown.clear();
    Press(*menu.InjectPetButton(cPetMenu::kSlotPartner));
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeDonorChoice);
    PressDragon(list, kDragonC);
    PressBar(cPetMenu::kGroupDonor, cPetMenu::kKeyConfirm);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeInjectPopup);
    EXPECT_EQ(menu.InjectPetButton(cPetMenu::kSlotResult)->GetPetId(), target) << "the preview is shown";
    EXPECT_TRUE(presenter.shown.empty()) << "no refusal: the donor's place frees the room";
    EXPECT_TRUE(menu.InjectButton(cPetMenu::kInjectButton).IsEnable());
    Press(menu.InjectButton(cPetMenu::kInjectButton));
    ASSERT_EQ(presenter.shown.size(), 1u) << "the injection's question is asked";
    // Searching backwards from position 0 can match at the very start or not at all, so a result
    // of 0 means that the question begins with this text. The price after it is checked in the
    // next test.
    EXPECT_EQ(presenter.shown.front().rfind(Text(155), 0), 0u) << ToUtf8(presenter.shown.front());
    EXPECT_EQ(CountSent(kPacketDNAInjectionReq), 0u) << "declined, nothing is sent";
    EXPECT_EQ(menu.GetMode(), cPetMenu::kModeInjectPopup);
}

// The same injection is sent twice from one popup. The first time the client believes it has the
// gold but the server does not. The second time both have it. Comparing the two shows that payment
// and the donor's loss wait for the server's word.
TEST_F(PetScreensTest, InjectionChargesOnlyWhenTheServerAcceptsIt)
{
    Enter(kStatePetMenu, 3, "update dragon_info set type = 2 where id = " + std::to_string(kDragonC));
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu& menu = *PetMenu();
    cPetSelectView& list = menu.PetList();
    const std::uint32_t target = FirstDragon();
    PressDragon(list, target);
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyInject);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeInjectPopup);
    Press(*menu.InjectPetButton(cPetMenu::kSlotPartner));
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeDonorChoice);
    EXPECT_EQ(ListButton(list, kDragonB), nullptr) << "only species the target's list names may give";
    PressDragon(list, kDragonC);
    PressBar(cPetMenu::kGroupDonor, cPetMenu::kKeyConfirm);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeInjectPopup);
    ASSERT_TRUE(menu.InjectButton(cPetMenu::kInjectButton).IsEnable());

    // The middle slot shows the dragon the injection would give, as the
    // breeding popup shows its egg: a picture, made from the genes the
    // target's list would move, without a name.
    const cPetButton& preview = *menu.InjectPetButton(cPetMenu::kSlotResult);
    EXPECT_FALSE(preview.IsEmpty());
    EXPECT_EQ(preview.GetPetId(), target);
    ASSERT_NE(preview.Thumbnail(), nullptr);
    EXPECT_NE(preview.Thumbnail()->GetCore(), nullptr);
    // Counts the label's pixels whose top byte, the alpha, is not zero. 0x80000000 counts, since
    // its top byte is 128, and 0x00FFFFFF does not. A label without text therefore gives 0, and a
    // drawn name gives more.
    auto ink = [](const cPetButton& slot) {
        const std::vector<std::uint32_t> pixels = slot.Label().GetPixels();
        return std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
    };
    EXPECT_EQ(ink(preview), 0);
    EXPECT_GT(ink(*menu.InjectPetButton(cPetMenu::kSlotFirst)), 0) << "the target's slot names it";
    std::uint16_t targetType = 0, donorType = 0;
    ASSERT_TRUE(player.GetDragonType(target, targetType));
    ASSERT_TRUE(player.GetDragonType(kDragonC, donorType));
    std::vector<InjectionEntry> listed, entries;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetInjectionInfo(targetType, listed));
    // The target's list may name several species, so it is narrowed to the entries for the donor's
    // own before the expected genome is worked out from them.
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(entries),
                 [&](const InjectionEntry& entry) { return entry.injection_id == donorType; });
    ASSERT_FALSE(entries.empty());
    DnaRecord expected, own;
    ASSERT_TRUE(player.GetInjectionGenome(target, kDragonC, entries, expected));
    ASSERT_TRUE(player.GetDragonGenome(target, own));
    ASSERT_NE(preview.ShownGenome(), nullptr);
    EXPECT_EQ(*preview.ShownGenome(), expected);
    // If both dragons carried the same gene, the expected genome would equal the target's own and
    // the check above would pass without a visible change. This one rules that out.
    EXPECT_NE(*preview.ShownGenome(), own) << "the donor's gene shows in the preview";

    // The server's gold is short: refused, and nothing is paid or lost.
    SetGold(50000, 100);
    presenter.answer = 0;
    presenter.shown.clear();
    Press(menu.InjectButton(cPetMenu::kInjectButton));
    GameFrames(3);
    ASSERT_EQ(CountSent(kPacketDNAInjectionReq), 1u);
    // A refusal leaves the popup open with its donor, and the second attempt below relies on that.
    EXPECT_EQ(menu.GetMode(), cPetMenu::kModeInjectPopup);
    ASSERT_FALSE(presenter.shown.empty());
    // The question names the price as the button and the stands write it.
    EXPECT_EQ(presenter.shown.front(), std::u16string(Text(155)) + u"\nPrice: 3,000 gold");
    // The list holds the question first and the server's refusal last, hence front() above and
    // back() here.
    EXPECT_EQ(presenter.shown.back(), Text(3));
    // The client still shows its full 50000, so it did not take the price in advance.
    EXPECT_EQ(player.GetPlayerInfo().gold, 50000);
    EXPECT_EQ(Scalar("select gold from pc_info" + Key()), "100");
    EXPECT_TRUE(player.CheckDragonID(kDragonC));
    EXPECT_EQ(Count("dragon_info where id = " + std::to_string(kDragonC)), 1);

    // Accepted: the price is paid once and the donor is used up.
    SetGold(50000, 50000);
    presenter.shown.clear();
    Press(menu.InjectButton(cPetMenu::kInjectButton));
    GameFrames(3);
    ASSERT_EQ(CountSent(kPacketDNAInjectionReq), 2u);
    const Msg::DNAInjectionReq request = LastSent<Msg::DNAInjectionReq>();
    EXPECT_EQ(request.receiver_id, target);
    EXPECT_EQ(request.donor_id, kDragonC);
    EXPECT_EQ(menu.GetMode(), cPetMenu::kModeBrowse);
    ASSERT_FALSE(presenter.shown.empty());
    // Either text is accepted, because an injection may take or fail. The price and the donor are
    // gone in both cases.
    EXPECT_TRUE(presenter.shown.back() == Text(163) || presenter.shown.back() == Text(164));
    EXPECT_EQ(player.GetPlayerInfo().gold, 50000 - 3000);
    EXPECT_EQ(Scalar("select gold from pc_info" + Key()), std::to_string(50000 - 3000));
    EXPECT_FALSE(player.CheckDragonID(kDragonC));
    EXPECT_EQ(Count("dragon_info where id = " + std::to_string(kDragonC)), 0);
    EXPECT_EQ(ListButton(list, kDragonC), nullptr);
    // Whether the genes took or not, the target's genome is the stored one.
    DnaRecord genome;
    ASSERT_TRUE(player.GetDragonGenome(target, genome));
    EXPECT_EQ(StoredCms1(target), std::to_string(genome.cms[0]));
    // Index 4 of the genome is column cms5.
    EXPECT_EQ(Scalar("select cms5 from dragon_genome" + DragonKey(target)), std::to_string(genome.cms[4]));
}

// The name is tried once too long and once valid in the same entry window, and the hatching is
// then looked up both in the player's data and in the stored row.
TEST_F(PetScreensTest, HatchingNamesTheEggOnTheClientAndTheServer)
{
    ASSERT_NO_FATAL_FAILURE(EnterWithEggB());
    cPetMenu& menu = *PetMenu();
    PressDragon(menu.PetList(), kDragonB);
    ASSERT_EQ(menu.SelectedDragon(), kDragonB);
    cButtonBar& bar = *manager->ButtonBar();
    EXPECT_FALSE(bar.GetButton(cPetMenu::kGroupMain, cPetMenu::kKeyBreed)->IsEnable()) << "an egg does not breed";
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyHatch);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeNameEntry);
    EXPECT_TRUE(menu.NameWindow().IsVisible());

    // Too long a name never leaves the client.
    presenter.shown.clear();
    // The text has 17 characters, counting its space. The refusal comes on confirming and leaves
    // the name entry open for another try.
    menu.NameEdit().InsertText(u"Seventeen letters");
    PressBar(cPetMenu::kGroupName, cPetMenu::kKeyConfirm);
    EXPECT_EQ(CountSent(kPacketDragonHatchingReq), 0u);
    EXPECT_EQ(menu.GetMode(), cPetMenu::kModeNameEntry);
    ASSERT_EQ(presenter.shown.size(), 1u);

    // The refused name is still in the field, and without clearing it the new text would be added
    // to it.
    menu.NameEdit().ClearText();
    menu.NameEdit().InsertText(u"Pip");
    PressBar(cPetMenu::kGroupName, cPetMenu::kKeyConfirm);
    GameFrames(3);
    ASSERT_EQ(CountSent(kPacketDragonHatchingReq), 1u);
    const Msg::DragonHatchingReq request = LastSent<Msg::DragonHatchingReq>();
    EXPECT_EQ(request.dragon_id, kDragonB);
    EXPECT_EQ(request.name, u"Pip");
    EXPECT_EQ(menu.GetMode(), cPetMenu::kModeBrowse);
    EXPECT_FALSE(menu.NameWindow().IsVisible());
    std::uint8_t hatched = 0;
    ASSERT_TRUE(player.IsDragonHatching(kDragonB, hatched));
    EXPECT_EQ(hatched, 1);
    DragonInfo dragon;
    ASSERT_TRUE(player.GetDragonInfo(kDragonB, dragon));
    // Wrapping the name in a string compares its characters and not addresses.
    EXPECT_EQ(std::u16string(dragon.name), u"Pip");
    EXPECT_EQ(Scalar("select is_hatching from dragon_info where id = " + std::to_string(kDragonB)), "1");
    EXPECT_EQ(Scalar("select name from dragon_info where id = " + std::to_string(kDragonB)), "Pip");
    // The button bar is given 20 more frames to follow the hatching before the breeding button is
    // read.
    GameFrames(20);
    EXPECT_TRUE(bar.GetButton(cPetMenu::kGroupMain, cPetMenu::kKeyBreed)->IsEnable()) << "now it may breed";
}

// One dragon is followed through four places: the deck screen's position, the player's data, the
// stored deck row and the town's square. The save without a change comes first, so that the single
// request counted later belongs to the real change.
TEST_F(PetScreensTest, ADeckSetInTheDeckMenuIsTheTownsDeck)
{
    ASSERT_NO_FATAL_FAILURE(EnterSelectedDeck());
    cDeckMenu& menu = *DeckMenu();
    ASSERT_GT(menu.DeckView().GetSlotsPerDeck(), 0);
    // The pointer is kept through the dragon choice and read again afterwards, to show that the
    // dragon landed in the very position that was pressed.
    cPetButton* empty = EmptyDeckPlace();
    ASSERT_NE(empty, nullptr);
    // Saving with nothing changed sends nothing.
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeySave);
    EXPECT_EQ(CountSent(kPacketSetDeckReq), 0u);

    Press(*empty);
    ASSERT_EQ(menu.GetMode(), cDeckMenu::kModeChoosePet);
    // The first click shows the dragon, a second one on it takes it.
    PressDragon(menu.PetListView(), kDragonB);
    ASSERT_EQ(menu.GetMode(), cDeckMenu::kModeChoosePet);
    PressDragon(menu.PetListView(), kDragonB);
    ASSERT_EQ(menu.GetMode(), cDeckMenu::kModeDeckView)
        << presenter.shown.size() << " " << (presenter.shown.empty() ? "" : ToUtf8(presenter.shown.back()));
    EXPECT_EQ(empty->GetPetId(), kDragonB);
    bool changed = false;
    // The return value says whether the question could be answered and the answer itself comes
    // back in the argument, so both are checked.
    ASSERT_TRUE(menu.IsDeckChanged(changed));
    EXPECT_TRUE(changed);
    PressBar(cDeckMenu::kGroupDeck, cDeckMenu::kKeySave);
    GameFrames(3);
    ASSERT_EQ(CountSent(kPacketSetDeckReq), 1u);
    EXPECT_EQ(menu.GetMode(), cDeckMenu::kModeDeckView);
    EXPECT_TRUE(player.IsPetInDeck(kDragonB));
    // Asking for exactly one row in the selected deck catches a dragon saved twice as well as one
    // saved to another deck.
    EXPECT_EQ(Count("user_deck_info where pet_id = " + std::to_string(kDragonB) +
                    " and deck_id = " + std::to_string(SelectedDeck())),
              1);

    GoTo(kStateTown);
    ASSERT_FALSE(HasFatalFailure());
    // The cast gives null if another screen is current, and the check below stops the test before
    // its pets are read.
    const auto* town = dynamic_cast<cTownState*>(manager->CurrentState());
    ASSERT_NE(town, nullptr);
    const bool stands = std::any_of(town->Pets().begin(), town->Pets().end(),
                                    [](const auto& pet) { return pet->GetPetKey() == kDragonB; });
    EXPECT_TRUE(stands) << "the town stands the deck's dragons on its square";
}

} // namespace
} // namespace Lumra::PetViewTest
