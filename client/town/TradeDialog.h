#pragma once

#include "client/core/HostBinding.h"
#include "client/core/RequestDialog.h"
#include "client/core/ReceiverScope.h"

#include "framework/Root.h"
#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Lumra {

class cClientHost;
class cButton;
class cCharacterBody;
class cIconTextBox;
class cRenderer;
class cScrollDS;
class cSpinTextBox;
class cStaticText;
class cStdPacket;
class cUIBoxWithShader;

// The shops' buy-and-sell window: the goods in one scrolling list, the
// player's bag in another. A click on a ware starts a purchase, a click on a
// bag item a sale; the quantity is picked in a spinner over a dimmed screen
// and confirmed on the main button bar. Requests 18 and 20; their replies go
// into the player model.
class cTradeDialog : public cRoot, public cRequestDialog, public cHostBinding {
public:
    enum eMode : std::int32_t {
        kModeBrowse = 0,
        kModeBuyQuantity = 1,
        kModeBuySent = 2,
        kModeSellQuantity = 3,
        kModeSellSent = 4,
    };
    // Main button bar groups and the keys of their two buttons.
    static constexpr std::int32_t kGroupBrowse = 8, kGroupBuy = 9, kGroupSell = 10;
    static constexpr std::int32_t kKeyConfirm = 3, kKeyCancel = 4;
    static constexpr InvenSlot kNoSelection{0, 0, 0, 0xFFFFFFFFu, 0, 0};

    cTradeDialog();
    ~cTradeDialog() override;
    cTradeDialog(const cTradeDialog&) = delete;
    cTradeDialog& operator=(const cTradeDialog&) = delete;

    bool Init(cClientHost* app, cRenderer* renderer, const std::string& fontFile);
    // Refills the bag from the player model, takes over the receiver pair and
    // shows the lists; always opens.
    bool Open() override;
    // Hides the lists and stops the input.
    void Close() override;
    bool SetListsVisible(bool visible);
    bool Render() override;
    bool Release() override;
    bool SetMode(std::int32_t mode);
    static void OnPacket(cStdPacket& packet, void* dialog);

    // The assistant's body, which tells the items it wears (the bag marks
    // them, and they cannot start a sale); without one no item counts as worn
    // here and the server's refusal (15) is what stops a sale.
    void SetAssistantBody(const cCharacterBody* body);
    const cCharacterBody* GetAssistantBody() const { return m_assistantBody; }

    cScrollDS& ShopList() { return *m_shopList; }
    cScrollDS& InventoryList() { return *m_inventoryList; }
    cButton& CloseButton() { return *m_close; }
    cSpinTextBox& QuantityBox() { return *m_quantity; }
    cStaticText& PriceBar() { return *m_priceBar; }
    cStaticText& Window() { return *m_window; }
    cIconTextBox& ItemLabel() { return *m_itemLabel; }
    cUIBoxWithShader& Overlay() { return *m_overlay; }
    std::int32_t GetMode() const { return m_mode; }
    const InvenSlot& Selection() const { return m_selection; }
    std::int32_t GetResult() const { return m_result; }
    // What the price bar and the item label show last.
    const std::u16string& PriceText() const { return m_priceText; }
    const std::u16string& ItemText() const { return m_itemText; }

private:
    bool UpdateInput(const UIInputEvent* events, int count) override;
    bool InitShopList();
    bool InitInventoryList();
    bool InitControls();
    bool InitBarButtons();
    void ShowQuantityStep(bool visible);
    void ShowItemLabel(bool sell);
    void ShowPrice(bool sell);
    bool IsWornByAssistant(const InvenSlot& slot) const;
    void RefillInventory();
    void LeaveBrowsing();
    void Leave();
    void Send(std::uint16_t id);
    // Entering each mode: the controls it shows, or its request sent.
    bool EnterBrowse();
    bool EnterBuyQuantity();
    bool SendBuy();
    bool EnterSellQuantity();
    bool EnterQuantity(bool sell);
    bool SendSell();
    void OnBuyReply(cStdPacket& packet);
    void OnSellReply(cStdPacket& packet);
    bool UpdateBrowse();
    bool UpdateBuyQuantity();
    bool UpdateBuyResult();
    bool UpdateSellQuantity();
    bool UpdateSellResult();

    cReceiverScope m_replies{&cTradeDialog::OnPacket, this};
    std::int32_t m_groups[3] = {kGroupBrowse, kGroupBuy, kGroupSell};
    std::unique_ptr<cScrollDS> m_shopList;
    std::unique_ptr<cScrollDS> m_inventoryList;
    std::unique_ptr<cUIBoxWithShader> m_overlay;
    std::int32_t m_mode = kModeBrowse;
    InvenSlot m_selection = kNoSelection;
    std::unique_ptr<cButton> m_close;
    std::unique_ptr<cSpinTextBox> m_quantity;
    std::unique_ptr<cStaticText> m_priceBar;
    std::unique_ptr<cStaticText> m_window;
    std::unique_ptr<cIconTextBox> m_itemLabel;
    std::int32_t m_result = 0;
    const cCharacterBody* m_assistantBody = nullptr;
    std::string m_font;
    std::u16string m_priceText;
    std::u16string m_itemText;
};

} // namespace Lumra
