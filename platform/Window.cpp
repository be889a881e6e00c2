#include "platform/Window.h"

namespace Lumra {

bool cWindowState::GetMouseState(UIInputEvent* event, int* count) const
{
    if (event == nullptr || count == nullptr) {
        return false;
    }
    event->x = ToLogical(m_cursorX, offsetX, scale);
    event->y = ToLogical(m_cursorY, offsetY, scale);
    event->code = m_code;
    *count = 1;
    return true;
}

} // namespace Lumra
