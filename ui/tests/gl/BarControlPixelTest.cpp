// The button bar with its balloons, the combo box closed and open, and the
// install and multi-select buttons, drawn off-screen on a real GL context
// and kept as screenshots in the build folder.

#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ComboBox.h"
#include "ui/InstallButton.h"
#include "ui/MultiSelectButton.h"
#include "ui/ResizingBox.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"

#include "ui/tests/GameFonts.h"
#include "InstallRowBar.h"
#include "SubButtonCount.h"
#include "UiGlFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace Lumra {
namespace {

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;
// Opaque, so untouched pixels can be compared exactly; its green of 0xA8 is also what the dimming
// check starts from.
constexpr std::uint32_t kBackdrop = 0xFF7BA86Au;

// Time stands still unless the test adds to now, so an animation is caught at the same point on a
// fast or a slow machine.
class cBarControlClock : public cClockSource {
public:
    std::uint32_t Now() override { return now; }
    std::uint32_t now = kGameClockStart;
};

// A rounded icon square in two tones on a transparent ground.
ArgbImage Icon(std::uint32_t size, std::uint32_t base, std::uint32_t shade)
{
    ArgbImage image;
    image.width = image.height = size;
    image.pixels.assign(std::size_t(size) * size, 0u);
    // The disc stays two pixels clear of the edge: size 64 gives centre 32 and radius 30, size 24
    // gives 12 and 10.
    const float r = float(size) / 2.0f - 2.0f, c = float(size) / 2.0f;
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            // Half a pixel is added to measure from pixel centres, which keeps the disc symmetric
            // about c.
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float d = dx * dx + dy * dy;
            if (d <= r * r) {
                // Distances are compared squared, which needs no square root. At size 64 the rim
                // covers distances from 28 to 30.
                const bool rim = d >= (r - 2.0f) * (r - 2.0f);
                // The diagonal dx + dy = 0 splits the inside: the lower right half takes the
                // shade, the rest the base colour.
                image.pixels[std::size_t(y) * size + x] = rim ? 0xFF3B2519u : (dx + dy > 0 ? shade : base);
            }
        }
    }
    return image;
}

// Adds a hand-turned clock and a folder of generated icons to the GL fixture, so the controls load
// real picture files by path.
class BarControlPixelTest : public TestKit::cUiGlTest<kWidth, kHeight> {
protected:
    void SetUp() override
    {
        cUiGlTest::SetUp();
        // Without a usable GL surface nothing more is set up: neither the clock nor the pictures
        // are in place.
        if (!Ready()) {
            return;
        }
        SetClockSource(&m_clock);
        const struct {
            const char* name;
            std::uint32_t base, shade;
        } icons[] = {{"egg", 0xFFF2C14Eu, 0xFFC9952Fu},
                     {"shop", 0xFFE2643Bu, 0xFFB5462Bu},
                     {"map", 0xFF4B9EC2u, 0xFF35799Bu},
                     {"book", 0xFF74A94Fu, 0xFF548338u}};
        for (const auto& icon : icons) {
            ASSERT_TRUE(WritePngFile(m_dir.File(std::string(icon.name) + ".png"), Icon(64, icon.base, icon.shade)));
        }
        // Same colours as the egg at 24 x 24, sized for the sub-buttons.
        ASSERT_TRUE(WritePngFile(m_dir.File("small.png"), Icon(24, 0xFFF2C14Eu, 0xFFC9952Fu)));
    }
    void TearDown() override
    {
        // The clock source points at a member of this fixture, so it is withdrawn before the
        // fixture goes away.
        SetClockSource(nullptr);
        cUiGlTest::TearDown();
    }
    std::u16string File(const char* name) const { return FromUtf8(m_dir.File(name)); }

    cBarControlClock m_clock;
    TestKit::cTempDir m_dir;
};

// What changes between two passes of the test. The captions are indexed by button key, and the
// suffix keeps the screenshots of the languages apart.
struct Language {
    const char* suffix;
    std::string font;
    std::u16string captions[4];
    std::u16string items[3];
    std::u16string rowLabel;
};

