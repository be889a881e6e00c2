/*
 * Checks the text that a skin draws on a part: choosing a font, measuring, drawing, clearing, and
 * the quads that Render gives out for it. The fixture hangs one label part on a body bone and sets
 * its image size, but leaves the font to each test, because nothing draws or measures before one
 * is set. Tests look at the result through Render and pick out the text quad by its non-null text
 * pointer. A separate table test covers when colour keys count as fading.
 */
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/SkelAnimSkin.h"

#include "graphics/tests/LabelSkin.h"
#include "graphics/tests/OneSizeImages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Lumra {
namespace {

// A skin with a "label" part hung on the body bone of a one-bone skeleton.
class SkinText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(skin.Init(&images));
        ASSERT_TRUE(skin.AddPart(u"parts/label.png", 0, 0, nullptr));
        // A fatal failure inside a helper returns from the helper alone, so SetUp has to ask
        // HasFatalFailure before it goes on.
        TestKit::HangLabelOnBody(skin, dir, 10, 0, 0);
        if (HasFatalFailure()) {
            return;
        }
        // This size also fixes how many coverage bytes a test may read from the text buffer: 128 *
        // 32.
        ASSERT_TRUE(skin.SetBoneImageSize(u"label", 128, 32));
    }

    std::vector<PuppetQuad> Render()
    {
        std::vector<PuppetQuad> quads;
        EXPECT_TRUE(skin.Render(quads));
        return quads;
    }

    // Returns a pointer into the caller's vector, or null if no quad carries text. The vector must
    // outlive any use of the quad; passing a temporary is fine only for a comparison with null.
    static const PuppetQuad* TextQuad(const std::vector<PuppetQuad>& quads)
    {
        auto it = std::find_if(quads.begin(), quads.end(), [](const PuppetQuad& q) { return q.text != nullptr; });
        return it == quads.end() ? nullptr : &*it;
    }

    TestKit::cTempDir dir;
    TestKit::cOneSizeImages images{16, 8};
    cSkelAnimSkin skin;
};

TEST_F(SkinText, OperationsNeedAMainSkeletonANamedItemAndAFont)
{
    // This skin has the label part but no skeleton, so even a valid name and font are refused, and
    // the line height is 0.
    cSkelAnimSkin bare;
    ASSERT_TRUE(bare.Init(&images));
    ASSERT_TRUE(bare.AddPart(u"parts/label.png", 0, 0, nullptr));
    EXPECT_FALSE(bare.SetBoneFont(u"label", TestKit::kLabelSkinFont, 12));
    EXPECT_FALSE(bare.SetBoneTextOnly(u"label", true));
    EXPECT_EQ(bare.GetBoneLineHeight(u"label"), 0);

    EXPECT_FALSE(skin.SetBoneFont(u"nobody", TestKit::kLabelSkinFont, 12));
    EXPECT_FALSE(skin.SetBoneFont(u"label", TestKit::kLabelSkinFont + ".missing", 12));
    // Before a font nothing draws or measures.
    EXPECT_FALSE(skin.DrawBoneText(u"label", 0, 0, u"Hi", 0xFFFFFFFFu, true));
    EXPECT_EQ(skin.MeasureBoneText(u"label", u"Hi"), 0);
    EXPECT_EQ(skin.GetBoneFontSize(u"label"), 0);
    EXPECT_EQ(TextQuad(Render()), nullptr);
}

TEST_F(SkinText, FontSizeMeasureAndDrawWork)
{
    ASSERT_TRUE(skin.SetBoneFont(u"label", TestKit::kLabelSkinFont, 12));
    EXPECT_EQ(skin.GetBoneFontSize(u"label"), 12);
    EXPECT_GT(skin.GetBoneLineHeight(u"label"), 0);
    // The width at size 12 is kept as a yardstick. The narrow-character call must give the same
    // number for the same letters, and size 24 must give a larger one.
    const int narrow = skin.MeasureBoneText(u"label", u"Wyrm");
    EXPECT_GT(narrow, 0);
    EXPECT_EQ(skin.MeasureBoneTextA(u"label", "Wyrm"), narrow);
    ASSERT_TRUE(skin.SetBoneFontSize(u"label", 24));
    EXPECT_EQ(skin.GetBoneFontSize(u"label"), 24);
    EXPECT_GT(skin.MeasureBoneText(u"label", u"Wyrm"), narrow);

    ASSERT_TRUE(skin.DrawBoneText(u"label", 2, 2, u"Wyrm", 0xFF20C040u, true));
    const std::vector<PuppetQuad> quads = Render();
    const PuppetQuad* text = TextQuad(quads);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->colour, 0xFF20C040u);
    // The buffer holds one coverage byte per pixel. Some byte above zero proves that glyphs were
    // really drawn, which the quad's presence alone would not.
    const std::uint8_t* coverage = text->text->GetBuffer();
    ASSERT_NE(coverage, nullptr);
    EXPECT_TRUE(std::any_of(coverage, coverage + 128 * 32, [](std::uint8_t c) { return c > 0; }));

    // Clearing removes the text quad but keeps the font, so the next draw works without setting it
    // again.
    ASSERT_TRUE(skin.ClearBoneText(u"label"));
    EXPECT_EQ(TextQuad(Render()), nullptr);
    ASSERT_TRUE(skin.DrawBoneTextA(u"label", 0, 0, "abc", 0xFFFFFFFFu, false));
    EXPECT_NE(TextQuad(Render()), nullptr);
}

