#pragma once

#include "ui/Button.h"

namespace Lumra {

class cSoundFactory;

// What the pet view's panels share when they build their controls.

// Without a sound device the game runs silent: no factory, no sounds to load.
inline bool SetPanelPressSound(cButton& button, const char16_t* file, cSoundFactory* factory)
{
    return factory == nullptr || button.SetSound(kControlPressed, file, factory);
}

// A hidden control takes no input.
inline void ShowPanelBox(cUIBoxWithFP& box, bool show)
{
    box.SetVisible(show);
    box.SetEnable(show);
}

// `label` centred on the control in white with a black shadow.
template <typename Control> void DrawCentredLabel(Control& control, const std::u16string& label)
{
    const std::int32_t w = control.MeasureText(label);
    control.DrawTextW((std::int32_t(control.GetWidth()) - w) / 2,
                      (std::int32_t(control.GetHeight()) - control.GetLineHeight()) / 2, label, 0xFFFFFFFFu, true,
                      true);
}

} // namespace Lumra
