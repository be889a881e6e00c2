#pragma once

#include "ui/ComboBox.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cRenderer;
class cSoundFactory;

// The pet view's sort key selector: sixteen keys, ascending and descending,
// over the habitat list and the pet book; hidden in the other views.
class cPetSortSelector {
public:
    bool Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds, bool shown, bool book);
    // True once for each key the player newly chose.
    bool TakeNewChoice();
    void Release() { m_combo.Release(); }

    // Takes input while shown; a hidden selector takes none.
    void Enable(bool enabled) { m_combo.SetEnable(enabled && m_combo.IsVisible()); }
    // Left-aligned over the list whose top is `listTop`.
    void PlaceOver(std::int32_t x, std::int32_t listTop)
    {
        m_combo.SetPosition(x + 16, listTop - std::int32_t(m_combo.GetHeight()) - 4);
    }
    bool Feed(const UIInputEvent* events, int count) { return m_combo.ProcessInput(events, count); }
    bool Render() { return m_combo.Render(); }
    // Its list is dropped down.
    bool IsOpen() const { return m_combo.IsOpen(); }
    // The key chosen in the list, and the entry it shows.
    std::int32_t Chosen() const { return m_combo.GetResult(); }
    std::int32_t Selection() const { return m_combo.GetSelection(); }
    bool Select(std::int32_t entry) { return m_combo.SetSelection(entry); }
    const cComboBox& Combo() const { return m_combo; }

private:
    cComboBox m_combo;
    std::int32_t m_lastChoice = 0;
};

} // namespace Lumra
