#include "ui/EmptyNotice.h"

#include "ui/TextFit.h"

#include <algorithm>

namespace Lumra {

std::unique_ptr<cStaticText> MakeEmptyNotice(cRenderer* renderer, const std::string& font, std::int32_t width,
                                             std::u16string_view text, bool lightPage)
{
    if (text.empty()) {
        return nullptr;
    }
    width = std::max(width, 32);
    auto notice = std::make_unique<cStaticText>();
    if (!notice->Create(renderer, std::uint32_t(width), std::uint32_t(kEmptyNoticeHeight)) ||
        !notice->LoadFont(font, kEmptyNoticeFontSize)) {
        return nullptr;
    }
    notice->SetTextOnly(true);
    // Edged all round, yet its ink reads on the page by itself: a thin edge
    // does not carry white on a tan page.
    notice->SetTextStyle(kTextOutline);
    notice->SetOutlineColor(lightPage ? 0xFFF4E9D6u : 0xFF000000u);
    notice->SetWordWrap(false);
    FitTextToPlate(*notice, text, kEmptyNoticeFontSize, width, kEmptyNoticeHeight, kMinLabelFontSize, 1);
    if (!notice->DrawTextW((width - notice->MeasureText(text)) / 2, (kEmptyNoticeHeight - notice->GetLineHeight()) / 2,
                           text, lightPage ? 0xFF3B2418u : 0xFFF4E9D6u, true, true)) {
        return nullptr;
    }
    return notice;
}

} // namespace Lumra
