#pragma once

#include "ui/ProgressBox.h"
#include "ui/StaticText.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// A quest line: a static text with a mark and progress bars stacked below
// its text, one per counted objective.
class cStaticTextWithProgress : public cStaticText {
public:
    ~cStaticTextWithProgress() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Release() override;
    bool Draw() override;
    bool SetPosition(std::int32_t x, std::int32_t y) override;
    // The box's own size plus, for each bar, its widest (tallest) piece.
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;

    bool LoadMark();
    // A new bar of the given width under the others, its label outlined.
    bool AddProgressBar(std::uint32_t width, const std::string& fontName, std::uint32_t labelOutlineColor);
    bool SetProgress(std::size_t index, float fraction);
    bool SetProgressText(std::size_t index, std::u16string_view text, std::uint32_t argb);

    std::size_t GetProgressBarCount() const { return m_bars.size(); }
    cProgressBox* GetProgressBar(std::size_t index) const
    {
        return index < m_bars.size() ? m_bars[index].get() : nullptr;
    }
    cImageBox& Mark() { return m_mark; }

private:
    std::vector<std::unique_ptr<cProgressBox>> m_bars;
    cImageBox m_mark;
};

} // namespace Lumra
