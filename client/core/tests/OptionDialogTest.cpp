/*
 * Drives the options window with simulated mouse input and checks three things after a change: the
 * dialog's own parts, the settings file and the effect on sound, language or program. The fixture
 * saves known settings, sets up and opens the dialog, and then each Step runs one frame of input
 * followed by the dialog's Update. Questions to the player are answered from a list filled before
 * the click that raises them, where 0 agrees and 1 declines.
 */
#include "client/core/OptionDialog.h"
#include "client/testkit/ScreenFixture.h"

#include "sound/Sound.h"
#include "sound/SoundCore.h"

namespace Lumra::ScreenTest {
namespace {

class OptionDialogTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Language 2, music 5 and effects 7 are written before the dialog is set up, because the
        // tests count from these values.
        ASSERT_TRUE(game->SaveConfig(2, 5, 7));
        ASSERT_TRUE(dialog.Init(app.get(), &renderer));
        ASSERT_TRUE(dialog.Closed());
        ASSERT_TRUE(dialog.SetPosition(390, 285));
        dialog.Open();
    }
    void TearDown() override
    {
        // The dialog was set up with the fixture's app and renderer, so it is released before the
        // fixture is torn down.
        dialog.Release();
        ScreenFixture::TearDown();
    }
    // One frame of the window, `advance` ms on, then the dialog's Update.
    bool Step(std::vector<WindowEvent> events, std::uint32_t advance = 10)
    {
        Frame(std::move(events), advance);
        return dialog.Update();
    }
    template <typename Box> bool Click(const Box& box)
    {
        // Press and release go in two separate frames. If Update returns false after the press,
        // the release is not sent and the click counts as failed.
        const auto at = Centre(box);
        return Step({Down(at)}) && Step({Up(at)});
    }
    // Items of the open language list lie in the list's own coordinates.
    bool ClickLanguage(std::size_t index)
    {
        cComboBox& list = dialog.LanguageList();
        const cButton* item = list.ItemButton(index);
        EXPECT_NE(item, nullptr);
        if (item == nullptr) {
            return false;
        }
        // Adding the list's position turns the item's own centre into the window point that a
        // mouse event carries.
        auto at = Centre(*item);
        at.first += list.List().GetX();
        at.second += list.List().GetY();
        return Step({Down(at)}) && Step({Up(at)});
    }
    struct Settings {
        std::uint8_t language = 0, music = 0, effect = 0;
    };
    Settings Saved()
    {
        // Read back through LoadConfig, so a test sees what was stored and not what the dialog
        // currently displays.
        Settings s;
        EXPECT_TRUE(game->LoadConfig(s.language, s.music, s.effect));
        return s;
    }

    cOptionDialog dialog;
};

TEST_F(OptionDialogTest, OpensWithTheSavedSettingsAndItsParts)
{
    EXPECT_FALSE(dialog.Closed());
    EXPECT_TRUE(dialog.Window().IsVisible());
    EXPECT_EQ(dialog.MusicSpinner().GetValue(), 5);
    EXPECT_EQ(dialog.EffectSpinner().GetValue(), 7);
    // Item 0 stands for the saved language 2 and item 1 for 3: the item index is the language byte
    // less 2.
    EXPECT_EQ(dialog.LanguageList().GetSelection(), 0);
    ASSERT_EQ(dialog.LanguageList().Items().size(), 2u);
    EXPECT_EQ(dialog.LanguageList().Items()[0], u"English");
    EXPECT_EQ(dialog.LanguageList().Items()[1], u"Japanese");
    // The two buttons side by side under the window's rows.
    EXPECT_EQ(dialog.LicenceButton().GetY(), 285 + 325);
    EXPECT_EQ(dialog.ExitButton().GetX(),
              dialog.LicenceButton().GetX() + std::int32_t(dialog.LicenceButton().GetWidth()) + 9);
    EXPECT_FALSE(dialog.LicenceView().IsVisible());
    // The window was placed at 390, 285, so 400, 300 falls just inside it.
    EXPECT_TRUE(dialog.Contains(400, 300));
    EXPECT_FALSE(dialog.Contains(10, 10));
}

