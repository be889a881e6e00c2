#pragma once

#include <cstdint>

namespace Lumra {

struct ItemInfo;
struct PetInfo;

// The static-table lookups the character model needs, kept narrow so the
// game-data manager can serve them and tests can fake them.
class cGameDataLookup {
public:
    virtual ~cGameDataLookup() = default;
    // The item row; with `sell` set, gold becomes the one-item sell price and cash 0.
    virtual bool GetItemInfo(std::uint32_t itemId, ItemInfo& out, bool sell) const = 0;
    // The pet-type row.
    virtual bool GetPetInfo(std::uint16_t type, PetInfo& out) const = 0;
};

} // namespace Lumra
