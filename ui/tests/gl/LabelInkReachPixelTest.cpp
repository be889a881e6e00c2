// The label check reads every text where it is drawn, whoever draws it: a
// scroll list's row drawn into the list's own target, a translucent plaque
// read on what shows through it, a puppet's quip drawn by the puppet
// drawer, and a label that a box of a later layer only crosses, which is
// read as it shows rather than taken to be meant under it.

#include "ui/ScrollList.h"
#include "ui/StaticText.h"
#include "ui/testkit/LabelInkCheck.h"

#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/BoneText.h"
#include "graphics/Freetype2.h"
#include "graphics/PuppetDraw.h"
#include "ui/tests/GameFonts.h"
#include "ui/tests/SolidPng.h"
#include "UiGlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kReachWidth = 320;
constexpr std::uint32_t kReachHeight = 160;
constexpr std::uint32_t kReachCream = 0xFFF7EBD3u;
constexpr std::uint32_t kReachPale = 0xFFC8BCA8u;
constexpr std::uint32_t kReachInk = 0xFF3B2418u;
constexpr std::uint32_t kReachSand = 0xFFE6CF9Cu;
// Dark soil, where a white quip reads on the ground around its outline.
constexpr std::uint32_t kReachSoil = 0xFF6E4027u;
// A herb's leaves, and the light green a ripe herb's words are written in.
constexpr std::uint32_t kReachLeaf = 0xFF6CA845u;
constexpr std::uint32_t kReachRipeGreen = 0xFF60FF8Bu;

// The faults of the kind, all said, for a failure's message.
std::string ReachFaults(const std::vector<std::string>& faults)
{
    std::string all;
    for (const std::string& fault : faults) {
        all += fault + "; ";
    }
    return all.empty() ? "no fault" : all;
}

bool ReachSays(const std::vector<std::string>& faults, std::string_view kind)
{
    return std::any_of(faults.begin(), faults.end(),
                       [kind](const std::string& fault) { return fault.find(kind) != std::string::npos; });
}

class LabelInkReachTest : public TestKit::cUiGlTest<kReachWidth, kReachHeight> {
protected:
    // A label on a picture of its own, `colour` everywhere.
    void Plaque(cStaticText& label, std::uint32_t colour, std::uint32_t ink, const std::string& file)
    {
        ASSERT_TRUE(TestKit::WriteSolidPng(dir.File(file), 200, 40, colour));
        ASSERT_TRUE(label.Create(m_renderer.get(), 200, 40));
        ASSERT_TRUE(label.AddImageFile(FromUtf8(dir.File(file))));
        ASSERT_TRUE(label.LoadFont(TestKit::kLatinFont, 20));
        ASSERT_TRUE(label.DrawTextW(30, 8, u"Hearthling", ink, true, true));
    }
    // Beside the game directory, for looking at; the test reads its faults.
    static void Keep(const std::vector<std::uint32_t>& pixels, const std::string& name)
    {
        ArgbImage shot;
        shot.width = kWidth;
        shot.height = kHeight;
        shot.pixels = pixels;
        EXPECT_TRUE(WritePngFile(std::string(WYRM_GAME_DIR "/../") + name, shot));
    }
    std::unique_ptr<cImageBox> Solid(const std::string& file, std::uint32_t argb, std::int32_t x, std::int32_t y,
                                     std::int32_t width, std::int32_t height)
    {
        EXPECT_TRUE(TestKit::WriteSolidPng(dir.File(file), 8, 8, argb));
        auto box = std::make_unique<cImageBox>();
        EXPECT_TRUE(box->Create(m_renderer.get(), 8, 8));
        EXPECT_TRUE(box->AddImageFile(FromUtf8(dir.File(file))));
        EXPECT_TRUE(box->SetSize(std::uint32_t(width), std::uint32_t(height)));
        box->SetPosition(x, y);
        return box;
    }

