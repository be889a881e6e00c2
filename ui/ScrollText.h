#pragma once

#include "ui/ScrollBar.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// A static text that keeps what was written into it and redraws it shifted
// by its own scroll bar, so long texts scroll by dragging.
class cScrollText : public cStaticText {
public:
    template <typename StringT> struct Line {
        std::int32_t x = 0, y = 0;
        StringT text;
        std::uint32_t colour = 0;
    };

    ~cScrollText() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Release() override;
    bool Draw() override;
    bool SetPosition(std::int32_t x, std::int32_t y) override;
    bool SetSize(std::uint32_t width, std::uint32_t height) override;
    bool SetPositionF(float x, float y) override;
    bool EraseText() override;

    // replace: forget the stored lines of this kind and scroll back to the top.
    virtual bool AddTextW(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb, bool replace);
    virtual bool AddTextA(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t argb, bool replace);
    // Draws the stored lines again at the bar's offset.
    virtual bool Redraw();

    cScrollBar& GetScrollBar() { return m_scrollBar; }
    const std::vector<Line<std::string>>& LinesA() const { return m_linesA; }
    const std::vector<Line<std::u16string>>& LinesW() const { return m_linesW; }

    // Where the last drawing put ink, as the font measured it.
    std::int32_t GetExtentLeft() const { return m_extentLeft; }
    std::int32_t GetExtentTop() const { return m_extentTop; }
    std::int32_t GetExtentRight() const { return m_extentRight; }
    std::int32_t GetExtentBottom() const { return m_extentBottom; }

private:
    void TakeExtent();
    template <typename StringT> bool RedrawLines(const std::vector<Line<StringT>>& lines, bool& replace);
    // Draws a text and keeps it as a line, after the others unless it
    // replaces them (and resets the scroll).
    template <typename StringT>
    bool AddLine(std::vector<Line<StringT>>& lines, std::int32_t x, std::int32_t y,
                 std::basic_string_view<typename StringT::value_type> text, std::uint32_t argb, bool replace);

    std::vector<Line<std::string>> m_linesA;
    std::vector<Line<std::u16string>> m_linesW;
    cScrollBar m_scrollBar;
    std::int32_t m_extentLeft = 0, m_extentTop = 0, m_extentRight = 0, m_extentBottom = 0;
};

} // namespace Lumra
