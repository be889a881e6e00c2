#pragma once

#include "client/core/Dialog.h"
#include "client/pets/PetButton.h"
#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/StaticText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Lumra {

class cPetSelectView;
class cRenderer;
struct DragonInfo;
struct UIInputEvent;

// What tells one pairing popup of the pet menu from the other (breeding,
// DNA injection): its look, its bar groups and modes, and how the pet list
// offers and previews the second dragon.
struct PetPairPolicy {
    struct ButtonLook {
        const char16_t* image;
        std::int32_t fontSize;
        const char16_t* sound;
    };
    std::int32_t titleFontSize = 20;
    std::uint32_t titleText = 0;
    // Left to right; the last two stand as a pair below the popup's centre,
    // any before them to the left of the next, the same gap apart.
    std::array<ButtonLook, 3> buttons{};
    std::size_t buttonCount = 0;
    std::int32_t popupMode = 0, choiceMode = 0;
    std::int32_t popupGroup = 0, choiceGroup = 0;
    // Said when no dragon of the list may be the second one.
    std::uint32_t noCandidatesText = 0;
    bool (cPetSelectView::*countCandidates)(std::uint32_t first, std::int32_t& count) = nullptr;
    bool (cPetSelectView::*filterCandidates)(std::uint16_t firstType) = nullptr;
    bool (cPetSelectView::*preview)(bool show, std::int32_t bottomHeight, const DragonInfo* first,
                                    const DragonInfo* second) = nullptr;
};

// A pairing popup along the screen's bottom: the first dragon's slot, an
// arrow, the outcome's slot, an arrow and the second dragon's slot, with
// the policy's buttons below. The slots are made each time it opens.
class cPetPairPopup : public cDialog {
public:
    enum eSlot : std::int32_t { kSlotFirst = 0, kSlotSecond = 1, kSlotResult = 2 };

    explicit cPetPairPopup(const PetPairPolicy& policy) : m_policy(policy) {}

    bool Init(cRenderer* renderer);
    bool Release() override;
    // Shown with new slots over the frame, the first selected.
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Closed() const override { return !m_frame.IsVisible(); }
    // The slots go; the frame, the arrows and the buttons hide.
    void Close() override;

    // Shows or hides the frame, the arrows and the buttons, and redraws the title.
    void Show(bool show);
    // New slots over the frame, the first selected.
    bool MakeSlots();
    void ClearSlots();
    // The slot shows the player's dragon, named when `withName`.
    static bool FillSlot(cPetButton& slot, std::uint32_t dragonId, std::int32_t buildMode, bool withName);
    // The second slot shows the dragon, or stands empty when there is none.
    bool FillSecond(std::uint32_t dragonId, bool chosen);
    // True while the second slot is pressed.
    bool SecondPressed() const;
    bool Clicked(std::size_t button) const;
    // Redraws a button's caption: horizontally centred at `y`, or centred both ways when y < 0.
    void CentreCaption(std::size_t button, const std::u16string& text, std::int32_t y);

    const PetPairPolicy& Policy() const { return m_policy; }
    cStaticText& Frame() { return m_frame; }
    // The title's plate, centred on the frame's top edge.
    const cStaticText& TitlePlate() const { return m_title; }
    std::int32_t Height() const { return std::int32_t(m_frame.GetHeight()); }
    cButton& Button(std::size_t i) { return m_buttons[i]; }
    cPetButton* Slot(std::size_t i) const { return m_slots[i].get(); }
    std::size_t ButtonCount() const { return m_policy.buttonCount; }
    cButton* begin() { return m_buttons.data(); }
    cButton* end() { return m_buttons.data() + m_policy.buttonCount; }

private:
    bool InitButton(cButton& button, const PetPairPolicy::ButtonLook& look);

    const PetPairPolicy& m_policy;
    cRenderer* m_renderer = nullptr;
    cStaticText m_frame;
    cStaticText m_title;
    std::array<cButton, 3> m_buttons;
    std::array<cImageBox, 2> m_arrows;
    std::array<std::unique_ptr<cPetButton>, 3> m_slots;
};

} // namespace Lumra
