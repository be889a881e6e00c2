// Puppets drawn by the GL renderer into texture targets: a bone's text over
// and instead of its image, following the bone, and the shipped dragons
// mid-animation written out as pictures to look at.
#include "GlTestContext.h"

#include "framework/Text.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/TempDir.h"
#include "graphics/gltestkit/FileImageSizes.h"
#include "graphics/PngFile.h"
#include "graphics/PuppetDraw.h"
#include "graphics/RenderTarget.h"
#include "graphics/SkelAnimSkin.h"
#include "graphics/Texture.h"

#include "graphics/tests/LabelSkin.h"
#include "graphics/tests/SolidPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Lumra::GlTest {
namespace {

namespace fs = std::filesystem;

// A texture the renderer draws into, and back to the window after.
class cTextureTarget {
public:
    cTextureTarget(cRenderer& renderer, std::uint32_t width, std::uint32_t height)
    {
        cTexture* texture = nullptr;
        EXPECT_TRUE(renderer.CreateTexture(&texture));
        m_texture.reset(texture);
        EXPECT_TRUE(m_texture->Create(width, height, kTextureRenderTargetArgb));
        cRenderTarget* target = nullptr;
        EXPECT_TRUE(m_texture->CreateRenderTarget(&target));
        m_target.reset(target);
        renderer.GetCurrentRenderTarget(&m_window);
        EXPECT_TRUE(m_target->Bind());
    }
    ~cTextureTarget()
    {
        if (m_window != nullptr) {
            m_window->Bind();
        }
    }
    cTexture& Texture() { return *m_texture; }

private:
    std::unique_ptr<cTexture> m_texture;
    std::unique_ptr<cRenderTarget> m_target;
    cRenderTarget* m_window = nullptr;
};

constexpr std::uint32_t kTargetWidth = 160;
constexpr std::uint32_t kTargetHeight = 80;
constexpr std::uint32_t kClear = 0xFF204060u;
constexpr std::uint32_t kPartColour = 0xFF3060C0u;
constexpr int kFrameWidth = 64;
constexpr int kFrameHeight = 24;

// A "label" part of one flat colour hung on the "body" bone, with a text.
class GlBoneTextTest : public GlRendererTest {
protected:
    void SetUp() override
    {
        GlRendererTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The skeleton's bone images are read from the game directory.
        cwd = std::make_unique<TestKit::cScopedCwd>(WYRM_GAME_DIR);
        ASSERT_TRUE(TestKit::WriteSolidPng(dir.File("label.png"), kFrameWidth, kFrameHeight, kPartColour));
        drawer = std::make_unique<cPuppetDrawer>(m_renderer.get());

        ASSERT_TRUE(skin.Init(&images));
        ASSERT_TRUE(skin.AddPart(FromUtf8(dir.File("label.png")), 0, 0, nullptr));
        TestKit::HangLabelOnBody(skin, dir, 10, 0, 0);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(skin.SetBoneFont(u"label", TestKit::kLabelSkinFont, 16));
        ASSERT_TRUE(skin.DrawBoneText(u"label", 6, 2, u"Wyrm", 0xFFFFFFFFu, true));
    }

    void TearDown() override
    {
        // Its buffers and textures go back to the renderer first.
        drawer.reset();
        GlRendererTest::TearDown();
        cwd.reset();
    }

    // The puppet drawn into a fresh target; the frame's top-left pixel.
    // `alpha`: what its parts' colour keys fade them to.
    std::vector<std::uint32_t> DrawPuppet(int& frameLeft, int& frameTop, std::uint32_t alpha = 0xFF)
    {
        EXPECT_TRUE(skin.UpdatePose(true));
        quads.clear();
        EXPECT_TRUE(skin.Render(quads));
        for (PuppetQuad& quad : quads) {
            (quad.text != nullptr ? quad.textTint : quad.colour) = alpha << 24 | 0xFFFFFFu;
        }
        cTextureTarget target(*m_renderer, kTargetWidth, kTargetHeight);
        m_renderer->SetClearColor(0x20, 0x40, 0x60, 0xFF);
        m_renderer->BeginFrame();
        EXPECT_TRUE(drawer->Draw(quads));
        const SkelBone& body = *skin.MainSkeleton()->FindBone(u"body");
        // The part sits on the body bone; files and the screen have y down.
        frameLeft = int(kTargetWidth / 2) + int(body.x) - kFrameWidth / 2;
        frameTop = int(kTargetHeight / 2) + int(body.y) - kFrameHeight / 2;
        return ReadTexture(target.Texture());
    }

