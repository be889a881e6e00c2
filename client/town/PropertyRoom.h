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
#include <utility>
#include <vector>

namespace Lumra {

class cGameStateFactory;
class cStdPacket;

// State 11, the assistant's wardrobe: every costume the player owns in a
// carousel, filtered by body part; clicking the centred one puts it on the
// assistant or takes it off through the server. She is shown large, zoomed
// and dragged as in the dye rooms.
class cPropertyRoom final : public cBuiltScreen {
public:
    enum : std::int32_t { kModeMain = 0, kModeRequest = 2 };
    enum : std::size_t { kBack = 0, kZoomIn = 1, kZoomOut = 2, kNormal = 3 };
    static constexpr std::size_t kFilters = 8;
    static constexpr std::int32_t kAllParts = -1;
    // The body-part mask of each filter button, left to right.
    static constexpr std::array<std::int32_t, kFilters> kFilterMasks = {1, 2, 8, 16, 64, 128, 256, kAllParts};

    struct CostumeButton {
        std::int32_t markLayer = -1;
        std::unique_ptr<cButton> button;
    };

    cPropertyRoom();
    ~cPropertyRoom() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;

    bool SetMode(std::int32_t mode);
    bool EnterMain();
    bool SendCostumeRequest();
    bool RefreshWornMarks();
    bool UpdateFilter();
    bool UpdateMain(const UIInputEvent* events, int count);
    bool ShowCostumeResult();
    bool RefreshStatus();
    bool OnCostumeReply(cStdPacket& packet);
    static void OnPacket(cStdPacket& packet, void* room);

    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetFilter() const { return m_filter; }
    float GetZoom() const { return m_stage.GetZoom(); }
    bool IsCentredWorn() const { return m_centredWorn; }
    std::int32_t GetResultCode() const { return m_resultCode; }
    const std::vector<InvenSlot>& OwnedCostumes() const { return m_owned; }
    // Index into the owned costumes of each carousel item.
    const std::vector<std::size_t>& CarouselMap() const { return m_carouselMap; }
    // The owned costume the carousel centres; null for an empty carousel.
    const InvenSlot* CentredCostume() const;
    bool IsMarkedWorn(std::size_t owned) const;
    cScrollSelector& Carousel() { return m_carousel; }
    cButton& Button(std::size_t k) { return m_buttons[k]; }
    cRadioBox& Filter(std::size_t i) { return m_filters[i]; }
    cButton& CostumeButtonOf(std::size_t owned) { return *m_costumes[owned].button; }
    const cImageBox& ListStrip() const { return m_listStrip; }

private:
    bool MakeFilters(cRenderer* renderer);
    bool MakeButtons(cRenderer* renderer);
    bool MakeCostumeButtons(cRenderer* renderer);
    bool CanDragAt(const UIInputEvent& event) const;
    // Is the owned costume what her body wears in its layer?
    bool IsWorn(const InvenSlot& slot) const;

    cImageBox m_background;
    cImageBox m_listStrip;
    cUIBoxWithShader m_filterBand;
    std::int32_t m_mode = kModeMain;
    std::int32_t m_filter = kAllParts;
    bool m_centredWorn = false;
    cScrollSelector m_carousel;
    std::vector<CostumeButton> m_costumes;
    std::array<cButton, 4> m_buttons;
    std::array<cRadioBox, 2> m_tabs;
    std::array<cRadioBox, kFilters> m_filters;
    cStaticText m_status;
    std::int32_t m_resultCode = 0;
    std::vector<InvenSlot> m_owned;
    std::vector<std::size_t> m_carouselMap;
    Looks::cAssistantStage m_stage;
    cReceiverScope m_replies{&cPropertyRoom::OnPacket, this};
};

// Makes state 11 this room.
void RegisterPropertyRoom(cGameStateFactory& factory);

} // namespace Lumra
