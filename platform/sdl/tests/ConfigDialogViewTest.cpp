#include "framework/FileUtil.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/Image.h"
#include "graphics/PngFile.h"
#include "platform/sdl/ConfigDialogView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Lumra {
namespace {

ArgbImage Picture(const cCanvas& canvas)
{
    return {static_cast<std::uint32_t>(canvas.width), static_cast<std::uint32_t>(canvas.height), canvas.pixels};
}

class ConfigDialogViewTest : public ::testing::Test {
protected:
    void Click(const char* control)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(view.PointOf(control, x, y)) << control;
        lastAction = view.Click(x, y);
    }

    PcConfigData config;
    cConfigDialogModel model{{{1920, 1080}, {800, 600}, {1280, 960}, {1024, 768}, {1280, 960}, {1280, 720}}, config, 2};
    cConfigDialogView view{model};
    cConfigDialogView::Action lastAction = cConfigDialogView::kNone;
};

TEST_F(ConfigDialogViewTest, ClicksChangeTheModel)
{
    EXPECT_EQ(model.SelectedMode(), 3); // 1280 x 960
    Click("resolution");
    EXPECT_EQ(view.OpenList(), 1);
    Click("item 4");
    EXPECT_EQ(view.OpenList(), 0);
    EXPECT_EQ(model.SelectedMode(), 4); // 1920 x 1080

    Click("language");
    EXPECT_EQ(view.OpenList(), 2);
    Click("item 1");
    EXPECT_EQ(model.SelectedLanguage(), 1);

    // A click beside an open list only closes it.
    Click("language");
    EXPECT_EQ(view.Click(1, 1), cConfigDialogView::kNone);
    EXPECT_EQ(view.OpenList(), 0);
    EXPECT_EQ(model.SelectedLanguage(), 1);

    Click("windowed");
    EXPECT_TRUE(model.Windowed());
    Click("vsync");
    EXPECT_FALSE(model.VerticalSync());
    Click("play");
    EXPECT_EQ(lastAction, cConfigDialogView::kPlay);
    Click("exit");
    EXPECT_EQ(lastAction, cConfigDialogView::kExit);

    EXPECT_EQ(view.Key(true, false), cConfigDialogView::kPlay);
    EXPECT_EQ(view.Key(false, true), cConfigDialogView::kExit);
    Click("resolution");
    EXPECT_EQ(view.Key(false, true), cConfigDialogView::kNone); // Escape closes the list first
    EXPECT_EQ(view.OpenList(), 0);
}

