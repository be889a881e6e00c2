// Parting with a dragon from the pet menu, as the player clicks it: the
// question with the keeper and the thanks, the request, and the herd, the
// list and the gold after the answer.

#include "client/town/tests/pets/PetScreensFixture.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/ServiceMessages.h"

#include <string>

namespace Lumra::PetViewTest {
namespace {

// Text 1532 with its two values: who takes the dragon in, the thanks in gold.
std::u16string FarewellQuestion(const std::u16string& gold)
{
    std::u16string question = Text(1532);
    const std::size_t keeper = question.find(u"%s");
    EXPECT_NE(keeper, std::u16string::npos);
    question.replace(keeper, 2, Text(55));
    const std::size_t thanks = question.find(u"%d");
    EXPECT_NE(thanks, std::u16string::npos);
    question.replace(thanks, 2, gold);
    return question;
}

TEST_F(PetScreensTest, FarewellAsksThenTheDragonLeavesTheListAndTheGoldArrives)
{
    Enter(kStatePetMenu);
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu& menu = *PetMenu();
    cPetSelectView& list = menu.PetList();
    cButtonBar& bar = *manager->ButtonBar();
    EXPECT_FALSE(bar.GetButton(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell)->IsEnable()) << "nobody chosen yet";
    const std::size_t herd = player.GetDragonCount();
    std::uint16_t type = 0;
    ASSERT_TRUE(player.GetDragonType(kDragonB, type));
    PetInfo info;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetPetInfo(type, info));
    const std::int32_t thanks = info.normal_mating_gold / 5;
    ASSERT_GT(thanks, 0);
    ASSERT_LT(thanks, 1000) << "the expected question writes the number without separators";

    PressDragon(list, kDragonB);
    ASSERT_EQ(menu.SelectedDragon(), kDragonB);
    // "No" keeps the dragon and sends nothing.
    presenter.answer = 1;
    presenter.shown.clear();
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], FarewellQuestion(ToU16(thanks)));
    EXPECT_EQ(presenter.kinds.back(), 1) << "a yes/no box";
    EXPECT_EQ(CountSent(kPacketDragonFarewellReq), 0u);
    EXPECT_EQ(menu.GetMode(), cPetMenu::kModeBrowse);

    presenter.answer = 0;
    presenter.shown.clear();
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell);
    ASSERT_EQ(CountSent(kPacketDragonFarewellReq), 1u);
    EXPECT_EQ(LastSent<Msg::DragonFarewellReq>().dragon_id, kDragonB);
    GameFrames(3);
    EXPECT_EQ(menu.GetMode(), cPetMenu::kModeBrowse);
    EXPECT_EQ(menu.ReplyResult(), 0);
    ASSERT_EQ(presenter.shown.size(), 1u) << "only the question";
    // Gone from the herd, the list and the save; the thanks paid on both sides.
    EXPECT_FALSE(player.CheckDragonID(kDragonB));
    EXPECT_EQ(player.GetDragonCount(), herd - 1);
    EXPECT_EQ(ListButton(list, kDragonB), nullptr);
    EXPECT_NE(ListButton(list, kDragonC), nullptr);
    EXPECT_EQ(Count("dragon_info where id = " + std::to_string(kDragonB)), 0);
    EXPECT_EQ(player.GetPlayerInfo().gold, 50000 + thanks);
    EXPECT_EQ(Scalar("select gold from pc_info" + Key()), std::to_string(50000 + thanks));
    // Nobody is chosen now: the bar waits for the next choice.
    GameFrames(20);
    EXPECT_FALSE(bar.GetButton(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell)->IsEnable());
    EXPECT_FALSE(bar.GetButton(cPetMenu::kGroupMain, cPetMenu::kKeyBreed)->IsEnable());
}

TEST_F(PetScreensTest, WithOneDragonLeftFarewellIsRefusedBeforeAnythingIsSent)
{
    // A keeper with one dragon is told so before anything is sent.
    Enter(kStatePetMenu, 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(player.GetDragonCount(), 1u);
    PressDragon(PetMenu()->PetList(), FirstDragon());
    presenter.answer = 0;
    presenter.shown.clear();
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(161));
    GameFrames(3);
    EXPECT_EQ(CountSent(kPacketDragonFarewellReq), 0u);
    EXPECT_EQ(PetMenu()->GetMode(), cPetMenu::kModeBrowse);
}

