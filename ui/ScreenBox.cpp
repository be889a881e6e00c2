/*
 * Shows a texture that other drawing has filled, either at once as a screen or through the UI
 * queue as a window. A screen box binds its texture and draws its quad directly in Render. A
 * window splits the work: RenderContent draws the children into the texture through a render
 * target, Render only queues the window, and Draw later blends the finished picture. The texture
 * and the render target are owned here, and the target has to be released before the texture it
 * refers to. The window's listing in the UI manager follows its target and its visibility.
 */
#include "ui/ScreenBox.h"

#include "graphics/RenderTarget.h"
#include "graphics/Renderer.h"
#include "framework/SingleTone.h"
#include "graphics/Texture.h"
#include "ui/UIManager.h"

namespace Lumra {

// Returns a reference to one shared object, so a caller sets the resolution by writing to the
// result. It is built on the first call and starts at 640 by 960.
LogicalSize& LogicalScreenSize()
{
    static LogicalSize size;
    return size;
}

cScreenBox::~cScreenBox()
{
    delete m_renderTexture;
}

bool cScreenBox::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cUIBoxWithShader::Create(renderer, width, height) || !CreateRenderTexture(width, height)) {
        return false;
    }
    // With every renderer kind but zero the quad is flipped vertically; SetSourceRect applies the
    // matching change to v.
    return IsRendererKindZero() || FlipVertical();
}

bool cScreenBox::CreateRenderTexture(std::uint32_t width, std::uint32_t height)
{
    // The old texture goes first and the pointer is cleared, so a failed CreateTexture cannot
    // leave it dangling. Pointers taken earlier from GetRenderTexture are stale after this call.
    delete m_renderTexture;
    m_renderTexture = nullptr;
    if (m_renderer == nullptr || !m_renderer->CreateTexture(&m_renderTexture) || m_renderTexture == nullptr) {
        m_renderTexture = nullptr;
        return false;
    }
    return m_renderTexture->Create(width, height, kTextureRenderTargetArgb);
}

bool cScreenBox::Render()
{
    if (!IsVisible()) {
        return true;
    }
    // Blending is off for this one draw and set on again below, even when binding or drawing
    // fails.
    m_alphaBlend = false;
    bool ok = BindTexture(m_renderTexture);
    ok = ok && cUIBoxWithShader::Draw();
    UnbindTexture(m_renderTexture);
    m_alphaBlend = true;
    return ok;
}

bool cScreenBox::Release()
{
    delete m_renderTexture;
    m_renderTexture = nullptr;
    return cUIBoxWithShader::Release();
}

bool cScreenBox::SetSize(std::uint32_t width, std::uint32_t height)
{
    if (!cUIBoxWithShader::SetSize(width, height)) {
        return false;
    }
    // The texture is rebuilt at the new size only if there was one; its former contents are lost.
    return m_renderTexture == nullptr || CreateRenderTexture(width, height);
}

bool cScreenBox::ResizeBox(std::uint32_t width, std::uint32_t height)
{
    // The qualified call skips the SetSize overrides, so neither the texture nor a window's render
    // target is rebuilt.
    return cUIBoxWithShader::SetSize(width, height);
}

bool cScreenBox::SetSourceRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (!cUIBoxWithShader::SetSourceRect(left, top, right, bottom)) {
        return false;
    }
    if (IsRendererKindZero()) {
        return true;
    }
    UIVertex* v = LockVertices();
    if (v == nullptr) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        // Mirrors v within the whole texture: a rectangle from 0.25 to 0.5 becomes 0.75 to 0.5.
        v[i].v = 1.0f - v[i].v;
    }
    return UnlockVertices();
}

bool cScreenBox::SaveToFile(std::u16string_view path)
{
    return m_renderTexture != nullptr && !path.empty() && m_renderTexture->SaveToFile(path);
}

bool cScreenBox::CreateRenderTarget(cRenderTarget** out)
{
    // The caller owns the new target; cWindow, for one, deletes its own in ReleaseRenderTarget.
    return out != nullptr && m_renderTexture != nullptr && m_renderTexture->CreateRenderTarget(out);
}

bool cScreenBox::SetAsScreenTexture(cUIBoxWithShaderManager* manager)
{
    if (manager == nullptr || m_renderTexture == nullptr) {
        return false;
    }
    manager->SetScreenTexture(m_renderTexture, true);
    return true;
}

cWindow::~cWindow()
{
    // Runs before the base destructor deletes the texture, which keeps the target-first order.
    ReleaseRenderTarget();
}

bool cWindow::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cUIBoxWithShader::Create(renderer, width, height) || !CreateRenderTexture(width, height)) {
        return false;
    }
    if (!IsRendererKindZero() && !FlipVertical()) {
        return false;
    }
    return CreateRenderTarget(&m_renderTarget);
}

