#pragma once

#include "client/core/FieldNoteLine.h"
#include "client/core/HostBinding.h"

#include "client/core/RequestDialog.h"
#include "client/core/PacketReceiver.h"
#include "client/core/ReceiverScope.h"
#include "framework/Root.h"
#include "gamedata/CharacterRecords.h"
#include "platform/InputEvents.h"
#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/IconButton.h"
#include "ui/IconTextBox.h"
#include "ui/ImageBox.h"
#include "ui/SpinControl.h"
#include "ui/StaticText.h"
#include "ui/UIShader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cCharacterBody;
class cScrollDS;
class cStdPacket;

// Composes a mail of gold and at most one stack of items to another keeper
// and sends it: the recipient and the gold are typed, the stack is picked
// from the bag and its count chosen in a popup. What the player can see is
// checked before sending; the server checks again.
class cGiftDialog : public cRoot, public cRequestDialog, public cHostBinding {
public:
    enum eMode : std::int32_t { kModeIdle = 0, kModeCompose = 1, kModePick = 2, kModeCount = 3, kModeResult = 4 };
    enum eButton : int { kItemButton = 0, kSendButton = 1, kCancelButton = 2, kCountCancel = 3, kCountOk = 4 };
    static constexpr std::size_t kMaxRecipient = 16;
    static constexpr std::int32_t kWidth = 324;
    static constexpr std::int32_t kHeight = 355;

    cGiftDialog();
    ~cGiftDialog() override;
    cGiftDialog(const cGiftDialog&) = delete;
    cGiftDialog& operator=(const cGiftDialog&) = delete;

    virtual bool Init(cClientHost* app, cRenderer* renderer);
    bool Render() override;
    bool Release() override;

    void SetPosition(std::int32_t x, std::int32_t y);
    // Shown and taking input, or hidden and idle.
    void SetShown(bool shown);
    void SetMode(std::int32_t mode) { m_mode = mode; }
    // Starts a new mail on a cleared form, shown and taking input; always opens.
    bool Open() override;
    // Hides the dialog and stops its input.
    void Close() override;
    static void OnPacket(cStdPacket& packet, void* context);
    // Everything above the main menu bar's dimmed screen.
    void SetDepth(std::int32_t depth);
    bool Contains(std::int32_t x, std::int32_t y) const override;
    // The assistant's body tells which costumes she wears; without one the
    // player model's costume list does.
    void SetAssistantBody(const cCharacterBody* body) { m_body = body; }

    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetResult() const { return m_result; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    const std::vector<InvenSlot>& ChosenItems() const { return m_chosen; }
    const InvenSlot& PickedEntry() const { return m_picked; }
    cButton& Button(int index) { return *m_buttons[std::size_t(index)]; }
    cEditControl& RecipientEdit() { return m_recipient; }
    cEditControl& GoldEdit() { return m_gold; }
    cSpinTextBox& CountSpinner() { return m_spinner; }
    cScrollDS& Inventory() { return *m_inventory; }
    cStaticText& Background() { return m_background; }
    cIconButton<cStaticText>& ItemDisplay() { return m_itemDisplay; }
    cImageBox& CountPopup() { return m_countPopup; }
    cIconTextBox& PickedLabel() { return m_pickedLabel; }
    cUIBoxWithShader& DimBox() { return m_dim; }
    // The line under the recipient saying a typed character was turned away.
    const cFieldNoteLine& FieldNote() const { return m_note; }
    // What the item display shows.
    const std::u16string& ItemText() const { return m_itemText; }
    // The gold the edit holds now, 0 when empty.
    std::int32_t GoldValue() const;

private:
    bool UpdateInput(const UIInputEvent* events, int count) override;
    bool CreateButton(int index, const char16_t* image, std::uint32_t label);
    bool CreateEdit(cEditControl& edit, const char16_t* image, std::uint32_t colour);
    bool InitCountPopup();
    bool InitInventory();
    // The compose form and the count popup, each shown and taking input or not.
    void ShowForms(bool compose, bool count);
    void ShowBag(bool show);
    void ShowCompose();
    bool ShowChosenItem();
    void OpenInventory();
    bool OpenCountPopup();
    void ClampGold();
    bool SendMail();
    void OnSendMail(cStdPacket& packet);
    bool IsWornByAssistant(const InvenSlot& slot) const;
    bool HandleCompose();
    bool HandlePick(const UIInputEvent* events, int count);
    bool HandleCount();
    bool HandleResult();

    cStaticText m_background;
    cIconButton<cStaticText> m_itemDisplay;
    std::array<std::unique_ptr<cButton>, 5> m_buttons;
    std::unique_ptr<cScrollDS> m_inventory;
    cEditControl m_recipient;
    cEditControl m_gold;
    cFieldNoteLine m_note{true};
    cSpinTextBox m_spinner;
    cImageBox m_countPopup;
    cIconTextBox m_pickedLabel;
    cUIBoxWithShader m_dim;
    InvenSlot m_picked{};
    std::vector<InvenSlot> m_chosen;
    cReceiverScope m_replies{&cGiftDialog::OnPacket, this};
    std::int32_t m_mode = kModeIdle;
    std::int32_t m_result = 0;
    std::int32_t m_x = 0, m_y = 0;
    const cCharacterBody* m_body = nullptr;
    bool m_modalFrame = false; // this frame began in the bag or the count popup
    std::u16string m_itemText;
    std::string m_font;
};

} // namespace Lumra
