#pragma once

// The pet screens in the game: a keeper with a herd on the real server half,
// the egg shop and the town registered as the game registers them, and
// frames run as the application runs them.

#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/TutorialWnd.h"
#include "client/pets/DeckMenu.h"
#include "client/pets/PetBook.h"
#include "client/pets/PetMenu.h"
#include "client/pets/tests/PetViewFixture.h"
#include "client/town/AssistantMenu.h"
#include "client/town/EggShop.h"
#include "client/town/TownState.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "platform/KeyCodes.h"
#include "platform/WindowInput.h"
#include "server/user/BrisaleUserManager.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"

namespace Lumra::PetViewTest {

// The herd's copies of the first dragon (see Enter).
constexpr std::uint32_t kDragonB = 5001;
constexpr std::uint32_t kDragonC = 5002;

class PetScreensTest : public PetViewRoadTest {
protected:
    PetScreensTest() { screens = {RegisterEggShop, RegisterTownState}; }

    // Into the game with `herd` dragons and plenty of gold, then to `id`;
    // `sql` runs on the user database before the character loads. The copies
    // of the first dragon get places of their own and a roomy habitat.
    void Enter(std::int32_t id, int herd = 3, const std::string& sql = {})
    {
        Exec("delete from user_current_event where user_id = " + std::to_string(account) + " and event_id in (0, 9)");
        if (herd > 1) {
            GrowHerd(herd);
        }
        Exec("update dragon_info set habitat_idx = id % 1000, name = 'Drake' || (id % 1000)" + Key() +
             " and id >= 5000");
        Exec("update user_dragon_habitat set slot_size = 12" + Key());
        if (!sql.empty()) {
            Exec(sql);
        }
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        ASSERT_FALSE(HasFatalFailure());
        SetGold(50000, 50000);
        GoTo(id);
    }
    // The event as a new character's opened event: its header runs first.
    std::string OpenEvent(std::uint32_t id) const
    {
        return "insert into user_current_event select user_id, pc_server_num, pc_char_slot_num, " + std::to_string(id) +
               ", 1, start_time, 1, 1, null, 0 from user_current_event" + Key() + " limit 1";
    }
    void GoTo(std::int32_t id)
    {
        manager->RequestState(id);
        RunTo(id);
    }
    void RunTo(std::int32_t id, int frames = 200)
    {
        for (int i = 0; i < frames && !(manager->CurrentId() == id && !manager->IsFading()); ++i) {
            GameFrame();
        }
        ASSERT_EQ(manager->CurrentId(), id);
        ASSERT_FALSE(manager->IsFading());
    }

