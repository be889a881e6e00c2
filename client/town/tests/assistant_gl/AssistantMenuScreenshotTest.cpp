// The assistant menu with its cultivation panels and the daily reward's
// message, drawn by the GL renderer off-screen in English and Japanese and
// written to PNG beside the game directory for looking at.

#include "client/core/ManagerEventView.h"
#include "client/core/MessagePrompt.h"
#include "client/core/QuickDialog.h"
#include "client/core/ScreenKit.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/gl/ModalShotPrompt.h"
#include "client/testkit/LobbyFixture.h"
#include "client/testkit/ReferenceThumbnail.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/InventoryView.h"
#include "client/town/tests/PopTextChecks.h"
#include "client/town/tests/ShootingPresenter.h"
#include "client/town/AssistantMenu.h"
#include "client/town/CultivationDlg.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/HeadlessWindow.h"
#include "platform/RecordingMessageBox.h"
#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/Button.h"
#include "ui/LoadingBox.h"
#include "ui/MessageBox.h"
#include "ui/ScreenBox.h"
#include "client/testkit/gl/LanguageName.h"
#include "client/testkit/OwnFrame.h"

#include <array>
#include <cstdlib>
#include <functional>

namespace Lumra::AssistantTest {
namespace {

using LobbyTest::Text;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class AssistantMenuScreenshotTest : public TestKit::cMenuBarShotTest {
protected:
    // Stands in for the road's frame on purpose, within this file's tests.
    WYRM_OWN_FRAME_BEGIN
    void Frame(std::vector<WindowEvent> events = {}) WYRM_OWN_FRAME_END
    {
        PumpFrameInput(std::move(events));
        manager->Update();
        // As the application does each frame: the portraits type their lines.
        player.Update();
        session->Update();
    }
};

// Pixels that differ between two shots inside a rectangle.
std::size_t Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, std::int32_t x,
                    std::int32_t y, std::int32_t w, std::int32_t h)
{
    std::size_t count = 0;
    for (std::int32_t row = y; row < y + h; ++row) {
        for (std::int32_t column = x; column < x + w; ++column) {
            const std::size_t at = std::size_t(row) * kWidth + std::size_t(column);
            count += a[at] != b[at] ? 1 : 0;
        }
    }
    return count;
}

TEST_P(AssistantMenuScreenshotTest, PanelsTheDailyRewardAndTheUpgradeQuestion)
{
    MakeCharacter(u"Ember");
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    cAssistantMenu* menu = dynamic_cast<cAssistantMenu*>(manager->CurrentState());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetPanelCount(), 2u);

