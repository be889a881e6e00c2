#include "client/core/FieldNote.h"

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

// What the visible fields hold, one after another; empty when none shows.
std::u16string HeldText(std::initializer_list<const cEditControl*> fields, bool& visible)
{
    std::u16string held;
    visible = false;
    for (const cEditControl* field : fields) {
        if (field->IsVisible()) {
            visible = true;
            held += field->GetText();
        }
        held += u'\0';
    }
    return held;
}
} // namespace

bool cFieldNote::Update(std::initializer_list<const cEditControl*> fields, const Show& show,
                        const std::function<bool()>& hide)
{
    const std::uint32_t now = timeGetTime();
    std::uint32_t words = 0;
    for (const cEditControl* field : fields) {
        if (!field->IsVisible() || words == kTextNameCharacterRefused || words == kTextCharacterRefused) {
            continue;
        }
        if (field->IsRefused()) {
            words = m_names ? kTextNameCharacterRefused : kTextCharacterRefused;
        } else if (field->WasFull()) {
            words = kTextFieldFull;
        }
    }
    bool visible = false;
    const std::u16string held = HeldText(fields, visible);
    if (words != 0) {
        m_heldText = held;
        m_refusedAt = now;
        if (m_shown && m_words == TextOf(words)) {
            return true;
        }
        m_shown = true;
        m_words = TextOf(words);
        return show(m_words);
    }
    if (m_shown && visible && now - m_refusedAt < kNoteHoldMs) {
        m_heldText = held;
        return true;
    }
    if (m_shown && (!visible || m_heldText != held)) {
        m_shown = false;
        return hide();
    }
    return true;
}

bool cFieldNote::Update(cStaticText& window, const cEditControl& field, const std::function<bool()>& drawTitle)
{
    return Update(
        {&field},
        [&window](std::u16string_view note) {
            const std::int32_t x = (std::int32_t(window.GetWidth()) - window.MeasureText(note)) / 2;
            return window.DrawTextW(x, kNameWindowTitleTop, note, 0xFFFFFFFFu, true, true);
        },
        drawTitle);
}

} // namespace Lumra
