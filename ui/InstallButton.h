#pragma once

#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/ProgressBox.h"
#include "ui/StaticText.h"

#include <cstdint>

namespace Lumra {

// A row-like button: a background frame (which gives the row's position),
// an icon on it, a label right of the icon with a thin progress bar under
// it, and the clickable face right of the label. GetX and GetY answer the
// frame's position, GetWidth and GetHeight the whole row's.
class cInstallButton : public cButton {
public:
    cInstallButton();
    ~cInstallButton() override;

    bool Create(cRenderer* renderer, std::uint32_t frameWidth, std::uint32_t frameHeight) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool SetPosition(std::int32_t x, std::int32_t y) override;
    bool SetScale(float sx, float sy) override;
    bool SetSize(std::uint32_t width, std::uint32_t height) override;
    std::int32_t GetX() const override { return m_frame.GetX(); }
    std::int32_t GetY() const override { return m_frame.GetY(); }
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;
    bool SetPositionF(float x, float y) override;
    float GetXf() const override { return m_frame.GetXf(); }
    float GetYf() const override { return m_frame.GetYf(); }
    float GetWidthF() const override;
    float GetHeightF() const override;
    bool SetColor(std::uint32_t argb) override;
    void SetDepth(std::int32_t depth) override;
    bool UpdatePressOffset(std::int32_t frame) override;

    // Places the parts from the frame's position and the offsets.
    bool UpdateLayout();
    // Fits the bar to the label's width again; owners call it after
    // resizing the label.
    bool ResizeProgressBar();

    cImageBox& Icon() { return m_icon; }
    cImageBox& Frame() { return m_frame; }
    cStaticText& Label() { return m_label; }
    cProgressBox& ProgressBar() { return m_progress; }
    // The face's own place and size, whatever the row answers.
    std::int32_t GetFaceX() const { return m_x; }
    std::int32_t GetFaceY() const { return m_y; }
    std::uint32_t GetFaceWidth() const { return m_width; }
    std::uint32_t GetFaceHeight() const { return m_height; }

    // Owners set these, then call UpdateLayout (or SetPosition).
    // The icon's offset from the frame.
    void SetIconOffset(std::int32_t x, std::int32_t y)
    {
        m_iconOffsetX = x;
        m_iconOffsetY = y;
    }
    std::int32_t GetIconOffsetX() const { return m_iconOffsetX; }
    std::int32_t GetIconOffsetY() const { return m_iconOffsetY; }
    // The face's offset from the label's right edge and the frame's top.
    void SetFaceOffset(std::int32_t x, std::int32_t y)
    {
        m_faceOffsetX = x;
        m_faceOffsetY = y;
    }
    std::int32_t GetFaceOffsetX() const { return m_faceOffsetX; }
    std::int32_t GetFaceOffsetY() const { return m_faceOffsetY; }
    // Without its face the row is a picture with a label.
    void SetFaceDrawn(bool drawn) { m_drawFace = drawn; }
    bool IsFaceDrawn() const { return m_drawFace; }
    void SetLabelOverFrame(bool over) { m_labelOverFrame = over; }
    bool IsLabelOverFrame() const { return m_labelOverFrame; }

private:
    // The face's own position, bypassing the row's SetPosition.
    void PlaceFace(std::int32_t x, std::int32_t y) { cButton::SetPosition(x, y); }

    cImageBox m_icon;
    cImageBox m_frame;
    cStaticText m_label;
    cProgressBox m_progress;
    std::int32_t m_iconOffsetX = 0, m_iconOffsetY = 0;
    std::int32_t m_faceOffsetX = 0, m_faceOffsetY = 0;
    bool m_drawFace = true;
    bool m_labelOverFrame = false;
};

} // namespace Lumra