const Language kLanguages[] = {
    {"en", TestKit::kLatinFont, {u"Eggs", u"Shop", u"Map", u"Book"}, {u"Low", u"Middle", u"High"}, u"Iron sword"},
    {"ja", TestKit::kJapaneseFont, {u"たまご", u"お店", u"地図", u"図鑑"}, {u"低", u"中", u"高"}, u"鉄の剣"},
};

TEST_F(BarControlPixelTest, BarComboInstallAndMultiSelectButtons)
{
    for (const Language& lang : kLanguages) {
        cImageBox backdrop;
        ASSERT_TRUE(backdrop.Create(m_renderer.get(), kWidth, kHeight));
        backdrop.SetColor(kBackdrop);

        // The main bar: four buttons in group 0, one in group 1; a balloon
        // with a count on the second.
        cButtonBar bar;
        ASSERT_TRUE(bar.Create(m_renderer.get(), kDockBottom));
        ASSERT_TRUE(bar.Background().AddImageFile(u"ResourceFiles/Buttons/main_bar4.lsf"));
        bar.SetWrapButtonTexts(true);
        bar.UpdateLayout();
        bar.SetAlarmStyle(lang.font.c_str(), 56, 2, 0xFF000000u);
        const char* icons[] = {"egg.png", "shop.png", "map.png", "book.png"};
        // The key indexes icons and captions alike, so key 1 is the shop button, whose balloon is
        // examined below.
        for (std::int32_t key = 0; key < 4; ++key) {
            ASSERT_TRUE(bar.AddButton(0, key, File(icons[key]), lang.font, 13, 64, 64));
            ASSERT_TRUE(bar.SetButtonTextOutline(0, key, 0xFF000000u));
            ASSERT_TRUE(bar.SetButtonText(0, key, lang.captions[key], 0.5f, 0.794f, 0xFFFFFFFFu));
        }
        // Group 1 needs a button of its own, or the later switch would slide to an empty group.
        ASSERT_TRUE(bar.AddButton(1, 0, File("book.png"), lang.font, 13, 64, 64));
        ASSERT_TRUE(bar.SetButtonAlarmText(0, 1, u"3", 0xFFFFFFFFu));
        ASSERT_TRUE(bar.SetButtonAlarmText(0, 3, u"12", 0xFFFFFFFFu));
        ASSERT_TRUE(bar.SetButtonEnable(0, 2, false));

        cComboBox combo;
        ASSERT_TRUE(combo.Create(m_renderer.get(), 200, 200));
        ASSERT_TRUE(combo.SetItems(u"ResourceFiles/Common/PopupYesBtn.lsf", lang.font, 16, 0xFFFFFFFFu, kTextOutline,
                                   0xFF3B2519u, {lang.items[0], lang.items[1], lang.items[2]}, 180,
                                   u"ResourceFiles/Common/PopupNoBtn.lsf", lang.font.c_str(), 0xFFFFFFFFu,
                                   0xFF3B2519u));
        ASSERT_TRUE(combo.SetSelection(1));
        // With its corner at 24,24 the closed box contains the click made later at 40,40, which is
        // 16,16 from that corner.
        combo.SetPosition(24, 24);

        cInstallButton row;
        ASSERT_TRUE(row.Create(m_renderer.get(), 420, 72));
        ASSERT_TRUE(row.Frame().SetImageFile(0, u"ResourceFiles/Common/PopupWnd.lsf"));
        ASSERT_TRUE(row.Frame().SetSize(420, 72));
        row.Frame().SetVisible(true);
        row.Frame().SetEnable(true);
        ASSERT_TRUE(row.Icon().AddImageFile(File("shop.png")));
        ASSERT_TRUE(row.SetImageFile(0, u"ResourceFiles/Common/PopupYesBtn.lsf"));
        ASSERT_TRUE(row.Label().LoadFont(lang.font, 18));
        ASSERT_TRUE(row.Label().SetSize(200, 40));
        ASSERT_TRUE(row.Label().DrawTextW(8, 8, lang.rowLabel, 0xFF3B2519u, true, true));
        // A fatal assertion inside a helper returns from the helper alone; this wrapper makes it
        // stop the test as well.
        ASSERT_NO_FATAL_FAILURE(TestKit::DressInstallRowBar(row, 180));
        ASSERT_TRUE(row.SetPosition(24, 96));

        cMultiSelectButton multi;
        ASSERT_TRUE(multi.Create(m_renderer.get(), 1, 1));
        ASSERT_TRUE(multi.SetImageFile(0, File("egg.png")));
        for (std::int32_t i = 0; i < 2; ++i) {
            // AddSubButton writes the new index here, and the calls after it address the
            // sub-button by that index.
            std::int32_t index = -1;
            ASSERT_TRUE(multi.AddSubButton(&index));
            ASSERT_TRUE(multi.SetSubButtonImage(index, File("small.png")));
            // The first sub-button sits 48 across and the second 8, both 8 above the main button's
            // corner.
            ASSERT_TRUE(multi.SetSubButtonOffset(index, 48 - 40 * i, -8));
        }
        ASSERT_TRUE(multi.SetSubButtonFont(0, lang.font));
        ASSERT_NO_FATAL_FAILURE(TestKit::CountOnSubButton(multi, 0, u"2", 0xFF3B2519u));
        ASSERT_TRUE(multi.SetPosition(500, 40));

        // Captured by reference and run for both frames, so whatever changes between them shows in
        // the second. The order is from back to front.
        const auto renderAll = [&] {
            backdrop.Render();
            bar.Render();
            row.Render();
            multi.Render();
            // Last: its open list dims everything under it.
            combo.Render();
        };
        const auto still = Frame(renderAll);
        // This point lies to the right of the combo box and to the left of the multi-select
        // button, on bare backdrop; the same point is read again once the list is open.
        EXPECT_EQ(At(still, 300, 20), kBackdrop);
        EXPECT_NE(At(still, 300, kHeight - 40), kBackdrop) << "the bar along the bottom";
        const cAlarmButton* second = bar.GetButton(0, 1);
        const cResizingBox* balloon = second->GetAlarm();
        ASSERT_NE(balloon, nullptr);
        EXPECT_TRUE(balloon->IsVisible());
        // The balloon's deep red at its left cap, over the button's corner.
        const std::uint32_t red = At(still, balloon->GetX() + 5, balloon->GetY() + 13);
        // Limits instead of an exact colour leave room for shading: red above 128 and more than
        // twice the green, blue below 96.
        EXPECT_GT((red >> 16) & 0xFFu, 0x80u) << std::hex << red;
        EXPECT_GT((red >> 16) & 0xFFu, 2 * ((red >> 8) & 0xFFu)) << std::hex << red;
        EXPECT_LT(red & 0xFFu, 0x60u) << std::hex << red;
        Save(still, std::string("ui_bar_controls_") + lang.suffix + ".png");

        // Half way through a slide to group 1, and the combo box open.
        bar.SwitchGroup(1);
        // The clock moves after the switch has begun, and the bar then gets an event without a
        // press before the frame is drawn.
        m_clock.now += 150;
        const UIInputEvent none{kMouseNone, 0, 0};
        ASSERT_TRUE(bar.ProcessInput(&none, 1));
        const UIInputEvent click[] = {{kMouseLeftPressed, 40, 40}, {kMouseLeftReleased, 40, 40}};
        // Press and release go in as two calls, as they would arrive in two turns of input; the
        // result is read after the release.
        ASSERT_TRUE(combo.ProcessInput(&click[0], 1));
        ASSERT_TRUE(combo.ProcessInput(&click[1], 1));
        ASSERT_EQ(combo.GetResult(), kComboOpened);
        const auto moving = Frame(renderAll);
        const std::uint32_t dimmed = At(moving, 300, 20);
        // The backdrop's green was 0xA8, or 168, and has to fall below 64.
        EXPECT_LT((dimmed >> 8) & 0xFFu, 0x40u) << "dimmed under the open list";
        const cScrollList& list = combo.List();
        // A point in the middle of the list, 20 below its top, must differ from the dimmed
        // backdrop, since the list is drawn above the dimming.
        EXPECT_NE(At(moving, list.GetX() + std::int32_t(list.GetWidth() / 2), list.GetY() + 20), dimmed);
        Save(moving, std::string("ui_bar_controls_open_") + lang.suffix + ".png");
        // The clock is not wound back between languages; the next pass carries on from this later
        // time.
        m_clock.now += 300;
        combo.Release();
        bar.Release();
    }
}

} // namespace
} // namespace Lumra
