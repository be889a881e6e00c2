#pragma once

#include <cstdint>

namespace Lumra {

// A pet type's element (PetInfo::attribute).
enum ePetAttribute : std::int32_t { kAttributeWater = 1, kAttributeRock = 2, kAttributeFire = 3 };

} // namespace Lumra
