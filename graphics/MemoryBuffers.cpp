/*
 * Holds the bounds test that memory buffer locks share, and the change of a vertex buffer's
 * layout.
 */
#include "graphics/MemoryBuffers.h"

#include "graphics/Renderer.h"
#include "graphics/VertexLayout.h"

namespace Lumra {

bool BufferRangeFits(std::size_t total, std::uint32_t offset, std::uint32_t size)
{
    // Subtracting only after the first test keeps the unsigned result from wrapping: total 10,
    // offset 8 leaves 2.
    return offset <= total && size <= total - offset;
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

} // namespace Lumra