    // The day's reward: claimed on the first frames, its message over the menu.
    std::vector<std::uint32_t> rewardShot;
    boxes.shoot = [&](cMessageBox& box) { rewardShot = Shoot("assistant_menu_daily_reward", &box); };
    for (int i = 0; i < 5 && boxes.shown.empty(); ++i) {
        Frame();
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], Text(229));
    ASSERT_FALSE(rewardShot.empty());

    // The herb patch ripe (its floating text mid-flight), the berries growing.
    boxes.shoot = nullptr;
    CultivationState record;
    ASSERT_TRUE(player.GetCultivationInfo(0, record));
    record.growth_clock = clock.now - 3600000 - 100;
    player.SetCultivationInfo(0, record);
    ASSERT_TRUE(player.GetCultivationInfo(1, record));
    record.growth_clock = clock.now - 3600000 - 600000;
    player.SetCultivationInfo(1, record);
    // Out to the town and back: the panels are built again from the records.
    ASSERT_TRUE(manager->RequestStateNow(kStateTown));
    ASSERT_TRUE(manager->RequestStateNow(kStateAssistantMenu));
    menu = dynamic_cast<cAssistantMenu*>(manager->CurrentState());
    ASSERT_NE(menu, nullptr);
    // A few frames into the floating text's flight.
    const cCultivationDlg& ripe = menu->Panel(0);
    for (int i = 0; i < 40 && (ripe.PopText().Entries().empty() || !ripe.PopText().Entries()[0].started); ++i) {
        Frame();
    }
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    const std::vector<std::uint32_t> panels = Shoot("assistant_menu_cultivation");
    const cCultivationDlg& herb = menu->Panel(0);
    EXPECT_TRUE(herb.IsFinishedShown());
    EXPECT_GT(Changed(panels, rewardShot, herb.GetX(), herb.GetY(), 128, 96), 0u);
    // The assistant stands beside her panels, raised to the portraits' common line.
    const cCharacter* assistant = portraits->Portrait(cPlayer::kAssistantPortrait);
    ASSERT_NE(assistant, nullptr);
    EXPECT_TRUE(assistant->IsVisible());
    EXPECT_EQ(assistant->GetY(), cPlayer::kPortraitLowestY);
    // All of her is on the screen, feet above the bar's lower edge.
    EXPECT_GE(assistant->GetX(), 0);
    EXPECT_LE(assistant->GetX() + assistant->GetWidth(), std::int32_t(kWidth) / 3);
    EXPECT_LE(assistant->GetY() + assistant->GetHeight(), std::int32_t(kHeight));
    // The ripe herb's floating text (light green) is drawn on one line above
    // the plant, not on its green leaves and yellow flowers (the shot's
    // picture check reads it); none of it reaches the screen's right edge or
    // over the next plot.
    ASSERT_FALSE(herb.PopText().Entries().empty());
    EXPECT_EQ(herb.PopText().Entries()[0].text.find(u'\n'), std::u16string::npos);
    const auto popGreen = [](std::uint32_t p) {
        return ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) < 150 && (p & 0xFF) > 90 && (p & 0xFF) < 200;
    };
    const cCultivationDlg& next = menu->Panel(1);
    std::size_t popPixels = 0, atEdge = 0, overNext = 0;
    for (std::int32_t row = herb.GetY() - 60; row < herb.GetY() + 96; ++row) {
        for (std::int32_t column = int(kWidth) / 2; column < int(kWidth); ++column) {
            const bool green = popGreen(panels[std::size_t(row) * kWidth + std::size_t(column)]);
            popPixels += green ? 1 : 0;
            atEdge += green && column >= int(kWidth) - 3 ? 1 : 0;
            overNext += green && column >= next.GetX() && column < next.GetX() + kPopTextPlotWidth ? 1 : 0;
        }
    }
    EXPECT_GT(popPixels, 20u);
    EXPECT_EQ(atEdge, 0u);
    EXPECT_EQ(overNext, 0u);
    // At rest it is legible; at its widest swell it stays clear of the next plot.
    ExpectPopTextLegibleWithin(herb, 0, kPopTextPlotWidth + 2 * kPopTextPlotGap);
    // At rest it reads on what lies around it as a player sees it, its rim
    // taken for text.
    for (int i = 0; i < 20 && !PopTextRests(herb); ++i) {
        Frame();
    }
    ASSERT_TRUE(PopTextRests(herb));
    Shoot("assistant_menu_cultivation_ripe_text");
    const UIBounds above{herb.GetX() - kPopTextPlotGap, herb.GetY() - 60, int(kWidth) - 1,
                         herb.GetY() + std::int32_t(herb.GetHeight()) / 4};
    EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, above), 4.5);
    // Each gauge's label fits inside its gauge.
    for (std::size_t i = 0; i < menu->GetPanelCount(); ++i) {
        cCultivationDlg& panel = menu->Panel(i);
        cStaticText& label = panel.HerbButton().Bar().Label();
        EXPECT_LE(label.MeasureText(panel.TimeLabel()), std::int32_t(label.GetWidth()) - 4) << i;
    }

    // Her greeting typed out whole, inside its bubble.
    cSpeechBubble& bubble = portraits->Portrait(cPlayer::kAssistantPortrait)->UpperBubble();
    for (int i = 0; i < 200 && !bubble.IsTypingDone(); ++i) {
        Frame();
    }
    ASSERT_TRUE(bubble.IsTypingDone());
    const std::vector<std::uint32_t> greeting = Shoot("assistant_menu_greeting");
    std::u16string typed = bubble.GetWrappedText();
    std::erase(typed, u'\n');
    EXPECT_EQ(typed, std::u16string(Text(82)));
    EXPECT_EQ(bubble.GetShownChars(), bubble.GetTotalChars());
    EXPECT_GE(bubble.GetX(), 0);
    EXPECT_LE(bubble.GetX() + bubble.GetWidth(), std::int32_t(kWidth));
    std::int32_t breaks = 0;
    const std::int32_t textWidth = bubble.Label().MeasureText(bubble.GetWrappedText(), &breaks);
    EXPECT_LE(textWidth + 2 * bubble.GetTextMarginX(), bubble.GetWidth());
    EXPECT_LE((breaks + 1) * bubble.Label().GetLineHeight(), std::int32_t(bubble.Label().GetHeight()));
    // The last words are lit inside the bubble's right part.
    EXPECT_GT(TestKit::Lit(greeting, bubble.GetX() + bubble.GetWidth() * 3 / 4, bubble.GetY(),
                           bubble.GetWidth() / 4 - 4, bubble.GetHeight()),
              20u);
    TestKit::ExpectLikeReference(greeting, kWidth, kHeight,
                                 std::string("client/town/tests/reference/assistant_menu_greeting_") +
                                     (GetParam() == 3 ? "ja" : "en") + ".txt");

    // The upgrade question over the panels.
    std::vector<std::uint32_t> questionShot;
    std::array<std::int32_t, 4> titleBand{};
    boxes.shoot = [&](cMessageBox& box) {
        if (questionShot.empty()) {
            questionShot = Shoot("assistant_menu_upgrade_question", &box);
            // The title's line across the middle of the box's top, inside its frame.
            titleBand = {box.Frame().GetX() + std::int32_t(box.Frame().GetWidth()) / 4, box.Frame().GetY() + 12,
                         std::int32_t(box.Frame().GetWidth()) / 2, 28};
        }
    };
    cButton& upgrade = menu->Panel(1).UpgradeButton();
    const std::int32_t x = upgrade.GetX() + 20, y = upgrade.GetY() + 20;
    Frame({WindowEvent::Move(x, y)});
    Frame({WindowEvent::Down(0, x, y)});
    Frame({WindowEvent::Up(0, x, y)});
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[1].find(u"5,000") != std::u16string::npos, true);
    ASSERT_FALSE(questionShot.empty());
    // Its "Notice" title reads on the cream face: its letters are dark, and
    // none is the pale gold (bright, little blue) that the cream washes out.
    std::size_t dark = 0, paleGold = 0;
    for (std::int32_t row = titleBand[1]; row < titleBand[1] + titleBand[3]; ++row) {
        for (std::int32_t column = titleBand[0]; column < titleBand[0] + titleBand[2]; ++column) {
            const std::uint32_t p = questionShot[std::size_t(row) * kWidth + std::size_t(column)];
            const std::uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
            dark += r + g + b < 300u ? 1 : 0;
            paleGold += r > 200u && g > 170u && b < 160u ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 40u);
    EXPECT_LT(paleGold, 5u);

    // The bag of the cottage's bar, over the dimmed cottage.
    boxes.shoot = nullptr;
    manager->SetInventoryMaker(&cInventoryView::Make);
    cQuickDialog& bar = *manager->QuickDialog();
    ASSERT_TRUE(bar.OpenInventory());
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    ASSERT_NE(bar.Dialog(), nullptr);
    Shoot("assistant_menu_bag");
    ASSERT_TRUE(bar.OpenInventory()) << "asked again, it closes";
    manager->SetInventoryMaker(nullptr);

    // The bolt beside the gold: the refill's question, saying the stamina
    // the bar does not show, then the answer.
    AssistantInfo tired = player.GetAssistantInfo();
    tired.current_stamina = std::uint16_t(player.GetMaxStamina() / 3);
    tired.stamina_clock = clock.now;
    player.SetAssistantRecord(tired);
    cTextStream asked;
    const std::u16string refill = Text(2330);
    FormatText(asked, refill.c_str(), player.GetStamina(0), player.GetMaxStamina());
    std::vector<std::string> staminaShots;
    boxes.shoot = [&](cMessageBox& box) {
        const bool question = !boxes.shown.empty() && boxes.shown.back() == asked.str();
        if (staminaShots.empty() != question) {
            return; // a notice the upgrade left
        }
        const std::string name = question ? "menu_bar_stamina_question" : "menu_bar_stamina_answer";
        if (staminaShots.size() < 2 && !Shoot(name, &box).empty()) {
            staminaShots.push_back(name);
        }
    };
    const cButton& bolt = *bar.StaminaButton();
    const std::int32_t bx = bolt.GetX() + std::int32_t(bolt.GetWidth()) / 2;
    const std::int32_t by = bolt.GetY() + std::int32_t(bolt.GetHeight()) / 2;
    Frame({WindowEvent::Move(bx, by)});
    Frame({WindowEvent::Down(0, bx, by)});
    Frame({WindowEvent::Up(0, bx, by)});
    for (int i = 0; i < 10 && staminaShots.size() < 2; ++i) {
        Frame();
    }
    EXPECT_EQ(staminaShots.size(), 2u);
    boxes.shoot = nullptr;
}

