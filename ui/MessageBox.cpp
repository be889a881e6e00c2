/*
 * Shows a modal box over a dimmed screen and holds its caller until the box is answered. Create
 * builds the frame, the dim layer and a first button; Show then makes fresh buttons, fits the
 * frame to the message, draws the texts and enters WaitForAnswer, which alternates Update with the
 * host's Step. Clicks and keys both end in Answer, which closes the box, so that the loop stops
 * and Show can return m_result. The host is kept as a plain pointer and must outlive the box's
 * use. Images, sounds and captions set beforehand take effect when Show makes the buttons.
 */
#include "ui/MessageBox.h"

#include "framework/SingleTone.h"
#include "graphics/Freetype2.h"
#include "platform/KeyCodes.h"
#include "ui/ScreenBox.h"
#include "sound/Sound.h"
#include "sound/SoundCore.h"
#include "ui/UIManager.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr char16_t kSecondButtonImage[] = u"ResourceFiles/Common/PopupNoBtn.lsf";
constexpr char16_t kFirstButtonSound[] = u"ResourceFiles/Sounds/select06.wav";
constexpr char16_t kSecondButtonSound[] = u"ResourceFiles/Sounds/prev01.wav";
constexpr char16_t kPopupSound[] = u"ResourceFiles/Sounds/jingle_positive.wav";
// The captions, black on the mid-toned buttons.
constexpr std::uint32_t kCaptionInk = 0xFF000000u;
// Measured from the screen's middle line to each of two buttons, so they stand 32 px apart.
constexpr std::int32_t kButtonGap = 16;
// The frame's border is about 10 px: lines keep clear of it on each side, and
// the title's line starts below it.
constexpr std::int32_t kTextMargin = 24;
constexpr std::int32_t kTitleTop = 16;
// Space kept between the message's lines and the title above or the buttons below.
constexpr std::int32_t kTextGap = 6;

} // namespace

cMessageBox::cMessageBox() = default;

cMessageBox::~cMessageBox()
{
    Release();
}

// The two unnamed integers are ignored. A box that was created successfully is left disabled and
// hidden until Show.
bool cMessageBox::Create(cMessageBoxHost* host, cRenderer* renderer, const char16_t* layoutFile, std::int32_t width,
                         std::int32_t height, const std::string& fontName, std::int32_t, std::int32_t,
                         const char16_t* title, std::uint32_t titleColor, const char16_t* firstOfTwo,
                         const char16_t* secondOfTwo, const char16_t* single, std::int32_t textStyle,
                         std::uint32_t outlineColor)
{
    m_host = host;
    m_renderer = renderer;
    SetButtonLabels(firstOfTwo, secondOfTwo, single);
    if (title != nullptr) {
        m_title = title;
    }
    m_titleColor = titleColor;
    if (!m_frame.LoadXML(renderer, layoutFile, width, height) || !m_frame.LoadFont(fontName, 16)) {
        return false;
    }
    // Each Show starts again from this height, so it must stay the created one even after the
    // frame has grown.
    m_height = height;
    // Long messages wrap inside the frame rather than leave it.
    m_frame.Label().SetWordWrap(true);
    if (cFreetype2* font = m_frame.Label().GetFont(); font != nullptr) {
        // The margin is negative to narrow the wrap width by 48 px; as Show centres the text, that
        // leaves 24 px on each side.
        font->SetWrapMargin(-2 * kTextMargin, 0);
    }
    m_frame.Label().SetTextStyle(textStyle);
    m_frame.Label().SetOutlineColor(outlineColor);
    m_textStyle = textStyle;
    m_outlineColor = outlineColor;
    const LogicalSize screen = LogicalScreenSize();
    if (!m_dimming.Create(renderer, screen.width, screen.height)) {
        return false;
    }
    m_dimming.SetEnable(false);
    m_dimming.SetVisible(false);
    // Black at alpha 0xC8, 200 of 255, so the screen below stays faintly visible.
    m_dimming.SetColor(0xC8000000u);
    // Labels and notices beneath, whatever their depth, stay under the dim.
    m_dimming.SetCovering(true);
    m_fontName = fontName;
    // Must equal the size given to the frame's LoadFont above: Show returns the frame to
    // m_fontSize after drawing the title. The name and size must also be set before CreateButtons,
    // which loads each button's font from them.
    m_fontSize = 16;
    if (!CreateButtons(0) || !Layout()) {
        return false;
    }
    return SetEnable(false) && SetVisible(false);
}