    const std::uint8_t* Coverage() const
    {
        const auto it = std::find_if(quads.begin(), quads.end(), [](const PuppetQuad& q) { return q.text; });
        return it == quads.end() ? nullptr : it->text->GetBuffer();
    }

    // Every pixel of the target: text colour where the coverage is full,
    // `background` inside the frame where no glyph is within a pixel, the
    // clear colour outside the frame. Returns the number of full pixels.
    int CheckPixels(const std::vector<std::uint32_t>& pixels, int frameLeft, int frameTop, std::uint32_t background)
    {
        const std::uint8_t* coverage = Coverage();
        EXPECT_NE(coverage, nullptr);
        if (coverage == nullptr || pixels.size() != std::size_t(kTargetWidth) * kTargetHeight) {
            return 0;
        }
        const auto covered = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < kFrameWidth && y < kFrameHeight ? coverage[y * kFrameWidth + x] : 0;
        };
        int full = 0;
        for (int y = 0; y < int(kTargetHeight); ++y) {
            for (int x = 0; x < int(kTargetWidth); ++x) {
                const std::uint32_t pixel = pixels[std::size_t(y) * kTargetWidth + x];
                const int fx = x - frameLeft;
                const int fy = y - frameTop;
                const bool inside = fx >= 0 && fy >= 0 && fx < kFrameWidth && fy < kFrameHeight;
                if (!inside) {
                    EXPECT_EQ(pixel, kClear) << x << "," << y;
                    continue;
                }
                if (covered(fx, fy) == 255) {
                    EXPECT_TRUE(NearArgb(pixel, 0xFFFFFFFFu)) << x << "," << y;
                    ++full;
                    continue;
                }
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        near = near || covered(fx + dx, fy + dy) != 0;
                    }
                }
                if (!near) {
                    EXPECT_EQ(pixel, background) << x << "," << y;
                }
            }
        }
        return full;
    }

    std::unique_ptr<TestKit::cScopedCwd> cwd;
    TestKit::cTempDir dir;
    TestKit::cFileImageSizes images;
    cSkelAnimSkin skin;
    std::unique_ptr<cPuppetDrawer> drawer;
    std::vector<PuppetQuad> quads;
};

TEST_F(GlBoneTextTest, TextDrawsOverItsPartInsideTheGlyphsOnlyAndFollowsTheBone)
{
    int left = 0;
    int top = 0;
    std::vector<std::uint32_t> pixels = DrawPuppet(left, top);
    EXPECT_GT(CheckPixels(pixels, left, top, kPartColour), 20);
    // A picture to look at.
    const fs::path out = fs::path(WYRM_GAME_DIR).parent_path() / "artefacts" / "puppets_gl";
    fs::create_directories(out);
    EXPECT_TRUE(WritePngFile((out / "bone_text.png").string(), ArgbImage{kTargetWidth, kTargetHeight, pixels}));

    // Moved with the bone it hangs on.
    ASSERT_TRUE(skin.SetBonePosition(40, -10, u"body"));
    int movedLeft = 0;
    int movedTop = 0;
    pixels = DrawPuppet(movedLeft, movedTop);
    EXPECT_EQ(movedLeft - left, 30);
    EXPECT_EQ(movedTop - top, -10);
    EXPECT_GT(CheckPixels(pixels, movedLeft, movedTop, kPartColour), 20);
}

