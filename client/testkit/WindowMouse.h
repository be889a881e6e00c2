#pragma once

#include "platform/Window.h"

namespace Lumra {
namespace TestKit {

// A message-box host (a quest popup holder, a prompt) whose modal loop reads
// the test's window as the game's reads its own; no window, no input.
template <typename Host> class cWindowMouse : public Host {
public:
    bool GetMouseEvent(UIInputEvent* event, int* count) override
    {
        if (window == nullptr) {
            *count = 0;
            return true;
        }
        return window->GetMouseState(event, count);
    }

    cAPI* window = nullptr;
};

} // namespace TestKit
} // namespace Lumra
