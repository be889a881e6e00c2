#pragma once

#include "framework/Root.h"
#include "ui/ImageBox.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Lumra {

// A horizontal bar showing a value from 0 to 1: a fill of left cap,
// cropped middle and right cap over (or under) a background of three
// pieces, with an optional centred label, on a plate of its own if given.
class cProgressBox : public cRoot {
public:
    cProgressBox() = default;
    ~cProgressBox() override;
    cProgressBox(const cProgressBox&) = delete;
    cProgressBox& operator=(const cProgressBox&) = delete;

    // fontName null: no label.
    virtual bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height, const char* fontName,
                        std::int32_t fontSize);
    virtual bool ProcessInput(const UIInputEvent* events, int count);
    virtual bool Render();
    virtual bool Release();
    virtual bool Draw();
    virtual bool SetScale(float sx, float sy);
    virtual bool SetSize(std::uint32_t width, std::uint32_t height);
    virtual bool SetValue(float value, bool force);
    virtual bool UpdateLayout();
    virtual bool SetColor(std::uint32_t argb);
    virtual void SetDepth(std::int32_t depth);

    bool SetMainLeftImage(std::u16string_view file);
    bool SetMainMiddleImage(std::u16string_view file, std::uint32_t width);
    bool SetMainRightImage(std::u16string_view file);
    bool SetBgMiddleImage(std::u16string_view file, std::uint32_t width);
    bool SetBgLeftImage(std::u16string_view file);
    bool SetBgRightImage(std::u16string_view file);
    // A plate `width` wide drawn over the bar under the label, centred on
    // it: figures that must read over both the fill and the groove.
    bool SetLabelPlate(std::u16string_view file, std::uint32_t width);
    bool SetBarWidth(std::uint32_t total);
    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;
    bool SetVisible(bool show);
    bool SetEnable(bool enable);
    bool SetText(std::u16string_view text, std::uint32_t argb);
    bool HideBackground();
    bool DisableBackground();
    bool SetPosition(std::int32_t x, std::int32_t y)
    {
        m_x = x;
        m_y = y;
        return UpdateLayout();
    }

    float GetValue() const { return m_value; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    bool IsVisible() const { return m_visible; }
    bool IsEnable() const { return m_enabled; }
    // The main left cap has no setter: owners load its image 0 directly.
    cImageBox& MainLeft() { return m_mainLeft; }
    cImageBox& MainMiddle() { return m_mainMiddle; }
    const cImageBox& MainMiddle() const { return m_mainMiddle; }
    cImageBox& MainRight() { return m_mainRight; }
    cImageBox& BgLeft() { return m_bgLeft; }
    cImageBox& BgMiddle() { return m_bgMiddle; }
    cImageBox& BgRight() { return m_bgRight; }
    cStaticText& Label() { return m_label; }
    const cStaticText& Label() const { return m_label; }
    const cImageBox& LabelPlate() const { return m_labelPlate; }

    // The background is queued before the fill.
    void SetBackgroundFirst(bool first) { m_backgroundFirst = first; }
    bool IsBackgroundFirst() const { return m_backgroundFirst; }
    // How many pixels the label stands above the bar's middle, for a font
    // whose figures sit low in their line.
    void SetLabelRise(std::int32_t rise) { m_labelRise = rise; }

protected:
    // Loads one cap, shows it and lays the bar out again. The background's
    // caps are drawn untinted.
    bool LoadCap(cImageBox& cap, std::u16string_view file, bool untinted);

    // The pieces in the order they are queued.
    std::array<cUIBoxWithFP*, 8> DrawOrder();
    static std::uint32_t Nearest(std::uint32_t width, float value);

    cImageBox m_mainLeft, m_mainMiddle, m_mainRight;
    cImageBox m_labelPlate;
    cStaticText m_label;
    cImageBox m_bgLeft, m_bgMiddle, m_bgRight;
    float m_value = -1.0f;
    std::int32_t m_x = 0, m_y = 0;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_backgroundFirst = false;
    std::int32_t m_labelRise = 0;
};

} // namespace Lumra
