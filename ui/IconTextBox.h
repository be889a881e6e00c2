#pragma once

#include "framework/Root.h"
#include "ui/ImageBox.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumra {

class cAPI;

// An icon with a text label to its right, the text vertically centred on
// the icon. It takes the frame's mouse event from the window itself.
class cIconTextBox : public cRoot {
public:
    cIconTextBox() = default;
    ~cIconTextBox() override = default;
    cIconTextBox(const cIconTextBox&) = delete;
    cIconTextBox& operator=(const cIconTextBox&) = delete;

    bool Create(cAPI* window, cRenderer* renderer, std::uint32_t labelWidth, const std::string& fontName,
                std::int32_t fontSize);
    bool ProcessInput();
    bool Render();
    bool Release();
    bool SetPosition(std::int32_t x, std::int32_t y);
    bool UpdateLayout();
    // The icon from the file (image 0); the label takes the icon's height,
    // or its text's where that is taller, its middle on the icon's.
    bool SetIconAndText(std::u16string_view iconFile, std::u16string_view text, std::uint32_t argb);
    bool SetVisible(bool show);
    bool SetEnable(bool enable);

    bool IsVisible() const { return m_visible; }
    bool IsEnable() const { return m_enabled; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    cImageBox& Icon() { return m_icon; }
    cStaticText& Label() { return m_label; }

private:
    cAPI* m_window = nullptr;
    cRenderer* m_renderer = nullptr;
    cImageBox m_icon;
    cStaticText m_label;
    std::int32_t m_x = 0, m_y = 0;
    bool m_visible = true;
    bool m_enabled = true;
};

} // namespace Lumra
