#pragma once

#include "client/core/HostBinding.h"

#include "client/core/ReplyForward.h"
#include "client/core/PacketReceiver.h"
#include "client/core/ReceiverScope.h"
#include "framework/Root.h"
#include "gamedata/CharacterRecords.h"
#include "platform/InputEvents.h"
#include "ui/Button.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

class cClientHost;
class cCharacterBody;
class cPlayer;
class cRenderer;
class cStdPacket;
struct ItemInfo;

// One cell of a stand: its control (owned by the derived stand), the ids of
// the equip and colour layers of its icon, and what it holds. Shop rows keep
// the offer's id in item_id and the owner's sub-kind in slot_idx.
struct StandCell {
    cButton* control = nullptr;
    std::int32_t equipLayer = 0;
    std::int32_t colorLayer = 0;
    InvenSlot slot{0, 0, 0, 0xFFFFFFFFu, 0, 0};
};

// A sound every new cell control gets for one button state.
struct StandSound {
    std::uint32_t state = 0;
    std::u16string file;
};

// The item window every inventory and shop list is built on: a framed
// window with a title, four category tabs under it, page buttons, a
// description panel to its left, a gold bar above it and, for the player's
// own inventory, an expand button that buys more room. How the cells are
// laid out and drawn is the derived stand's business.
class cDisplayStand : public cRoot, public cHostBinding {
public:
    enum eStandKind : std::int32_t { kKindItems = 0, kKindEggs = 1, kKindHabitats = 2, kKindShop = 3 };
    enum eMode : std::int32_t { kModeIdle = 0, kModeExpansion = 3 };
    static constexpr int kTabCount = 4;
    static constexpr std::int32_t kExpansionGold = 3000;
    static constexpr std::uint16_t kMaxInventorySpace = 80;

    cDisplayStand();
    ~cDisplayStand() override;
    cDisplayStand(const cDisplayStand&) = delete;
    cDisplayStand& operator=(const cDisplayStand&) = delete;

    // Sprites given as null keep their defaults. Every owner passes 4, 4
    // columns and rows and 4, 4, 66, 66 for the cell geometry.
    virtual bool Init(cClientHost* app, cRenderer* renderer, std::int32_t columns, std::int32_t rows,
                      std::int32_t cellX, std::int32_t cellY, std::int32_t cellPitch, std::int32_t sixth,
                      const char16_t* frameSprite, const char16_t* pageSelected = nullptr,
                      const char16_t* pageUnselected = nullptr, const char16_t* equipMark = nullptr,
                      const char16_t* colorMark = nullptr, const char16_t* descriptionPanel = nullptr,
                      const char16_t* goldBar = nullptr, const char16_t* expandButton = nullptr);
    virtual bool Update();
    virtual bool Render();
    virtual bool Release();
    virtual bool UpdateCells(const UIInputEvent* events, int count);
    virtual bool RenderCells();
    virtual bool SetGoldBarOffset(std::int32_t x, std::int32_t y);
    virtual bool SetPageButtonOffset(std::int32_t x, std::int32_t y);
    virtual bool SetVisible(bool visible);
    virtual bool BuildCells(bool radio);
    virtual bool SetInventoryMode(bool on);
    virtual bool SetMode(std::int32_t mode, bool enter);
    virtual bool UpdateMode(const UIInputEvent* events, int count);
    virtual bool EnterIdleMode();
    virtual bool UpdateIdleMode(const UIInputEvent* events, int count);
    virtual bool AddItem(const InvenSlot& slot);
    virtual bool RemoveItem(std::uint32_t itemId, std::uint32_t page, std::uint32_t position);
    virtual std::int32_t GetWidth();
    virtual std::int32_t GetHeight();
    virtual bool SetPosition(std::int32_t x, std::int32_t y);
    virtual bool SetCellText(std::int32_t index, const char16_t* text, std::uint32_t colour, bool centred);
    virtual void ShowPage(std::int32_t page);
    virtual void ClearCells();
    virtual bool DrawFrameText(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t colour,
                               bool clear);
    virtual bool SetPageCount(std::int32_t count);
    virtual bool SelectPage(std::int32_t page);
    virtual bool OnPageChanged(std::int32_t page);
    virtual bool SetTab(std::int32_t tab);
    virtual bool UpdateTabs(const UIInputEvent* events, int count);
    virtual bool SetTabsEnabled(bool on);
    virtual bool SetTabsVisible(bool on);
    virtual void OnExpansion(cStdPacket& reply);

