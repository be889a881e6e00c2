#pragma once

#include <cstdint>
#include <string>

namespace Lumra {

// What happened to the window between two frames, in the game's terms: the
// SDL2 back end turns its events into these, tests script them directly.
struct WindowEvent {
    enum Kind : std::uint8_t {
        kButtonDown, // button 0 left, 1 right, 2 middle, 3 fourth
        kButtonUp,
        kMouseMove,
        kWheel,   // delta: notches, positive away from the user
        kKeyDown, // key: DirectInput scan code
        kKeyUp,
        kResize, // x, y: the new client size in pixels
        kFocusLost,
        kCloseRequest,
        kText, // text: characters typed, as the system's text input composed them
    };
    Kind kind = kMouseMove;
    int button = 0;
    int key = 0;
    int delta = 0;
    // Client-area position of the cursor (every mouse event carries it).
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::u16string text;
    // When it happened on the game clock (timeGetTime); 0 when not known.
    std::uint32_t time = 0;

    static WindowEvent Down(int button, std::int32_t x, std::int32_t y)
    {
        return {kButtonDown, button, 0, 0, x, y, {}};
    }
    static WindowEvent Up(int button, std::int32_t x, std::int32_t y) { return {kButtonUp, button, 0, 0, x, y, {}}; }
    static WindowEvent Move(std::int32_t x, std::int32_t y) { return {kMouseMove, 0, 0, 0, x, y, {}}; }
    static WindowEvent Wheel(int notches, std::int32_t x, std::int32_t y) { return {kWheel, 0, 0, notches, x, y, {}}; }
    static WindowEvent KeyDown(int key) { return {kKeyDown, 0, key, 0, 0, 0, {}}; }
    static WindowEvent KeyUp(int key) { return {kKeyUp, 0, key, 0, 0, 0, {}}; }
    static WindowEvent Resize(std::int32_t w, std::int32_t h) { return {kResize, 0, 0, 0, w, h, {}}; }
    static WindowEvent FocusLost() { return {kFocusLost, 0, 0, 0, 0, 0, {}}; }
    static WindowEvent Close() { return {kCloseRequest, 0, 0, 0, 0, 0, {}}; }
    static WindowEvent Text(std::u16string typed) { return {kText, 0, 0, 0, 0, 0, std::move(typed)}; }
};

// Wheel movement of one notch as the mouse device reports it.
inline constexpr int kWheelNotch = 120;

} // namespace Lumra
