#pragma once

#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/StaticText.h"

#include <string>

namespace Lumra {

class cRenderer;
class cSoundFactory;

// The pet view's name-entry window: the frame with its title, centred on the
// screen, the name edit and the yes and no answers under it. Built hidden.
class cPetNameEntry {
public:
    bool Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds);
    void Release();

    cStaticText window;
    cEditControl edit;
    cButton yes;
    cButton no;
};

} // namespace Lumra
