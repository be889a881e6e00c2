#pragma once

#include <string_view>

namespace Lumra {

class cCharacter;

// The shop keeper's upper speech bubble as the shop dialogs talk through it;
// the shop hands its keeper's portrait in.
class cNpcComment {
public:
    virtual ~cNpcComment() = default;
    // The empty text empties and hides the bubble.
    virtual void Say(std::u16string_view text) = 0;
    // While the keeper's talk bar shows a line, the bubble stays empty.
    virtual bool IsTalkBarShown() const = 0;
};

// A keeper's portrait as the comment's bubble: its upper speech bubble,
// held empty while its talk bar is up.
class cPortraitComment final : public cNpcComment {
public:
    explicit cPortraitComment(cCharacter* portrait = nullptr) : m_portrait(portrait) {}
    void SetPortrait(cCharacter* portrait) { m_portrait = portrait; }
    void Say(std::u16string_view text) override;
    bool IsTalkBarShown() const override;

private:
    cCharacter* m_portrait = nullptr;
};

// Says `text`, or empties the bubble while the talk bar is up.
inline void Comment(cNpcComment* comment, std::u16string_view text)
{
    if (comment != nullptr) {
        comment->Say(comment->IsTalkBarShown() ? std::u16string_view() : text);
    }
}

} // namespace Lumra