    // A quip's words, as a puppet's text holds them.
    static bool QuipWords(cFreetype2& font)
    {
        return font.Load(TestKit::kLatinFontPath, 18, 200, 36) && font.DrawText(4, 4, u"Warm enough?", true);
    }
    // A puppet's quip in `font`, its corner at (60, 50) of the screen.
    static PuppetQuad Quip(const cFreetype2& font, int effect, std::uint32_t edge)
    {
        PuppetQuad quad;
        quad.text = &font;
        quad.textWidth = 200;
        quad.textHeight = 36;
        quad.textRevision = BoneText::NextBoneTextRevision();
        quad.textEffect = effect;
        quad.textEffectColour = edge;
        // The puppet's centred, y-up space.
        const float left = 60.0f - float(kWidth) / 2.0f, top = float(kHeight) / 2.0f - 50.0f;
        quad.corners[0] = {left, top, 0.0f, 0.0f};
        quad.corners[1] = {left + 200.0f, top, 1.0f, 0.0f};
        quad.corners[2] = {left, top - 36.0f, 0.0f, 1.0f};
        quad.corners[3] = {left + 200.0f, top - 36.0f, 1.0f, 1.0f};
        return quad;
    }

    TestKit::cTempDir dir;
};

TEST_F(LabelInkReachTest, APaleRowOfAScrollListIsRead)
{
    ASSERT_TRUE(Ready());
    for (const std::uint32_t ink : {kReachPale, kReachInk}) {
        cScrollList list;
        ASSERT_TRUE(list.Create(m_renderer.get(), 240, 100));
        cStaticText row;
        Plaque(row, kReachCream, ink, "row.png");
        list.AddItem(&row);
        list.SetPosition(40, 30);
        const std::vector<std::uint32_t> shot = Frame([&] { list.Render(); });
        Keep(shot, ink == kReachPale ? "ui_label_reach_pale_row.png" : "ui_label_reach_row.png");
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        if (ink == kReachPale) {
            EXPECT_TRUE(ReachSays(faults, "label 200x40 at (40,30) size 20: its ink reads")) << ReachFaults(faults);
        } else {
            EXPECT_TRUE(faults.empty()) << ReachFaults(faults);
        }
    }
}

TEST_F(LabelInkReachTest, ATranslucentPlaqueIsReadOnWhatShowsThrough)
{
    ASSERT_TRUE(Ready());
    for (const std::uint32_t ink : {kReachPale, kReachInk}) {
        cStaticText plaque;
        Plaque(plaque, kReachCream, ink, "plaque.png");
        plaque.SetColor(0xDCFFFFFFu);
        plaque.SetPosition(60, 60);
        const std::vector<std::uint32_t> shot = Frame([&] { Manager().AddToQueue(&plaque); });
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        if (ink == kReachPale) {
            EXPECT_TRUE(ReachSays(faults, "label 200x40 at (60,60) size 20: its ink reads")) << ReachFaults(faults);
        } else {
            EXPECT_TRUE(faults.empty()) << ReachFaults(faults);
        }
    }
}

TEST_F(LabelInkReachTest, APuppetsQuipsAndFloatingWordsAreReadOnWhatTheyStandOn)
{
    ASSERT_TRUE(Ready());
    cFreetype2 font;
    ASSERT_TRUE(QuipWords(font));
    // A thin grey shadow, as the quips are drawn, and a dark outline two
    // pixels wide, a ground of its own the white reads on over the sand. A
    // ripe herb's light green words over its leaves read in such a rim, and
    // bare are read on the leaves around them.
    constexpr std::uint32_t white = 0xFFFFFFFFu;
    for (const auto& [effect, edge, ground, ink, fault, file] :
         {std::tuple{2, 0xFF909090u, kReachSand, white, true, "ui_label_reach_shadowed_quip.png"},
          std::tuple{1, 0xFF201008u, kReachSand, white, false, "ui_label_reach_outlined_quip.png"},
          std::tuple{1, 0xFF201008u, kReachSoil, white, false, "ui_label_reach_outlined_quip_on_soil.png"},
          std::tuple{1, 0xFF000000u, kReachLeaf, kReachRipeGreen, false, "ui_label_reach_rimmed_words_on_leaves.png"},
          std::tuple{0, 0xFF000000u, kReachLeaf, kReachRipeGreen, true, "ui_label_reach_bare_words_on_leaves.png"}}) {
        SCOPED_TRACE(file);
        auto field =
            Solid("field" + std::to_string(ground) + ".png", ground, 0, 0, std::int32_t(kWidth), std::int32_t(kHeight));
        PuppetQuad quad = Quip(font, effect, edge);
        quad.colour = ink;
        cPuppetDrawer drawer(m_renderer.get());
        const std::vector<std::uint32_t> shot = Frame([&] {
            // Both drawn at once, as a battle draws its field and puppets.
            EXPECT_TRUE(field->Draw());
            EXPECT_TRUE(drawer.Draw({quad}));
        });
        Keep(shot, file);
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        if (fault) {
            EXPECT_TRUE(ReachSays(faults, "label 200x36 at (60,50) size 18: its ink reads")) << ReachFaults(faults);
        } else {
            EXPECT_TRUE(faults.empty()) << ReachFaults(faults);
        }
    }
}