    // ---- Operations the owners call.
    // Plain signed decimal, right-aligned 36 px from the bar's right edge.
    bool SetGold(std::int32_t gold);
    bool SetItemFilter(std::uint32_t mask);
    bool IsItemSelectable(std::uint32_t itemId, std::uint32_t page, std::uint32_t position) const;
    bool ApplyEnhancementFilter();
    bool ResetCellStates();
    bool SetTabSound();
    bool SetSlotSelectSound();
    bool FindCell(std::uint32_t itemId, std::uint32_t page, std::uint32_t position, std::int32_t& index) const;
    // The used and existing inventory cells on the expand button; inventory mode only.
    bool UpdateSlotCountText();
    bool RequestExpansion();
    static void OnPacket(cStdPacket& packet, void* stand)
    {
        ForwardReply<cDisplayStand, &cDisplayStand::OnExpansion>(packet, stand);
    }
    // A newly selected cell fills the description panel, lets the shop keeper
    // comment and, when asked, writes the price into the gold bar.
    bool UpdateSelection();

    // ---- Flags the owners set after Init.
    void SetStandKind(std::int32_t kind) { m_standKind = kind; }
    void SetGoldOnSelect(bool on) { m_goldOnSelect = on; }
    void SetCountView(bool on) { m_countView = on; }
    void SetComment(bool on) { m_comment = on; }
    void SetPortraitIndex(std::int32_t index) { m_portraitIndex = index; }
    void SetDescriptionOption(bool on) { m_descriptionOption = on; }
    void SetActive(bool on) { m_active = on; }
    // The assistant's body, which tells the rows of worn items (null: none worn).
    void SetAssistantBody(const cCharacterBody* body) { m_assistantBody = body; }

    std::int32_t GetStandKind() const { return m_standKind; }
    bool IsGoldOnSelect() const { return m_goldOnSelect; }
    bool IsCountView() const { return m_countView; }
    bool IsComment() const { return m_comment; }
    std::int32_t GetPortraitIndex() const { return m_portraitIndex; }
    bool IsInventoryMode() const { return m_inventoryMode; }
    bool IsEnhancementMode() const { return m_enhancementMode; }
    bool IsRadioCells() const { return m_radioCells; }
    bool IsVisible() const { return m_visible; }
    bool IsActive() const { return m_active; }
    bool IsWaiting() const { return m_waiting; }
    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetExpansionResult() const { return m_expansionResult; }
    std::int32_t GetTab() const { return m_tab; }
    std::uint32_t GetTabMask() const { return m_tabMask; }
    std::uint32_t GetFilterMask() const { return m_filterMask; }
    std::int32_t GetCurrentPage() const { return m_currentPage; }
    std::int32_t GetPageCount() const { return std::int32_t(m_pageButtons.size()); }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    std::int32_t GetColumns() const { return m_columns; }
    std::int32_t GetRows() const { return m_rows; }

    // ---- The stand's parts.
    cStaticText& Frame() { return m_frame; }
    cStaticText& DescriptionPanel() { return m_description; }
    cStaticText& GoldBar() { return m_goldBar; }
    cButton& ExpandButton() { return m_expand; }
    cRadioBox& Tab(int index) { return m_tabs[std::size_t(index)]; }
    const std::vector<cRadioBox*>& PageButtons() const { return m_pageButtons; }
    const std::vector<StandCell>& Cells() const { return m_cells; }
    // The text last written into the gold bar and on the expand button.
    const std::u16string& GoldText() const { return m_goldText; }
    const std::u16string& SlotCountText() const { return m_slotCountText; }
    // The comment a selection asked the shop keeper to say last.
    const std::u16string& LastComment() const { return m_lastComment; }

