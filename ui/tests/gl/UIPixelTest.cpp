/*
 * Checks the UI drawing pixel by pixel on a small off-screen surface, and the loading of the
 * effect files that the first box sets off. The drawing tests begin a frame, queue a box or window
 * with Render, let the manager draw the queue and read the pixels back before the frame ends. The
 * loading tests release the shared shader manager and change the working directory, so that the
 * next box created has to load its effect files from a folder the test controls.
 */
#include "ui/ImageBox.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

#include "framework/LoadFailure.h"
#include "framework/LogFile.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/Texture.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"

#include "UiGlFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace Lumra {
namespace {

constexpr std::uint32_t kUIPixelWidth = 160;
constexpr std::uint32_t kUIPixelHeight = 120;

class UIPixelTest : public TestKit::cUiGlTest<kUIPixelWidth, kUIPixelHeight> {
protected:
    void SetUp() override
    {
        cUiGlTest::SetUp();
        if (!Ready()) {
            return;
        }
        // Point filtering for both settings of sampler 0 keeps neighbouring texels from blending,
        // which the exact colour comparisons below depend on.
        m_renderer->SetSamplerFilter(0, true, kFilterPoint);
        m_renderer->SetSamplerFilter(0, false, kFilterPoint);
    }
};

TEST_F(UIPixelTest, UntexturedBoxShowsItsColourInsideAndTheClearColourOutside)
{
    cImageBox box;
    ASSERT_TRUE(box.Create(m_renderer.get(), 24, 16));
    ASSERT_TRUE(GetUIShaderManager()->IsLoaded());
    box.SetPosition(16, 8);
    box.SetColor(0xFFCC3311u);
    m_renderer->SetClearColor(0x20, 0x40, 0x60, 0xFF);
    ASSERT_TRUE(m_renderer->BeginFrame());
    box.Render();
    // Render on the box only queues it; this call does the drawing, so the read-back has to come
    // after it.
    ASSERT_TRUE(Manager().Render());
    const auto pixels = ReadBack();
    ASSERT_EQ(pixels.size(), std::size_t(kUIPixelWidth * kUIPixelHeight));
    struct Probe {
        std::uint32_t x, y, argb;
    };
    // The box covers x 16 to 39 and y 8 to 23. The probes take its four corners and a point
    // inside, then the pixels just beyond each of its four sides, so a shift by a single pixel
    // fails.
    const Probe probes[] = {
        {16, 8, 0xFFCC3311u},  {39, 8, 0xFFCC3311u},    {16, 23, 0xFFCC3311u}, {39, 23, 0xFFCC3311u},
        {28, 15, 0xFFCC3311u}, {15, 8, 0xFF204060u},    {40, 8, 0xFF204060u},  {16, 7, 0xFF204060u},
        {16, 24, 0xFF204060u}, {100, 100, 0xFF204060u},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(At(pixels, p.x, p.y), p.argb) << p.x << "," << p.y;
    }
    m_renderer->EndFrame();
}

// Without the effect files the variants cannot build: the first box fails
// to create, and a later one loads them once they are there.
TEST_F(UIPixelTest, MissingEffectFilesFailTheFirstBox)
{
    // The effects are shared by all boxes and may be loaded already; without this the box below
    // would not look for the files.
    GetUIShaderManager()->Release();
    {
        TestKit::cTempDir empty;
        // The effect paths are relative, so an empty working directory hides the files. The inner
        // scope ends before the second box, which brings the old directory back.
        TestKit::cScopedCwd cwd(empty.Path());
        cImageBox box;
        EXPECT_FALSE(box.Create(m_renderer.get(), 8, 8));
        EXPECT_FALSE(GetUIShaderManager()->IsLoaded());
    }
    cImageBox box;
    ASSERT_TRUE(box.Create(m_renderer.get(), 8, 8));
    EXPECT_TRUE(GetUIShaderManager()->IsLoaded());
}

// A damaged effect file fails the first box and is named with its reason,
// for the start's message, its one box; the compiler's own text goes to the
// log, never into a box of its own.
TEST_F(UIPixelTest, ADamagedEffectFileIsNamed)
{
    std::string effect;
    {
        std::ifstream in("ResourceFiles/Common/system.sd", std::ios::binary);
        effect.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A file that failed to open would leave the string empty, and the two cases below would then
    // be the same.
    ASSERT_GT(effect.size(), 100u);
    const struct {
        const char* damage;
        const char* file;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut in half", "system.sd", effect.substr(0, effect.size() / 2), "does not compile"},
        {"emptied", "system.sd", "", "missing, empty"},
    };
    for (const auto& c : cases) {
        GetUIShaderManager()->Release();
        TestKit::cTempDir scratch;
        std::filesystem::create_directories(scratch.Path() / "ResourceFiles/Common");
        // Copies all three files, so the one damaged next is the only difference from a working
        // folder.
        for (const char* name : {"system.sd", "LU_UIBoxShader.vert", "LU_UIBoxShader.frag"}) {
            std::filesystem::copy_file(std::string("ResourceFiles/Common/") + name,
                                       scratch.Path() / "ResourceFiles/Common" / name);
        }
        const std::string path = std::string("ResourceFiles/Common/") + c.file;
        std::filesystem::remove(scratch.Path() / path);
        scratch.Write(path, c.bytes);
        // Declared after the scratch folder, so the old working directory is back before that
        // folder is destroyed.
        TestKit::cScopedCwd cwd(scratch.Path());
        // Drops a failure recorded by an earlier case, so the path and reason checked below belong
        // to this one.
        ClearLoadFailure();
        std::string compilerLines;
        {
            // Keeps only the log lines that name cGLShader::Create. The sink lasts until the inner
            // scope closes, which covers both attempts.
            const cLogSinkScope logged([&compilerLines](int, const std::u16string& line) {
                if (line.find(u"cGLShader::Create") != std::u16string::npos) {
                    compilerLines += ToUtf8(line) + "\n";
                }
            });
            // The second box tries the effect again, as the start's boxes do.
            cImageBox box;
            EXPECT_FALSE(box.Create(m_renderer.get(), 8, 8)) << c.damage;
            cImageBox again;
            EXPECT_FALSE(again.Create(m_renderer.get(), 8, 8)) << c.damage;
        }
        EXPECT_EQ(ToUtf8(LastLoadFailure().path), path) << c.damage;
        EXPECT_NE(ToUtf8(LastLoadFailure().reason).find(c.reason), std::string::npos)
            << c.damage << ": " << ToUtf8(LastLoadFailure().reason);
        // The streamed text is evaluated only when the check fails, and then there is at least one
        // box, so index 0 exists.
        EXPECT_TRUE(m_messages.ShownBoxes().empty()) << c.damage << ": " << ToUtf8(m_messages.ShownBoxes()[0].text);
        EXPECT_NE(compilerLines.find("does not compile: "), std::string::npos) << c.damage << ": " << compilerLines;
    }
    GetUIShaderManager()->Release();
}

// A window holding an image box: its contents render into its own texture
// first, then the window is drawn through the queue.
class cPictureWindow : public cWindow {
public:
    // The panel is drawn first so that the picture lies over it; if the panel fails, the picture
    // is not tried.
    bool DrawContent() override { return panel.Draw() && picture.Draw(); }
    cImageBox panel;
    cImageBox picture;
};

TEST_F(UIPixelTest, WindowWithAnImageBox)
{
    TestKit::cTempDir dir;
    // A 32 x 32 picture: four quarters and a one-pixel ink frame.
    ArgbImage image;
    image.width = image.height = 32;
    image.pixels.resize(32 * 32);
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 32; ++x) {
            // The row picks the pair and the column picks within it: (20, 4) is in the upper right
            // quarter and gets 0xFF5FA35C. The frame test below then overrides the outermost
            // pixels.
            std::uint32_t argb = y < 16 ? (x < 16 ? 0xFFE8B04Au : 0xFF5FA35Cu) : (x < 16 ? 0xFF4C7FC0u : 0xFFC4553Fu);
            if (x == 0 || y == 0 || x == 31 || y == 31) {
                argb = 0xFF3B2A1Eu;
            }
            image.At(x, y) = argb;
        }
    }
    ASSERT_TRUE(WritePngFile(dir.File("quarters.png"), image));