// A puppet's text its colour keys fade shows faint, and is in motion: its
// ink is read at full strength, so a weak one is named and a good one
// passes, in a shot of its own. One its keys keep faint is read as it shows.
TEST_F(LabelInkReachTest, APuppetsFadingTextIsReadAtFullStrengthASteadyFaintOneAsItShows)
{
    ASSERT_TRUE(Ready());
    cFreetype2 font;
    ASSERT_TRUE(QuipWords(font));
    struct Case {
        int effect;
        std::uint32_t edge;
        std::uint32_t ground;
        bool fading;
        bool fault;
        const char* file;
    };
    for (const Case& c : {Case{2, 0xFF909090u, kReachSand, true, true, "ui_label_reach_fading_weak_quip.png"},
                          Case{1, 0xFF201008u, kReachSoil, true, false, "ui_label_reach_fading_quip.png"},
                          Case{1, 0xFF201008u, kReachSoil, false, true, "ui_label_reach_faint_quip.png"}}) {
        SCOPED_TRACE(c.file);
        auto sand = Solid("ground" + std::to_string(c.ground) + ".png", c.ground, 0, 0, std::int32_t(kWidth),
                          std::int32_t(kHeight));
        PuppetQuad quad = Quip(font, c.effect, c.edge);
        quad.textTint = 0x40FFFFFFu;
        quad.textFading = c.fading;
        cPuppetDrawer drawer(m_renderer.get());
        const std::vector<std::uint32_t> shot = Frame([&] {
            EXPECT_TRUE(sand->Draw());
            EXPECT_TRUE(drawer.Draw({quad}));
        });
        Keep(shot, c.file);
        // No pixel of the text shows its white or its outline whole.
        std::uint32_t brightest = 0, darkest = 0xFF;
        for (std::int64_t y = 50; y < 86; ++y) {
            for (std::int64_t x = 60; x < 260; ++x) {
                const std::uint32_t green = (At(shot, x, y) >> 8) & 0xFFu;
                brightest = std::max(brightest, green);
                darkest = std::min(darkest, green);
            }
        }
        EXPECT_LT(brightest, 0xF0u) << "the white shows faint";
        EXPECT_GT(darkest, (((c.ground >> 8) & 0xFFu) + ((c.edge >> 8) & 0xFFu)) / 2) << "the edge shows faint";
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        if (c.fault) {
            EXPECT_TRUE(ReachSays(faults, "label 200x36 at (60,50) size 18: its ink reads")) << ReachFaults(faults);
        } else {
            EXPECT_TRUE(faults.empty()) << ReachFaults(faults);
        }
    }
}

TEST_F(LabelInkReachTest, ALabelAWindowOfALaterLayerCrossesIsReadAsItShows)
{
    ASSERT_TRUE(Ready());
    // A window over the label's end hides ink; one over the whole of it is
    // meant to hide it.
    for (const auto& [x, width, fault] : {std::tuple{150, 160, true}, std::tuple{40, 260, false}}) {
        cStaticText label;
        Plaque(label, kReachCream, kReachInk, "label.png");
        label.SetPosition(40, 60);
        auto window = Solid("window.png", 0xFF4A6A3Au, x, 40, width, 80);
        const std::vector<std::uint32_t> shot = Frame([&] {
            Manager().AddToQueue(&label);
            Manager().BeginLayer();
            Manager().AddToQueue(window.get());
        });
        const std::vector<std::string> faults = TestKit::CheckLabels(m_drawn, shot, kWidth, kHeight);
        if (fault) {
            EXPECT_TRUE(ReachSays(faults, "label 200x40 at (40,60) size 20: its ink is covered"))
                << ReachFaults(faults);
        } else {
            EXPECT_TRUE(faults.empty()) << ReachFaults(faults);
        }
    }
}

} // namespace
} // namespace Lumra
