#pragma once

#include "client/core/ReceiverScope.h"

#include "client/town/BuiltScreen.h"
#include "client/town/LooksScreen.h"
#include "gamedata/CharacterRecords.h"
#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/ScrollSelector.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

class cGameStateFactory;
class cScrollDS;
class cStdPacket;
struct DyeOption;

// One colour of a dye room's list; the last one is the random dye.
struct DyeColorEntry {
    std::uint32_t color = 0; // ARGB, as stored on the item or the hair
    std::int32_t price = 0;
    std::uint32_t level_min = 0;
    std::uint8_t rare = 0; // never offered, only drawn by the random dye

    bool operator==(const DyeColorEntry&) const = default;
};

// What both dye rooms share: the carousel of colour buttons along the
// bottom, the assistant shown large with zoom and vertical dragging, the
// choose-then-wait modes and the price and confirmation checks. The rooms
// say where the colours come from, how a preview shows and what they send.
class cDyeingTheRoom : public cBuiltScreen {
public:
    enum : std::int32_t { kModeSelect = 0, kModeDye = 1 };
    enum : std::size_t { kBack = 0, kZoomIn = 1, kZoomOut = 2, kNormal = 3 };

    cDyeingTheRoom();
    ~cDyeingTheRoom() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;

    virtual bool SetMode(std::int32_t mode, bool enter);
    virtual bool UpdateMode(const UIInputEvent* events, int count);
    virtual bool EnterSelectMode();
    virtual bool UpdateSelectMode(const UIInputEvent* events, int count);
    virtual bool EnterDyeMode() { return true; }
    virtual bool UpdateDyeMode() { return true; }
    virtual void DragAssistant(const UIInputEvent* events, int count);
    virtual bool CanDragAt(const UIInputEvent& event) const;
    virtual bool SetZoom(float scale, bool reset);
    virtual bool OnDyeReply(cStdPacket& packet) = 0;

    bool BuildColorList(const char16_t* buttonImage);
    bool SelectCurrentColor();
    bool ClearColorButtons();
    static void OnPacket(cStdPacket& packet, void* room);

    std::int32_t GetMode() const { return m_mode; }
    float GetZoom() const { return m_stage.GetZoom(); }
    std::int32_t GetResultCode() const { return m_resultCode; }
    std::uint32_t GetCurrentColor() const { return m_currentColor; }
    std::int32_t GetSelectedEntry() const { return m_selectedEntry; }
    const std::vector<DyeColorEntry>& Entries() const { return m_entries; }
    const std::vector<std::int32_t>& CarouselMap() const { return m_carouselMap; }
    cScrollSelector& Carousel() { return m_carousel; }
    cButton& Button(std::size_t k) { return m_buttons[k]; }
    // The colour button of entry i; null for a rare entry.
    cButton* ColorButton(std::size_t i) const { return i < m_colorButtons.size() ? m_colorButtons[i].get() : nullptr; }
    const cImageBox& ListStrip() const { return m_listStrip; }

protected:
    // The colour a centred carousel item previews: its entry's colour, or
    // the current colour for the random dye.
    std::uint32_t CandidateColor(std::int32_t item) const;
    // The carousel settled on a new item this frame: its index, else -1.
    std::int32_t NewlyCentred() const;
    bool BackClicked();
    // The entries from a dye set of the game data (the closing random entry included).
    void SetEntries(const std::vector<DyeOption>& options);
    // Everything drawn after the shared parts.
    virtual bool RenderExtra() { return true; }
    virtual bool UpdateExtra(const UIInputEvent*, int) { return true; }
    virtual int TitleText() const = 0;

    cImageBox m_background;
    cImageBox m_listStrip;
    cStaticText m_listTab;
    std::int32_t m_mode = kModeSelect;
    std::vector<DyeColorEntry> m_entries;
    std::int32_t m_selectedEntry = 0;
    std::uint32_t m_currentColor = 0;
    std::int32_t m_resultCode = 0;
    cReceiverScope m_replies{&cDyeingTheRoom::OnPacket, this};
    cScrollSelector m_carousel;
    std::vector<std::int32_t> m_carouselMap;
    std::array<cButton, 4> m_buttons;
    std::vector<std::unique_ptr<cButton>> m_colorButtons;
    Looks::cAssistantStage m_stage;
};

// State 15: dyes one costume item the assistant wears.
class cCostumeDyeRoom final : public cDyeingTheRoom {
public:
    cCostumeDyeRoom();
    ~cCostumeDyeRoom() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Release() override;
    bool EnterSelectMode() override;
    bool UpdateSelectMode(const UIInputEvent* events, int count) override;
    bool EnterDyeMode() override;
    bool UpdateDyeMode() override;
    bool CanDragAt(const UIInputEvent& event) const override;
    bool OnDyeReply(cStdPacket& packet) override;

    // Puts the item's own colour back on the assistant and in the bag copy.
    bool RestorePreview();
    // Makes `slot` the item to dye and lists its colours.
    bool ChooseItem(const InvenSlot& slot);

    const InvenSlot& DyeTarget() const { return m_target; }
    bool IsPreviewApplied() const { return m_previewApplied; }
    cScrollDS& ItemList() { return *m_items; }

protected:
    bool RenderExtra() override;
    bool UpdateExtra(const UIInputEvent* events, int count) override;
    int TitleText() const override { return 111; }

private:
    bool RedressFromBody();
    bool FillItemList();

    std::unique_ptr<cScrollDS> m_items;
    InvenSlot m_target{};
    bool m_previewApplied = false;
};

// State 16: dyes the assistant's hair.
class cHairDyeRoom final : public cDyeingTheRoom {
public:
    cHairDyeRoom();
    ~cHairDyeRoom() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Release() override;
    bool UpdateSelectMode(const UIInputEvent* events, int count) override;
    bool EnterDyeMode() override;
    bool UpdateDyeMode() override;
    bool OnDyeReply(cStdPacket& packet) override;

protected:
    int TitleText() const override { return 111; }
};

// Makes states 15 and 16 these rooms.
void RegisterDyeRooms(cGameStateFactory& factory);

} // namespace Lumra
