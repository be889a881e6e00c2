#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Lumra {

class cEditControl;
class cStaticText;

// What a field says when it turns a typed character away: one a name cannot
// hold (an emoji no face draws), one any text cannot, or one past what the
// field holds.
inline constexpr std::uint32_t kTextNameCharacterRefused = 1708;
inline constexpr std::uint32_t kTextCharacterRefused = 1709;
inline constexpr std::uint32_t kTextFieldFull = 1710;

// The note a field gives when it turns a typed character away: from that
// moment until what its window's fields hold changes once the note has stood
// a few seconds, or the fields are hidden (their window closed).
class cFieldNote {
public:
    // Whether the fields hold names, which have words of their own for a
    // character they cannot hold.
    explicit cFieldNote(bool names = true) : m_names(names) {}

    using Show = std::function<bool(std::u16string_view note)>;
    // Called after the fields took the frame's input: `show` writes the note
    // (again when its words change), `hide` puts back what stood there.
    bool Update(std::initializer_list<const cEditControl*> fields, const Show& show, const std::function<bool()>& hide);
    // A name window's top line: the note written over its title, centred;
    // `drawTitle` draws the window's own line again.
    bool Update(cStaticText& window, const cEditControl& field, const std::function<bool()>& drawTitle);

    // The window opens anew: no note stands.
    void Reset() { m_shown = false; }
    bool IsShown() const { return m_shown; }
    // The words shown; empty while none are.
    std::u16string_view Words() const { return m_shown ? m_words : std::u16string_view(); }

private:
    bool m_names = true;
    bool m_shown = false;
    std::u16string m_words;
    std::u16string m_heldText; // what the fields held when the note came
    std::uint32_t m_refusedAt = 0;
};

} // namespace Lumra
