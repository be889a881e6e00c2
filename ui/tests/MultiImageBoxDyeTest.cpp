/*
 * Checks how a multi-image box colours and places the layers it loads from XML. Each test writes a
 * solid image and a layout into the fixture's temporary directory, loads them with the fixture's
 * renderer and reads the resulting layer boxes. Create has to succeed before LoadXML.
 */
#include "ui/MultiImageBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiRootFixture.h"

#include "framework/Saturate.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"
#include "graphics/tests/SolidPng.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

class MultiImageBoxDyeTest : public TestKit::UiRootFixture {
protected:
    MultiImageBoxDyeTest() : UiRootFixture(0, 64, 64) {}
    std::u16string Prefix() const { return FromUtf8(dir.Path().string() + "/"); }
    // A failed assertion here returns from this helper only; the calling test runs on.
    void Image(const char* name) { ASSERT_TRUE(TestKit::WriteSolidPng(dir.File(name), 8, 8, 0xFFF3F0EAu)); }

    TestKit::cTempDir dir;
};

// Dyeable layers (param 1) take the dye colour and give it back for "none";
// the others keep theirs, and a later load keeps the chosen dye.
TEST_F(MultiImageBoxDyeTest, DyeableLayersTakeTheVariantAndReturnToTheirOwnColour)
{
    Image("hair.png");
    dir.Write("hair.xml", R"(<Layer priority="0" offset="0 0">
  <Information filename="hair.png" visible="1" param="1" rgba="138 79 45 255"/>
</Layer>
<Layer priority="50" offset="0 0">
  <Information filename="hair.png" visible="1" rgba="242 193 78 255"/>
</Layer>)");
    cMultiImageBox box;
    ASSERT_TRUE(box.Create(&renderer));
    EXPECT_EQ(box.GetColorVariant(), cMultiImageBox::kNoColorVariant);
    ASSERT_TRUE(box.LoadXML(u"hair.xml", Prefix().c_str()));
    ASSERT_EQ(box.Layers().size(), 2u);
    const cImageBox& dyeable = *box.Layers()[0].box;
    const cImageBox& fixed = *box.Layers()[1].box;
    // The four rgba numbers become ARGB with alpha on top: 138 79 45 255 is FF 8A 4F 2D.
    EXPECT_EQ(dyeable.GetColor(), 0xFF8A4F2Du);

    // The order matters, as one box runs through all cases. The third has colour bits but zero
    // alpha and still counts as no dye; the last leaves the dye that the reload below must keep.
    const struct {
        std::uint32_t variant;
        std::uint32_t expected;
    } cases[] = {{0xFF4B9EC2u, 0xFF4B9EC2u},
                 {cMultiImageBox::kNoColorVariant, 0xFF8A4F2Du},
                 {0x00123456u, 0xFF8A4F2Du},
                 {0xFFE2643Bu, 0xFFE2643Bu}};
    for (const auto& c : cases) {
        ASSERT_TRUE(box.SetColorVariant(c.variant));
        EXPECT_EQ(dyeable.GetColor(), c.expected) << std::hex << c.variant;
        EXPECT_EQ(fixed.GetColor(), 0xFFF2C14Eu);
    }
    // Loading replaces the layers, so the box is fetched anew instead of through the earlier
    // references.
    ASSERT_TRUE(box.LoadXML(u"hair.xml", Prefix().c_str()));
    EXPECT_EQ(box.Layers()[0].box->GetColor(), 0xFFE2643Bu);
}

// Layer offsets beyond int are clamped, so placing the box adds them to its
// position without overflowing.
TEST_F(MultiImageBoxDyeTest, OffsetsBeyondIntAreClamped)
{
    Image("hair.png");
    // The first offset is the largest 32-bit int, the second does not fit 32 bits.
    dir.Write("huge.xml", R"(<Layer priority="0" offset="2147483647 -99999999999">
  <Information filename="hair.png" visible="1"/>
</Layer>)");
    cMultiImageBox box;
    ASSERT_TRUE(box.Create(&renderer));
    ASSERT_TRUE(box.LoadXML(u"huge.xml", Prefix().c_str()));
    ASSERT_EQ(box.Layers().size(), 1u);
    EXPECT_EQ(box.Layers()[0].offsetX, kLayoutLimit);
    EXPECT_EQ(box.Layers()[0].offsetY, -kLayoutLimit);
    // Each coordinate has its offset's sign, so both sums move further from zero.
    EXPECT_TRUE(box.SetPosition(2000, -2000));
    EXPECT_EQ(box.Layers()[0].box->GetX(), 2000 + kLayoutLimit);
}

} // namespace
} // namespace Lumra
