#pragma once

#include "ui/ImageBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

class cFreetype2;

// Text styles of a static text.
enum eTextStyle : std::int32_t {
    kTextPlain = 0,
    kTextOutline = 1,
    kTextShadow = 2,
};

// One text pass into an ARGB pixel buffer: coverage (0-255, one byte a
// pixel) composed in a colour whose alpha scales it. `replace` writes every
// pixel (uncovered ones become transparent); otherwise the text is blended
// over what the buffer holds.
void ComposeCoverage(const std::uint8_t* coverage, std::uint32_t* pixels, std::size_t count, std::uint32_t argb,
                     bool replace);

// An image box that also shows text: the glyphs are rasterised by its own
// font into a pixel buffer of the box's size, uploaded to a texture once a
// change, and drawn as one quad over the image layers.
class cStaticText : public cImageBox {
public:
    cStaticText();
    ~cStaticText() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool Release() override;
    bool Draw() override;
    // Its images, drawn under its text; the text is no picture.
    bool IsTextured() const override { return !m_textOnly && cImageBox::IsTextured(); }
    bool SetSize(std::uint32_t width, std::uint32_t height) override;
    bool ApplySpriteUV(std::u16string_view path) override;

    virtual bool ResizeText(std::uint32_t width, std::uint32_t height);
    // The colour the text texture is drawn in: the box's alpha, white.
    virtual std::uint32_t GetTextColor() const;
    virtual bool LoadFont(const std::string& path, std::int32_t pixelSize);
    // x, y: pen position in the box's pixels. replace: overwrite the whole
    // buffer. raw: no word wrap.
    virtual bool DrawTextW(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb, bool replace,
                           bool raw);
    virtual bool DrawTextA(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t argb, bool replace,
                           bool raw);
    virtual bool EraseText();
    // Width of the widest line, wrapped at the box's width; breakCount gets
    // the line breaks (lines - 1) and laidOut the text with them inserted.
    virtual std::int32_t MeasureTextA(std::string_view text, std::int32_t* breakCount = nullptr,
                                      std::string* laidOut = nullptr);
    virtual std::int32_t MeasureText(std::u16string_view text, std::int32_t* breakCount = nullptr,
                                     std::u16string* laidOut = nullptr);
    virtual std::int32_t GetLineHeight();
    virtual bool SetFontSize(std::int32_t size);
    virtual std::int32_t GetFontSize() const;
    // Factors in 1/64: 64, 64 is the face's own shape.
    virtual bool SetCharScale(std::int32_t widthFactor, std::int32_t heightFactor);
    virtual bool GetCharScale(std::int32_t& widthFactor, std::int32_t& heightFactor) const;
    virtual bool SetLineSpacing(std::int32_t pixels);
    virtual bool RasterTextW(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb, bool replace,
                             bool raw);
    virtual bool RasterTextA(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t argb, bool replace,
                             bool raw);
    virtual bool ComposeText(std::uint32_t argb, bool replace);

    bool SetWordWrap(bool wrap);
    void SetTextStyle(std::int32_t style) { m_textStyle = style; }
    std::int32_t GetTextStyle() const { return m_textStyle; }
    void SetOutlineColor(std::uint32_t argb) { m_outlineColor = argb; }
    std::uint32_t GetOutlineColor() const { return m_outlineColor; }
    // The outline or shadow composed into the text since it was last drawn
    // afresh (plain for none) and its colour: a label may draw an outlined
    // line and then a plain one, the style it is left in.
    std::int32_t GetDrawnTextStyle() const { return m_drawnStyle; }
    std::uint32_t GetDrawnOutlineColor() const { return m_drawnOutline; }
    // Every colour an outline or shadow was composed in since then (a name
    // and the line under it may each have their own).
    const std::vector<std::uint32_t>& GetDrawnOutlineColors() const { return m_drawnOutlines; }
    // Whether the text dims with a disabled box (the default). A label that
    // must read on a faded picture keeps its own colours.
    void SetTextDims(bool dims);
    bool TextDims() const { return m_textDims; }
    // Only the text is drawn, no image layer.
    void SetTextOnly(bool on) { m_textOnly = on; }
    bool IsTextOnly() const { return m_textOnly; }
    bool IsEmpty() const { return m_empty; }
    cFreetype2* GetFont() const { return m_font.get(); }
    cTexture* GetTextTexture() const { return m_textTexture; }
    // The composed text, width x height ARGB pixels, row 0 on top; empty
    // before the first drawing. Read back from the texture: the box keeps no
    // copy once the text is uploaded.
    std::vector<std::uint32_t> GetPixels() const { return ReadPixels(); }
    std::uint32_t GetTextWidth() const { return m_textWidth; }
    std::uint32_t GetTextHeight() const { return m_textHeight; }

protected:
    // Under a text that keeps its colours its pictures fade darker.
    std::uint32_t DimmedDrawColor(std::uint32_t argb) const override;
    bool MakeTextTexture(std::uint32_t width, std::uint32_t height);
    // Uploads the composed pixels and lets them go.
    bool Upload();
    std::vector<std::uint32_t> ReadPixels() const;
    // The pixels to compose into: the texture's (read back) or, when the
    // pass covers everything anyway, cleared ones.
    bool TakePixels(bool keepContent);
    template <typename CharT>
    bool DrawStyled(std::int32_t x, std::int32_t y, std::basic_string_view<CharT> text, std::uint32_t argb,
                    bool replace, bool raw);
    template <typename CharT>
    bool Raster(std::int32_t x, std::int32_t y, std::basic_string_view<CharT> text, std::uint32_t argb, bool replace,
                bool raw);

    cTexture* m_textTexture = nullptr;
    // Only while a text is composed.
    std::vector<std::uint32_t> m_pixels;
    bool m_uploaded = false;
    std::uint32_t m_textWidth = 0, m_textHeight = 0;
    std::unique_ptr<cFreetype2> m_font;
    std::uint32_t m_outlineColor = 0xFF000000u;
    std::int32_t m_textStyle = kTextPlain;
    std::int32_t m_drawnStyle = kTextPlain;
    std::uint32_t m_drawnOutline = 0xFF000000u;
    std::vector<std::uint32_t> m_drawnOutlines;
    bool m_textOnly = false;
    bool m_textDims = true;
    bool m_empty = true;
    // The face is a piece of an atlas: its UVs are not the text texture's.
    bool m_atlasUVs = false;
};

} // namespace Lumra
