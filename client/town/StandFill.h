#pragma once

#include <cstdint>

namespace Lumra {

class cDisplayStand;
class cPlayer;

// The player model's shop lists shown on an item stand; it acts for the
// player model, whose library lies below the stands'.

// Shop kind 1, 2 or 4: its goods in order, a page of columns x rows at a
// time, at most five pages (count 1, undyed, the page and the place on it).
bool FillShopStand(const cPlayer& player, std::uint32_t kind, cDisplayStand& stand);

} // namespace Lumra
