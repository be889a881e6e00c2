#pragma once

#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/PageList.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <span>
#include <string>

namespace Lumra {

class cClientHost;
class cRenderer;
class cSoundFactory;

// The host's sounds; none (every control silent) without a host.
cSoundFactory* HostSounds(cClientHost* app);

// The text centred on the box, in the dialogs' shadowed style.
void DialogDrawCentred(cStaticText& box, const std::u16string& text, std::uint32_t colour);

// A box the size of its picture that writes in `font` at `fontSize` (0: it
// loads no font) with the dialogs' shadowed style.
bool MakeDialogPart(cStaticText& box, cRenderer* renderer, const char16_t* image, const std::string& font,
                    std::int32_t fontSize);

// What a picture button of a dialog is made of.
struct DialogButtonSpec {
    const char16_t* image;
    std::uint32_t caption = 0; // 0: the picture alone
    std::int32_t fontSize = 0; // 0: no font
    const char16_t* sound = nullptr;
    // A caption wider than the button's flat middle is set smaller until it
    // fits: the rounded ends are no room for letters.
    bool fitToPlate = false;
};

// A button the size of its picture with its caption centred in white and its
// press sound (silent without a sound device).
bool MakeDialogButton(cButton& button, cRenderer* renderer, const std::string& font, const DialogButtonSpec& spec,
                      cSoundFactory* sounds);

// A text field the size of its picture that types in black at 17, its line
// centred, read from the keyboard.
bool MakeDialogField(cEditControl& field, cRenderer* renderer, const char16_t* image, const std::string& font);

// The list's page arrows, each turning with the page sound; false when an
// arrow's picture does not load.
bool DressPageArrows(cPageList& list, cSoundFactory* sounds);

// What the tabbed dialogs of the menu bar differ in: the window's picture,
// the close button's, the tab faces, the tabs' captions (in a row of the text
// table) and the sounds of a press.
struct DialogFrameSpec {
    const char16_t* window;
    const char16_t* closeButton;
    const char16_t* closeSound;
    const char16_t* tabOff;
    const char16_t* tabOn;
    const char16_t* tabSound;
    std::uint32_t firstTabText;
};

// The parts the frame set-up fills.
struct DialogFrameParts {
    cStaticText& window;
    cButton& closeButton;
    std::span<cRadioBox> tabs;
};

// The window (covering what lies behind it, writing at 24), its close button
// and its tabs, the first starting the group, each captioned.
bool BuildDialogFrame(const DialogFrameSpec& spec, const DialogFrameParts& parts, cRenderer* renderer,
                      const std::string& font, cSoundFactory* sounds);

} // namespace Lumra
