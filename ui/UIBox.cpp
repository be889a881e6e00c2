/*
 * Draws a screen rectangle as one quad and handles its place, size, texture coordinates, colour
 * and dragging. Create builds the vertex and index buffers; vertex edits fail before it and after
 * Release. Size, pivot, texture coordinates and colour are written into the four vertices, while
 * position and rotation enter the world matrix that Draw builds, so moving a box touches no
 * buffer. Render only queues a visible box with the UI manager; Draw sets up the matrices and
 * issues the quad between saving and restoring the render state.
 */
#include "ui/UIBox.h"

#include "ui/FlatDrawState.h"

#include "framework/SingleTone.h"
#include "graphics/DrawWatcher.h"
#include "graphics/Matrix4.h"
#include "graphics/RenderTarget.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/Vector3.h"
#include "graphics/VertexBuffer.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

#include <cmath>
#include <cstring>

namespace Lumra {

namespace {

// Corners run top left, top right, bottom left, bottom right. Both triangles share the edge 1-2
// and wind the same way, so culling treats them alike.
constexpr std::uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

} // namespace

bool IsRendererKindZero()
{
    return cSingleTone<cUIManager>::GetInstance()->GetRendererKind() == 0;
}

cUIBoxWithFP::~cUIBoxWithFP()
{
    // Holders of a LifeToken share this flag and can still read it once the box is gone.
    if (m_alive != nullptr) {
        *m_alive = false;
    }
    delete m_vertexBuffer;
    delete m_indexBuffer;
}

bool cUIBoxWithFP::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (renderer == nullptr) {
        return false;
    }
    m_renderer = renderer;
    // Remembered here because Draw hands it to the flat draw state each time.
    m_cullMode = renderer->GetCullMode();
    m_baseWidth = m_width = m_drawWidth = width;
    m_baseHeight = m_height = m_drawHeight = height;
    // Create may run again on a living box, so the buffers of an earlier call are freed first.
    delete m_vertexBuffer;
    delete m_indexBuffer;
    m_vertexBuffer = nullptr;
    m_indexBuffer = nullptr;
    if (!renderer->CreateVertexBuffer(&m_vertexBuffer, sizeof(UIVertex), 4, kUIVertexFormat, kBufferDevice) ||
        m_vertexBuffer == nullptr) {
        m_vertexBuffer = nullptr;
        return false;
    }
    if (!renderer->CreateIndexBuffer(&m_indexBuffer, 2, 6, kIndex16, kBufferDevice) || m_indexBuffer == nullptr) {
        m_indexBuffer = nullptr;
        return false;
    }
    UIVertex vertices[4];
    // u grows to the right and v downwards, so the bottom right corner gets 1, 1. Coordinates not
    // set here keep the values UIVertex starts with.
    vertices[1].u = 1.0f;
    vertices[2].v = 1.0f;
    vertices[3].u = 1.0f;
    vertices[3].v = 1.0f;
    if (!m_vertexBuffer->Fill(vertices, sizeof(UIVertex), 4) || !m_indexBuffer->Fill(kQuadIndices, 2, 6)) {
        return false;
    }
    // SetSize locks the vertex buffer, so it can only follow the buffer's creation, and it must
    // follow the fill, which would overwrite the corner positions.
    if (!SetSize(width, height)) {
        return false;
    }
    m_x = m_y = 0;
    m_xf = m_yf = 0.0f;
    return true;
}

std::shared_ptr<const bool> cUIBoxWithFP::LifeToken()
{
    if (m_alive == nullptr) {
        // Made on the first request, so a box nobody watches allocates nothing; later calls hand
        // out the same flag.
        m_alive = std::make_shared<bool>(true);
    }
    return m_alive;
}

bool cUIBoxWithFP::Release()
{
    delete m_vertexBuffer;
    delete m_indexBuffer;
    m_vertexBuffer = nullptr;
    m_indexBuffer = nullptr;
    // Without a renderer Draw does nothing and still returns true.
    m_renderer = nullptr;
    return true;
}

bool cUIBoxWithFP::ProcessInput(const UIInputEvent* events, int count)
{
    if (m_enabled && m_movable) {
        return OnDrag(events, count);
    }
    return true;
}

