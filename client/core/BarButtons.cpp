/*
 * Rebuilds the main button bar from a screen's list. The old buttons go first, then each new one
 * gets its picture, outline, caption and sound, and the bar is shown once the whole list is on. A
 * failure part way returns at once, leaving the buttons added so far and not reaching
 * ShowButtonBar.
 */
#include "client/core/BarButtons.h"

#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"
#include "ui/ButtonBar.h"

#include <string>

namespace Lumra {
namespace {

constexpr std::uint32_t kBarJapanese = 3;
constexpr std::int32_t kBarScale = 64, kNarrowBarScale = 54;

} // namespace

bool ShowBarButtons(std::span<const BarButton> buttons)
{
    cGameStateManager& manager = Manager();
    cButtonBar* bar = manager.ButtonBar();
    if (bar == nullptr) {
        return false;
    }
    bar->RemoveAllButtons();
    const std::string font = UiFontFile();
    const auto size = std::int32_t(manager.GetUiFontSize());
    for (const BarButton& spec : buttons) {
        // Only the width changes: a marked button in Japanese is scaled 54 by 64.
        const std::int32_t scaleX =
            spec.narrowInJapanese && Game().m_languageId == kBarJapanese ? kNarrowBarScale : kBarScale;
        if (!bar->AddButton(spec.group, spec.key, spec.image, font, size, scaleX, kBarScale) ||
            !bar->SetButtonTextOutline(spec.group, spec.key, 0xFF000000u) ||
            !bar->SetButtonText(spec.group, spec.key, TextOf(spec.label), 0.5f, 0.794f, 0xFFFFFFFFu)) {
            return false;
        }
        // A sound that does not load leaves the button silent.
        bar->SetButtonSound(spec.group, spec.key, spec.sound, manager.Sounds());
    }
    ShowButtonBar(true);
    return true;
}

} // namespace Lumra
