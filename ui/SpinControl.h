#pragma once

#include "framework/Root.h"
#include "ui/Button.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cAPI;
class cRenderer;

// Two buttons that raise and lower a whole number, once at the press and
// then repeatedly while held down past 400 ms (faster after eight steps); a
// click is one step however long its frames take. It reads the frame's mouse event from
// the window itself.
class cSpinControl : public cRoot {
public:
    ~cSpinControl() override;

    virtual bool Create(cAPI* app, cRenderer* renderer, std::uint32_t width, std::uint32_t height);
    virtual bool ProcessInput();
    virtual bool Render();
    virtual bool Release();
    virtual bool SetPosition(std::int32_t x, std::int32_t y);
    virtual void OnValueChanged() {}
    virtual void Layout();
    virtual std::int32_t SetValue(std::int32_t value);
    virtual void SetRange(std::int32_t minimum, std::int32_t maximum);
    virtual void SetVisible(bool visible);
    virtual bool IsVisible() const { return m_visible; }
    virtual void SetEnable(bool enabled);
    virtual bool IsEnable() const { return m_enabled; }
    virtual void SetDepth(std::int32_t depth);

    cButton& IncreaseButton() { return m_increase; }
    cButton& DecreaseButton() { return m_decrease; }
    std::int32_t GetValue() const { return m_value; }
    bool IsRepeating() const { return m_repeating; }
    // Increase above decrease; otherwise side by side.
    void SetVertical(bool vertical) { m_vertical = vertical ? 1 : 0; }
    bool IsVertical() const { return m_vertical != 0; }
    void SetStep(std::int32_t step) { m_step = step; }
    std::int32_t GetStep() const { return m_step; }
    // The value changed during the last ProcessInput.
    bool IsChanged() const { return m_changed; }

protected:
    void StepValue(bool increase);

    cAPI* m_app = nullptr;
    cRenderer* m_renderer = nullptr;
    cButton m_increase;
    cButton m_decrease;
    std::int32_t m_x = 0, m_y = 0;
    std::int32_t m_value = 0;
    std::int32_t m_maximum = 0, m_minimum = 0;
    bool m_rangeSet = false;
    bool m_visible = true, m_enabled = true;
    bool m_repeating = false;
    bool m_repeatIncrease = true;
    std::int32_t m_repeatCount = 0;
    std::uint32_t m_nextRepeat = 0;
    std::int32_t m_repeatInterval = 200;
    std::int32_t m_vertical = 1;
    std::int32_t m_step = 1;
    bool m_changed = false;
};

// A spin control that shows its value, with thousands separators, in a text
// laid out with the two buttons around a centre point.
class cSpinTextBox : public cSpinControl {
public:
    ~cSpinTextBox() override;

    bool Create(cAPI* app, cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    virtual bool Create(cAPI* app, cRenderer* renderer, std::uint32_t width, std::uint32_t height,
                        const std::string& fontPath, std::int32_t fontSize, std::int32_t textX, std::int32_t textY,
                        std::uint32_t textColor);
    bool ProcessInput() override;
    bool Render() override;
    bool Release() override;
    void OnValueChanged() override;
    void Layout() override;
    std::int32_t SetValue(std::int32_t value) override;
    void SetRange(std::int32_t minimum, std::int32_t maximum) override;
    void SetVisible(bool visible) override;
    void SetEnable(bool enabled) override;
    void SetDepth(std::int32_t depth) override;
    virtual void SetThousands(bool on) { m_thousands = on; }

    cStaticText& NumberText() { return m_text; }
    // The number as last drawn.
    const std::u16string& Shown() const { return m_shown; }

    // The room between the number and the buttons.
    void SetGap(std::int32_t gap) { m_gap = gap; }
    std::int32_t GetGap() const { return m_gap; }

private:
    std::int32_t m_gap = 0;
    cStaticText m_text;
    std::int32_t m_textX = 0, m_textY = 0;
    std::uint32_t m_textColor = 0xFFFFFFFFu;
    bool m_thousands = true;
    std::u16string m_shown;
};

} // namespace Lumra
