#include "ui/ScreenBox.h"

namespace Lumra {

LogicalSize& LogicalScreenSize()
{
    static LogicalSize size;
    return size;
}

bool cScreenBox::Create(cRenderHook* renderer, std::uint32_t width, std::uint32_t height)
{
    m_renderer = renderer;
    m_width = width;
    m_height = height;
    m_drawWidth = width;
    m_drawHeight = height;
    return width > 0 && height > 0;
}

void cScreenBox::ProcessInput(const UIInputEvent* events, int count)
{
    m_input.clear();
    if (events == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        m_input.push_back(events[i]);
    }
}

bool cScreenBox::Render()
{
    return m_renderer != nullptr;
}

} // namespace Lumra
