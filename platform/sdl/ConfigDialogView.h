#pragma once

#include "platform/ConfigDialogModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// 32-bit pixels, 0xAARRGGBB, row 0 at the top.
struct cCanvas {
    cCanvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
    void Fill(int x, int y, int w, int h, std::uint32_t colour);
    void Frame(int x, int y, int w, int h, std::uint32_t colour);
    // Blends `colour` over the pixel by `coverage` (0-255).
    void Blend(int x, int y, std::uint32_t colour, int coverage);

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// One face of a font file, rendered by FreeType in grey levels.
class cDialogFont {
public:
    cDialogFont();
    ~cDialogFont();
    cDialogFont(const cDialogFont&) = delete;
    cDialogFont& operator=(const cDialogFont&) = delete;

    // False when FreeType cannot read the file.
    bool Open(const std::string& path);
    bool IsOpen() const;
    // Draws with the baseline at y; returns the advance in pixels.
    int Draw(cCanvas& canvas, int x, int y, std::u16string_view text, int pixelSize, std::uint32_t colour);
    int Measure(std::u16string_view text, int pixelSize);
    // True when the face has a glyph of its own for every character of
    // `text` (no box drawn in a missing one's place).
    bool Covers(std::u16string_view text) const;

    // DejaVu Sans from the system's fonts.
    static std::string DefaultPath();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The dialog's words in one language.
struct cConfigDialogTexts {
    std::u16string caption;
    std::u16string subtitle;
    std::u16string resolution;
    std::u16string language;
    std::u16string windowed;
    std::u16string verticalSync;
    std::u16string play;
    std::u16string exit;
    std::vector<std::u16string> languages; // the language list's entries, in the model's order
};

// The configuration dialog's face and behaviour over its model: the banner,
// the resolution and language lists, the two check boxes and Play and Exit,
// laid out from the dialog's units (two pixels a unit).
class cConfigDialogView {
public:
    enum Action { kNone, kPlay, kExit };
    explicit cConfigDialogView(cConfigDialogModel& model) : m_model(model) {}

    static constexpr int kUnit = 2;
    static constexpr int kWidth = 233 * kUnit;
    static constexpr int kHeight = 218 * kUnit;

    // 0 English, 1 Japanese, as the model numbers its languages.
    static const cConfigDialogTexts& Texts(int language);

    // A text as it was drawn, with the box it was drawn in.
    struct DrawnText {
        std::u16string text;
        int x, y, w, h;
    };
    // Speaks the language chosen in the model: Japanese in `japanese` when
    // that face opened, else English in `latin`. Each text drawn is added to
    // `drawn` when given.
    void Paint(cCanvas& canvas, cDialogFont& latin, cDialogFont& japanese, std::vector<DrawnText>* drawn = nullptr);
    // The language the last picture spoke (0 English, 1 Japanese).
    int ShownLanguage() const { return m_shown; }
    Action Click(int x, int y);
    // Enter plays, Escape exits (and closes an open list first).
    Action Key(bool enter, bool escape);
    // Scrolls an open list by notches (positive: up).
    void Wheel(int notches);

    // Centre of a control, for scripted clicks: "play", "exit", "windowed",
    // "vsync", "resolution", "language", or "item N" of the open list.
    bool PointOf(std::string_view control, int& x, int& y) const;
    // 0 none, 1 resolution list, 2 language list.
    int OpenList() const { return m_open; }

private:
    struct Rect {
        int x, y, w, h;
        bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    };
    static Rect Units(int x, int y, int w, int h) { return {x * kUnit, y * kUnit, w * kUnit, h * kUnit}; }
    Rect ComboRect(int list) const;
    Rect ItemRect(int row) const;
    int ItemCount() const;
    int VisibleRows() const;

    // A check box with its label, as wide as the label was last drawn.
    Rect CheckRect(int box) const;

    cConfigDialogModel& m_model;
    int m_open = 0;
    int m_top = 0;
    int m_shown = 0;
    int m_checkWidths[2] = {0, 0};
};

} // namespace Lumra
