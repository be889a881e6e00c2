#pragma once

#include "framework/Root.h"
#include "graphics/Font.h"

#include <memory>

struct FT_FaceRec_;

namespace Lumra {

struct CachedGlyph;

// One per text box: lays out and draws with a face shared through
// cFreetype2Manager, whose glyph cache serves the glyphs drawn before.
class cFreetype2 : public cFont, public cRoot {
public:
    cFreetype2() = default;
    ~cFreetype2() override;
    cFreetype2(const cFreetype2&) = delete;
    cFreetype2& operator=(const cFreetype2&) = delete;

    bool Load(const std::string& path, int32_t size, int32_t width, int32_t height) override;
    bool DrawText(int32_t x, int32_t y, std::u16string_view text, bool noLayout) override;
    bool DrawTextA(int32_t x, int32_t y, std::string_view text, bool noLayout) override;
    bool Release() override;
    // The box's face, or the face for what it lacks, has a glyph of its own
    // for `code`: it is drawn as itself, not as a mark standing in for it.
    bool HasGlyph(char32_t code);
    const uint8_t* GetBuffer() const override { return m_buffer.get(); }
    void Clear() override;
    int32_t MeasureTextA(std::string_view text, int32_t* breakCount, int32_t x, int32_t y,
                         std::string* laidOut) override;
    int32_t MeasureText(std::u16string_view text, int32_t* breakCount, int32_t x, int32_t y,
                        std::u16string* laidOut) override;
    int32_t GetLineHeight() override;
    int32_t GetDrawnLeft() const override { return m_drawnLeft; }
    int32_t GetDrawnTop() const override { return m_drawnTop; }
    int32_t GetDrawnRight() const override { return m_drawnRight; }
    int32_t GetDrawnBottom() const override { return m_drawnBottom; }
    bool SetFontSize(int32_t size) override;
    bool SetCharScale(int32_t widthFactor, int32_t heightFactor) override;
    bool GetCharScale(int32_t& widthFactor, int32_t& heightFactor) const override;
    int32_t GetFontSize() const override { return m_fontSize; }
    void SetWrapMargin(int32_t x, int32_t y) override;
    void SetLineSpacing(int32_t pixels) override { m_lineSpacing = pixels; }
    bool SetWordWrap(bool wrap) override;
    bool GetWordWrap() const override { return m_wordWrap; }
    int32_t GetLineCount() const override { return m_lineCount; }
    bool ResizeBuffer(int32_t width, int32_t height) override;
    bool LayoutA(int32_t x, int32_t y, std::string_view text, std::string& out, int32_t* width,
                 int32_t* breakCount) override;
    bool Layout(int32_t x, int32_t y, std::u16string_view text, std::u16string& out, int32_t* width,
                int32_t* breakCount) override;

    int32_t GetBufferWidth() const { return m_bufferWidth; }
    int32_t GetBufferHeight() const { return m_bufferHeight; }
    const FT_FaceRec_* GetFace() const { return m_face; }
    const FT_FaceRec_* GetFallbackFace() const { return m_fallback; }

private:
    template <typename CharT>
    bool LayoutText(int32_t x, std::basic_string_view<CharT> text, std::basic_string<CharT>& out, int32_t* width,
                    int32_t* breakCount);
    template <typename CharT>
    bool DrawLaidOut(int32_t x, int32_t y, std::basic_string_view<CharT> text, bool noLayout, bool countLines);
    // The face that draws the character (the fallback when the box's own face
    // lacks it) and the glyph's index in that face; a character no face has
    // is drawn as the replacement mark, or not at all (null) when it only
    // joins its neighbours.
    FT_FaceRec_* FaceFor(long code, uint32_t& index);
    void SizeFallback();
    void BlitGlyph(int64_t x, int64_t lineY, int32_t lineHeight, const CachedGlyph& glyph);

    FT_FaceRec_* m_face = nullptr;
    FT_FaceRec_* m_fallback = nullptr;
    std::string m_fallbackPath; // loaded on the first character the box's face lacks
    bool m_fallbackTried = false;
    int32_t m_fontSize = 0;
    int32_t m_charWidthFactor = 64;
    int32_t m_charHeightFactor = 64;
    int32_t m_bufferWidth = 0;
    int32_t m_bufferHeight = 0;
    int32_t m_lineSpacing = 0;
    int32_t m_lineCount = 1;
    std::unique_ptr<uint8_t[]> m_buffer;
    bool m_wordWrap = false;
    int32_t m_wrapMarginX = 0;
    int32_t m_wrapMarginY = 0; // kept with the x margin; nothing lays out by it
    int32_t m_drawnLeft = 0;
    int32_t m_drawnTop = 0;
    int32_t m_drawnRight = 0;
    int32_t m_drawnBottom = 0;
    // Box of the coverage written by the draw in progress.
    int64_t m_inkLeft = 0;
    int64_t m_inkTop = 0;
    int64_t m_inkRight = 0;
    int64_t m_inkBottom = 0;
};

} // namespace Lumra
