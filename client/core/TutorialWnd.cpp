/*
 * Shows a tutorial's pages over the current screen as a dim layer, a frame, a picture and a
 * caption, and turns them with buttons in a bar group of its own. Init builds the lasting parts;
 * Start and Open load the page list and take over the button bar; Update feeds input and follows
 * the clicks until Close hands the bar back. m_pageIndex ties picture, caption and buttons
 * together, so a page turn runs ShowPage, ApplyEnables and ShowCaption in that order. Init has to
 * come first, since Open gives up without a renderer.
 */
#include "client/core/TutorialWnd.h"

#include "client/core/ClientHost.h"
#include "client/core/GameStateManager.h"
#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "ui/ButtonBar.h"
#include "ui/ImageBox.h"
#include "ui/ResizingBox.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

#include <string>

namespace Lumra {

namespace {

constexpr char16_t kCaptionImage[] = u"ResourceFiles/Tutorial/bg.lsf";
constexpr char16_t kFrameLayout[] = u"ResourceFiles/FriendDialog/friend_popup.xml";
constexpr std::int32_t kCaptionFontSize = 16;
constexpr std::int32_t kUiFontStyle = 1;

struct BarButton {
    std::int32_t key;
    std::uint32_t text;
    const char16_t* image;
    const char16_t* sound;
};

constexpr BarButton kBarButtons[] = {
    {cTutorialWnd::kKeyPrevious, 317, u"ResourceFiles/Buttons/0_7.lsf", u"ResourceFiles/Sounds/select03.wav"},
    {cTutorialWnd::kKeyClose, 319, u"ResourceFiles/Buttons/0_6.lsf", u"ResourceFiles/Sounds/prev01.wav"},
    {cTutorialWnd::kKeyNext, 318, u"ResourceFiles/Buttons/0_8.lsf", u"ResourceFiles/Sounds/select03.wav"},
};

cButtonBar* MainBar()
{
    return Manager().ButtonBar();
}

} // namespace

cTutorialWnd::cTutorialWnd() = default;

cTutorialWnd::~cTutorialWnd()
{
    cTutorialWnd::Release();
}

bool cTutorialWnd::Init(cClientHost* app, cRenderer* renderer, std::int32_t barGroup)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    // Each login initialises it again: what the last one made goes first.
    Release();
    m_barGroup = barGroup;
    const LogicalSize screen = LogicalScreenSize();
    if (!m_overlay.Create(renderer, screen.width, screen.height)) {
        return false;
    }
    m_overlay.SetColor(kOverlayColour);
    // Whatever the screen drew before the pages (a battle's numbers, a
    // portrait's line) stays beneath the dimmed layer, whatever its depth.
    m_overlay.SetCovering(true);
    m_overlay.SetEnable(false);
    m_overlay.SetVisible(false);

    cGameManager* game = &Game();
    // Created at 1 x 1, as ShowCaption sizes the box to the picture and text of the page.
    m_caption.Create(renderer, 1, 1);
    m_caption.SetPlate(true);
    m_caption.AddImageFile(kCaptionImage);
    m_caption.SetSize(1, 1);
    m_caption.LoadFont(game->GetFontFile(kUiFontStyle, 0), kCaptionFontSize);
    m_caption.SetWordWrap(true);
    m_caption.SetTextStyle(kTextOutline);
    m_caption.SetOutlineColor(0xFF000000u);
    m_caption.SetEnable(false);
    m_caption.SetVisible(false);
    m_state = 0;
    return true;
}

// Open runs this when the window's group holds no buttons, as after ReloadLanguage has emptied the
// bar, so the captions come out in the present language.
bool cTutorialWnd::AddBarButtons(cButtonBar& bar)
{
    cGameStateManager* manager = &Manager();
    cGameManager* game = &Game();
    const std::string font = game->GetFontFile(kUiFontStyle, 0);
    const std::int32_t fontSize = std::int32_t(manager->GetUiFontSize());
    cSoundFactory* sounds = m_app != nullptr ? m_app->SoundFactory() : nullptr;
    for (const BarButton& b : kBarButtons) {
        if (!bar.AddButton(m_barGroup, b.key, b.image, font, fontSize, 64, 64) ||
            !bar.SetButtonTextOutline(m_barGroup, b.key, 0xFF000000u)) {
            return false;
        }
        const char16_t* text = game->GetString(b.text);
        if (!bar.SetButtonText(m_barGroup, b.key, text != nullptr ? text : u"", 0.5f, 0.794f, 0xFFFFFFFFu)) {
            return false;
        }
        // A sound that does not load leaves the button silent.
        bar.SetButtonSound(m_barGroup, b.key, b.sound, sounds);
    }
    return true;
}

bool cTutorialWnd::Start(std::int32_t tutorialId)
{
    m_tutorialId = tutorialId;
    return Open();
}

