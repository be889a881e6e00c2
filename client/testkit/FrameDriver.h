#pragma once

// The mouse of a test that runs the game frame by frame: frames, a click at a
// point or on a box's middle (move, press and release over three frames),
// and where a row inside a scrolling list lies on the screen.

#include "platform/WindowEvents.h"
#include "ui/InstallButton.h"

#include <cstdint>
#include <vector>

namespace Lumra::TestKit {

// A place on the screen with a box's shape, for a row drawn inside a list's
// window: its place is the list's own plus the row's.
struct RowSpot {
    std::int32_t x = 0, y = 0;
    std::uint32_t width = 0, height = 0;
    std::int32_t GetX() const { return x; }
    std::int32_t GetY() const { return y; }
    std::uint32_t GetWidth() const { return width; }
    std::uint32_t GetHeight() const { return height; }
};

template <typename List, typename Row> RowSpot Spot(const List& list, const Row& row)
{
    return {list.GetX() + row.GetX(), list.GetY() + row.GetY(), row.GetWidth(), row.GetHeight()};
}

class cFrameDriver {
public:
    virtual ~cFrameDriver() = default;
    // One frame with the window's input.
    virtual void Frame(std::vector<WindowEvent> input, std::uint32_t ms) = 0;

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Frame({}, 20);
        }
    }
    void ClickAt(std::int32_t x, std::int32_t y)
    {
        Frame({WindowEvent::Move(x, y)}, 20);
        Frame({WindowEvent::Down(0, x, y)}, 20);
        Frame({WindowEvent::Up(0, x, y)}, 20);
    }
    template <typename Box> void Click(const Box& box)
    {
        ClickAt(box.GetX() + std::int32_t(box.GetWidth()) / 2, box.GetY() + std::int32_t(box.GetHeight()) / 2);
    }
    // A click as a hand makes it: the press, frames of 16 ms while the button
    // is held `heldMs`, then the release.
    void ClickHeldAt(std::int32_t x, std::int32_t y, std::uint32_t heldMs)
    {
        Frame({WindowEvent::Move(x, y)}, 16);
        Frame({WindowEvent::Down(0, x, y)}, 16);
        for (std::uint32_t held = 16; held < heldMs; held += 16) {
            Frame({}, 16);
        }
        Frame({WindowEvent::Up(0, x, y)}, 16);
        Frame({}, 16);
    }
    template <typename Box> void ClickHeld(const Box& box, std::uint32_t heldMs = 150)
    {
        ClickHeldAt(box.GetX() + std::int32_t(box.GetWidth()) / 2, box.GetY() + std::int32_t(box.GetHeight()) / 2,
                    heldMs);
    }
    // A press and release over two frames, the pointer arriving with the
    // press, as the roads of the screens that take it so were written.
    void PressAt(std::int32_t x, std::int32_t y)
    {
        Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)}, 20);
        Frame({WindowEvent::Up(0, x, y)}, 20);
    }
    template <typename Box> void Press(const Box& box)
    {
        PressAt(box.GetX() + std::int32_t(box.GetWidth()) / 2, box.GetY() + std::int32_t(box.GetHeight()) / 2);
    }
    // An install button's clickable face, not the whole row.
    void ClickFace(const cInstallButton& button)
    {
        ClickAt(button.GetFaceX() + std::int32_t(button.GetFaceWidth()) / 2,
                button.GetFaceY() + std::int32_t(button.GetFaceHeight()) / 2);
    }
};

} // namespace Lumra::TestKit
