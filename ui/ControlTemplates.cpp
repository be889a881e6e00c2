/*
 * Instantiates the control templates for the types listed and sizes the loading bar, never below
 * one pixel.
 */
#include "ui/IconButton.h"
#include "ui/LoadingBox.h"

#include <algorithm>

namespace Lumra {

template class cIconButton<cButton>;
template class cIconButton<cStaticText>;
template class cIconButton<cRadioBox>;
template class cLoadingBox<cButton>;

std::uint32_t LoadingBarWidth(std::uint32_t width)
{
    // 101 gives 80.8 + 0.5, cut to 81.
    return std::max(1u, std::uint32_t(double(width) * 0.8 + 0.5));
}

std::uint32_t LoadingBarHeight(std::uint32_t height)
{
    return std::max(1u, std::uint32_t(double(height) * 0.2 + 0.5));
}

} // namespace Lumra
