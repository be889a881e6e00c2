// The study dialog driven by clicks through the game-state manager, inside a
// small stand-in for the library screen that opens it, feeds it and takes it
// down when it closes: books listed and paged, a book read page by page and
// back to the list, and the list left.

#include "client/testkit/ScreenFixture.h"

#include "client/core/GameState.h"

#include "client/core/Player.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/Study.h"
#include "ui/AlarmButton.h"

namespace Lumra::ScreenTest {
namespace {

constexpr std::uint32_t kLibrarian = 4;

// What the library does with its study dialog, and nothing more.
class cLibraryStandIn : public cGameState {
public:
    // The manager makes the state through the registered Make function, so the test gets no
    // pointer from it. Init leaves one here, and SetUp picks it up once the state has settled.
    static inline cLibraryStandIn* current = nullptr;
    bool Init(cClientHost* app, cRenderer* renderer) override
    {
        m_app = app;
        m_renderer = renderer;
        current = this;
        // Group 3 of the bar is current while the list shows and group 4 while a book is read; the
        // tests find the two back buttons by these numbers.
        return study.Init(app, renderer, 3, 4);
    }
    bool Update() override
    {
        if (!study.IsActive()) {
            return true;
        }
        const bool ok = study.Update();
        // Close makes the dialog inactive, so the next update stops at the check above and closes
        // goes up once per closing, not once per frame.
        if (ok && study.Closed()) {
            study.Close();
            ++closes;
        }
        return ok;
    }
    bool Render() override { return study.Render(); }
    bool Release() override { return study.Release(); }
    ~cLibraryStandIn() override
    {
        // Clears the pointer only if it still names this object, so that destroying an older state
        // cannot wipe out a newer one that has already run Init.
        if (current == this) {
            current = nullptr;
        }
    }
    static cGameState* Make() { return new cLibraryStandIn; }

    cStudy study;
    int closes = 0;
};

class StudyTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        portraits = std::make_unique<cCharacterPortraits>(app.get(), &renderer, *game);
        player.SetGameManager(game);
        player.SetPortraitHost(portraits.get());
        manager->SetPlayer(&player);
        manager->Factory().Register(kStateLibrary, &cLibraryStandIn::Make);
        manager->RequestState(kStateLibrary);
        Settle();
        ASSERT_EQ(manager->CurrentId(), kStateLibrary);
        library = cLibraryStandIn::current;
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override
    {
        // The portraits hold sounds of the fixture's factory.
        manager->SetPlayer(nullptr);
        // The player holds a plain pointer to the portraits, so it is cleared before they are
        // destroyed.
        player.SetPortraitHost(nullptr);
        portraits.reset();
        ScreenFixture::TearDown();
    }
    void Settle()
    {
        // The limit of 100 frames keeps a state that never settles from hanging the run; SetUp's
        // check of the current state then fails instead.
        for (int i = 0; i < 100 && !manager->IsSettled(); ++i) {
            Frame({});
        }
    }
    cStudy& Study() { return library->study; }
    // A click: press in one frame, release in the next; then a quiet frame
    // long enough for the bar to finish any slide it started.
    template <typename Box> void Click(const Box& box) { ClickAt(Centre(box)); }
    void ClickAt(std::pair<std::int32_t, std::int32_t> at)
    {
        Frame({Down(at)});
        Frame({Up(at)});
        Frame({}, 400);
    }
    // Both groups keep their back button under the same key, so the group decides which one is
    // clicked. The assertion ends only this helper: if the button is missing, the failure is
    // recorded and the test goes on without a click.
    void ClickBack(std::int32_t group)
    {
        const cAlarmButton* back = Bar().GetButton(group, cStudy::kBackKey);
        ASSERT_NE(back, nullptr);
        ClickAt(Centre(*back));
    }
    std::u16string PageLabel() { return Text(Study().PageBox().GetCurrentPage(), Study().PageBox().GetPageCount()); }
    static std::u16string Text(std::int32_t page, std::int32_t count)
    {
        // The page counts from 0 and is shown from 1, while the count is shown as it is: page 0 of
        // 3 gives "1/3". Each number becomes a single digit, so this holds up to page index 8 and
        // a count of 9.
        return u"" + std::u16string(1, char16_t(u'1' + page)) + u"/" + std::u16string(1, char16_t(u'0' + count));
    }
    // Takes the line breaks out of the bubble's wrapped text so it can be compared with the
    // unwrapped source string. A missing portrait gives a marker text, so the comparison fails
    // readably instead of reading through null.
    std::u16string LibrarianLine() const
    {
        cCharacter* librarian = portraits->Portrait(kLibrarian);
        if (librarian == nullptr) {
            return u"<no portrait>";
        }
        std::u16string line = librarian->UpperBubble().GetWrappedText();
        std::erase(line, u'\n');
        return line;
    }
    void OpenStudy()
    {
        ASSERT_TRUE(Study().Open(kLibrarian));
        Frame({}, 400);
    }
    void ReadBook(std::int32_t book)
    {
        // The list shows six books at a time, so the page holding this one is brought up before
        // its button is clicked. Book 38, for instance, is on page index 38 / 6 = 6, the last.
        Study().BookList().ShowItemPage(Study().Books()[std::size_t(book)].get());
        const cRadioBox& button = *Study().Books()[std::size_t(book)];
        Click(button); // chosen: the librarian tells of it
        Click(button); // opened
    }
    // A point in the left or right quarter of the screen, above the bar.
    std::pair<std::int32_t, std::int32_t> LeftQuarter() const { return {100, 300}; }
    // 1280 - 100 = 1180 lies inside the right turning area, which starts at 960; the left point,
    // 100, lies inside the one that ends at 320.
    std::pair<std::int32_t, std::int32_t> RightQuarter() const { return {1280 - 100, 300}; }