    cPictureWindow window;
    ASSERT_TRUE(window.Create(m_renderer.get(), 64, 48));
    // Creating the window is enough to enter it in the manager's list; RenderWindows below works
    // without a separate call to register it.
    ASSERT_EQ(Manager().Windows().size(), 1u);
    ASSERT_TRUE(window.panel.Create(m_renderer.get(), 64, 48));
    window.panel.SetColor(0xFFB9874Fu);
    // The 1 x 1 is replaced by the picture's own 32 x 32 on loading, which the probes 20 pixels in
    // rely on.
    ASSERT_TRUE(window.picture.Create(m_renderer.get(), 1, 1));
    ASSERT_TRUE(window.picture.AddImageFile(FromUtf8(dir.File("quarters.png"))));
    window.picture.SetPosition(8, 6);
    window.SetPosition(40, 30);

    // Has to come before the frame is drawn: it fills the window's texture, which the queued
    // window then shows.
    ASSERT_TRUE(Manager().RenderWindows());
    m_renderer->SetClearColor(0xF4, 0xE9, 0xD4, 0xFF);
    ASSERT_TRUE(m_renderer->BeginFrame());
    window.Render();
    ASSERT_TRUE(Manager().Render());
    const auto pixels = ReadBack();
    ASSERT_EQ(pixels.size(), std::size_t(kUIPixelWidth * kUIPixelHeight));
    // The picture at window (8, 6), window at (40, 30): screen (48, 36).
    EXPECT_EQ(At(pixels, 48, 36), 0xFF3B2A1Eu);
    // Picture pixel (4, 4), inside the frame and in the upper left quarter. The next three probes
    // add 16 to the column, the row or both, to reach the other quarters.
    EXPECT_EQ(At(pixels, 52, 40), 0xFFE8B04Au);
    EXPECT_EQ(At(pixels, 48 + 20, 40), 0xFF5FA35Cu);
    EXPECT_EQ(At(pixels, 52, 36 + 20), 0xFF4C7FC0u);
    EXPECT_EQ(At(pixels, 48 + 20, 36 + 20), 0xFFC4553Fu);
    // The window's panel round the picture, the clear colour outside it.
    EXPECT_EQ(At(pixels, 40, 30), 0xFFB9874Fu);
    EXPECT_EQ(At(pixels, 103, 77), 0xFFB9874Fu);
    EXPECT_EQ(At(pixels, 104, 77), 0xFFF4E9D4u);
    EXPECT_EQ(At(pixels, 40, 78), 0xFFF4E9D4u);
    EXPECT_EQ(At(pixels, 39, 30), 0xFFF4E9D4u);

    ArgbImage shot;
    shot.width = kUIPixelWidth;
    shot.height = kUIPixelHeight;
    shot.pixels = pixels;
    EXPECT_TRUE(WritePngFile(WYRM_GAME_DIR "/../ui_window.png", shot));
    m_renderer->EndFrame();
}

} // namespace
} // namespace Lumra