bool cTutorialWnd::Open()
{
    cButtonBar* bar = MainBar();
    if (bar == nullptr || m_renderer == nullptr) {
        return false;
    }
    if (bar->GetButtonCount(m_barGroup) == 0 && !AddBarButtons(*bar)) {
        return false;
    }
    // A start that fails leaves the window closed, so a screen waiting for
    // it to close is never held for good.
    const bool wasOpen = !m_closed;
    // Only a window that was open needs closing here. Otherwise m_closed is still true, since Open
    // clears it after the last step that can fail.
    const auto fail = [this, wasOpen]() {
        if (wasOpen) {
            Close();
        }
        return false;
    };
    cGameManager* game = &Game();
    m_pages.clear();
    if (!game->GetTutorialPages(std::int32_t(game->m_languageId), m_tutorialId, m_pages)) {
        return fail();
    }
    // Opened again while open: the screen's group stays the one to go back to.
    if (bar->GetCurrentGroup() != m_barGroup) {
        // Has to be read before Begin switches the bar to m_barGroup, or Close would return to the
        // window's own group.
        m_savedGroup = bar->GetCurrentGroup();
    }

    m_image.reset();
    auto frame = std::make_unique<cResizingBox>();
    if (!frame->LoadXML(m_renderer, kFrameLayout, 64, 64)) {
        return fail();
    }
    m_frame = std::move(frame);
    m_pageIndex = 0;
    m_overlay.SetEnable(true);
    m_overlay.SetVisible(true);
    m_caption.SetEnable(true);
    m_caption.SetVisible(true);
    if (!Begin()) {
        return fail();
    }
    m_closed = false;
    m_shown = m_active = true;
    m_state = 1;
    return true;
}

// Sets which buttons answer on the present page. Of three pages the first offers next, the second
// previous and next, the last previous and close, so the reader can leave at the end. A single
// page, or an empty list, offers close alone.
void cTutorialWnd::ApplyEnables(bool immediate)
{
    cButtonBar* bar = MainBar();
    if (bar == nullptr) {
        return;
    }
    const bool previous = m_pageIndex > 0;
    const bool next = std::size_t(m_pageIndex) + 1 < m_pages.size();
    const bool close = !next;
    if (immediate) {
        bar->SetButtonEnable(m_barGroup, kKeyPrevious, previous);
        bar->SetButtonEnable(m_barGroup, kKeyClose, close);
        bar->SetButtonEnable(m_barGroup, kKeyNext, next);
    } else {
        bar->SetButtonDefaultEnable(m_barGroup, kKeyPrevious, previous);
        bar->SetButtonDefaultEnable(m_barGroup, kKeyClose, close);
        bar->SetButtonDefaultEnable(m_barGroup, kKeyNext, next);
    }
}

// Switches the bar first, because whether that starts a slide decides below if the buttons' states
// can wait. The results of ShowPage and ShowCaption are dropped, so a bad page does not stop the
// opening.
bool cTutorialWnd::Begin()
{
    cButtonBar* bar = MainBar();
    if (bar != nullptr) {
        bar->SwitchGroup(m_barGroup);
        // The pages are turned on the bar: it stands over the window's dim.
        bar->SetAnswersOverDims(true);
    }
    // A page that fails to load leaves an empty box; the paging goes on.
    ShowPage(0);
    m_pageIndex = 0;
    ApplyEnables(false);
    // Without a slide (the group showed already) the defaults would wait
    // for the next slide: the first page's buttons apply at once.
    if (bar != nullptr && !bar->IsSliding()) {
        ApplyEnables(true);
    }
    ShowCaption();
    return true;
}

// Replaces the picture, then moves caption and frame to suit it. The old picture goes first, so an
// empty list or an index out of range leaves m_image null, which ShowCaption relies on. A picture
// that fails to load returns before the moves.
bool cTutorialWnd::ShowPage(std::int32_t index)
{
    m_image.reset();
    if (m_pages.empty()) {
        return true;
    }
    if (index < 0 || std::size_t(index) >= m_pages.size()) {
        return false;
    }
    const TutorialPage& page = m_pages[std::size_t(index)];
    m_image = std::make_unique<cImageBox>();
    if (!m_image->Create(m_renderer, 1, 1)) {
        return false;
    }
    m_image->SetLayersAtBoxSize(true);
    // A scene: the caption stands on its own plate, never across the page.
    m_image->SetIllustration(true);
    const bool loaded = page.layer.empty() ? m_image->AddImageFile(page.file)
                                           : m_image->AddCompositeImage(page.file.c_str(), page.layer.c_str(), nullptr);
    if (!loaded) {
        return false;
    }
    const LogicalSize screen = LogicalScreenSize();
    cGameStateManager* manager = &Manager();
    const cButtonBar* bar = manager->ButtonBar();
    const std::int32_t quick = std::int32_t(manager->GetQuickBarHeight());
    const std::int32_t barHeight = bar != nullptr ? std::int32_t(bar->GetHeight()) : 0;
    const std::int32_t width = std::int32_t(m_image->GetWidth());
    const std::int32_t height = std::int32_t(m_image->GetHeight());
    const std::int32_t x = std::int32_t(screen.width) / 2 - width / 2;
    // Centred between the quick bar and the button bar: on a screen 600 high with 40 and 100
    // taken, a picture of 300 gets 40 + (460 / 2 - 150) = 120 and ends at 420, 80 from either bar.
    const std::int32_t y = quick + ((std::int32_t(screen.height) - barHeight - quick) / 2 - height / 2);
    m_image->SetPosition(x, y);
    // The caption's x of the page is not used: it spans the picture.
    m_caption.SetPosition(x, y + page.desc_y - 4);
    if (m_frame != nullptr) {
        // Eight more than the picture on each side. The frame's size is read back after Resize, so
        // it is centred by the size it really took.
        m_frame->Resize(width + 16, height + 16);
        m_frame->SetPosition(x + width / 2 - m_frame->GetWidth() / 2, y + height / 2 - m_frame->GetHeight() / 2);
    }
    return true;
}

