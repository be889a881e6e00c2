#pragma once

#include "ui/ImageBox.h"
#include "ui/ResizingBox.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cRenderer;

// What the deck view shows beside its slots: the deck's cost plate, its
// attribute icon and the deck information tag. Built hidden.
class cPetDeckPanel {
public:
    bool Build(cRenderer* renderer, const std::string& font);
    // Over the list whose top is `listTop`, on a screen `width` wide from x.
    void Place(std::int32_t x, std::int32_t listTop, std::int32_t width);
    void Release();

    cStaticText costText;
    cImageBox attributeIcon;
    cResizingBox deckInfoBox;
};

} // namespace Lumra