// A null keeps the earlier caption. Captions are drawn in CreateButtons, so a change shows on the
// buttons made next, not on those already there.
void cMessageBox::SetButtonLabels(const char16_t* firstOfTwo, const char16_t* secondOfTwo, const char16_t* single)
{
    if (firstOfTwo != nullptr) {
        m_firstOfTwo = firstOfTwo;
    }
    if (secondOfTwo != nullptr) {
        m_secondOfTwo = secondOfTwo;
    }
    if (single != nullptr) {
        m_single = single;
    }
}

// An empty path leaves the present buttons as they are, but both names are still stored for the
// buttons CreateButtons makes later. The layout is redone because a new image can change a
// button's size.
bool cMessageBox::SetButtonImage(std::u16string_view path)
{
    m_firstImage = path;
    m_secondImage = kSecondButtonImage;
    if (!path.empty()) {
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            const bool second = m_kind == 1 && i == 1;
            m_buttons[i]->SetImageFile(0, second ? m_secondImage : m_firstImage);
        }
    }
    return Layout();
}

// Stores the names for later buttons and also gives the sounds to those already made. Without a
// host the factory passed on is null.
bool cMessageBox::SetButtonSounds()
{
    m_firstSound = kFirstButtonSound;
    m_secondSound = kSecondButtonSound;
    cSoundFactory* factory = m_host != nullptr ? m_host->SoundFactory() : nullptr;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const bool second = m_kind == 1 && i == 1;
        // A sound that does not load leaves the button silent.
        m_buttons[i]->SetSound(kControlPressed, second ? m_secondSound : m_firstSound, factory);
    }
    return true;
}

bool cMessageBox::SetPopupSound()
{
    // Dropped first, so a failed load leaves no popup sound rather than the previous one.
    m_popupSound.reset();
    auto sound = std::make_unique<cSound>();
    if (m_host == nullptr || !sound->Load(m_host->SoundFactory(), kPopupSound, kSoundEffect)) {
        // The box opens silently rather than never answering.
        return false;
    }
    m_popupSound = std::move(sound);
    return true;
}

// Centres the caption from the button's current size, so it has to run after the image is loaded.
// A text 50 wide on a button 120 wide starts at 35.
bool cMessageBox::DrawCaption(cButton& button, const std::u16string& caption)
{
    const std::int32_t width = std::int32_t(button.GetWidth());
    const std::int32_t height = std::int32_t(button.GetHeight());
    const std::int32_t textWidth = button.MeasureText(caption);
    return button.DrawTextW((width - textWidth) / 2, (height - button.GetLineHeight()) / 2, caption, kCaptionInk, true,
                            false);
}

// Replaces all buttons and forgets the last answer. Kind 0 makes one button, kind 1 two, and
// another value none, which leaves nothing to click and makes AnswerFromKeys return early.
bool cMessageBox::CreateButtons(std::int32_t kind)
{
    m_buttons.clear();
    m_result = -1;
    const int count = kind == 0 ? 1 : kind == 1 ? 2 : 0;
    cSoundFactory* factory = m_host != nullptr ? m_host->SoundFactory() : nullptr;
    for (int i = 0; i < count; ++i) {
        auto button = std::make_unique<cButton>();
        if (!button->Create(m_renderer, 16, 32) || !button->LoadFont(m_fontName, m_fontSize)) {
            return false;
        }
        // Plain dark captions: the buttons are mid-tones (leaf, ember, gold),
        // where white stays pale whatever its shadow.
        button->SetTextStyle(kTextPlain);
        button->SetOutlineColor(m_outlineColor);
        const bool second = kind == 1 && i == 1;
        const std::u16string& image = second ? m_secondImage : m_firstImage;
        if (!image.empty()) {
            button->AddImageFile(image);
        }
        const std::u16string& sound = second ? m_secondSound : m_firstSound;
        if (!sound.empty()) {
            button->SetSound(kControlPressed, sound, factory);
        }
        m_buttons.push_back(std::move(button));
    }
    if (kind == 0) {
        DrawCaption(*m_buttons[0], m_single);
    } else if (kind == 1) {
        DrawCaption(*m_buttons[0], m_firstOfTwo);
        DrawCaption(*m_buttons[1], m_secondOfTwo);
    }
    // Set before Layout, which chooses the arrangement by m_kind.
    m_kind = kind;
    return Layout();
}

