#include "graphics/MemoryBuffers.h"

#include "graphics/Renderer.h"
#include "graphics/VertexLayout.h"

namespace Lumra {

bool BufferRangeFits(std::size_t total, std::uint32_t offset, std::uint32_t size)
{
    return offset <= total && size <= total - offset;
}

cMemoryVertexBuffer::cMemoryVertexBuffer(cRenderer* renderer, std::uint32_t stride, std::uint32_t count,
                                         std::uint32_t format)
    : cMemoryBuffer(renderer, std::size_t(stride) * count), m_stride(stride), m_count(count), m_format(format)
{
}

cMemoryVertexBuffer::~cMemoryVertexBuffer()
{
    if (m_renderer != nullptr) {
        m_renderer->OnVertexBufferReleased(this);
    }
}

bool cMemoryVertexBuffer::Bind()
{
    if (m_renderer != nullptr) {
        m_renderer->SetCurrentVertexBuffer(this);
    }
    return true;
}

bool cMemoryVertexBuffer::Relayout(std::uint32_t newStride, std::uint32_t newFormat)
{
    if (m_renderer == nullptr || m_data.empty() || newStride == 0) {
        return false;
    }
    if (newFormat == m_format) {
        return true;
    }
    m_data = RelayoutVertices(m_data, m_count, m_stride, m_format, newStride, newFormat);
    m_stride = newStride;
    m_format = newFormat;
    return true;
}

cMemoryIndexBuffer::cMemoryIndexBuffer(cRenderer* renderer, std::uint32_t size, std::uint32_t count, int format)
    : cMemoryBuffer(renderer, std::size_t(size) * count), m_size(size), m_count(count), m_format(format)
{
}

cMemoryIndexBuffer::~cMemoryIndexBuffer()
{
    if (m_renderer != nullptr) {
        m_renderer->OnIndexBufferReleased(this);
    }
}

bool cMemoryIndexBuffer::Bind()
{
    if (m_renderer != nullptr) {
        m_renderer->SetCurrentIndexBuffer(this);
    }
    return true;
}

} // namespace Lumra
