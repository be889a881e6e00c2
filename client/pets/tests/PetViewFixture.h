#pragma once

// A keeper brought into the game on the real server half (account,
// character, lobby, assistant menu), and a pet select view on the manager's
// renderer, fed frames through a headless window.

#include "client/testkit/RecordedRoadFixture.h"
#include "client/testkit/OwnFrame.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetSelectView.h"
#include "client/pets/tests/PetViewProbe.h"
#include "client/pets/PetThumbnail.h"
#include "platform/HeadlessWindow.h"
#include "platform/WindowInput.h"
#include "ui/ScreenBox.h"

#include <filesystem>

namespace Lumra::PetViewTest {

using LobbyTest::Text;

class PetViewRoadTest : public LobbyTest::RecordedPuppetRoadTest {
protected:
    void TearDown() override
    {
        view.reset();
        RecordedPuppetRoadTest::TearDown();
    }

    // The keeper with `herd` dragons, in the game.
    void EnterGame(int herd = 1)
    {
        // Past the tutorials, which put a keeper's herd back to its first dragon.
        Exec("delete from user_current_event where user_id = " + std::to_string(account) + " and event_id in (0, 9)");
        if (herd > 1) {
            GrowHerd(herd);
        }
        EnterLobby();
        RunUntil(kStateAssistantMenu);
    }
    // A view of `kind`, initialised and (unless told) in the browse mode.
    cPetSelectView& MakeView(std::int32_t kind, bool browse = true)
    {
        view = std::make_unique<cPetSelectView>();
        EXPECT_TRUE(view->Init(&app, &Renderer(), kind));
        if (browse) {
            EXPECT_TRUE(view->SetMode(kPetViewModeBrowse, true));
        }
        return *view;
    }

    // One frame with these window events: the manager, the view, the server.
    // Stands in for the road's frame on purpose, within this fixture's tests.
    WYRM_OWN_FRAME_BEGIN
    void Frame(std::vector<WindowEvent> events = {}) WYRM_OWN_FRAME_END
    {
        PumpFrameInput(std::move(events));
        if (keyboard != nullptr) {
            keyboard->Poll();
        }
        manager->Update();
        if (view != nullptr) {
            EXPECT_TRUE(view->Update());
        }
        session->Update();
    }
    template <typename Box> void Click(const Box& box)
    {
        const std::int32_t x = box.GetX() + std::int32_t(box.GetWidth()) / 2;
        const std::int32_t y = box.GetY() + std::int32_t(box.GetHeight()) / 2;
        Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
        Frame({WindowEvent::Up(0, x, y)});
    }
    // A dragon kept in a deck: its position and whether it leads.
    struct HeldSlot {
        std::int16_t deck;
        std::uint8_t slot;
        std::uint32_t dragon;
        bool leader;
    };
    // The keeper's three decks of four positions, empty but for `held`.
    void SetDecks(const std::vector<HeldSlot>& held)
    {
        std::vector<DeckSlot> slots;
        for (std::int16_t d = 0; d < 3; ++d) {
            for (std::uint8_t p = 0; p < 4; ++p) {
                DeckSlot slot;
                slot.deck_id = d;
                slot.deck_index = p;
                slot.is_empty = 1;
                for (const HeldSlot& h : held) {
                    if (h.deck == d && h.slot == p) {
                        slot.pet_id = h.dragon;
                        slot.is_empty = 0;
                        slot.leader = h.leader ? 1 : 0;
                    }
                }
                slots.push_back(slot);
            }
        }
        ASSERT_TRUE(player.SetUserDeckList(slots));
    }

    // The buttons of the page shown, in order.
    std::vector<cPetButton*> PageButtons() const
    {
        std::vector<cPetButton*> page;
        for (cButton* item : view->PageList().PageItems()) {
            page.push_back(dynamic_cast<cPetButton*>(item));
        }
        return page;
    }

    // Set by a test that presses keys: polled each frame as the game does.
    cKeyboard* keyboard = nullptr;
    std::unique_ptr<cPetSelectView> view;
};

} // namespace Lumra::PetViewTest
