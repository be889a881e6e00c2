#pragma once

#include "ui/StaticText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Lumra {

class cRenderer;

// The one-line notice an empty list shows ("No mail yet"): light text edged in
// dark (dark text edged in cream on a light page), centred in a strip
// kEmptyNoticeHeight high and `width` wide, stepped down until it fits.
constexpr std::int32_t kEmptyNoticeHeight = 32;
constexpr std::int32_t kEmptyNoticeFontSize = 18;

// Null when the text is empty or the box cannot be made.
std::unique_ptr<cStaticText> MakeEmptyNotice(cRenderer* renderer, const std::string& font, std::int32_t width,
                                             std::u16string_view text, bool lightPage = false);

} // namespace Lumra
