// Every button of the cottage and of the main menu bar opens its window: the
// bag (from the cottage's bar and from the menu's icon) and the options
// window, whose volume, language and quit act on the game; Escape and a
// press beside a window close it.

#include "client/town/tests/assistant/AssistantMenuFixture.h"

#include "client/core/OptionDialog.h"
#include "client/core/QuickDialog.h"
#include "client/social/InventoryView.h"
#include "platform/KeyCodes.h"
#include "platform/WindowInput.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/SpinControl.h"

namespace Lumra::AssistantTest {
namespace {

class MenuButtonsTest : public cAssistantMenuTest<cRecordingRenderer> {
protected:
    void SetUp() override
    {
        cAssistantMenuTest::SetUp();
        // A keeper past the first flight's opening: its scene holds the
        // cottage (and its menu bar) until its lines are clicked through.
        Exec("delete from user_current_event" + Key() + " and event_id = 9");
        // The options window's spinners read the application's window.
        app.UseWindow(&window);
        manager->SetInventoryMaker(&cInventoryView::Make);
        manager->SetKeyboard(&keys);
        keyboard = &keys;
    }
    void TearDown() override
    {
        manager->SetInventoryMaker(nullptr);
        manager->SetKeyboard(nullptr);
        app.UseWindow(nullptr);
        cAssistantMenuTest::TearDown();
    }
    // The cottage with its first frames run (the day's reward claimed).
    cQuickDialog& EnterCottage()
    {
        Enter();
        Frames(3);
        presenter.shown.clear();
        return *manager->QuickDialog();
    }
    void PressBeside()
    {
        Frame({WindowEvent::Move(2, 950), WindowEvent::Down(0, 2, 950)});
        Frame({WindowEvent::Up(0, 2, 950)});
    }
    void Escape()
    {
        Frame({WindowEvent::KeyDown(kKeyEscape)});
        Frame({WindowEvent::KeyUp(kKeyEscape)});
    }
    // The icons show again after a window closes; from the bar the menu
    // button opens them first.
    void OpenIcon(cQuickDialog& bar, int icon)
    {
        if (!bar.IsPanelShown()) {
            Click(*bar.MenuButton());
        }
        ASSERT_TRUE(bar.IsPanelShown()) << "mode " << bar.GetMode() << " lock " << bar.GetLock() << " menu enabled "
                                        << bar.MenuButton()->IsEnable() << " in event " << Menu()->IsInEvent();
        Click(*bar.Icon(icon));
    }
    std::uint8_t SavedMusic()
    {
        std::uint8_t language = 0, music = 0, effect = 0;
        EXPECT_TRUE(cSingleTone<cGameManager>::GetInstance()->LoadConfig(language, music, effect));
        return music;
    }

    cWindowKeyboard keys{window.InputState()};
};

TEST_F(MenuButtonsTest, TheCottagesBagButtonAndTheMenusBagIconShowTheInventory)
{
    cQuickDialog& bar = EnterCottage();
    ClickBar(cAssistantMenu::kKeyBag);
    Frames(2);
    EXPECT_TRUE(presenter.shown.empty()) << "no 'not open' any more";
    auto* bag = dynamic_cast<cInventoryView*>(bar.Dialog());
    ASSERT_NE(bag, nullptr);
    std::size_t held = 0;
    for (const InvenSlot& slot : player.GetPlayerInfo().inventory) {
        held += slot.item_id != 0 ? 1 : 0;
    }
    ASSERT_GT(held, 0u) << "a new keeper owns her first costumes";
    EXPECT_EQ(bag->Stand().Cells().size(), held);
    EXPECT_TRUE(bag->Stand().IsVisible());
    // Centred over the dimmed screen.
    EXPECT_EQ(bag->Stand().GetX(), std::int32_t(LogicalScreenSize().width) / 2 - bag->Stand().GetWidth() / 2);
    EXPECT_TRUE(bar.IsPanelShown());
    // A press beside it closes it, back to the cottage's bar.
    PressBeside();
    EXPECT_EQ(bar.Dialog(), nullptr);
    EXPECT_FALSE(bar.IsPanelShown());

    // From the menu: icon 4; a press beside it closes it back to the icons.
    OpenIcon(bar, 4);
    ASSERT_NE(dynamic_cast<cInventoryView*>(bar.Dialog()), nullptr);
    EXPECT_EQ(bar.GetSelected(), 4);
    PressBeside();
    EXPECT_EQ(bar.Dialog(), nullptr);
    EXPECT_EQ(bar.GetMode(), 0);

    // Escape closes the open bag, then the menu panel.
    OpenIcon(bar, 4);
    ASSERT_NE(bar.Dialog(), nullptr);
    Escape();
    EXPECT_EQ(bar.Dialog(), nullptr);
    Escape();
    EXPECT_FALSE(bar.IsPanelShown());
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
}

TEST_F(MenuButtonsTest, TheOptionsIconOpensAWindowThatSetsTheMusicTheLanguageAndQuits)
{
    cQuickDialog& bar = EnterCottage();
    OpenIcon(bar, 8);
    cOptionDialog* options = bar.Options();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->Closed());
    EXPECT_TRUE(options->Window().IsVisible());
    EXPECT_FALSE(bar.Icon(0)->IsVisible()) << "the icons give way to the window";

