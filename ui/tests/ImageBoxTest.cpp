/*
 * Checks a box that keeps a list of images and a list of layers drawn from them, using small
 * pictures and layer files written into the fixture's directory. Load writes a layer file and
 * reads it back through LoadXML; the tests then look at the stored layers, the ids handed out, the
 * log lines and the quads the renderer recorded. Layer ids count from 1 while image indices and
 * the layer list count from 0, which many of the expected numbers depend on. The first layer is
 * the box's own face and follows rules of its own when drawn or edited.
 */
#include "ui/ImageBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "UiFilesFixture.h"

#include "framework/Log.h"
#include "framework/Saturate.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "graphics/PngFile.h"
#include "graphics/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumra {
namespace {

class ImageBoxTest : public TestKit::UiFilesFixture {
protected:
    void SetUp() override
    {
        UiFilesFixture::SetUp();
        // The sink holds this fixture's address and appends to its logLines, so it has to be taken
        // out before the fixture is destroyed.
        GetLog()->SetSink([this](int, const std::u16string& line) { logLines.push_back(ToUtf8(line)); });
        // The three sizes differ, so a box's width alone tells which image it was sized to.
        WriteImage("bg.png", 32, 32, 0xFF336699u);
        WriteImage("glow.png", 64, 64, 0x80FFFFFFu);
        WriteImage("small.png", 8, 4, 0xFFFF0000u);
    }
    void TearDown() override
    {
        // Removed before the base class tears down, so nothing logged from there on reaches this
        // object.
        GetLog()->SetSink(nullptr);
        UiFilesFixture::TearDown();
    }
    // Ends in a slash because file names are simply appended to it.
    std::u16string Base() const { return FromUtf8(dir.Path().string() + "/"); }
    // The same directory serves as the base for the layer file and for the images it names. A null
    // ids is allowed for callers that don't need the list.
    bool Load(cImageBox& box, const std::string& name, const std::string& xml, std::vector<std::int32_t>* ids)
    {
        dir.Write(name, xml);
        const std::u16string base = Base();
        const std::u16string file = FromUtf8(name);
        return box.LoadXML(file.c_str(), ids, base.c_str());
    }

