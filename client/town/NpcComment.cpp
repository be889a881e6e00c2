/*
 * Passes the keeper's lines to the portrait's upper bubble; without a portrait nothing is said and
 * no talk bar counts.
 */
#include "client/town/NpcComment.h"

#include "client/social/Character.h"

namespace Lumra {

void cPortraitComment::Say(std::u16string_view text)
{
    if (m_portrait != nullptr) {
        m_portrait->UpperBubble().SetText(text);
    }
}

bool cPortraitComment::IsTalkBarShown() const
{
    return m_portrait != nullptr && m_portrait->TalkBar().IsVisible();
}

} // namespace Lumra
