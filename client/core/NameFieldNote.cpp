#include "client/core/NameFieldNote.h"

#include "client/core/ScreenKit.h"
#include "framework/GameClock.h"
#include "ui/EditControl.h"
#include "ui/StaticText.h"

namespace Lumra {

namespace {
// Where every name window writes its title: centred, this far from its top.
constexpr std::int32_t kNameWindowTitleTop = 16;
// A player types on after the refused character (or it came amid a word): the
// note stays this long whatever goes in, so it is read before it goes.
constexpr std::uint32_t kNoteHoldMs = 3000;
} // namespace

bool cNameFieldNote::Update(cStaticText& window, const cEditControl& field, const std::function<bool()>& drawTitle)
{
    const std::uint32_t now = timeGetTime();
    if (field.IsRefused() && field.IsVisible()) {
        m_heldText = field.GetText();
        m_refusedAt = now;
        if (m_shown) {
            return true;
        }
        m_shown = true;
        const std::u16string_view note = TextOf(kTextNameCharacterRefused);
        const std::int32_t x = (std::int32_t(window.GetWidth()) - window.MeasureText(note)) / 2;
        return window.DrawTextW(x, kNameWindowTitleTop, note, 0xFFFFFFFFu, true, true);
    }
    if (m_shown && field.IsVisible() && now - m_refusedAt < kNoteHoldMs) {
        m_heldText = field.GetText();
        return true;
    }
    if (m_shown && (!field.IsVisible() || m_heldText != field.GetText())) {
        m_shown = false;
        return drawTitle();
    }
    return true;
}

} // namespace Lumra
