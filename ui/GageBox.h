#pragma once

#include "ui/ProgressBox.h"

#include <cstdint>
#include <string_view>

namespace Lumra {

// A progress bar whose changes are animated once `animate` is on: a growing
// value creeps the fill up under an overlay already showing the target; a
// shrinking one drops the fill at once while an overlay shrinks from the old
// value down to the new.
class cGageBox : public cProgressBox {
public:
    enum eDirection : std::int32_t { kNone = 0, kIncreasing = 1, kDecreasing = 2 };

    // The base Create, then both overlays; animation is off after it.
    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height, const char* fontName,
                std::int32_t fontSize) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool SetScale(float sx, float sy) override;
    bool SetSize(std::uint32_t width, std::uint32_t height) override;
    bool SetValue(float value, bool force) override;
    bool UpdateLayout() override;
    bool SetColor(std::uint32_t argb) override;
    void SetDepth(std::int32_t depth) override;

    bool SetIncreaseImage(std::u16string_view file);
    bool SetDecreaseImage(std::u16string_view file);

    void SetAnimate(bool on) { m_animate = on; }
    bool IsAnimate() const { return m_animate; }
    bool IsAnimating() const { return m_animating; }
    std::int32_t GetDirection() const { return m_direction; }
    float GetShownValue() const { return m_shown; }
    cImageBox& IncreaseOverlay() { return m_increase; }
    cImageBox& DecreaseOverlay() { return m_decrease; }

private:
    void Step();
    bool ReapplyValue();
    bool LoadOverlay(cImageBox& overlay, std::u16string_view file);

    cImageBox m_increase;
    cImageBox m_decrease;
    std::int32_t m_direction = kNone;
    float m_shown = 0.0f;
    std::uint32_t m_lastStep = 0;
    bool m_animating = false;
    bool m_animate = false;
};

} // namespace Lumra
