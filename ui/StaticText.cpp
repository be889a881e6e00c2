/*
 * Draws text into a texture of its own and shows it as a second quad over the box's picture. For
 * each pass the font fills an 8-bit coverage buffer, which is mixed with a colour into 32-bit
 * pixels; outlined and shadowed texts take several passes before one upload. The pixels are freed
 * after a successful upload, so adding to existing text reads the texture back first. Create must
 * come before LoadFont, which needs the font object made there, and Draw merely shows what was
 * last uploaded.
 */
#include "ui/StaticText.h"

#include "framework/SingleTone.h"
#include "graphics/Freetype2.h"
#include "graphics/ImageTexture.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

#include <algorithm>

namespace Lumra {

// Mixes a run of coverage bytes into ARGB pixels; both arrays must hold count entries. The
// strength k is the coverage scaled by the colour's own alpha and rounded: coverage 255 with alpha
// 0x80 gives 128.
void ComposeCoverage(const std::uint8_t* coverage, std::uint32_t* pixels, std::size_t count, std::uint32_t argb,
                     bool replace)
{
    const double alpha = double(argb >> 24) / 255.0;
    const std::uint32_t rgb = argb & 0x00FFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t k = std::uint32_t(double(coverage[i]) * alpha + 0.5);
        std::uint32_t& pixel = pixels[i];
        if (replace) {
            pixel = k << 24 | rgb;
            continue;
        }
        if (k == 0) {
            continue;
        }
        // A pixel with zero alpha shows no colour to mix with, so the text's colour is taken
        // whole; mixing would drag in the hidden one.
        if (pixel <= 0x00FFFFFFu) {
            pixel = k << 24 | rgb;
            continue;
        }
        // Alphas add up and stop at 255; without the limit 200 + 100 = 300 would wrap to 44.
        const std::uint32_t newAlpha = std::min<std::uint32_t>((pixel >> 24) + k, 255u);
        std::uint32_t out = newAlpha << 24;
        // White text with k = 128 over opaque black: each channel becomes 255 * 128 / 255 + 0 =
        // 128, so the pixel ends as 0xFF808080.
        for (int shift = 0; shift <= 16; shift += 8) {
            const int old = int((pixel >> shift) & 0xFFu);
            const int target = int((argb >> shift) & 0xFFu);
            // Moves the old colour towards the text colour by the coverage.
            const int channel = int(double(target - old) * double(k) / 255.0 + double(old));
            out |= std::uint32_t(std::clamp(channel, 0, 255)) << shift;
        }
        pixel = out;
    }
}

cStaticText::cStaticText() = default;

cStaticText::~cStaticText()
{
    delete m_textTexture;
}

// Starts over with no text, plain style and a black outline colour, so a style has to be chosen
// after this call.
bool cStaticText::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cImageBox::Create(renderer, width, height)) {
        return false;
    }
    // A new face is loaded by LoadFont; the old one goes with its font.
    m_font = std::make_unique<cFreetype2>();
    m_empty = true;
    m_textStyle = m_drawnStyle = kTextPlain;
    m_outlineColor = m_drawnOutline = 0xFF000000u;
    m_drawnOutlines.clear();
    return true;
}

// Afterwards LoadFont and drawing fail, and measuring gives 0, until Create makes a new font
// object.
bool cStaticText::Release()
{
    cImageBox::Release();
    m_font.reset();
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    delete m_textTexture;
    m_textTexture = nullptr;
    m_uploaded = false;
    m_textWidth = m_textHeight = 0;
    m_empty = true;
    m_drawnStyle = kTextPlain;
    m_drawnOutlines.clear();
    return true;
}

bool cStaticText::SetSize(std::uint32_t width, std::uint32_t height)
{
    // Compared first, while the members still hold the old size. An unchanged size skips
    // ResizeText, which can wipe the drawn text.
    const bool changed = width != m_width || height != m_height;
    if (!cImageBox::SetSize(width, height)) {
        return false;
    }
    return !changed || ResizeText(width, height);
}

bool cStaticText::ApplySpriteUV(std::u16string_view path)
{
    cVector2 corners[4];
    // Only the answer whether the path is a piece of an atlas is kept, for Draw; the corners are
    // not used here.
    m_atlasUVs = cSingleTone<cTextureManager>::GetInstance()->GetAtlasUV(path, corners, nullptr, nullptr);
    return cImageBox::ApplySpriteUV(path);
}

// Without a texture only the font's buffer is resized; the first drawn text makes the texture
// later. Remaking one loses its text, so the caller has to draw again.
bool cStaticText::ResizeText(std::uint32_t width, std::uint32_t height)
{
    if (m_textTexture != nullptr && !MakeTextTexture(width, height)) {
        return false;
    }
    if (m_font != nullptr && width > 0 && height > 0) {
        m_font->ResizeBuffer(std::int32_t(width), std::int32_t(height));
    }
    return true;
}