    std::vector<std::string> logLines;
};

// Each entry tries another reading rule: plain values, a decimal param with an offset, a
// hexadecimal param with a misspelt style, unreadable numbers, and channels above 255.
constexpr char kFixture[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Layer>
  <Information filename="bg.png" blend_style="normal" visible="true" rgba="255 255 255 255"/>
  <Information filename="glow.png" blend_style="add" visible="1" offset="4 -2" rgba="255 200 200 128" param="7"/>
  <Information filename="small.png" blend_style="Multiply" visible="yes" param="0x1F"/>
  <Information filename="small.png" blend_style="hardlight" visible="no" offset="x y" rgba="1 2"/>
  <Information filename="small.png" blend_style="multiply" rgba="256 257 258 300"/>
</Layer>
)";

TEST_F(ImageBoxTest, LayerFileFixture)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 1, 1));
    // Starts with a stray id to show that loading replaces the list's content and doesn't append
    // to it.
    std::vector<std::int32_t> ids{99};
    ASSERT_TRUE(Load(box, "fixture.xml", kFixture, &ids));
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    // One image for each entry, even though small.png is named three times: repeated names are not
    // merged.
    EXPECT_EQ(box.GetImageCount(), 5);
    ASSERT_EQ(box.GetLayerCount(), 5);
    EXPECT_EQ(box.GetWidth(), 32u); // sized to the first image
    EXPECT_EQ(box.GetColor(), 0xFFFFFFFFu);

    struct Expected {
        std::int32_t id, image, style;
        std::int32_t offsetX, offsetY;
        std::uint32_t color, param;
        bool visible;
    };
    // Colours are written red, green, blue, alpha in the file but stored with alpha on top: "255
    // 200 200 128" becomes 0x80FFC8C8. In the last row 256, 257, 258 and 300 wrap to 0, 1, 2 and
    // 44, giving 0x2C000102. Unlike offset and colour, a missing param doesn't carry over: layer 4
    // has 0, not the 0x1F before it.
    const Expected expected[] = {
        {1, 0, 0, 0, 0, 0xFFFFFFFFu, 0, true},
        {2, 1, 5, 4, -2, 0x80FFC8C8u, 7, true},
        // Capital M is not a style name; offset and colour carry over.
        {3, 2, 0, 4, -2, 0x80FFC8C8u, 0x1F, true},
        // Unreadable offset and colour carry over too.
        {4, 3, 15, 4, -2, 0x80FFC8C8u, 0, false},
        // Each channel modulo 256; a missing "visible" is false.
        {5, 4, 2, 4, -2, 0x2C000102u, 0, false},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.id);
        const UILayer& layer = box.Layers()[i];
        EXPECT_EQ(layer.id, e.id);
        EXPECT_EQ(layer.imageIndex, e.image);
        EXPECT_EQ(layer.texture, box.GetImage(e.image));
        EXPECT_EQ(layer.blendStyle, e.style);
        EXPECT_EQ(layer.offsetX, e.offsetX);
        EXPECT_EQ(layer.offsetY, e.offsetY);
        EXPECT_EQ(layer.color, e.color);
        EXPECT_EQ(layer.param, e.param);
        EXPECT_EQ(layer.visible, e.visible);
    }
    std::vector<std::int32_t> found;
    // Fills in ids, not positions: the layer at index 1 is reported as 2.
    EXPECT_TRUE(box.FindLayerByParam(7, found));
    EXPECT_EQ(found, std::vector<std::int32_t>{2});
    // A search without a match also empties the list, so the earlier hit doesn't linger.
    EXPECT_FALSE(box.FindLayerByParam(8, found));
    EXPECT_TRUE(found.empty());
    // Misspelt styles and unreadable numbers are accepted silently; nothing is logged for them.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(ImageBoxTest, BlendStyleNames)
{
    // Names match exactly, case and trailing space included. An unknown name gives 0, the same as
    // "normal", so the result alone can't tell a caller that a name was wrong.
    const std::pair<const char*, int> cases[] = {
        {"normal", 0},      {"darken", 1},
        {"multiply", 2},    {"lighten", 3},
        {"screen", 4},      {"add", 5},
        {"sub", 6},         {"average", 7},
        {"dissolve", 8},    {"behind", 9},
        {"clear", 10},      {"colorburn", 11},
        {"colordodge", 12}, {"overlay", 13},
        {"softlight", 14},  {"hardlight", 15},
        {"difference", 16}, {"inversedifference", 17},
        {"exclusion", 18},  {"opacity", 19},
        {"Multiply", 0},    {"", 0},
        {"add ", 0},
    };
    for (const auto& [name, style] : cases) {
        EXPECT_EQ(BlendStyleFromName(name), style) << name;
    }
}

TEST_F(ImageBoxTest, CentreOriginLayersCentreOnTheBiggestUnshiftedImage)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 1, 1));
    // Set before loading, because the loaded offsets already contain the shift.
    box.SetCenterOrigin(true);
    ASSERT_TRUE(Load(box, "centre.xml", R"(<Layer>
  <Information filename="bg.png" visible="1"/>
  <Information filename="glow.png" visible="1" offset="3 5"/>
  <Information filename="small.png" visible="1" offset="0 0"/>
</Layer>)",
                     nullptr));
    // bg 32x32 unshifted and largest among the unshifted: all move by -16.
    ASSERT_EQ(box.GetLayerCount(), 3);
    // Every layer first moves by half its own image, then back by half of bg's 32. So bg gets 16 -
    // 16 = 0, glow gets 3 + 32 - 16 = 19 across and 5 + 32 - 16 = 21 down, and all three share one
    // centre apart from their own offsets.
    EXPECT_EQ(box.Layers()[0].offsetX, 0);
    EXPECT_EQ(box.Layers()[1].offsetX, 3 + 32 - 16);
    EXPECT_EQ(box.Layers()[1].offsetY, 5 + 32 - 16);
    // small: its own "0 0", so it counts as unshifted (but is smaller).
    EXPECT_EQ(box.Layers()[2].offsetX, 4 - 16);
    EXPECT_EQ(box.Layers()[2].offsetY, 2 - 16);
}

