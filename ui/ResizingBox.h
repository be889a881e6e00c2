/*
 * Puts a frame of image pieces and one text label behind a single control interface. The box keeps
 * its own position, size, arrangement type and visible and enabled flags, while the font, drawing
 * and measuring calls go straight to m_label. Depth is read back from the label too, so the box
 * has no depth field of its own. Derived controls reach the label, the pieces and the geometry
 * directly, but the label's offset and follow flag only through their accessors.
 */
#pragma once

#include "framework/Root.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

class cImageBox;
class cRenderer;

// Frame types of a resizing box.
enum eResizingType : std::int32_t {
    kResizingAll = 0,    // nine pieces
    kResizingWidth = 1,  // three in a row
    kResizingHeight = 2, // three in a column
    kResizingSingle = 3, // one stretched piece
};

// One piece of a frame: its image, natural size and the UVs of its corners
// (top-left, top-right, bottom-left, bottom-right).
struct ResizingPiece {
    std::u16string fileName;
    std::int32_t width = 0, height = 0;
    // Four u, v pairs in the corner order above; the default shows the whole image. The left half
    // of an image would be 0,0, 0.5,0, 0,1, 0.5,1.
    float uv[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
};

// A frame drawn at any size without stretching its borders, with a text
// label over the whole frame.
class cResizingBox : public cRoot {
public:
    cResizingBox() = default;
    ~cResizingBox() override;
    // Not copyable: m_pieces holds plain pointers, so a copied vector would point at the same
    // image boxes as the original.
    cResizingBox(const cResizingBox&) = delete;
    cResizingBox& operator=(const cResizingBox&) = delete;

    virtual bool Create(cRenderer* renderer, std::int32_t width, std::int32_t height);
    virtual bool CreateFromImage(cRenderer* renderer, const char16_t* file);
    virtual bool LoadXML(cRenderer* renderer, const char16_t* file, std::int32_t width, std::int32_t height);
    virtual bool Build(cRenderer* renderer, std::int32_t type, const std::vector<ResizingPiece>& pieces,
                       std::int32_t width, std::int32_t height);
    virtual bool ProcessInput(const UIInputEvent* events, int count);
    virtual bool Render();
    virtual bool Release();
    virtual bool HitTest(std::int32_t x, std::int32_t y) const;
    virtual bool SetVisible(bool show);
    // Answers from the frame's own flag; the label is not asked.
    virtual bool IsVisible() const { return m_visible; }
    virtual bool SetEnable(bool enable);
    virtual bool IsEnable() const { return m_enabled; }
    virtual bool SetPosition(std::int32_t x, std::int32_t y);
    virtual std::int32_t GetX() const { return m_x; }
    virtual std::int32_t GetY() const { return m_y; }
    virtual std::int32_t GetWidth() const { return m_width; }
    virtual std::int32_t GetHeight() const { return m_height; }
    // Unsigned, unlike the frame's own size. Subtracting from it can wrap: a label width of 40
    // minus 50 gives 4294967286, so cast before centring or comparing.
    virtual std::uint32_t GetLabelWidth() const { return m_label.GetWidth(); }
    virtual std::uint32_t GetLabelHeight() const { return m_label.GetHeight(); }
    virtual bool LoadFont(const std::string& name, std::int32_t size) { return m_label.LoadFont(name, size); }
    virtual bool DrawTextW(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb, bool replace,
                           bool raw)
    {
        // The coordinates are passed on as given; the stored label offset is not added here.
        return m_label.DrawTextW(x, y, text, argb, replace, raw);
    }
    virtual bool DrawTextA(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t argb, bool replace,
                           bool raw)
    {
        return m_label.DrawTextA(x, y, text, argb, replace, raw);
    }
    virtual bool EraseText() { return m_label.EraseText(); }
    // Default arguments of a virtual call come from the static type, so an override should repeat
    // the same null defaults.
    virtual std::int32_t MeasureTextA(std::string_view text, std::int32_t* breakCount = nullptr,
                                      std::string* laidOut = nullptr)
    {
        return m_label.MeasureTextA(text, breakCount, laidOut);
    }
    virtual std::int32_t MeasureText(std::u16string_view text, std::int32_t* breakCount = nullptr,
                                     std::u16string* laidOut = nullptr)
    {
        return m_label.MeasureText(text, breakCount, laidOut);
    }
    virtual std::int32_t GetLineHeight() { return m_label.GetLineHeight(); }
    virtual bool SetFontSize(std::int32_t size) { return m_label.SetFontSize(size); }
    virtual std::int32_t GetFontSize() const { return m_label.GetFontSize(); }
    virtual bool SetCharScale(std::int32_t w, std::int32_t h) { return m_label.SetCharScale(w, h); }
    virtual bool GetCharScale(std::int32_t& w, std::int32_t& h) const { return m_label.GetCharScale(w, h); }
    virtual void SetDepth(std::int32_t depth);
    // The label's depth stands for the whole box, so a depth set through Label() alone also
    // changes this answer.
    virtual std::int32_t GetDepth() const { return m_label.GetDepth(); }
    virtual bool Resize(std::int32_t width, std::int32_t height);

    // Every piece's colour; the label keeps its own.
    void SetColor(std::uint32_t argb);
    std::int32_t GetBorderWidth() const;

    std::int32_t GetType() const { return m_type; }
    cStaticText& Label() { return m_label; }
    // The vector is read-only to callers, but the image boxes it points to can still be changed.
    const std::vector<cImageBox*>& Pieces() const { return m_pieces; }

    // Owners set these, then lay out.
    void SetLabelOffset(std::int32_t x, std::int32_t y)
    {
        m_labelOffsetX = x;
        m_labelOffsetY = y;
    }
    std::int32_t GetLabelOffsetX() const { return m_labelOffsetX; }
    std::int32_t GetLabelOffsetY() const { return m_labelOffsetY; }
    // The label is resized with the frame.
    void SetLabelFollowsSize(bool follows) { m_labelFollowsSize = follows; }
    bool DoesLabelFollowSize() const { return m_labelFollowsSize; }

protected:
    bool UpdateLayout();
    void DeletePieces();

    cRenderer* m_renderer = nullptr;
    cStaticText m_label;
    std::int32_t m_type = kResizingAll;
    // Until something sets a size, the getters report 100 by 100, not zero.
    std::int32_t m_width = 100, m_height = 100;
    std::int32_t m_x = 0, m_y = 0;
    // Plain pointers: clearing or destroying the vector frees none of the boxes.
    std::vector<cImageBox*> m_pieces;
    bool m_visible = true;
    bool m_enabled = true;

private:
    // Private, so derived controls too must go through the setters and getters above.
    std::int32_t m_labelOffsetX = 0, m_labelOffsetY = 0;
    bool m_labelFollowsSize = true;
};

} // namespace Lumra
