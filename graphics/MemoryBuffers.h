#pragma once

#include "graphics/VertexBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Lumra {

// The bounds every buffer lock keeps: an offset up to the end (a pointer just
// past the data), and a size (0 for "to the end") that stays inside.
bool BufferRangeFits(std::size_t total, std::uint32_t offset, std::uint32_t size);

// Buffers that are plain zero-filled arrays: the system-memory kind of every
// renderer, and every buffer of the null renderer. Both kinds fill, lock and
// drop their array alike.
template <typename Interface> class cMemoryBuffer : public Interface {
public:
    template <typename... Shape>
    explicit cMemoryBuffer(cRenderer* renderer, Shape... shape)
        : Interface(shape...), m_renderer(renderer), m_data(this->ByteSize(), 0)
    {
    }
    ~cMemoryBuffer() override
    {
        if (m_renderer != nullptr) {
            this->LeaveRenderer(*m_renderer);
        }
    }
    cMemoryBuffer(const cMemoryBuffer&) = delete;
    cMemoryBuffer& operator=(const cMemoryBuffer&) = delete;

    bool Bind() override
    {
        if (m_renderer != nullptr) {
            this->MakeCurrentOn(*m_renderer);
        }
        return true;
    }

    bool Fill(const void* data, std::uint32_t size, std::uint32_t count) override
    {
        const std::size_t bytes = std::size_t(size) * count;
        // A larger fill would write past the array.
        if (data == nullptr || bytes > m_data.size()) {
            return false;
        }
        std::memcpy(m_data.data(), data, bytes);
        return true;
    }
    bool Release() override
    {
        std::vector<std::uint8_t>().swap(m_data);
        return true;
    }
    bool Lock(std::uint32_t offset, std::uint32_t size, void** out, std::uint32_t) override
    {
        if (out == nullptr || !BufferRangeFits(m_data.size(), offset, size)) {
            return false;
        }
        *out = m_data.data() + offset;
        return true;
    }
    bool Unlock() override { return true; }
    bool IsSystemMemory() override { return true; }
    const std::uint8_t* Data() const { return m_data.data(); }
    std::size_t Size() const { return m_data.size(); }

protected:
    cRenderer* m_renderer;
    std::vector<std::uint8_t> m_data;
};

class cMemoryVertexBuffer : public cMemoryBuffer<cShapedVertexBuffer> {
public:
    using cMemoryBuffer::cMemoryBuffer;

    bool Relayout(std::uint32_t newStride, std::uint32_t newFormat) override;
};

using cMemoryIndexBuffer = cMemoryBuffer<cShapedIndexBuffer>;

} // namespace Lumra
