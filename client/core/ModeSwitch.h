#pragma once

#include <cstddef>
#include <cstdint>

namespace Lumra {

// One mode of a dialog's mode machine and what entering it does (null:
// nothing to do on entering it).
template <typename Owner> struct ModeEntry {
    std::int32_t mode;
    bool (Owner::*enter)();
};

// The step every mode machine takes: runs the entry of `mode` and, when it
// succeeds, makes `mode` the current one. A failed entry, or a mode the
// table does not list, keeps the mode as it was.
template <typename Owner, std::size_t N>
bool SwitchMode(Owner& owner, const ModeEntry<Owner> (&modes)[N], std::int32_t mode, std::int32_t& current)
{
    for (const ModeEntry<Owner>& entry : modes) {
        if (entry.mode != mode) {
            continue;
        }
        if (entry.enter != nullptr && !(owner.*entry.enter)()) {
            return false;
        }
        current = mode;
        return true;
    }
    return false;
}

} // namespace Lumra
