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
};

} // namespace Lumra
