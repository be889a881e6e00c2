#pragma once

#include "ui/Button.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Lumra {

class cResizingBox;

// A button that can carry a small balloon with a short text (a count of new
// things): a resizing frame sized to its text, centred on the button's
// corner plus an offset. The balloon is hidden while its text is empty.
class cAlarmButton : public cButton {
public:
    cAlarmButton();
    ~cAlarmButton() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool SetPosition(std::int32_t x, std::int32_t y) override;
    bool SetEnable(bool enabled) override;
    bool HitTest(std::int32_t x, std::int32_t y) const override;
    // The balloon rides at the button's depth: a button lifted over a dim
    // keeps its count over it.
    void SetDepth(std::int32_t depth) override;

    // The balloon from a resizing-frame layout at width x height, its text
    // in the font; hidden until it gets a text. False before Create.
    virtual bool CreateAlarm(const char16_t* layoutFile, std::int32_t width, std::int32_t height,
                             const std::string& fontName, std::int32_t fontSize);
    // Sizes the balloon to the text plus its borders and centres the text;
    // an empty text hides the balloon. False without balloon or text.
    virtual bool SetAlarmText(const char16_t* text, std::uint32_t argb);
    virtual bool ResizeAlarm(std::int32_t width, std::int32_t height);

    void SetAlarmTextStyle(std::int32_t style, std::uint32_t effectArgb);
    void SetAlarmOffset(std::int32_t x, std::int32_t y);

    cResizingBox* GetAlarm() const { return m_alarm.get(); }
    std::int32_t GetAlarmOffsetX() const { return m_alarmOffsetX; }
    std::int32_t GetAlarmOffsetY() const { return m_alarmOffsetY; }

private:
    // The balloon follows the button wherever it is placed.
    void PlaceAlarm();

    std::unique_ptr<cResizingBox> m_alarm;
    std::int32_t m_alarmOffsetX = 0, m_alarmOffsetY = 0;
};

} // namespace Lumra
