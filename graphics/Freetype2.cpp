#include "graphics/Freetype2.h"

#include "graphics/Freetype2Manager.h"
#include "graphics/LineBreakRules.h"

#include "framework/Utf16.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace Lumra {

namespace {

int32_t ClampToInt32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// One character at position i and the code units it takes. 8-bit texts take
// each byte sign-extended, so bytes of 0x80 and above name no character.
long CodeAt(std::string_view text, std::size_t i, std::size_t& units)
{
    units = 1;
    return static_cast<signed char>(text[i]);
}

// A surrogate pair is one character; a lone surrogate is drawn as what it is.
long CodeAt(std::u16string_view text, std::size_t i, std::size_t& units)
{
    return static_cast<long>(CharacterAt(text, i, units));
}

FT_UInt GlyphIndex(FT_Face face, long code)
{
    return code < 0 ? 0 : FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
}

// The replacement character: a question mark in a diamond.
constexpr long kMissingMark = 0xFFFD;

// Characters that only join or vary their neighbours (zero-width joiners,
// variation selectors, tags): an emoji sequence leaves them between its parts.
bool IsInvisibleFormat(long code)
{
    return (code >= 0x200B && code <= 0x200F) || (code >= 0x2060 && code <= 0x2064) ||
           (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF || (code >= 0xE0000 && code <= 0xE0FFF);
}

// Whole pixels of a 26.6 pen position, rounded as the widths are everywhere.
int32_t PenPixels(int64_t penX)
{
    const float pixels = static_cast<float>(penX) * (1.0f / 64.0f) + 0.5f;
    if (pixels <= 0.0f)
        return 0;
    return ClampToInt32(static_cast<int64_t>(pixels));
}

// The pen of every line starts this far (26.6) above the bottom of its line
// box: the whole pixels of 24 % of the line height.
FT_Pos Baseline(int32_t lineHeight)
{
    return static_cast<FT_Pos>(static_cast<int32_t>(static_cast<float>(lineHeight) * 0.24f)) * 64;
}

} // namespace

cFreetype2::~cFreetype2()
{
    Release();
}

bool cFreetype2::Load(const std::string& path, int32_t size, int32_t width, int32_t height)
{
    FT_FaceRec_* face = nullptr;
    if (!cFreetype2Manager::GetInstance()->LoadFace(path, size, face))
        return false;
    // A box that loads again gives its old face back, or the old face would
    // never be freed.
    if (m_face != nullptr)
        cFreetype2Manager::GetInstance()->ReleaseFace(m_face);
    m_face = face;
    m_fontSize = size;
    cFreetype2Manager* manager = cFreetype2Manager::GetInstance();
    if (m_fallback != nullptr) {
        manager->ReleaseFace(m_fallback);
        m_fallback = nullptr;
    }
    // The fallback face is loaded when a character first needs it: most
    // boxes never do, and the Japanese face is a large file to read and open.
    // Without it the box still draws what its own face holds.
    const std::string& fallback = manager->GetFallbackFont();
    m_fallbackPath = fallback != path ? fallback : std::string();
    m_fallbackTried = false;
    return ResizeBuffer(width, height);
}

bool cFreetype2::Release()
{
    if (cSingleTone<cFreetype2Manager>::Gone()) {
        // At the process's end the faces went with their manager.
        m_face = m_fallback = nullptr;
    }
    if (m_face != nullptr) {
        cFreetype2Manager::GetInstance()->ReleaseFace(m_face);
        m_face = nullptr; // a second Release must not give the shared face back again
    }
    if (m_fallback != nullptr) {
        cFreetype2Manager::GetInstance()->ReleaseFace(m_fallback);
        m_fallback = nullptr;
    }
    m_buffer.reset();
    return true;
}

void cFreetype2::Clear()
{
    if (!m_buffer || m_bufferWidth == 0 || m_bufferHeight == 0)
        return;
    std::memset(m_buffer.get(), 0, static_cast<std::size_t>(m_bufferWidth) * static_cast<std::size_t>(m_bufferHeight));
    m_drawnLeft = INT32_MAX;
    m_drawnTop = INT32_MAX;
    m_drawnRight = INT32_MIN;
    m_drawnBottom = INT32_MIN;
}

bool cFreetype2::ResizeBuffer(int32_t width, int32_t height)
{
    // A negative size would wrap into a huge allocation.
    if (width <= 0 || height <= 0)
        return false;
    m_bufferWidth = width;
    m_bufferHeight = height;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    m_buffer = std::make_unique<uint8_t[]>(bytes); // zeroed
    return true;
}

int32_t cFreetype2::GetLineHeight()
{
    if (m_face == nullptr)
        return 0;
    cFreetype2Manager* manager = cFreetype2Manager::GetInstance();
    // The face is shared by boxes of other sizes: put this box's size on it.
    manager->SetCharScale(m_charWidthFactor, m_charHeightFactor);
    manager->SetFaceSize(m_face, m_fontSize);
    const float height = static_cast<float>(m_face->size->metrics.height);
    const int64_t h = static_cast<int64_t>(std::floor(height / 64.0f + 0.5f)) + m_lineSpacing;
    return h <= 0 ? 0 : ClampToInt32(h);
}

FT_FaceRec_* cFreetype2::FaceFor(long code, uint32_t& index)
{
    index = GlyphIndex(m_face, code);
    if (index == 0 && code > 0 && m_fallback == nullptr && !m_fallbackTried && !m_fallbackPath.empty()) {
        m_fallbackTried = true;
        cFreetype2Manager* manager = cFreetype2Manager::GetInstance();
        if (manager->LoadFace(m_fallbackPath, m_fontSize, m_fallback))
            SizeFallback();
        else
            m_fallback = nullptr;
    }
    if (index == 0 && m_fallback != nullptr && code > 0) {
        const FT_UInt other = GlyphIndex(m_fallback, code);
        if (other != 0) {
            index = other;
            return m_fallback;
        }
    }
    if (index != 0 || code < 0x20 || code == '?') {
        return m_face;
    }
    // No shipped face has it (an emoji typed into a name): a joiner or a
    // variation selector draws nothing, anything else the mark a player
    // reads as "a character that cannot be shown" (a question mark where the
    // faces have no such mark), never the face's box.
    if (IsInvisibleFormat(code)) {
        return nullptr;
    }
    if (code != kMissingMark) {
        FT_Face face = FaceFor(kMissingMark, index);
        if (index != 0) {
            return face;
        }
    }
    return FaceFor('?', index);
}

bool cFreetype2::HasGlyph(char32_t code)
{
    if (m_face == nullptr || code < 0x20) {
        return false;
    }
    uint32_t index = 0;
    FT_Face face = FaceFor(static_cast<long>(code), index);
    // A face standing in with the missing mark gives the mark's index, not the character's.
    return face != nullptr && index != 0 && GlyphIndex(face, static_cast<long>(code)) == index;
}

void cFreetype2::SizeFallback()
{
    if (m_fallback == nullptr)
        return;
    cFreetype2Manager* manager = cFreetype2Manager::GetInstance();
    manager->SetCharScale(m_charWidthFactor, m_charHeightFactor);
    manager->SetFaceSize(m_fallback, m_fontSize);
}

bool cFreetype2::SetFontSize(int32_t size)
{
    m_fontSize = size;
    return true;
}

bool cFreetype2::SetCharScale(int32_t widthFactor, int32_t heightFactor)
{
    m_charWidthFactor = widthFactor;
    m_charHeightFactor = heightFactor;
    return true;
}

bool cFreetype2::GetCharScale(int32_t& widthFactor, int32_t& heightFactor) const
{
    widthFactor = m_charWidthFactor;
    heightFactor = m_charHeightFactor;
    return true;
}

void cFreetype2::SetWrapMargin(int32_t x, int32_t y)
{
    m_wrapMarginX = x;
    m_wrapMarginY = y;
}

bool cFreetype2::SetWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    return true;
}

