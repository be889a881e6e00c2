/*
 * Keeps texture pixels in GL textures and wraps framebuffers as render targets. A cGLTexture works
 * through its m_image, a cGLTextureImage that owns the GL name and gets its pixels from Lock and
 * Unlock, Write or a copy from a target. A cGLRenderTarget draws into such a name without owning
 * it, or stands for the window. Changes made through an image stamp its name, so whoever remembers
 * a stamp can tell that the pixels are no longer the same. Once the context is gone, objects drop
 * their names without calling GL.
 */
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlPartialRedraw.h"
#include "graphics/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace Lumra {

namespace {

// Image uploads and read-backs bind on the active unit; the binding the
// draws rely on comes back afterwards.
class cKeepTextureBinding {
public:
    // Reads the binding of the unit that is active now. That unit has to be the active one again
    // when the destructor runs, or the name would land on another unit.
    cKeepTextureBinding() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_name); }
    ~cKeepTextureBinding() { glBindTexture(GL_TEXTURE_2D, GLuint(m_name)); }
    cKeepTextureBinding(const cKeepTextureBinding&) = delete;
    cKeepTextureBinding& operator=(const cKeepTextureBinding&) = delete;

private:
    GLint m_name = 0;
};

// GL binds framebuffers for drawing and for reading separately, so both are saved and each goes
// back to its own place.
class cKeepFramebuffer {
public:
    cKeepFramebuffer()
    {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_read);
    }
    ~cKeepFramebuffer()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m_draw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_read));
    }
    cKeepFramebuffer(const cKeepFramebuffer&) = delete;
    cKeepFramebuffer& operator=(const cKeepFramebuffer&) = delete;

private:
    GLint m_draw = 0;
    GLint m_read = 0;
};

// Raised by NoteChanged only, not by NoteDrawnInto.
std::uint64_t g_textureChanges = 0;
std::size_t g_liveImages = 0;
// Counted as four bytes per pixel of each live image.
std::uint64_t g_liveBytes = 0;
// The change count each texture name last took; names are reused once freed,
// and a new image counts as a change, so a stamp never comes back.
std::unordered_map<std::uint32_t, std::uint64_t>& Stamps()
{
    // Never deleted, so an image destroyed while the process ends can still reach the map.
    static auto* stamps = new std::unordered_map<std::uint32_t, std::uint64_t>;
    return *stamps;
}

} // namespace

std::uint64_t cGLTextureImage::Changes()
{
    return g_textureChanges;
}

std::size_t cGLTextureImage::LiveCount()
{
    return g_liveImages;
}

std::uint64_t cGLTextureImage::LiveBytes()
{
    return g_liveBytes;
}

std::uint64_t cGLTextureImage::Stamp(std::uint32_t name)
{
    const auto it = Stamps().find(name);
    // 0 means the name was never stamped; real stamps start at 1, because the clock is raised
    // before it is used.
    return it != Stamps().end() ? it->second : 0;
}

void cGLTextureImage::NoteChanged(std::uint32_t name)
{
    ++g_textureChanges;
    NoteDrawnInto(name);
}

// Renews the name's stamp but leaves Changes() as it is; NoteChanged does both. One clock serves
// all names, so no two stamps are equal.
void cGLTextureImage::NoteDrawnInto(std::uint32_t name)
{
    static std::uint64_t clock = 0;
    if (name != 0) {
        Stamps()[name] = ++clock;
        cGLPartialRedraw::TextureWritten(name);
    }
}

