#pragma once

#include "client/core/HostBinding.h"
#include "client/core/ReceiverScope.h"

#include "client/social/ScrollDS.h"
#include "client/town/ShopDialogs.h"
#include "framework/Root.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/ItemInfo.h"
#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/InstallButton.h"
#include "ui/StaticText.h"
#include "ui/UIBox.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cNpcComment;
class cRenderer;
class cStdPacket;

// One jewel slot of the picked item: the row's box with the jewel's name and
// its button (add into an empty slot, remove from a set one).
struct JewelSlotRow {
    std::unique_ptr<cInstallButton> button;
    std::unique_ptr<cStaticText> box;
    bool filled = false;
};

// The jewelry house's dialog: the player picks an item of the bag, sees its
// jewel slots, sets a jewel from the bag into an empty slot for free
// (request 99) or takes a set one out for gold (request 101).
class cJewelrySetting : public cRoot, public ShopDialog::cEmbedded, public cHostBinding {
public:
    enum : std::int32_t {
        kModeIdle = 0,
        kModeChooseItem = 1,
        kModeChooseJewel = 2,
        kModeEquipSent = 3,
        kModeClearSent = 4,
    };
    static constexpr int kRows = 3;

    cJewelrySetting();
    ~cJewelrySetting() override;
    cJewelrySetting(const cJewelrySetting&) = delete;
    cJewelrySetting& operator=(const cJewelrySetting&) = delete;

    bool Init(cClientHost* app, cRenderer* renderer, const std::string& fontFile);
    // The house's opening: both lists filled from the bag, the manager's
    // receiver pair taken, choosing an item; shown and active. One that
    // cannot fill its lists is left again and stays closed.
    bool Open() override;
    bool Render() override;
    bool Release() override;
    bool SetMode(std::int32_t mode);
    // The player leaves: lists hidden, the dialog closed.
    void Leave();

    static void OnPacket(cStdPacket& packet, void* dialog);

    // Where the keeper's word on a picked jewel goes; none: no comment.
    void SetNpcComment(cNpcComment* comment) { m_comment = comment; }

    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetResultCode() const { return m_result; }
    cScrollDS& ItemList() { return m_itemList; }
    cScrollDS& JewelList() { return m_jewelList; }
    cButton& BackButton() { return m_back; }
    cUIBoxWithShader& Overlay() { return m_overlay; }
    cStaticText& ItemWindow() { return *m_itemWindow; }
    cImageBox& ItemIcon() { return *m_itemIcon; }
    JewelSlotRow& Row(int i) { return m_rows[std::size_t(i)]; }
    const InvenSlot& ItemSelection() const { return m_itemSelection; }
    const InvenSlot& JewelSelection() const { return m_jewelSelection; }
    std::int8_t SelectedSlot() const { return m_slot; }
    const std::vector<std::uint32_t>& JewelIds() const { return m_jewelIds; }
    // The gold a removal from the slot costs.
    static std::int32_t ClearPrice(const ItemInfo& jewel);
    // The jewel list's filter for an item of that attribute; 0: left as it is.
    static std::uint32_t JewelMask(std::uint32_t itemAttribute);

    // The keeper standing behind the dialog's dimming while a jewel is chosen.
    void SetKeeper(std::uint32_t npc) { npcIndex = npc; }
    std::uint32_t Keeper() const { return npcIndex; }

private:
    std::uint32_t npcIndex = 0;

    bool UpdateInput(const UIInputEvent* events, int count) override;
    bool EnterChooseItem();
    bool EnterChooseJewel();
    bool SendEquip();
    bool SendClear();
    // The picked item's window, its icon and its jewel rows, hidden.
    void HideItemPanel();
    void HideJewelRows();
    // A request that went out: its reply is awaited.
    bool AwaitReply(bool sent);
    bool ShowItemJewels(const InvenSlot& item);
    bool UpdateMode();
    bool UpdateChooseItem();
    bool UpdateChooseJewel();
    bool UpdateEquipResult();
    bool UpdateClearResult();
    void OnJewelReply(cStdPacket& packet);
    bool FillLists();
    // Back from the jewel list to the item's slots.
    void LeaveJewelList();
    bool MakeRow(JewelSlotRow& row, int index);
    // The keeper drawn over the dimming while a jewel is chosen, and put back.
    void LiftKeeper(bool lift);

    cReceiverScope m_replies{&cJewelrySetting::OnPacket, this};
    std::int32_t m_mode = kModeIdle;
    std::int32_t m_result = 0;
    std::string m_font;
    cScrollDS m_itemList;
    cScrollDS m_jewelList;
    cButton m_back;
    ItemInfo m_jewelInfo;
    InvenSlot m_itemSelection;
    InvenSlot m_jewelSelection;
    std::int8_t m_slot = 0;
    std::vector<std::uint32_t> m_jewelIds;
    cUIBoxWithShader m_overlay;
    std::unique_ptr<cStaticText> m_itemWindow;
    std::unique_ptr<cImageBox> m_itemIcon;
    std::vector<JewelSlotRow> m_rows;
    // A reply came in and its result waits for the next Update.
    bool m_replied = false;
    cNpcComment* m_comment = nullptr;
    // The keeper's depth before she was lifted; none while she stands as usual.
    std::optional<std::int32_t> m_keeperDepth;
};

} // namespace Lumra
