/*
 * Paints a configuration dialog into a pixel buffer and turns clicks, wheel and keys into model
 * changes or a Play or Exit action. Painting and hit testing take their rectangles from the same
 * unit figures, so a control moved in one place has to move in the other. The open list (0 none, 1
 * resolution, 2 language) and its first visible entry are shared by Paint, Click, Wheel and
 * PointOf. Paint also measures the check box labels, and later hit tests use those widths, so it
 * has to run again after a change of language.
 */
#include "platform/sdl/ConfigDialogView.h"

#include "framework/FileUtil.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace Lumra {

namespace {

constexpr std::uint32_t kFace = 0xFFF0F0F0;
constexpr std::uint32_t kText = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBorder = 0xFF7A7A7A;
constexpr std::uint32_t kGroup = 0xFFDCDCDC;
constexpr std::uint32_t kButton = 0xFFE1E1E1;
constexpr std::uint32_t kAccent = 0xFF0078D7;
constexpr std::uint32_t kSelection = 0xFF0078D7;
constexpr int kTextSize = 13;
constexpr int kItemHeight = 12; // units
constexpr int kListRows = 7;    // the list stays inside the dialog

// Moves each of the three low bytes t/range of the way from a to b and makes the top byte opaque.
// The bytes are taken as signed ints because b may be the darker one: 200 to 100 at 1 of 4 gives
// 175. The range must not be zero.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int t, int range)
{
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(ca + (cb - ca) * t / range) << shift;
    }
    return out;
}

} // namespace

// Clips the rectangle to the canvas, so callers may pass one that hangs over an edge: x -3 with
// width 10 fills columns 0 to 6.
void cCanvas::Fill(int x, int y, int w, int h, std::uint32_t colour)
{
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    for (int py = y0; py < y1; ++py) {
        // The count is held at zero, since clipping can leave the right end before the left.
        std::fill_n(pixels.begin() + py * width + x0, std::max(x1 - x0, 0), colour);
    }
}

// The border is one pixel thick and lies inside the rectangle, so a frame never grows the area its
// control is hit in.
void cCanvas::Frame(int x, int y, int w, int h, std::uint32_t colour)
{
    Fill(x, y, w, 1, colour);
    Fill(x, y + h - 1, w, 1, colour);
    Fill(x, y, 1, h, colour);
    Fill(x + w - 1, y, 1, h, colour);
}

// Lays a colour over one pixel by a glyph's coverage, 0 to 255. Points off the canvas are dropped,
// so text may run over an edge. Black at coverage 128 on a white pixel leaves 127 in each channel.
void cCanvas::Blend(int x, int y, std::uint32_t colour, int coverage)
{
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) {
        return;
    }
    std::uint32_t& pixel =
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    pixel = Mix(pixel, colour, std::min(coverage, 255), 255);
}

struct cDialogFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string bytes; // the face's file, read whole: it lives as long as the face
};

cDialogFont::cDialogFont() : m_impl(std::make_unique<Impl>()) {}

// The face goes before the library that made it, since closing the library frees the faces it
// still has. The font's bytes outlive both, as the Impl is destroyed after this body.
cDialogFont::~cDialogFont()
{
    if (m_impl->face != nullptr) {
        FT_Done_Face(m_impl->face);
    }
    if (m_impl->library != nullptr) {
        FT_Done_FreeType(m_impl->library);
    }
}

std::string cDialogFont::DefaultPath()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Replaces the current face. The library is made once and kept for later calls; a failed open
// leaves no face at all, not the previous one.
bool cDialogFont::Open(const std::string& path)
{
    if (m_impl->library == nullptr && FT_Init_FreeType(&m_impl->library) != 0) {
        m_impl->library = nullptr;
        return false;
    }
    // The old face still reads from the byte buffer, so it has to be released before the new file
    // is read into that buffer.
    if (m_impl->face != nullptr) {
        FT_Done_Face(m_impl->face);
        m_impl->face = nullptr;
    }
    // Read here rather than by FreeType, which would wait on a FIFO in the font's place.
    if (!ReadRegularFile(path, m_impl->bytes, kMaxDataFileBytes) ||
        FT_New_Memory_Face(m_impl->library, reinterpret_cast<const FT_Byte*>(m_impl->bytes.data()),
                           static_cast<FT_Long>(m_impl->bytes.size()), 0, &m_impl->face) != 0) {
        // A null face is what IsOpen, Draw, Measure and the destructor test for, so it must not
        // keep a stale value.
        m_impl->face = nullptr;
        m_impl->bytes.clear();
        return false;
    }
    return true;
}