TEST_F(GlBoneTextTest, TextOnlyLeavesThePartOutAndAnEffectDrawsUnderTheGlyphs)
{
    ASSERT_TRUE(skin.SetBoneTextOnly(u"label", true));
    int left = 0;
    int top = 0;
    std::vector<std::uint32_t> pixels = DrawPuppet(left, top);
    EXPECT_GT(CheckPixels(pixels, left, top, kClear), 20);

    // A black shadow one pixel down and right of the glyphs.
    skin.SetBoneTextEffect(u"label", 2, 0xFF000000u);
    pixels = DrawPuppet(left, top);
    const std::uint8_t* coverage = Coverage();
    ASSERT_NE(coverage, nullptr);
    int shadows = 0;
    for (int y = 1; y < kFrameHeight; ++y) {
        for (int x = 1; x < kFrameWidth; ++x) {
            if (coverage[y * kFrameWidth + x] == 0 && coverage[(y - 1) * kFrameWidth + x - 1] == 255) {
                EXPECT_EQ(pixels[std::size_t(top + y) * kTargetWidth + std::size_t(left + x)], 0xFF000000u);
                ++shadows;
            }
        }
    }
    EXPECT_GT(shadows, 5);
}

// A part and its text faded to half by their colour keys blend at half over
// what lies under them: the part half over the clear colour, the glyphs
// half over that.
TEST_F(GlBoneTextTest, APartAndItsTextFadedToHalfBlendAtHalf)
{
    int left = 0;
    int top = 0;
    const std::vector<std::uint32_t> pixels = DrawPuppet(left, top, 0x80);
    const std::uint8_t* coverage = Coverage();
    ASSERT_NE(coverage, nullptr);
    const auto half = [](std::uint32_t over, std::uint32_t under) {
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t a = (over >> shift) & 0xFFu;
            const std::uint32_t b = (under >> shift) & 0xFFu;
            out |= ((a * 0x80 + b * 0x7F) / 0xFF) << shift;
        }
        return out;
    };
    const std::uint32_t part = half(kPartColour, kClear);
    const std::uint32_t glyph = half(0xFFFFFFFFu, part);
    int parts = 0;
    int glyphs = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            // The colour shown; the target's own alpha is not.
            const std::uint32_t pixel = pixels[std::size_t(top + y) * kTargetWidth + std::size_t(left + x)];
            if (coverage[y * kFrameWidth + x] == 255) {
                EXPECT_TRUE(NearArgb(pixel | 0xFF000000u, glyph, 4))
                    << std::hex << pixel << " at " << std::dec << x << "," << y;
                ++glyphs;
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int cx = x + dx;
                    const int cy = y + dy;
                    near = near || (cx >= 0 && cy >= 0 && cx < kFrameWidth && cy < kFrameHeight &&
                                    coverage[cy * kFrameWidth + cx] != 0);
                }
            }
            if (!near) {
                EXPECT_TRUE(NearArgb(pixel | 0xFF000000u, part, 4))
                    << std::hex << pixel << " at " << std::dec << x << "," << y;
                ++parts;
            }
        }
    }
    EXPECT_GT(glyphs, 20);
    EXPECT_GT(parts, 200);
    // Whole again, they cover what lies under them.
    const std::vector<std::uint32_t> whole = DrawPuppet(left, top);
    EXPECT_GT(CheckPixels(whole, left, top, kPartColour), 20);
}

// The animations each shipped puppet carries; set n pairs with skeleton n.
const char* const kAnimations[] = {"idle", "walk"};

bool LoadShippedPuppet(const fs::path& folder, cSkelAnimSkin& skin)
{
    const std::string stem = folder.filename().string();
    std::string lower = stem;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::string base = "ResourceFiles/Puppet/" + stem + "/" + lower;
    if (!skin.Load(FromUtf8(base + ".lskn"))) {
        return false;
    }
    for (const char* animation : kAnimations) {
        const std::string pair = base + "_" + animation;
        if (!skin.LoadSkeleton(FromUtf8(pair + ".lskl")) || !skin.LoadAnimation(FromUtf8(pair + ".lska"))) {
            return false;
        }
    }
    return true;
}

