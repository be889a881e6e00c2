#include "client/pets/PetDeckPanel.h"

#include "client/core/ScreenKit.h"
#include "client/pets/PetViewArt.h"

namespace Lumra {

bool cPetDeckPanel::Build(cRenderer* renderer, const std::string& font)
{
    if (!costText.Create(renderer, 100, 64) || !costText.SetImageFile(0, kCostImage) || !costText.LoadFont(font, 16)) {
        return false;
    }
    costText.SizeToImage();
    costText.SetVisible(false);
    if (!attributeIcon.Create(renderer, 1, 1) || !attributeIcon.SetImageFile(0, kAttributeIconImage)) {
        return false;
    }
    attributeIcon.SizeToImage();
    attributeIcon.SetVisible(false);
    if (!deckInfoBox.LoadXML(renderer, kDeckInfoLayout, 12, 17) || !deckInfoBox.LoadFont(font, 10)) {
        return false;
    }
    const std::u16string label = TextOf(262);
    const std::int32_t w = deckInfoBox.MeasureText(label);
    deckInfoBox.Resize(w + 16, deckInfoBox.GetHeight());
    deckInfoBox.DrawTextW(8, 2, label, 0xFFFFFFFFu, true, true);
    deckInfoBox.SetVisible(false);
    return true;
}

void cPetDeckPanel::Place(std::int32_t x, std::int32_t listTop, std::int32_t width)
{
    costText.SetPosition(x + width - std::int32_t(costText.GetWidth()) - 16,
                         listTop - std::int32_t(costText.GetHeight()));
    attributeIcon.SetPosition(x + 16, listTop + 8);
    deckInfoBox.SetPosition(x + 16 + std::int32_t(attributeIcon.GetWidth()) + 8, listTop + 12);
}

void cPetDeckPanel::Release()
{
    costText.Release();
    attributeIcon.Release();
    deckInfoBox.Release();
}

} // namespace Lumra