bool cWindow::CreateRenderTarget(cRenderTarget** out)
{
    if (!cScreenBox::CreateRenderTarget(out)) {
        return false;
    }
    // A hidden window is not listed here; SetVisible adds it when it is shown.
    if (m_registered && m_visible) {
        cSingleTone<cUIManager>::GetInstance()->AddWindow(this);
    }
    return true;
}

bool cWindow::ReleaseRenderTarget()
{
    if (m_renderTarget != nullptr) {
        if (m_registered) {
            // Also reached for a window that SetVisible(false) has already removed.
            cSingleTone<cUIManager>::GetInstance()->RemoveWindow(this);
        }
        delete m_renderTarget;
        m_renderTarget = nullptr;
    }
    return true;
}

bool cWindow::SetVisible(bool visible)
{
    m_visible = visible;
    // Without a target only the flag changes; CreateRenderTarget reads it later and lists the
    // window then.
    if (m_renderTarget != nullptr && m_registered) {
        cUIManager* manager = cSingleTone<cUIManager>::GetInstance();
        if (visible) {
            manager->AddWindow(this);
        } else {
            manager->RemoveWindow(this);
        }
    }
    return true;
}

bool cWindow::Release()
{
    // The target refers to the texture: it goes first.
    ReleaseRenderTarget();
    return cScreenBox::Release();
}

bool cWindow::SetSize(std::uint32_t width, std::uint32_t height)
{
    const bool hadTarget = m_renderTarget != nullptr;
    // The base call deletes the texture, so the target must go before it. If the resize fails, the
    // window stays without a target and RenderContent returns false.
    ReleaseRenderTarget();
    if (!cScreenBox::SetSize(width, height)) {
        return false;
    }
    return !hadTarget || CreateRenderTarget(&m_renderTarget);
}

bool cWindow::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    if (m_movable && !OnDrag(events, count)) {
        return false;
    }
    // A null list or negative count becomes zero, which empties the local events.
    if (events == nullptr || count < 0) {
        count = 0;
    }
    m_localEvents.resize(std::size_t(count));
    const std::int32_t x = GetX(), y = GetY();
    const std::int32_t right = x + std::int32_t(GetWidth()), bottom = y + std::int32_t(GetHeight());
    for (int i = 0; i < count; ++i) {
        const UIInputEvent& event = events[i];
        UIInputEvent& local = m_localEvents[std::size_t(i)];
        local = event;
        // Shifts the point into window pixels: at window position 100, 50 the point 130, 70
        // becomes 30, 20.
        local.x -= x;
        local.y -= y;
        // The test uses the original coordinates, with the right and bottom edges outside. An
        // event beyond the window stays in the list, but its code becomes kMouseNone, so children
        // see no press there.
        if (local.code != kMouseNone && (event.x < x || event.y < y || event.x >= right || event.y >= bottom)) {
            local.code = kMouseNone;
        }
    }
    return true;
}

bool cWindow::Render()
{
    if (IsVisible()) {
        cSingleTone<cUIManager>::GetInstance()->AddToQueue(this);
    }
    return true;
}

bool cWindow::Draw()
{
    if (m_renderer == nullptr) {
        return false;
    }
    // The contents were rendered premultiplied.
    int src = 0, dst = 0;
    m_renderer->GetBlendFactors(&src, &dst);
    // The colour already carries its alpha, so it is added unscaled: half-transparent white is
    // stored as 0.5 and over a background of 0.2 gives 0.5 + 0.2 * 0.5 = 0.6. The renderer's
    // previous factors are put back afterwards.
    m_renderer->SetBlendFactors(kBlendOne, kBlendInvSrcAlpha);
    bool ok = BindTexture(m_renderTexture);
    ok = ok && cUIBoxWithShader::Draw();
    UnbindTexture(m_renderTexture);
    m_renderer->SetBlendFactors(src, dst);
    return ok;
}

void cWindow::SetClearColor(int a, int b, int c, int d)
{
    if (m_renderer != nullptr) {
        m_renderer->SetClearColor(a, b, c, d);
    }
}

bool cWindow::RenderContent()
{
    if (!IsVisible()) {
        return true;
    }
    if (m_renderer == nullptr || m_renderTarget == nullptr) {
        return false;
    }
    GetUIShaderManager()->SetScreenTexture(m_renderTexture, false);
    if (!m_renderTarget->Bind()) {
        return false;
    }
    // Transparent black: under the blend in Draw, a pixel that stays at zero leaves the background
    // unchanged.
    m_renderer->SetClearColor(0, 0, 0, 0);
    // A frame that cannot begin is skipped and not reported as an error; EndFrame is called only
    // after a successful begin.
    if (!m_renderer->BeginFrame()) {
        return true;
    }
    const bool ok = DrawContent();
    m_renderer->EndFrame();
    return ok;
}

} // namespace Lumra