bool cDialogFont::IsOpen() const
{
    return m_impl->face != nullptr;
}

// Draws from x with y as the baseline and returns the width the pen moved, 0 without a face. The
// text is taken one UTF-16 unit at a time, so it has to keep to characters of a single unit.
int cDialogFont::Draw(cCanvas& canvas, int x, int y, std::u16string_view text, int pixelSize, std::uint32_t colour)
{
    FT_Face face = m_impl->face;
    if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return 0;
    }
    int pen = x;
    for (const char16_t unit : text) {
        // A character that fails to load is skipped and takes no width; Measure skips it likewise.
        if (FT_Load_Char(face, unit, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                // Rows are pitch bytes apart, which can be more than the bitmap's width. The cast
                // keeps the product signed, as pitch is.
                const int coverage = bitmap.buffer[static_cast<std::ptrdiff_t>(row) * bitmap.pitch + col];
                // bitmap_top counts upwards from the baseline while canvas rows count down: with
                // the baseline at 100 and a top of 10, the glyph's first row lands on 90.
                canvas.Blend(pen + glyph->bitmap_left + static_cast<int>(col),
                             y - glyph->bitmap_top + static_cast<int>(row), colour, coverage);
            }
        }
        // Advances are in 64ths of a pixel, and the fraction is dropped: 520 moves the pen 8
        // pixels.
        pen += static_cast<int>(glyph->advance.x >> 6);
    }
    return pen - x;
}

// Adds up the same whole-pixel advances as Draw without rendering, so a text can be centred before
// it is drawn.
int cDialogFont::Measure(std::u16string_view text, int pixelSize)
{
    FT_Face face = m_impl->face;
    if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return 0;
    }
    int width = 0;
    for (const char16_t unit : text) {
        if (FT_Load_Char(face, unit, FT_LOAD_DEFAULT) == 0) {
            width += static_cast<int>(face->glyph->advance.x >> 6);
        }
    }
    return width;
}

// Glyph index 0 is FreeType's answer for a character the face lacks. An empty text counts as
// covered once a face is open.
bool cDialogFont::Covers(std::u16string_view text) const
{
    FT_Face face = m_impl->face;
    return face != nullptr &&
           std::all_of(text.begin(), text.end(), [face](char16_t unit) { return FT_Get_Char_Index(face, unit) != 0; });
}

// Any language other than 1 gets the English texts. Both sets are static, so the returned
// reference stays valid.
const cConfigDialogTexts& cConfigDialogView::Texts(int language)
{
    static const cConfigDialogTexts english{u"Wyrmhollow Configuration",
                                            u"Configuration",
                                            u"Screen Resolution",
                                            u"Language",
                                            u"Windowed",
                                            u"Vertical Sync (V-Sync)",
                                            u"Play",
                                            u"Exit",
                                            {u"English", u"Japanese"}};
    static const cConfigDialogTexts japanese{
        u"Wyrmhollow 設定", u"設定", u"画面解像度",       u"言語", u"ウィンドウモード", u"垂直同期 (V-Sync)",
        u"プレイ",          u"終了", {u"英語", u"日本語"}};
    return language == 1 ? japanese : english;
}

cConfigDialogView::Rect cConfigDialogView::ComboRect(int list) const
{
    return list == 1 ? Units(78, 114, 139, kItemHeight) : Units(78, 134, 139, kItemHeight);
}

// Depends on the open list, so m_open has to be set before this is asked. The English set can
// stand for the language count because both sets name the same two languages.
int cConfigDialogView::ItemCount() const
{
    if (m_open == 1) {
        return static_cast<int>(m_model.Modes().size());
    }
    return m_open == 2 ? static_cast<int>(Texts(0).languages.size()) : 0;
}

