/*
 * Implements vertex and index buffers as GL buffers with a full copy in memory. Writers change the
 * copy through Lock or Fill, and Unlock sends the locked range to GL and rehashes the whole copy.
 * Relayout rebuilds the copy in a new vertex format and replaces the GL storage.
 */
#include "graphics/MemoryBuffers.h"
#include "graphics/VertexLayout.h"
#include "graphics/gl/GlFingerprint.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <cstring>

namespace Lumra {

// Buffers are written through the copy-write binding so that no draw state
// (the vertex array's index buffer) changes.
cGLBufferStore::cGLBufferStore(std::uint32_t target, std::size_t bytes) : m_target(target), m_bytes(bytes, 0)
{
    glGenBuffers(1, &m_name);
    if (m_name != 0 && !Upload(m_bytes.size())) {
        // A failed first upload leaves the name 0, which is what Valid() tests.
        glDeleteBuffers(1, &m_name);
        m_name = 0;
    }
}

cGLBufferStore::~cGLBufferStore()
{
    // The name can only be deleted while its context exists.
    if (m_name != 0 && cGLRenderer::ContextAlive()) {
        glDeleteBuffers(1, &m_name);
    }
}

bool cGLBufferStore::Upload(std::size_t bytes)
{
    // Clears errors left by earlier calls, so the check at the end reports this upload alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_name);
    // A full-size upload allocates the storage, as the first one must; a shorter one only
    // overwrites the start.
    if (bytes == m_bytes.size()) {
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(m_bytes.size()), m_bytes.data(), GL_STATIC_DRAW);
    } else {
        glBufferSubData(GL_COPY_WRITE_BUFFER, 0, GLsizeiptr(bytes), m_bytes.data());
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    m_contentHash = cGLFingerprint::OfBytes(m_bytes.data(), m_bytes.size());
    return glGetError() == GL_NO_ERROR;
}

bool cGLBufferStore::Replace(std::vector<std::uint8_t> bytes)
{
    // The copy changes first, so Upload sees its full size and allocates GL storage to match.
    m_bytes = std::move(bytes);
    return Upload(m_bytes.size());
}

bool cGLBufferStore::Lock(std::uint32_t offset, std::uint32_t size, void** out)
{
    if (out == nullptr || !BufferRangeFits(m_bytes.size(), offset, size)) {
        return false;
    }
    m_locked = true;
    m_lockOffset = offset;
    // Size 0 locks through to the end: offset 16 in a 64-byte buffer locks 48 bytes.
    m_lockSize = size == 0 ? m_bytes.size() - offset : size;
    *out = m_bytes.data() + offset;
    return true;
}

bool cGLBufferStore::Fill(const void* data, std::size_t bytes)
{
    void* bits = nullptr;
    if (data == nullptr || bytes > m_bytes.size() || !Lock(0, std::uint32_t(bytes), &bits)) {
        return false;
    }
    std::memcpy(bits, data, bytes);
    return Unlock();
}

bool cGLBufferStore::Unlock()
{
    if (!m_locked) {
        return true;
    }
    m_locked = false;
    // Nothing to send when the lock began at the very end or the buffer is empty.
    if (m_lockSize == 0) {
        return true;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_name);
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(m_lockOffset), GLsizeiptr(m_lockSize),
                    m_bytes.data() + m_lockOffset);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    m_contentHash = cGLFingerprint::OfBytes(m_bytes.data(), m_bytes.size());
    return true;
}

// Defined here because the conversion to the base needs the complete cGLRenderer, which the header
// only declares.
template <typename Interface> cRenderer& cGLBuffer<Interface>::Renderer()
{
    return *m_renderer;
}

// The header declares these two instantiations extern, so this is where their code is made.
template class cGLBuffer<cShapedVertexBuffer>;
template class cGLBuffer<cShapedIndexBuffer>;

cGLVertexBuffer::cGLVertexBuffer(cGLRenderer* renderer, std::uint32_t stride, std::uint32_t count, std::uint32_t format)
    : cGLBuffer(renderer, GL_ARRAY_BUFFER, stride, count, format)
{
}

bool cGLVertexBuffer::Relayout(std::uint32_t newStride, std::uint32_t newFormat)
{
    if (m_store == nullptr || newStride == 0) {
        return false;
    }
    if (newFormat == m_format) {
        return true;
    }
    if (!m_store->Replace(RelayoutVertices(m_store->Bytes(), m_count, m_stride, m_format, newStride, newFormat))) {
        return false;
    }
    // Changed only now, since RelayoutVertices needs the old stride and format to read the old
    // bytes.
    m_stride = newStride;
    m_format = newFormat;
    // Draw state set up for the old layout no longer holds.
    m_renderer->OnVertexBufferReleased(this);
    return true;
}

cGLIndexBuffer::cGLIndexBuffer(cGLRenderer* renderer, std::uint32_t size, std::uint32_t count, int format)
    : cGLBuffer(renderer, GL_ELEMENT_ARRAY_BUFFER, size, count, format)
{
}

} // namespace Lumra
