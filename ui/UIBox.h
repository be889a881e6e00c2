#pragma once

#include "framework/Root.h"
#include "platform/InputEvents.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

class cMatrix4;
class cRenderer;
class cTexture;
class cVertexBuffer;
class cIndexBuffer;

// The quad vertex every box writes: position, ARGB colour, one texture set.
struct UIVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::uint32_t color = 0xFFFFFFFFu;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(UIVertex) == 24);
constexpr std::uint32_t kUIVertexFormat = 0x142; // XYZ | DIFFUSE | TEX1

// Inclusive pixel rectangle of a box on its target.
struct UIBounds {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One textured, coloured quad with position, size, scale, rotation, pivot,
// colour, depth, visibility, enabling, optional dragging and a hit test.
// Vertices live in a local frame whose y points up.
class cUIBoxWithFP : public cRoot {
public:
    cUIBoxWithFP() = default;
    ~cUIBoxWithFP() override;
    cUIBoxWithFP(const cUIBoxWithFP&) = delete;
    cUIBoxWithFP& operator=(const cUIBoxWithFP&) = delete;

    virtual bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height);
    virtual bool ProcessInput(const UIInputEvent* events, int count);
    virtual bool Render();
    virtual bool Release();
    virtual bool IsCreated() const { return m_renderer != nullptr; }
    virtual bool Draw();
    virtual bool SetPosition(std::int32_t x, std::int32_t y);
    virtual bool SetRotation(float radians);
    virtual bool SetScale(float sx, float sy);
    virtual bool SetSize(std::uint32_t width, std::uint32_t height);
    virtual std::int32_t GetX() const { return m_x; }
    virtual std::int32_t GetY() const { return m_y; }
    virtual float GetScaleX() const { return m_scaleX; }
    virtual float GetScaleY() const { return m_scaleY; }
    virtual float GetRotation() const { return m_rotation; }
    virtual std::uint32_t GetWidth() const { return m_width; }
    virtual std::uint32_t GetHeight() const { return m_height; }
    virtual std::uint32_t GetBaseWidth() const { return m_baseWidth; }
    virtual std::uint32_t GetBaseHeight() const { return m_baseHeight; }
    virtual std::uint32_t GetDrawWidth() const { return m_drawWidth; }
    virtual std::uint32_t GetDrawHeight() const { return m_drawHeight; }
    virtual bool SetPositionF(float x, float y);
    virtual float GetXf() const { return m_xf; }
    virtual float GetYf() const { return m_yf; }
    virtual float GetWidthF() const { return float(m_baseWidth) * m_scaleX; }
    virtual float GetHeightF() const { return float(m_baseHeight) * m_scaleY; }
    virtual bool SetDrawSize(std::uint32_t width, std::uint32_t height);
    virtual bool SetSourceRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    virtual bool SetVisible(bool visible);
    virtual bool IsVisible() const { return m_visible; }
    virtual bool SetEnable(bool enabled);
    virtual bool IsEnable() const { return m_enabled; }
    virtual bool SetMovable(bool movable);
    virtual bool OnDrag(const UIInputEvent* events, int count);
    virtual bool IsMovable() const { return m_movable; }
    virtual bool SetCenterOrigin(bool on);
    virtual bool IsCenterOrigin() const { return m_centerOrigin; }
    // pairs: (u, v) per vertex, count the number of pairs.
    virtual bool SetUVs(const float* pairs, std::uint32_t count);
    virtual bool HitTest(std::int32_t x, std::int32_t y) const;
    virtual bool SetColor(std::uint32_t argb);
    virtual std::uint32_t GetColor() const;
    // The colour in the vertices, whatever GetColor is made to answer.
    std::uint32_t GetDrawColor() const { return cUIBoxWithFP::GetColor(); }
    virtual bool BindTexture(cTexture* texture);
    virtual bool UnbindTexture(cTexture* texture);
    virtual void SetDepth(std::int32_t depth) { m_depth = depth; }
    virtual std::int32_t GetDepth() const { return m_depth; }
    virtual bool SetPivot(std::int32_t px, std::int32_t py);
    // A covering box (a dialog's window, a dim layer) is drawn over whatever
    // was queued before it in the frame, and so is all queued after it.
    void SetCovering(bool on) { m_covering = on; }
    bool IsCovering() const { return m_covering; }
    // The box draws an illustration (a scene on a ground of its own, a step's
    // landscape), not a panel: text is written beside it, never across it.
    void SetIllustration(bool on) { m_illustration = on; }
    bool IsIllustration() const { return m_illustration; }
    // The box draws the ground a text is written on (a panel, a ribbon, a
    // button, a pill): any other picture it draws (an icon, an egg, a
    // thumbnail) is art that text is never written across. Set by the kinds
    // that are grounds and by the owner that loads a ground's picture.
    void SetPlate(bool on) { m_plate = on; }
    bool IsPlate() const { return m_plate; }
    // The box draws a picture (a texture of its own), not a flat colour.
    virtual bool IsTextured() const { return false; }
    // Replaces the list with the quad as six vertices in index order.
    virtual bool AppendTriangles(std::vector<UIVertex>& list) const;
    virtual bool IsOffScreen() const;

    bool FlipHorizontal();
    bool FlipVertical();

    // The vertices as stored (for tests and tools); false without buffer.
    bool ReadVertices(UIVertex (&out)[4]) const;
    UIBounds GetBounds() const;
    cRenderer* GetRenderer() const { return m_renderer; }
    bool IsAlphaBlending() const { return m_alphaBlend; }
    void SetAlphaBlending(bool on) { m_alphaBlend = on; }
    bool IsDragging() const { return m_dragging; }
    // False once the box is destroyed: a queue entry holds it, so a box freed
    // while queued (or while its queue is set aside) is never reached.
    std::shared_ptr<const bool> LifeToken();

protected:
    // Writes the rectangle's positions (see the class comment) into the quad.
    bool WritePositions(float left, float top, float width, float height);
    // The whole vertex buffer, locked for an edit; Unlock after.
    UIVertex* LockVertices();
    bool UnlockVertices();
    // World = T1 x R x T2 x W0 (or R x W0 centred) for a draw on a viewport
    // of the given size; `shaderPath` adds the half-pixel of odd viewports.
    void ComputeWorld(const cMatrix4& w0, float viewportWidth, float viewportHeight, bool shaderPath,
                      cMatrix4& out) const;
    // Binds the quad's buffers, draws its two triangles, unbinds them.
    bool DrawQuadBuffers();

    cRenderer* m_renderer = nullptr;
    std::uint32_t m_baseWidth = 0, m_baseHeight = 0;
    std::uint32_t m_width = 0, m_height = 0;
    std::uint32_t m_drawWidth = 0, m_drawHeight = 0;
    std::int32_t m_x = 0, m_y = 0;
    std::int32_t m_pivotX = 0, m_pivotY = 0;
    float m_xf = 0.0f, m_yf = 0.0f;
    float m_rotation = 0.0f;
    float m_scaleX = 1.0f, m_scaleY = 1.0f;
    std::int32_t m_depth = 1000;
    int m_cullMode = 3;
    cVertexBuffer* m_vertexBuffer = nullptr;
    cIndexBuffer* m_indexBuffer = nullptr;
    std::int32_t m_lastDragX = 0, m_lastDragY = 0;
    bool m_dragging = false;
    std::shared_ptr<bool> m_alive;
    bool m_movable = false;
    bool m_alphaBlend = true;
    bool m_centerOrigin = false;
    bool m_covering = false;
    bool m_illustration = false;
    bool m_plate = false;
    bool m_visible = true;
    bool m_enabled = true;
};

// Red and blue exchanged: the vertex order of renderers other than kind 0.
constexpr std::uint32_t SwapRedBlue(std::uint32_t argb)
{
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

// Whether vertex colours and render textures follow renderer kind 0.
bool IsRendererKindZero();

} // namespace Lumra