int cConfigDialogView::VisibleRows() const
{
    return std::min(ItemCount(), kListRows);
}

// The row counts from the first visible entry, not from the start of the list; m_top + row is the
// entry's index. Row 0 begins directly below the combo box.
cConfigDialogView::Rect cConfigDialogView::ItemRect(int row) const
{
    const Rect combo = ComboRect(m_open);
    return {combo.x, combo.y + combo.h + row * kItemHeight * kUnit, combo.w, kItemHeight * kUnit};
}

cConfigDialogView::Rect cConfigDialogView::CheckRect(int box) const
{
    // The labels of the check boxes toggle them too, however long the language makes them.
    const Rect r = box == 0 ? Units(14, 157, 49, 10) : Units(14, 176, 86, 10);
    return {r.x, r.y, std::max(r.w, m_checkWidths[box]), r.h};
}

// Draws back to front, the open list last. When drawn is given, each text is appended to it with
// its box; earlier contents are not cleared.
void cConfigDialogView::Paint(cCanvas& canvas, cDialogFont& latin, cDialogFont& japanese, std::vector<DrawnText>* drawn)
{
    // Without an open Japanese font the dialog stays in English even when Japanese is selected, as
    // the Latin font might lack the characters.
    m_shown = m_model.SelectedLanguage() == 1 && japanese.IsOpen() ? 1 : 0;
    cDialogFont& font = m_shown == 1 ? japanese : latin;
    const cConfigDialogTexts& texts = Texts(m_shown);
    // Every text goes through here, so a test reads each where it is drawn.
    auto draw = [&](int x, int baseline, std::u16string_view text, int size, std::uint32_t colour) {
        const int w = font.Draw(canvas, x, baseline, text, size, colour);
        if (drawn != nullptr) {
            // The box is estimated from the text size: at 13 it begins 13 pixels above the
            // baseline and is 17 high, leaving 4 below for descenders.
            drawn->push_back({std::u16string(text), x, baseline - size, w, size + size / 3});
        }
        return w;
    };
    canvas.Fill(0, 0, canvas.width, canvas.height, kFace);

    // Banner: a dusk sky over the title.
    const Rect banner = Units(7, 7, 219, 98);
    for (int row = 0; row < banner.h; ++row) {
        canvas.Fill(banner.x, banner.y + row, banner.w, 1, Mix(0xFF1B1340, 0xFF2E8C8C, row, banner.h));
    }
    // The remainders keep each star's corner inside the banner, and vertically in its upper half,
    // above the title.
    for (int i = 0; i < 40; ++i) {
        // Fixed scatter of stars: the same picture every time.
        const int sx = banner.x + (i * 97 + 13) % banner.w;
        const int sy = banner.y + (i * 53 + 7) % (banner.h / 2);
        canvas.Fill(sx, sy, 2, 2, 0xFFE8E0C0);
    }
    const std::u16string title = u"Wyrmhollow";
    const int titleWidth = font.Measure(title, 44);
    draw(banner.x + (banner.w - titleWidth) / 2, banner.y + banner.h / 2 + 14, title, 44, 0xFFF4E7B0);
    const int subWidth = font.Measure(texts.subtitle, 15);
    draw(banner.x + (banner.w - subWidth) / 2, banner.y + banner.h / 2 + 44, texts.subtitle, 15, 0xFFD8E8F0);
    canvas.Frame(banner.x, banner.y, banner.w, banner.h, kBorder);

    const Rect group = Units(7, 104, 219, 88);
    canvas.Frame(group.x, group.y, group.w, group.h, kGroup);

    auto label = [&](int ux, int uy, std::u16string_view text) {
        draw(ux * kUnit, uy * kUnit + kTextSize, text, kTextSize, kText);
    };
    label(14, 116, texts.resolution);
    label(14, 137, texts.language);

    const std::vector<std::u16string> modes = m_model.ModeTexts();
    const std::vector<std::u16string>& languages = texts.languages;
    auto combo = [&](int list, const std::u16string& text) {
        const Rect r = ComboRect(list);
        canvas.Fill(r.x, r.y, r.w, r.h, kWhite);
        canvas.Frame(r.x, r.y, r.w, r.h, m_open == list ? kAccent : kBorder);
        draw(r.x + 6, r.y + r.h / 2 + 5, text, kTextSize, kText);
        // The drop-down arrow.
        const int ax = r.x + r.w - 16, ay = r.y + r.h / 2 - 2;
        // Five rows, 9, 7, 5, 3 and 1 pixels wide, each starting one pixel further right, make a
        // triangle pointing down.
        for (int i = 0; i < 5; ++i) {
            canvas.Fill(ax + i, ay + i, 9 - 2 * i, 1, kText);
        }
    };
    const int mode = m_model.SelectedMode();
    // A negative selected mode means none is chosen, and the box is left empty. The language has
    // no such case: its index has to be one of the two entries.
    combo(1, mode >= 0 ? modes[static_cast<std::size_t>(mode)] : u"");
    combo(2, languages[static_cast<std::size_t>(m_model.SelectedLanguage())]);

    auto check = [&](int index, int ux, int uy, std::u16string_view text, bool on) {
        const Rect box = Units(ux, uy, 5, 5);
        const int side = 13;
        // Centres the 13 pixel box in a row 10 units high, the height CheckRect answers clicks in.
        const int bx = box.x, by = box.y + (10 * kUnit - side) / 2;
        canvas.Fill(bx, by, side, side, kWhite);
        canvas.Frame(bx, by, side, side, kText);
        if (on) {
            // The tick's short stroke runs down to (5, 8) inside the box, where the long stroke
            // starts its way up to the right.
            for (int i = 0; i < 3; ++i) {
                canvas.Fill(bx + 3 + i, by + 6 + i, 2, 1, kText);
            }
            for (int i = 0; i < 6; ++i) {
                canvas.Fill(bx + 5 + i, by + 8 - i, 2, 1, kText);
            }
        }
        // Keeps the width of box, gap and label for CheckRect: a label 60 pixels wide makes 13 + 6
        // + 60 = 79.
        m_checkWidths[index] = side + 6 + draw(bx + side + 6, by + side - 2, text, kTextSize, kText);
    };
    check(0, 14, 157, texts.windowed, m_model.Windowed());
    check(1, 14, 176, texts.verticalSync, m_model.VerticalSync());

    auto button = [&](int ux, int uy, std::u16string_view text, bool isDefault) {
        const Rect r = Units(ux, uy, 50, 14);
        canvas.Fill(r.x, r.y, r.w, r.h, kButton);
        canvas.Frame(r.x, r.y, r.w, r.h, isDefault ? kAccent : kBorder);
        if (isDefault) {
            canvas.Frame(r.x + 1, r.y + 1, r.w - 2, r.h - 2, kAccent);
        }
        const int w = font.Measure(text, kTextSize);
        draw(r.x + (r.w - w) / 2, r.y + r.h / 2 + 5, text, kTextSize, kText);
    };
    // Click and PointOf repeat the figures of both buttons, so the three places have to change
    // together. The default button is the one Enter stands for in Key.
    button(122, 196, texts.play, true);
    button(176, 196, texts.exit, false);

    // An open list lies over everything else.
    if (m_open != 0) {
        const int rows = VisibleRows();
        const Rect first = ItemRect(0);
        canvas.Fill(first.x, first.y, first.w, rows * first.h, kWhite);
        const int selected = m_open == 1 ? m_model.SelectedMode() : m_model.SelectedLanguage();
        for (int row = 0; row < rows; ++row) {
            // Click and Wheel hold m_top to at most the entry count less seven, which keeps this
            // index in range: with 10 entries m_top ends at 3 and the last row shows entry 9.
            const int index = m_top + row;
            const Rect r = ItemRect(row);
            const bool isSelected = index == selected;
            if (isSelected) {
                canvas.Fill(r.x + 1, r.y, r.w - 2, r.h, kSelection);
            }
            const std::u16string& text =
                m_open == 1 ? modes[static_cast<std::size_t>(index)] : languages[static_cast<std::size_t>(index)];
            draw(r.x + 6, r.y + r.h / 2 + 5, text, kTextSize, isSelected ? kWhite : kText);
        }
        // Starts one pixel up, on the combo box's bottom border, so the two share a single line.
        canvas.Frame(first.x, first.y - 1, first.w, rows * first.h + 1, kBorder);
    }
}

