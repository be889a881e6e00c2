#pragma once

#include <cstdint>
#include <span>

namespace Lumra {

// One button a screen puts on the main button bar: its picture, the
// text-table caption the game writes on it and the sound of its click.
struct BarButton {
    std::int32_t group;
    std::int32_t key;
    const char16_t* image;
    std::uint32_t label;
    const char16_t* sound;
    // Long captions: Japanese letters are drawn narrower there.
    bool narrowInJapanese = false;
};

// The main bar holds only these buttons (64 x 64, the interface font at the
// language's size, black shadow, caption at (0.5, 0.794)) and takes input
// and is drawn; false without the bar or when a button does not go on.
bool ShowBarButtons(std::span<const BarButton> buttons);

} // namespace Lumra
