/*
 * Backs a renderer that shows nothing with objects that can still be created, filled, locked and
 * bound. Buffers and texture pixels live in ordinary memory, and what a creation call makes is
 * handed over through its out pointer. Binding a target calls back into its renderer, which notes
 * it as the current one; until then the current target is the back buffer target.
 */
#include "graphics/NullRenderer.h"

#include "graphics/ImageTexture.h"
#include "graphics/MemoryBuffers.h"
#include "graphics/NullShader.h"

namespace Lumra {

namespace {

// Keeps its pixels in memory, so loading, locking and the texture cache
// behave as on a real device.
class cNullTexture : public cImageTexture {
public:
    using cImageTexture::cImageTexture;
    bool CreateRenderTarget(cRenderTarget** out) override
    {
        // An image has to exist first, because the target takes its size from the texture.
        if (out == nullptr || m_image == nullptr) {
            return false;
        }
        *out = new cNullRenderTarget(m_renderer, m_width, m_height);
        return true;
    }
    bool Bind() override { return true; }
    bool Unbind() override { return true; }
    bool CopyFromRenderTarget(int, int, int, int) override { return m_image != nullptr; }

protected:
    cTextureImage* NewImage(std::uint32_t width, std::uint32_t height, int) override
    {
        return new cMemoryTextureImage(width, height);
    }
};

} // namespace

bool cNullRenderTarget::Bind()
{
    if (m_renderer != nullptr) {
        m_renderer->SetCurrentRenderTarget(this);
    }
    return true;
}

bool cNullRenderTarget::GetSize(std::uint32_t* width, std::uint32_t* height)
{
    if (width == nullptr || height == nullptr) {
        return false;
    }
    *width = m_width;
    *height = m_height;
    return true;
}

// The target starts at 0 x 0 and is sized in Initialize. m_backBuffer is declared before
// m_current, so it is already set when m_current copies it.
cNullRenderer::cNullRenderer() : m_backBuffer(new cNullRenderTarget(this, 0, 0)), m_current(m_backBuffer) {}

cNullRenderer::~cNullRenderer()
{
    // m_current is not deleted: it may be this same target or one that belongs to someone else.
    delete m_backBuffer;
}

bool cNullRenderer::Initialize(std::uint32_t width, std::uint32_t height)
{
    // The cast holds because only the constructor sets m_backBuffer, and it makes a
    // cNullRenderTarget.
    static_cast<cNullRenderTarget*>(m_backBuffer)->SetSize(width, height);
    return true;
}

bool cNullRenderer::CreateVertexBuffer(cVertexBuffer** out, std::uint32_t stride, std::uint32_t count,
                                       std::uint32_t format, int memory)
{
    // Both memory kinds end in the same class; another value is refused before anything is
    // allocated.
    if (out == nullptr || (memory != kBufferDevice && memory != kBufferSystem)) {
        return false;
    }
    *out = new cMemoryVertexBuffer(this, stride, count, format);
    return true;
}

bool cNullRenderer::CreateIndexBuffer(cIndexBuffer** out, std::uint32_t size, std::uint32_t count, int format,
                                      int memory)
{
    if (out == nullptr || (memory != kBufferDevice && memory != kBufferSystem)) {
        return false;
    }
    *out = new cMemoryIndexBuffer(this, size, count, format);
    return true;
}

bool cNullRenderer::CreateTexture(cTexture** out)
{
    if (out == nullptr) {
        return false;
    }
    *out = new cNullTexture(this);
    return true;
}

bool cNullRenderer::CreateShader(const int kinds[3], cShader** out)
{
    // Only an effect source makes an object; anything else succeeds empty.
    if (out == nullptr || kinds == nullptr || kinds[0] != kShaderStageEffect) {
        // *out is not written on this path, so a caller must clear its pointer beforehand and test
        // that, not the result.
        return true;
    }
    *out = new cNullShader;
    return true;
}

bool cNullRenderer::SetCurrentRenderTarget(cRenderTarget* target)
{
    // Null keeps the previous target and still counts as success, so m_current is never null.
    if (target != nullptr) {
        m_current = target;
    }
    return true;
}

bool cNullRenderer::GetCurrentRenderTarget(cRenderTarget** out)
{
    if (out != nullptr) {
        *out = m_current;
    }
    return true;
}

} // namespace Lumra
