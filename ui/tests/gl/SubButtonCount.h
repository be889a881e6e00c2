#pragma once

#include "ui/MultiSelectButton.h"
#include "ui/StaticText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace Lumra::TestKit {

// A count on a multi-select's small button, as the game writes its own: a
// size that fits the button, white in an `ink` outline over whatever the
// button shows, in its middle.
inline void CountOnSubButton(cMultiSelectButton& button, std::int32_t index, std::u16string_view count,
                             std::uint32_t ink)
{
    cButton* sub = button.GetSubButton(index);
    ASSERT_NE(sub, nullptr);
    sub->SetFontSize(14);
    sub->SetTextStyle(kTextOutline);
    sub->SetOutlineColor(ink);
    const std::int32_t x = (std::int32_t(sub->GetWidth()) - sub->MeasureText(count)) / 2;
    const std::int32_t y = (std::int32_t(sub->GetHeight()) - sub->GetLineHeight()) / 2;
    ASSERT_TRUE(button.SetSubButtonText(index, x, y, count, 0xFFFFFFFFu));
}

} // namespace Lumra::TestKit
