#include "platform/WindowFit.h"

#include "platform/SmallestWindow.h"

#include <algorithm>

namespace Lumra {

ScreenRect FitWindow(int width, int height, ScreenRect usable, WindowFrame frame)
{
    const int roomWidth = usable.width - frame.left - frame.right;
    const int roomHeight = usable.height - frame.top - frame.bottom;
    ScreenRect place;
    place.width = std::max(std::min(width, roomWidth), static_cast<int>(kSmallestWindowWidth));
    place.height = std::max(std::min(height, roomHeight), static_cast<int>(kSmallestWindowHeight));
    // A window larger than the room starts at its top left, title bar showing.
    place.x = usable.x + frame.left + std::max(0, (roomWidth - place.width) / 2);
    place.y = usable.y + frame.top + std::max(0, (roomHeight - place.height) / 2);
    return place;
}

} // namespace Lumra