// Both plots at each growth stage, the plant taller at each: each timer
// reads on its gauge, over the leaves (the shots' checks read them), and
// the berries' ripe text, too, stands on one line above its bush.
TEST_P(AssistantMenuScreenshotTest, EachGrowthStageKeepsItsTimerAndItsRipeTextReadable)
{
    MakeCharacter(u"Ember");
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    for (int i = 0; i < 5 && boxes.shown.empty(); ++i) {
        Frame();
    }
    // Minutes grown of the herb (ripe at 60) and of the berries (at 120).
    const std::array<std::array<std::uint32_t, 2>, 2> grown = {{{10, 10}, {40, 125}}};
    for (std::size_t step = 0; step < grown.size(); ++step) {
        for (std::uint32_t plot = 0; plot < 2; ++plot) {
            CultivationState record;
            ASSERT_TRUE(player.GetCultivationInfo(plot, record));
            record.growth_clock = clock.now - grown[step][plot] * 60000;
            record.grown = 0;
            player.SetCultivationInfo(plot, record);
        }
        ASSERT_TRUE(manager->RequestStateNow(kStateTown));
        ASSERT_TRUE(manager->RequestStateNow(kStateAssistantMenu));
        cAssistantMenu* menu = dynamic_cast<cAssistantMenu*>(manager->CurrentState());
        ASSERT_NE(menu, nullptr);
        const cCultivationDlg& berries = menu->Panel(1);
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
        // The berries' ripe text at rest.
        for (int i = 0; i < 60 && step == 1 && !PopTextRests(berries); ++i) {
            Frame();
        }
        Shoot("assistant_menu_plots_stage_" + std::to_string(step));
        EXPECT_EQ(menu->Panel(0).ShownStage(), std::int32_t(step)) << step;
        EXPECT_EQ(berries.ShownStage(), std::int32_t(step * 2)) << step;
        if (step == 1) {
            ASSERT_TRUE(berries.IsFinishedShown());
            ASSERT_FALSE(berries.PopText().Entries().empty());
            EXPECT_EQ(berries.PopText().Entries()[0].text.find(u'\n'), std::u16string::npos);
            const UIBounds above{berries.GetX() - kPopTextPlotGap, berries.GetY() - 60,
                                 berries.GetX() + kPopTextPlotWidth + kPopTextPlotGap,
                                 berries.GetY() + std::int32_t(berries.GetHeight()) / 4};
            EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, above), 4.5);
        }
    }
}