    // A volume step is saved at once; a press inside the window keeps it open.
    const std::int32_t music = options->MusicSpinner().GetValue();
    ASSERT_GT(music, 0);
    Click(options->MusicSpinner().DecreaseButton());
    EXPECT_EQ(options->MusicSpinner().GetValue(), music - 1);
    EXPECT_EQ(SavedMusic(), music - 1);
    ASSERT_EQ(bar.Options(), options);

    // Quit asks first; only the first answer ends the game.
    presenter.answer = 1;
    Click(options->ExitButton());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown.back(), Text(1672));
    EXPECT_EQ(app.closes, 0);
    presenter.answer = 0;
    Click(options->ExitButton());
    EXPECT_EQ(app.closes, 1);

    // A language, once confirmed, is saved and sends the game to the title.
    Click(options->LanguageList());
    ASSERT_TRUE(options->LanguageList().IsOpen());
    cComboBox& list = options->LanguageList();
    const cButton* japanese = list.ItemButton(1);
    ASSERT_NE(japanese, nullptr);
    const std::int32_t x = list.List().GetX() + japanese->GetX() + std::int32_t(japanese->GetWidth()) / 2;
    const std::int32_t y = list.List().GetY() + japanese->GetY() + std::int32_t(japanese->GetHeight()) / 2;
    Frame({WindowEvent::Move(x, y)});
    Frame({WindowEvent::Down(0, x, y)});
    Frame({WindowEvent::Up(0, x, y)});
    std::uint8_t language = 0, volume = 0, effect = 0;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->LoadConfig(language, volume, effect));
    EXPECT_EQ(language, 3);
    EXPECT_TRUE(manager->IsRestartRequested());
    EXPECT_EQ(std::u16string(cSingleTone<cGameManager>::GetInstance()->GetString(310)), u"オプション");
    // Back in English for the tests after this one.
    cSingleTone<cGameManager>::GetInstance()->SetLanguage(2);
    cSingleTone<cGameManager>::GetInstance()->Init();
}

TEST_F(MenuButtonsTest, APressBesideTheOptionsWindowOrEscapeClosesIt)
{
    cQuickDialog& bar = EnterCottage();
    OpenIcon(bar, 8);
    ASSERT_NE(bar.Options(), nullptr);
    PressBeside();
    EXPECT_EQ(bar.Options(), nullptr);
    EXPECT_EQ(bar.GetMode(), 0);
    OpenIcon(bar, 8);
    ASSERT_NE(bar.Options(), nullptr);
    Escape();
    EXPECT_EQ(bar.Options(), nullptr);
}

// Escape over the licences or the open language list closes that one, and
// only the next one the options window under it.
TEST_F(MenuButtonsTest, EscapeOnTheLicencesOrTheLanguageListClosesThatOnly)
{
    struct Case {
        const char* what;
        bool languageList; // else the licences
    };
    cQuickDialog& bar = EnterCottage();
    for (const Case& c : {Case{"licences", false}, Case{"language list", true}}) {
        SCOPED_TRACE(c.what);
        OpenIcon(bar, 8);
        ASSERT_NE(bar.Options(), nullptr);
        if (c.languageList) {
            Click(bar.Options()->LanguageList());
            ASSERT_TRUE(bar.Options()->LanguageList().IsOpen());
        } else {
            ClickHeld(bar.Options()->LicenceButton());
            ASSERT_EQ(bar.Options()->Mode(), cOptionDialog::kModeLicence);
            ASSERT_TRUE(bar.Options()->LicenceView().IsVisible());
        }
        Escape();
        ASSERT_NE(bar.Options(), nullptr) << "the options window stays";
        EXPECT_EQ(bar.Options()->Mode(), cOptionDialog::kModeSettings);
        EXPECT_FALSE(bar.Options()->LicenceView().IsVisible());
        EXPECT_FALSE(bar.Options()->LanguageList().IsOpen());
        EXPECT_EQ(bar.Options()->LanguageList().GetSelection(), 0) << "the language is kept";
        EXPECT_TRUE(bar.Options()->ExitButton().IsEnable());
        // The window under it takes clicks again: a volume step.
        const std::int32_t music = bar.Options()->MusicSpinner().GetValue();
        Click(bar.Options()->MusicSpinner().DecreaseButton());
        EXPECT_EQ(bar.Options()->MusicSpinner().GetValue(), music - 1);
        Escape();
        EXPECT_EQ(bar.Options(), nullptr);
    }
}

} // namespace
} // namespace Lumra::AssistantTest
