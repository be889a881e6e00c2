#include "framework/FileUtil.h"
#include "framework/testkit/TempDir.h"
#include "platform/ConfigDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace Lumra {
namespace {

TEST(ConfigDialogModelTest, ModesAreDistinctAndSmallestFirst)
{
    // 1280 x 960 at two refresh rates and two depths, in the system's order.
    const std::vector<DisplayMode> reported = {{1280, 960}, {1024, 768}, {1280, 960}, {800, 600},
                                               {1280, 720}, {1280, 960}, {1024, 768}, {1280, 960}};
    PcConfigData config;
    const cConfigDialogModel model(reported, config, 2);
    EXPECT_EQ(model.Modes(), (std::vector<DisplayMode>{{800, 600}, {1024, 768}, {1280, 720}, {1280, 960}}));
    EXPECT_EQ(model.ModeTexts(),
              (std::vector<std::u16string>{u"800 x 600", u"1024 x 768", u"1280 x 720", u"1280 x 960"}));
    // The settings' size is preselected.
    EXPECT_EQ(model.SelectedMode(), 3);
}

TEST(ConfigDialogModelTest, StartsFromTheSettings)
{
    struct Case {
        std::vector<DisplayMode> modes;
        std::int32_t width, height;
        std::uint8_t windowed, vsync, language;
        int mode, languageIndex;
    };
    const Case cases[] = {
        // A size the display does not have: the smallest mode.
        {{{1920, 1080}, {1024, 768}}, 1280, 960, 0, 1, 2, 0, 0},
        // One mode only, as Xvfb reports.
        {{{1280, 1024}}, 1280, 960, 1, 0, 3, 0, 1},
        {{{1280, 1024}}, 1280, 1024, 1, 1, 9, 0, 0},
        // No mode at all.
        {{}, 1280, 960, 0, 1, 3, -1, 1},
    };
    for (const Case& c : cases) {
        PcConfigData config;
        config.width = c.width;
        config.height = c.height;
        config.windowed = c.windowed;
        config.verticalSync = c.vsync;
        const cConfigDialogModel model(c.modes, config, c.language);
        EXPECT_EQ(model.SelectedMode(), c.mode);
        EXPECT_EQ(model.SelectedLanguage(), c.languageIndex);
        EXPECT_EQ(model.Windowed(), c.windowed == 1);
        EXPECT_EQ(model.VerticalSync(), c.vsync == 1);
    }
}

// A 1280 x 800 desktop whose panel and window frame leave a window 1280 x 748:
// windowed, no size reaches past the work area.
TEST(ConfigDialogModelTest, WindowedSizesFitTheWorkArea)
{
    const std::vector<DisplayMode> reported = {{1280, 800}, {1024, 768}, {800, 600}, {640, 480}};
    const DisplayMode workArea{1280, 748};
    PcConfigData config;
    config.width = 1280;
    config.height = 800;
    config.windowed = 1;
    cConfigDialogModel model(reported, config, 2, workArea);
    const std::vector<DisplayMode> windowed = {{640, 480}, {800, 600}, {997, 748}};
    EXPECT_EQ(model.Modes(), windowed);
    for (const DisplayMode& mode : model.Modes()) {
        EXPECT_LE(mode.width, workArea.width);
        EXPECT_LE(mode.height, workArea.height);
    }
    EXPECT_EQ(model.SelectedMode(), 0) << "the saved size no longer offered";

    // Full screen offers the display's own modes; the chosen size stays chosen.
    model.SelectMode(1);
    model.SetWindowed(false);
    EXPECT_EQ(model.Modes(), (std::vector<DisplayMode>{{640, 480}, {800, 600}, {1024, 768}, {1280, 800}}));
    EXPECT_EQ(model.Modes()[std::size_t(model.SelectedMode())], (DisplayMode{800, 600}));
    model.SelectMode(3);
    model.SetWindowed(true);
    EXPECT_EQ(model.Modes(), windowed);
    EXPECT_EQ(model.Modes()[std::size_t(model.SelectedMode())], (DisplayMode{997, 748})) << "the largest that fits";

    // Without a known work area, every mode as before.
    const cConfigDialogModel unknown(reported, config, 2);
    EXPECT_EQ(unknown.Modes().size(), 4u);
}

std::string FileBytes(const std::string& path)
{
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    if (!LoadFileToMemory(path, data, &size)) {
        return {};
    }
    return std::string(data.get(), size);
}

TEST(ConfigDialogModelTest, PlayWritesTheChoices)
{
    TestKit::cTempDir dir;
    const std::string path = dir.File("pcconfig.ecb");
    PcConfigData config;
    config.rendererKind = 7;
    config.reserved1 = 0x11223344;
    cConfigDialogModel model({{1280, 720}, {1920, 1080}}, config, 2);
    model.SelectMode(1);
    model.SelectMode(5); // not a mode: ignored
    model.SelectLanguage(1);
    model.SetWindowed(true);
    model.SetVerticalSync(false);
    std::uint8_t language = 2;
    ASSERT_TRUE(model.Play(config, language, path));
    EXPECT_EQ(language, 3);
    EXPECT_EQ(config.width, 1920);
    EXPECT_EQ(config.height, 1080);
    EXPECT_EQ(config.windowed, 1);
    EXPECT_EQ(config.verticalSync, 0);
    const auto expected = EncodePcConfig(config);
    EXPECT_EQ(FileBytes(path), std::string(expected.begin(), expected.end()));
    PcConfigData read;
    ASSERT_TRUE(ReadPcConfig(read, path));
    EXPECT_EQ(read.rendererKind, 7);
    EXPECT_EQ(read.reserved1, 0x11223344);

    // No mode at all keeps the size; English is byte 2.
    cConfigDialogModel empty({}, config, 3);
    empty.SelectLanguage(0);
    ASSERT_TRUE(empty.Play(config, language, path));
    EXPECT_EQ(language, 2);
    EXPECT_EQ(config.width, 1920);

    // A directory in the way: false, and the settings stay in memory.
    EXPECT_FALSE(model.Play(config, language, dir.File("missing/dir/pcconfig.ecb")));
}

} // namespace
} // namespace Lumra
