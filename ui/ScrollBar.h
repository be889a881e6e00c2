#pragma once

#include "ui/ImageBox.h"
#include "ui/UIManager.h"

#include <cstdint>

namespace Lumra {

// Touch-style scrolling: an invisible box that turns drags inside it into a
// scroll offset, pulls up to 80 pixels past either end with growing
// resistance, springs back, and glides after a quick flick. Two thin thumbs
// fade in while the user scrolls.
class cScrollBar : public cImageBox {
public:
    ~cScrollBar() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool Draw() override;
    bool SetPosition(std::int32_t x, std::int32_t y) override;
    bool SetSize(std::uint32_t width, std::uint32_t height) override;
    bool SetPositionF(float x, float y) override;

    virtual void ResetScroll();
    virtual void UpdateThumb();
    // Wheel notches away from the user bring the start of the contents
    // nearer; the offset stays inside the contents.
    void ScrollByWheel(std::int32_t notches);

    std::int32_t GetOffsetX() const { return m_offsetX; }
    std::int32_t GetOffsetY() const { return m_offsetY; }
    bool IsScrollDragging() const { return m_scrollDragging; }
    bool IsPressed() const { return m_pressed; }
    bool IsBouncing() const { return m_bouncing; }
    bool HasMoved() const { return m_moved; }
    bool IsGliding() const { return m_gliding; }
    float GetGlideVelocityX() const { return m_glideVelocityX; }
    float GetGlideVelocityY() const { return m_glideVelocityY; }
    std::uint8_t GetThumbAlpha() const { return m_thumbAlpha; }
    cImageBox& HorizontalThumb() { return m_horizontalThumb; }
    cImageBox& VerticalThumb() { return m_verticalThumb; }

    // Set by the owner: where the contents start and how large they are.
    void SetContent(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    {
        m_contentX = x;
        m_contentY = y;
        m_contentWidth = width;
        m_contentHeight = height;
    }
    std::int32_t GetContentX() const { return m_contentX; }
    std::int32_t GetContentY() const { return m_contentY; }
    std::int32_t GetContentWidth() const { return m_contentWidth; }
    std::int32_t GetContentHeight() const { return m_contentHeight; }
    // The axes a drag scrolls along.
    void SetHorizontalEnabled(bool on) { m_horizontalEnabled = on; }
    void SetVerticalEnabled(bool on) { m_verticalEnabled = on; }
    bool IsHorizontalEnabled() const { return m_horizontalEnabled; }
    bool IsVerticalEnabled() const { return m_verticalEnabled; }
    // How far a press may move along each axis and still be a tap.
    void SetTapThreshold(std::int32_t x, std::int32_t y)
    {
        m_tapThresholdX = x;
        m_tapThresholdY = y;
    }
    std::int32_t GetTapThresholdX() const { return m_tapThresholdX; }
    std::int32_t GetTapThresholdY() const { return m_tapThresholdY; }

private:
    void Animate();
    void FadeThumbs();
    // How far the offset may go towards the end; never negative, so contents
    // smaller than the view rest at 0.
    std::int32_t RangeX() const;
    std::int32_t RangeY() const;

    std::int32_t m_contentX = 0, m_contentY = 0;
    std::int32_t m_contentWidth = 0, m_contentHeight = 0;
    bool m_horizontalEnabled = true, m_verticalEnabled = true;
    std::int32_t m_tapThresholdX = 10, m_tapThresholdY = 10;
    std::int32_t m_offsetX = 0, m_offsetY = 0;
    std::int32_t m_releaseDeltaX = 0, m_releaseDeltaY = 0;
    InputEvent m_lastEvent;
    InputEvent m_pressEvent;
    std::uint32_t m_animationStart = 0;
    float m_glideVelocityX = 0.0f, m_glideVelocityY = 0.0f;
    float m_initialVelocityX = 0.0f, m_initialVelocityY = 0.0f;
    float m_startOffsetX = 0.0f, m_startOffsetY = 0.0f;
    cImageBox m_horizontalThumb;
    cImageBox m_verticalThumb;
    std::uint32_t m_pressTime = 0;
    bool m_scrollDragging = true;
    bool m_pressed = false;
    std::uint8_t m_thumbAlpha = 0;
    bool m_bouncing = false;
    bool m_moved = false;
    bool m_gliding = false;
};

} // namespace Lumra
