#pragma once

#include "client/town/KeeperShop.h"
#include "gamedata/messages/ItemMakingMessages.h"

#include <cstdint>

namespace Lumra {

class cGameStateFactory;

// The beauty parlor (state 17): the stylist beside the dimmed town, her menu
// on the main button bar leading to the assistant's looks (hairstyle, hair
// dye, costume dye) and to her own making of dyes and costumes, with the
// count of finished orders on the making button. It sends no request of its
// own and plays the first tutorial when an event asks for it.
class cBeautyParlor final : public cKeeperShop {
public:
    enum eMode : std::int32_t { kModeMenu = 0, kModeMaking = 2 };
    static constexpr std::uint32_t kNpc = 6;
    static constexpr std::uint32_t kMakingKind = kMakingLooks;
    static constexpr std::int32_t kMenuGroup = 1;
    enum eKey : std::int32_t { kKeyHairstyle = 0, kKeyHairDye = 1, kKeyMaking = 2, kKeyCostumeDye = 3, kKeyExit = 4 };
    static constexpr std::int32_t kTutorial = 1;
    // The stylist's lines: on the menu, when ordering.
    static constexpr std::uint32_t kTextMenu = 76, kTextMaking = 78;

    cBeautyParlor();
};

void RegisterBeautyParlor(cGameStateFactory& factory);

} // namespace Lumra