// Pictures to look at: each shipped dragon mid-idle and mid-walk, as the GL
// renderer draws it, kept under artefacts/puppets_gl of the build.
TEST_F(GlRendererTest, ShippedDragonsMidAnimationAsTheRendererDrawsThem)
{
    TestKit::cScopedCwd cwd(WYRM_GAME_DIR);
    TestKit::cFakeClock clock;
    const fs::path out = fs::path(WYRM_GAME_DIR).parent_path() / "artefacts" / "puppets_gl";
    fs::create_directories(out);
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator("ResourceFiles/Puppet")) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin(), folders.end());
    ASSERT_FALSE(folders.empty());
    constexpr std::uint32_t kWidth = 320;
    constexpr std::uint32_t kHeight = 240;
    constexpr std::uint32_t kBackground = 0xFFF7EBD3u;
    // The puppet's ground point 25 pixels above the bottom, centred.
    const cMatrix4 placement = MatrixTranslation(0.0f, -float(kHeight) / 2.0f + 25.0f, 0.0f);
    m_renderer->SetSamplerFilter(0, true, kFilterLinear);
    m_renderer->SetSamplerFilter(0, false, kFilterLinear);
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        TestKit::cFileImageSizes images;
        cSkelAnimSkin skin;
        ASSERT_TRUE(skin.Init(&images));
        ASSERT_TRUE(LoadShippedPuppet(folder, skin));
        cPuppetDrawer drawer(m_renderer.get());
        for (std::size_t set = 0; set < std::size(kAnimations); ++set) {
            ASSERT_TRUE(skin.ApplyAnimationSet(set));
            skin.ShowParts();
            for (int step = 0; step < 3; ++step) {
                clock.Advance(180 + 90 * step);
                ASSERT_TRUE(skin.ProcessInput(0));
                std::vector<PuppetQuad> quads;
                ASSERT_TRUE(skin.Render(quads));
                cTextureTarget target(*m_renderer, kWidth, kHeight);
                m_renderer->SetClearColor(0xF7, 0xEB, 0xD3, 0xFF);
                m_renderer->BeginFrame();
                ASSERT_TRUE(drawer.Draw(quads, placement));
                // Every image the parts show loaded.
                std::vector<std::u16string> named;
                for (const PuppetQuad& quad : quads) {
                    named.push_back(quad.image);
                }
                std::sort(named.begin(), named.end());
                EXPECT_EQ(drawer.ImageTextureCount(),
                          std::size_t(std::unique(named.begin(), named.end()) - named.begin()));
                ArgbImage picture;
                picture.width = kWidth;
                picture.height = kHeight;
                picture.pixels = ReadTexture(target.Texture());
                ASSERT_EQ(picture.pixels.size(), std::size_t(kWidth) * kHeight);
                // The dragon covers a fair part of the picture, whole: no
                // edge of the picture cuts it. An egg is smaller than a dragon.
                const auto covered = std::count_if(picture.pixels.begin(), picture.pixels.end(),
                                                   [](std::uint32_t p) { return p != kBackground; });
                EXPECT_GT(covered, folder.filename() == "Egg" ? 2000 : 6000);
                for (std::uint32_t x = 0; x < kWidth; ++x) {
                    EXPECT_EQ(picture.At(x, 0), kBackground) << x;
                    EXPECT_EQ(picture.At(x, kHeight - 1), kBackground) << x;
                }
                for (std::uint32_t y = 0; y < kHeight; ++y) {
                    EXPECT_EQ(picture.At(0, y), kBackground) << y;
                    EXPECT_EQ(picture.At(kWidth - 1, y), kBackground) << y;
                }
                const std::string name =
                    folder.filename().string() + "_" + kAnimations[set] + "_" + std::to_string(step) + ".png";
                EXPECT_TRUE(WritePngFile((out / name).string(), picture));
            }
        }
    }
}

} // namespace
} // namespace Lumra::GlTest
