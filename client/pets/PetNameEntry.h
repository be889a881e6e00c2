#pragma once

#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cRenderer;
class cSoundFactory;

// The find window's frame centred on the screen, `title` along its top in
// white in `font` at `size`.
bool MakeNameFrame(cStaticText& window, cRenderer* renderer, const std::string& font, std::int32_t size,
                   const std::u16string& title);
// A name edit centred on its frame `window`, a pixel low, in black.
bool MakeNameEdit(cEditControl& edit, const cStaticText& window, cRenderer* renderer, const std::string& font,
                  const char16_t* label, const char16_t* buttonLabel);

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
