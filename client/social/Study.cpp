/*
 * Runs a small reader that alternates between a list of books and a panel showing one book's
 * pages. Init builds the widgets hidden and adds a back button to two button bar groups; Open then
 * fills the list and starts taking input. Each Update feeds the widgets first and then reads their
 * button states, which the handler for the current mode turns into a switch of view, a new page or
 * a librarian's line. All texts come from the text table by an id computed from the book's index.
 * The list refers to radio boxes that m_books owns, so the list must let go of them before they
 * are destroyed.
 */
#include "client/social/Study.h"

#include "client/core/ScreenKit.h"
#include "client/core/ScreenInput.h"
#include "client/core/DialogFrame.h"
#include "client/core/TextEllipsis.h"
#include "client/social/SocialLook.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "graphics/Freetype2.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Lumra {

namespace {

constexpr char16_t kReadingImage[] = u"ResourceFiles/Shop/Library/reading_dlg.lsf";
constexpr char16_t kListImage[] = u"ResourceFiles/Shop/Library/book_dlg.lsf";
constexpr char16_t kBookImage[] = u"ResourceFiles/Shop/Library/book_btn.lsf";
constexpr char16_t kBookSelectedImage[] = u"ResourceFiles/Shop/Library/book_btn_sel.lsf";

constexpr std::uint32_t kTextGreeting = 69;
constexpr std::uint32_t kTextStopReading = 14690;
// The library's own table: titles, descriptions, and up to four pages a book.
constexpr std::uint32_t kTextTitles = 14600;
constexpr std::uint32_t kStudyTextDescriptions = 14640;
constexpr std::uint32_t kTextPages = 14700;
// The distance between two books' first page ids, whatever their real page count. PageCountOf must
// not exceed it, or a book would run into the next one's text.
constexpr std::int32_t kPagesPerBookInTable = 4;

constexpr std::uint32_t kBookTextColour = 0xFF202020u;
// A book's paper label: right of its 30-pixel spine, inside its rims.
constexpr std::int32_t kBookLabelLeft = 32, kBookLabelRight = 6, kBookLabelRim = 2;
constexpr std::int32_t kTurnLabelWidth = 256;
constexpr std::int32_t kTurnLabelHeight = 32;

// Without a button bar nothing counts as clicked.
bool BarClicked(std::int32_t group, std::int32_t key)
{
    const cButtonBar* bar = Manager().ButtonBar();
    return bar != nullptr && bar->GetButtonState(group, key) == kControlClicked;
}

void SwitchBar(std::int32_t group)
{
    if (cButtonBar* bar = Manager().ButtonBar()) {
        bar->SwitchGroup(group);
    }
}

} // namespace

cStudy::cStudy() = default;

// The qualified name says which Release runs: a destructor does not dispatch to a derived class's
// override.
cStudy::~cStudy()
{
    cStudy::Release();
}

// Indices count from 0, so the fourth book is the one with three pages. An index out of range also
// answers 1; callers check the range themselves.
std::int32_t cStudy::PageCountOf(std::int32_t book)
{
    return book == 3 ? 3 : 1;
}

// Titles take ids 14600 to 14639 and descriptions start at 14640, so kBookCount cannot grow past
// 40 without titles reading descriptions.
std::u16string cStudy::BookTitle(std::int32_t book)
{
    return book >= 0 && book < kBookCount ? TextOf(kTextTitles + std::uint32_t(book)) : u"";
}

std::u16string cStudy::BookDescription(std::int32_t book)
{
    return book >= 0 && book < kBookCount ? TextOf(kStudyTextDescriptions + std::uint32_t(book)) : u"";
}

std::u16string cStudy::PageText(std::int32_t book, std::int32_t page)
{
    if (book < 0 || book >= kBookCount || page < 0 || page >= PageCountOf(book)) {
        return u"";
    }
    // Book 3, page 2 reads 14700 + 3 * 4 + 2 = 14714.
    return TextOf(kTextPages + std::uint32_t(book * kPagesPerBookInTable + page));
}