TEST_F(OptionDialogTest, VolumeStepsAreSavedAndAppliedAtOnce)
{
    // Down from 5: saved, applied at 0.4.
    ASSERT_TRUE(Click(dialog.MusicSpinner().DecreaseButton()));
    EXPECT_EQ(dialog.MusicSpinner().GetValue(), 4);
    EXPECT_EQ(Saved().music, 4);
    EXPECT_EQ(Saved().effect, 7);
    EXPECT_EQ(sounds->CategoryEnabled(kSoundMusic), 1);

    ASSERT_TRUE(Click(dialog.EffectSpinner().IncreaseButton()));
    EXPECT_EQ(Saved().effect, 8);
    EXPECT_EQ(Saved().music, 4);
    EXPECT_EQ(Saved().language, 2);
    EXPECT_EQ(sounds->CategoryEnabled(kSoundEffect), 1);
}

TEST_F(OptionDialogTest, MusicOffDisablesItsCategoryAndOnRestartsTheMusic)
{
    // Starting at 1 lets a single decrease reach 0, the value that turns the category off.
    // LoadSettings brings the new values into the dialog that is already open.
    ASSERT_TRUE(game->SaveConfig(2, 1, 7));
    ASSERT_TRUE(dialog.LoadSettings());
    ASSERT_TRUE(Click(dialog.MusicSpinner().DecreaseButton()));
    EXPECT_EQ(Saved().music, 0);
    EXPECT_EQ(sounds->CategoryEnabled(kSoundMusic), 0);
    EXPECT_EQ(manager->MusicTrack(0), nullptr) << "no music started at volume 0";

    // Going from 0 to 1 does more than enable the category: track 0 did not exist until now and
    // has to be created and playing.
    ASSERT_TRUE(Click(dialog.MusicSpinner().IncreaseButton()));
    EXPECT_EQ(Saved().music, 1);
    EXPECT_EQ(sounds->CategoryEnabled(kSoundMusic), 1);
    ASSERT_NE(manager->MusicTrack(0), nullptr);
    ASSERT_NE(manager->MusicTrack(0)->Get(), nullptr);
    EXPECT_TRUE(device.Find(manager->MusicTrack(0)->Get()->BufferIndex())->playing);
}

TEST_F(OptionDialogTest, ConfirmedLanguageIsSavedAndRestartsInIt)
{
    // Set beforehand so that the check for a dropped connection further down has something to see.
    manager->SetConnected();
    answers.answers = {0};
    ASSERT_TRUE(Click(dialog.LanguageList()));
    ASSERT_TRUE(dialog.LanguageList().IsOpen());
    ASSERT_TRUE(ClickLanguage(1));

    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.kinds[0], 1) << "a question with two buttons";
    // Item 1 was chosen, so the byte saved is 1 + 2 = 3, and both volumes have to survive the
    // write.
    EXPECT_EQ(Saved().language, 3);
    EXPECT_EQ(Saved().music, 5);
    EXPECT_EQ(Saved().effect, 7);
    EXPECT_TRUE(manager->IsRestartRequested());
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(game->m_languageId, 3u);
    EXPECT_EQ(std::u16string(game->GetString(310)), u"オプション") << "the texts were reloaded";
}

// A bar button is drawn with its caption once; none drawn in English may stay
// on a bar after the game turned Japanese (a trade's "Sell" group among them).
TEST_F(OptionDialogTest, ConfirmedLanguageLeavesNoCaptionOfTheOldOneOnTheBar)
{
    constexpr std::int32_t kSellGroup = 10;
    const std::u16string sell = game->GetString(316);
    ASSERT_EQ(sell, u"Sell");
    ASSERT_TRUE(Bar().AddButton(kSellGroup, 0, u"ResourceFiles/Buttons/7_2.lsf", game->GetFontFile(1, 0), 16, 64, 64));
    ASSERT_TRUE(Bar().SetButtonText(kSellGroup, 0, sell, 0.5f, 0.794f, 0xFFFFFFFFu));
    // The English button is already on the bar when the language change is confirmed; added
    // afterwards, it would prove nothing.
    answers.answers = {0};
    ASSERT_TRUE(Click(dialog.LanguageList()));
    ASSERT_TRUE(ClickLanguage(1));
    ASSERT_EQ(game->m_languageId, 3u);
    EXPECT_EQ(Bar().GetButton(kSellGroup, 0), nullptr);
    EXPECT_TRUE(Bar().Entries().empty()) << "every screen puts its buttons back in the new language";
}

