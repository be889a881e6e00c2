#pragma once

#include "client/core/GameStateManager.h"
#include "client/core/ScreenKit.h"
#include "platform/Input.h"
#include "platform/KeyCodes.h"
#include "ui/EditControl.h"

#include <initializer_list>

namespace Lumra {

// Keys of a screen's text fields, read after the fields took the frame's
// input: Enter submits what the screen's OK or search button would, Tab moves
// the focus to the next field, Shift+Tab back.

// Enter went down this frame while `field` is shown and takes input.
inline bool EnterIn(const cEditControl& field)
{
    const cGameStateManager* manager = &Manager();
    return field.IsVisible() && field.IsEnable() && manager != nullptr && manager->IsEnterPressed();
}

// On Tab the focus moves from the focused field to the next shown one, round
// the end (backwards with Shift); with none focused the first (or last) takes
// it. True when the focus moved.
inline bool TabBetween(std::initializer_list<cEditControl*> fields)
{
    const cGameStateManager* manager = &Manager();
    const cKeyboard* keys = manager != nullptr ? manager->Keyboard() : nullptr;
    if (keys == nullptr || !keys->IsKeyState(kKeyTab, kEdgePressed) || fields.size() == 0) {
        return false;
    }
    const auto down = [keys](int key) {
        return keys->IsKeyState(key, kEdgePressed) || keys->IsKeyState(key, kEdgeHeld);
    };
    const bool back = down(kKeyLShift) || down(kKeyRShift);
    const int n = static_cast<int>(fields.size());
    const auto at = [&fields](int i) { return *(fields.begin() + i); };
    int focused = -1;
    for (int i = 0; i < n; ++i) {
        if (at(i)->IsSelected()) {
            focused = i;
        }
    }
    const int step = back ? n - 1 : 1;
    int i = focused >= 0 ? focused : (back ? 0 : n - 1);
    for (int tries = 0; tries < n; ++tries) {
        i = (i + step) % n;
        cEditControl* next = at(i);
        if (!next->IsVisible() || !next->IsEnable()) {
            continue;
        }
        if (i == focused) {
            return false;
        }
        for (cEditControl* field : fields) {
            if (field != next && field->IsSelected()) {
                field->Select(false);
            }
        }
        next->Select(true);
        return true;
    }
    return false;
}

} // namespace Lumra