bool cStudy::Init(cClientHost* app, cRenderer* renderer, std::int32_t listGroup, std::int32_t readingGroup)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    // Stored before AddBarButtons, which reads both groups.
    listBarGroup = listGroup;
    readingBarGroup = readingGroup;
    if (!AddBarButtons()) {
        return false;
    }
    const LogicalSize screen = LogicalScreenSize();
    const auto W = std::int32_t(screen.width), H = std::int32_t(screen.height);
    const std::string font = UiFontFile();
    cGameStateManager* manager = &Manager();

    m_readingPanel.Release();
    m_readingPanel.SetPlate(true);
    // The 1 by 1 size is only a start; SizeToImage then gives the panel its picture's size, which
    // the centring below relies on.
    if (!m_readingPanel.Create(renderer, 1, 1) || !m_readingPanel.AddImageFile(kReadingImage) ||
        !m_readingPanel.SizeToImage() || !m_readingPanel.LoadFont(font, 16)) {
        return false;
    }
    // Pages are longer than a line; the title is always one.
    m_readingPanel.SetWordWrap(true);
    // The page keeps as wide a margin on its right as on its left.
    m_readingPanel.GetFont()->SetWrapMargin(-12, 0);
    m_readingPanel.SetPosition((W - std::int32_t(m_readingPanel.GetWidth())) / 2,
                               (H - std::int32_t(m_readingPanel.GetHeight())) / 2);
    m_readingPanel.SetEnable(false);
    m_readingPanel.SetVisible(false);

    m_bookList.Release();
    // The width is rounded to the nearest pixel, the height down: 1022 gives 818 (from 817.6),
    // while 767 gives 613 (from 613.6).
    if (!m_bookList.Create(manager->Window(), renderer, std::int32_t(std::floor(W * 0.8 + 0.5)),
                           std::int32_t(std::floor(H * 0.8)), font, 14, font, 12) ||
        !DressPageArrows(m_bookList, manager->Sounds()) || !m_bookList.SetFrameImage(kListImage) ||
        !m_bookList.SetItemImage(kBookImage)) {
        return false;
    }
    m_bookList.SetItemOrigin(1, 8);
    m_bookList.SetRowGap(3);
    // Anchored to the lower right corner: 16 pixels from the right edge and 150 from the bottom,
    // whatever the frame's size.
    m_bookList.SetPosition(W - std::int32_t(m_bookList.Frame().GetWidth()) - 16,
                           H - std::int32_t(m_bookList.Frame().GetHeight()) - 150);
    m_bookList.SetRowCount(kBooksPerPage);
    m_bookList.SetColumnCount(1);
    m_bookList.SetEnable(false);
    m_bookList.SetVisible(false);

    m_pageBox.Release();
    if (!m_pageBox.Create(renderer, kTurnLabelWidth, font, 16)) {
        return false;
    }
    // The page box places its label only; the turning areas are the outer
    // quarters of the screen above the bar, invisible but taking clicks.
    m_pageBox.SetButtonsShown(false);
    const cButtonBar* bar = manager->ButtonBar();
    const std::int32_t barHeight = bar != nullptr ? std::int32_t(bar->GetHeight()) : 0;
    const std::int32_t quarter = W / 4;
    // A screen 768 high with a 64-pixel bar leaves 768 - 64 - 32 = 672. The floor of 1 keeps a
    // negative height from turning into a huge unsigned one.
    const auto areaHeight = std::uint32_t(std::max(H - barHeight - kTurnLabelHeight, 1));
    for (cButton* area : {&m_pageBox.PrevButton(), &m_pageBox.NextButton()}) {
        area->SetSize(std::uint32_t(std::max(quarter, 1)), areaHeight);
        area->SetVisible(false);
    }
    m_pageBox.PrevButton().SetPosition(0, 0);
    // Measured from the right edge, so the remainder of W / 4 falls to the middle: at 1022 wide
    // the area covers 767 to 1022.
    m_pageBox.NextButton().SetPosition(W - quarter, 0);
    // Centred on the screen, with its bottom on the reading panel's lower edge.
    m_pageBox.SetPosition((W - kTurnLabelWidth) / 2,
                          m_readingPanel.GetY() + std::int32_t(m_readingPanel.GetHeight()) - kTurnLabelHeight);
    // The turn areas stay where they were placed.
    m_pageBox.SetButtonsShownInPlace(true);
    m_pageBox.ResetPages(1);
    m_pageBox.UpdateLabel();
    m_pageBox.SetVisible(false);
    m_pageBox.SetEnable(false);

    DeleteBooks();
    m_closed = true;
    m_mode = kModeIdle;
    return true;
}

