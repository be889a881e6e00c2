#pragma once

#include <cstdint>
#include <string_view>

namespace Lumra {

// Message box kinds: one button (OK) or two (yes and no).
enum : std::int32_t { kPromptOneButton = 0, kPromptTwoButtons = 1 };

// What shows the manager's modal message box: the game's popup over a modal
// loop, or a script in tests.
class cMessagePrompt {
public:
    virtual ~cMessagePrompt() = default;
    // 0 the first (or only) button, 1 the second, -1 no answer.
    virtual std::int32_t Ask(std::u16string_view text, std::int32_t kind) = 0;
    // The same with the text in `colour` (ARGB; white is the box's own text
    // colour). Prompts without colours ignore it.
    virtual std::int32_t AskInColour(std::u16string_view text, std::int32_t kind, std::uint32_t colour)
    {
        static_cast<void>(colour);
        return Ask(text, kind);
    }
    // The box's title and button labels follow the text table's language
    // after a change; false when they cannot be set.
    virtual bool Relabel() { return true; }
};

// The manager's message box texts: its title, the two buttons of a question
// and the one button of a notice.
enum : std::uint32_t {
    kTextMessageBoxTitle = 1657,
    kTextMessageBoxYes = 1658,
    kTextMessageBoxNo = 1659,
    kTextMessageBoxOk = 190,
};
// The palette's ink: the box's cream face would wash a gold title out.
constexpr std::uint32_t kMessageBoxTitleColour = 0xff3b2519u;

} // namespace Lumra
