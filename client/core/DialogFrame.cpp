/*
 * Builds the shared pieces of the dialogs: picture-sized boxes, buttons, text fields, page arrows
 * and the tabbed window frame. MakeDialogPart is the base step; MakeDialogButton adds caption and
 * sound to it, and BuildDialogFrame uses both before setting up the tabs itself. The builders stop
 * at the first failed step and return false, leaving the parts made so far for the caller to
 * release.
 */
#include "client/core/DialogFrame.h"

#include "client/core/ClientHost.h"
#include "client/core/ScreenKit.h"
#include "platform/Window.h"
#include "ui/TextFit.h"

namespace Lumra {

cSoundFactory* HostSounds(cClientHost* app)
{
    return app != nullptr ? app->SoundFactory() : nullptr;
}

// Half the leftover space goes on each side: a text 80 wide in a box 200 wide starts at x 60. A
// text wider than its box gets a negative x.
void DialogDrawCentred(cStaticText& box, const std::u16string& text, std::uint32_t colour)
{
    box.DrawTextW((std::int32_t(box.GetWidth()) - box.MeasureText(text)) / 2,
                  (std::int32_t(box.GetHeight()) - box.GetLineHeight()) / 2, text, colour, true, true);
}

bool MakeDialogPart(cStaticText& box, cRenderer* renderer, const char16_t* image, const std::string& font,
                    std::int32_t fontSize)
{
    // A dialog's window, rows and buttons are the ground their text is on.
    box.SetPlate(true);
    // The 1 by 1 size is only a start; SizeToImage needs the picture loaded first, and later
    // centring relies on the size it sets.
    if (!box.Create(renderer, 1, 1) || !box.AddImageFile(image) || !box.SizeToImage() ||
        (fontSize != 0 && !box.LoadFont(font, fontSize))) {
        return false;
    }
    box.SetTextStyle(kTextShadow);
    box.SetOutlineColor(kBlack);
    return true;
}

bool MakeDialogButton(cButton& button, cRenderer* renderer, const std::string& font, const DialogButtonSpec& spec,
                      cSoundFactory* sounds)
{
    if (!MakeDialogPart(button, renderer, spec.image, font, spec.fontSize)) {
        return false;
    }
    if (spec.caption != 0) {
        const std::u16string caption = TextOf(spec.caption);
        // Fitting comes before drawing, because the centring measures the caption in the font size
        // set by then.
        if (spec.fitToPlate) {
            FitTextToPlate(button, caption, spec.fontSize, CaptionRoom(button), std::int32_t(button.GetHeight()));
        }
        // Dark on the coloured buttons, where white stays pale.
        button.SetTextStyle(kTextPlain);
        DialogDrawCentred(button, caption, UiLook::kButtonInk);
    }
    if (spec.sound != nullptr) {
        button.SetSound(kControlPressed, spec.sound, sounds);
    }
    return true;
}

bool MakeDialogField(cEditControl& field, cRenderer* renderer, const char16_t* image, const std::string& font)
{
    if (!field.Create(renderer, 1, 1) || !field.AddImageFile(image) || !field.SizeToImage() ||
        !field.LoadFont(font, 17)) {
        return false;
    }
    // Text starts 10 from the left; a field 40 high with a line height of 20 puts it at y 10.
    field.SetTextStyle({10, (std::int32_t(field.GetHeight()) - field.GetLineHeight()) / 2, kBlack});
    cGameStateManager* manager = &Manager();
    const cAPI* window = manager != nullptr ? manager->Window() : nullptr;
    // Without a manager or a window the field is still made, with null in place of the missing
    // input source.
    field.SetInput(manager != nullptr ? manager->Keyboard() : nullptr,
                   window != nullptr ? window->InputState() : nullptr);
    return true;
}

bool DressPageArrows(cPageList& list, cSoundFactory* sounds)
{
    // If the first picture fails the second is not tried, but both arrows still get their sounds.
    const bool dressed = list.SetPrevButtonImage(UiLook::kPagePrev) && list.SetNextButtonImage(UiLook::kPageNext);
    list.SetPrevButtonSound(kControlPressed, UiLook::kSelect01, sounds);
    list.SetNextButtonSound(kControlPressed, UiLook::kSelect01, sounds);
    return dressed;
}

bool BuildDialogFrame(const DialogFrameSpec& spec, const DialogFrameParts& parts, cRenderer* renderer,
                      const std::string& font, cSoundFactory* sounds)
{
    // Caption 0 and font size 0 make the close button a bare picture with a press sound.
    if (!MakeDialogPart(parts.window, renderer, spec.window, font, 24) ||
        !MakeDialogButton(parts.closeButton, renderer, font, {spec.closeButton, 0, 0, spec.closeSound}, sounds)) {
        return false;
    }
    parts.window.SetCovering(true);
    for (std::size_t i = 0; i < parts.tabs.size(); ++i) {
        cRadioBox& tab = parts.tabs[i];
        // Image slot 0 takes the unselected face, slots 3 and 4 share the selected one.
        if (!tab.Create(renderer, 1, 1) || !tab.SetImageFile(0, spec.tabOff) || !tab.SetImageFile(3, spec.tabOn) ||
            !tab.SetImageFile(4, spec.tabOn) || !tab.LoadFont(font, 18)) {
            return false;
        }
        tab.SizeToImage();
        // Only the first tab starts a group, so the ones after it join that group.
        tab.SetGroupStart(i == 0);
        // Drawn white and tinted by the tab's state: ink on the selected
        // tab's gold, paper on the others' brown.
        tab.SetTextStyle(kTextPlain);
        tab.SetSelectedTextColor(UiLook::kInk);
        tab.SetUnselectedTextColor(UiLook::kPaper);
        // Caption ids run on from the first: with firstTabText 500, the third tab shows text 502.
        DialogDrawCentred(tab, TextOf(spec.firstTabText + std::uint32_t(i)), kWhite);
        tab.SetSound(kControlPressed, spec.tabSound, sounds);
    }
    return true;
}

} // namespace Lumra
