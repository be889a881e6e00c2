/*
 * Checks the byte size derived from a vertex format code, the rewriting of vertices from one
 * format to another, and the memory buffers that build on both. Relayout works component by
 * component: what both formats share moves to its new offset, what is new starts as zeros and what
 * is gone is skipped. The buffer tests then confirm that a format change carries stride and data
 * along, and that locks and fills stay within the allocated bytes.
 */
#include "graphics/MemoryBuffers.h"
#include "graphics/NullRenderer.h"
#include "graphics/VertexLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace Lumra {
namespace {

TEST(VertexLayoutTest, FormatSizes)
{
    struct Case {
        std::uint32_t format, size;
    };
    // Sizes add up per component: 0x142 is 12 bytes of position, 4 of diffuse and 8 for a
    // two-float texture set, 24 in all. From bit 16 up, each set has two bits for its float count,
    // where 0 means two, 1 means three and 3 means one. So 0x242 with 3 in bits 18 and 19 drops
    // from 32 to 28.
    const Case cases[] = {
        {0x002, 12},              // xyz
        {0x004, 16},              // xyz rhw
        {0x006, 16},              // one blend weight
        {0x00E, 32},              // five blend weights
        {0x4002, 16},             // xyzw
        {0x042, 16},              // xyz diffuse
        {0x142, 24},              // xyz diffuse tex1
        {0x152, 36},              // + normal
        {0x1E2, 32},              // point size, diffuse, specular, tex1
        {0x242, 32},              // two sets
        {0x242 | (1u << 16), 36}, // first set three floats
        {0x242 | (3u << 18), 28}, // second set one float
        {0x1002 | 0x8000, 12},    // last-beta flags add no bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VertexFormatSize(c.format), c.size) << std::hex << c.format;
    }
}

// Gives consecutive values, so each byte tells where it came from. Starting at 1 keeps zero out of
// these short inputs, and copied bytes cannot pass for zero fill.
std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t first)
{
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

TEST(VertexLayoutTest, AddingATextureSetKeepsTheVertexAndAppendsZeros)
{
    const auto old = Bytes(32, 1); // two 16-byte vertices
    // The arguments are the vertex count, then old stride and format, then new stride and format.
    // The second vertex moves from offset 16 to 24, and each gains 8 zero bytes.
    const auto out = RelayoutVertices(old, 2, 16, 0x42, 24, 0x142);
    ASSERT_EQ(out.size(), 48u);
    for (int v = 0; v < 2; ++v) {
        EXPECT_EQ(0, std::memcmp(out.data() + v * 24, old.data() + v * 16, 16));
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + v * 24 + 16, out.begin() + v * 24 + 24),
                  std::vector<std::uint8_t>(8, 0));
    }
}

TEST(VertexLayoutTest, SecondTextureSetStartsZeroed)
{
    const auto old = Bytes(24, 1);
    const auto out = RelayoutVertices(old, 1, 24, 0x142, 32, 0x242);
    ASSERT_EQ(out.size(), 32u);
    EXPECT_EQ(0, std::memcmp(out.data(), old.data(), 24));
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 24, out.end()), std::vector<std::uint8_t>(8, 0));
}

TEST(VertexLayoutTest, DroppedComponentIsSkippedSoLaterOnesLineUp)
{
    // xyz, normal, diffuse, tex1 -> xyz, diffuse, tex1: the normal's 12 bytes go.
    const auto old = Bytes(36, 1);
    const auto out = RelayoutVertices(old, 1, 36, 0x152, 24, 0x142);
    ASSERT_EQ(out.size(), 24u);
    EXPECT_EQ(0, std::memcmp(out.data(), old.data(), 12));
    // Diffuse and texture set lie together at bytes 24 to 35 of the old vertex and at 12 to 23 of
    // the new one.
    EXPECT_EQ(0, std::memcmp(out.data() + 12, old.data() + 24, 12));
}

TEST(VertexLayoutTest, DifferentPositionTypeStartsZeroed)
{
    const auto old = Bytes(16, 1); // xyz + diffuse
    // Three floats of position become four of another kind, so none are carried over and all 16
    // bytes are zero. The colour must still be found, moving from offset 12 to 16.
    const auto out = RelayoutVertices(old, 1, 16, 0x42, 20, 0x44);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 16), std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(0, std::memcmp(out.data() + 16, old.data() + 12, 4));
}