TEST_F(ImageBoxTest, BrokenFilesAreReportedByNameAndLeaveAnEmptyBox)
{
    struct Case {
        const char* name;
        const char* xml; // null: no file
        bool result;
        const char* logged; // part of the log line, null for none
    };
    // A readable file without any layers counts as success. One missing image fails the whole
    // file: missing_image.xml names bg.png first, yet no image is kept from it.
    const Case cases[] = {
        {"nolayer.xml", "<Other/>", true, nullptr},
        {"empty.xml", "<Layer/>", true, nullptr},
        {"broken.xml", "<Layer><Information filename=\"bg.png\"", false, "broken.xml"},
        {"notxml.xml", "\x01\x02 not xml at all", false, "notxml.xml"},
        {"missing_image.xml",
         "<Layer><Information filename=\"bg.png\"/><Information filename=\"nothere.png\"/></Layer>", false,
         "nothere.png"},
        {"absent.xml", nullptr, false, "absent.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        cImageBox box;
        ASSERT_TRUE(box.Create(&renderer, 10, 10));
        std::vector<std::int32_t> ids{5};
        bool result = false;
        // The absent file can't go through Load, which would write it first.
        if (c.xml != nullptr) {
            result = Load(box, c.name, c.xml, &ids);
        } else {
            const std::u16string base = Base();
            const std::u16string file = FromUtf8(c.name);
            result = box.LoadXML(file.c_str(), &ids, base.c_str());
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(box.GetImageCount(), 0);
        // The one layer left is the box's face, which stays even when loading fails.
        EXPECT_EQ(box.GetLayerCount(), 1);
        // Once a file is there, its ids are cleared even if it can't be read; for an absent file
        // the test makes no claim about them.
        if (c.xml != nullptr) {
            EXPECT_TRUE(ids.empty());
        }
        if (c.logged != nullptr) {
            bool named = false;
            for (const std::string& line : logLines) {
                // Looks only for the file name within the line, so the rest of the wording may
                // change.
                named = named || line.find(c.logged) != std::string::npos;
            }
            EXPECT_TRUE(named) << ::testing::PrintToString(logLines);
        } else {
            EXPECT_TRUE(logLines.empty());
        }
        // The empty box still draws its face: a quad of its colour.
        renderer.draws.clear();
        EXPECT_TRUE(box.Draw());
        EXPECT_EQ(renderer.draws.size(), 1u);
    }
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 10, 10));
    EXPECT_FALSE(box.LoadXML(nullptr, nullptr, nullptr));
}

TEST_F(ImageBoxTest, DisabledBoxDrawsDimmedAndKeepsItsColour)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 10, 10));
    ASSERT_TRUE(box.SetEnable(false));
    // Dimming leaves alpha alone and scales each colour channel by about 0.7, rounded: 255 becomes
    // 179, or 0xB3.
    EXPECT_EQ(box.GetDrawColor(), 0xFFB3B3B3u);
    EXPECT_EQ(box.GetColor(), 0xFFFFFFFFu);
    // A colour set while disabled is stored undimmed; only the draw colour is darkened, so
    // enabling the box brings back the exact value.
    box.SetColor(0x80FF0000u);
    EXPECT_EQ(box.GetDrawColor(), 0x80B30000u);
    EXPECT_EQ(box.GetColor(), 0x80FF0000u);
    ASSERT_TRUE(box.SetEnable(true));
    EXPECT_EQ(box.GetDrawColor(), 0x80FF0000u);
    // Small values show the rounding: 2, 3 and 4 scale to 1.4, 2.1 and 2.8 and end as 1, 2 and 3,
    // while the alpha of 1 stays.
    EXPECT_EQ(DimmedColor(0x01020304u), 0x01010203u);
    // Its text greys less than its pictures.
    EXPECT_EQ(GreyedTextColor(0xFFFFFFFFu), 0xFFCCCCCCu);
}

