// The options window opened by Escape while the cottage's lesson holds the
// screen (its dim, its pointer on the menu button), drawn by the GL renderer
// off-screen as the game draws it: the window stands over the lesson, whole.

#include "client/core/OptionDialog.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/gl/LanguageName.h"
#include "client/town/tests/pets/PetScreensFixture.h"

namespace Lumra::PetViewTest {
namespace {

class LessonOptionsShot : public TestKit::GlScreenshotTest<PetScreensTest> {
protected:
    void SetUp() override
    {
        GlScreenshotTest::SetUp();
        if (gl == nullptr || HasFatalFailure()) {
            return;
        }
        PlayLessons();
        UseKeys(true);
    }
    void TearDown() override
    {
        if (gl != nullptr) {
            UseKeys(false);
            StopLessons();
        }
        GlScreenshotTest::TearDown();
    }
};

TEST_P(LessonOptionsShot, TheOptionsStandOverTheCottagesLesson)
{
    constexpr std::uint32_t kVisitTheDragons = 34;
    Enter(kStateAssistantMenu, 3, OpenEvent(kVisitTheDragons));
    ASSERT_FALSE(HasFatalFailure());
    cGameState* cottage = nullptr;
    for (int i = 0; i < 400 && cottage == nullptr; ++i) {
        cGameState* state = manager->CurrentState();
        cottage = state->IsInEvent() && !manager->IsFading() ? state : nullptr;
        GameFrame();
    }
    ASSERT_NE(cottage, nullptr) << "the lesson never held the cottage";
    Escape();
    GameFrames(10);
    cQuickDialog& quick = *manager->QuickDialog();
    ASSERT_NE(quick.Options(), nullptr);
    EXPECT_TRUE(cottage->IsInEvent());
    Shoot("lesson_options");
}

INSTANTIATE_TEST_SUITE_P(Languages, LessonOptionsShot, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::PetViewTest