TEST(VertexLayoutTest, WiderOldTextureSetCopiesWhatFits)
{
    // One three-float set into one two-float set.
    const auto old = Bytes(24, 1);
    // The old set takes 12 bytes and the new one 8, so its third float is lost: 12 + 8 = 20 bytes
    // survive.
    const auto out = RelayoutVertices(old, 1, 24, 0x102 | (1u << 16), 20, 0x102);
    ASSERT_EQ(out.size(), 20u);
    EXPECT_EQ(0, std::memcmp(out.data(), old.data(), 20));
}

TEST(VertexLayoutTest, BufferRelayoutToItsOwnFormatTouchesNothing)
{
    cNullRenderer renderer;
    cVertexBuffer* buffer = nullptr;
    ASSERT_TRUE(renderer.CreateVertexBuffer(&buffer, 16, 2, 0x42, kBufferSystem));
    const auto bytes = Bytes(32, 7);
    ASSERT_TRUE(buffer->Fill(bytes.data(), 16, 2));
    // When the format is unchanged the stride argument is ignored, so the odd 99 must not reach
    // the buffer.
    EXPECT_TRUE(buffer->Relayout(99, 0x42));
    EXPECT_EQ(buffer->GetStride(), 16u);
    void* data = nullptr;
    ASSERT_TRUE(buffer->Lock(0, 0, &data, 0));
    EXPECT_EQ(0, std::memcmp(data, bytes.data(), 32));
    buffer->Unlock();

    EXPECT_FALSE(buffer->Relayout(0, 0x142));
    ASSERT_TRUE(buffer->Relayout(24, 0x142));
    EXPECT_EQ(buffer->GetStride(), 24u);
    EXPECT_EQ(buffer->GetFormat(), 0x142u);
    ASSERT_TRUE(buffer->Lock(0, 0, &data, 0));
    // The second vertex now starts at 24, and its 16 old bytes came from offset 16.
    EXPECT_EQ(0, std::memcmp(static_cast<std::uint8_t*>(data) + 24, bytes.data() + 16, 16));
    delete buffer;
}

TEST(VertexLayoutTest, SystemMemoryLockStaysInsideTheArray)
{
    cNullRenderer renderer;
    cVertexBuffer* vertices = nullptr;
    cIndexBuffer* indices = nullptr;
    // Four vertices of 24 bytes make 96, and six indices of 2 bytes make 12. An offset equal to
    // the size is still accepted, one past it is not, and 90 + 8 = 98 fails as well.
    ASSERT_TRUE(renderer.CreateVertexBuffer(&vertices, 24, 4, 0x142, kBufferSystem));
    ASSERT_TRUE(renderer.CreateIndexBuffer(&indices, 2, 6, kIndex16, kBufferSystem));
    void* start = nullptr;
    void* end = nullptr;
    ASSERT_TRUE(vertices->Lock(0, 0, &start, 0));
    EXPECT_TRUE(vertices->Lock(96, 0, &end, 0));
    EXPECT_EQ(static_cast<std::uint8_t*>(end), static_cast<std::uint8_t*>(start) + 96);
    EXPECT_FALSE(vertices->Lock(97, 0, &end, 0));
    EXPECT_FALSE(vertices->Lock(90, 8, &end, 0)); // runs past the end
    EXPECT_FALSE(vertices->Lock(0, 0, nullptr, 0));
    EXPECT_TRUE(indices->Lock(12, 0, &end, 0));
    EXPECT_FALSE(indices->Lock(13, 0, &end, 0));
    // A fill larger than the array is refused.
    const std::vector<std::uint8_t> big(200, 1);
    // Five vertices would need 120 bytes. The source has 200, so only the buffer's own size can be
    // the reason to refuse.
    EXPECT_FALSE(vertices->Fill(big.data(), 24, 5));
    EXPECT_TRUE(vertices->Fill(big.data(), 24, 4));
    EXPECT_EQ(indices->GetIndexSize(), 2u);
    EXPECT_EQ(indices->GetCount(), 6u);
    EXPECT_EQ(indices->GetIndexFormat(), kIndex16);
    EXPECT_FALSE(renderer.CreateVertexBuffer(&vertices, 24, 4, 0x142, 2));
    delete vertices;
    delete indices;
}

} // namespace
} // namespace Lumra