// The bolt beside the gold is the stamina icon, a picture: a word written
// across it is named as ink on a picture.
TEST_P(AssistantMenuScreenshotTest, ThePictureCheckNamesAWordOnTheStaminaBolt)
{
    MakeCharacter(u"Ember");
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    for (int i = 0; i < 5 && boxes.shown.empty(); ++i) {
        Frame();
    }
    ASSERT_NE(manager->QuickDialog(), nullptr);
    const cButton* bolt = manager->QuickDialog()->StaminaButton();
    ASSERT_NE(bolt, nullptr);
    const std::vector<std::string> faults = CheckedFaultsWithWordOver("menu_bar_word_on_bolt", *bolt, UiFontFile());
    EXPECT_EQ(TestKit::FaultsOfKind(faults, TestKit::kInkOnPicture), 1) << ::testing::PrintToString(faults);
}

// The menu opened from the bar with a click over the cottage, in the frames
// the window draws while it stays open: its dim covers the assistant and her
// panels' growth timers as it covers the rest; the menu itself is bright.
TEST_P(AssistantMenuScreenshotTest, TheMenuDimsTheAssistantAndTheGrowthTimers)
{
    MakeCharacter(u"Ember");
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    for (int i = 0; i < 5 && boxes.shown.empty(); ++i) {
        Frame();
    }
    // Both plots growing, their timers counting down.
    for (std::uint32_t plot = 0; plot < 2; ++plot) {
        CultivationState record;
        ASSERT_TRUE(player.GetCultivationInfo(plot, record));
        record.growth_clock = clock.now - 600000;
        player.SetCultivationInfo(plot, record);
    }
    ASSERT_TRUE(manager->RequestStateNow(kStateTown));
    ASSERT_TRUE(manager->RequestStateNow(kStateAssistantMenu));
    cAssistantMenu* menu = dynamic_cast<cAssistantMenu*>(manager->CurrentState());
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    cQuickDialog& bar = *manager->QuickDialog();
    const cUIBoxWithFP& button = *bar.MenuButton();
    const std::int32_t x = button.GetX() + std::int32_t(button.GetWidth()) / 2;
    const std::int32_t y = button.GetY() + std::int32_t(button.GetHeight()) / 2;
    Frame({WindowEvent::Move(x, y)});
    Frame({WindowEvent::Down(0, x, y)});
    for (int i = 0; i < TestKit::kHeldClickFrames; ++i) {
        Frame();
    }
    Frame({WindowEvent::Up(0, x, y)});
    Frame();
    ASSERT_TRUE(bar.IsPanelShown());

    // A second and more of frames: she moves, the timers count.
    const std::vector<std::uint32_t> shot = ShootAsWindow("assistant_menu_menu_open", 70, [this] {
        clock.now += 480;
        Frame();
    });
    ASSERT_EQ(shot.size(), std::size_t(kWidth) * kHeight);
    const UIBounds panel = TestKit::BoundsOf(*bar.MenuPanel());
    const cCharacter* assistant = portraits->Portrait(cPlayer::kAssistantPortrait);
    ASSERT_NE(assistant, nullptr);
    ASSERT_TRUE(assistant->IsVisible());
    EXPECT_EQ(TestKit::BrightBeside(shot, panel, TestKit::BoundsOf(*assistant)), 0u)
        << "the assistant shows bright over the menu's dim";
    for (std::size_t i = 0; i < menu->GetPanelCount(); ++i) {
        const cProgressBox& timer = menu->Panel(i).HerbButton().Bar();
        ASSERT_TRUE(timer.IsVisible()) << i;
        EXPECT_EQ(TestKit::BrightBeside(shot, panel, TestKit::BoundsOf(timer)), 0u)
            << "plot " << i << "'s timer shows bright over the menu's dim";
    }
    EXPECT_EQ(TestKit::BrightBeside(shot, panel), 0u) << "something beside the menu is not dimmed";
    EXPECT_GT(TestKit::Lit(shot, panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top),
              std::size_t(panel.right - panel.left) * std::size_t(panel.bottom - panel.top) / 2)
        << "the menu is bright";
}

