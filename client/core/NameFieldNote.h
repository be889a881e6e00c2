#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Lumra {

class cEditControl;
class cStaticText;

// The string a name window's top line says when a typed character was refused.
inline constexpr std::uint32_t kTextNameCharacterRefused = 1708;

// The top line of a name window: its own title, or, from the moment the
// field refuses a typed character (an emoji no face draws) until the window
// closes or the field's text changes once the note has stood a few seconds, a
// note that the character cannot be used in a name.
class cNameFieldNote {
public:
    // Called after the field took the frame's input. `drawTitle` draws the
    // window's own line again (the note is drawn over the same place).
    bool Update(cStaticText& window, const cEditControl& field, const std::function<bool()>& drawTitle);
    bool IsShown() const { return m_shown; }

private:
    bool m_shown = false;
    std::u16string m_heldText; // the field's text when the note came
    std::uint32_t m_refusedAt = 0;
};

} // namespace Lumra
