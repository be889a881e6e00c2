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

    // DejaVu Sans from the system's fonts.
    static std::string DefaultPath();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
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

    void Paint(cCanvas& canvas, cDialogFont& font) const;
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

    cConfigDialogModel& m_model;
    int m_open = 0;
    int m_top = 0;
};

} // namespace Lumra
