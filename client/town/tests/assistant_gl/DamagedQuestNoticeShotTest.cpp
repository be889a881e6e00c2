// The notice a damaged quest script brings as the character loads, drawn by
// the GL renderer off-screen in English and Japanese as the game shows it:
// its words, the file's name and why stay inside the box, clear of its edge
// and of its OK button, and the name stands whole on one line.

#include "client/testkit/RecordedRoadFixture.h"
#include "client/testkit/gl/LanguageName.h"
#include "client/testkit/gl/ModalShotPrompt.h"
#include "framework/Text.h"

#include <algorithm>
#include <string>

namespace Lumra::LobbyTest {
namespace {

using DamagedQuestNoticeShot = TestKit::QuestionShotTest<RecordedRoadTest>;

// The frame's border, which no letter may touch.
constexpr std::int32_t kDamagedNoticeBorder = 10;

// Letters of the box's text layer (the frame's size, its title included)
// that lie on its border or level with or below its buttons' tops.
std::size_t DamagedNoticeInkOutside(cMessageBox& box)
{
    cResizingBox& frame = box.Frame();
    const std::vector<std::uint32_t> ink = frame.Label().GetPixels();
    const std::int32_t width = std::int32_t(frame.Label().GetWidth());
    const std::int32_t height = std::int32_t(frame.Label().GetHeight());
    std::int32_t buttonsTop = height;
    for (const auto& button : box.Buttons()) {
        buttonsTop = std::min(buttonsTop, button->GetY() - frame.GetY());
    }
    std::size_t outside = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const bool inside = x >= kDamagedNoticeBorder && x < width - kDamagedNoticeBorder &&
                                y >= kDamagedNoticeBorder && y < buttonsTop;
            outside += at < ink.size() && (ink[at] >> 24) != 0 && !inside ? 1 : 0;
        }
    }
    return outside;
}

TEST_P(DamagedQuestNoticeShot, ItsTextAndTheFileNameStayInsideTheBox)
{
    // A jump to a row the script does not have: the longest reason a
    // script's check gives, after the file's name.
    m_dir.WriteUtf16("Events/event_10000.pest", u"10000\t10\t30200\t2\t30201\t30202\t30203\t1\n"
                                                u"\t9\t99\t\t\t\t\t\t\n\t5\t\t\t\t\t\t\t\n");
    AnswerByMouse("damaged_quest_notice", 0);
    const auto answer = prompt.step;
    bool looked = false;
    prompt.step = [&](cMessageBox& box) {
        if (!looked) {
            looked = true;
            EXPECT_EQ(DamagedNoticeInkOutside(box), 0u) << "letters on the frame's edge or by the OK button";
            const std::u16string& lines = box.LaidOutText();
            EXPECT_NE(lines.find(u"Events/event_10000.pest"), std::u16string::npos) << ToUtf8(lines);
            const UIBounds frame = TestKit::BoundsOf(box.Frame());
            EXPECT_TRUE(frame.top >= 0 && frame.bottom < std::int32_t(TestKit::kShotHeight)) << "on the screen";
        }
        return answer(box);
    };
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_NE(prompt.shown[0].find(u"\nEvents/event_10000.pest (damaged: row 2, column 3 leads to row 99"),
              std::u16string::npos)
        << ToUtf8(prompt.shown[0]);
    EXPECT_TRUE(looked && checked);
    EXPECT_EQ(prompt.answers, (std::vector<std::int32_t>{0})) << "OK clicked";
}

INSTANTIATE_TEST_SUITE_P(Languages, DamagedQuestNoticeShot, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::LobbyTest
