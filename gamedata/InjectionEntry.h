#pragma once

#include <cstdint>

namespace Lumra {

// One entry of a species' DNA injection list (the pet table's injection column).
struct InjectionEntry {
    std::uint16_t injection_id = 0; // the donor's pet type this entry applies to
    std::int16_t donor_chromosome = 0;
    std::uint16_t donor_locus = 0;
    std::int16_t target_chromosome = 0;
    std::uint16_t target_locus = 0;
    std::int16_t cleared_chromosome = 0;
    std::uint16_t cleared_locus = 0;
    std::int16_t success_percent = 0;
    std::int32_t gold_cost = 0;

    bool operator==(const InjectionEntry&) const = default;
};

} // namespace Lumra
