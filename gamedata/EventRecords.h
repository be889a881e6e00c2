#pragma once

#include <cstdint>
#include <string>

namespace Lumra {

// One running scripted event of a character as the server keeps it.
struct CurrentEventState {
    std::uint32_t event_id = 0;
    std::uint32_t event_pc = 0;     // script row the event has reached
    std::uint32_t condition_pc = 0; // script row of the current waiting condition
    std::uint32_t value = 0;        // progress of that condition
    // Game clock at which the current timed condition began; the clock at
    // reading time when no timed condition was set.
    std::uint32_t condition_clock = 0;

    bool operator==(const CurrentEventState&) const = default;
};

// One event a town character offers, as the talk list shows it.
struct TalkEventEntry {
    std::uint32_t event_id = 0;
    std::uint32_t event_pc = 0;     // stored, rows counted from 1
    std::uint32_t condition_pc = 0; // stored, rows counted from 1
    std::u16string name;            // text id of the event's name

    bool operator==(const TalkEventEntry&) const = default;
};

} // namespace Lumra