// Discards the old texture and its state before trying, so a failure leaves the box without text
// and not with one of the wrong size.
bool cStaticText::MakeTextTexture(std::uint32_t width, std::uint32_t height)
{
    delete m_textTexture;
    m_textTexture = nullptr;
    std::vector<std::uint32_t>().swap(m_pixels);
    m_textWidth = m_textHeight = 0;
    m_empty = true;
    m_drawnStyle = kTextPlain;
    m_drawnOutlines.clear();
    if (m_renderer == nullptr || width == 0 || height == 0) {
        return false;
    }
    cTexture* texture = nullptr;
    if (!m_renderer->CreateTexture(&texture) || texture == nullptr) {
        return false;
    }
    if (!texture->Create(width, height, kTextureManaged)) {
        delete texture;
        return false;
    }
    m_textTexture = texture;
    m_textWidth = width;
    m_textHeight = height;
    m_uploaded = false;
    return true;
}

bool cStaticText::Upload()
{
    if (m_textTexture == nullptr || m_pixels.empty()) {
        return false;
    }
    // On failure the pixels stay in memory, and the next pass goes on from them.
    if (!m_textTexture->Fill(m_pixels.data(), 4, std::uint32_t(m_pixels.size()))) {
        return false;
    }
    // The texture holds the text now; a later pass over it reads it back.
    m_uploaded = true;
    std::vector<std::uint32_t>().swap(m_pixels);
    return true;
}

// Prefers the copy in memory to the texture. A texture that can't be read gives fully transparent
// pixels, and no texture at all an empty vector.
std::vector<std::uint32_t> cStaticText::ReadPixels() const
{
    std::vector<std::uint32_t> pixels;
    if (m_textTexture == nullptr) {
        return pixels;
    }
    if (!m_pixels.empty()) {
        return m_pixels;
    }
    pixels.assign(std::size_t(m_textWidth) * m_textHeight, 0u);
    auto* texture = dynamic_cast<cImageTexture*>(m_textTexture);
    cTextureImage* image = texture != nullptr ? texture->GetImage() : nullptr;
    std::uint32_t* bits = nullptr;
    std::uint32_t pitch = 0;
    if (!m_uploaded || image == nullptr || image->Width() != m_textWidth || image->Height() != m_textHeight ||
        !image->Lock(&bits, &pitch, cTextureImage::kLockRead)) {
        return pixels;
    }
    // pitch is the row length in bytes and may exceed the width: 100 pixels take 400 bytes, yet
    // the next row may begin at 512. So the rows are copied one by one.
    for (std::uint32_t row = 0; row < m_textHeight; ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(bits) +
                                                                  std::size_t(row) * pitch);
        std::copy(from, from + m_textWidth, pixels.begin() + std::ptrdiff_t(std::size_t(row) * m_textWidth));
    }
    image->Unlock();
    return pixels;
}

// Fills m_pixels before composing. Pixels already in memory are kept whatever keepContent says,
// which lets the passes of an outline build on each other.
bool cStaticText::TakePixels(bool keepContent)
{
    if (m_textTexture == nullptr) {
        return false;
    }
    if (m_pixels.empty()) {
        if (keepContent) {
            m_pixels = ReadPixels();
        } else {
            m_pixels.assign(std::size_t(m_textWidth) * m_textHeight, 0u);
        }
    }
    return !m_pixels.empty();
}

void cStaticText::SetTextDims(bool dims)
{
    m_textDims = dims;
    if (IsDimmed()) {
        SetColor(GetColor());
    }
}

std::uint32_t cStaticText::DimmedDrawColor(std::uint32_t argb) const
{
    return m_textDims ? DimmedColor(argb) : FadedColor(argb);
}

// Keeps the box's alpha but makes the colour white, since the pixels already carry the text's own:
// 0x80FF0000 becomes 0x80FFFFFF, so a red box fades its text without reddening it.
std::uint32_t cStaticText::GetTextColor() const
{
    return GetColor() | 0x00FFFFFFu;
}

bool cStaticText::LoadFont(const std::string& path, std::int32_t pixelSize)
{
    if (m_font == nullptr) {
        return false;
    }
    // The stored size: a subclass may answer GetWidth with something else.
    return m_font->Load(path, pixelSize, std::int32_t(m_width), std::int32_t(m_height));
}