    // Tab masks: all, equipment, dragon consumables, the rest.
    static constexpr std::uint32_t kTabMasks[kTabCount] = {0xFFFFFFFFu, 0x00000007u, 0x00000080u, 0xFFFFFF78u};

protected:
    bool LayoutPageButtons();
    bool DeletePageButtons();
    // The item's row; false when the table has none.
    static bool LookUpItem(std::uint32_t itemId, ItemInfo& out);
    cPlayer& Player() const;
    std::string Font() const;
    void SayComment(const std::u16string& text);
    // Whether the player's assistant wears the item of this inventory entry.
    bool IsEquipped(const InvenSlot& slot) const;

    std::int32_t m_mode = kModeIdle;
    std::int32_t m_x = 0, m_y = 0;
    std::int32_t m_standKind = kKindItems;
    cStaticText m_frame;
    cStaticText m_description;
    cStaticText m_goldBar;
    cButton m_expand;
    std::u16string m_pageOffSprite = u"ResourceFiles/Inventory/inventory_slot_btn_off.lsf";
    std::u16string m_pageOnSprite = u"ResourceFiles/Inventory/inventory_slot_btn_on.lsf";
    std::u16string m_equipSprite = u"ResourceFiles/Inventory/inventory_equip.lsf";
    std::u16string m_colorSprite = u"ResourceFiles/Inventory/inventory_color.lsf";
    std::u16string m_descriptionSprite = u"ResourceFiles/Inventory/inventory_des.lsf";
    std::u16string m_goldBarSprite = u"ResourceFiles/Inventory/inventory_gold_bar.lsf";
    std::u16string m_expandSprite = u"ResourceFiles/Inventory/inventory_expand.lsf";
    std::vector<StandCell> m_cells;
    std::vector<cRadioBox*> m_pageButtons;
    std::array<cRadioBox, kTabCount> m_tabs;
    std::int32_t m_tab = 0;
    std::uint32_t m_tabMask = kTabMasks[0];
    std::int32_t m_columns = 0, m_rows = 0;
    std::int32_t m_cellX = 0, m_cellY = 0, m_cellPitch = 0, m_sixth = 0;
    std::int32_t m_currentPage = 0;
    std::uint32_t m_filterMask = 0xFFFFFFFFu;
    std::int32_t m_portraitIndex = 0;
    std::int32_t m_goldBarX = 0, m_goldBarY = 0;
    std::int32_t m_pageButtonX = 0, m_pageButtonY = 0;
    bool m_visible = true;
    bool m_active = true;
    bool m_goldOnSelect = false;
    bool m_countView = false;
    bool m_enhancementMode = false;
    bool m_inventoryMode = false;
    bool m_comment = false;
    bool m_radioCells = false;
    bool m_descriptionOption = true;
    std::vector<StandSound> m_cellSounds;
    std::int32_t m_expansionResult = 0;
    bool m_waiting = false;
    cReceiverScope m_replies{&cDisplayStand::OnPacket, this};
    bool m_holdsHandler = false;
    std::u16string m_goldText;
    std::u16string m_slotCountText;
    std::u16string m_lastComment;
    const cCharacterBody* m_assistantBody = nullptr;
};

// How many lines the text takes when drawn from x in the box, wrapped as
// the box wraps it; a closing line feed adds no line.
std::int32_t StandLineCount(cStaticText& box, std::int32_t x, std::u16string_view text);

// The player's inventory into a stand, as the player model fills it: every
// held entry in inventory order, one page per inventory page, the page shown
// before, and the cell count on the expand button.
bool FillInventoryStand(const cPlayer& player, cDisplayStand& stand);

} // namespace Lumra