TEST_F(SkinText, EffectAndTextOnlyReachTheRenderedQuads)
{
    ASSERT_TRUE(skin.SetBoneFont(u"label", TestKit::kLabelSkinFont, 12));
    ASSERT_TRUE(skin.DrawBoneText(u"label", 0, 0, u"7", 0xFFFFFFFFu, true));
    skin.SetBoneTextEffect(u"label", 2, 0xFF112233u);
    skin.SetBoneTextEffect(u"nobody", 1, 0); // ignored

    std::vector<PuppetQuad> quads = Render();
    ASSERT_EQ(quads.size(), 2u); // the image, then its text
    EXPECT_EQ(quads[0].text, nullptr);
    EXPECT_EQ(quads[0].image, u"parts/label.png");
    EXPECT_EQ(quads[1].textEffect, 2);
    EXPECT_EQ(quads[1].textEffectColour, 0xFF112233u);

    // Text-only drops the image quad and leaves the text, so two quads become one. Switching it
    // off brings the image back without drawing the text again.
    ASSERT_TRUE(skin.SetBoneTextOnly(u"label", true));
    EXPECT_FALSE(skin.SetBoneTextOnly(u"nobody", true));
    quads = Render();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NE(quads[0].text, nullptr);

    ASSERT_TRUE(skin.SetBoneTextOnly(u"label", false));
    EXPECT_EQ(Render().size(), 2u);
}

TEST_F(SkinText, TextFollowsTheBonePose)
{
    ASSERT_TRUE(skin.SetBoneFont(u"label", TestKit::kLabelSkinFont, 12));
    ASSERT_TRUE(skin.DrawBoneText(u"label", 0, 0, u"7", 0xFFFFFFFFu, true));
    // Brings the world matrices up to date before the starting positions are noted.
    ASSERT_TRUE(skin.UpdatePose(true));
    const SkinPart& label = *skin.FindPart(u"label");
    const std::vector<PuppetQuad> still = Render();
    const PuppetQuad* text = TextQuad(still);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->world, label.worldMatrix);
    // Start positions are copied as numbers, because label and body are references to live objects
    // whose matrices change with the move.
    const float startX = text->world.m[3][0];
    const SkelBone& body = *skin.MainSkeleton()->FindBone(u"body");
    const float bodyStartX = body.worldMatrix.m[3][0];

    // The fixture put the body at x 10, so moving it to 50 shifts it by 40, and the text must
    // shift by the same amount.
    ASSERT_TRUE(skin.SetBonePosition(50, 5, u"body"));
    const std::vector<PuppetQuad> moved = Render();
    text = TextQuad(moved);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->world, label.worldMatrix);
    // Moved with the body it hangs on.
    EXPECT_NEAR(body.worldMatrix.m[3][0] - bodyStartX, 40, 1e-3f);
    EXPECT_NEAR(text->world.m[3][0] - startX, body.worldMatrix.m[3][0] - bodyStartX, 1e-3f);
    // The text spans the frame it belongs to.
    EXPECT_EQ(text->corners[0].x, moved[0].corners[0].x);
    EXPECT_EQ(text->corners[3].y, moved[0].corners[3].y);
}

// A part's colour keys fade its text when they change the alpha: keys of
// different alphas, or a part its keys have left; keys of one alpha, or
// none, keep it as it is (meant faint, or whole).
TEST(SkinTextFade, ColourKeysFadeWhenTheyChangeTheAlpha)
{
    struct Case {
        std::vector<ColorKey> keys;
        std::uint32_t colour;
        bool fades;
    };
    // In the third case the colour lies between two keys, but the alpha is 0x60 throughout, so
    // nothing fades. The fourth is still opaque now, yet its last key reaches alpha 0, so it
    // counts as fading. The last has a single opaque key while the part is at 0x40, so the part
    // has moved away from its key.
    const Case cases[] = {
        {{}, 0x60FFFFFFu, false},
        {{{0, 0x60FFFFFFu}}, 0x60FFFFFFu, false},
        {{{0, 0x60FFFFFFu}, {9, 0x60FF0000u}}, 0x60FF8080u, false},
        {{{0, 0xFFFFFFFFu}, {14, 0xFFFFFFFFu}, {18, 0x00FFFFFFu}}, 0xFFFFFFFFu, true},
        {{{0, 0xFFFFFFFFu}, {18, 0x00FFFFFFu}}, 0x40FFFFFFu, true},
        {{{0, 0xFFFFFFFFu}}, 0x40FFFFFFu, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColourKeysFade(c.keys, c.colour), c.fades)
            << c.keys.size() << " keys, colour " << std::hex << c.colour;
    }
}

} // namespace
} // namespace Lumra
