// The notice damaged quest scripts bring as the character loads, drawn by
// the GL renderer off-screen in English and Japanese as the game shows it:
// its words, the files' names and why stay inside the box, clear of its edge
// and of its OK button, and a name stands whole on one line; several at once
// are counted in one box.

#include "client/testkit/RecordedRoadFixture.h"
#include "client/testkit/gl/LanguageName.h"
#include "client/testkit/gl/ModalShotPrompt.h"
#include "framework/Text.h"

#include <algorithm>
#include <string>

namespace Lumra::LobbyTest {
namespace {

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

// A jump to a row the script does not have: the longest reason a script's
// check gives, after the file's name.
constexpr char16_t kDamagedNoticeScript[] = u"\t10\t30200\t2\t30201\t30202\t30203\t1\n"
                                            u"\t9\t99\t\t\t\t\t\t\n\t5\t\t\t\t\t\t\t\n";

class DamagedQuestNoticeShot : public TestKit::QuestionShotTest<RecordedRoadTest> {
protected:
    // Event `id`'s script damaged so.
    void DamageQuestScript(std::uint32_t id)
    {
        m_dir.WriteUtf16("Events/event_" + std::to_string(id) + ".pest", ToU16(id) + kDamagedNoticeScript);
    }

    // The notice, shot as `shot`, keeps its words, the files' names and why
    // inside the box, clear of its edge and of its OK button, on the screen;
    // OK closes it. Its text is returned.
    std::u16string LookedAtNotice(const std::string& shot, const std::vector<std::u16string>& names)
    {
        AnswerByMouse(shot, 0);
        const auto answer = prompt.step;
        bool looked = false;
        prompt.step = [&](cMessageBox& box) {
            if (!looked) {
                looked = true;
                EXPECT_EQ(DamagedNoticeInkOutside(box), 0u) << "letters on the frame's edge or by the OK button";
                const std::u16string& lines = box.LaidOutText();
                for (const std::u16string& name : names) {
                    EXPECT_NE(lines.find(name), std::u16string::npos) << ToUtf8(name) << " in " << ToUtf8(lines);
                }
                const UIBounds frame = TestKit::BoundsOf(box.Frame());
                EXPECT_TRUE(frame.top >= 0 && frame.bottom < std::int32_t(TestKit::kShotHeight)) << "on the screen";
            }
            return answer(box);
        };
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        EXPECT_TRUE(looked && checked);
        EXPECT_EQ(prompt.answers, (std::vector<std::int32_t>{0})) << "OK clicked";
        EXPECT_EQ(prompt.shown.size(), 1u);
        return prompt.shown.empty() ? std::u16string() : prompt.shown[0];
    }
};

TEST_P(DamagedQuestNoticeShot, ItsTextAndTheFileNameStayInsideTheBox)
{
    DamageQuestScript(10000);
    const std::u16string shown = LookedAtNotice("damaged_quest_notice", {u"Events/event_10000.pest"});
    EXPECT_NE(shown.find(GetParam() == 2 ? u"\nEvents/event_10000.pest (the file is damaged)"
                                         : u"\nEvents/event_10000.pest（ファイルが壊れています）"),
              std::u16string::npos)
        << ToUtf8(shown);
}

// Five quests damaged at once: one box counts them, names the first three
// with why, and counts the other two, inside the box and on the screen.
TEST_P(DamagedQuestNoticeShot, SeveralDamagedQuestsAreCountedInsideOneBox)
{
    HoldEvents({1, 4, 13});
    for (const std::uint32_t id : {10000u, 50000u, 1u, 4u, 13u}) {
        DamageQuestScript(id);
    }
    const std::u16string shown = LookedAtNotice("damaged_quest_notice_several", {u"Events/event_"});
    std::size_t named = 0;
    for (std::size_t at = shown.find(u"\nEvents/event_"); at != std::u16string::npos;
         at = shown.find(u"\nEvents/event_", at + 1)) {
        ++named;
    }
    EXPECT_EQ(named, 3u) << ToUtf8(shown);
}

INSTANTIATE_TEST_SUITE_P(Languages, DamagedQuestNoticeShot, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::LobbyTest