// An open list takes every click, even one on a control it doesn't cover: the first click closes
// the list and a second one reaches the control.
cConfigDialogView::Action cConfigDialogView::Click(int x, int y)
{
    if (m_open != 0) {
        // A click on an entry chooses it; anywhere else only closes the list.
        for (int row = 0; row < VisibleRows(); ++row) {
            if (ItemRect(row).Contains(x, y)) {
                if (m_open == 1) {
                    m_model.SelectMode(m_top + row);
                } else {
                    m_model.SelectLanguage(m_top + row);
                }
            }
        }
        // The list is closed only after the loop, because ItemRect and VisibleRows answer for the
        // list that is open.
        m_open = 0;
        return kNone;
    }
    for (int list = 1; list <= 2; ++list) {
        if (ComboRect(list).Contains(x, y)) {
            m_open = list;
            // The chosen entry is put in the fourth of the seven rows where the list allows it: of
            // 20 entries, 10 gives a top of 7, 19 is held at 13, and no choice (negative) gives 0.
            const int selected = list == 1 ? m_model.SelectedMode() : m_model.SelectedLanguage();
            // Open with the chosen entry in view.
            m_top = std::clamp(selected - kListRows / 2, 0, std::max(ItemCount() - kListRows, 0));
            // An empty list would have nothing to choose, so it is closed again at once.
            if (ItemCount() == 0) {
                m_open = 0;
            }
            return kNone;
        }
    }
    if (CheckRect(0).Contains(x, y)) {
        m_model.SetWindowed(!m_model.Windowed());
    } else if (CheckRect(1).Contains(x, y)) {
        m_model.SetVerticalSync(!m_model.VerticalSync());
    } else if (Units(122, 196, 50, 14).Contains(x, y)) {
        return kPlay;
    } else if (Units(176, 196, 50, 14).Contains(x, y)) {
        return kExit;
    }
    return kNone;
}