template <typename CharT>
bool cFreetype2::LayoutText(int32_t x, std::basic_string_view<CharT> text, std::basic_string<CharT>& out,
                            int32_t* widthOut, int32_t* breakCountOut)
{
    out.assign(text);
    if (!m_wordWrap && widthOut == nullptr)
        return true;
    if (out.empty())
        return true;
    if (m_face == nullptr)
        return false;

    GetLineHeight(); // puts this box's size on the shared face
    SizeFallback();
    cFreetype2Manager* manager = cFreetype2Manager::GetInstance();
    const int64_t right = int64_t{m_bufferWidth} + m_wrapMarginX;
    int64_t penX = 0;
    int32_t breaks = 0;
    int32_t width = 0;
    int32_t lastSpaceWidth = 0;
    bool wordIsAscii = true;
    // The characters on the line so far, so a break can move back before a
    // closing mark's neighbour; and the widest line before this one.
    struct Placed {
        std::size_t index;
        int64_t penBefore;
        long code;
    };
    std::vector<Placed> line;
    int32_t widthBefore = 0;
    const auto newLine = [&] {
        ++breaks;
        penX = 0;
        wordIsAscii = true;
        line.clear();
        widthBefore = width;
    };

    std::size_t i = 0;
    while (i < out.size()) {
        std::size_t units = 1;
        const long code = CodeAt(std::basic_string_view<CharT>(out), i, units);
        if (code == '\n') {
            // A line feed ends its line whatever the width of its glyph.
            newLine();
            i += units;
            continue;
        }
        if (m_wordWrap && wordIsAscii)
            wordIsAscii = code >= 0 && code < 0x80;
        // Only the advance is needed here, and the pen's translation does not
        // change it: no render, no transform.
        uint32_t index = 0;
        FT_Face face = FaceFor(code, index);
        const CachedGlyph* glyph = face != nullptr ? manager->LoadGlyph(face, index, 0, 0, false) : nullptr;
        if (glyph == nullptr) {
            i += units;
            continue;
        }
        const int64_t advance = glyph->advanceX;
        if (m_wordWrap && x + (penX + advance) / 64 > right && x + advance / 64 <= right) {
            if (wordIsAscii) {
                const std::size_t space = out.find_last_of(CharT(' '), i);
                const std::size_t feed = out.find_last_of(CharT('\n'), i);
                if (space != std::basic_string<CharT>::npos &&
                    (feed == std::basic_string<CharT>::npos || space > feed)) {
                    out[space] = CharT('\n');
                    // The width before that space; a space that itself passes
                    // the edge ends a line already counted in full.
                    if (space != i)
                        width = lastSpaceWidth;
                    newLine();
                    i = space + 1;
                    continue;
                }
            }
            // Between glyphs: moved back while a closing mark would begin the
            // next line or an opening mark end this one, one glyph kept.
            std::size_t keep = line.size();
            long next = code;
            while (keep > 1 && (!MayStartLine(next) || !MayEndLine(line[keep - 1].code))) {
                --keep;
                next = line[keep].code;
            }
            if (!MayStartLine(next) || !MayEndLine(line.empty() ? ' ' : line[keep - 1].code))
                keep = line.size(); // no place keeps the rule: the break stays at the edge
            std::size_t at = i;
            if (keep < line.size()) {
                at = line[keep].index;
                width = std::max(widthBefore, PenPixels(line[keep].penBefore));
            }
            out.insert(at, 1, CharT('\n'));
            newLine();
            i = at + 1; // the moved characters again, first on the new line
            continue;
        }
        line.push_back({i, penX, code});
        if (code == ' ') {
            lastSpaceWidth = width;
            wordIsAscii = true;
        }
        penX += advance;
        width = std::max(width, PenPixels(penX));
        i += units;
    }
    if (widthOut != nullptr)
        *widthOut = width;
    if (breakCountOut != nullptr)
        *breakCountOut = breaks;
    return true;
}

