#pragma once

#include "ui/Button.h"
#include "ui/StaticText.h"

#include <cstdint>

namespace Lumra {

// A carousel's card in the looks rooms: a picture (a hairstyle, a dye) and,
// under it, its price on a strip of its own that rides with the card and is
// scaled with it. The card answers its height with the strip, so the
// carousel stands the strip on the screen's foot and the picture above it.
class cPriceCard : public cButton {
public:
    cPriceCard();
    ~cPriceCard() override;

    bool Render() override;
    bool Release() override;
    bool HitTest(std::int32_t x, std::int32_t y) const override;
    float GetHeightF() const override;

    cStaticText& Price() { return m_price; }
    const cStaticText& Price() const { return m_price; }
    // Lays the strip under the picture as the card now stands.
    void PlacePrice();

private:
    cStaticText m_price;
};

} // namespace Lumra
