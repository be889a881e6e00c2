// The options window, a tutorial page and the credits drawn by the GL
// renderer off-screen, in English and Japanese, saved as PNG beside the game
// directory for review.

#include "client/core/CreditState.h"
#include "client/core/OptionDialog.h"
#include "client/core/TutorialWnd.h"
#include "client/testkit/gl/ShotStage.h"
#include "ui/AlarmButton.h"
#include "ui/ImageBox.h"

namespace Lumra {
namespace {

class EntryScreenShots : public TestKit::ShotStageTest<> {
protected:
    void SetUp() override
    {
        ShotStageTest::SetUp();
        if (gl == nullptr || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(backdrop.Create(gl.get(), 10, 10));
        ASSERT_TRUE(backdrop.AddImageFile(u"ResourceFiles/BG/bg00001.lsf"));
        ASSERT_TRUE(manager->FitBackground(&backdrop));
    }
    void TearDown() override
    {
        if (gl != nullptr) {
            backdrop.Release();
        }
        ShotStageTest::TearDown();
    }

    cImageBox backdrop;
};

TEST_P(EntryScreenShots, OptionsWindow)
{
    cOptionDialog dialog;
    ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 6, 8));
    ASSERT_TRUE(dialog.Init(app.get(), gl.get()));
    ASSERT_TRUE(dialog.SetPosition(390, 260));
    dialog.m_draw = dialog.m_input = true;
    dialog.Show();
    Shot("options_window", [&] {
        backdrop.Render();
        manager->ButtonBar()->Render();
        dialog.Render();
    });
    ASSERT_TRUE(dialog.ShowLicence());
    Shot("options_licences", [&] {
        backdrop.Render();
        manager->ButtonBar()->Render();
        dialog.Render();
    });
    dialog.Release();
}

TEST_P(EntryScreenShots, TutorialPage)
{
    cTutorialWnd tutorial;
    ASSERT_TRUE(tutorial.Init(app.get(), gl.get(), cTutorialWnd::kBarGroup));
    ASSERT_TRUE(tutorial.Start(1));
    tutorial.m_shown = tutorial.m_active = true;
    clock.now += 400;
    manager->ButtonBar()->ProcessInput(nullptr, 0);
    // The second page: a picture with its layer and a caption.
    UIInputEvent none{};
    none.code = kMouseNone;
    const cAlarmButton* next = manager->ButtonBar()->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext);
    ASSERT_NE(next, nullptr);
    auto click = [&](std::int32_t code) {
        UIInputEvent e{};
        e.code = code;
        e.x = next->GetX() + std::int32_t(next->GetWidth()) / 2;
        e.y = next->GetY() + std::int32_t(next->GetHeight()) / 2;
        manager->ButtonBar()->ProcessInput(&e, 1);
        tutorial.Update();
    };
    click(kMouseLeftPressed);
    click(kMouseLeftReleased);
    manager->ButtonBar()->ProcessInput(&none, 1);
    ASSERT_EQ(tutorial.PageIndex(), 1);
    Shot("tutorial_page", [&] {
        backdrop.Render();
        tutorial.Render();
        manager->ButtonBar()->Render();
    });
    tutorial.Release();
}

// The first page of each tutorial the town's screens open: its picture,
// framed, and its caption in the language's own face.
TEST_P(EntryScreenShots, TownTutorialFirstPages)
{
    cTutorialWnd tutorial;
    ASSERT_TRUE(tutorial.Init(app.get(), gl.get(), cTutorialWnd::kBarGroup));
    for (const std::int32_t id : {1, 2, 3, 4, 8}) {
        ASSERT_TRUE(tutorial.Start(std::uint32_t(id)));
        tutorial.m_shown = tutorial.m_active = true;
        clock.now += 400;
        manager->ButtonBar()->ProcessInput(nullptr, 0);
        ASSERT_FALSE(tutorial.Pages().empty()) << id;
        EXPECT_NE(tutorial.Pages()[0].description, u"") << id;
        const std::vector<std::uint32_t> pixels = Shot("tutorial_" + std::to_string(id) + "_first_page", [&] {
            backdrop.Render();
            tutorial.Render();
            manager->ButtonBar()->Render();
        });
        // The page's picture fills the middle of the screen.
        EXPECT_GT(TestKit::Lit(pixels, 400, 300, 480, 240), 50000u) << id;
    }
    tutorial.Release();
}

TEST_P(EntryScreenShots, Credits)
{
    RegisterCreditState(manager->Factory());
    manager->RequestState(kStateCredit);
    for (int i = 0; i < 100 && !manager->IsSettled(); ++i) {
        clock.now += 10;
        manager->Update();
    }
    auto* credit = dynamic_cast<cCredit*>(manager->CurrentState());
    ASSERT_NE(credit, nullptr);
    Shot("credits_waiting", [&] { manager->Render(); });
    ASSERT_TRUE(manager->StartEvent(1));
    clock.now += 1000;
    manager->Update();
    clock.now += 600;
    manager->Update();
    ASSERT_EQ(credit->Mode(), cCredit::kModeHold);
    Shot("credits_first_row", [&] { manager->Render(); });
    // On to the last row (a text without a title).
    while (credit->RowIndex() + 1 < credit->Credits().size()) {
        clock.now += 300;
        manager->Update();
    }
    clock.now += 700;
    manager->Update();
    clock.now += 700;
    manager->Update();
    Shot("credits_last_row", [&] { manager->Render(); });
}

INSTANTIATE_TEST_SUITE_P(Languages, EntryScreenShots, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 3 ? std::string("Japanese") : std::string("English");
                         });

} // namespace
} // namespace Lumra
