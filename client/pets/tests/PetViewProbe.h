#pragma once

#include "client/pets/PetSelectView.h"

#include <cstdint>
#include <vector>

namespace Lumra {

// What the view's tests read and stage that no owner needs: the controls and
// steps inside its panels, and a selection or item pick set up directly.
struct PetViewProbe {
    static const cUIBoxWithShader& DimBox(const cPetSelectView& view) { return view.dimBox; }
    static cStaticText& TitleText(cPetSelectView& view) { return view.titleText; }
    static const cAnimatedImageBox& ModelAnimation(const cPetSelectView& view) { return view.modelAnimation; }
    static const std::vector<DragonInfo>& BreedingParents(const cPetSelectView& view) { return view.breedingParents; }
    static const std::vector<cPetSelectView::RevealStep>& RevealSteps(const cPetSelectView& view)
    {
        return view.revealSteps;
    }
    static const std::vector<cStaticText*>& RevealMarks(const cPetSelectView& view) { return view.revealMarks; }
    static std::uint32_t RevealIndex(const cPetSelectView& view) { return view.revealIndex; }
    static std::uint32_t RegionId(const cPetSelectView& view) { return view.regionId; }
    static std::uint16_t StageId(const cPetSelectView& view) { return view.stageId; }

    // The selection as a click on the dragon's card would leave it.
    static void SetSelection(cPetSelectView& view, std::uint32_t petId, bool own)
    {
        view.selectedPetId = petId;
        view.ownSelected = own ? 1 : 0;
    }
    static void SetDetailShown(cPetSelectView& view, bool shown) { view.detailShown = shown ? 1 : 0; }
    // The bag position an item pick would send.
    static void SetPickedItem(cPetSelectView& view, std::uint32_t itemId, std::uint32_t slot, std::uint32_t index)
    {
        view.itemId = itemId;
        view.itemSlot = slot;
        view.itemSlotIndex = index;
    }
    // The detail panel's card, status line and tab labels shown or hidden,
    // to tell their pixels from the rest of a shot.
    static void ShowPanelText(cPetSelectView& view, bool shown)
    {
        cPetDetailPanel& panel = view.detail;
        panel.m_nameText.SetVisible(shown);
        panel.m_statusText.SetVisible(shown);
        for (cRadioBox& tab : panel.m_tabs) {
            tab.SetVisible(shown);
        }
    }
};

} // namespace Lumra
