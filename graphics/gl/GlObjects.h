#pragma once

#include "graphics/ImageTexture.h"
#include "graphics/RenderTarget.h"
#include "graphics/VertexBuffer.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cGLRenderer;
class cGLRenderTarget;

// A GL buffer with a copy in memory: locks hand out the copy, Unlock uploads
// what was locked.
class cGLBufferStore {
public:
    cGLBufferStore(std::uint32_t target, std::size_t bytes);
    ~cGLBufferStore();
    cGLBufferStore(const cGLBufferStore&) = delete;
    cGLBufferStore& operator=(const cGLBufferStore&) = delete;

    bool Valid() const { return m_name != 0; }
    std::uint32_t Name() const { return m_name; }
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }
    // A hash of what the GL buffer holds, as of its last upload.
    std::uint64_t ContentHash() const { return m_contentHash; }
    bool Lock(std::uint32_t offset, std::uint32_t size, void** out);
    bool Unlock();
    // The first `bytes` of the buffer from `data`, uploaded.
    bool Fill(const void* data, std::size_t bytes);
    // Uploads the first bytes of the copy.
    bool Upload(std::size_t bytes);
    // New storage of the given contents.
    bool Replace(std::vector<std::uint8_t> bytes);

private:
    std::uint32_t m_target;
    std::uint32_t m_name = 0;
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_contentHash = 0;
    bool m_locked = false;
    std::size_t m_lockOffset = 0;
    std::size_t m_lockSize = 0;
};

// A GL buffer of either kind, through its store; the store is gone once
// the buffer is released.
template <typename Interface> class cGLBuffer : public Interface {
public:
    template <typename... Shape>
    cGLBuffer(cGLRenderer* renderer, std::uint32_t target, Shape... shape)
        : Interface(shape...), m_renderer(renderer), m_store(new cGLBufferStore(target, this->ByteSize()))
    {
    }
    ~cGLBuffer() override
    {
        // Even a released buffer may have been bound again since: the
        // renderer must not keep it as current.
        this->LeaveRenderer(Renderer());
        delete m_store;
    }
    cGLBuffer(const cGLBuffer&) = delete;
    cGLBuffer& operator=(const cGLBuffer&) = delete;

    bool Valid() const { return m_store != nullptr && m_store->Valid(); }
    std::uint32_t Name() const { return m_store != nullptr ? m_store->Name() : 0; }

    bool Bind() override
    {
        this->MakeCurrentOn(Renderer());
        return true;
    }
    bool Release() override
    {
        this->LeaveRenderer(Renderer());
        delete m_store;
        m_store = nullptr;
        return true;
    }
    bool Fill(const void* data, std::uint32_t size, std::uint32_t count) override
    {
        return m_store != nullptr && m_store->Fill(data, std::size_t(size) * count);
    }
    bool Lock(std::uint32_t offset, std::uint32_t size, void** out, std::uint32_t) override
    {
        return m_store != nullptr && m_store->Lock(offset, size, out);
    }
    bool Unlock() override { return m_store != nullptr && m_store->Unlock(); }
    bool IsSystemMemory() override { return false; }
    // The copy the buffer keeps of its contents.
    const std::vector<std::uint8_t>* Bytes() const { return m_store != nullptr ? &m_store->Bytes() : nullptr; }
    std::uint64_t ContentHash() const { return m_store != nullptr ? m_store->ContentHash() : 0; }

protected:
    // The renderer as the base every buffer reports to.
    cRenderer& Renderer();

    cGLRenderer* m_renderer;
    cGLBufferStore* m_store;
};

extern template class cGLBuffer<cShapedVertexBuffer>;
extern template class cGLBuffer<cShapedIndexBuffer>;

class cGLVertexBuffer : public cGLBuffer<cShapedVertexBuffer> {
public:
    cGLVertexBuffer(cGLRenderer* renderer, std::uint32_t stride, std::uint32_t count, std::uint32_t format);

    bool Relayout(std::uint32_t newStride, std::uint32_t newFormat) override;
};