// Both buttons use kBackKey and differ only by group, which is how BarClicked tells leaving the
// list from leaving a book. The result of setting the sound is not checked, so a missing sound
// does not fail Init.
bool cStudy::AddBarButtons()
{
    cGameStateManager* manager = &Manager();
    cButtonBar* bar = manager->ButtonBar();
    if (bar == nullptr) {
        return false;
    }
    const std::string font = UiFontFile();
    const auto fontSize = std::int32_t(manager->GetUiFontSize());
    const struct {
        std::int32_t group;
        std::uint32_t text;
    } buttons[] = {{listBarGroup, SocialLook::kTextBack}, {readingBarGroup, kTextStopReading}};
    for (const auto& button : buttons) {
        if (!bar->AddButton(button.group, kBackKey, SocialLook::kBarBackButton, font, fontSize, 64, 64) ||
            !bar->SetButtonTextOutline(button.group, kBackKey, kBlack) ||
            !bar->SetButtonText(button.group, kBackKey, TextOf(button.text), 0.5f, 0.794f, kWhite)) {
            return false;
        }
        bar->SetButtonSound(button.group, kBackKey, UiLook::kBackSound, manager->Sounds());
    }
    return true;
}

bool cStudy::Open(std::uint32_t portrait)
{
    // Set before OpenList, which shows this portrait and gives it the greeting.
    librarianPortrait = portrait;
    m_closed = false;
    const bool opened = OpenList();
    if (opened) {
        m_mode = kModeList;
    }
    // Set whether or not the list was built; m_mode, by contrast, changes only on success.
    m_shown = m_active = true;
    return opened;
}

bool cStudy::Open()
{
    // The list is built on opening; the dialog enters its list mode itself.
    Open(librarianPortrait);
    return true;
}

// Stops drawing and input only. Books, mode and widgets stay as they are, and m_closed is not
// touched: the list's back button sets that.
void cStudy::Close()
{
    m_shown = m_active = false;
}

void cStudy::SetLibrarianLine(const std::u16string& text)
{
    // The portrait itself keeps the bubble empty while its talk bar shows.
    ClientPlayer().SetCharacterLine(librarianPortrait, text);
}

// The list holds plain pointers to the books, so it is emptied before m_books destroys them.
void cStudy::DeleteBooks()
{
    m_bookList.RemoveAllItems();
    m_books.clear();
}