TEST_F(OptionDialogTest, CancelledLanguageLeavesTheFileAndTheList)
{
    answers.answers = {1};
    ASSERT_TRUE(Click(dialog.LanguageList()));
    ASSERT_TRUE(ClickLanguage(1));
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(Saved().language, 2);
    // Item 1 was clicked, but declining puts the selection back to the item of the language still
    // in use.
    EXPECT_EQ(dialog.LanguageList().GetSelection(), 0);
    EXPECT_FALSE(manager->IsRestartRequested());
    EXPECT_EQ(game->m_languageId, 2u);
}

TEST_F(OptionDialogTest, SavedLanguageBytesOutsideTheListClamp)
{
    // Byte 9 would be item 9 - 2 = 7, which a list of two items cuts to 1. Byte 1 gives -1, which
    // stays as no selection.
    ASSERT_TRUE(game->SaveConfig(9, 5, 7));
    ASSERT_TRUE(dialog.LoadSettings());
    EXPECT_EQ(dialog.LanguageList().GetSelection(), 1) << "past the list: its last item";
    ASSERT_TRUE(game->SaveConfig(1, 5, 7));
    ASSERT_TRUE(dialog.LoadSettings());
    EXPECT_EQ(dialog.LanguageList().GetSelection(), -1) << "below the first: nothing";
}

TEST_F(OptionDialogTest, QuitAsksAndOnlyTheFirstAnswerCloses)
{
    // Answers are used in order: the first click on the exit button gets 1 and the program stays
    // open, the second gets 0 and closes it.
    answers.answers = {1, 0};
    ASSERT_TRUE(Click(dialog.ExitButton()));
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0], game->GetString(1672));
    EXPECT_EQ(app->closes, 0);
    EXPECT_FALSE(dialog.Closed());

    ASSERT_TRUE(Click(dialog.ExitButton()));
    EXPECT_EQ(app->closes, 1);
}

TEST_F(OptionDialogTest, LicencesShowUntilAReleaseOutsideThem)
{
    ASSERT_TRUE(Click(dialog.LicenceButton()));
    EXPECT_EQ(dialog.Mode(), cOptionDialog::kModeLicence);
    ASSERT_TRUE(dialog.LicenceView().IsVisible());
    ASSERT_FALSE(dialog.LicenceView().LinesW().empty());
    EXPECT_NE(dialog.LicenceView().LinesW()[0].text.find(u"SDL2"), std::u16string::npos);
    EXPECT_FALSE(dialog.ExitButton().IsEnable());
    // The point 5, 5 is outside the window's own rectangle, so Contains has to answer differently
    // in licence mode than in settings mode.
    EXPECT_TRUE(dialog.Contains(5, 5)) << "every press belongs to the window meanwhile";

    ASSERT_TRUE(Click(dialog.LicenceView()));
    EXPECT_EQ(dialog.Mode(), cOptionDialog::kModeLicence) << "a release inside keeps it";

    ASSERT_TRUE(Step({Down({5, 5})}));
    ASSERT_TRUE(Step({Up({5, 5})}));
    EXPECT_EQ(dialog.Mode(), cOptionDialog::kModeSettings);
    EXPECT_FALSE(dialog.LicenceView().IsVisible());
    EXPECT_TRUE(dialog.ExitButton().IsEnable());
}

