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
    void Release() { combo.Release(); }

    cComboBox combo;

private:
    std::int32_t m_lastChoice = 0;
};

} // namespace Lumra
