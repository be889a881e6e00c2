#pragma once

#include "client/core/FieldNote.h"

#include "client/core/GameState.h"
#include "client/core/ReceiverScope.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cButton;
class cEditControl;
class cImageBox;
class cPlayer;
class cStaticText;
class cStdPacket;

// State 12: finds or makes the account's character, loads it and its dragons
// into the player model, starts the client events, then goes on to the
// assistant menu, or to the world map when an adventure was in progress.
class cLobby : public cGameState {
public:
    // Modes of the lobby's machine.
    enum : std::int32_t {
        kIdle = 0,
        kSlotList = 1,
        kChooseSlot = 2,
        kPlayerState = 3,
        kNameWindow = 4,
        kCreate = 5,
        kCheckState = 6,
        kDragons = 7,
    };
    static constexpr int kSlots = 3;
    // Dragon records asked for in one request.
    static constexpr std::uint32_t kDragonBatch = 22;
    static constexpr std::size_t kMinName = 3;
    static constexpr std::size_t kMaxName = 16;

    cLobby();
    ~cLobby() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;

    // Runs the mode's entry action; a failing one leaves the mode unchanged.
    bool SetMode(std::int32_t mode);
    static void OnPacket(cStdPacket& packet, void* lobby);
    void HandlePacket(cStdPacket& packet);

    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetErrorCode() const { return m_error; }
    const std::vector<std::uint32_t>& DragonIds() const { return m_dragonIds; }
    bool IsSlotEmpty(int slot) const { return m_slots[std::size_t(slot)].empty; }
    cStaticText* NameWindow() const { return m_nameWindow.get(); }
    cEditControl* NameField() const { return m_nameField.get(); }
    const cFieldNote& NameNote() const { return m_nameNote; }
    cButton* NameYes() const { return m_yes.get(); }
    cButton* NameNo() const { return m_no.get(); }
    cButton* SlotButton(int slot) const { return m_slots[std::size_t(slot)].button.get(); }

private:
    struct Slot {
        std::unique_ptr<cButton> button;
        bool empty = true;
    };
    struct SlotName {
        std::u16string name;
        std::uint16_t slot = 0;
    };

    bool BuildControls();
    bool MakeBand(cStaticText& band, std::int32_t fontSize, std::uint32_t textId, std::uint32_t colour);
    void ShowNameWindow(bool show);
    void RunHandler();
    void ChooseSlot();
    void HandleNameWindow();
    void FinishDownload();
    bool SendDragonBatch();
    void ReadSlotList(cStdPacket& packet);
    void ReadPlayerState(cStdPacket& packet);
    void ReadDragons(cStdPacket& packet);
    void Fail(std::int32_t code);
    cPlayer& Player();

    std::unique_ptr<cImageBox> m_background;
    std::unique_ptr<cStaticText> m_title;
    std::unique_ptr<cStaticText> m_caption;
    std::array<Slot, kSlots> m_slots;
    std::vector<SlotName> m_slotNames;
    std::uint16_t m_selectedSlot = 0;
    std::int32_t m_error = 0;
    std::int32_t m_mode = kIdle;
    std::vector<std::uint32_t> m_dragonIds;
    std::uint32_t m_dragonsSent = 0;
    std::unique_ptr<cStaticText> m_nameWindow;
    std::unique_ptr<cEditControl> m_nameField;
    cFieldNote m_nameNote;
    std::unique_ptr<cButton> m_yes, m_no;
    cReceiverScope m_replies{&cLobby::OnPacket, this};
};

} // namespace Lumra
