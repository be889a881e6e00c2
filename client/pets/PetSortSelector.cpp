/*
 * Fills a combo box with sixteen sort keys and turns its selection into a one-time signal. Build
 * leaves entry 0 selected and remembered, and TakeNewChoice then reports a differing selection
 * once and remembers it.
 */
#include "client/pets/PetSortSelector.h"

#include "client/core/ScreenKit.h"
#include "client/pets/PetViewArt.h"
#include "ui/StaticText.h"

#include <vector>

namespace Lumra {

bool cPetSortSelector::Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds, bool shown, bool book)
{
    if (!m_combo.Create(renderer, 200, 320)) {
        return false;
    }
    // A hidden selector counts as built but gets no entries; TakeNewChoice answers false while the
    // combo stays invisible.
    if (!shown) {
        m_combo.SetVisible(false);
        m_combo.SetEnable(false);
        return true;
    }
    std::vector<std::u16string> entries;
    for (int k = 0; k < 16; ++k) {
        entries.emplace_back(TextOf(SortLabelText(k, book)));
    }
    if (!m_combo.SetItems(kSortButtonImage, font, 16, 0xFF000000u, kTextPlain, 0xFF000000u, entries, 320,
                          kSortItemImage, font.c_str(), 0xFF000000u, 0x80FFFFFFu) ||
        !m_combo.SetSelection(0)) {
        return false;
    }
    if (sounds != nullptr) {
        m_combo.SetItemSound(kControlPressed, kButtonSound, sounds);
    }
    // Matches the entry selected above, so TakeNewChoice stays quiet until the selection moves.
    m_lastChoice = 0;
    return true;
}

bool cPetSortSelector::TakeNewChoice()
{
    const std::int32_t chosen = m_combo.GetSelection();
    if (!m_combo.IsVisible() || chosen == m_lastChoice) {
        return false;
    }
    m_lastChoice = chosen;
    return true;
}

} // namespace Lumra