TEST_F(PetScreensTest, AFarewellTheServerRefusesKeepsTheDragon)
{
    Enter(kStatePetMenu);
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu& menu = *PetMenu();
    PressDragon(menu.PetList(), kDragonB);
    const std::int32_t gold = player.GetPlayerInfo().gold;
    serverHeld = true;
    const struct {
        std::uint32_t code, text;
    } refusals[] = {{8, 161}, {11, 7}, {13, 11}, {99, 11}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.code);
        presenter.answer = 0;
        presenter.shown.clear();
        const std::size_t before = CountSent(kPacketDragonFarewellReq);
        PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell);
        ASSERT_EQ(CountSent(kPacketDragonFarewellReq), before + 1);
        ASSERT_EQ(menu.GetMode(), cPetMenu::kModeFarewellReply);
        cStdPacket reply(kPacketDragonFarewellAns);
        reply.WriteU8(0).WriteU32(refusal.code);
        GetVirtualNetwork()->ServerToClient().push_back(reply);
        GameFrames(3);
        ASSERT_EQ(presenter.shown.size(), 2u) << "the question, then the refusal";
        EXPECT_EQ(presenter.shown[1], Text(refusal.text));
        EXPECT_EQ(menu.GetMode(), cPetMenu::kModeBrowse);
        EXPECT_TRUE(player.CheckDragonID(kDragonB));
        EXPECT_NE(ListButton(menu.PetList(), kDragonB), nullptr);
        EXPECT_EQ(player.GetPlayerInfo().gold, gold);
    }
}

// With no dragon picked the actions are greyed; a click on one, as a hand
// makes it, says to pick a dragon first instead of doing nothing. Once one is
// picked the same click acts.
TEST_F(PetScreensTest, AGreyedActionClickedWithNoDragonPickedSaysToPickOne)
{
    Enter(kStatePetMenu);
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu& menu = *PetMenu();
    cButtonBar& bar = *manager->ButtonBar();
    GameFrames(20);
    for (const std::int32_t key :
         {cPetMenu::kKeyFarewell, cPetMenu::kKeyBreed, cPetMenu::kKeyInject, cPetMenu::kKeyHatch}) {
        cAlarmButton* button = bar.GetButton(cPetMenu::kGroupMain, key);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsEnable()) << key;
        presenter.shown.clear();
        PressHeld(*button);
        ASSERT_EQ(presenter.shown.size(), 1u) << key;
        EXPECT_EQ(presenter.shown[0], Text(1747)) << key;
        EXPECT_EQ(menu.GetMode(), cPetMenu::kModeBrowse);
    }
    EXPECT_EQ(CountSent(kPacketDragonFarewellReq), 0u);

    PressDragon(menu.PetList(), kDragonB);
    presenter.shown.clear();
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyBreed);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(menu.GetMode(), cPetMenu::kModeBreedPopup);
}

// A full habitat says, on the bar under the list, how to make room; once a
// dragon has left, the bar is plain again.
TEST_F(PetScreensTest, AFullHabitatSaysHowToMakeRoomUntilADragonLeaves)
{
    Enter(kStatePetMenu, 3, "update user_dragon_habitat set slot_size = 3" + Key());
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu& menu = *PetMenu();
    cPetSelectView& list = menu.PetList();
    GameFrames(3);
    EXPECT_TRUE(list.IsFullHabitatNoteShown()) << "3/3";
    EXPECT_FALSE(list.TitleBar().IsEmpty()) << "the note is written on the bar";
    EXPECT_TRUE(list.TitleBar().IsVisible());

    PressDragon(list, kDragonB);
    presenter.answer = 0;
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyFarewell);
    ASSERT_EQ(CountSent(kPacketDragonFarewellReq), 1u);
    GameFrames(3);
    ASSERT_FALSE(player.CheckDragonID(kDragonB));
    EXPECT_FALSE(list.IsFullHabitatNoteShown()) << "2/3";
    EXPECT_TRUE(list.TitleBar().IsEmpty()) << "a place is free: nothing to say";
}

} // namespace
} // namespace Lumra::PetViewTest
