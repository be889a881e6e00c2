#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumra {

// A text box's font: lays texts out with word wrap, measures them and draws
// them into an 8-bit coverage buffer of the box's size (0 empty, 255 full,
// row 0 at the top). Narrow texts are 8-bit, one byte per character; the
// others are UTF-16.
class cFont {
public:
    virtual ~cFont() = default;

    virtual bool Load(const std::string& path, int32_t size, int32_t width, int32_t height) = 0;
    virtual bool DrawText(int32_t x, int32_t y, std::u16string_view text, bool noLayout) = 0;
    virtual bool DrawTextA(int32_t x, int32_t y, std::string_view text, bool noLayout) = 0;
    virtual bool Release() = 0;
    virtual const uint8_t* GetBuffer() const = 0;
    virtual void Clear() = 0;
    // Width in pixels of the widest laid-out line; 0 when the text cannot be laid out.
    virtual int32_t MeasureTextA(std::string_view text, int32_t* breakCount, int32_t x, int32_t y,
                                 std::string* laidOut) = 0;
    virtual int32_t MeasureText(std::u16string_view text, int32_t* breakCount, int32_t x, int32_t y,
                                std::u16string* laidOut) = 0;
    virtual int32_t GetLineHeight() = 0;
    virtual int32_t GetDrawnLeft() const = 0;
    virtual int32_t GetDrawnTop() const = 0;
    virtual int32_t GetDrawnRight() const = 0;
    virtual int32_t GetDrawnBottom() const = 0;
    virtual bool SetFontSize(int32_t size) = 0;
    virtual bool SetCharScale(int32_t widthFactor, int32_t heightFactor) = 0;
    virtual bool GetCharScale(int32_t& widthFactor, int32_t& heightFactor) const = 0;
    virtual int32_t GetFontSize() const = 0;
    virtual void SetWrapMargin(int32_t x, int32_t y) = 0;
    virtual void SetLineSpacing(int32_t pixels) = 0;
    virtual bool SetWordWrap(bool wrap) = 0;
    virtual bool GetWordWrap() const = 0;
    virtual int32_t GetLineCount() const = 0;
    virtual bool ResizeBuffer(int32_t width, int32_t height) = 0;
    virtual bool LayoutA(int32_t x, int32_t y, std::string_view text, std::string& out, int32_t* width,
                         int32_t* breakCount) = 0;
    virtual bool Layout(int32_t x, int32_t y, std::u16string_view text, std::u16string& out, int32_t* width,
                        int32_t* breakCount) = 0;
};

} // namespace Lumra