// The licences stand under their title with a close button below them; a
// click on it, held as a hand holds it, closes the licences and leaves the
// settings open.
TEST_F(OptionDialogTest, TheLicencesCloseButtonClosesTheLicencesOnly)
{
    ASSERT_TRUE(Click(dialog.LicenceButton()));
    ASSERT_EQ(dialog.Mode(), cOptionDialog::kModeLicence);
    const cScrollText& view = dialog.LicenceView();
    const cStaticText& title = dialog.LicenceTitle();
    cButton& close = dialog.LicenceCloseButton();
    ASSERT_TRUE(title.IsVisible());
    ASSERT_TRUE(close.IsVisible());
    EXPECT_EQ(title.GetX(), view.GetX());
    // The title's lower edge meets the top of the texts and the close button starts at or below
    // their end. The whole stack has to fit between the quick bar and the button bar.
    EXPECT_EQ(title.GetY() + std::int32_t(title.GetHeight()), view.GetY());
    EXPECT_GE(close.GetY(), view.GetY() + std::int32_t(view.GetHeight()));
    EXPECT_GE(title.GetY(), std::int32_t(manager->GetQuickBarHeight()));
    EXPECT_LE(close.GetY() + std::int32_t(close.GetHeight()), Bar().GetY());

    // A click on the title keeps them.
    ASSERT_TRUE(Click(title));
    ASSERT_EQ(dialog.Mode(), cOptionDialog::kModeLicence);

    // Taken once and used for move, press and release, so the pointer stays still for the whole
    // click.
    const auto at = Centre(close);
    ASSERT_TRUE(Step({WindowEvent::Move(at.first, at.second)}, 16));
    ASSERT_TRUE(Step({Down(at)}, 16));
    // held runs from 16 to 144 in steps of 16, which makes nine frames with the button down. The
    // licences must stay through all of them, since closing belongs to the release.
    for (std::uint32_t held = 16; held < 150; held += 16) {
        ASSERT_TRUE(Step({}, 16));
        ASSERT_EQ(dialog.Mode(), cOptionDialog::kModeLicence) << "held " << held << " ms";
    }
    ASSERT_TRUE(Step({Up(at)}, 16));
    EXPECT_EQ(dialog.Mode(), cOptionDialog::kModeSettings);
    EXPECT_FALSE(view.IsVisible());
    EXPECT_FALSE(title.IsVisible());
    EXPECT_FALSE(close.IsVisible());
    EXPECT_FALSE(dialog.Closed()) << "the settings stay open";
    EXPECT_TRUE(dialog.Window().IsVisible());
    EXPECT_TRUE(dialog.ExitButton().IsEnable());
    EXPECT_EQ(app->closes, 0);
    EXPECT_TRUE(answers.shown.empty());
}

TEST_F(OptionDialogTest, TheWheelScrollsTheLicences)
{
    ASSERT_TRUE(Click(dialog.LicenceButton()));
    ASSERT_EQ(dialog.Mode(), cOptionDialog::kModeLicence);
    cScrollText& view = dialog.LicenceView();
    const auto [x, y] = Centre(view);
    cScrollBar& bar = view.GetScrollBar();
    // How far the texts can travel: their height less the height of the bar. The offset is 0 at
    // the first line and goes down to -range at the end.
    const std::int32_t range = bar.GetContentHeight() - std::int32_t(bar.GetHeight());
    ASSERT_GT(range, 0) << "the texts are longer than the view";
    EXPECT_EQ(bar.GetOffsetY(), 0);
    ASSERT_TRUE(Step({WindowEvent::Wheel(-3, x, y)}));
    // A notch moves 48, so three move 144, or the whole range where that is shorter.
    EXPECT_EQ(bar.GetOffsetY(), -std::min(144, range)) << "three notches down the texts";
    ASSERT_TRUE(Step({}));
    ASSERT_TRUE(Step({WindowEvent::Wheel(1, x, y)}));
    // One notch back adds 48: -144 becomes -96. With a range of only 30 the sum would be -30 + 48
    // = 18, which is cut to 0.
    EXPECT_EQ(bar.GetOffsetY(), std::min(-std::min(144, range) + 48, 0));
    ASSERT_TRUE(Step({WindowEvent::Wheel(5, x, y)}));
    EXPECT_EQ(bar.GetOffsetY(), 0) << "never above the first line";
    EXPECT_EQ(dialog.Mode(), cOptionDialog::kModeLicence) << "the wheel is no click outside";
}

TEST(LicenceText, StopsAtTheFirstZeroAndKeepsUtf8)
{
    // The length counts bytes, not characters: five up to and including the space, two for the
    // sign and one for the line break make 8.
    EXPECT_EQ(LicenceText(std::string("SDL2 \xc2\xa9\n", 8)), u"SDL2 ©\n");
    // The explicit length keeps the zero and the letters after it in the string; without it the
    // literal would already end at "ab".
    EXPECT_EQ(LicenceText(std::string("ab\0cd", 5)), u"ab");
    EXPECT_EQ(LicenceText(""), u"");
    // Three bytes become one UTF-16 unit, and the four bytes after them become a surrogate pair.
    EXPECT_EQ(LicenceText("\xe6\x97\xa5\xf0\x9f\x90\x89"), u"日\U0001F409");
}

} // namespace
} // namespace Lumra::ScreenTest
