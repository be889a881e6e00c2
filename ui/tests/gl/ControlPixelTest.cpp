/*
 * Draws text, form controls, a message box, a scroll list, a spin box and edit fields with the GL
 * renderer and judges them by their pixels. A test builds its controls on the fixture's renderer,
 * passes Frame a callback that renders them from back to front, and reads the returned pixels row
 * by row. Flat areas are compared with exact colours, while text is judged by counts and limits
 * because its edges are blended. One test does without a frame and compares the text boxes' own
 * pixels. The two large tests run once per language and save their frames as pictures.
 */
#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/MessageBox.h"
#include "ui/ResizingBox.h"
#include "ui/ScreenBox.h"
#include "ui/ScrollList.h"
#include "ui/SpinControl.h"
#include "ui/StaticText.h"
#include "ui/StaticTextWithProgress.h"
#include "ui/UIManager.h"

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

#include "ShootingBoxHost.h"
#include "CheckBoxFace.h"
#include "FormControls.h"
#include "ui/tests/GameFonts.h"
#include "UiGlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace Lumra {
namespace {

constexpr std::uint32_t kControlPixelWidth = 480;
constexpr std::uint32_t kControlPixelHeight = 320;
// The colour of a frame where nothing was drawn. It has to match what Frame clears to, or
// untouched pixels would count as drawn.
constexpr std::uint32_t kControlPixelClear = 0xFF204060u;

using ControlPixelTest = TestKit::cUiGlTest<kControlPixelWidth, kControlPixelHeight>;

TEST_F(ControlPixelTest, TextBoxesDrawGlyphsInsideTheirBounds)
{
    struct Case {
        const char* what;
        std::string font;
        std::u16string text;
    };
    const Case cases[] = {
        {"Latin", TestKit::kLatinFont, u"Wyrmhollow"},
        {"Japanese", TestKit::kJapaneseFont, u"竜の谷へようこそ"},
    };
    for (const Case& c : cases) {
        cStaticText box;
        ASSERT_TRUE(box.Create(m_renderer.get(), 200, 40));
        box.SetTextOnly(true);
        box.SetPosition(40, 30);
        ASSERT_TRUE(box.LoadFont(c.font, 24)) << c.what;
        ASSERT_TRUE(box.DrawTextW(4, 4, c.text, 0xFFFFE080u, true, true)) << c.what;
        const auto pixels = Frame([&] { box.Render(); });
        std::size_t inside = 0, outside = 0;
        for (std::uint32_t y = 0; y < kControlPixelHeight; ++y) {
            for (std::uint32_t x = 0; x < kControlPixelWidth; ++x) {
                const bool drawn = pixels[std::size_t(y) * kControlPixelWidth + x] != kControlPixelClear;
                // The box is 200 x 40 at 40,30, so it covers columns 40 to 239 and rows 30 to 69.
                const bool in = x >= 40 && x < 240 && y >= 30 && y < 70;
                (in ? inside : outside) += drawn ? 1 : 0;
            }
        }
        // The count inside catches a font that loaded but drew no glyphs; the zero outside catches
        // text that leaves its box.
        EXPECT_GT(inside, 150u) << c.what;
        EXPECT_EQ(outside, 0u) << c.what;
        // The brightest pixel is the text colour itself.
        std::uint32_t brightest = 0;
        for (std::uint32_t p : pixels) {
            // Blue alone is enough here: the text has 0x80 and the clear colour 0x60, so a highest
            // value of 0x70 or more can't come from the background.
            brightest = std::max(brightest, p & 0xFFu);
        }
        EXPECT_GE(brightest, 0x70u) << c.what;
    }
}

// The box keeps no copy of its pixels once uploaded: a second pass that does
// not replace them is composed over the texture's, read back.
TEST_F(ControlPixelTest, ATextDrawnOverAnUploadedOneKeepsBoth)
{
    // The three boxes share size and font, so a pixel index means the same place in each. An
    // assertion that fails in here leaves only the lambda, not the test.
    const auto make = [&](cStaticText& box) {
        ASSERT_TRUE(box.Create(m_renderer.get(), 120, 30));
        box.SetTextOnly(true);
        ASSERT_TRUE(box.LoadFont(TestKit::kLatinFont, 20));
    };
    // One box receives both texts; the other two hold one text each and serve as the expected
    // halves.
    cStaticText both, left, right;
    make(both);
    make(left);
    make(right);
    ASSERT_TRUE(both.DrawTextW(2, 2, u"Ab", 0xFFFFE080u, true, true));
    // The first false is what keeps the earlier text: this pass adds to the pixels, where the
    // three calls with true start afresh.
    ASSERT_TRUE(both.DrawTextW(70, 2, u"Cd", 0xFF80C0FFu, false, true));
    ASSERT_TRUE(left.DrawTextW(2, 2, u"Ab", 0xFFFFE080u, true, true));
    ASSERT_TRUE(right.DrawTextW(70, 2, u"Cd", 0xFF80C0FFu, true, true));
    const std::vector<std::uint32_t> a = left.GetPixels(), b = right.GetPixels(), ab = both.GetPixels();
    ASSERT_EQ(ab.size(), 120u * 30u);
    ASSERT_EQ(a.size(), ab.size());
    ASSERT_EQ(b.size(), ab.size());
    std::size_t fromA = 0, fromB = 0;
    for (std::size_t i = 0; i < ab.size(); ++i) {
        // The comparison needs each pixel to come from one text at most, so an overlap stops the
        // test instead of giving a misleading mismatch.
        ASSERT_FALSE(a[i] >> 24 != 0 && b[i] >> 24 != 0) << "the two texts overlap at " << i;
        // Where the second text is transparent, the result must equal the first exactly, empty
        // pixels included. Where it has ink, just the alpha is compared, so a small change of
        // colour from composing doesn't count.
        if (b[i] >> 24 == 0) {
            EXPECT_EQ(ab[i], a[i]) << i;
        } else {
            EXPECT_EQ(ab[i] >> 24, b[i] >> 24) << i;
        }
        fromA += a[i] >> 24 != 0 ? 1 : 0;
        fromB += b[i] >> 24 != 0 ? 1 : 0;
    }
    // Two blank boxes would pass the loop above, so both texts must have left a fair number of
    // pixels.
    EXPECT_GT(fromA, 50u);
    EXPECT_GT(fromB, 50u);
    // Erasing clears what the texture holds too.
    ASSERT_TRUE(both.EraseText());
    // Every pixel must read back as 0, with no colour left behind under a zero alpha.
    const std::vector<std::uint32_t> erased = both.GetPixels();
    EXPECT_EQ(std::count(erased.begin(), erased.end(), 0u), std::ptrdiff_t(erased.size()));
}

// The window and its controls as one unit, so the same scene can be drawn alone and again beneath
// the message box.
struct Scene {
    cImageBox backdrop;
    cResizingBox panel;
    cStaticText title;
    TestKit::FormControls form;
    cStaticTextWithProgress quest;
    // Order matters, as later controls cover earlier ones: the backdrop fills the frame, the panel
    // lies on it, and the rest stands on the panel.
    void Render()
    {
        backdrop.Render();
        panel.Render();
        title.Render();
        form.Render();
        quest.Render();
    }
};

// One language's font and captions, with the screenshot's name. The name must end in a
// four-character extension, which the test cuts off to build a second name.
struct ControlPixelTexts {
    const char* file;
    std::string font;
    std::u16string title, start, check, slow, fast, message, yes, no, quest, count, notice;
};

TEST_F(ControlPixelTest, WindowWithEveryControlInEnglishAndJapanese)
{
    TestKit::cTempDir dir;
    // Written once before the loop, since both languages load the same faces; the folder lives
    // until the test ends.
    TestKit::WriteCheckBoxFaces(dir);
    const ControlPixelTexts languages[] = {
        {"ui_controls_en.png", TestKit::kLatinFont, u"Dragon care", u"Start", u"Music on", u"Slow", u"Fast",
         u"Give up this stage? What you found on it so far is lost.", u"Yes", u"No", u"Gather moonherbs", u"3 / 5",
         u"Notice"},
        {"ui_controls_ja.png", TestKit::kJapaneseFont, u"ドラゴンのお世話", u"開始", u"音楽をかける", u"ゆっくり",
         u"はやく", u"このステージをあきらめますか？ここまでに見つけたものは失われます。", u"はい", u"いいえ",
         u"月光草をあつめる", u"3 / 5", u"お知らせ"},
    };
    for (const ControlPixelTexts& t : languages) {
        Scene s;
        ASSERT_TRUE(s.backdrop.Create(m_renderer.get(), kControlPixelWidth, kControlPixelHeight));
        s.backdrop.SetColor(0xFF7BA86Au);
        ASSERT_TRUE(s.panel.LoadXML(m_renderer.get(), u"ResourceFiles/Common/PopupWnd.xml", 400, 260));
        // A panel of 400 x 260 is centred in the 480 x 320 frame: 80 / 2 is 40 and 60 / 2 is 30.
        s.panel.SetPosition(40, 30);
        ASSERT_TRUE(s.title.Create(m_renderer.get(), 360, 34));
        s.title.SetTextOnly(true);
        ASSERT_TRUE(s.title.LoadFont(t.font, 22));
        s.title.SetTextStyle(kTextShadow);
        s.title.SetOutlineColor(0x80000000u);
        // Centred on its line: the Japanese face's line is taller than the Latin one's.
        s.title.DrawTextW((360 - s.title.MeasureText(t.title)) / 2, (34 - s.title.GetLineHeight()) / 2, t.title,
                          0xFF3B2519u, true, true);
        s.title.SetPosition(60, 44);

        ASSERT_TRUE(s.form.button.Create(m_renderer.get(), 16, 32));
        ASSERT_TRUE(s.form.button.AddImageFile(u"ResourceFiles/Common/PopupYesBtn.lsf"));
        ASSERT_TRUE(s.form.button.LoadFont(t.font, 18));
        s.form.button.SetTextStyle(kTextOutline);
        s.form.button.SetOutlineColor(0xFF3B2519u);
        // The caption is centred on a face of 128 x 44, not on the 16 x 32 given to Create. A
        // picture of another size needs other numbers here, and in the position 176 below, which
        // is (480 - 128) / 2.
        s.form.button.DrawTextW((128 - s.form.button.MeasureText(t.start)) / 2,
                                (44 - s.form.button.GetLineHeight()) / 2, t.start, 0xFFFFFFFFu, true, true);
        s.form.button.SetPosition(176, 232);

        ASSERT_TRUE(s.form.check.Create(m_renderer.get(), 24, 24));
        // Six faces take in the marked ones, 3 to 5, but not the grey disabled face 6; the radio
        // boxes load all seven.
        TestKit::LoadCheckBoxFaces(s.form.check, dir, false, 6);
        s.form.check.SetPosition(90, 96);
        s.form.check.SetChecked(true);
        // Makes a caption beside a box: 28 high, with the line centred in it by the font's own
        // line height, so both languages sit level with the 24-pixel faces.
        const auto label = [&](cStaticText& text, const std::u16string& caption, std::int32_t x, std::int32_t y,
                               std::uint32_t colour) {
            ASSERT_TRUE(text.Create(m_renderer.get(), 200, 28));
            text.SetTextOnly(true);
            ASSERT_TRUE(text.LoadFont(t.font, 18));
            text.DrawTextW(0, (28 - text.GetLineHeight()) / 2, caption, colour, true, true);
            text.SetPosition(x, y);
        };
        label(s.form.checkLabel, t.check, 122, 96, 0xFF3B2519u);
        ASSERT_TRUE(s.form.radioA.Create(m_renderer.get(), 24, 24));
        ASSERT_TRUE(s.form.radioB.Create(m_renderer.get(), 24, 24));
        for (cRadioBox* r : {&s.form.radioA, &s.form.radioB}) {
            TestKit::LoadCheckBoxFaces(*r, dir, true, 7);
        }
        // The first radio box opens the group and the second follows it. The second is selected,
        // so the pixels below expect the mark there and plain paper on the first.
        s.form.radioA.SetGroupStart(true);
        s.form.radioA.SetPosition(90, 140);
        s.form.radioB.SetPosition(240, 140);
        s.form.radioB.Select(true);
        label(s.form.radioLabelA, t.slow, 122, 140, 0xFF8C5634u);
        label(s.form.radioLabelB, t.fast, 272, 140, 0xFF3B2519u);

        ASSERT_TRUE(s.quest.Create(m_renderer.get(), 300, 30));
        s.quest.SetTextOnly(true);
        ASSERT_TRUE(s.quest.LoadFont(t.font, 16));
        s.quest.DrawTextW(34, 1, t.quest, 0xFF3B2519u, true, true);
        ASSERT_TRUE(s.quest.LoadMark());
        ASSERT_TRUE(s.quest.AddProgressBar(220, t.font, 0xFF3B2519u));
        // 0.6 matches the count written on the bar, 3 of 5.
        ASSERT_TRUE(s.quest.SetProgress(0, 0.6f));
        ASSERT_TRUE(s.quest.SetProgressText(0, t.count, 0xFFFFFFFFu));
        ASSERT_TRUE(s.quest.SetPosition(90, 168));

        // The scene alone first: the controls show through their own pixels.
        const auto plain = Frame([&] { s.Render(); });
        EXPECT_EQ(plain[std::size_t(5) * kControlPixelWidth + 5], 0xFF7BA86Au);
        // Each face is 24 x 24, so 12 in from its corner is the middle, where a marked face is
        // gold: the check box at 90,96 is read at 102,108.
        EXPECT_EQ(plain[std::size_t(96 + 12) * kControlPixelWidth + 90 + 12], 0xFFF2C14Eu) << "the checked mark";
        EXPECT_EQ(plain[std::size_t(140 + 12) * kControlPixelWidth + 240 + 12], 0xFFF2C14Eu) << "the selected radio";
        EXPECT_EQ(plain[std::size_t(140 + 12) * kControlPixelWidth + 90 + 12], 0xFFF7EBD3u) << "the other radio";
        std::string name = t.file;
        // The last four characters, the extension, are dropped before the new ending is added,
        // giving ui_controls_en_window.png.
        Save(plain, (name.substr(0, name.size() - 4) + "_window.png").c_str());

        // Then the message box over it, shot from inside its modal loop.
        TestKit::cShootingBoxHost host;
        // Filled by the callback while Show is running, and still empty if the callback never ran.
        std::vector<std::uint32_t> shot;
        cMessageBox box;
        ASSERT_TRUE(box.Create(&host, m_renderer.get(), u"ResourceFiles/Common/PopupWnd.xml", 446, 229, t.font, 1,
                               0xFF282828u, t.notice.c_str(), 0xFFFFDD75u, t.yes.c_str(), t.no.c_str(), u"OK", 1,
                               0xFF3B2519u));
        ASSERT_TRUE(box.SetButtonImage(u"ResourceFiles/Common/PopupYesBtn.lsf"));
        box.SetButtonSounds();
        // Set before Show, because the picture has to be taken while the box is open. The scene is
        // drawn first and the box over it.
        host.shoot = [&] {
            shot = Frame([&] {
                s.Render();
                box.Render();
            });
        };
        EXPECT_EQ(box.Show(t.message, 1, 0xFF3B2519u), -1);
        // Also guards the indexing below, which would run past the end of an empty shot.
        ASSERT_EQ(shot.size(), std::size_t(kControlPixelWidth * kControlPixelHeight));
        // The backdrop is dimmed to about a fifth of its brightness.
        const std::uint32_t dimmed = shot[std::size_t(5) * kControlPixelWidth + 5];
        // The backdrop's green is 0xA8, or 168; a fifth of that is about 34, well under the limit
        // of 64.
        EXPECT_LT((dimmed >> 8) & 0xFFu, 0x40u);
        // Message text: something dark drawn on the paper above the buttons.
        std::size_t ink = 0;
        for (std::uint32_t y = 100; y < 160; ++y) {
            for (std::uint32_t x = 40; x < 440; ++x) {
                // The message colour has a blue of 0x19, so its solid pixels pass the limit of
                // 0x40 while light paper does not.
                ink += (shot[std::size_t(y) * kControlPixelWidth + x] & 0xFFu) < 0x40u ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 100u) << t.file;
        // The lines keep a margin inside the frame's border, and the title's
        // yellow stands on the paper below the top border.
        const cResizingBox& frame = box.Frame();
        // The box chooses its own place, so the checks below are measured from the frame's
        // reported corner and width.
        const std::int32_t fx = frame.GetX(), fy = frame.GetY(), fw = std::int32_t(frame.GetWidth());
        const auto at = [&](std::int32_t x, std::int32_t y) {
            return shot[std::size_t(y) * kControlPixelWidth + std::size_t(x)];
        };
        std::size_t edgeInk = 0;
        for (std::int32_t y = fy + 30; y < fy + 150; ++y) {
            // Looks at columns 14 to 21 from the left edge and, through fw - 1 - x, at the same
            // eight from the right, over 120 rows. Any dark pixel there means a line of text has
            // run into the margin.
            for (std::int32_t x = 14; x < 22; ++x) {
                edgeInk += (at(fx + x, y) & 0xFFu) < 0x80u ? 1 : 0;
                edgeInk += (at(fx + fw - 1 - x, y) & 0xFFu) < 0x80u ? 1 : 0;
            }
        }
        EXPECT_EQ(edgeInk, 0u) << t.file;
        // Stays -1 if no yellow is found, which fails the check below just as a title that sits
        // too high does.
        std::int32_t titleTop = -1;
        for (std::int32_t y = fy; y < fy + 60 && titleTop < 0; ++y) {
            for (std::int32_t x = fx + fw / 2 - 40; x < fx + fw / 2 + 40; ++x) {
                const std::uint32_t p = at(x, y);
                // The title's colour 0xFFFFDD75 passes all three limits: red 0xFF over 0xE0, green
                // 0xDD over 0xB0, blue 0x75 under 0x90.
                if (((p >> 16) & 0xFFu) > 0xE0u && ((p >> 8) & 0xFFu) > 0xB0u && (p & 0xFFu) < 0x90u) {
                    titleTop = y - fy;
                    // Leaves the row; the outer loop then ends by its own condition, so the first
                    // row from the top is the one kept.
                    break;
                }
            }
        }
        EXPECT_GE(titleTop, 14) << t.file << ": the title's first yellow row";
        Save(shot, t.file);
        box.Release();
    }
}

TEST_F(ControlPixelTest, ScrollListSpinAndEditFieldsInEnglishAndJapanese)
{
    struct Lang {
        const char* file;
        std::string font;
        std::vector<std::u16string> items;
        std::u16string typed;
    };
    const Lang languages[] = {
        {"ui_scroll_spin_edit_en.png",
         TestKit::kLatinFont,
         {u"Hearthling Drake", u"Brookfin Wyvern", u"Mossback Wyrm", u"Sprig Wyrmling", u"Pebble Drakelet",
          u"Ashen Salamander"},
         u"Wyrmhollow"},
        {"ui_scroll_spin_edit_ja.png",
         TestKit::kJapaneseFont,
         {u"ハースリング・ドレイク", u"ブルックフィン", u"モスバック", u"スプリグ", u"ペブル", u"アッシェン"},
         u"竜の谷へようこそ"},
    };
    for (const Lang& t : languages) {
        cImageBox backdrop;
        ASSERT_TRUE(backdrop.Create(m_renderer.get(), kControlPixelWidth, kControlPixelHeight));
        backdrop.SetColor(0xFF7BA86Au);
        // A list of six buttons in a window 200 x 150, pulled part way down.
        cScrollList list;
        ASSERT_TRUE(list.Create(m_renderer.get(), 200, 150));
        list.SetPosition(20, 20);
        // Six rows of 36 with five gaps of 4 make 236, which is 86 more than the window's 150, so
        // there is something to scroll.
        list.SetSpacing(4);
        // The list is given plain addresses. Holding each button through a pointer keeps its
        // address fixed while the vector grows.
        std::vector<std::unique_ptr<cButton>> items;
        for (const std::u16string& caption : t.items) {
            items.push_back(std::make_unique<cButton>());
            cButton& item = *items.back();
            ASSERT_TRUE(item.Create(m_renderer.get(), 190, 36));
            item.SetColor(0xFFF7EBD3u);
            ASSERT_TRUE(item.LoadFont(t.font, 14));
            item.DrawTextW(8, (36 - item.GetLineHeight()) / 2, caption, 0xFF3B2519u, true, true);
            list.AddItem(&item);
        }
        // Pressed at y 150 and pulled up to 60 in two steps, 90 pixels in all, with x unchanged.
        const UIInputEvent drag[] = {
            {kMouseLeftPressed, 100, 150}, {kMouseLeftHeld, 100, 120}, {kMouseLeftHeld, 100, 60}};
        for (const UIInputEvent& e : drag) {
            ASSERT_TRUE(list.ProcessInput(&e, 1));
        }
        for (int i = 0; i < 16; ++i) {
            // Repeats the last held position, so the content is not pulled further while the
            // thumb's fade advances.
            ASSERT_TRUE(list.ProcessInput(&drag[2], 1)); // thumb fades in
        }
        // A negative offset shows that the drag took hold; otherwise the pixels below would be
        // judging an unscrolled list.
        ASSERT_LT(list.GetScrollBar().GetOffsetY(), 0);

        cSpinTextBox spin;
        ASSERT_TRUE(spin.Create(nullptr, m_renderer.get(), 24, 20, t.font, 16, 6, 2, 0xFF3B2519u));
        spin.NumberText().SetSize(130, 40);
        spin.NumberText().SetColor(0xFFF7EBD3u);
        spin.IncreaseButton().SetColor(0xFFF2C14Eu);
        spin.DecreaseButton().SetColor(0xFF8C5634u);
        spin.SetGap(4);
        // Seven digits give the number box a long value to show.
        spin.SetValue(1234567);
        spin.SetPosition(340, 60);

        cEditControl plain, secret;
        for (cEditControl* field : {&plain, &secret}) {
            ASSERT_TRUE(field->Create(m_renderer.get(), 220, 36));
            field->SetColor(0xFFFFFFFFu);
            ASSERT_TRUE(field->LoadFont(t.font, 14));
            field->SetTextStyle({6, 2});
        }
        plain.SetGroupStart(true);
        plain.SetPosition(240, 190);
        secret.SetPosition(240, 240);
        ASSERT_TRUE(plain.InsertText(t.typed));
        // Password mode is on before the text goes in, so the field is filled while already in
        // that mode.
        ASSERT_TRUE(secret.SetPasswordMode());
        ASSERT_TRUE(secret.InsertText(u"hatchling"));
        // Selecting the field is what brings up its caret, which is looked for in the frame below.
        plain.Select(true);
        ASSERT_TRUE(plain.Caret().IsVisible());

        // Windows draw their content into textures of their own in this pass, so it has to run
        // before the frame that puts those textures on screen.
        ASSERT_TRUE(Manager().RenderWindows());
        const auto shot = Frame([&] {
            backdrop.Render();
            list.Render();
            spin.Render();
            plain.Render();
            secret.Render();
        });
        // The list's first visible row, the spin's buttons and the caret.
        EXPECT_EQ(shot[std::size_t(5) * kControlPixelWidth + 5], 0xFF7BA86Au);
        // Two pixels in from the list's left edge and half way down its 150 rows. After the scroll
        // a button's paper colour must be there, not a gap between two buttons.
        EXPECT_EQ(shot[std::size_t(20 + 75) * kControlPixelWidth + 20 + 2], 0xFFF7EBD3u);
        EXPECT_EQ(shot[std::size_t(190 + 2) * kControlPixelWidth + 240 + 2], 0xFFFFFFFFu);
        // The caret's place is asked for and not assumed, as it depends on the width of the typed
        // text in each font. Four rows below its top the pixel must be pure black.
        const std::int32_t caretX = plain.Caret().GetX(), caretY = plain.Caret().GetY() + 4;
        EXPECT_EQ(shot[std::size_t(caretY) * kControlPixelWidth + std::size_t(caretX)], 0xFF000000u);
        std::size_t ink = 0;
        for (std::uint32_t y = 190; y < 226; ++y) {
            for (std::uint32_t x = 240; x < 460; ++x) {
                // Covers the plain field, 220 x 36 at 240,190. Its ground is white with a blue of
                // 0xFF, so a blue under 0x80 means something was drawn on it.
                ink += (shot[std::size_t(y) * kControlPixelWidth + x] & 0xFFu) < 0x80u ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 40u) << t.file;
        Save(shot, t.file);
        // The buttons are declared after the list and so are destroyed before it; releasing the
        // list here comes while they still exist.
        list.Release();
    }
}

} // namespace
} // namespace Lumra
