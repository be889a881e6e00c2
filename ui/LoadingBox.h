#pragma once

#include "ui/Button.h"
#include "ui/ProgressBox.h"
#include "ui/RiderBox.h"

#include <cstdint>

namespace Lumra {

// The progress bar's size for a control of the given size: 80 % by 20 %,
// rounded, never below one pixel.
std::uint32_t LoadingBarWidth(std::uint32_t width);
std::uint32_t LoadingBarHeight(std::uint32_t height);

// A control with a progress bar across its lower middle (a button showing
// the progress of a running job). The owner sets the value through Bar().
template <typename T> class cLoadingBox : public cRiderBox<T, cProgressBox> {
public:
    // The control alone, without its bar.
    using T::Create;

    virtual bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height, const char* fontName,
                        std::int32_t fontSize)
    {
        if (!Bar().Create(renderer, LoadingBarWidth(width), LoadingBarHeight(height), fontName, fontSize)) {
            return false;
        }
        Bar().SetBackgroundFirst(true);
        m_barMade = true;
        if (!T::Create(renderer, width, height)) {
            return false;
        }
        return SetPosition(0, 0);
    }

    bool Render() override
    {
        if (!this->IsVisible()) {
            return true;
        }
        if (!T::Render()) {
            return false;
        }
        return Bar().Render();
    }

    // The bar is drawn through its own queued pieces.
    bool Draw() override { return this->IsVisible() ? T::Draw() : true; }

    bool Release() override
    {
        const bool released = cRiderBox<T, cProgressBox>::Release();
        m_barMade = false;
        return released;
    }

    // The bar lies centred, just below the control's middle line.
    bool SetPosition(std::int32_t x, std::int32_t y) override
    {
        if (!T::SetPosition(x, y)) {
            return false;
        }
        if (!HasBar()) {
            return true;
        }
        const std::uint32_t barWidth = Bar().GetWidth(), barHeight = Bar().GetHeight();
        return Bar().SetPosition(x + std::int32_t(this->GetWidth() / 2) - std::int32_t(barWidth / 2),
                                 y + std::int32_t(this->GetHeight() / 2) + std::int32_t(barHeight) -
                                     std::int32_t(barHeight / 2));
    }

    // Loading the control's image resizes it too; the bar follows and stays
    // centred.
    bool SetSize(std::uint32_t width, std::uint32_t height) override
    {
        if (!T::SetSize(width, height)) {
            return false;
        }
        if (!HasBar()) {
            return true;
        }
        return Bar().SetSize(LoadingBarWidth(width), LoadingBarHeight(height)) && Replace();
    }

    bool SetScale(float sx, float sy) override
    {
        if (!T::SetScale(sx, sy)) {
            return false;
        }
        if (!HasBar()) {
            return true;
        }
        return Bar().SetScale(sx, sy) && Replace();
    }

    bool SetVisible(bool show) override
    {
        T::SetVisible(show);
        return Bar().SetVisible(show);
    }

    bool SetEnable(bool enable) override
    {
        const bool ok = T::SetEnable(enable);
        return Bar().SetEnable(enable) && ok;
    }

    void SetDepth(std::int32_t depth) override
    {
        T::SetDepth(depth);
        Bar().SetDepth(depth);
    }

    cProgressBox& Bar() { return this->m_rider; }
    const cProgressBox& Bar() const { return this->m_rider; }

protected:
    bool HasBar() const { return m_barMade; }
    bool Replace() { return SetPosition(this->GetX(), this->GetY()); }

    bool m_barMade = false;
};

extern template class cLoadingBox<cButton>;

} // namespace Lumra