TEST_F(ImageBoxTest, LayersDrawInOrderAtTheirOwnSizeColourAndStyle)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 1, 1));
    ASSERT_TRUE(Load(box, "draw.xml", R"(<Layer>
  <Information filename="bg.png" visible="no" rgba="255 255 255 255"/>
  <Information filename="glow.png" blend_style="add" visible="1" offset="4 -2" rgba="255 200 200 128"/>
  <Information filename="small.png" visible="0"/>
</Layer>)",
                     nullptr));
    box.SetPosition(100, 50);
    ASSERT_TRUE(box.Draw());
    // Layer 0 although invisible, then the visible glow; the hidden layer not.
    ASSERT_EQ(renderer.draws.size(), 2u);
    auto face = renderer.ScreenRect(renderer.draws[0]);
    EXPECT_FLOAT_EQ(face.left, 100.0f);
    EXPECT_FLOAT_EQ(face.right, 132.0f);
    EXPECT_EQ(renderer.draws[0].blendPreset, 0);
    // The layer's offset is added to the box's position: 100 + 4 = 104 and 50 - 2 = 48. Its right
    // edge is 104 + 64 = 168, by glow's own width and not the box's 32.
    auto glow = renderer.ScreenRect(renderer.draws[1]);
    EXPECT_FLOAT_EQ(glow.left, 104.0f);
    EXPECT_FLOAT_EQ(glow.top, 48.0f);
    EXPECT_FLOAT_EQ(glow.right, 168.0f);
    EXPECT_EQ(renderer.draws[1].blendPreset, 5);
    EXPECT_EQ(renderer.draws[1].vertices[0].color, 0x80FFC8C8u);
    // Everything put back.
    EXPECT_EQ(box.GetWidth(), 32u);
    // Drawing a layer of another size must not leave that size, place, colour or blend preset
    // behind, or the next draw would start from it.
    EXPECT_EQ(box.GetBaseWidth(), 32u);
    EXPECT_EQ(box.GetX(), 100);
    EXPECT_EQ(box.GetColor(), 0xFFFFFFFFu);
    int preset = -1;
    renderer.GetBlendPreset(&preset);
    EXPECT_EQ(preset, 0);

    box.SetLayersAtBoxSize(true);
    renderer.draws.clear();
    ASSERT_TRUE(box.Draw());
    ASSERT_EQ(renderer.draws.size(), 2u);
    // Now glow is drawn at the box's 32 pixels from the same offset: 104 + 32 = 136.
    EXPECT_FLOAT_EQ(renderer.ScreenRect(renderer.draws[1]).right, 136.0f);

    box.SetDrawLayers(false);
    renderer.draws.clear();
    ASSERT_TRUE(box.Draw());
    EXPECT_EQ(renderer.draws.size(), 1u);
}