// Stops at the first failure and answers false; the books finished before it stay in both the list
// and m_books. Books go in by index, so a position in m_books is the book's number.
bool cStudy::CreateBooks()
{
    DeleteBooks();
    m_books.reserve(kBookCount);
    for (std::int32_t i = 0; i < kBookCount; ++i) {
        auto book = std::make_unique<cRadioBox>();
        if (!m_bookList.SetupItem(book.get())) {
            return false;
        }
        // Normal, pressed, outside; the same three chosen; disabled.
        const char16_t* const faces[] = {kBookImage,         kBookImage,         kBookImage, kBookSelectedImage,
                                         kBookSelectedImage, kBookSelectedImage, kBookImage};
        // Starts at 1; faces[0] is there so that the table's index equals the frame number.
        for (std::int32_t frame = 1; frame < std::int32_t(std::size(faces)); ++frame) {
            if (!book->SetImageFile(frame, faces[frame])) {
                return false;
            }
        }
        // Only the first book starts a group, so the others join it and form one set of choices.
        book->SetGroupStart(i == 0);
        book->SetGreyWhenUnselected(false);
        const std::u16string title = BookTitle(i);
        if (!title.empty()) {
            // On the paper label right of the spine, whole or shortened, never
            // over the leather or past the book's end.
            std::u16string shown = title;
            const std::int32_t room = std::int32_t(book->GetWidth()) - kBookLabelLeft - kBookLabelRight;
            const std::int32_t height = std::int32_t(book->GetHeight());
            // Fitted before measuring, because the title may come back shorter and the centring
            // below must use what is drawn.
            FitLabelToPlate(*book, shown, book->GetFontSize(), room, height - 2 * kBookLabelRim);
            std::int32_t breaks = 0;
            const std::int32_t width = book->MeasureText(shown, &breaks);
            // A book 200 wide has a room of 162; a title of 100 then starts at 32 + 31 = 63. One
            // as wide as the room starts at 32, never on the spine.
            const std::int32_t x = kBookLabelLeft + std::max(0, (room - width) / 2);
            // Centres the whole block: two 14-pixel lines on a book 48 high start at 10.
            const std::int32_t y = (height - book->GetLineHeight() * (breaks + 1)) / 2;
            book->DrawTextW(x, y, shown, kBookTextColour, true, true);
        }
        if (m_bookList.AddItem(book.get()) == 0) {
            return false;
        }
        // Moving the unique_ptr does not move the book itself, so the pointer given to the list
        // stays valid.
        m_books.push_back(std::move(book));
    }
    return true;
}

// Used both for the first opening and for coming back from a book, and builds the books anew each
// time. The greeting and the bar change only once the books stand, so a failure leaves the bar's
// old group in place.
bool cStudy::OpenList()
{
    cGameStateManager* manager = &Manager();
    manager->Player().ShowCharacter(librarianPortrait);
    m_bookList.SetEnable(true);
    m_bookList.SetVisible(true);
    m_bookList.SetRowCount(kBooksPerPage);
    if (!m_bookList.Items().empty()) {
        m_bookList.RemoveAllItems();
    }
    if (!CreateBooks()) {
        return false;
    }
    SetLibrarianLine(TextOf(kTextGreeting));
    SwitchBar(listBarGroup);
    return true;
}

// Shows the book in m_selectedBook, which the caller sets first. It does not change m_mode;
// ReadBook does that once this has succeeded.
bool cStudy::OpenBook()
{
    ClientPlayer().HideCharacter(librarianPortrait);
    m_bookList.SetEnable(false);
    m_bookList.SetVisible(false);
    m_readingPanel.SetEnable(true);
    m_readingPanel.SetVisible(true);
    m_pageBox.SetVisible(true);
    m_pageBox.SetEnable(true);
    // Comes before ShowPage, which asks the page box for the current page.
    m_pageBox.ResetPages(PageCountOf(std::int32_t(m_selectedBook)));
    m_pageBox.UpdateLabel();
    if (!ShowPage()) {
        return false;
    }
    SwitchBar(readingBarGroup);
    return true;
}

bool cStudy::ReadBook(std::uint32_t book)
{
    // The index is unsigned, so this one test covers the whole range.
    if (book >= std::uint32_t(kBookCount)) {
        return false;
    }
    m_selectedBook = book;
    if (!OpenBook()) {
        return false;
    }
    // Set last: if the book cannot be shown, input is still handled in the mode from before.
    m_mode = kModeReading;
    return true;
}

