#pragma once

#include "platform/Input.h"

namespace Lumra {

// Devices without a device: nothing is ever down. Poll answers false, as a
// keyboard or mouse that could not be set up does.
class cNullKeyboard : public cKeyboard {
public:
    bool Init() override { return true; }
    bool Acquire() override { return true; }
    bool Poll() override { return false; }
    bool IsKeyState(int, int state) const override { return state == kEdgeUp; }
    bool HasNoBufferedInput() const override { return true; }
};

class cNullMouse : public cMouse {
public:
    bool Init() override { return true; }
    bool Acquire() override { return true; }
    bool Poll() override { return false; }
    int CursorX() const override { return 0; }
    int CursorY() const override { return 0; }
    int WheelTotal() const override { return 0; }
    int RelativeX() const override { return 0; }
    int RelativeY() const override { return 0; }
    int RelativeZ() const override { return 0; }
    bool IsButtonState(int, int, int state) const override { return state == kEdgeUp; }
};

} // namespace Lumra
