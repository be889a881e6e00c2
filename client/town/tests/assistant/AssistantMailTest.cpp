// The assistant menu's mail button opens the main menu bar's mail box.

#include "client/town/tests/assistant/AssistantMenuFixture.h"

#include "client/core/QuickDialog.h"
#include "client/social/MailBox.h"

namespace Lumra::AssistantTest {
namespace {

using MailButtonTest = cAssistantMenuTest<cRecordingRenderer>;

TEST_F(MailButtonTest, MailButtonOpensTheMailBoxAndClosingReturnsToTheBar)
{
    manager->SetMailBoxMaker(&cMailBox::Make);
    Enter();
    Frames(3); // the day's reward comes in the first frames
    presenter.shown.clear();
    cQuickDialog* bar = manager->QuickDialog();
    ASSERT_NE(bar, nullptr);
    ClickBar(cAssistantMenu::kKeyMail);
    Frames(6);
    EXPECT_TRUE(presenter.shown.empty());
    auto* box = dynamic_cast<cMailBox*>(bar->Dialog());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetMode(), cMailBox::kModeRows);
    ASSERT_EQ(box->Mails().size(), 1u) << "the day's reward";
    EXPECT_TRUE(bar->IsPanelShown());
    // A press on the dimmed screen beside it closes it, back to the bar.
    Frame({WindowEvent::Move(2, 950), WindowEvent::Down(0, 2, 950)});
    Frame({WindowEvent::Up(0, 2, 950)});
    EXPECT_EQ(bar->Dialog(), nullptr);
    EXPECT_FALSE(bar->IsPanelShown());
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
    manager->SetMailBoxMaker(nullptr);
}

} // namespace
} // namespace Lumra::AssistantTest
