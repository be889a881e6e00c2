#pragma once

#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/StaticText.h"
#include "ui/UIManager.h"

#include "framework/SingleTone.h"

#include <cstdint>

namespace Lumra {

// Any control of the box chain with one icon image box that moves with it,
// at an offset from the control's corner.
template <typename T> class cIconButton : public T {
public:
    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override
    {
        if (!T::Create(renderer, width, height) || !m_icon.Create(renderer, 1, 1)) {
            return false;
        }
        return SetPosition(0, 0);
    }

    bool ProcessInput(const UIInputEvent* events, int count) override
    {
        if (!this->IsEnable()) {
            return true;
        }
        if (!T::ProcessInput(events, count)) {
            return false;
        }
        return m_icon.ProcessInput(events, count);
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
            return m_icon.Render();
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
        return m_icon.Draw();
    }

    bool Release() override
    {
        const bool released = T::Release();
        return m_icon.Release() && released;
    }

    bool SetPosition(std::int32_t x, std::int32_t y) override
    {
        if (!T::SetPosition(x, y)) {
            return false;
        }
        return m_icon.SetPosition(x + m_iconOffsetX, y + m_iconOffsetY);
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
        return m_icon.SetLayer(layerId, image, true, 0, offsetX, offsetY, color, 0);
    }

    cImageBox& Icon() { return m_icon; }
    const cImageBox& Icon() const { return m_icon; }
    std::int32_t GetIconOffsetX() const { return m_iconOffsetX; }
    std::int32_t GetIconOffsetY() const { return m_iconOffsetY; }

protected:
    cImageBox m_icon;
    std::int32_t m_iconOffsetX = 0, m_iconOffsetY = 0;
};

extern template class cIconButton<cButton>;
extern template class cIconButton<cStaticText>;
extern template class cIconButton<cRadioBox>;

} // namespace Lumra
