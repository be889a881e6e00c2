#pragma once

#include "client/core/ScreenKit.h"
#include "platform/InputEvents.h"

#include <memory>

namespace Lumra {

// The input events the state manager gathered for this frame.
struct FrameInput {
    const UIInputEvent* events = nullptr;
    int count = 0;
};

inline FrameInput ThisFrameInput()
{
    return {Manager().FrameEvents(), Manager().FrameEventCount()};
}

// Each control takes the frame's events in turn; false at the first that fails.
template <typename... Controls> bool FeedInput(const FrameInput& input, Controls&... controls)
{
    return (controls.ProcessInput(input.events, input.count) && ...);
}

// Every control of each range in turn (held by value or by pointer).
template <typename... Ranges> bool FeedEach(const FrameInput& input, Ranges&... ranges)
{
    const auto feedRange = [&input](auto& range) {
        for (auto& control : range) {
            if constexpr (requires { control->ProcessInput(input.events, input.count); }) {
                if (!control->ProcessInput(input.events, input.count)) {
                    return false;
                }
            } else if (!control.ProcessInput(input.events, input.count)) {
                return false;
            }
        }
        return true;
    };
    return (feedRange(ranges) && ...);
}

// The main button bar shown and taking input, or hidden and idle.
inline void ShowButtonBar(bool show)
{
    Manager().SetButtonBarInput(show);
    Manager().SetButtonBarVisible(show);
}

} // namespace Lumra
