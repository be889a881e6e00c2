#pragma once

#include "graphics/VertexBuffer.h"

#include <vector>

namespace Lumra {

// Buffers that are plain zero-filled arrays: the system-memory kind of every
// renderer, and every buffer of the null renderer.
class cMemoryVertexBuffer : public cVertexBuffer {
public:
    cMemoryVertexBuffer(cRenderer* renderer, std::uint32_t stride, std::uint32_t count, std::uint32_t format);
    ~cMemoryVertexBuffer() override;
    cMemoryVertexBuffer(const cMemoryVertexBuffer&) = delete;
    cMemoryVertexBuffer& operator=(const cMemoryVertexBuffer&) = delete;

    bool Bind() override;
    bool Fill(const void* data, std::uint32_t size, std::uint32_t count) override;
    bool Release() override;
    bool Lock(std::uint32_t offset, std::uint32_t size, void** out, std::uint32_t flags) override;
    bool Unlock() override { return true; }
    bool Relayout(std::uint32_t newStride, std::uint32_t newFormat) override;
    std::uint32_t GetStride() override { return m_stride; }
    std::uint32_t GetCount() override { return m_count; }
    std::uint32_t GetFormat() override { return m_format; }
    bool IsSystemMemory() override { return true; }
    const std::uint8_t* Data() const { return m_data.data(); }
    std::size_t Size() const { return m_data.size(); }

private:
    cRenderer* m_renderer;
    std::vector<std::uint8_t> m_data;
    std::uint32_t m_stride;
    std::uint32_t m_count;
    std::uint32_t m_format;
};

class cMemoryIndexBuffer : public cIndexBuffer {
public:
    cMemoryIndexBuffer(cRenderer* renderer, std::uint32_t size, std::uint32_t count, int format);
    ~cMemoryIndexBuffer() override;
    cMemoryIndexBuffer(const cMemoryIndexBuffer&) = delete;
    cMemoryIndexBuffer& operator=(const cMemoryIndexBuffer&) = delete;

    bool Bind() override;
    bool Fill(const void* data, std::uint32_t size, std::uint32_t count) override;
    bool Release() override;
    bool Lock(std::uint32_t offset, std::uint32_t size, void** out, std::uint32_t flags) override;
    bool Unlock() override { return true; }
    std::uint32_t GetIndexSize() override { return m_size; }
    std::uint32_t GetCount() override { return m_count; }
    int GetIndexFormat() override { return m_format; }
    bool IsSystemMemory() override { return true; }
    const std::uint8_t* Data() const { return m_data.data(); }
    std::size_t Size() const { return m_data.size(); }

private:
    cRenderer* m_renderer;
    std::vector<std::uint8_t> m_data;
    std::uint32_t m_size;
    std::uint32_t m_count;
    int m_format;
};

// The bounds every buffer lock keeps: an offset up to the end (a pointer just
// past the data), and a size (0 for "to the end") that stays inside.
bool BufferRangeFits(std::size_t total, std::uint32_t offset, std::uint32_t size);

} // namespace Lumra
