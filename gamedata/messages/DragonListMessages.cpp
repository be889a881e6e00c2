/*
 * Copies 16 name units as they stand, so dragon.name must hold at least that many.
 */
#include "gamedata/messages/DragonListMessages.h"

#include <algorithm>

namespace Lumra::Msg {

GetPlayerDragonListAns::NameField DragonNameField(const DragonInfo& dragon)
{
    GetPlayerDragonListAns::NameField field{};
    std::copy_n(dragon.name, field.size(), field.begin());
    return field;
}

} // namespace Lumra::Msg
