#include "graphics/MemoryBuffers.h"

#include "graphics/Renderer.h"
#include "graphics/VertexLayout.h"

#include <cstring>

namespace Lumra {

bool BufferRangeFits(std::size_t total, std::uint32_t offset, std::uint32_t size)
{
    return offset <= total && size <= total - offset;
}

cMemoryVertexBuffer::cMemoryVertexBuffer(cRenderer* renderer, std::uint32_t stride, std::uint32_t count,
                                         std::uint32_t format)
    : m_renderer(renderer), m_data(std::size_t(stride) * count, 0), m_stride(stride), m_count(count), m_format(format)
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

bool cMemoryVertexBuffer::Fill(const void* data, std::uint32_t size, std::uint32_t count)
{
    const std::size_t bytes = std::size_t(size) * count;
    // A larger fill would write past the array.
    if (data == nullptr || bytes > m_data.size()) {
        return false;
    }
    std::memcpy(m_data.data(), data, bytes);
    return true;
}

bool cMemoryVertexBuffer::Release()
{
    std::vector<std::uint8_t>().swap(m_data);
    return true;
}

bool cMemoryVertexBuffer::Lock(std::uint32_t offset, std::uint32_t size, void** out, std::uint32_t)
{
    if (out == nullptr || !BufferRangeFits(m_data.size(), offset, size)) {
        return false;
    }
    *out = m_data.data() + offset;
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
    : m_renderer(renderer), m_data(std::size_t(size) * count, 0), m_size(size), m_count(count), m_format(format)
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

bool cMemoryIndexBuffer::Fill(const void* data, std::uint32_t size, std::uint32_t count)
{
    const std::size_t bytes = std::size_t(size) * count;
    if (data == nullptr || bytes > m_data.size()) {
        return false;
    }
    std::memcpy(m_data.data(), data, bytes);
    return true;
}

bool cMemoryIndexBuffer::Release()
{
    std::vector<std::uint8_t>().swap(m_data);
    return true;
}

bool cMemoryIndexBuffer::Lock(std::uint32_t offset, std::uint32_t size, void** out, std::uint32_t)
{
    if (out == nullptr || !BufferRangeFits(m_data.size(), offset, size)) {
        return false;
    }
    *out = m_data.data() + offset;
    return true;
}

} // namespace Lumra
