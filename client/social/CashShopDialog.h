#pragma once

#include "client/core/ReplyForward.h"
#include "client/core/PacketReceiver.h"
#include "client/core/Dialog.h"
#include "client/core/ReceiverScope.h"
#include "framework/Root.h"
#include "ui/Button.h"
#include "ui/ScrollList.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cRenderer;
class cStdPacket;

// One row of the cash shop: the shop table's row id and its button.
struct CashShopRow {
    std::uint32_t id = 0;
    std::unique_ptr<cButton> button;
};

// The menu bar's cash shop: one tab lists the cash packs, the other the gold
// bought with cash. A row asks first, then sends one request and waits.
class cCashShopDialog : public cRoot, public cDialog {
public:
    enum : std::int32_t { kBrowsing = 0, kBuying = 1, kExchanging = 2 };

    cCashShopDialog();
    ~cCashShopDialog() override;

    bool Init(cClientHost* app, cRenderer* renderer);
    // Takes the manager's packet handler; always opens.
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Contains(std::int32_t x, std::int32_t y) const override { return m_frame.HitTest(x, y); }
    bool Closed() const override { return m_closed; }
    // Hands the packet handler back.
    void Close() override;
    bool Release() override;

    bool SetMode(std::int32_t mode);
    bool SelectTab(std::size_t tab);
    bool Layout(std::int32_t x, std::int32_t y);

    std::int32_t GetMode() const { return m_mode; }
    std::size_t GetTab() const { return m_tab; }
    bool IsWaiting() const { return m_waiting; }
    std::uint32_t ChosenId() const { return m_chosenId; }
    const std::vector<CashShopRow>& Rows(std::size_t tab) const { return tab == 0 ? m_cashRows : m_goldRows; }
    cScrollList& List(std::size_t tab) { return m_lists[tab]; }
    cRadioBox& Tab(std::size_t tab) { return m_tabs[tab]; }
    cButton& CloseButton() { return m_closeButton; }
    const std::u16string& Description() const { return m_descriptionText; }
    const std::u16string& Hint() const { return m_hintText; }
    cStaticText& DescriptionLine() { return m_description; }
    cStaticText& HintLine() { return m_hint; }
    cStaticText& Frame() { return m_frame; }

    static void OnPacket(cStdPacket& packet, void* dialog)
    {
        ForwardReply<cCashShopDialog, &cCashShopDialog::OnReply>(packet, dialog);
    }
    // The menu bar's maker: a built, open dialog.
    static std::unique_ptr<cDialog> Make(cClientHost* app, cRenderer* renderer);

private:
    // A row of the tab's list and table.
    void AddRow(std::size_t tab, std::uint32_t id, const std::u16string& text);
    void OnReply(cStdPacket& packet);
    bool StepBrowsing();
    bool StepResult();

    cClientHost* m_app = nullptr;
    cRenderer* m_renderer = nullptr;
    cStaticText m_frame;
    cStaticText m_description, m_hint;
    std::array<cScrollList, 2> m_lists;
    std::array<cRadioBox, 2> m_tabs;
    cButton m_closeButton;
    std::vector<CashShopRow> m_cashRows, m_goldRows;
    std::int32_t m_mode = kBrowsing;
    std::size_t m_tab = 0;
    std::uint32_t m_chosenId = 0;
    cReceiverScope m_replies{&cCashShopDialog::OnPacket, this};
    std::int32_t m_result = -1;
    bool m_visible = false;
    bool m_active = false;
    bool m_waiting = false;
    bool m_closed = true;
    std::u16string m_descriptionText;
    std::u16string m_hintText;
};

} // namespace Lumra