    cPlayer player;
    std::unique_ptr<cCharacterPortraits> portraits;
    cLibraryStandIn* library = nullptr;
};

TEST_F(StudyTest, StartsClosedAndHiddenWithBothBackButtonsOnTheBar)
{
    EXPECT_EQ(Study().GetMode(), cStudy::kModeIdle);
    EXPECT_TRUE(Study().Closed());
    EXPECT_FALSE(Study().IsShown());
    EXPECT_FALSE(Study().BookList().IsVisible());
    EXPECT_FALSE(Study().ReadingPanel().IsVisible());
    EXPECT_FALSE(Study().PageBox().IsVisible());
    EXPECT_NE(Bar().GetButton(3, cStudy::kBackKey), nullptr);
    EXPECT_NE(Bar().GetButton(4, cStudy::kBackKey), nullptr);
    // The turning areas: the outer quarters of the screen down to the bar.
    const cButton& prev = Study().PageBox().PrevButton();
    const cButton& next = Study().PageBox().NextButton();
    // The screen is 1280 wide, so a quarter is 320 and the right-hand area starts at 960.
    EXPECT_EQ(prev.GetX(), 0);
    EXPECT_EQ(next.GetX(), 1280 - 320);
    EXPECT_EQ(prev.GetWidth(), 320u);
    EXPECT_EQ(prev.GetHeight(), 960u - Bar().GetHeight() - 32);
    // The page label sits on the reading panel's bottom edge, centred.
    const cStaticText& label = Study().PageBox().Label();
    // A label 256 wide leaves 1024 over, half on each side, so it starts at 512.
    EXPECT_EQ(label.GetX(), (1280 - 256) / 2);
    EXPECT_EQ(label.GetY() + std::int32_t(label.GetHeight()),
              Study().ReadingPanel().GetY() + std::int32_t(Study().ReadingPanel().GetHeight()));
}

TEST_F(StudyTest, OpensOnFortyBooksInSevenPagesWithTheLibrarianGreeting)
{
    OpenStudy();
    EXPECT_EQ(Study().GetMode(), cStudy::kModeList);
    EXPECT_FALSE(Study().Closed());
    EXPECT_TRUE(Study().IsShown());
    EXPECT_TRUE(Study().IsActive());
    EXPECT_TRUE(player.IsCharacterShown(kLibrarian));
    EXPECT_EQ(LibrarianLine(), game->GetString(69));
    EXPECT_EQ(Bar().GetCurrentGroup(), 3);
    ASSERT_EQ(Study().Books().size(), 40u);
    EXPECT_EQ(Study().BookList().Items().size(), 40u);
    // Forty books at six to a page fill six pages and leave four for a seventh. Page indexes count
    // from 0, so the last is 6.
    EXPECT_EQ(Study().BookList().GetPageCount(), 7);
    EXPECT_EQ(Study().BookList().GetCurrentPage(), 0);
    EXPECT_EQ(Study().BookList().PageItems().size(), 6u);
    int groupStarts = 0;
    for (const auto& book : Study().Books()) {
        groupStarts += book->IsGroupStart() ? 1 : 0;
        EXPECT_FALSE(book->IsSelected());
    }
    EXPECT_EQ(groupStarts, 1) << "one radio group: one book chosen at a time";

    // Paging on through the list to its last page (four books) and no further.
    for (int i = 0; i < 7; ++i) {
        // Six of the seven clicks go from page 0 to page 6; the seventh has to leave it there.
        Click(Study().BookList().PageBox().NextButton());
    }
    EXPECT_EQ(Study().BookList().GetCurrentPage(), 6);
    const std::vector<cButton*> last = Study().BookList().PageItems();
    ASSERT_EQ(last.size(), 4u);
    // The six full pages before it hold books 0 to 35, so the last page begins with book 36.
    EXPECT_EQ(last.front(), Study().Books()[36].get());
    Click(Study().BookList().PageBox().PrevButton());
    EXPECT_EQ(Study().BookList().GetCurrentPage(), 5);
}

TEST_F(StudyTest, ChoosingABookTellsOfItAndOnlyOneIsChosen)
{
    OpenStudy();
    Click(*Study().Books()[1]);
    EXPECT_TRUE(Study().Books()[1]->IsSelected());
    EXPECT_EQ(LibrarianLine(), cStudy::BookDescription(1));
    EXPECT_EQ(Study().GetMode(), cStudy::kModeList) << "the first click only chooses";
    // Clicking a different book moves both the choice and the librarian's line to it.
    Click(*Study().Books()[2]);
    EXPECT_FALSE(Study().Books()[1]->IsSelected());
    EXPECT_TRUE(Study().Books()[2]->IsSelected());
    EXPECT_EQ(LibrarianLine(), cStudy::BookDescription(2));
}

TEST_F(StudyTest, TheThreePageBookIsReadPageByPageAndClampedAtBothEnds)
{
    OpenStudy();
    ReadBook(3);
    ASSERT_EQ(Study().GetMode(), cStudy::kModeReading);
    EXPECT_EQ(Study().GetSelectedBook(), 3u);
    EXPECT_FALSE(player.IsCharacterShown(kLibrarian));
    EXPECT_FALSE(Study().BookList().IsVisible());
    EXPECT_TRUE(Study().ReadingPanel().IsVisible());
    EXPECT_TRUE(Study().PageBox().IsVisible());
    EXPECT_EQ(Bar().GetCurrentGroup(), 4);
    EXPECT_EQ(PageLabel(), u"1/3");
    EXPECT_EQ(Study().ShownTitle(), cStudy::BookTitle(3));
    EXPECT_EQ(Study().ShownText(), cStudy::PageText(3, 0));

    // Each step starts where the one before it ended, so the order matters: the pages run 0, 0, 1,
    // 2, 2, 1.
    struct Step {
        const char* what;
        bool right;
        std::int32_t page;
    } const steps[] = {
        {"back on the first page stays", false, 0}, {"forward", true, 1}, {"forward to the last", true, 2},
        {"forward on the last stays", true, 2},     {"back", false, 1},
    };
    for (const Step& step : steps) {
        ClickAt(step.right ? RightQuarter() : LeftQuarter());
        EXPECT_EQ(Study().PageBox().GetCurrentPage(), step.page) << step.what;
        EXPECT_EQ(PageLabel(), Text(step.page, 3)) << step.what;
        EXPECT_EQ(Study().ShownText(), cStudy::PageText(3, step.page)) << step.what;
        EXPECT_FALSE(Study().ShownText().empty()) << step.what;
    }
    // A click in the middle of the page turns nothing.
    ClickAt(Centre(Study().ReadingPanel()));
    // The steps ended on the middle page, from which the book could turn either way, so an
    // unwanted turn in either direction would show here.
    EXPECT_EQ(Study().PageBox().GetCurrentPage(), 1);
}

TEST_F(StudyTest, EveryOtherBookHasOnePageThatDoesNotTurn)
{
    OpenStudy();
    ReadBook(38);
    ASSERT_EQ(Study().GetMode(), cStudy::kModeReading);
    EXPECT_EQ(PageLabel(), u"1/1");
    // With a single page, forward and back are both at their limit, and the index has to stay 0.
    ClickAt(RightQuarter());
    ClickAt(LeftQuarter());
    EXPECT_EQ(Study().PageBox().GetCurrentPage(), 0);
    EXPECT_EQ(Study().ShownText(), cStudy::PageText(38, 0));
    for (std::int32_t book = 0; book < cStudy::kBookCount; ++book) {
        EXPECT_EQ(cStudy::PageCountOf(book), book == 3 ? 3 : 1) << book;
        for (std::int32_t page = 0; page < cStudy::PageCountOf(book); ++page) {
            EXPECT_FALSE(cStudy::PageText(book, page).empty()) << book << " page " << page;
        }
        EXPECT_FALSE(cStudy::BookTitle(book).empty()) << book;
    }
    // Page 1 is one past the end of book 38, and book 40 is one past the last index, 39. Both give
    // empty text.
    EXPECT_TRUE(cStudy::PageText(38, 1).empty());
    EXPECT_TRUE(cStudy::PageText(40, 0).empty());
}

TEST_F(StudyTest, LeavingABookGivesAFreshListAndLeavingTheListClosesTheDialog)
{
    OpenStudy();
    ReadBook(3);
    ClickAt(RightQuarter());
    ClickBack(4);
    EXPECT_EQ(Study().GetMode(), cStudy::kModeList);
    EXPECT_FALSE(Study().ReadingPanel().IsVisible());
    EXPECT_FALSE(Study().PageBox().IsVisible());
    EXPECT_FALSE(Study().PageBox().IsEnable());
    EXPECT_TRUE(Study().BookList().IsVisible());
    EXPECT_TRUE(player.IsCharacterShown(kLibrarian));
    EXPECT_EQ(LibrarianLine(), game->GetString(69));
    EXPECT_EQ(Bar().GetCurrentGroup(), 3);
    ASSERT_EQ(Study().Books().size(), 40u);
    EXPECT_EQ(Study().BookList().GetCurrentPage(), 0);
    for (const auto& book : Study().Books()) {
        EXPECT_FALSE(book->IsSelected()) << "none chosen in the new list";
    }

    // The turning areas are off while the list shows.
    ClickAt(RightQuarter());
    EXPECT_EQ(Study().GetMode(), cStudy::kModeList);

    ClickBack(3);
    EXPECT_TRUE(Study().Closed());
    EXPECT_EQ(library->closes, 1);
    EXPECT_FALSE(Study().IsShown());
    EXPECT_FALSE(Study().IsActive());
    EXPECT_FALSE(Study().BookList().IsVisible());

    // Opened again, it starts on its list.
    OpenStudy();
    // The same object is opened a second time without another Init, so Close must leave it fit for
    // reuse.
    EXPECT_EQ(Study().GetMode(), cStudy::kModeList);
    EXPECT_FALSE(Study().Closed());
    EXPECT_EQ(Study().Books().size(), 40u);
}

TEST_F(StudyTest, InitRefusesWithoutAnAppOrRenderer)
{
    // A dialog of its own, so the refused calls leave the library's one alone.
    cStudy study;
    // Each call leaves out just one argument, so neither null check can hide behind the other.
    EXPECT_FALSE(study.Init(nullptr, &renderer, 3, 4));
    EXPECT_FALSE(study.Init(app.get(), nullptr, 3, 4));
}

} // namespace
} // namespace Lumra::ScreenTest