cGLTextureImage::cGLTextureImage(std::uint32_t width, std::uint32_t height) : cTextureImage(width, height)
{
    // Clears errors left by earlier calls, so that the check below judges this allocation alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    cKeepTextureBinding keep;
    glGenTextures(1, &m_name);
    NoteChanged(m_name); // a new image may take a freed one's name
    glBindTexture(GL_TEXTURE_2D, m_name);
    // There is only level 0. Without this limit GL would expect a full mipmap chain under its
    // default filter and treat the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // This format reads each pixel as one 32-bit number, 0xAARRGGBB: 0xFF112233 is opaque with red
    // 0x11, green 0x22 and blue 0x33. With no data passed, the contents are undefined until
    // something is written.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(width), GLsizei(height), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &m_name);
        // Name 0 marks an image without storage: Lock, Write and CopyFrom refuse it, and the
        // destructor leaves the counters alone, which were not raised.
        m_name = 0;
        return;
    }
    ++g_liveImages;
    g_liveBytes += std::uint64_t(width) * height * 4;
}

cGLTextureImage::~cGLTextureImage()
{
    // The counters go down even without a context; only the GL calls depend on it.
    if (m_name != 0) {
        --g_liveImages;
        g_liveBytes -= std::uint64_t(m_width) * m_height * 4;
    }
    if (m_name != 0 && cGLRenderer::ContextAlive()) {
        NoteChanged(m_name);
        glDeleteTextures(1, &m_name);
    }
}

bool cGLTextureImage::Lock(std::uint32_t** bits, std::uint32_t* pitch, eLock mode)
{
    if (m_name == 0 || m_locked) {
        return false;
    }
    m_staging.resize(std::size_t(m_width) * m_height);
    // A write lock skips the slow read-back and hands out zeros, since Unlock leaves the staging
    // buffer empty. Unlock uploads the whole image, so pixels the caller does not write become
    // zero.
    if (mode != kLockWrite) {
        cKeepTextureBinding keep;
        glBindTexture(GL_TEXTURE_2D, m_name);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, m_staging.data());
    }
    m_mode = mode;
    // Until Unlock, a second Lock, Write and CopyFrom are refused.
    m_locked = true;
    *bits = m_staging.data();
    if (pitch != nullptr) {
        *pitch = m_width * 4;
    }
    return true;
}

bool cGLTextureImage::Unlock()
{
    if (!m_locked) {
        return false;
    }
    m_locked = false;
    // A read lock uploads nothing and leaves the stamp as it was.
    if (m_mode != kLockRead) {
        NoteChanged(m_name);
        cKeepTextureBinding keep;
        glBindTexture(GL_TEXTURE_2D, m_name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_width), GLsizei(m_height), GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, m_staging.data());
    }
    // Large images should not keep a second copy around.
    std::vector<std::uint32_t>().swap(m_staging);
    return true;
}

// Replaces the whole image without a staging copy. The caller supplies width times height pixels
// with no gaps between rows.
bool cGLTextureImage::Write(const std::uint32_t* pixels)
{
    if (m_name == 0 || m_locked || pixels == nullptr) {
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    NoteChanged(m_name);
    cKeepTextureBinding keep;
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_width), GLsizei(m_height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    pixels);
    return glGetError() == GL_NO_ERROR;
}

// The rectangle has the same position in the target and in the image, and is not clipped here, so
// it has to lie inside both.
bool cGLTextureImage::CopyFrom(cGLRenderer& renderer, cGLRenderTarget& target, std::uint32_t x, std::uint32_t y,
                               std::uint32_t width, std::uint32_t height)
{
    if (m_name == 0 || m_locked) {
        return false;
    }
    // Draws still held back must be on the target before it is read.
    renderer.FlushRecordedDraws();
    // Noted before the outcome is known, so a copy that fails counts as a change too.
    NoteChanged(m_name);
    cKeepTextureBinding keep;
    if (!target.IsBackBuffer()) {
        // Texture targets and images both keep row 0 at GL row 0: the copy
        // stays on the GPU.
        cKeepFramebuffer keepFramebuffer;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
        glBindTexture(GL_TEXTURE_2D, m_name);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, GLint(x), GLint(y), GLint(x), GLint(y), GLsizei(width), GLsizei(height));
        return glGetError() == GL_NO_ERROR;
    }
    // The window counts its rows from the bottom: read back, turned.
    std::vector<std::uint32_t> pixels;
    if (!renderer.ReadTargetPixels(&target, x, y, width, height, pixels)) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, GLint(x), GLint(y), GLsizei(width), GLsizei(height), GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    return glGetError() == GL_NO_ERROR;
}