template <typename CharT>
bool cStaticText::Raster(std::int32_t x, std::int32_t y, std::basic_string_view<CharT> text, std::uint32_t argb,
                         bool replace, bool raw)
{
    if (m_font == nullptr) {
        return false;
    }
    // Leftovers of the previous pass would be composed again in the new colour.
    m_font->Clear();
    bool drawn = false;
    if constexpr (sizeof(CharT) == 1) {
        drawn = m_font->DrawTextA(x, y, text, raw);
    } else {
        drawn = m_font->DrawText(x, y, text, raw);
    }
    if (!drawn || !ComposeText(argb, replace)) {
        return false;
    }
    // An empty text that is only added, and for which the font counts no lines, leaves m_empty as
    // it was.
    if (!(text.empty() && !replace && m_font->GetLineCount() == 0)) {
        m_empty = false;
    }
    return true;
}

bool cStaticText::RasterTextW(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb,
                              bool replace, bool raw)
{
    return Raster<char16_t>(x, y, text, argb, replace, raw);
}

bool cStaticText::RasterTextA(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t argb, bool replace,
                              bool raw)
{
    return Raster<char>(x, y, text, argb, replace, raw);
}

bool cStaticText::ComposeText(std::uint32_t argb, bool replace)
{
    if (m_font == nullptr || m_font->GetBuffer() == nullptr) {
        return false;
    }
    // The coverage buffer follows the box's size like the pixels do; should
    // they ever differ, only the rows and columns both hold are composed.
    const std::uint32_t fontWidth = std::uint32_t(std::max(m_font->GetBufferWidth(), 0));
    const std::uint32_t fontHeight = std::uint32_t(std::max(m_font->GetBufferHeight(), 0));
    const bool whole = fontWidth == m_textWidth && fontHeight == m_textHeight;
    // The old content may be skipped only if each pixel gets a new value, which takes both replace
    // and equal sizes.
    if (!TakePixels(!(replace && whole))) {
        return false;
    }
    // What was recorded describes text that is now gone.
    if (replace) {
        m_drawnStyle = kTextPlain;
        m_drawnOutlines.clear();
    }
    if (whole) {
        ComposeCoverage(m_font->GetBuffer(), m_pixels.data(), m_pixels.size(), argb, replace);
        return true;
    }
    if (replace) {
        // Covers the part outside the shared area as well. With pixels of 200 x 50 and coverage of
        // 200 x 40, the last 10 rows become transparent here and the loop composes the first 40.
        std::fill(m_pixels.begin(), m_pixels.end(), argb & 0x00FFFFFFu);
    }
    const std::uint32_t rows = std::min(fontHeight, m_textHeight);
    const std::uint32_t columns = std::min(fontWidth, m_textWidth);
    for (std::uint32_t row = 0; row < rows; ++row) {
        ComposeCoverage(m_font->GetBuffer() + std::size_t(row) * fontWidth,
                        m_pixels.data() + std::size_t(row) * m_textWidth, columns, argb, replace);
    }
    return true;
}

template <typename CharT>
bool cStaticText::DrawStyled(std::int32_t x, std::int32_t y, std::basic_string_view<CharT> text, std::uint32_t argb,
                             bool replace, bool raw)
{
    if (m_textTexture == nullptr && !MakeTextTexture(m_width, m_height)) {
        return false;
    }
    const auto pass = [this](std::int32_t px, std::int32_t py, std::basic_string_view<CharT> t, std::uint32_t colour,
                             bool rep, bool noWrap) { return Raster<CharT>(px, py, t, colour, rep, noWrap); };
    bool ok = true;
    if (m_textStyle == kTextPlain) {
        ok = pass(x, y, text, argb, replace, raw);
    } else if (m_textStyle == kTextOutline || m_textStyle == kTextShadow) {
        // Wrapped once, so that every pass breaks its lines alike.
        std::basic_string<CharT> laidOut(text);
        if (!raw && m_font != nullptr) {
            if constexpr (sizeof(CharT) == 1) {
                m_font->MeasureTextA(text, nullptr, x, y, &laidOut);
            } else {
                m_font->MeasureText(text, nullptr, x, y, &laidOut);
            }
        }
        const std::basic_string_view<CharT> lines(laidOut);
        if (m_textStyle == kTextOutline) {
            // Four copies, each one pixel off to a side, then the text itself on top. Only the
            // first pass may replace, as a later one would erase the copies before it. A failing
            // pass ends the chain.
            ok = pass(x - 1, y, lines, m_outlineColor, replace, true) &&
                 pass(x + 1, y, lines, m_outlineColor, false, true) &&
                 pass(x, y - 1, lines, m_outlineColor, false, true) &&
                 pass(x, y + 1, lines, m_outlineColor, false, true) && pass(x, y, lines, argb, false, true);
        } else {
            ok = pass(x + 1, y + 1, lines, m_outlineColor, replace, true) && pass(x, y, lines, argb, false, true);
        }
    } else {
        return false;
    }
    if (!ok) {
        return false;
    }
    // Recorded after the passes, because ComposeText resets these fields on a replace. The list
    // holds each outline colour once, however many texts are added with it.
    if (m_textStyle != kTextPlain) {
        m_drawnStyle = m_textStyle;
        m_drawnOutline = m_outlineColor;
        if (std::find(m_drawnOutlines.begin(), m_drawnOutlines.end(), m_outlineColor) == m_drawnOutlines.end()) {
            m_drawnOutlines.push_back(m_outlineColor);
        }
    }
    return Upload();
}