std::uint32_t cMessageBox::CountLineFeeds(std::u16string_view text)
{
    std::uint32_t count = 0;
    for (char16_t c : text) {
        count += c == u'\n' ? 1 : 0;
    }
    return count;
}

// Blocks until the box is answered or the host stops. The box is opened first, then measured,
// sized and drawn, and only then waits; the sizes depend on the buttons, so those are made before
// FitHeight runs.
std::int32_t cMessageBox::Show(std::u16string_view text, std::int32_t kind, std::uint32_t textColor)
{
    if (m_open) {
        return 1;
    }
    if (!OnShow()) {
        return -1;
    }
    SetEnable(true);
    SetVisible(true);
    CreateButtons(kind);

    const std::int32_t frameWidth = m_frame.GetWidth();
    m_laidOut.clear();
    // Measuring also fills m_laidOut with the text as wrapped, and its line feeds then give the
    // number of lines. If nothing was written there, the text is used as it came.
    const std::int32_t textWidth = m_frame.MeasureText(text, nullptr, &m_laidOut);
    if (m_laidOut.empty()) {
        m_laidOut = text;
    }
    const std::int32_t lines = std::int32_t(CountLineFeeds(m_laidOut)) + 1;
    const std::int32_t block = m_frame.GetLineHeight() * lines;
    std::int32_t titleWidth = 0, titleHeight = 0;
    if (!m_title.empty()) {
        // The title is two sizes larger than the message. The size is put back at once, as the
        // frame has one font size for both texts.
        m_frame.SetFontSize(m_fontSize + 2);
        titleWidth = m_frame.MeasureText(m_title);
        titleHeight = m_frame.GetLineHeight();
        m_frame.SetFontSize(m_fontSize);
    }
    const std::int32_t frameHeight = FitHeight(block, titleHeight);
    // Compared with the present height, so a frame that grew for the last message also shrinks
    // back for a short one. Layout then centres the frame again and moves the buttons with it.
    if (frameHeight != m_frame.GetHeight() && (!m_frame.Resize(frameWidth, frameHeight) || !Layout())) {
        return -1;
    }
    // The block of lines centred on 43 % of the frame's height, and kept
    // between the title and the buttons.
    const std::int32_t highest = TextTop(frameHeight, titleHeight);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow; a message too tall for the screen then starts right under the title. With a frame
    // of 224, a block of 120 and bounds of 42 and 162, the wish is 96 - 60 = 36 and the result 42.
    const std::int32_t top = std::clamp(std::int32_t(0.43 * double(frameHeight)) - block / 2, highest,
                                        std::max(highest, TextBottom(frameHeight) - block));
    if (!m_frame.DrawTextW(frameWidth / 2 - textWidth / 2, top, m_laidOut, textColor, true, true)) {
        return -1;
    }
    if (!m_title.empty()) {
        m_frame.SetFontSize(m_fontSize + 2);
        const bool drawn = m_frame.DrawTextW(frameWidth / 2 - titleWidth / 2, TitleTop(frameHeight, titleHeight),
                                             m_title, m_titleColor, false, false);
        m_frame.SetFontSize(m_fontSize);
        if (!drawn) {
            return -1;
        }
    }
    if (m_popupSound != nullptr) {
        m_popupSound->Stop();
        m_popupSound->Play();
    }
    WatchKeys();

    WaitForAnswer();
    if (!OnHide()) {
        return -1;
    }
    // Still open here means that the wait ended without an answer.
    return m_open ? -1 : m_result;
}

// On 8.4 % of the height, but never above kTitleTop: a title 20 high gets 16 in a frame of 200 (16
// - 10 is too high) and 23 in one of 400 (33 - 10).
std::int32_t cMessageBox::TitleTop(std::int32_t frameHeight, std::int32_t titleHeight)
{
    return std::max(kTitleTop, std::int32_t(0.084 * double(frameHeight)) - titleHeight / 2);
}

std::int32_t cMessageBox::TextTop(std::int32_t frameHeight, std::int32_t titleHeight)
{
    return titleHeight > 0 ? TitleTop(frameHeight, titleHeight) + titleHeight + kTextGap : kTextMargin;
}

