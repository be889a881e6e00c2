#pragma once

#include "framework/Root.h"

#include <cstddef>
#include <cstdint>

namespace Lumra {

class cRenderer;

// Flexible vertex format bits the game uses.
enum eVertexFormat : std::uint32_t {
    kFvfXyz = 0x002,
    kFvfXyzRhw = 0x004,
    kFvfNormal = 0x010,
    kFvfPointSize = 0x020,
    kFvfDiffuse = 0x040,
    kFvfSpecular = 0x080,
    kFvfTex1 = 0x100,
    kFvfTex2 = 0x200,
};

// Index formats: 0 = 16-bit, 1 = 32-bit.
enum eIndexFormat : int { kIndex16 = 0, kIndex32 = 1 };

// What vertex and index buffers share: an array of bytes on the renderer.
class cBuffer : public cRoot {
public:
    virtual bool Bind() = 0;
    virtual bool Unbind() { return true; }
    // Copies size x count bytes to the start of the buffer.
    virtual bool Fill(const void* data, std::uint32_t size, std::uint32_t count) = 0;
    virtual bool Release() = 0;
    virtual bool Lock(std::uint32_t offset, std::uint32_t size, void** out, std::uint32_t flags) = 0;
    virtual bool Unlock() = 0;
    virtual std::uint32_t GetCount() = 0;
    // Whether this is a plain array drawn from memory.
    virtual bool IsSystemMemory() = 0;
};

class cVertexBuffer : public cBuffer {
public:
    // Rewrites every vertex for a new stride and format, keeping the
    // components both formats have.
    virtual bool Relayout(std::uint32_t newStride, std::uint32_t newFormat) = 0;
    virtual std::uint32_t GetStride() = 0;
    virtual std::uint32_t GetFormat() = 0;
};

class cIndexBuffer : public cBuffer {
public:
    virtual std::uint32_t GetIndexSize() = 0;
    virtual int GetIndexFormat() = 0;
};

// A vertex buffer's layout as it was made, kept alike by every kind, and how
// it becomes the renderer's current one or leaves it.
class cShapedVertexBuffer : public cVertexBuffer {
public:
    cShapedVertexBuffer(std::uint32_t stride, std::uint32_t count, std::uint32_t format)
        : m_stride(stride), m_count(count), m_format(format)
    {
    }
    std::uint32_t GetStride() override { return m_stride; }
    std::uint32_t GetCount() override { return m_count; }
    std::uint32_t GetFormat() override { return m_format; }
    std::size_t ByteSize() const { return std::size_t(m_stride) * m_count; }
    void MakeCurrentOn(cRenderer& renderer);
    void LeaveRenderer(cRenderer& renderer);

protected:
    std::uint32_t m_stride;
    std::uint32_t m_count;
    std::uint32_t m_format;
};

class cShapedIndexBuffer : public cIndexBuffer {
public:
    cShapedIndexBuffer(std::uint32_t size, std::uint32_t count, int format)
        : m_size(size), m_count(count), m_format(format)
    {
    }
    std::uint32_t GetIndexSize() override { return m_size; }
    std::uint32_t GetCount() override { return m_count; }
    int GetIndexFormat() override { return m_format; }
    std::size_t ByteSize() const { return std::size_t(m_size) * m_count; }
    void MakeCurrentOn(cRenderer& renderer);
    void LeaveRenderer(cRenderer& renderer);

protected:
    std::uint32_t m_size;
    std::uint32_t m_count;
    int m_format;
};

} // namespace Lumra
