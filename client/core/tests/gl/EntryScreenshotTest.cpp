// The start and login screens drawn by the GL renderer off-screen, in English
// and Japanese, saved as PNG beside the game directory for looking at and
// read by the checks of every GL shot; the pixel checks catch a screen that
// drew nothing or lost its images.

#include "client/core/tests/EntryFixture.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"
#include "ui/testkit/KnownShotFaults.h"
#include "client/testkit/gl/LanguageName.h"
#include "client/testkit/gl/ShotChecks.h"
#include "ui/testkit/DrawnShot.h"
#include "ui/testkit/LabelInkCheck.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace Lumra::EntryTest {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;

class EntryScreenshotTest : public cEntryFixture, public ::testing::WithParamInterface<std::uint8_t> {
protected:
    void SetUp() override
    {
        std::string error;
        cHiddenGLWindow* surface = TestKit::SharedHiddenGlSurface(kWidth, kHeight, &error);
        if (surface == nullptr) {
            GTEST_SKIP() << "no GL 3.3 core context from SDL's offscreen driver: " << error;
        }
        cUserDbTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        gl = std::make_unique<cGLRenderer>(surface, &messages);
        ASSERT_TRUE(gl->Initialize(kWidth, kHeight));
        StartGame(gl.get(), kWidth, kHeight, GetParam());
    }
    void TearDown() override
    {
        if (gl == nullptr) {
            return;
        }
        cEntryFixture::TearDown();
        checks.Release();
        gl.reset();
    }
    void Draw() override
    {
        gl->SetClearColor(0, 0, 0, 0xFF);
        if (!gl->BeginFrame()) {
            return;
        }
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        TestKit::cDrawnShot seen;
        ui.RenderWindows();
        Manager().Render();
        checks.Keep(ui, &Manager(), *gl);
        ui.Render();
        checks.Seen(seen.Boxes(checks.Drawn()));
        TestKit::ReadCurrentTarget(*gl, kWidth, kHeight, pixels);
        gl->EndFrame();
    }
    std::string Language() const { return GetParam() == 3 ? "ja" : "en"; }
    // Saves the last frame and answers how many colours it has (a blank or
    // one-image screen has few).
    std::size_t Shot(const std::string& name)
    {
        const std::filesystem::path dir = std::filesystem::path(WYRM_GAME_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(dir);
        ArgbImage shot;
        shot.width = kWidth;
        shot.height = kHeight;
        shot.pixels = pixels;
        const std::string file = "entry_" + name + "_" + Language();
        EXPECT_TRUE(WritePngFile((dir / (file + ".png")).string(), shot));
        for (const std::string& fault : checks.Faults(file, *gl, pixels, kWidth, kHeight, {0, 0, 0})) {
            ADD_FAILURE() << file << ": " << fault;
        }
        return std::set<std::uint32_t>(pixels.begin(), pixels.end()).size();
    }

    cRecordingMessageBox messages;
    std::unique_ptr<cGLRenderer> gl;
    std::vector<std::uint32_t> pixels;
    // The last frame drawn, as the checks read it.
    TestKit::ShotChecks checks;
};

TEST_P(EntryScreenshotTest, StartAndLoginScreens)
{
    auto* start = dynamic_cast<cStartState*>(Manager().CurrentState());
    ASSERT_NE(start, nullptr);
    start->SetArgs(nullptr, {u"a", u"b", u"c", u"d", u"e"});
    ASSERT_TRUE(FramesUntil([&] { return !Manager().IsFading(); }, 40));
    Frame();
    Frame();
    EXPECT_GT(Shot("start"), 50u);

    ASSERT_NO_FATAL_FAILURE(AddAccounts(3));
    ReachAccountList();
    Frame();
    EXPECT_GT(Shot("login_list"), 50u);

    Click(Login()->GetButton(cLogin::kButtonNewAccount));
    Click(Login()->NameField());
    Type(GetParam() == 3 ? u"リナ" : u"Wren");
    Frame();
    EXPECT_GT(Shot("login_name"), 50u);
    // An emoji typed stays out of the name, and the window's top line says why.
    Type(u"\U0001F409");
    Frame();
    EXPECT_TRUE(Login()->NameNote().IsShown());
    EXPECT_EQ(std::u16string(Login()->NameField().GetText()), GetParam() == 3 ? u"リナ" : u"Wren");
    EXPECT_GT(Shot("login_name_refused"), 50u);

    // The text login form and the join terms, reached from the login window.
    Click(Login()->NameButton(1));
    ASSERT_TRUE(Login()->SetMode(cLogin::kModeLoginWindow));
    Frame();
    EXPECT_GT(Shot("login_form"), 50u);
    Click(Login()->GetButton(cLogin::kButtonJoin));
    ASSERT_EQ(Login()->Mode(), cLogin::kModeTerms);
    Frame();
    EXPECT_GT(Shot("join_terms"), 50u);
    Click(Login()->AgreementBox());
    Click(Login()->GetButton(cLogin::kButtonAgree));
    ASSERT_EQ(Login()->Mode(), cLogin::kModeJoinForm);
    Frame();
    EXPECT_GT(Shot("join_form"), 50u);
    // An emoji typed into the form: the line under it says why it stays out.
    Click(Login()->JoinField(0));
    Type(u"Wren\U0001F409");
    Frame();
    EXPECT_TRUE(Login()->JoinNote().Label().IsVisible());
    EXPECT_GT(Shot("join_form_refused"), 50u);
}

INSTANTIATE_TEST_SUITE_P(Languages, EntryScreenshotTest, ::testing::Values(std::uint8_t(2), std::uint8_t(3)),
                         TestKit::LanguageName{});

} // namespace
} // namespace Lumra::EntryTest