cGLTexture::cGLTexture(cGLRenderer* renderer) : cImageTexture(renderer), m_gl(renderer) {}

std::uint32_t cGLTexture::Name() const
{
    // The cast relies on m_image having been made by NewImage.
    return m_image != nullptr ? static_cast<cGLTextureImage*>(m_image)->Name() : 0;
}

cTextureImage* cGLTexture::NewImage(std::uint32_t width, std::uint32_t height, int)
{
    auto* image = new cGLTextureImage(width, height);
    // A refused allocation becomes a null pointer, so callers never receive an image without a GL
    // name.
    if (!image->Valid()) {
        delete image;
        return nullptr;
    }
    return image;
}

bool cGLTexture::CreateRenderTarget(cRenderTarget** out)
{
    if (out == nullptr || m_image == nullptr || !MakeUnique()) {
        return false;
    }
    // The target copies the name and the size and does not own the texture, which therefore has to
    // outlive it.
    auto* target = new cGLRenderTarget(m_gl, Name(), m_width, m_height);
    if (!target->Valid()) {
        delete target;
        return false;
    }
    *out = target;
    return true;
}

bool cGLTexture::Bind()
{
    if (m_stage >= std::uint32_t(cGLRenderer::kStages)) {
        return false;
    }
    glActiveTexture(GL_TEXTURE0 + m_stage);
    glBindTexture(GL_TEXTURE_2D, Name());
    // Tells the renderer what GL now holds on this unit, which its own record would otherwise
    // miss.
    m_gl->NoteTextureBound(m_stage, Name(), m_image != nullptr ? m_image->Width() : 0,
                           m_image != nullptr ? m_image->Height() : 0);
    return true;
}

bool cGLTexture::Unbind()
{
    if (m_stage >= std::uint32_t(cGLRenderer::kStages)) {
        return false;
    }
    glActiveTexture(GL_TEXTURE0 + m_stage);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_gl->NoteTextureBound(m_stage, 0);
    return true;
}

bool cGLTexture::CopyFromRenderTarget(int, int, int, int)
{
    cRenderTarget* current = nullptr;
    m_gl->GetCurrentRenderTarget(&current);
    auto* target = dynamic_cast<cGLRenderTarget*>(current);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The target is null when none is current or when it is of another kind.
    if (target == nullptr || m_image == nullptr || !MakeUnique() || !target->GetSize(&width, &height)) {
        return false;
    }
    // The whole target: the rectangle a box gives is its own position, not
    // where a centred, turned or moved box lands on the target.
    width = std::min(width, m_width);
    // The smaller size on each axis keeps the copy inside both: a 1024 by 768 target and a 512 by
    // 1024 texture give 512 by 768.
    height = std::min(height, m_height);
    return static_cast<cGLTextureImage*>(m_image)->CopyFrom(*m_gl, *target, 0, 0, width, height);
}

// The window needs no GL object. GetSize asks the renderer each time, so a resized window needs no
// new target.
cGLRenderTarget::cGLRenderTarget(cGLRenderer* renderer) : m_renderer(renderer), m_backBuffer(true), m_valid(true) {}

cGLRenderTarget::cGLRenderTarget(cGLRenderer* renderer, std::uint32_t texture, std::uint32_t width,
                                 std::uint32_t height)
    : m_renderer(renderer), m_backBuffer(false), m_texture(texture), m_width(width), m_height(height)
{
    cKeepFramebuffer keep;
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // The status belongs to the bound framebuffer, so it is read before keep restores the old
    // binding.
    m_valid = texture != 0 && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Adds a depth buffer on demand and tells whether there is one. A second call returns true without
// further work; the window's target and an invalid one get none.
bool cGLRenderTarget::GiveDepth()
{
    if (m_backBuffer || !m_valid || m_depth != 0) {
        return m_depth != 0;
    }
    cKeepFramebuffer keep;
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(m_width), GLsizei(m_height));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    // Nothing depth-tested has been drawn here: the buffer holds what a
    // frame's clear leaves.
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    // glClear obeys the scissor box and the depth mask. Both are opened so that the whole buffer
    // is cleared, then set back as the current draws had them.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(mask);
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
    return true;
}

