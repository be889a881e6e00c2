// The library on the real server half: its menu on the main button bar, the
// reading corner opened, a book read and closed back to the menu, the talk
// panel, and leaving through the history.

#include "client/town/tests/KeeperShopFixture.h"

#include "gamedata/messages/EventMessages.h"

namespace Lumra::WeaponShopTest {
namespace {

class LibraryTest : public KeeperShopRoadTest {
protected:
    cLibrary& Library() { return *Current<cLibrary>(); }
    void EnterLibrary() { EnterAs<cLibrary>(kStateLibrary); }
    cAlarmButton* BarButton(std::int32_t group, std::int32_t key) const
    {
        return manager->ButtonBar()->GetButton(group, key);
    }
    void ExpectMenu()
    {
        EXPECT_EQ(Library().GetMode(), cLibrary::kModeMenu);
        EXPECT_EQ(LineOf(cLibrary::kNpc), T(cLibrary::kTextMenu));
        EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cLibrary::kMenuGroup);
    }
};

TEST_F(LibraryTest, EnteringGreetsAndPutsTheMenuOnTheMainBar)
{
    EnterLibrary();
    cLibrary& library = Library();
    ExpectMenu();
    // The earlier screens' buttons are gone: group 1 holds talk, reading and back.
    ASSERT_NO_FATAL_FAILURE(
        ExpectShopBar(cLibrary::kMenuGroup, {cLibrary::kKeyTalk, cLibrary::kKeyStudy, cLibrary::kKeyExit}));
    cCharacter* keeper = Portrait(cLibrary::kNpc);
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->IsVisible());
    EXPECT_EQ(keeper->GetX(), 1280 / 4 - keeper->GetWidth() / 2);
    EXPECT_EQ(library.Study().IsShown(), 0);
    EXPECT_EQ(library.Talk().IsShown(), 0);
    EXPECT_TRUE(IgnoringFor(&library));
    Frames(5);
    EXPECT_TRUE(sent.empty());
}

TEST_F(LibraryTest, TheReadingCornerOpensReadsABookAndClosesBackToTheMenu)
{
    EnterLibrary();
    cLibrary& library = Library();
    cStudy& study = library.Study();
    ClickBar(cLibrary::kMenuGroup, cLibrary::kKeyStudy);
    ASSERT_EQ(library.GetMode(), cLibrary::kModeStudy);
    EXPECT_TRUE(study.IsShown());
    EXPECT_TRUE(study.IsActive());
    EXPECT_FALSE(study.Closed());
    EXPECT_EQ(study.GetMode(), cStudy::kModeList);
    EXPECT_EQ(study.Librarian(), cLibrary::kNpc);
    EXPECT_TRUE(study.BookList().IsVisible());
    EXPECT_EQ(study.Books().size(), std::size_t(cStudy::kBookCount));
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cLibrary::kStudyListGroup);

    // A book chosen, then opened: the panel shows its first page.
    Frames(3);
    const cRadioBox& book = *study.Books()[0];
    Click(book);
    Click(book);
    ASSERT_EQ(study.GetMode(), cStudy::kModeReading);
    EXPECT_EQ(study.ShownTitle(), cStudy::BookTitle(0));
    EXPECT_TRUE(study.ReadingPanel().IsVisible());
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cLibrary::kStudyReadingGroup);

    // Back to the list, then out of the corner.
    ClickBar(cLibrary::kStudyReadingGroup, cStudy::kBackKey);
    ASSERT_EQ(study.GetMode(), cStudy::kModeList);
    EXPECT_FALSE(study.ReadingPanel().IsVisible());
    ClickBar(cLibrary::kStudyListGroup, cStudy::kBackKey);
    Frames(2);
    EXPECT_TRUE(study.Closed());
    EXPECT_FALSE(study.IsShown());
    EXPECT_FALSE(study.IsActive());
    EXPECT_FALSE(study.BookList().IsVisible());
    ExpectMenu();
    // The reading corner sends nothing.
    EXPECT_TRUE(sent.empty());
}

TEST_F(LibraryTest, LeavingTheReadingCornerLeavesTheReceiverAsItWas)
{
    EnterLibrary();
    cLibrary& library = Library();
    ClickBar(cLibrary::kMenuGroup, cLibrary::kKeyStudy);
    ASSERT_EQ(library.GetMode(), cLibrary::kModeStudy);
    // Someone else took the packets meanwhile: closing the study keeps them there.
    int other = 0;
    manager->SetReceiver([](cStdPacket&, void*) {}, &other);
    ClickBar(cLibrary::kStudyListGroup, cStudy::kBackKey);
    Frames(2);
    ASSERT_EQ(library.GetMode(), cLibrary::kModeMenu);
    EXPECT_EQ(manager->GetReceiver().user, &other);
    EXPECT_FALSE(IgnoringFor(&library));
}

TEST_F(LibraryTest, TalkListsTheLibrariansEventsAndClosesBackToTheMenu)
{
    EnterLibrary();
    cLibrary& library = Library();
    cTalkMode& mode = library.Talk();
    ClickBar(cLibrary::kMenuGroup, cLibrary::kKeyTalk);
    ASSERT_EQ(library.GetMode(), cLibrary::kModeTalk);
    ASSERT_NO_FATAL_FAILURE(ExpectTalkListing(mode, cLibrary::kNpc));
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cTalkMode::kBarGroup);

    CloseTalk(mode);
    ExpectMenu();
    EXPECT_TRUE(IgnoringFor(&library));
}

TEST_F(LibraryTest, BackLeavesThroughTheHistoryWithAFade)
{
    EnterLibrary();
    ClickBar(cLibrary::kMenuGroup, cLibrary::kKeyExit);
    ExpectLeftFor(cLibrary::kNpc);
}

} // namespace
} // namespace Lumra::WeaponShopTest
