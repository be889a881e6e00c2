// Puppets drawn through the renderer interface, read back from the recording
// renderer: one quad per part and bone text, placed by the item's pose.
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"
#include "graphics/PuppetDraw.h"
#include "graphics/SkelAnimSkin.h"
#include "framework/SingleTone.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "ui/testkit/RecordingRenderer.h"

#include "graphics/tests/LabelSkin.h"
#include "graphics/tests/OneSizeImages.h"
#include "graphics/tests/SolidPng.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Lumra {
namespace {

class PuppetDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestKit::WriteSolidPng(dir.File("label.png"), 64, 24, 0xFF808080u));
        ASSERT_TRUE(skin.Init(&images));
        ASSERT_TRUE(skin.AddPart(FromUtf8(dir.File("label.png")), 0, 0, nullptr));
        ASSERT_TRUE(skin.AddPart(FromUtf8(dir.File("missing.png")), 0, 0, nullptr));
        TestKit::HangLabelOnBody(skin, dir, 10, 4, 0.5f);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(skin.SetBoneFont(u"label", TestKit::kLabelSkinFont, 14));
        ASSERT_TRUE(skin.DrawBoneText(u"label", 2, 2, u"Wyrm", 0xFF20C040u, true));
        ASSERT_TRUE(skin.UpdatePose(true));
    }

    std::vector<PuppetQuad> Quads()
    {
        std::vector<PuppetQuad> quads;
        EXPECT_TRUE(skin.Render(quads));
        return quads;
    }

    TestKit::cTempDir dir;
    TestKit::cOneSizeImages images{64, 24};
    cSkelAnimSkin skin;
    cRecordingRenderer renderer;
};

TEST_F(PuppetDraw, EachQuadIsDrawnWithItsPoseAndThePlacementAndTheStateIsPutBack)
{
    const std::vector<PuppetQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 3u); // label, its text, the part whose image is missing
    const cMatrix4 before = MatrixTranslation(1, 2, 3);
    renderer.SetWorldMatrix(before);
    renderer.SetBlendPreset(5);
    const cMatrix4 placement = MatrixTranslation(5, -7, 0);
    cPuppetDrawer drawer(&renderer);
    ASSERT_TRUE(drawer.Draw(quads, placement));

    // The part without an image is left out; the others are drawn in order.
    ASSERT_EQ(renderer.draws.size(), 2u);
    EXPECT_EQ(drawer.ImageTextureCount(), 1u);
    const SkinPart& label = *skin.FindPart(u"label");
    for (const auto& draw : renderer.draws) {
        EXPECT_EQ(draw.world, label.worldMatrix * placement);
        EXPECT_TRUE(draw.alphaBlend);
        EXPECT_EQ(draw.blendPreset, 0); // the frames' own blend style
    }
    // The text spans its frame, so both quads cover the same rectangle.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(renderer.draws[0].vertices[i].x, quads[0].corners[i].x);
        EXPECT_EQ(renderer.draws[0].vertices[i].v, quads[0].corners[i].v);
        EXPECT_EQ(renderer.draws[1].vertices[i].x, renderer.draws[0].vertices[i].x);
        EXPECT_EQ(renderer.draws[1].vertices[i].y, renderer.draws[0].vertices[i].y);
    }
    // The text's pixels carry its colour; the vertices leave them as they are.
    EXPECT_EQ(renderer.draws[1].vertices[0].color, 0xFFFFFFFFu);

    cMatrix4 after;
    renderer.GetWorldMatrix(&after);
    EXPECT_EQ(after, before);
    int preset = 0;
    renderer.GetBlendPreset(&preset);
    EXPECT_EQ(preset, 5);
}

TEST_F(PuppetDraw, TheSkinDrawsItsRenderedQuads)
{
    cPuppetDrawer drawer(&renderer);
    ASSERT_TRUE(skin.Draw(drawer, MatrixTranslation(0, 30, 0)));
    ASSERT_EQ(renderer.draws.size(), 2u);
    EXPECT_EQ(renderer.draws[1].world, skin.FindPart(u"label")->worldMatrix * MatrixTranslation(0, 30, 0));
    // A hidden skin draws nothing.
    skin.SetVisible(false);
    ASSERT_TRUE(skin.Draw(drawer, cMatrix4()));
    EXPECT_EQ(renderer.draws.size(), 2u);
}

