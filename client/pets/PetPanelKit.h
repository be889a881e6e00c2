#pragma once

#include "client/pets/PetViewArt.h"
#include "ui/Button.h"
#include "ui/ProgressBox.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cSoundFactory;

// What the pet view's panels share when they build their controls.

// What a dragon item does, as the item strip and the item use word it.
inline constexpr std::uint32_t kTextItemHp = 1565;
inline constexpr std::uint32_t kTextItemMp = 1566;
inline constexpr std::uint32_t kTextItemMating = 1567;

// Without a sound device the game runs silent: no factory, no sounds to load.
inline bool SetPanelPressSound(cButton& button, const char16_t* file, cSoundFactory* factory)
{
    return factory == nullptr || button.SetSound(kControlPressed, file, factory);
}

// `label` centred on the control in white with a black shadow.
template <typename Control> void DrawCentredLabel(Control& control, const std::u16string& label)
{
    const std::int32_t w = control.MeasureText(label);
    control.DrawTextW((std::int32_t(control.GetWidth()) - w) / 2,
                      (std::int32_t(control.GetHeight()) - control.GetLineHeight()) / 2, label, 0xFFFFFFFFu, true,
                      true);
}

// A dragon's HP and MP gauges as its panels show them: 200 x 16, the bar
// drawn over its back, the label in `font` outlined in black.
inline bool MakePetGauges(cProgressBox& hp, cProgressBox& mp, cRenderer* renderer, const std::string& font)
{
    const struct {
        cProgressBox* gauge;
        const char16_t* fill;
    } gauges[] = {{&hp, kHpFillImage}, {&mp, kMpFillImage}};
    for (const auto& g : gauges) {
        if (!g.gauge->Create(renderer, 200, 16, font.c_str(), 11) || !g.gauge->SetMainMiddleImage(g.fill, 0) ||
            !g.gauge->SetBgMiddleImage(kGaugeBackImage, 0)) {
            return false;
        }
        g.gauge->SetBackgroundFirst(true);
        // The figures and their slash sit low in the line: lifted a pixel,
        // they stay on the thin bar.
        g.gauge->SetLabelRise(1);
        g.gauge->Label().SetTextStyle(kTextOutline);
        g.gauge->Label().SetOutlineColor(0xFF000000u);
    }
    return true;
}

} // namespace Lumra
