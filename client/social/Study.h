#pragma once

#include "client/core/HostBinding.h"

#include "client/core/DialogState.h"
#include "framework/Root.h"
#include "ui/Button.h"
#include "ui/PageBox.h"
#include "ui/PageList.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cRenderer;

// The library's reading corner: a paged list of books beside the librarian's
// portrait, and a reading panel that shows one book page by page, turned by
// clicking the left or right quarter of the screen. Everything is local: it
// sends no requests. Its owner opens it, feeds it every frame while it is
// open and takes it down once it is closed.
class cStudy : public cRoot, public cDialogState, public cHostBinding {
public:
    static constexpr std::int32_t kBookCount = 40;
    static constexpr std::int32_t kBooksPerPage = 6;
    static constexpr std::int32_t kBackKey = 4;

    enum eMode : std::int32_t {
        kModeIdle = 0,
        kModeList = 1,
        kModeReading = 2,
    };

    cStudy();
    ~cStudy() override;
    cStudy(const cStudy&) = delete;
    cStudy& operator=(const cStudy&) = delete;

    virtual bool Init(cClientHost* app, cRenderer* renderer, std::int32_t listBarGroup, std::int32_t readingBarGroup);
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;

    // What the library does to open the dialog on its book list; shown and
    // taking input even when the list could not be built.
    bool Open(std::uint32_t librarianPortrait);
    // Opens beside `librarianPortrait`; always opens.
    bool Open() override;
    void Close() override;
    bool OpenList();
    bool OpenBook();
    // Opens `book` as a click on it would.
    bool ReadBook(std::uint32_t book);
    bool ShowPage();
    bool HandleListInput();
    bool HandleReadingInput();

    static std::int32_t PageCountOf(std::int32_t book);
    // The book's title, description and page texts from the text table.
    static std::u16string BookTitle(std::int32_t book);
    static std::u16string BookDescription(std::int32_t book);
    static std::u16string PageText(std::int32_t book, std::int32_t page);

    std::int32_t GetMode() const { return m_mode; }
    std::uint32_t GetSelectedBook() const { return m_selectedBook; }
    const std::vector<std::unique_ptr<cRadioBox>>& Books() const { return m_books; }
    cPageList& BookList() { return m_bookList; }
    cStaticText& ReadingPanel() { return m_readingPanel; }
    cPageBox& PageBox() { return m_pageBox; }
    // What the reading panel shows now.
    const std::u16string& ShownTitle() const { return m_shownTitle; }
    const std::u16string& ShownText() const { return m_shownText; }

    // The librarian who reads the lines, beside whom Open opens.
    void SetLibrarian(std::uint32_t portrait) { librarianPortrait = portrait; }
    std::uint32_t Librarian() const { return librarianPortrait; }

private:
    std::uint32_t librarianPortrait = 0;
    std::int32_t listBarGroup = 3;
    std::int32_t readingBarGroup = 4;

    bool AddBarButtons();
    bool CreateBooks();
    void DeleteBooks();
    void SetLibrarianLine(const std::u16string& text);

    std::int32_t m_mode = kModeIdle;
    std::vector<std::unique_ptr<cRadioBox>> m_books;
    cPageList m_bookList;
    cStaticText m_readingPanel;
    cPageBox m_pageBox;
    std::uint32_t m_selectedBook = 0;
    std::u16string m_shownTitle, m_shownText;
};

} // namespace Lumra
