// The lobby and the assistant menu's stand-in under the main menu bar, drawn
// by the GL renderer off-screen in English and Japanese and written to PNG
// beside the game directory for looking at.

#include "client/core/QuickDialog.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/LobbyFixture.h"
#include "client/testkit/ReferenceThumbnail.h"
#include "ui/AlarmButton.h"
#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/ScreenBox.h"
#include "client/testkit/gl/LanguageName.h"

#include <algorithm>
#include <cstdlib>

namespace Lumra::LobbyTest {
namespace {

class LobbyScreenshotTest : public TestKit::GlScreenshotTest<LobbyRoadTest> {
protected:
    void SetUp() override { SetUpShotScreen(); }
};

TEST_P(LobbyScreenshotTest, LobbyNameWindowAndAssistantMenuWithTheMenuBar)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    MakeCharacter(u"Ember");
    EnterLobby();
    RunUntil(kStateLobby);
    const std::vector<std::uint32_t> shot = Shoot("lobby");
    TestKit::ExpectLikeReference(shot, TestKit::kShotWidth, TestKit::kShotHeight,
                                 std::string("client/core/tests/reference/lobby_") + (GetParam() == 3 ? "ja" : "en") +
                                     ".txt");
    // The caption's band is see-through, and what shows through it moves
    // with the window's shape: its ink reads on the band's lightest shade
    // anywhere along it, not only on what lies under the text today.
    const auto caption = std::find_if(lastTexts.begin(), lastTexts.end(), [](const TestKit::TextReading& text) {
        return text.fontSize == 16 && text.bounds.right - text.bounds.left + 1 == std::int32_t(TestKit::kShotWidth);
    });
    ASSERT_NE(caption, lastTexts.end());
    std::uint32_t lightest = 0;
    // Inside the band's gold rims, clear of the text.
    for (std::int32_t y = caption->bounds.top + 8; y <= caption->bounds.bottom - 8; ++y) {
        for (std::int32_t x = 0; x < std::int32_t(TestKit::kShotWidth); ++x) {
            if (x >= caption->ink.left - 4 && x <= caption->ink.right + 4) {
                continue;
            }
            const std::uint32_t band = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)] & 0xFFFFFFu;
            if (TestKit::ContrastRatio(band, 0) > TestKit::ContrastRatio(lightest, 0)) {
                lightest = band;
            }
        }
    }
    EXPECT_GE(TestKit::ContrastRatio(caption->colour, lightest), 4.5)
        << std::hex << caption->colour << " on " << lightest;

    // The name window, as a refused name opens it.
    cLobby* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->SetMode(cLobby::kNameWindow));
    lobby->NameField()->InsertText(GetParam() == 3 ? u"ルミナ" : u"Lumina");
    Shoot("lobby_name_window");
    // A name typed with emoji: each picture no shipped face has shows as the
    // replacement mark, its joiner and variation selector as nothing, and the
    // field draws the name as wide as the same name written with the marks.
    cEditControl& field = *lobby->NameField();
    const std::u16string withMarks = GetParam() == 3 ? u"ルミナ\uFFFD\uFFFD" : u"Lumina\uFFFD\uFFFD";
    const std::int32_t markWidth = field.MeasureText(withMarks);
    field.ClearText();
    field.InsertText(GetParam() == 3 ? u"ルミナ\U0001F409\u200D\U0001F525\uFE0F"
                                     : u"Lumina\U0001F409\u200D\U0001F525\uFE0F");
    Shoot("lobby_name_emoji");
    EXPECT_EQ(field.MeasureText(field.GetText()), markWidth);
    EXPECT_GT(markWidth, field.MeasureText(GetParam() == 3 ? u"ルミナ" : u"Lumina"));
    lobby->SetMode(cLobby::kChooseSlot);

    RunUntil(kStateAssistantMenu);
    player.SetMailCount(2);
    manager->QuickDialog()->RefreshAlarms(true);
    Shoot("assistant_menu_bar");

    const cAlarmButton& menu = *manager->QuickDialog()->MenuButton();
    for (std::int32_t code : {kMouseLeftPressed, kMouseLeftReleased}) {
        UIInputEvent event{code, menu.GetX() + 10, menu.GetY() + 10};
        manager->QuickDialog()->Update(&event, 1);
    }
    ASSERT_TRUE(manager->IsQuickMenuShown());
    const std::vector<std::uint32_t> panel = Shoot("assistant_menu_panel");
    // Each tile's black caption keeps off the tile's border on both sides.
    for (int i = 0; i < cQuickDialog::kIcons; ++i) {
        const cAlarmButton* tile = manager->QuickDialog()->Icon(i);
        ASSERT_NE(tile, nullptr);
        const std::int32_t x0 = tile->GetX(), w = std::int32_t(tile->GetWidth());
        const std::int32_t mid = tile->GetY() + std::int32_t(float(tile->GetHeight()) * 0.72f);
        std::size_t atEdge = 0;
        for (std::int32_t y = mid - 8; y < mid + 8; ++y) {
            for (std::int32_t dx = 2; dx < 7; ++dx) {
                for (std::int32_t x : {x0 + dx, x0 + w - 1 - dx}) {
                    const std::uint32_t p = panel[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
                    atEdge += ((p >> 16) & 0xFFu) < 25u && ((p >> 8) & 0xFFu) < 25u && (p & 0xFFu) < 25u ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(atEdge, 0u) << "caption of tile " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::LobbyTest
