#pragma once

namespace Lumra {

// The control an entry of a group holds, by value or by pointer.
template <typename Entry> auto& ControlOf(Entry& entry)
{
    if constexpr (requires { *entry; }) {
        return *entry;
    } else {
        return entry;
    }
}

// Draws every control of each group in order; false at the first that fails.
template <typename... Groups> bool RenderEach(Groups&... groups)
{
    const auto renderGroup = [](auto& group) {
        for (auto& entry : group) {
            if (!ControlOf(entry).Render()) {
                return false;
            }
        }
        return true;
    };
    return (renderGroup(groups) && ...);
}

// Releases every control of each group, even after one fails; false when any did.
template <typename... Groups> bool ReleaseEach(Groups&... groups)
{
    bool ok = true;
    const auto releaseGroup = [&ok](auto& group) {
        for (auto& entry : group) {
            ok = ControlOf(entry).Release() && ok;
        }
    };
    (releaseGroup(groups), ...);
    return ok;
}

} // namespace Lumra