// The tallest button sets the limit. With buttons 32 high centred on 160, the lines must end by
// 160 - 16 - 6 = 138.
std::int32_t cMessageBox::TextBottom(std::int32_t frameHeight) const
{
    std::int32_t buttonHeight = 0;
    for (const auto& button : m_buttons) {
        buttonHeight = std::max(buttonHeight, std::int32_t(button->GetHeight()));
    }
    return buttonHeight > 0 ? ButtonsCentre(frameHeight) - buttonHeight / 2 - kTextGap : frameHeight - kTextMargin;
}

std::int32_t cMessageBox::ButtonsCentre(std::int32_t frameHeight) const
{
    // On 80 % of the frame's own height; a taller frame keeps the room below them.
    const std::int32_t own = m_height > 0 ? m_height : frameHeight;
    // A frame created 200 high and grown to 260 has its buttons at 160 + 60 = 220, still 40 above
    // its bottom edge.
    return std::int32_t(0.8 * double(own)) + frameHeight - own;
}

// Grows in steps of 2 px. For a height of 200, a title of 20 and buttons of 32, the lines have 138
// - 42 = 96 px; a block of 120 needs 24 more, so the result is 224 if the screen has room. A frame
// created taller than the screen's limit keeps its own height.
std::int32_t cMessageBox::FitHeight(std::int32_t block, std::int32_t titleHeight) const
{
    // The frame's own height, or taller until the lines fit between the
    // title and the buttons; never past the screen.
    const std::int32_t most = std::max(m_height, std::int32_t(LogicalScreenSize().height) - 2 * kTextMargin);
    std::int32_t height = m_height;
    while (height < most && TextBottom(height) - TextTop(height, titleHeight) < block) {
        height += 2;
    }
    return height;
}

void cMessageBox::WaitForAnswer()
{
    // Only messages and rendering run while the box waits: no game update.
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    m_owner = ui.OpenInputOwner();
    bool ok = Update();
    // Answer disables the frame, which ends the loop before another Step. A false from Step or
    // from Update ends it too, with the box still open.
    while (ok && m_frame.IsEnable() && m_host != nullptr && m_host->Step()) {
        ok = Update();
    }
    ui.CloseInputOwner(m_owner);
    // Zero tells Render to stop switching the queue's owner.
    m_owner = 0;
}

bool cMessageBox::Update()
{
    if (!m_open) {
        return true;
    }
    UIInputEvent event;
    int count = 0;
    if (m_host == nullptr || !m_host->GetMouseEvent(&event, &count)) {
        // A step without a mouse event still goes on, so that keys, buttons and the popup sound
        // are served.
        count = 0;
    }
    return Update(&event, count);
}

bool cMessageBox::Update(const UIInputEvent* events, int count)
{
    if (!m_open) {
        return true;
    }
    if (!m_frame.ProcessInput(events, count)) {
        return false;
    }
    if (m_popupSound != nullptr && !m_popupSound->Update()) {
        return false;
    }
    for (const auto& button : m_buttons) {
        if (!button->ProcessInput(events, count)) {
            return false;
        }
    }
    if (!m_dimming.ProcessInput(events, count)) {
        return false;
    }
    // Read after the buttons have processed their input, since it looks at their new state. Keys
    // are asked only when no click has answered, so one step gives one answer.
    if (GetResult() == -1) {
        AnswerFromKeys();
    }
    return true;
}

// Has to be called once a step with the key's state. A key held since the opening gives down, up
// without an answer, as seenUp was still false; the next down sets pressed, and the up after it
// returns true.
bool cMessageBox::KeyWatch::Released(bool down)
{
    if (down) {
        pressed = pressed || seenUp;
        return false;
    }
    seenUp = true;
    const bool released = pressed;
    pressed = false;
    return released;
}

void cMessageBox::AnswerFromKeys()
{
    if (m_host == nullptr || m_buttons.empty()) {
        return;
    }
    // Both watches are advanced before either is used, so neither misses a change. If both keys
    // come up in the same step, Enter wins.
    const bool enter = m_enterKey.Released(m_host->IsKeyDown(kKeyReturn) || m_host->IsKeyDown(kKeyNumpadEnter));
    const bool escape = m_escapeKey.Released(m_host->IsKeyDown(kKeyEscape));
    if (enter) {
        Answer(0);
    } else if (escape) {
        // The last button is the second of two, or the only one, where Escape gives 0 just as
        // Enter does.
        Answer(std::int32_t(m_buttons.size()) - 1);
    }
}