bool cUIBoxWithFP::OnDrag(const UIInputEvent* events, int count)
{
    if (events == nullptr || count <= 0) {
        return true;
    }
    // Only the first event of the batch drives the drag.
    const UIInputEvent& event = events[0];
    if (event.code == kMouseLeftPressed) {
        if (HitTest(event.x, event.y)) {
            m_dragging = true;
            m_lastDragX = event.x;
            m_lastDragY = event.y;
        }
    } else if (event.code == kMouseLeftHeld) {
        // Only the press is hit-tested; after that the drag goes on even if the pointer leaves the
        // box.
        if (m_dragging) {
            // The box moves by the pointer's step since the last event: at x = 100, a pointer
            // going from 130 to 135 takes it to 105.
            SetPosition(GetX() + event.x - m_lastDragX, GetY() + event.y - m_lastDragY);
            m_lastDragX = event.x;
            m_lastDragY = event.y;
        }
    } else if (event.code == kMouseLeftReleased) {
        m_dragging = false;
    }
    return true;
}

bool cUIBoxWithFP::Render()
{
    if (IsVisible()) {
        cSingleTone<cUIManager>::GetInstance()->AddToQueue(this);
    }
    return true;
}

bool cUIBoxWithFP::SetPosition(std::int32_t x, std::int32_t y)
{
    m_x = x;
    m_y = y;
    m_xf = float(x);
    m_yf = float(y);
    return true;
}

bool cUIBoxWithFP::SetPositionF(float x, float y)
{
    m_xf = x;
    m_yf = y;
    // Floor after adding a half rounds the same way on both sides of zero: 2.5 gives 3 and -0.7
    // gives -1, where a plain cast would give 2 and 0.
    m_x = std::int32_t(std::floor(x + 0.5f));
    m_y = std::int32_t(std::floor(y + 0.5f));
    return true;
}

bool cUIBoxWithFP::SetRotation(float radians)
{
    m_rotation = radians;
    return true;
}

bool cUIBoxWithFP::SetVisible(bool visible)
{
    m_visible = visible;
    return true;
}

bool cUIBoxWithFP::SetEnable(bool enabled)
{
    m_enabled = enabled;
    return true;
}

bool cUIBoxWithFP::SetMovable(bool movable)
{
    m_movable = movable;
    // Ends a running drag, so a box made movable again does not jump along with a button still
    // held.
    m_dragging = false;
    return true;
}

bool cUIBoxWithFP::SetCenterOrigin(bool on)
{
    m_centerOrigin = on;
    return true;
}

UIVertex* cUIBoxWithFP::LockVertices()
{
    if (m_vertexBuffer == nullptr) {
        return nullptr;
    }
    void* bits = nullptr;
    // Null means that nothing is left locked for the caller to undo; a non-null result has to be
    // paired with UnlockVertices.
    if (!m_vertexBuffer->Lock(0, 4 * sizeof(UIVertex), &bits, 0) || bits == nullptr) {
        return nullptr;
    }
    return static_cast<UIVertex*>(bits);
}

bool cUIBoxWithFP::UnlockVertices()
{
    return m_vertexBuffer != nullptr && m_vertexBuffer->Unlock();
}

bool cUIBoxWithFP::ReadVertices(UIVertex (&out)[4]) const
{
    UIVertex* vertices = const_cast<cUIBoxWithFP*>(this)->LockVertices();
    if (vertices == nullptr) {
        return false;
    }
    // `out` is a reference to an array, so sizeof covers all four vertices rather than a pointer.
    std::memcpy(out, vertices, sizeof(out));
    return const_cast<cUIBoxWithFP*>(this)->UnlockVertices();
}

bool cUIBoxWithFP::WritePositions(float left, float top, float width, float height)
{
    // Vertex space has y upwards, so a `top` measured downwards is subtracted. Centred with no
    // pivot or offset, a 101 x 51 box spans x from -50 to 51 and y from 25 to -26.
    float x0 = float(m_pivotX) + left;
    float y0 = float(m_pivotY) - top;
    if (m_centerOrigin) {
        // Halves truncated towards zero, as integer pixels.
        x0 -= std::trunc(width / 2.0f);
        y0 += std::trunc(height / 2.0f);
    }
    UIVertex* v = LockVertices();
    if (v == nullptr) {
        return false;
    }
    v[0].x = x0;
    v[0].y = y0;
    v[1].x = x0 + width;
    v[1].y = y0;
    v[2].x = x0;
    v[2].y = y0 - height;
    v[3].x = x0 + width;
    v[3].y = y0 - height;
    for (int i = 0; i < 4; ++i) {
        v[i].z = 0.0f;
    }
    return UnlockVertices();
}