// A scene played behind the black (the menu event's kinds 8 and 9): the
// black hides the menu while it plays, and once the picture has faded back
// in, the assistant stands at home again as before.
TEST_P(AssistantMenuScreenshotTest, TheAssistantStandsAtHomeAgainAfterASceneBehindTheBlack)
{
    MakeCharacter(u"Ember");
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    ASSERT_NE(dynamic_cast<cAssistantMenu*>(manager->CurrentState()), nullptr);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    auto* portraits = dynamic_cast<cCharacterPortraits*>(player.PortraitHost());
    ASSERT_NE(portraits, nullptr);
    const cCharacter* assistant = portraits->Portrait(cPlayer::kAssistantPortrait);
    ASSERT_NE(assistant, nullptr);
    const std::int32_t x = std::max(assistant->GetX(), 0), y = std::max(assistant->GetY(), 0);
    const std::int32_t w = std::min(assistant->GetWidth(), std::int32_t(kWidth) - x);
    const std::int32_t h = std::min(assistant->GetHeight(), std::int32_t(kHeight) - y);
    const std::vector<std::uint32_t> before = Shoot("assistant_menu_before_scene");
    for (const std::int32_t kind : {8, 9}) {
        ASSERT_TRUE(manager->StartEvent(kind));
        for (int i = 0; i < 200 && (manager->IsInEvent() || manager->IsFading()); ++i) {
            Frame();
        }
        EXPECT_FALSE(manager->IsInEvent()) << "kind " << kind;
        if (kind == 8) {
            // The menu's labels lie under the fade's black: hidden while the
            // scene plays, not covered (the shot's checks say so).
            EXPECT_EQ(manager->FadeAlpha(), 255);
            Shoot("assistant_menu_behind_the_black");
        }
    }
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    const std::vector<std::uint32_t> after = Shoot("assistant_menu_after_scene");
    EXPECT_TRUE(player.IsCharacterShown(cPlayer::kAssistantPortrait));
    // Her figure is drawn where it was: hardly a pixel of her place changed.
    EXPECT_LT(Changed(before, after, x, y, w, h), std::size_t(w * h / 20));
}