// With a list open, either key only closes it and leaves the selection as it was; a second press
// plays or exits. Enter wins when both are set.
cConfigDialogView::Action cConfigDialogView::Key(bool enter, bool escape)
{
    if (m_open != 0 && (enter || escape)) {
        m_open = 0;
        return kNone;
    }
    return enter ? kPlay : escape ? kExit : kNone;
}

void cConfigDialogView::Wheel(int notches)
{
    if (m_open != 0) {
        // Positive notches scroll towards the start: from a top of 5, two notches give 3. A list
        // of seven entries or fewer stays at 0.
        m_top = std::clamp(m_top - notches, 0, std::max(ItemCount() - kListRows, 0));
    }
}

// Gives the centre of a named control, a point that Click will take as that control. It answers
// false, leaving x and y alone, for an unknown name or an entry not in view.
bool cConfigDialogView::PointOf(std::string_view control, int& x, int& y) const
{
    Rect r{};
    if (control == "play") {
        r = Units(122, 196, 50, 14);
    } else if (control == "exit") {
        r = Units(176, 196, 50, 14);
    } else if (control == "windowed") {
        r = CheckRect(0);
    } else if (control == "vsync") {
        r = CheckRect(1);
    } else if (control == "resolution") {
        r = ComboRect(1);
    } else if (control == "language") {
        r = ComboRect(2);
    } else if (control.starts_with("item ")) {
        // The name carries the entry's index in the whole list: "item 9" with m_top at 5 is row 4.
        // A number has to follow the space, as std::stoi throws without one.
        const int row = std::stoi(std::string(control.substr(5))) - m_top;
        if (m_open == 0 || row < 0 || row >= VisibleRows()) {
            return false;
        }
        r = ItemRect(row);
    } else {
        return false;
    }
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return true;
}

} // namespace Lumra
