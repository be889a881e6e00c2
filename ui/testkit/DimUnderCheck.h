#pragma once

// What every screenshot asks of a dim layer (a see-through black box over
// much of the screen, under a window, notice, question or popup):
// everything under it is dimmed. A pixel it lies over that nothing drawn
// after it covers must differ from the same frame drawn without the dims.

#include "ui/testkit/TextOverPictureCheck.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// Under a dim, more pixels than this keeping their colour are a fault.
inline constexpr std::size_t kDimKeptMark = 16;

// Whether the box is a dim layer.
bool IsDimLayer(const ShotBox& box, std::uint32_t width, std::uint32_t height);

// One line per dim with pixels under it left bright; `shot` and `undimmed`
// (the same frame drawn with every dim layer see-through) are `width` x
// `height` ARGB pixels, row 0 on top.
std::vector<std::string> CheckDims(const std::vector<ShotBox>& boxes, const std::vector<std::uint32_t>& shot,
                                   const std::vector<std::uint32_t>& undimmed, const DrawBoxAlone& drawAlone,
                                   std::uint32_t width, std::uint32_t height);

} // namespace Lumra::TestKit
