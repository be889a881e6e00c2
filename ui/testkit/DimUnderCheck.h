#pragma once

// What every screenshot asks of a dim layer (a see-through black box over
// much of the screen, under a window, notice, question or popup):
// everything under it is dimmed. A pixel it lies over must differ from the
// same frame drawn without the dims, unless what is drawn over it is the
// dim's own window: a box queued after it for its part of the frame (or for
// the part of a dim drawn over it since), a modal box's, or one queued to
// stand above every dim. Another part's box drawn over the dim (the button
// bar, the menu bar) is named where it stands bright.

#include "ui/testkit/TextOverPictureCheck.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// Under a dim, more pixels than this keeping their colour are a fault.
inline constexpr std::size_t kDimKeptMark = 16;

// Whether the box is a dim layer.
bool IsDimLayer(const ShotBox& box, std::uint32_t width, std::uint32_t height);

// One line per dim with pixels under it left bright, and one per box of
// another part drawn bright over it; `shot` and `undimmed`
// (the same frame drawn with every dim layer see-through) are `width` x
// `height` ARGB pixels, row 0 on top.
std::vector<std::string> CheckDims(const std::vector<ShotBox>& boxes, const std::vector<std::uint32_t>& shot,
                                   const std::vector<std::uint32_t>& undimmed, const DrawBoxAlone& drawAlone,
                                   std::uint32_t width, std::uint32_t height);

} // namespace Lumra::TestKit
