// The library's study dialog drawn by the GL renderer off-screen, in English
// and Japanese: the book list beside the librarian with a book chosen, and a
// book open on its second page. Saved as PNG beside the game directory for
// review; a few pixels are checked here.

#include "client/core/Player.h"
#include "client/testkit/gl/ShotStage.h"
#include "client/social/tests/ShotBackdrop.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/Study.h"
#include "ui/ImageBox.h"
#include "client/testkit/gl/LanguageName.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kStudyWidth = 1280;
constexpr std::uint32_t kStudyHeight = 960;
constexpr std::uint32_t kLibrarian = 4;

class StudyScreenshots : public TestKit::ShotStageTest<kStudyWidth, kStudyHeight> {
protected:
    void SetUp() override
    {
        ShotStageTest::SetUp();
        if (gl == nullptr || HasFatalFailure()) {
            return;
        }
        portraits = std::make_unique<cCharacterPortraits>(app.get(), gl.get(), *game);
        player.SetGameManager(game);
        player.SetPortraitHost(portraits.get());
        manager->SetPlayer(&player);
        ASSERT_TRUE(SocialTest::MakeShotBackdrop(backdrop, gl.get(), u"ResourceFiles/BG/bg00001.lsf", kStudyWidth,
                                                 kStudyHeight));
        backdrop.SetColor(0xFF505050u);
    }
    void TearDown() override
    {
        if (gl != nullptr) {
            backdrop.Release();
            manager->SetPlayer(nullptr);
            player.SetPortraitHost(nullptr);
            portraits.reset();
        }
        ShotStageTest::TearDown();
    }
    // Frames with the clock running, so the bar's slide and the librarian's
    // typing finish.
    void Settle(cStudy& study)
    {
        for (int i = 0; i < 120; ++i) {
            clock.now += 30;
            window.QueueFrame({});
            window.Pump();
            // No screen runs here: the bar and the librarian take the frame themselves.
            const UIInputEvent none{kMouseNoMessage, 0, 0};
            ASSERT_TRUE(manager->ButtonBar()->ProcessInput(&none, 1));
            if (cCharacter* librarian = portraits->Portrait(kLibrarian)) {
                ASSERT_TRUE(librarian->Update(&none, 1));
            }
            ASSERT_TRUE(study.Update());
        }
    }
    std::vector<std::uint32_t> Shot(const char* name, cStudy& study)
    {
        return ShotStageTest::Shot(name, [&] {
            backdrop.Render();
            EXPECT_TRUE(player.Render());
            EXPECT_TRUE(study.Render());
            EXPECT_TRUE(manager->ButtonBar()->Render());
        });
    }

    std::unique_ptr<cCharacterPortraits> portraits;
    cPlayer player;
    cImageBox backdrop;
};

TEST_P(StudyScreenshots, BookListBesideTheLibrarianAndABookOpen)
{
    cStudy study;
    ASSERT_TRUE(study.Init(app.get(), gl.get(), 3, 4));
    ASSERT_TRUE(study.Open(kLibrarian));
    // A chosen book on the second page of the list, the librarian telling of it.
    study.BookList().ShowItemPage(study.Books()[8].get());
    study.Books()[8]->Select(true);
    player.SetCharacterLine(kLibrarian, cStudy::BookDescription(8));
    Settle(study);
    const std::vector<std::uint32_t> list = Shot("study_list", study);
    ASSERT_EQ(list.size(), std::size_t(kStudyWidth) * kStudyHeight);
    // The shelf's wood shows in the list frame's corner.
    const cResizingBox& frame = study.BookList().Frame();
    const std::uint32_t rim = list[std::size_t(frame.GetY() + 3) * kStudyWidth + std::size_t(frame.GetX() + 30)];
    EXPECT_GT((rim >> 16) & 0xFF, (rim & 0xFF) + 30) << std::hex << rim;

    // Book 3 open on its second page.
    ASSERT_TRUE(study.ReadBook(3));
    study.PageBox().SetCurrentPage(1);
    ASSERT_TRUE(study.PageBox().UpdateLabel());
    ASSERT_TRUE(study.ShowPage());
    Settle(study);
    ASSERT_EQ(study.GetMode(), cStudy::kModeReading);
    Shot("study_reading", study);
}

INSTANTIATE_TEST_SUITE_P(Languages, StudyScreenshots, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra
