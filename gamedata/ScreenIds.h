#pragma once

#include <cstdint>

namespace Lumra {

// The client's screens, as it reports them to the server (SetStateIDReq).
// 2, 3 and 7 have no screen; 26 means none.
enum : std::int32_t {
    kStateStart = 0,
    kStateLogin = 1,
    kStateAssistantMenu = 4,
    kStateTown = 5,
    kStateWeaponShop = 6,
    kStateFreeCompany = 8,
    kStateLibrary = 9,
    kStateHospital = 10,
    kStatePropertyRoom = 11,
    kStateLobby = 12,
    kStateWorldMap = 13,
    kStateDyedShop = 14,
    kStateCostumeDyeRoom = 15,
    kStateHairDyeRoom = 16,
    kStateBeautyParlor = 17,
    kStateHairstyle = 18,
    kStateJewelryHouse = 19,
    kStateEggShop = 20,
    kStateLotteryMachine = 21,
    kStatePetMenu = 22,
    kStateDeckMenu = 23,
    kStatePetBook = 24,
    kStateCredit = 25,
    kStateNone = 26,
};

} // namespace Lumra