TEST_F(ImageBoxTest, FramesAndLayerEditing)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 1, 1));
    std::int32_t index = -1;
    ASSERT_TRUE(box.AddImageFile(Base() + u"bg.png", &index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(box.AddImageFile(Base() + u"small.png", &index));
    EXPECT_EQ(index, 1);
    // A file that can't be read adds no entry, so the count below stays at 2.
    EXPECT_FALSE(box.AddImageFile(Base() + u"nothere.png", &index));
    EXPECT_EQ(box.GetImageCount(), 2);
    EXPECT_EQ(box.GetWidth(), 32u);
    ASSERT_TRUE(box.SetImageFrame(1, false));
    EXPECT_EQ(box.GetImageFrame(), 1);
    EXPECT_EQ(box.GetWidth(), 32u); // without force the size stays
    ASSERT_TRUE(box.SetImageFrame(1, true));
    EXPECT_EQ(box.GetWidth(), 8u);
    // Only indices 0 and 1 exist; anything outside the list is refused.
    EXPECT_FALSE(box.SetImageFrame(2, false));
    EXPECT_FALSE(box.SetImageFrame(-1, false));

    // Layer 0 takes only the image from SetLayer.
    ASSERT_TRUE(box.SetLayer(1, 0, false, 5, 3, 3, 0x12345678u, 9));
    // The call asked for hidden, style 5, offset 3 and another colour, and it succeeded, yet only
    // the image index went from 1 back to 0.
    const UILayer* face = static_cast<const cImageBox&>(box).FindLayer(1);
    EXPECT_EQ(face->imageIndex, 0);
    EXPECT_EQ(face->blendStyle, 0);
    EXPECT_EQ(face->color, 0xFFFFFFFFu);
    EXPECT_TRUE(face->visible);
    EXPECT_EQ(face->offsetX, 0);

    const std::int32_t second = box.AddLayer();
    const std::int32_t third = box.AddLayer();
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 3);
    EXPECT_TRUE(box.RemoveLayer(second));
    EXPECT_FALSE(box.RemoveLayer(second));
    EXPECT_EQ(box.AddLayer(), 2); // the lowest free id
    // Refused because image 5 doesn't exist; the next call fails on the layer id instead.
    EXPECT_FALSE(box.SetLayer(2, 5, true, 0, 0, 0, 0, 0));
    EXPECT_FALSE(box.SetLayer(42, 0, true, 0, 0, 0, 0, 0));
    // The face's colour is the box's own, so it is the colour call, not SetLayer, that changes it.
    ASSERT_TRUE(box.SetLayerColor(1, 0xFF00FF00u));
    EXPECT_EQ(box.GetColor(), 0xFF00FF00u);
    std::uint32_t w = 0, h = 0;
    ASSERT_TRUE(box.GetLayerImageSize(1, &w, &h));
    EXPECT_EQ(w, 32u);
    // Layer 3 was added but never given an image, so it has no size to report.
    EXPECT_FALSE(box.GetLayerImageSize(3, &w, &h));
    ASSERT_TRUE(box.DeleteExtraLayers());
    EXPECT_EQ(box.GetLayerCount(), 1);

    // Index 3 lies past the two images present: the list grows to four, leaves entry 2 empty, and
    // the box takes the new image's size.
    ASSERT_TRUE(box.SetImageFile(3, Base() + u"glow.png"));
    EXPECT_EQ(box.GetImageCount(), 4);
    EXPECT_EQ(box.GetImage(2), nullptr);
    EXPECT_EQ(box.GetWidth(), 64u);
    EXPECT_FALSE(box.SetImageFrame(2, false)); // an empty entry
    EXPECT_FALSE(box.SetImageFile(1, Base() + u"nothere.png"));
    box.ClearImages();
    // Clearing goes further than DeleteExtraLayers or a failed load: even the face layer is gone,
    // and no frame can be chosen.
    EXPECT_EQ(box.GetLayerCount(), 0);
    EXPECT_FALSE(box.SetImageFrame(0, true));
}

// Offsets beyond int are clamped to the layout range: centring adds half the
// image to them without overflowing.
TEST_F(ImageBoxTest, OffsetsBeyondIntAreClamped)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(&renderer, 1, 1));
    box.SetCenterOrigin(true);
    ASSERT_TRUE(Load(box, "huge.xml", R"(<Layer>
  <Information filename="bg.png" visible="1" offset="2147483647 -2147483648"/>
  <Information filename="glow.png" visible="1" offset="2147483600 99"/>
</Layer>)",
                     nullptr));
    ASSERT_EQ(box.GetLayerCount(), 2);
    // Neither layer is unshifted: each moves by half its own image only.
    EXPECT_EQ(box.Layers()[0].offsetX, kLayoutLimit + 16);
    EXPECT_EQ(box.Layers()[0].offsetY, -kLayoutLimit + 16);
    // 2147483600 would still fit an int, but it is cut to the layout limit all the same; half of
    // glow's 64 is added after the cut, so the result may lie a little beyond the limit.
    EXPECT_EQ(box.Layers()[1].offsetX, kLayoutLimit + 32);
    EXPECT_EQ(box.Layers()[1].offsetY, 99 + 32);
    // Placing and rendering the box adds its position to these offsets, so they need room above
    // the limit.
    EXPECT_TRUE(box.SetPosition(100, 100));
    EXPECT_TRUE(box.Render());
}

} // namespace
} // namespace Lumra