void cMessageBox::Answer(std::int32_t result)
{
    SetEnable(false);
    SetVisible(false);
    m_result = result;
}

// More than a query: on finding a clicked button it closes the box through Answer. It returns -1
// while there is no new click, even if m_result holds an earlier answer.
std::int32_t cMessageBox::GetResult()
{
    std::int32_t result = -1;
    // Kind and count are both tested, because a CreateButtons that failed midway can leave a list
    // that does not match m_kind.
    if (m_kind == 0 && m_buttons.size() == 1) {
        result = m_buttons[0]->GetState() == kControlClicked ? 0 : -1;
    } else if (m_kind == 1 && m_buttons.size() == 2) {
        if (m_buttons[0]->GetState() == kControlClicked) {
            result = 0;
        } else if (m_buttons[1]->GetState() == kControlClicked) {
            result = 1;
        }
    }
    if (result != -1) {
        Answer(result);
    }
    return result;
}

bool cMessageBox::Render()
{
    if (!m_shown) {
        return true;
    }
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    // The queue's owner is switched only around this box's pieces and then restored, so whatever
    // is queued next goes to its former owner.
    const std::int32_t outer = m_owner != 0 ? ui.SetQueueOwner(m_owner) : 0;
    const bool queued = QueuePieces();
    if (m_owner != 0) {
        ui.SetQueueOwner(outer);
    }
    return queued;
}

bool cMessageBox::QueuePieces()
{
    m_dimming.Render();
    m_frame.Render();
    for (const auto& button : m_buttons) {
        button->Render();
    }
    return true;
}

// The pieces are of different classes, so callers pass generic lambdas.
template <typename Apply> void cMessageBox::ForEachPiece(Apply apply)
{
    apply(m_frame);
    for (const auto& button : m_buttons) {
        apply(*button);
    }
    apply(m_dimming);
}

bool cMessageBox::SetVisible(bool visible)
{
    ForEachPiece([visible](auto& piece) { piece.SetVisible(visible); });
    // Render queues nothing while this is false.
    m_shown = visible;
    return true;
}

bool cMessageBox::SetEnable(bool enabled)
{
    ForEachPiece([enabled](auto& piece) { piece.SetEnable(enabled); });
    // This flag is what Update and Show test, so enabling the pieces and opening the box are one
    // act.
    m_open = enabled;
    return true;
}

bool cMessageBox::Release()
{
    m_dimming.Release();
    m_frame.Release();
    m_buttons.clear();
    m_popupSound.reset();
    return true;
}

// Centres the frame on the screen and sets the buttons from the frame's top. On a screen 800 wide,
// two buttons of 100 start at 284 and 416. Needs running again whenever the frame or a button
// changes size.
bool cMessageBox::Layout()
{
    const LogicalSize screen = LogicalScreenSize();
    const std::int32_t w = std::int32_t(screen.width), h = std::int32_t(screen.height);
    const std::int32_t frameWidth = m_frame.GetWidth(), frameHeight = m_frame.GetHeight();
    m_frame.SetPosition(w / 2 - frameWidth / 2, h / 2 - frameHeight / 2);
    const std::int32_t centreY = m_frame.GetY() + ButtonsCentre(frameHeight);
    if (m_kind == 0 && m_buttons.size() == 1) {
        cButton& b = *m_buttons[0];
        b.SetPosition(w / 2 - std::int32_t(b.GetWidth()) / 2, centreY - std::int32_t(b.GetHeight()) / 2);
    } else if (m_kind == 1 && m_buttons.size() == 2) {
        cButton& first = *m_buttons[0];
        cButton& second = *m_buttons[1];
        first.SetPosition(w / 2 - std::int32_t(first.GetWidth()) - kButtonGap,
                          centreY - std::int32_t(first.GetHeight()) / 2);
        second.SetPosition(w / 2 + kButtonGap, centreY - std::int32_t(second.GetHeight()) / 2);
    }
    return true;
}

} // namespace Lumra