bool cUIBoxWithFP::SetScale(float sx, float sy)
{
    m_scaleX = sx;
    m_scaleY = sy;
    // Scaling starts from the base size, so repeated calls do not compound. The stored size is
    // rounded but the quad is not: 25 at 1.5 stores 38 and draws 37.5.
    m_width = m_drawWidth = std::uint32_t(float(m_baseWidth) * sx + 0.5f);
    m_height = m_drawHeight = std::uint32_t(float(m_baseHeight) * sy + 0.5f);
    return WritePositions(0.0f, 0.0f, float(m_baseWidth) * sx, float(m_baseHeight) * sy);
}

bool cUIBoxWithFP::SetSize(std::uint32_t width, std::uint32_t height)
{
    if (m_vertexBuffer == nullptr) {
        return false;
    }
    // The new size also becomes the base that later SetScale calls multiply.
    m_baseWidth = m_width = m_drawWidth = width;
    m_baseHeight = m_height = m_drawHeight = height;
    return WritePositions(0.0f, 0.0f, float(width), float(height));
}

bool cUIBoxWithFP::SetDrawSize(std::uint32_t width, std::uint32_t height)
{
    if (width == m_drawWidth && height == m_drawHeight) {
        return true;
    }
    if (m_vertexBuffer == nullptr) {
        return false;
    }
    m_drawWidth = width;
    m_drawHeight = height;
    if (!WritePositions(0.0f, 0.0f, float(width), float(height))) {
        return false;
    }
    // An empty box has nothing to show; keep the coordinates finite.
    const float u = m_width != 0 ? float(width) / float(m_width) : 0.0f;
    const float v = m_height != 0 ? float(height) / float(m_height) : 0.0f;
    const float uvs[8] = {0.0f, 0.0f, u, 0.0f, 0.0f, v, u, v};
    return SetUVs(uvs, 4);
}

bool cUIBoxWithFP::SetSourceRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (m_vertexBuffer == nullptr) {
        return false;
    }
    // The part is drawn where it lies in the box. In a 100 x 50 box the rect 20, 10, 60, 30 gives
    // a 40 x 20 quad at offset 20, 10 with coordinates from 0.2, 0.2 to 0.6, 0.6.
    m_drawWidth = std::uint32_t(right - left);
    m_drawHeight = std::uint32_t(bottom - top);
    if (!WritePositions(float(left), float(top), float(right - left), float(bottom - top))) {
        return false;
    }
    const float w = m_width != 0 ? float(m_width) : 1.0f;
    const float h = m_height != 0 ? float(m_height) : 1.0f;
    const float uvs[8] = {float(left) / w, float(top) / h,    float(right) / w, float(top) / h,
                          float(left) / w, float(bottom) / h, float(right) / w, float(bottom) / h};
    return SetUVs(uvs, 4);
}

bool cUIBoxWithFP::SetPivot(std::int32_t px, std::int32_t py)
{
    m_pivotX = px;
    m_pivotY = py;
    // The pivot is part of the corner positions, so it takes effect only when they are written
    // again.
    return WritePositions(0.0f, 0.0f, float(m_width), float(m_height));
}

bool cUIBoxWithFP::SetUVs(const float* pairs, std::uint32_t count)
{
    // One u, v pair is needed for each corner, in the order top left, top right, bottom left,
    // bottom right.
    if (pairs == nullptr || count != 4) {
        return false;
    }
    UIVertex* v = LockVertices();
    if (v == nullptr) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        v[i].u = pairs[2 * i];
        v[i].v = pairs[2 * i + 1];
    }
    return UnlockVertices();
}

bool cUIBoxWithFP::SetColor(std::uint32_t argb)
{
    UIVertex* v = LockVertices();
    if (v == nullptr) {
        return false;
    }
    // GetColor passes the stored value through SwapRedBlue again, so callers see plain ARGB with
    // either renderer kind.
    const std::uint32_t stored = IsRendererKindZero() ? argb : SwapRedBlue(argb);
    for (int i = 0; i < 4; ++i) {
        v[i].color = stored;
    }
    return UnlockVertices();
}

std::uint32_t cUIBoxWithFP::GetColor() const
{
    UIVertex vertices[4];
    if (!ReadVertices(vertices)) {
        // A failed read looks the same as a colour of 0.
        return 0;
    }
    return IsRendererKindZero() ? vertices[0].color : SwapRedBlue(vertices[0].color);
}

