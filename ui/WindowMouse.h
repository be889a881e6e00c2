#pragma once

#include "platform/Window.h"

namespace Lumra {

// The window's mouse this frame as one UI event; false without a window or
// when it reports none.
inline bool ReadWindowMouse(cAPI* window, UIInputEvent& event, int& count)
{
    event = UIInputEvent{};
    count = 0;
    return window != nullptr && window->GetMouseState(&event, &count);
}

} // namespace Lumra
