#include "client/pets/PetGenePopup.h"

#include "client/core/ScreenKit.h"
#include "client/pets/PetPanelKit.h"
#include "client/pets/PetViewArt.h"

namespace Lumra {

bool cPetGenePopup::Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds)
{
    if (!button.Create(renderer, 1, 1) || !button.SetImageFile(0, kGeneInfoButtonImage) || !button.LoadFont(font, 15) ||
        !SetPanelPressSound(button, kButtonSound, sounds)) {
        return false;
    }
    button.SizeToImage();
    button.SetTextStyle(kTextShadow);
    DrawCentredLabel(button, TextOf(261));
    Show(button, false);
    if (!frame.LoadXML(renderer, kGenePopupLayout, 16, 16) || !frame.LoadFont(font, 15)) {
        return false;
    }
    frame.SetVisible(false);
    return true;
}

bool cPetGenePopup::BuildMarks(cRenderer* renderer, const std::string& font)
{
    ClearMarks();
    for (int i = 0; i < 30; ++i) {
        auto mark = std::make_unique<cStaticText>();
        if (!mark->Create(renderer, 1, 1) || !mark->LoadFont(font, 14)) {
            return false;
        }
        for (int j = 0; j < 10; ++j) {
            const char16_t* file = j < 4 ? kGeneMarkImages[std::size_t(j)] : kGeneInfoMarkImages[std::size_t(j - 4)];
            if (!mark->SetImageFile(j, file)) {
                return false;
            }
        }
        mark->SizeToImage();
        Show(*mark, false);
        marks.push_back(std::move(mark));
    }
    return true;
}

bool cPetGenePopup::Release()
{
    ClearMarks();
    button.Release();
    return frame.Release();
}

bool cPetGenePopup::Open()
{
    frame.SetVisible(true);
    return true;
}

void cPetGenePopup::Close()
{
    frame.SetVisible(false);
    for (auto& mark : marks) {
        mark->SetVisible(false);
    }
}

} // namespace Lumra
