#pragma once

#include <cstdint>

namespace Lumra {

// The text ids the pet menu shows, with its breeding, injection and hatching
// modes: one list, as the modes share their buttons and refusals.
namespace PetMenuText {
enum : std::uint32_t {
    kNotEnoughGold = 3,
    kNameTaken = 53,
    kEmptyName = 54,
    kEggKeeper = 55,
    kBack = 86,
    kCancel = 98,
    kFarewell = 138,
    kBreeding = 139,
    kConfirm = 140,
    kChoose = 141,
    kHatchTitle = 142,
    kInjectTitle = 143,
    kMate = 144,
    kLastMating = 145,
    kBreedQuestion = 146,
    kNoMatings = 147,
    kNoDonor = 148,
    kNoPartner = 148,
    kBadPair = 149,
    kOtherSpecies = 150,
    kStillEgg = 151,
    kNotEnoughCash = 152,
    kNoRoom = 153,
    kInject = 154,
    kInjectQuestion = 155,
    kNothingToGive = 156,
    kNoCandidates = 157,
    kNothingChanges = 158,
    kHabitatFull = 159,
    kCannotMate = 160,
    kLastDragon = 161,
    kAssistantTooYoung = 162,
    kTook = 163,
    kDidNotTake = 164,
    kNameHint = 190,
    kNameTooLong = 1531,
    kFarewellQuestion = 1532,
    kGoldPrice = 1563,
    kCashPrice = 1564,
    kNameLabel = 1674,
    kPickFirst = 1747,
    kSpecialMate = 2333,
    kHatch = 15104,
};
} // namespace PetMenuText

} // namespace Lumra