// A start into a keeper whose menu event waits at its popup: the popup comes
// as the menu is entered and is drawn once the menu has faded in.
TEST_P(AssistantMenuScreenshotTest, TheMenuEventsPopupAtAStartShowsOverTheMenu)
{
    MakeCharacter(u"Ember");
    Exec("delete from user_current_event" + Key());
    Exec("insert into user_current_event values(" + std::to_string(account) +
         ", 0, 0, 34, 1, datetime('now','localtime'), 2, 1, null, 0)");
    // The client events as the game runs them.
    cManagerEventView view(*manager);
    ConnectClientEvents(view, view);
    std::vector<std::uint32_t> popupShot;
    bool fadingAtShot = true;
    int overlayAtShot = -1;
    boxes.shoot = [&](cMessageBox& box) {
        fadingAtShot = manager->IsFading();
        overlayAtShot = manager->FadeAlpha();
        popupShot = Shoot("assistant_menu_event_popup", &box);
    };
    EnterLobby();
    // The road's frames as the game runs them: the portraits, the client
    // events and the server's timers.
    steps = {true, true, true};
    for (int i = 0; i < 400 && boxes.shown.empty(); ++i) {
        Frames(1);
    }
    boxes.shoot = nullptr;
    DisconnectClientEvents();
    events.reset();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], Text(30653));
    ASSERT_FALSE(popupShot.empty());
    // The popup's middle is drawn, over the menu faded in: no fade's black
    // over it.
    EXPECT_GT(TestKit::Lit(popupShot, int(kWidth) / 2 - 150, int(kHeight) / 2 - 60, 300, 120), 20000u);
    EXPECT_FALSE(fadingAtShot);
    EXPECT_EQ(overlayAtShot, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, AssistantMenuScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::AssistantTest
