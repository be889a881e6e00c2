#include "client/town/PriceCard.h"

namespace Lumra {

cPriceCard::cPriceCard()
{
    // The card's face is its picture: text is never written across it.
    SetPlate(false);
    m_price.SetPlate(true);
    // A side card fades its strip with its picture; the price stays white.
    m_price.SetTextDims(false);
}

cPriceCard::~cPriceCard() = default;

void cPriceCard::PlacePrice()
{
    const float scale = GetScaleX();
    m_price.SetScale(scale, scale);
    m_price.SetPositionF(GetXf() + (GetWidthF() - m_price.GetWidthF()) / 2.0f, GetYf() + cButton::GetHeightF());
    m_price.SetVisible(IsVisible());
    if (m_price.IsEnable() != IsEnable()) {
        m_price.SetEnable(IsEnable());
    }
    m_price.SetDepth(GetDepth());
}

bool cPriceCard::Render()
{
    if (!cButton::Render()) {
        return false;
    }
    PlacePrice();
    return m_price.Render();
}

bool cPriceCard::Release()
{
    m_price.Release();
    return cButton::Release();
}

bool cPriceCard::HitTest(std::int32_t x, std::int32_t y) const
{
    // The picture and the strip under it are one card to the pointer.
    const float left = GetXf(), top = GetYf();
    const auto fx = float(x), fy = float(y);
    return cButton::HitTest(x, y) ||
           (IsVisible() && fx >= left && fx <= left + GetWidthF() && fy >= top && fy <= top + GetHeightF());
}

float cPriceCard::GetHeightF() const
{
    return cButton::GetHeightF() + float(m_price.GetBaseHeight()) * GetScaleY();
}

} // namespace Lumra
