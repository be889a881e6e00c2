#include "framework/FileUtil.h"
#include "framework/testkit/TempDir.h"
#include "graphics/Image.h"
#include "graphics/PngFile.h"
#include "platform/sdl/ConfigDialogView.h"

#include <gtest/gtest.h>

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
    cDialogFont font;
    if (!font.Open(cDialogFont::DefaultPath())) {
        GTEST_SKIP() << "no DejaVu Sans at " << cDialogFont::DefaultPath();
    }
    cCanvas canvas(cConfigDialogView::kWidth, cConfigDialogView::kHeight);
    view.Paint(canvas, font);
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
    view.Paint(canvas, font);
    EXPECT_TRUE(WritePngFile("config_dialog_list.png", Picture(canvas)));
}

} // namespace
} // namespace Lumra
