#pragma once

#include <cstdint>

namespace Lumra {

// One UI input event: a mouse state code at a logical position.
struct UIInputEvent {
    std::int32_t code = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Wheel notches turned in this frame, positive away from the user.
    std::int32_t wheel = 0;
    // When the button message that set the code happened, on the game clock
    // (0: not known); a press held back a frame keeps its own time.
    std::uint32_t time = 0;
};

// Mouse button state codes; one code a frame (a second button message waits
// for the next frame, so no press or release is lost).
enum eMouseState : std::int32_t {
    kMouseNoMessage = 0, // no button message yet
    kMouseLeftPressed = 1,
    kMouseRightPressed = 2,
    kMouseMiddlePressed = 4,
    kMouseLeftReleased = 8,
    kMouseRightReleased = 16,
    kMouseMiddleReleased = 32,
    kMouseLeftHeld = 64,
    kMouseRightHeld = 128,
    kMouseMiddleHeld = 256,
    kMouseWheel = 768,
    kMouseNone = 0x10000000,
};

// Edge state of a key or mouse button between two polls.
enum eEdgeState : std::int32_t { kEdgeUp = 0, kEdgePressed = 1, kEdgeReleased = 2, kEdgeHeld = 3 };

// The state a new frame starts from: a press becomes held, a release none;
// every other code stays.
std::int32_t AdvanceMouseState(std::int32_t code);

eEdgeState EdgeOf(bool wasDown, bool isDown);

// Client-area position to logical position: (client + offset) * scale,
// rounded half up.
std::int32_t ToLogical(std::int32_t client, std::int32_t offset, float scale);

} // namespace Lumra