class cGLIndexBuffer : public cGLBuffer<cShapedIndexBuffer> {
public:
    cGLIndexBuffer(cGLRenderer* renderer, std::uint32_t size, std::uint32_t count, int format);
};

// Level 0 of a GL texture, 0xAARRGGBB with row 0 on top. Locks read the
// texture back when asked to and upload on Unlock.
class cGLTextureImage : public cTextureImage {
public:
    cGLTextureImage(std::uint32_t width, std::uint32_t height);
    ~cGLTextureImage() override;
    bool Valid() const { return m_name != 0; }
    std::uint32_t Name() const { return m_name; }
    bool Lock(std::uint32_t** bits, std::uint32_t* pitch, eLock mode) override;
    bool Unlock() override;
    // Straight into the texture: a big picture costs no second copy.
    bool Write(const std::uint32_t* pixels) override;
    // The rectangle of the target (row 0 on top) into the same place of the
    // image; the rest of the image is left as it was.
    bool CopyFrom(cGLRenderer& renderer, cGLRenderTarget& target, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                  std::uint32_t height);
    // Counts every texture image made or written in the process: frames
    // between which it stands still sample the same texels.
    static std::uint64_t Changes();
    // The count at the last change of the texture of that name (0: none seen).
    static std::uint64_t Stamp(std::uint32_t name);
    // Contents of the named texture changed (written, copied into, drawn
    // into as a target, made or freed).
    static void NoteChanged(std::uint32_t name);
    // Drawn into as a target: a new stamp, not counted in Changes().
    static void NoteDrawnInto(std::uint32_t name);
    // Texture images alive now and the bytes of their texels.
    static std::size_t LiveCount();
    static std::uint64_t LiveBytes();

private:
    std::uint32_t m_name = 0;
    std::vector<std::uint32_t> m_staging;
    eLock m_mode = kLockRead;
    bool m_locked = false;
};

class cGLTexture : public cImageTexture {
public:
    explicit cGLTexture(cGLRenderer* renderer);
    std::uint32_t Name() const;

    bool CreateRenderTarget(cRenderTarget** out) override;
    bool Bind() override;
    bool Unbind() override;
    bool CopyFromRenderTarget(int x, int y, int width, int height) override;

protected:
    cTextureImage* NewImage(std::uint32_t width, std::uint32_t height, int type) override;

private:
    cGLRenderer* m_gl;
};

// A framebuffer: the window's (name 0) or one drawing into a texture, which
// gets its own 16-bit depth buffer only once a depth-tested draw lands on it
// (the 2D game draws none).
class cGLRenderTarget : public cRenderTarget {
public:
    // The back buffer of the renderer's surface.
    explicit cGLRenderTarget(cGLRenderer* renderer);
    // Drawing into the texture; Valid() tells whether the framebuffer is complete.
    cGLRenderTarget(cGLRenderer* renderer, std::uint32_t texture, std::uint32_t width, std::uint32_t height);
    ~cGLRenderTarget() override;
    cGLRenderTarget(const cGLRenderTarget&) = delete;
    cGLRenderTarget& operator=(const cGLRenderTarget&) = delete;

    bool Valid() const { return m_valid; }
    bool IsBackBuffer() const { return m_backBuffer; }
    std::uint32_t Framebuffer() const { return m_framebuffer; }
    bool HasDepth() const { return m_backBuffer || m_depth != 0; }
    // Attaches the depth buffer to a texture's framebuffer, cleared; false
    // for the window and where none could be made.
    bool GiveDepth();
    // The texture drawn into; 0 for the window.
    std::uint32_t TextureName() const { return m_texture; }

    bool Bind() override;
    bool Release() override;
    bool GetSize(std::uint32_t* width, std::uint32_t* height) override;
    bool CopyToTexture(cTexture* texture, int x, int y, std::uint32_t width, std::uint32_t height) override;

private:
    cGLRenderer* m_renderer;
    bool m_backBuffer;
    bool m_valid = false;
    std::uint32_t m_texture = 0;
    std::uint32_t m_framebuffer = 0;
    std::uint32_t m_depth = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

} // namespace Lumra
