/*
 * Builds and lays out three small controls that go with a deck: a cost plate, an attribute icon
 * and a text tag. Build loads pictures and fonts and sizes the controls from them, and Place
 * computes positions from those sizes, so Build has to succeed before Place gives a useful layout.
 * Both leave visibility to Show, which switches the three together.
 */
#include "client/pets/PetDeckPanel.h"

#include "client/core/ScreenKit.h"
#include "client/pets/PetViewArt.h"

#include <algorithm>

namespace Lumra {

bool cPetDeckPanel::Build(cRenderer* renderer, const std::string& font)
{
    m_costText.SetPlate(true);
    if (!m_costText.Create(renderer, 100, 64) || !m_costText.SetImageFile(0, kCostImage) ||
        !m_costText.LoadFont(font, 16)) {
        return false;
    }
    m_costText.SizeToImage();
    m_costText.SetVisible(false);
    if (!m_attributeIcon.Create(renderer, 1, 1) || !m_attributeIcon.SetImageFile(0, kAttributeIconImage)) {
        return false;
    }
    m_attributeIcon.SizeToImage();
    m_attributeIcon.SetVisible(false);
    if (!m_deckInfoBox.LoadXML(renderer, kDeckInfoLayout, 12, 17) || !m_deckInfoBox.LoadFont(font, 10)) {
        return false;
    }
    const std::u16string label = TextOf(262);
    const std::int32_t w = m_deckInfoBox.MeasureText(label);
    // The tag grows to its label plus 8 pixels on either side, matching the 8 the text is drawn
    // at: a label 60 wide makes a tag of 76.
    m_deckInfoBox.Resize(w + 16, m_deckInfoBox.GetHeight());
    // Dark ink on the green balloon (white sinks into it), centred on its
    // height so a taller Japanese line keeps its foot.
    const std::int32_t top = std::max(0, (std::int32_t(m_deckInfoBox.GetHeight()) - m_deckInfoBox.GetLineHeight()) / 2);
    m_deckInfoBox.DrawTextW(8, top, label, kPetCreamInk, true, true);
    m_deckInfoBox.SetVisible(false);
    return true;
}

void cPetDeckPanel::Place(std::int32_t x, std::int32_t listTop, std::int32_t width)
{
    // The plate's right edge stays 16 pixels inside the screen and its foot rests on the list's
    // top.
    m_costText.SetPosition(x + width - std::int32_t(m_costText.GetWidth()) - 16,
                           listTop - std::int32_t(m_costText.GetHeight()));
    m_attributeIcon.SetPosition(x + 16, listTop + 8);
    m_deckInfoBox.SetPosition(x + 16 + std::int32_t(m_attributeIcon.GetWidth()) + 8, listTop + 12);
}

void cPetDeckPanel::Release()
{
    m_costText.Release();
    m_attributeIcon.Release();
    m_deckInfoBox.Release();
}

void cPetDeckPanel::Show(bool shown)
{
    m_costText.SetVisible(shown);
    m_attributeIcon.SetVisible(shown);
    m_deckInfoBox.SetVisible(shown);
}

} // namespace Lumra
