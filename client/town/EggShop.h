#pragma once

#include "client/town/KeeperShop.h"

#include <cstdint>

namespace Lumra {

class cGameStateFactory;

// The egg shop (state 20): its keeper greets the player and the main button
// bar leads on to the dragon screens (pet menu, deck menu, pet book) or back.
// It has no dialog of its own and sends no request; it plays the seventh
// tutorial when a scripted event asks for it.
class cEggShop final : public cKeeperShop {
public:
    static constexpr std::uint32_t kNpc = 8;
    // The keeper's feet stand lower than in the other shops: she leans over her counter.
    static constexpr std::int32_t kKeeperBaseY = 1082;
    static constexpr std::int32_t kMenuGroup = 1;
    enum eKey : std::int32_t { kKeyPetMenu = 0, kKeyDeckMenu = 1, kKeyPetBook = 2, kKeyExit = 4 };
    static constexpr std::uint32_t kTextGreeting = 79;
    static constexpr std::int32_t kTutorial = 7;

    cEggShop();

private:
    bool Choose(const ShopAction& action) override;
};

void RegisterEggShop(cGameStateFactory& factory);

} // namespace Lumra