    // One frame as the application runs it, the client's requests kept.
    void GameFrame(std::vector<WindowEvent> input = {})
    {
        PumpFrameInput(std::move(input));
        BeforeFrame();
        player.Update();
        manager->Update();
        // The events' frame, as the game runs it, when a test plays them.
        const cGameState* state = manager->CurrentState();
        if (playEvents && state != nullptr && !state->IsWaiting() && manager->IsSettled()) {
            events->Update();
        }
        for (cStdPacket& packet : GetVirtualNetwork()->ClientToServer()) {
            sent.push_back(packet);
        }
        if (serverHeld) {
            // The requests are kept unanswered; a test answers them itself.
            GetVirtualNetwork()->ClientToServer().clear();
        }
        session->Update();
        GetUserManager()->Update();
    }
    void GameFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            GameFrame();
        }
    }
    template <typename Box> void Press(const Box& box)
    {
        const std::int32_t x = box.GetX() + std::int32_t(box.GetWidth()) / 2;
        const std::int32_t y = box.GetY() + std::int32_t(box.GetHeight()) / 2;
        GameFrame({WindowEvent::Move(x, y)});
        GameFrame({WindowEvent::Down(0, x, y)});
        GameFrame({WindowEvent::Up(0, x, y)});
    }
    // A click as a hand makes it: the press, frames while the button is held
    // about `heldMs`, then the release.
    template <typename Box> void PressHeld(const Box& box, std::uint32_t heldMs = 150)
    {
        const std::int32_t x = box.GetX() + std::int32_t(box.GetWidth()) / 2;
        const std::int32_t y = box.GetY() + std::int32_t(box.GetHeight()) / 2;
        GameFrame({WindowEvent::Move(x, y)});
        GameFrame({WindowEvent::Down(0, x, y)});
        for (std::uint32_t held = 20; held < heldMs; held += 20) {
            GameFrame();
        }
        GameFrame({WindowEvent::Up(0, x, y)});
        GameFrame();
    }
    void PressBar(std::int32_t group, std::int32_t key)
    {
        // The bar slides its group in first.
        GameFrames(20);
        cAlarmButton* button = manager->ButtonBar()->GetButton(group, key);
        ASSERT_NE(button, nullptr) << group << "," << key;
        ASSERT_TRUE(button->IsEnable()) << group << "," << key;
        Press(*button);
    }
    // The pet list's button of `dragon`, turning to its page.
    cPetButton* ListButton(cPetSelectView& list, std::uint32_t dragon)
    {
        for (cPetButton* button : list.PetButtons()) {
            if (button->GetPetId() == dragon && list.PageList().Contains(button)) {
                list.SetDeckPage(list.PageList().GetCurrentPage());
                return button;
            }
        }
        return nullptr;
    }
    void PressDragon(cPetSelectView& list, std::uint32_t dragon)
    {
        cPetButton* button = ListButton(list, dragon);
        ASSERT_NE(button, nullptr) << dragon;
        Press(*button);
    }

    // The scripted lessons as the game plays them: the events reach the
    // screens, the cottage is registered and the tutorial window made.
    void PlayLessons()
    {
        ConnectManagerEvents();
        playEvents = true;
        RegisterAssistantMenu(manager->Factory());
        ASSERT_TRUE(player.InitTutorial(&app, &Renderer()));
    }
    // Before the fixture's own TearDown: the tutorial's pictures go before
    // the renderer they were made on.
    void StopLessons()
    {
        player.TutorialWindow().Release();
        manager.reset();
        DisconnectClientEvents();
        events.reset();
        managerView.reset();
    }
    // The frames' window gives the manager its keys (Escape) and the options
    // window's spinners their window; off again before the manager goes.
    void UseKeys(bool on)
    {
        app.UseWindow(on ? &window : nullptr);
        if (manager != nullptr) {
            manager->SetKeyboard(on ? &keys : nullptr);
        }
        m_keysOn = on;
    }
    void BeforeFrame() override
    {
        if (m_keysOn) {
            keys.Poll();
        }
    }
    void Escape()
    {
        GameFrame({WindowEvent::KeyDown(kKeyEscape)});
        GameFrame({WindowEvent::KeyUp(kKeyEscape)});
    }

    bool playEvents = false;
    bool serverHeld = false;
    cWindowKeyboard keys{window.InputState()};

    cPetMenu* PetMenu() const { return dynamic_cast<cPetMenu*>(manager->CurrentState()); }
    cDeckMenu* DeckMenu() const { return dynamic_cast<cDeckMenu*>(manager->CurrentState()); }
    cPetBook* PetBook() const { return dynamic_cast<cPetBook*>(manager->CurrentState()); }

    std::uint32_t FirstDragon() const { return player.GetDragons().front()->id; }
    std::int32_t SelectedDeck() const { return std::int32_t(player.GetPlayerInfo().sel_deck_id); }
    // The deck menu showing the deck the town plays with.
    void EnterSelectedDeck()
    {
        Enter(kStateDeckMenu);
        ASSERT_FALSE(HasFatalFailure());
        DeckMenu()->DeckView().SetDeckPage(SelectedDeck());
    }
    // The first empty place of that deck, or none.
    cPetButton* EmptyDeckPlace() const
    {
        cPetSelectView& decks = DeckMenu()->DeckView();
        const std::int32_t slots = decks.GetSlotsPerDeck();
        for (std::int32_t p = 0; p < slots; ++p) {
            cPetButton* button = decks.PetButtons()[std::size_t(SelectedDeck() * slots + p)];
            if (button->IsEmpty()) {
                return button;
            }
        }
        return nullptr;
    }
    // The pet menu with dragon B an egg ready to hatch.
    void EnterWithEggB()
    {
        Enter(kStatePetMenu, 3,
              "update dragon_info set is_hatching = 0, is_wait_state = 1 where id = " + std::to_string(kDragonB));
    }
    // The pet menu entered as in the game, whose clock counts from 2^31.
    void EnterPetMenuLate()
    {
        clock.now = 0x80000000u;
        Enter(kStatePetMenu);
    }
    // The same, with the first dragon's species row: the prices of its matings.
    void EnterPetMenuLate(PetInfo& species)
    {
        ASSERT_NO_FATAL_FAILURE(EnterPetMenuLate());
        std::uint16_t type = 0;
        ASSERT_TRUE(player.GetDragonType(FirstDragon(), type));
        ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetPetInfo(type, species));
    }
    // The breeding popup over a dragon, as the bar's Breed button opens it.
    void OpenBreeding(cPetMenu& menu, std::uint32_t dragon)
    {
        PressDragon(menu.PetList(), dragon);
        PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyBreed);
        ASSERT_EQ(menu.GetMode(), cPetMenu::kModeBreedPopup);
    }
    // A partner chosen through its slot, the list and the bar's Confirm.
    void ChooseBreedingPartner(cPetMenu& menu, std::uint32_t partner)
    {
        Press(*menu.BreedPetButton(cPetMenu::kSlotPartner));
        ASSERT_EQ(menu.GetMode(), cPetMenu::kModePartnerChoice);
        PressDragon(menu.PetList(), partner);
        PressBar(cPetMenu::kGroupPartner, cPetMenu::kKeyConfirm);
        ASSERT_EQ(menu.GetMode(), cPetMenu::kModeBreedPopup);
    }
    std::string DragonKey(std::uint32_t id) const { return " where dragon_id = " + std::to_string(id); }
    // The genome as the user database keeps it: its first autosome word.
    std::string StoredCms1(std::uint32_t id) { return Scalar("select cms1 from dragon_genome" + DragonKey(id)); }

private:
    bool m_keysOn = false;
};

} // namespace Lumra::PetViewTest