cGLRenderTarget::~cGLRenderTarget()
{
    cGLRenderTarget::Release();
}

bool cGLRenderTarget::Release()
{
    // The names died with the context, so they are dropped without a GL call.
    if (!cGLRenderer::ContextAlive()) {
        m_framebuffer = 0;
        m_depth = 0;
    }
    if (m_framebuffer != 0) {
        glDeleteFramebuffers(1, &m_framebuffer);
        m_framebuffer = 0;
    }
    if (m_depth != 0) {
        glDeleteRenderbuffers(1, &m_depth);
        m_depth = 0;
    }
    // The window's target owns nothing that was released and stays usable.
    if (!m_backBuffer) {
        m_valid = false;
    }
    return true;
}

bool cGLRenderTarget::Bind()
{
    if (!m_valid) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    m_renderer->SetCurrentRenderTarget(this);
    return true;
}

bool cGLRenderTarget::GetSize(std::uint32_t* width, std::uint32_t* height)
{
    if (!m_valid || width == nullptr || height == nullptr) {
        return false;
    }
    *width = m_backBuffer ? m_renderer->Width() : m_width;
    *height = m_backBuffer ? m_renderer->Height() : m_height;
    return true;
}

// Writes through the texture's own Lock, so it works for a cTexture of any kind.
bool cGLRenderTarget::CopyToTexture(cTexture* texture, int x, int y, std::uint32_t width, std::uint32_t height)
{
    std::uint32_t surfaceWidth = 0;
    std::uint32_t surfaceHeight = 0;
    if (texture == nullptr || !GetSize(&surfaceWidth, &surfaceHeight)) {
        return false;
    }
    void* bits = nullptr;
    std::uint32_t pitch = 0;
    if (!texture->Lock(&bits, &pitch)) {
        return false;
    }
    std::uint32_t textureWidth = 0;
    std::uint32_t textureHeight = 0;
    texture->GetSize(&textureWidth, &textureHeight);
    const std::uint32_t x0 = x > 0 ? std::uint32_t(x) : 0;
    const std::uint32_t y0 = y > 0 ? std::uint32_t(y) : 0;
    // Clips a length to what is left after start on both sides. Start 600, want 300, sizes 800 and
    // 1024: 300 is cut to 800 - 600 = 200. The comparisons come first because an unsigned
    // difference below zero would wrap to a huge number.
    auto span = [](std::uint32_t start, std::uint32_t want, std::uint32_t a, std::uint32_t b) {
        std::uint32_t n = std::min({want, a, b});
        n = std::min(n, start < a ? a - start : 0);
        return std::min(n, start < b ? b - start : 0);
    };
    const std::uint32_t columns = span(x0, width, surfaceWidth, textureWidth);
    const std::uint32_t rows = span(y0, height, surfaceHeight, textureHeight);
    std::vector<std::uint32_t> pixels;
    if (columns > 0 && rows > 0 && m_renderer->ReadTargetPixels(this, x0, y0, columns, rows, pixels)) {
        for (std::uint32_t row = 0; row < rows; ++row) {
            // The pitch counts bytes, so the row is found on a byte pointer before x0 is added in
            // pixels.
            auto* line =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(bits) + std::size_t(y0 + row) * pitch) + x0;
            for (std::uint32_t column = 0; column < columns; ++column) {
                // Forces the alpha to opaque, whatever the target held there.
                line[column] = pixels[std::size_t(row) * columns + column] | 0xFF000000u;
            }
        }
    }
    // Runs even when nothing was read; otherwise the texture would stay locked.
    return texture->Unlock();
}

} // namespace Lumra
