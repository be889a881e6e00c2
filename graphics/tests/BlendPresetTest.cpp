/*
 * Checks which blend op and factors reach the renderer for a preset number, and which number is
 * read back afterwards. The recorder overrides the two low-level setters and logs them as strings,
 * while SetBlendPreset itself comes from the base class, so the tests see what the inherited code
 * decides. The log grows until it is cleared, so a test that reuses a recorder clears it before
 * the next comparison.
 */
#include "graphics/NullRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumra {
namespace {

// Records the blend calls the shared preset code makes.
class cBlendRecorder : public cNullRenderer {
public:
    void SetBlendOp(int op) override { calls.push_back("op " + std::to_string(op)); }
    void SetBlendFactors(int src, int dst) override
    {
        calls.push_back("factors " + std::to_string(src) + " " + std::to_string(dst));
    }
    std::vector<std::string> calls;
};

// Gives the log of one preset change. The vectors are compared in order, so the op has to be set
// before the factors.
std::vector<std::string> Applied(int op, int src, int dst)
{
    return {"op " + std::to_string(op), "factors " + std::to_string(src) + " " + std::to_string(dst)};
}

TEST(BlendPresetTest, EachPresetAppliesItsRow)
{
    struct Case {
        int preset, op, src, dst;
    };
    const Case cases[] = {
        {1, kBlendOpMin, kBlendOne, kBlendOne},
        {2, kBlendOpAdd, kBlendZero, kBlendSrcColor},
        {3, kBlendOpMax, kBlendOne, kBlendOne},
        {4, kBlendOpAdd, kBlendInvDestColor, kBlendOne},
        {5, kBlendOpAdd, kBlendOne, kBlendOne},
        {6, kBlendOpRevSubtract, kBlendOne, kBlendOne},
        {0, kBlendOpAdd, kBlendSrcAlpha, kBlendInvSrcAlpha},
    };
    cBlendRecorder renderer;
    renderer.SetBlendPreset(6); // leave the initial 0 so that 0 applies too
    for (const Case& c : cases) {
        renderer.calls.clear();
        renderer.SetBlendPreset(c.preset);
        EXPECT_EQ(renderer.calls, Applied(c.op, c.src, c.dst)) << "preset " << c.preset;
        // Not a preset in the table, so a getter that writes nothing fails the comparison.
        int stored = -1;
        EXPECT_TRUE(renderer.GetBlendPreset(&stored));
        EXPECT_EQ(stored, c.preset);
    }
}

TEST(BlendPresetTest, RepeatedPresetChangesNothing)
{
    cBlendRecorder renderer;
    renderer.SetBlendPreset(4);
    renderer.SetBlendPreset(4);
    EXPECT_EQ(renderer.calls, Applied(kBlendOpAdd, kBlendInvDestColor, kBlendOne));
    renderer.calls.clear();
    renderer.SetBlendPreset(0);
    renderer.SetBlendPreset(0);
    // Moving from 4 to 0 makes two calls, op and factors; the repeated 0 adds none.
    EXPECT_EQ(renderer.calls.size(), 2u);
}

// The preset applies the normal blend and is stored as asked.
void ExpectNormalBlendStoredAs(cBlendRecorder& renderer, int preset)
{
    renderer.SetBlendPreset(preset);
    EXPECT_EQ(renderer.calls, Applied(kBlendOpAdd, kBlendSrcAlpha, kBlendInvSrcAlpha)) << preset;
    int stored = 0;
    renderer.GetBlendPreset(&stored);
    EXPECT_EQ(stored, preset);
}

TEST(BlendPresetTest, UnknownPresetAppliesNormalAndIsStoredAsAsked)
{
    for (int preset : {9, 7, -1, 15, 20}) {
        // A new recorder each time, because the helper compares the whole log and does not clear
        // it.
        cBlendRecorder renderer;
        ExpectNormalBlendStoredAs(renderer, preset);
    }
}

TEST(BlendPresetTest, ForceNormalBlendAppliesNormalForEveryPreset)
{
    cBlendRecorder renderer;
    renderer.SetForceNormalBlend(true);
    EXPECT_TRUE(renderer.GetForceNormalBlend());
    for (int preset = 1; preset <= 6; ++preset) {
        renderer.calls.clear();
        ExpectNormalBlendStoredAs(renderer, preset);
    }
}

TEST(BlendPresetTest, ColoursPackAsArgbFromLowBytes)
{
    EXPECT_EQ(PackArgb(0x12, 0x34, 0x56, 0x78), 0x78123456u);
    // Only the low byte of each channel counts: 0x1FF and -1 give FF, 0x100 gives 00, and the
    // alpha 0x280 gives 80, which lands in the top byte.
    EXPECT_EQ(PackArgb(0x1FF, -1, 0x100, 0x280), 0x80FFFF00u);
}

} // namespace
} // namespace Lumra
