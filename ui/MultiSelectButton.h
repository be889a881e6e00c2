#pragma once

#include "ui/Button.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// A button carrying small sub-buttons at fixed offsets from it. The
// sub-buttons take the input first; while any of them is pressed, held or
// clicked the button itself ignores the frame.
class cMultiSelectButton : public cButton {
public:
    struct SubButton {
        std::int32_t offsetX = 0, offsetY = 0;
        std::unique_ptr<cButton> button;
    };

    cMultiSelectButton();
    ~cMultiSelectButton() override;

    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool Draw() override;
    bool SetPosition(std::int32_t x, std::int32_t y) override;
    bool SetEnable(bool enabled) override;
    bool SetImageFile(std::int32_t index, std::u16string_view path) override;

    // The label's texts, never raw; measured without a wrap width.
    virtual bool DrawLabelText(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb,
                               bool replace);
    virtual bool DrawLabelTextA(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t argb,
                                bool replace);
    virtual std::int32_t MeasureLabelTextA(std::string_view text);
    virtual std::int32_t MeasureLabelText(std::u16string_view text);

    // A new 1 x 1 sub-button at offset (0, 0); its index goes to `index`.
    bool AddSubButton(std::int32_t* index);
    bool SetSubButtonImage(std::int32_t index, std::u16string_view file);
    bool SetSubButtonOffset(std::int32_t index, std::int32_t x, std::int32_t y);
    bool SetSubButtonFont(std::int32_t index, const std::string& fontName);
    bool SetSubButtonText(std::int32_t index, std::int32_t x, std::int32_t y, std::u16string_view text,
                          std::uint32_t argb);
    // 0 for a sub-button that does not exist.
    std::uint32_t GetSubButtonWidth(std::int32_t index) const;
    std::uint32_t GetSubButtonHeight(std::int32_t index) const;
    std::int32_t MeasureSubButtonText(std::int32_t index, std::u16string_view text);
    std::int32_t GetSubButtonLineHeight(std::int32_t index);

    cButton* GetSubButton(std::int32_t index) const;
    std::size_t GetSubButtonCount() const { return m_subButtons.size(); }

private:
    std::vector<SubButton> m_subButtons;
};

} // namespace Lumra