bool cFreetype2::LayoutA(int32_t x, int32_t, std::string_view text, std::string& out, int32_t* width,
                         int32_t* breakCount)
{
    return LayoutText<char>(x, text, out, width, breakCount);
}

bool cFreetype2::Layout(int32_t x, int32_t, std::u16string_view text, std::u16string& out, int32_t* width,
                        int32_t* breakCount)
{
    return LayoutText<char16_t>(x, text, out, width, breakCount);
}

int32_t cFreetype2::MeasureTextA(std::string_view text, int32_t* breakCount, int32_t x, int32_t y, std::string* laidOut)
{
    std::string out;
    int32_t width = 0;
    if (!LayoutA(x, y, text, out, &width, breakCount))
        return 0;
    if (laidOut != nullptr)
        *laidOut = std::move(out);
    return width;
}

int32_t cFreetype2::MeasureText(std::u16string_view text, int32_t* breakCount, int32_t x, int32_t y,
                                std::u16string* laidOut)
{
    std::u16string out;
    int32_t width = 0;
    if (!Layout(x, y, text, out, &width, breakCount))
        return 0;
    if (laidOut != nullptr)
        *laidOut = std::move(out);
    return width;
}

template <typename CharT>
bool cFreetype2::DrawLaidOut(int32_t x, int32_t y, std::basic_string_view<CharT> text, bool noLayout, bool countLines)
{
    std::basic_string<CharT> laidOut;
    if (!noLayout) {
        if (!LayoutText<CharT>(x, text, laidOut, nullptr, nullptr) && !text.empty())
            return false;
        text = laidOut;
    }
    if (text.empty())
        return true;
    if (m_face == nullptr)
        return false;

    const int32_t lineHeight = GetLineHeight();
    SizeFallback();
    cFreetype2Manager* manager = cFreetype2Manager::GetInstance();
    const FT_Pos baseline = Baseline(lineHeight);
    int64_t lineY = y;
    int64_t penX = 0;
    // The drawn width is measured here, as layout measures it, so a text drawn
    // without layout has its true width too.
    int32_t width = 0;
    if (countLines)
        m_lineCount = 1;
    m_inkLeft = m_inkTop = INT64_MAX;
    m_inkRight = m_inkBottom = INT64_MIN;

    for (std::size_t i = 0; i < text.size();) {
        std::size_t units = 1;
        const long code = CodeAt(text, i, units);
        i += units;
        if (code == '\n') {
            lineY += lineHeight;
            if (countLines)
                ++m_lineCount;
            penX = 0;
            continue;
        }
        uint32_t index = 0;
        FT_Face face = FaceFor(code, index);
        const CachedGlyph* glyph = face != nullptr ? manager->LoadGlyph(face, index, penX, baseline, true) : nullptr;
        if (glyph == nullptr)
            continue;
        BlitGlyph(x + (penX >> 6), lineY - (baseline >> 6), lineHeight, *glyph);
        penX += glyph->advanceX;
        width = std::max(width, PenPixels(penX));
    }

    // The bounds hold everything drawn since the last Clear, over several draws.
    m_drawnLeft = std::min(m_drawnLeft, x);
    m_drawnRight = std::max(m_drawnRight, ClampToInt32(int64_t{x} + width));
    m_drawnTop = std::min(m_drawnTop, y);
    m_drawnBottom = std::max(m_drawnBottom, ClampToInt32(lineY + lineHeight));
    if (m_inkLeft < m_inkRight) {
        m_drawnLeft = std::min(m_drawnLeft, ClampToInt32(m_inkLeft));
        m_drawnRight = std::max(m_drawnRight, ClampToInt32(m_inkRight));
        m_drawnTop = std::min(m_drawnTop, ClampToInt32(m_inkTop));
        m_drawnBottom = std::max(m_drawnBottom, ClampToInt32(m_inkBottom));
    }
    return true;
}

