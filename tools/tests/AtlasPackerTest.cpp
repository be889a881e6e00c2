/*
 * Tests the rectangle packer alone and then the atlas built on it. The packer tests check
 * placement rules and refusals on bare sizes. The atlas test gives each source pixel its own
 * value, so that a misplaced row or a stray write shows up when the sheet is compared with the
 * members.
 */
#include "tools/sprite/AtlasPacker.h"

#include <gtest/gtest.h>

using namespace Lumra;
using namespace Lumra::Tools;

namespace {

// Checks that each rectangle keeps the padding from all four edges, and each pair once (j < i).
// Touching is allowed only at exactly pad pixels: with pad 2, a sprite at x 2 and 60 wide permits
// a neighbour from x 64.
void ExpectDisjointInside(const std::vector<PackRect>& rects, std::uint32_t w, std::uint32_t h, std::uint32_t pad)
{
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const PackRect& a = rects[i];
        EXPECT_GE(a.x, std::int32_t(pad));
        EXPECT_GE(a.y, std::int32_t(pad));
        EXPECT_LE(a.x + a.width + pad, w);
        EXPECT_LE(a.y + a.height + pad, h);
        for (std::size_t j = 0; j < i; ++j) {
            const PackRect& b = rects[j];
            // Apart by at least the padding on one axis.
            const bool apart = a.x + std::int64_t(a.width) + pad <= b.x || b.x + std::int64_t(b.width) + pad <= a.x ||
                               a.y + std::int64_t(a.height) + pad <= b.y || b.y + std::int64_t(b.height) + pad <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
}

TEST(AtlasPackerTest, PacksWithoutOverlapIntoTheSmallestPowerOfTwoSheet)
{
    std::vector<PackRect> rects;
    for (std::uint32_t i = 0; i < 40; ++i) {
        // A fixed, repeatable mix of sizes: widths 8 to 64, heights 6 to 46. The first two are 8 x
        // 6 and 21 x 35.
        rects.push_back({8 + (i * 13) % 57, 6 + (i * 29) % 41});
    }
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    ASSERT_TRUE(PackRectangles(rects, {}, w, h));
    // A power of two shares no bit with the number below it: 64 & 63 is 0. A size of 0 would pass
    // too, but then the bounds check below fails.
    EXPECT_EQ(w & (w - 1), 0u);
    EXPECT_EQ(h & (h - 1), 0u);
    // The 2 is the default padding of PackOptions, which the {} above selects; the two must change
    // together.
    ExpectDisjointInside(rects, w, h, 2);
    // Not wasteful: the sheet is under twice the area the sprites need... times the power-of-two rounding.
    std::uint64_t used = 0;
    for (const PackRect& r : rects) {
        // Charges each sprite one strip of padding to the right and one below.
        used += std::uint64_t(r.width + 2) * (r.height + 2);
    }
    EXPECT_LE(std::uint64_t(w) * h, used * 4);

    // Same input, same placement.
    std::vector<PackRect> again = rects;
    std::uint32_t w2 = 0;
    std::uint32_t h2 = 0;
    // The copy still carries the first run's positions, which the packer overwrites without
    // reading.
    ASSERT_TRUE(PackRectangles(again, {}, w2, h2));
    EXPECT_EQ(w2, w);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(again[i].x, rects[i].x);
        EXPECT_EQ(again[i].y, rects[i].y);
    }
}

TEST(AtlasPackerTest, RefusesWhatCannotFit)
{
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    std::vector<PackRect> tooWide{{100, 10}};
    // Options are {padding, maxSide}. 100 + 2 * 2 is over 64, so no width works.
    EXPECT_FALSE(PackRectangles(tooWide, {2, 64}, w, h));
    std::vector<PackRect> exact{{60, 60}};
    // 60 + 2 * 2 is exactly 64: the limit itself is allowed.
    EXPECT_TRUE(PackRectangles(exact, {2, 64}, w, h));
    EXPECT_EQ(w, 64u);
    // A 128 x 128 sheet holds four of these, at 2 and 64 on each axis. The fifth would start a
    // shelf at y 126 and end at 188.
    std::vector<PackRect> many(5, PackRect{60, 60});
    EXPECT_FALSE(PackRectangles(many, {2, 128}, w, h));
    std::vector<PackRect> empty{{0, 4}};
    EXPECT_FALSE(PackRectangles(empty, {}, w, h));
    std::vector<PackRect> none;
    EXPECT_FALSE(PackRectangles(none, {}, w, h));
}

TEST(AtlasPackerTest, BuildAtlasCopiesEveryMemberToWhereTheDescriptionSays)
{
    std::vector<AtlasMember> members;
    for (std::uint32_t m = 0; m < 6; ++m) {
        AtlasMember& member = members.emplace_back();
        member.name = "ui/m" + std::to_string(m) + ".lsf";
        member.image.width = 5 + m * 3;
        member.image.height = 20 - m * 2;
        for (std::uint32_t i = 0; i < member.image.width * member.image.height; ++i) {
            // Opaque alpha, then the member number, then the pixel index: pixel 7 of member 3 is
            // 0xFF030007. The largest member has 204 pixels, so the index never reaches the member
            // bits, and no value is 0.
            member.image.pixels.push_back(0xFF000000u | (m << 16) | i);
        }
    }
    ArgbImage sheet;
    AtlasInfo atlas;
    std::string error;
    ASSERT_TRUE(BuildAtlas(members, "sheet.lsf", {}, sheet, atlas, error)) << error;
    EXPECT_EQ(atlas.filename, u"sheet.lsf");
    EXPECT_EQ(atlas.width, sheet.width);
    ASSERT_EQ(atlas.entries.size(), members.size());
    std::size_t opaque = 0;
    for (std::uint32_t p : sheet.pixels) {
        // Since no source pixel is 0, this counts exactly the pixels that were drawn.
        opaque += p != 0;
    }
    std::size_t expected = 0;
    for (std::size_t m = 0; m < members.size(); ++m) {
        const AtlasEntry& e = atlas.entries[m];
        const ArgbImage& image = members[m].image;
        EXPECT_EQ(e.name, std::u16string(members[m].name.begin(), members[m].name.end()));
        EXPECT_EQ(e.org_width, image.width);
        EXPECT_EQ(e.org_height, image.height);
        for (std::uint32_t y = 0; y < image.height; ++y) {
            for (std::uint32_t x = 0; x < image.width; ++x) {
                ASSERT_EQ(sheet.At(e.x + x, e.y + y), image.At(x, y));
            }
        }
        expected += image.pixels.size();
    }
    // Nothing else was drawn: padding stays transparent.
    EXPECT_EQ(opaque, expected);

    // Repeats the name ui/m0.lsf, which is refused before any packing.
    members.push_back(members[0]);
    EXPECT_FALSE(BuildAtlas(members, "sheet.lsf", {}, sheet, atlas, error));
    EXPECT_NE(error.find("twice"), std::string::npos);
}

} // namespace
