#pragma once

#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/RiderBox.h"
#include "ui/StaticText.h"
#include "ui/UIManager.h"

#include "framework/SingleTone.h"

#include <cstdint>

namespace Lumra {

// Any control of the box chain with one icon image box that moves with it,
// at an offset from the control's corner.
template <typename T> class cIconButton : public cRiderBox<T, cImageBox> {
public:
    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override
    {
        if (!T::Create(renderer, width, height) || !Icon().Create(renderer, 1, 1)) {
            return false;
        }
        return SetPosition(0, 0);
    }

    // The icon is drawn by Draw right after the control, so it is drawn once
    // whether the control is queued or drawn straight by a window. A control
    // that is not queued (alpha 0) still shows its icon.
    bool Render() override
    {
        if (!this->IsVisible()) {
            return true;
        }
        if ((this->GetColor() >> 24) == 0) {
            return Icon().Render();
        }
        cSingleTone<cUIManager>::GetInstance()->AddToQueue(this);
        return true;
    }

    bool Draw() override
    {
        if (!this->IsVisible()) {
            return true;
        }
        if (!T::Draw()) {
            return false;
        }
        return Icon().Draw();
    }

    bool SetPosition(std::int32_t x, std::int32_t y) override
    {
        if (!T::SetPosition(x, y)) {
            return false;
        }
        return Icon().SetPosition(x + m_iconOffsetX, y + m_iconOffsetY);
    }

    bool SetIconOffset(std::int32_t x, std::int32_t y)
    {
        m_iconOffsetX = x;
        m_iconOffsetY = y;
        return SetPosition(this->GetX(), this->GetY());
    }

    // One layer of the icon: the image, shown, normal blend, no parameter.
    bool SetIconLayer(std::int32_t layerId, std::int32_t image, std::int32_t offsetX, std::int32_t offsetY,
                      std::uint32_t color)
    {
        return Icon().SetLayer(layerId, image, true, 0, offsetX, offsetY, color, 0);
    }

    cImageBox& Icon() { return this->m_rider; }
    const cImageBox& Icon() const { return this->m_rider; }
    std::int32_t GetIconOffsetX() const { return m_iconOffsetX; }
    std::int32_t GetIconOffsetY() const { return m_iconOffsetY; }

protected:
    std::int32_t m_iconOffsetX = 0, m_iconOffsetY = 0;
};

extern template class cIconButton<cButton>;
extern template class cIconButton<cStaticText>;
extern template class cIconButton<cRadioBox>;

} // namespace Lumra