// Draws the page box's current page of the selected book. It is called on opening and after each
// turn, not every frame, as the panel keeps its drawing.
bool cStudy::ShowPage()
{
    const auto book = std::int32_t(m_selectedBook);
    m_shownTitle = BookTitle(book);
    m_shownText = PageText(book, m_pageBox.GetCurrentPage());
    // The text replaces the last page; the title goes over it.
    if (!m_readingPanel.DrawTextW(12, 60, m_shownText, kWhite, true, false)) {
        return false;
    }
    const std::int32_t x = (std::int32_t(m_readingPanel.GetWidth()) - m_readingPanel.MeasureText(m_shownTitle)) / 2;
    const std::int32_t y = 26 - m_readingPanel.GetLineHeight() / 2;
    return m_readingPanel.DrawTextW(x, y, m_shownTitle, kBlack, false, true);
}

// Answers false only when a widget fails; what the handlers answer is not passed on, so a page
// that cannot be drawn does not stop the caller's frame. While inactive it does nothing and
// answers true.
bool cStudy::Update(const UIInputEvent* events, int count)
{
    if (!m_active) {
        return true;
    }
    if (!m_readingPanel.ProcessInput(events, count) || !m_bookList.ProcessInput() ||
        !m_pageBox.ProcessInput(events, count)) {
        return false;
    }
    // One handler a frame: a click that switches the mode is not looked at again by the other
    // mode's handler until the next Update.
    if (m_mode == kModeList) {
        HandleListInput();
    } else if (m_mode == kModeReading) {
        HandleReadingInput();
    }
    return true;
}

// The back button is looked at before the books, so it wins if both report a click in one frame.
bool cStudy::HandleListInput()
{
    if (BarClicked(listBarGroup, kBackKey)) {
        m_bookList.SetEnable(false);
        m_bookList.SetVisible(false);
        // Only marks the dialog as closed; m_shown and m_active stay set until Close.
        m_closed = true;
        return true;
    }
    // The first book found selected or clicked ends the search. A selected one has its description
    // sent to the librarian again on every frame it stays selected.
    for (std::size_t i = 0; i < m_books.size(); ++i) {
        const std::int32_t state = m_books[i]->GetState();
        if (state == kControlSelected) {
            SetLibrarianLine(BookDescription(std::int32_t(i)));
            return true;
        }
        if (state == kControlClicked) {
            ReadBook(std::uint32_t(i));
            return true;
        }
    }
    return true;
}

bool cStudy::HandleReadingInput()
{
    if (BarClicked(readingBarGroup, kBackKey)) {
        m_readingPanel.SetEnable(false);
        m_readingPanel.SetVisible(false);
        m_pageBox.SetVisible(false);
        m_pageBox.SetEnable(false);
        // If the list cannot be rebuilt, the mode stays on reading although the panel is already
        // hidden.
        if (OpenList()) {
            m_mode = kModeList;
        }
        return true;
    }
    // The page box has turned the page already.
    if (m_pageBox.PrevButton().GetState() == kControlClicked || m_pageBox.NextButton().GetState() == kControlClicked) {
        return ShowPage();
    }
    return true;
}

bool cStudy::Render()
{
    if (!m_shown) {
        return true;
    }
    // Drawn from back to front: the page label lies on the reading panel's lower edge, so it comes
    // last. A failure skips the widgets after it.
    return m_bookList.Render() && m_readingPanel.Render() && m_pageBox.Render();
}

bool cStudy::Release()
{
    // Each result is taken on its own line, so one failure does not keep the other widgets from
    // being released. The books go after the list that points to them. The destructor calls this
    // too, so it may run a second time.
    const bool panel = m_readingPanel.Release();
    const bool list = m_bookList.Release();
    const bool pages = m_pageBox.Release();
    m_books.clear();
    return panel && list && pages;
}

} // namespace Lumra
