#pragma once

#include "client/core/GameState.h"
#include "client/core/ReceiverScope.h"
#include "client/pets/PetSelectView.h"
#include "framework/StdPacket.h"
#include "gamedata/CharacterRecords.h"
#include "ui/ImageBox.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cPetButton;
class cStdPacket;

// The deck menu (state 23): the decks as pages of positions, and the habitat
// list to pick a dragon for a position from. The bar empties a position,
// makes one the leader, takes the deck along (the selected deck) and saves.
class cDeckMenu final : public cGameState {
public:
    enum eMode : std::int32_t { kModeDeckView = 0, kModeChoosePet = 1, kModeSaveOut = 2, kModeSelectOut = 3 };
    static constexpr std::int32_t kGroupDeck = 1, kGroupChoose = 2;
    enum eKey : std::int32_t { kKeyEmpty = 0, kKeyLeader = 1, kKeySelect = 2, kKeySave = 3, kKeyBack = 4 };

    cDeckMenu();
    ~cDeckMenu() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;
    // The scripted tutorial's steps on this screen (kinds 11 to 15).
    bool StartEvent(std::int32_t kind) override;
    bool HandleEventInput(const UIInputEvent* events, int count) override;

    static void OnPacket(cStdPacket& packet, void* user);
    void OnDeckReply(cStdPacket& packet);

    bool SetMode(std::int32_t mode);
    std::int32_t GetMode() const { return menuMode; }
    // The scripted step the screen plays (or played last).
    std::int32_t EventKind() const { return m_eventKind; }
    cPetSelectView& DeckView() { return deckView; }
    cPetSelectView& PetListView() { return petListView; }
    bool IsDeckChanged(bool& changed) const;
    std::int32_t CurrentDeck() const { return deckView.PageList().GetCurrentPage(); }
    cImageBox& TutorialPointer() { return tutorialPointer; }

private:
    bool UpdateMode();
    bool EnterDeckView();
    bool UpdateDeckView();
    bool EnterChoosePet();
    bool UpdateChoosePet();
    void ReturnToDeckView();
    bool CheckDeckCost(std::int32_t position, std::uint32_t dragon) const;
    bool BuildDeckRequest();
    bool RequestSetDeck();
    bool FinishSetDeck();
    bool RequestSelectDeck();
    bool FinishSelectDeck();
    bool SendAndWait(cStdPacket& packet);
    // The request written into its own packet and sent so.
    template <typename Message> bool SendAndWait(const Message& request)
    {
        cStdPacket packet(Message::kId);
        return request.Write(packet) && SendAndWait(packet);
    }
    bool FinishDeckRequest(std::uint32_t done);
    bool SelectedHoldsDragon() const;

    // Tutorial steps.
    bool StartTutorialStep(std::int32_t kind);
    cPetButton* FirstEmptyPosition() const;
    bool DeckCanGrow() const;

    cImageBox background;
    std::int32_t menuMode = kModeDeckView;
    cImageBox tutorialPointer;
    std::int32_t savedPortraitDepth = 1000;
    cPetSelectView deckView;
    cPetSelectView petListView;
    std::vector<DeckSlot> requestEntries;
    std::int32_t replyError = 0;
    bool m_released = true;
    cReceiverScope m_replies{&cDeckMenu::OnPacket, this};
};

} // namespace Lumra