bool cTutorialWnd::ShowCaption()
{
    // This also guards the index below: when a picture exists, ShowPage has found the page inside
    // m_pages.
    if (m_image == nullptr) {
        return true;
    }
    const std::u16string& text = m_pages[std::size_t(m_pageIndex)].description;
    if (text.empty()) {
        m_caption.EraseText();
        m_caption.SetEnable(false);
        m_caption.SetVisible(false);
        return true;
    }
    m_caption.SetEnable(true);
    m_caption.SetVisible(true);
    // Wrapped at the picture's width.
    const std::int32_t width = std::int32_t(m_image->GetWidth());
    // The width has to be set before MeasureText, which wraps to it and reports the line breaks
    // that the height is worked out from.
    m_caption.SetSize(std::uint32_t(width), m_caption.GetHeight());
    std::int32_t breaks = 0;
    std::u16string laidOut;
    const std::int32_t textWidth = m_caption.MeasureText(text, &breaks, &laidOut);
    if (laidOut.empty()) {
        laidOut = text;
    }
    const std::int32_t lineHeight = m_caption.GetLineHeight();
    const std::int32_t lines = breaks + 1;
    // Three lines of 20 give a box of 68, and the text starts at 34 - 30 - 2 = 2, slightly above
    // the centre.
    const std::int32_t height = lineHeight * lines + 8;
    m_caption.SetSize(std::uint32_t(width), std::uint32_t(height));
    return m_caption.DrawTextW(width / 2 - textWidth / 2, (height / 2 - lineHeight * lines / 2) - 2, laidOut,
                               0xFFFFFFFFu, true, true);
}

bool cTutorialWnd::Update(const UIInputEvent* events, int count)
{
    if (!m_active) {
        return true;
    }
    const FrameInput input{events, count};
    if ((m_image != nullptr && !FeedInput(input, *m_image)) || (m_frame != nullptr && !FeedInput(input, *m_frame)) ||
        !FeedInput(input, m_overlay, m_caption)) {
        return false;
    }
    // Buttons come after the input is fed, since a click on close frees the picture and frame.
    return m_state != 1 || UpdateButtons();
}

bool cTutorialWnd::UpdateButtons()
{
    cButtonBar* bar = MainBar();
    if (bar == nullptr) {
        return true;
    }
    std::int32_t step = 0;
    if (bar->GetButtonState(m_barGroup, kKeyPrevious) == kControlClicked) {
        step = -1;
    } else if (bar->GetButtonState(m_barGroup, kKeyClose) == kControlClicked) {
        // Returns at once, as a page turn would build a new picture for a window just closed.
        Close();
        return true;
    } else if (bar->GetButtonState(m_barGroup, kKeyNext) == kControlClicked) {
        step = 1;
    }
    if (step == 0) {
        return true;
    }
    // The index stays in range because ApplyEnables offers previous only above page 0 and next
    // only before the last page.
    m_pageIndex += step;
    ShowPage(m_pageIndex);
    ApplyEnables(true);
    ShowCaption();
    return true;
}

// Frees the picture and frame but only hides the dim layer and caption, so a later Open needs no
// new Init. The bar goes back to the group Open saved and no longer answers over dims.
void cTutorialWnd::Close()
{
    m_image.reset();
    m_frame.reset();
    m_overlay.SetEnable(false);
    m_overlay.SetVisible(false);
    m_caption.SetEnable(false);
    m_caption.SetVisible(false);
    if (cButtonBar* bar = MainBar()) {
        bar->SwitchGroup(m_savedGroup);
        bar->SetAnswersOverDims(false);
    }
    m_closed = true;
    m_shown = m_active = false;
}

bool cTutorialWnd::Render()
{
    if (!m_shown) {
        return true;
    }
    if (!m_overlay.Render()) {
        return false;
    }
    // Frame and picture are optional here: a tutorial without pages has no picture, yet its dim
    // layer and frame are drawn.
    if (m_frame != nullptr && !m_frame->Render()) {
        return false;
    }
    if (m_image != nullptr && !m_image->Render()) {
        return false;
    }
    return m_caption.Render();
}

bool cTutorialWnd::Release()
{
    m_closed = true;
    m_shown = m_active = false;
    m_image.reset();
    m_frame.reset();
    // Released ahead of the return, where && would skip the caption if the overlay failed. Unlike
    // Close, this leaves the button bar as it is.
    const bool caption = m_caption.Release();
    return m_overlay.Release() && caption;
}

} // namespace Lumra