bool cStaticText::DrawTextW(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb, bool replace,
                            bool raw)
{
    return DrawStyled<char16_t>(x, y, text, argb, replace, raw);
}

bool cStaticText::DrawTextA(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t argb, bool replace,
                            bool raw)
{
    return DrawStyled<char>(x, y, text, argb, replace, raw);
}

bool cStaticText::EraseText()
{
    if (m_font != nullptr) {
        m_font->Clear();
    }
    // The flag alone would not do: text added later is composed over what the texture holds, and
    // the old letters would come back.
    if (m_textTexture != nullptr) {
        m_pixels.assign(std::size_t(m_textWidth) * m_textHeight, 0u);
        Upload();
    }
    m_empty = true;
    m_drawnStyle = kTextPlain;
    m_drawnOutlines.clear();
    return true;
}

std::int32_t cStaticText::MeasureTextA(std::string_view text, std::int32_t* breakCount, std::string* laidOut)
{
    return m_font != nullptr ? m_font->MeasureTextA(text, breakCount, 0, 0, laidOut) : 0;
}

std::int32_t cStaticText::MeasureText(std::u16string_view text, std::int32_t* breakCount, std::u16string* laidOut)
{
    return m_font != nullptr ? m_font->MeasureText(text, breakCount, 0, 0, laidOut) : 0;
}

std::int32_t cStaticText::GetLineHeight()
{
    return m_font != nullptr ? m_font->GetLineHeight() : 0;
}

// Text already drawn keeps its pixels; the new size shows from the next drawing on. The same goes
// for the scale, spacing and wrapping set below.
bool cStaticText::SetFontSize(std::int32_t size)
{
    return m_font != nullptr && m_font->SetFontSize(size);
}

std::int32_t cStaticText::GetFontSize() const
{
    return m_font != nullptr ? m_font->GetFontSize() : 0;
}

bool cStaticText::SetCharScale(std::int32_t widthFactor, std::int32_t heightFactor)
{
    return m_font != nullptr && m_font->SetCharScale(widthFactor, heightFactor);
}

bool cStaticText::GetCharScale(std::int32_t& widthFactor, std::int32_t& heightFactor) const
{
    return m_font != nullptr && m_font->GetCharScale(widthFactor, heightFactor);
}

bool cStaticText::SetLineSpacing(std::int32_t pixels)
{
    if (m_font == nullptr) {
        return false;
    }
    m_font->SetLineSpacing(pixels);
    return true;
}

bool cStaticText::SetWordWrap(bool wrap)
{
    return m_font != nullptr && m_font->SetWordWrap(wrap);
}

// The picture is drawn first and the text over it, both with the box's own quad. Colour and
// texture coordinates are changed for the text and put back afterwards, even when its drawing
// fails.
bool cStaticText::Draw()
{
    if (!m_textOnly && !cImageBox::Draw()) {
        return false;
    }
    if (!IsVisible() || m_empty || m_textTexture == nullptr) {
        return true;
    }
    const std::uint32_t saved = GetColor();
    const std::uint32_t textColor = GetTextColor();
    // A dimmed box's SetColor dims as its pictures do: its text goes past
    // it, greyed in its own measure or kept as it is.
    const bool dimmed = IsDimmed();
    const bool recolour = textColor != saved || dimmed;
    if (dimmed) {
        cUIBoxWithShader::SetColor(m_textDims ? GreyedTextColor(textColor) : textColor);
    } else if (recolour) {
        SetColor(textColor);
    }
    UIVertex saved4[4];
    // The vertices hold the coordinates of the atlas piece, but the text has a whole texture to
    // itself. With u from 0.25 to 0.5, only that quarter of its width would show, stretched over
    // the box.
    const bool swapUVs = m_atlasUVs && ReadVertices(saved4);
    if (swapUVs) {
        static constexpr float kWhole[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
        SetUVs(kWhole, 4);
    }
    BindTexture(m_textTexture);
    const bool ok = cUIBoxWithShader::Draw();
    UnbindTexture(m_textTexture);
    if (swapUVs) {
        const float back[8] = {saved4[0].u, saved4[0].v, saved4[1].u, saved4[1].v,
                               saved4[2].u, saved4[2].v, saved4[3].u, saved4[3].v};
        SetUVs(back, 4);
    }
    if (recolour) {
        // Goes through SetColor again, so a dimmed box gets its picture's dimming back.
        SetColor(saved);
    }
    return ok;
}

} // namespace Lumra