TEST_F(ConfigDialogViewTest, PaintsTheDialog)
{
    cDialogFont font, noJapanese;
    if (!font.Open(cDialogFont::DefaultPath())) {
        GTEST_SKIP() << "no DejaVu Sans at " << cDialogFont::DefaultPath();
    }
    cCanvas canvas(cConfigDialogView::kWidth, cConfigDialogView::kHeight);
    view.Paint(canvas, font, noJapanese);
    // Text drew something dark on the light face, and the banner is there.
    const std::uint32_t face = canvas.pixels[static_cast<std::size_t>(canvas.width) * 430 + 5];
    EXPECT_EQ(face, 0xFFF0F0F0u);
    int dark = 0;
    for (const std::uint32_t p : canvas.pixels) {
        dark += (p & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 ? 1 : 0;
    }
    EXPECT_GT(dark, 500);
    // Kept beside the test program for looking at.
    EXPECT_TRUE(WritePngFile("config_dialog.png", Picture(canvas)));
    Click("resolution");
    view.Paint(canvas, font, noJapanese);
    EXPECT_TRUE(WritePngFile("config_dialog_list.png", Picture(canvas)));
}

const std::string kConfigDialogFonts = std::string(WYRM_GAME_DIR) + "/ResourceFiles/Fonts/";

// Pixels inside a drawn text's box that its text changed: the same dialog is
// painted again with faces that draw nothing.
int ConfigDialogInk(const cCanvas& painted, const cCanvas& bare, const cConfigDialogView::DrawnText& text)
{
    int ink = 0;
    for (int y = std::max(text.y, 0); y < std::min(text.y + text.h, painted.height); ++y) {
        for (int x = std::max(text.x, 0); x < std::min(text.x + text.w, painted.width); ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(painted.width) + static_cast<std::size_t>(x);
            ink += painted.pixels[i] != bare.pixels[i] ? 1 : 0;
        }
    }
    return ink;
}

// The settings say Japanese: every word of the dialog is Japanese, drawn in
// the game's Japanese face with a glyph of its own for each character (none
// is a missing glyph's box) and its ink where it stands; the open language
// list too. The check box's label, longer in Japanese, toggles it at its end.
TEST_F(ConfigDialogViewTest, SpeaksJapaneseWhenTheSettingsDoInTheGamesJapaneseFace)
{
    cDialogFont latin, japanese, none;
    ASSERT_TRUE(latin.Open(kConfigDialogFonts + "DejaVuSans.ttf"));
    ASSERT_TRUE(japanese.Open(kConfigDialogFonts + "NotoSansCJKjp-Regular.otf"));
    // The tell of the check below: the English face has no kana or kanji.
    EXPECT_FALSE(latin.Covers(u"画面解像度"));

    cConfigDialogModel japaneseModel{{{800, 600}, {1280, 960}}, config, 3};
    cConfigDialogView japaneseView{japaneseModel};
    cCanvas canvas(cConfigDialogView::kWidth, cConfigDialogView::kHeight), bare = canvas;
    for (const bool listOpen : {false, true}) {
        SCOPED_TRACE(listOpen ? "language list open" : "closed");
        int x = 0, y = 0;
        if (listOpen) {
            ASSERT_TRUE(japaneseView.PointOf("language", x, y));
            japaneseView.Click(x, y);
        }
        std::vector<cConfigDialogView::DrawnText> drawn, bareDrawn;
        japaneseView.Paint(canvas, latin, japanese, &drawn);
        EXPECT_EQ(japaneseView.ShownLanguage(), 1);
        japaneseView.Paint(bare, none, none, &bareDrawn);
        japaneseView.Paint(canvas, latin, japanese); // the widths the faces gave, as a player sees them

        std::vector<std::u16string> texts;
        for (const cConfigDialogView::DrawnText& text : drawn) {
            texts.push_back(text.text);
            EXPECT_TRUE(japanese.Covers(text.text)) << ToUtf8(text.text);
            EXPECT_GE(ConfigDialogInk(canvas, bare, text), 8 * static_cast<int>(text.text.size())) << ToUtf8(text.text);
        }
        std::vector<std::u16string> expected = {u"Wyrmhollow", u"設定",   u"画面解像度",       u"言語",
                                                u"1280 x 960", u"日本語", u"ウィンドウモード", u"垂直同期 (V-Sync)",
                                                u"プレイ",     u"終了"};
        if (listOpen) {
            expected.insert(expected.end(), {u"英語", u"日本語"});
        }
        EXPECT_EQ(texts, expected);
        EXPECT_TRUE(WritePngFile(listOpen ? "config_dialog_ja_list.png" : "config_dialog_ja.png", Picture(canvas)));
        if (listOpen) {
            japaneseView.Click(1, 1);
        }
    }

    // The end of "ウィンドウモード", past where "Windowed" would end, ticks it.
    std::vector<cConfigDialogView::DrawnText> drawn;
    japaneseView.Paint(canvas, latin, japanese, &drawn);
    const auto windowed = std::find_if(drawn.begin(), drawn.end(), [](const cConfigDialogView::DrawnText& text) {
        return text.text == u"ウィンドウモード";
    });
    ASSERT_NE(windowed, drawn.end());
    ASSERT_GT(windowed->x + windowed->w - 3, (14 + 49) * cConfigDialogView::kUnit);
    const bool before = japaneseModel.Windowed();
    japaneseView.Click(windowed->x + windowed->w - 3, windowed->y + windowed->h / 2);
    EXPECT_NE(japaneseModel.Windowed(), before);
}

// Without a Japanese face that opens, the dialog speaks English rather than
// draw boxes for every character.
TEST_F(ConfigDialogViewTest, SpeaksEnglishWhenNoJapaneseFaceOpens)
{
    cDialogFont latin, missing;
    ASSERT_TRUE(latin.Open(kConfigDialogFonts + "DejaVuSans.ttf"));
    EXPECT_FALSE(missing.Open(kConfigDialogFonts + "NoSuchFace.otf"));
    cConfigDialogModel japaneseModel{{{800, 600}}, config, 3};
    cConfigDialogView japaneseView{japaneseModel};
    cCanvas canvas(cConfigDialogView::kWidth, cConfigDialogView::kHeight);
    std::vector<cConfigDialogView::DrawnText> drawn;
    japaneseView.Paint(canvas, latin, missing, &drawn);
    EXPECT_EQ(japaneseView.ShownLanguage(), 0);
    for (const cConfigDialogView::DrawnText& text : drawn) {
        EXPECT_TRUE(latin.Covers(text.text)) << ToUtf8(text.text);
    }
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[2].text, u"Screen Resolution");
}

} // namespace
} // namespace Lumra
