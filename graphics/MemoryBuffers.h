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
    cMemoryBuffer(cRenderer* renderer, std::size_t bytes) : m_renderer(renderer), m_data(bytes, 0) {}
    cMemoryBuffer(const cMemoryBuffer&) = delete;
    cMemoryBuffer& operator=(const cMemoryBuffer&) = delete;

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

class cMemoryVertexBuffer : public cMemoryBuffer<cVertexBuffer> {
public:
    cMemoryVertexBuffer(cRenderer* renderer, std::uint32_t stride, std::uint32_t count, std::uint32_t format);
    ~cMemoryVertexBuffer() override;

    bool Bind() override;
    bool Relayout(std::uint32_t newStride, std::uint32_t newFormat) override;
    std::uint32_t GetStride() override { return m_stride; }
    std::uint32_t GetCount() override { return m_count; }
    std::uint32_t GetFormat() override { return m_format; }

private:
    std::uint32_t m_stride;
    std::uint32_t m_count;
    std::uint32_t m_format;
};

class cMemoryIndexBuffer : public cMemoryBuffer<cIndexBuffer> {
public:
    cMemoryIndexBuffer(cRenderer* renderer, std::uint32_t size, std::uint32_t count, int format);
    ~cMemoryIndexBuffer() override;

    bool Bind() override;
    std::uint32_t GetIndexSize() override { return m_size; }
    std::uint32_t GetCount() override { return m_count; }
    int GetIndexFormat() override { return m_format; }

private:
    std::uint32_t m_size;
    std::uint32_t m_count;
    int m_format;
};

} // namespace Lumra