bool cUIBoxWithFP::BindTexture(cTexture* texture)
{
    // A box without a texture counts as bound, so null is no failure.
    return texture == nullptr || texture->Bind();
}

bool cUIBoxWithFP::UnbindTexture(cTexture* texture)
{
    return texture == nullptr || texture->Unbind();
}

bool cUIBoxWithFP::FlipHorizontal()
{
    UIVertex* v = LockVertices();
    if (v == nullptr) {
        return false;
    }
    // Swapping within each row mirrors whatever part of the texture is mapped, and a second flip
    // undoes the first.
    std::swap(v[0].u, v[1].u);
    std::swap(v[2].u, v[3].u);
    return UnlockVertices();
}

bool cUIBoxWithFP::FlipVertical()
{
    UIVertex* v = LockVertices();
    if (v == nullptr) {
        return false;
    }
    std::swap(v[0].v, v[2].v);
    std::swap(v[1].v, v[3].v);
    return UnlockVertices();
}

bool cUIBoxWithFP::AppendTriangles(std::vector<UIVertex>& list) const
{
    // Emptied before the read, so the list ends with this box's six vertices, or none on failure.
    // They are in quad space, without position or rotation.
    list.clear();
    UIVertex vertices[4];
    if (!ReadVertices(vertices)) {
        return false;
    }
    for (std::uint16_t index : kQuadIndices) {
        list.push_back(vertices[index]);
    }
    return true;
}

UIBounds cUIBoxWithFP::GetBounds() const
{
    UIBounds bounds;
    bounds.left = m_x;
    bounds.top = m_y;
    if (m_centerOrigin) {
        ViewportDesc viewport;
        if (m_renderer != nullptr) {
            m_renderer->GetViewport(&viewport);
        }
        // A centred box measures m_x and m_y from the middle of the viewport: 800 wide, a box of
        // 101 and m_x = 10 give left = 400 - 50 + 10 = 360.
        bounds.left = std::int32_t(viewport.width / 2) - std::int32_t(m_width / 2) + m_x;
        bounds.top = std::int32_t(viewport.height / 2) - std::int32_t(m_height / 2) + m_y;
    }
    // Right and bottom are inclusive, so a box of width 0 ends left of its start and the unrotated
    // hit test matches nothing.
    bounds.right = bounds.left + std::int32_t(m_width) - 1;
    bounds.bottom = bounds.top + std::int32_t(m_height) - 1;
    return bounds;
}