TEST_F(PuppetDraw, TheTextTextureHoldsTheCoverageInTheTextColourAndFollowsNewDraws)
{
    cPuppetDrawer drawer(&renderer);
    std::vector<PuppetQuad> quads = Quads();
    ASSERT_TRUE(drawer.Draw(quads));
    const cFont* font = quads[1].text;
    ASSERT_NE(font, nullptr);
    const auto texels = [&] {
        std::vector<std::uint32_t> out(64 * 24);
        cTexture* texture = drawer.FindTextTexture(font);
        void* bits = nullptr;
        std::uint32_t pitch = 0;
        if (texture == nullptr || !texture->Lock(&bits, &pitch)) {
            ADD_FAILURE() << "no text texture";
            return out;
        }
        for (std::uint32_t row = 0; row < 24; ++row) {
            std::memcpy(out.data() + row * 64, static_cast<std::uint8_t*>(bits) + row * pitch, 64 * 4);
        }
        texture->Unlock();
        return out;
    };
    const auto check = [&](std::uint32_t rgb) {
        const std::vector<std::uint32_t> pixels = texels();
        int full = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint8_t k = font->GetBuffer()[i];
            if (k == 0) {
                EXPECT_EQ(pixels[i], 0u) << i;
            } else {
                EXPECT_EQ(pixels[i], std::uint32_t(k) << 24 | rgb) << i;
                full += k == 255;
            }
        }
        EXPECT_GT(full, 10);
    };
    check(0x20C040u);

    // A new text replaces the old pixels at the next draw.
    ASSERT_TRUE(skin.DrawBoneText(u"label", 0, 4, u"Hollow", 0xFFC02040u, true));
    quads = Quads();
    ASSERT_TRUE(drawer.Draw(quads));
    check(0xC02040u);

    // A cleared text draws nothing.
    ASSERT_TRUE(skin.ClearBoneText(u"label"));
    renderer.draws.clear();
    ASSERT_TRUE(drawer.Draw(Quads()));
    EXPECT_EQ(renderer.draws.size(), 1u);
}

TEST(PuppetDrawAtlas, APackedPartShowsOnlyItsRectangleOfTheAtlas)
{
    TestKit::cTempDir dir;
    ASSERT_TRUE(TestKit::WriteSolidPng(dir.File("sheet.png"), 128, 32, 0xFF102030u));
    const std::string xml = R"(<Atlas filename="sheet.png" width="128" height="32">
  <Info org_filename="packed.png" rotate="0" x="64" y="0" org_width="64" org_height="24" atlas_width="64" atlas_height="24"/>
</Atlas>)";
    // The table keeps it for the rest of the program; its paths are unique.
    ASSERT_TRUE(cSingleTone<cTextureManager>::GetInstance()->LoadAtlases({FromUtf8(dir.Write("sheet.xml", xml))}));

    TestKit::cOneSizeImages images{64, 24};
    cSkelAnimSkin skin;
    ASSERT_TRUE(skin.Init(&images));
    ASSERT_TRUE(skin.AddPart(FromUtf8(dir.File("packed.png")), 0, 0, nullptr));
    cRecordingRenderer renderer;
    cPuppetDrawer drawer(&renderer);
    ASSERT_TRUE(skin.Draw(drawer, cMatrix4()));
    ASSERT_EQ(renderer.draws.size(), 1u);
    const UIVertex* v = renderer.draws[0].vertices;
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[3].u, 1.0f);
    EXPECT_FLOAT_EQ(v[3].v, 0.75f);
}

TEST(ComposeBoneText, EffectsDrawUnderTheTextInTheirColour)
{
    // One full pixel at (1, 1) of a 3 x 3 coverage.
    const std::uint8_t coverage[9] = {0, 0, 0, 0, 255, 0, 0, 0, 0};
    std::vector<std::uint32_t> out;
    ComposeBoneText(coverage, 3, 3, 0xFFFFFFFFu, 0, 0xFF000000u, out);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 0, 0, 0, 0xFFFFFFFFu, 0, 0, 0, 0}));
    ComposeBoneText(coverage, 3, 3, 0xFFFFFFFFu, 1, 0xFF000000u, out);
    EXPECT_EQ(
        out, (std::vector<std::uint32_t>{0, 0xFF000000u, 0, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0, 0xFF000000u, 0}));
    ComposeBoneText(coverage, 3, 3, 0xFFFFFFFFu, 2, 0xFF000000u, out);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 0, 0, 0, 0xFFFFFFFFu, 0, 0, 0, 0xFF000000u}));
    // Half-transparent text keeps half the coverage as alpha.
    ComposeBoneText(coverage, 3, 3, 0x80FF0000u, 0, 0, out);
    EXPECT_EQ(out[4], 0x80FF0000u);
    // A large text's outline reaches two steps round it (a diamond), so it
    // still shows as a rim once the text is stretched.
    std::uint8_t dot[25] = {};
    dot[12] = 255;
    ComposeBoneText(dot, 5, 5, 0xFFFFFFFFu, 1, 0xFF000000u, out, BoneTextRim(34));
    EXPECT_EQ(out[12], 0xFFFFFFFFu);
    for (const int at : {2, 6, 7, 8, 10, 11, 13, 14, 16, 17, 18, 22}) {
        EXPECT_EQ(out[std::size_t(at)], 0xFF000000u) << at;
    }
    for (const int at : {0, 1, 3, 4, 5, 9, 15, 19, 20, 21, 23, 24}) {
        EXPECT_EQ(out[std::size_t(at)], 0u) << at;
    }
    // A small one's too: a rim of one pixel is no ground to read it on.
    EXPECT_EQ(BoneTextRim(16), 2);
}

} // namespace
} // namespace Lumra