bool cFreetype2::DrawText(int32_t x, int32_t y, std::u16string_view text, bool noLayout)
{
    return DrawLaidOut<char16_t>(x, y, text, noLayout, true);
}

bool cFreetype2::DrawTextA(int32_t x, int32_t y, std::string_view text, bool noLayout)
{
    return DrawLaidOut<char>(x, y, text, noLayout, false);
}

void cFreetype2::BlitGlyph(int64_t x, int64_t lineY, int32_t lineHeight, const CachedGlyph& glyph)
{
    if (!m_buffer)
        return;
    if (glyph.bits.empty() || glyph.width == 0 || glyph.rows == 0)
        return;
    const bool mono = glyph.pixelMode == FT_PIXEL_MODE_MONO;
    if (!mono && glyph.pixelMode != FT_PIXEL_MODE_GRAY)
        return;
    const int64_t left = x + glyph.left;
    const int64_t top = lineY + lineHeight - glyph.top;
    const int64_t pitch = glyph.pitch < 0 ? -int64_t{glyph.pitch} : int64_t{glyph.pitch};
    // Columns and rows outside the buffer are skipped.
    const int64_t c0 = std::max<int64_t>(0, -left);
    const int64_t c1 = std::min<int64_t>(glyph.width, int64_t{m_bufferWidth} - left);
    const int64_t r0 = std::max<int64_t>(0, -top);
    const int64_t r1 = std::min<int64_t>(glyph.rows, int64_t{m_bufferHeight} - top);
    if (c0 >= c1 || r0 >= r1)
        return;
    // Ink may leave the advance box (a negative bearing, a tall accent): the
    // drawn bounds take in what reached the buffer.
    m_inkLeft = std::min(m_inkLeft, left + c0);
    m_inkRight = std::max(m_inkRight, left + c1);
    m_inkTop = std::min(m_inkTop, top + r0);
    m_inkBottom = std::max(m_inkBottom, top + r1);
    for (int64_t r = r0; r < r1; ++r) {
        const int64_t sourceRow = glyph.pitch < 0 ? int64_t{glyph.rows} - 1 - r : r;
        const uint8_t* source = glyph.bits.data() + sourceRow * pitch;
        uint8_t* target = m_buffer.get() + (top + r) * m_bufferWidth + (left + c0);
        for (int64_t c = c0; c < c1; ++c, ++target) {
            const uint8_t value = mono ? ((source[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0) : source[c];
            *target |= value; // overlapping glyphs keep the larger bits, never a sum
        }
    }
}

} // namespace Lumra