bool cUIBoxWithFP::HitTest(std::int32_t x, std::int32_t y) const
{
    const UIBounds b = GetBounds();
    if (std::fabs(m_rotation) < 1e-5f) {
        return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
    }
    const double cx = b.left + double(m_baseWidth) * m_scaleX / 2.0;
    const double cy = b.top + double(m_height) / 2.0;
    const double w = double(b.right - b.left);
    const double h = double(b.bottom - b.top);
    // The bounds ignore rotation, so a turned box is tested as the circle around it, one pixel
    // larger. A 31 x 41 box has w = 30 and h = 40, which gives 25 + 1 = 26; points just outside
    // its edges can hit too.
    const double radius = std::sqrt(w * w + h * h) / 2.0 + 1.0;
    const double dx = x - cx;
    const double dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

bool cUIBoxWithFP::IsOffScreen() const
{
    if (m_renderer == nullptr) {
        return false;
    }
    cRenderTarget* target = nullptr;
    std::uint32_t w = 0, h = 0;
    if (!m_renderer->GetCurrentRenderTarget(&target) || target == nullptr || !target->GetSize(&w, &h)) {
        // With no known target size the box counts as on screen, so it is drawn rather than lost.
        return false;
    }
    const UIBounds b = GetBounds();
    if (std::fabs(m_rotation) < 1e-5f) {
        return b.bottom < 0 || b.top > std::int32_t(h) - 1 || b.right < 0 || b.left > std::int32_t(w) - 1;
    }
    const double cx = b.left + double(m_baseWidth) * m_scaleX / 2.0;
    const double cy = b.top + double(m_height) / 2.0;
    const double bw = double(b.right - b.left), bh = double(b.bottom - b.top);
    const double boxRadius = std::sqrt(bw * bw + bh * bh) / 2.0;
    const double targetRadius = std::sqrt(double(w) * w + double(h) * h) / 2.0;
    const double dx = cx - w / 2.0, dy = cy - h / 2.0;
    // Box and target are both taken as circles. An 800 x 600 target has radius 500, so a 31 x 41
    // box is dropped once its centre is more than 525 away; a nearer one may be drawn though
    // unseen.
    const double reach = boxRadius + targetRadius;
    return dx * dx + dy * dy > reach * reach;
}

void cUIBoxWithFP::ComputeWorld(const cMatrix4& w0, float vw, float vh, bool shaderPath, cMatrix4& out) const
{
    const float off = m_renderer->GetTexelOffset();
    cMatrix4 rotate = MatrixRotationZ(m_rotation);
    if (m_centerOrigin) {
        float tx = float(m_x) - off;
        float ty = float(-m_y) + off;
        // An odd viewport has its middle on a half pixel. The shift brings the centre back to the
        // whole pixel GetBounds uses, 400 for a width of 801.
        if (shaderPath && (std::uint32_t(vw) & 1u) != 0) {
            tx -= 0.5f;
        }
        if (shaderPath && (std::uint32_t(vh) & 1u) != 0) {
            ty += 0.5f;
        }
        rotate.m[3][0] = tx;
        rotate.m[3][1] = ty;
        // The quad already lies around the origin, so turning it first and then moving it spins it
        // about its middle, apart from any pivot.
        out = rotate * w0;
        return;
    }
    // Turns pixels counted from the top left into units from the viewport's middle with y upwards:
    // in 800 x 600, a box at 10, 20 gets -390, 280 before the texel offset.
    rotate.m[3][0] = float(m_x) - vw / 2.0f - off;
    rotate.m[3][1] = vh / 2.0f - float(m_y) + off;
    const float hw = float(m_width) / 2.0f;
    const float hh = float(m_height) / 2.0f;
    // The leftmost matrix acts first: the quad's middle goes to the origin, is turned and moved,
    // and the half size is then given back. Without the outer pair the box would swing about its
    // top left corner.
    out = MatrixTranslation(-hw, hh, 0.0f) * rotate * MatrixTranslation(hw, -hh, 0.0f) * w0;
}

bool cUIBoxWithFP::DrawQuadBuffers()
{
    if (m_vertexBuffer == nullptr || m_indexBuffer == nullptr || !m_vertexBuffer->Bind() || !m_indexBuffer->Bind()) {
        return false;
    }
    // Three indices make a triangle, so the six in the buffer give two.
    m_renderer->DrawIndexed(kPrimTriangleList, 4, m_indexBuffer->GetCount() / 3);
    m_vertexBuffer->Unbind();
    m_indexBuffer->Unbind();
    return true;
}

bool cUIBoxWithFP::Draw()
{
    // A box that is hidden, off screen, without a renderer or refused by the watcher is skipped,
    // and that counts as success.
    if (!IsVisible() || IsOffScreen() || m_renderer == nullptr ||
        (DrawWatcher() != nullptr && !DrawWatcher()->Draws(*this))) {
        return true;
    }
    cRenderer& r = *m_renderer;
    cFlatDrawState saved(r, m_cullMode, m_alphaBlend);
    const ViewportDesc& viewport = saved.Viewport();

    cMatrix4 projection;
    // Scales half the logical screen to 1: at a logical width of 800, x = 400 lands on the right
    // edge.
    projection.m[0][0] = 2.0f / float(LogicalScreenSize().width);
    projection.m[1][1] = 2.0f / float(LogicalScreenSize().height);
    projection.m[2][2] = 0.001f;
    projection.m[3][2] = -0.001f;
    r.SetProjectionMatrix(projection);
    r.LookAt(cVector3(0.0f, 0.0f, -50.0f), cVector3(0.0f, 0.0f, 0.0f), cVector3(0.0f, 1.0f, 0.0f));
    cMatrix4 world;
    // The world matrix in force before the call is applied last, so a transform set by the caller
    // moves the box as a whole.
    ComputeWorld(saved.SavedWorld(), float(viewport.width), float(viewport.height), false, world);
    r.SetWorldMatrix(world);
    const bool drawn = DrawQuadBuffers();

    // Runs whether or not the quad was drawn, so the caller's render state comes back in both
    // cases.
    saved.Restore();
    (void)drawn;
    return true;
}

} // namespace Lumra
