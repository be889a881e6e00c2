/*
 * Runs the options window: two volume spinners, a language list, an exit button and a licence view
 * that takes the window's place. Init builds the parts and loads the saved settings, SetPosition
 * lays them out, and Open and Close show and hide them. Each frame Update feeds the input to the
 * parts, then acts by m_mode, which is either settings or licences, and Render draws the matching
 * set. A changed volume is saved at once, a changed language after a confirmation; the language
 * change also requests a restart and reloads the game's texts.
 */
#include "client/core/OptionDialog.h"

#include "client/core/ScreenKit.h"
#include "client/core/ClientHost.h"
#include "client/core/GameStateManager.h"
#include "client/core/ScreenInput.h"
#include "framework/FileUtil.h"
#include "framework/ShippedFiles.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "graphics/Freetype2.h"
#include "platform/Language.h"
#include "platform/Window.h"
#include "sound/SoundCore.h"
#include "sound/SoundFactory.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"
#include "ui/UIManager.h"

#include <iterator>
#include <vector>

namespace Lumra {

namespace {

constexpr char16_t kWindowImage[] = u"ResourceFiles/OptionDialog/option_wnd.lsf";
constexpr char16_t kLicenceImage[] = u"ResourceFiles/OptionDialog/option_opensource.lsf";
constexpr char16_t kExitImage[] = u"ResourceFiles/OptionDialog/option_exit.lsf";
constexpr char16_t kLanguageImage[] = u"ResourceFiles/OptionDialog/option_language.lsf";
constexpr char16_t kLanguageItemImage[] = u"ResourceFiles/Shop/FreeCompany/quest_btn.lsf";
constexpr char16_t kSpinDownImage[] = u"ResourceFiles/Common/spin_down.lsf";
constexpr char16_t kSpinUpImage[] = u"ResourceFiles/Common/spin_up.lsf";
constexpr char16_t kSpinFieldImage[] = u"ResourceFiles/Common/edit_control_v2.lsf";
constexpr char16_t kButtonSound[] = u"ResourceFiles/Sounds/normal_btn.wav";
constexpr char16_t kExitSound[] = u"ResourceFiles/Sounds/prev01.wav";
constexpr char16_t kSpinUpSound[] = u"ResourceFiles/Sounds/select04.wav";
constexpr char16_t kSpinDownSound[] = u"ResourceFiles/Sounds/select03.wav";
constexpr char kLicenceFile[] = "DB/license.txt";
constexpr char16_t kLicenceFrameLayout[] = u"ResourceFiles/Common/PopupWnd.xml";

constexpr std::int32_t kWindowFontSize = 17;
constexpr std::int32_t kTitleFontSize = 22;
constexpr std::int32_t kLabelFontSize = 18;
constexpr std::int32_t kSpinFontSize = 18;
constexpr std::int32_t kButtonGap = 9;
// The straw plates under the row labels, centred on x = 87; their rounded
// ends are no room for letters.
constexpr std::int32_t kLabelPlateWidth = 126;
constexpr std::int32_t kLabelPlateHeight = 32;
// Taken off both ends of the plate, which leaves 126 - 2 * 10 = 106 for the label.
constexpr std::int32_t kLabelPlateEnd = 10;
// Read at the smallest window the game offers, not only at full size.
constexpr std::int32_t kLicenceFontSize = 12;
// The licence lines start this far in and wrap as far before the right edge.
constexpr std::int32_t kLicenceMargin = 6;
constexpr std::int32_t kLicenceTitleSize = 20;
// Dark ink on the frame's paper, the view filled with the same paper.
constexpr std::uint32_t kLicenceInk = 0xFF3B2519u;
constexpr std::uint32_t kLicencePaper = 0xFFF7EBD3u;
constexpr std::uint32_t kTextLicenceTitle = 1651;
constexpr std::uint32_t kTextLicenceClose = 1652;
constexpr std::int32_t kLanguageListHeight = 120;

// Draws a text into a box centred on (cx, cy).
void OptionDrawCentred(cStaticText& box, std::int32_t cx, std::int32_t cy, std::u16string_view text, bool replace,
                       std::uint32_t colour = kWhite)
{
    // Measured with the font size the box has now, so the size must be set before the call. A text
    // 80 wide centred on 87 starts at 47.
    const std::int32_t width = box.MeasureText(text);
    box.DrawTextW(cx - width / 2, cy - box.GetLineHeight() / 2, text, colour, replace, false);
}

} // namespace

// Reads the bytes as UTF-8 up to the first NUL. Without a NUL, find returns npos and substr keeps
// the whole string; empty bytes give an empty text.
std::u16string LicenceText(const std::string& bytes)
{
    const std::size_t end = bytes.find('\0');
    return FromUtf8(std::string_view(bytes).substr(0, end));
}

cOptionDialog::cOptionDialog() = default;

// The qualified name fixes the call to this class's own Release, which is also the only one a
// destructor could reach.
cOptionDialog::~cOptionDialog()
{
    cOptionDialog::Release();
}

bool cOptionDialog::CreateWindowText(const std::string& font)
{
    m_window.SetPlate(true);
    if (!m_window.Create(m_renderer, 1, 1) || !m_window.AddImageFile(kWindowImage) ||
        !m_window.LoadFont(font, kWindowFontSize)) {
        return false;
    }
    // Whatever the screen shows under the window stays under it.
    m_window.SetCovering(true);
    m_window.SetOutlineColor(kBlack);
    // Read after the image is in, since the box itself was created 1 by 1.
    const std::int32_t width = std::int32_t(m_window.GetWidth());
    // The row labels sit on light gold plates: plain ink reads there, where
    // white does not. The title keeps its white on the dark band.
    m_window.SetTextStyle(kTextPlain);
    // Each row holds a text id and the height of the label's centre in the window.
    constexpr std::uint32_t kLabels[][2] = {{257, 111}, {258, 194}, {321, 277}};
    // Only the first label replaces the box's text. The later labels and the title are added to
    // it; replacing each time would leave just the last one.
    bool first = true;
    for (const auto& row : kLabels) {
        const std::u16string label = TextOf(row[0]);
        FitTextToPlate(m_window, label, kLabelFontSize, kLabelPlateWidth - 2 * kLabelPlateEnd, kLabelPlateHeight,
                       kMinLabelFontSize, 1);
        OptionDrawCentred(m_window, 87, std::int32_t(row[1]), label, first, UiLook::kInk);
        first = false;
    }
    m_window.SetTextStyle(kTextShadow);
    // The title's size has to be in place before the draw, which measures the text to centre it.
    // The window's own size is put back afterwards.
    m_window.SetFontSize(kTitleFontSize);
    OptionDrawCentred(m_window, width / 2, 34, TextOf(310), false);
    m_window.SetFontSize(kWindowFontSize);
    return true;
}

// Fails only when the box, its image or its font cannot be made. The label is centred from the
// button's size, so it is drawn after the image has been added.
bool cOptionDialog::CreateButton(cButton& button, const char16_t* image, std::uint32_t textId, const char16_t* sound,
                                 const std::string& font, std::int32_t fontSize)
{
    if (!button.Create(m_renderer, 1, 1) || !button.AddImageFile(image) || !button.LoadFont(font, fontSize)) {
        return false;
    }
    // Dark on the blue and ember buttons, where white stays pale.
    button.SetTextStyle(kTextPlain);
    button.SetOutlineColor(kBlack);
    // A sound that does not load leaves the button silent.
    button.SetSound(kControlPressed, sound, m_app->SoundFactory());
    OptionDrawCentred(button, std::int32_t(button.GetWidth()) / 2, std::int32_t(button.GetHeight()) / 2, TextOf(textId),
                      true, UiLook::kButtonInk);
    return true;
}

bool cOptionDialog::CreateSpinner(cSpinTextBox& spinner, const std::string& font)
{
    // The number sits in the middle of the field for one and two digits.
    if (!spinner.Create(m_app->Window(), m_renderer, 1, 1, font, kSpinFontSize, 26, 7, kBlack) ||
        !spinner.IncreaseButton().AddImageFile(kSpinUpImage) ||
        !spinner.DecreaseButton().AddImageFile(kSpinDownImage) || !spinner.NumberText().AddImageFile(kSpinFieldImage)) {
        return false;
    }
    spinner.SetThousands(false);
    // Volumes are kept in tenths: OnVolumeChanged divides by 10, so 10 is full volume and 0 is
    // off.
    spinner.SetRange(0, 10);
    spinner.IncreaseButton().SetSound(kControlPressed, kSpinUpSound, m_app->SoundFactory());
    spinner.DecreaseButton().SetSound(kControlPressed, kSpinDownSound, m_app->SoundFactory());
    spinner.SetGap(4);
    spinner.Layout();
    return true;
}

// Rows follow the order of GetLanguageList. Save and LoadSettings convert between row and language
// by adding or subtracting kLanguageEnglish, so the list has to start with English and run in code
// order without gaps; otherwise a row would store another language than the one it names.
bool cOptionDialog::CreateLanguageList(const std::string& font)
{
    cGameManager* game = &Game();
    std::vector<LanguageInfo> languages;
    if (!m_language.Create(m_renderer, 320, kLanguageListHeight) || !game->GetLanguageList(languages)) {
        return false;
    }
    std::vector<std::u16string> names;
    for (const LanguageInfo& language : languages) {
        names.push_back(language.name);
    }
    if (!m_language.SetItems(kLanguageImage, font, kWindowFontSize, kBlack, kTextPlain, kBlack, names,
                             kLanguageListHeight, kLanguageItemImage, font.c_str(), kBlack, 0x80FFFFFFu)) {
        return false;
    }
    m_language.SetItemSound(kControlPressed, kButtonSound, m_app->SoundFactory());
    return true;
}

bool cOptionDialog::CreateLicenceView(const std::string& font)
{
    // The frame leaves the padding on all four sides and adds the title band's height above the
    // square view. SetPosition relies on the same sums.
    constexpr std::int32_t frameWidth = kLicenceSize + 2 * kLicencePadding;
    constexpr std::int32_t frameHeight = kLicenceTitleHeight + kLicenceSize + 2 * kLicencePadding;
    if (!m_licenceFrame.LoadXML(m_renderer, kLicenceFrameLayout, frameWidth, frameHeight)) {
        return false;
    }
    // The licence text uses its own font file, not the one passed in for the title and the button.
    if (!m_licence.Create(m_renderer, kLicenceSize, kLicenceSize) ||
        !m_licence.LoadFont(Game().GetFontFile(0, 0), kLicenceFontSize)) {
        return false;
    }
    m_licence.SetColor(kLicencePaper);
    m_licence.GetScrollBar().SetVisible(false);
    // The texts are far longer than the view: they scroll by drag and wheel.
    m_licence.GetScrollBar().SetEnable(true);
    // Gives -12: the lines start 6 in from the left, so they must wrap 12 short of the view's
    // width to end 6 before its right edge.
    m_licence.GetFont()->SetWrapMargin(-2 * kLicenceMargin, 0);

    // The title band on top of the view, on the frame's paper.
    if (!m_licenceTitle.Create(m_renderer, kLicenceSize, kLicenceTitleHeight) ||
        !m_licenceTitle.LoadFont(font, kLicenceTitleSize)) {
        return false;
    }
    m_licenceTitle.SetColor(kLicencePaper);
    const std::u16string title = TextOf(kTextLicenceTitle);
    FitTextToPlate(m_licenceTitle, title, kLicenceTitleSize, kLicenceSize - 4 * kLicenceMargin, kLicenceTitleHeight,
                   kMinLabelFontSize, 1);
    OptionDrawCentred(m_licenceTitle, kLicenceSize / 2, kLicenceTitleHeight / 2, title, true, kLicenceInk);

    if (!CreateButton(m_licenceClose, kLicenceImage, kTextLicenceClose, kButtonSound, font, kWindowFontSize)) {
        return false;
    }
    // The parts start hidden and disabled, so they neither draw nor take input until ShowLicence.
    ShowLicenceParts(false);
    return true;
}

// Builds every part, then fills the controls from the saved config. Any failure returns false with
// m_hidden still set, so Update and Render do nothing on a half-made dialog.
bool cOptionDialog::Init(cClientHost* app, cRenderer* renderer)
{
    // Closed until made again, whether or not the making succeeds.
    m_hidden = true;
    if (!Attach(app, renderer)) {
        return false;
    }
    cGameManager* game = &Game();
    const std::string font = game->GetFontFile(1, 0);
    // The licence button's label is drawn at 14 in Japanese and at 17 in the other languages.
    const std::int32_t licenceSize = game->m_languageId == std::uint32_t(kLanguageJapanese) ? 14 : kWindowFontSize;
    // The chain stops at the first part that fails, and the parts after it are not created.
    if (!CreateWindowText(font) ||
        !CreateButton(m_licenceButton, kLicenceImage, 1650, kButtonSound, font, licenceSize) ||
        !CreateButton(m_exitButton, kExitImage, 1678, kExitSound, font, kWindowFontSize) ||
        !CreateSpinner(m_music, font) || !CreateSpinner(m_effect, font) || !CreateLanguageList(font) ||
        !CreateLicenceView(font)) {
        return false;
    }
    m_window.SetVisible(false);
    m_mode = kModeSettings;
    // Comes last because it sets values on the spinners and the list, which must exist and have
    // their range and rows by then.
    if (!LoadSettings()) {
        return false;
    }
    return true;
}

// Moves the window and its controls to (x, y). The licence parts ignore that point and are centred
// on the screen. Sizes are read from the parts, so Init must have made them first.
bool cOptionDialog::SetPosition(std::int32_t x, std::int32_t y)
{
    m_window.SetPosition(x, y);
    const std::int32_t width = std::int32_t(m_window.GetWidth());
    const std::int32_t licenceWidth = std::int32_t(m_licenceButton.GetWidth());
    const std::int32_t pair = licenceWidth + kButtonGap + std::int32_t(m_exitButton.GetWidth());
    // Centres the two buttons as one block. Widths of 120 and 100 with the gap of 9 make 229; in a
    // window 400 wide the first starts at x + 86 and the second at x + 215.
    const std::int32_t left = x + width / 2 - pair / 2;
    m_licenceButton.SetPosition(left, y + 325);
    m_exitButton.SetPosition(left + licenceWidth + kButtonGap, y + 325);
    m_music.SetPosition(x + 262, y + 111);
    m_effect.SetPosition(x + 262, y + 194);
    m_language.SetPosition(x + 152, y + 253);

    // The licences sit in the band between the two bars.
    cGameStateManager* manager = &Manager();
    const LogicalSize screen = LogicalScreenSize();
    const std::int32_t top = std::int32_t(manager->GetQuickBarHeight());
    const cButtonBar* bar = manager->ButtonBar();
    // Without a button bar the band reaches down to the foot of the screen.
    const std::int32_t bottom = bar != nullptr ? bar->GetY() : std::int32_t(screen.height);
    // The title, the view and the close button under it, as one column.
    const std::int32_t column = kLicenceTitleHeight + kLicenceSize + 2 * kLicencePadding + kLicenceCloseGap +
                                std::int32_t(m_licenceClose.GetHeight());
    const std::int32_t viewLeft = std::int32_t(screen.width) / 2 - kLicenceSize / 2;
    // The column's middle is put on the band's middle: a band from 50 to 650 and a column 500 high
    // give a frame top of 50 + 300 - 250 = 100.
    const std::int32_t frameTop = top + (bottom - top) / 2 - column / 2;
    const std::int32_t titleTop = frameTop + kLicencePadding;
    const std::int32_t viewTop = titleTop + kLicenceTitleHeight;
    m_licenceClose.SetPosition(std::int32_t(screen.width) / 2 - std::int32_t(m_licenceClose.GetWidth()) / 2,
                               viewTop + kLicenceSize + kLicencePadding + kLicenceCloseGap);
    return m_licenceFrame.SetPosition(viewLeft - kLicencePadding, frameTop) &&
           m_licenceTitle.SetPosition(viewLeft, titleTop) && m_licence.SetPosition(viewLeft, viewTop);
}

// Starts on the settings even if the dialog was closed while the licences were showing. The
// controls keep their values; the config is not read again here.
bool cOptionDialog::Open()
{
    m_hidden = false;
    ShowSettings();
    m_mode = kModeSettings;
    return true;
}

// m_hidden is what stops Update and Render. The mode and the licence parts are left for the next
// Open to reset.
void cOptionDialog::Close()
{
    m_hidden = true;
    m_window.SetVisible(false);
}

// Undoes what ShowLicence disabled and hides the licence parts. It leaves m_mode alone, so each
// caller sets kModeSettings itself.
void cOptionDialog::ShowSettings()
{
    m_window.SetVisible(true);
    m_window.SetEnable(true);
    m_language.SetEnable(true);
    m_licenceButton.SetEnable(true);
    m_exitButton.SetEnable(true);
    m_music.SetEnable(true);
    m_effect.SetEnable(true);
    ShowLicenceParts(false);
}

// Keeps the four licence parts in step. The view's visibility also decides what Render draws and
// what Contains covers, so showing it alone would change both.
void cOptionDialog::ShowLicenceParts(bool shown)
{
    m_licenceFrame.SetVisible(shown);
    m_licenceFrame.SetEnable(shown);
    m_licence.SetVisible(shown);
    m_licence.SetEnable(shown);
    m_licenceTitle.SetVisible(shown);
    m_licenceTitle.SetEnable(shown);
    m_licenceClose.SetVisible(shown);
    m_licenceClose.SetEnable(shown);
}

// Fills the licence view from the file and shows it. The caller switches m_mode only when this
// succeeds.
bool cOptionDialog::ShowLicence()
{
    // Update feeds input to the settings controls in both modes, so they are disabled here to keep
    // clicks on the licences from working them underneath.
    m_language.SetEnable(false);
    m_licenceButton.SetEnable(false);
    m_exitButton.SetEnable(false);
    m_music.SetEnable(false);
    m_effect.SetEnable(false);
    // A missing file shows an empty view; the game goes on.
    std::string bytes;
    if (!ReadRegularFile(kLicenceFile, bytes, kMaxTextFileBytes)) {
        bytes.clear();
    }
    // A damaged one is named and shown as missing.
    if (!CheckShippedBytes(kLicenceFile, bytes.data(), bytes.size())) {
        bytes.clear();
    }
    // Lines wider than the view are broken to its width once, here: the view
    // then draws only the lines in sight as it scrolls.
    std::u16string lines;
    // Wrapping is on only for the measuring, which writes the broken text into lines. It is off
    // again before AddTextW, since the line breaks are then already in the text.
    m_licence.SetWordWrap(true);
    m_licence.MeasureText(LicenceText(bytes), nullptr, &lines);
    m_licence.SetWordWrap(false);
    if (!m_licence.AddTextW(kLicenceMargin, 1, lines, kLicenceInk, true)) {
        return false;
    }
    ShowLicenceParts(true);
    return true;
}

// Writes all three settings together, whichever one changed, so the other controls must hold their
// saved values too.
bool cOptionDialog::Save()
{
    // Row 0 stands for English, and each later row for the next language code. LoadSettings does
    // the reverse.
    const std::int32_t language = m_language.GetSelection() + kLanguageEnglish;
    return Game().SaveConfig(std::uint8_t(language), std::uint8_t(m_music.GetValue()),
                             std::uint8_t(m_effect.GetValue()));
}

bool cOptionDialog::LoadSettings()
{
    std::uint8_t language = 0, music = 0, effect = 0;
    // On failure the controls keep what they showed, because nothing is set before the config has
    // been read.
    if (!Game().LoadConfig(language, music, effect)) {
        return false;
    }
    m_music.SetValue(music);
    m_effect.SetValue(effect);
    m_language.SetSelection(std::int32_t(language) - kLanguageEnglish);
    return true;
}

// Saves first, then applies the volume to the music or the effects category. The result goes back
// through Update, so a failed save, a missing sound factory or a refused category makes that
// frame's Update return false.
bool cOptionDialog::OnVolumeChanged(bool music, std::int32_t value)
{
    if (!Save()) {
        return false;
    }
    cSoundFactory* sounds = m_app->SoundFactory();
    if (sounds == nullptr ||
        !sounds->SetCategory(float(value) / 10.0f, value != 0, music ? kSoundMusic : kSoundEffect)) {
        return false;
    }
    // Music turned up from 0 needs a tune to play, so the current one is asked for again. Effects,
    // and music at 0, have nothing to start.
    if (music && value != 0) {
        cGameStateManager* manager = &Manager();
        return manager->PlayBgm(manager->BgmIndex(), false);
    }
    return true;
}

// Asks before doing anything, because the change leads to a restart. By then the list already
// shows the new choice, though nothing has been saved.
bool cOptionDialog::OnLanguageChanged()
{
    // Only 0, the first button, confirms. The second button (1) and no answer (-1) both cancel.
    if (ShowMessageBox(TextOf(1655), 1, kWhite) != 0) {
        // Cancelled: the list shows the saved language again.
        return LoadSettings();
    }
    if (!Save()) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    manager->RequestRestart();
    cGameManager* game = &Game();
    cAPI* window = m_app->Window();
    game->SetLanguage(window != nullptr ? window->GetLanguage() : 0);
    std::uint8_t language = 0, music = 0, effect = 0;
    game->LoadConfig(language, music, effect);
    // The saved language is set before Init runs, and the manager reloads its own texts last, when
    // the game data has been set up for that language.
    game->SetLanguage(language);
    game->Init();
    manager->ReloadLanguage();
    return true;
}

// Returns false only when a part or an action fails; a hidden dialog or a frame without a click is
// a success.
bool cOptionDialog::Update(const UIInputEvent* events, int count)
{
    // Cleared before the hidden check, so an Escape taken in an earlier frame is not reported
    // again, even after the dialog has closed.
    m_escapeTaken = false;
    if (m_hidden) {
        return true;
    }
    const FrameInput input{events, count};
    // The list takes the input before the other parts. While it is open the rest get none, so a
    // click on a row does not also press a button lying under it.
    if (!FeedInput(input, m_language)) {
        return false;
    }
    if (m_language.IsOpen()) {
        // Escape over the open list closes the list only.
        m_escapeTaken = Manager().IsEscapePressed();
        if (m_escapeTaken) {
            m_language.CloseList();
        }
        return true;
    }
    // Every part is fed in both modes; being enabled or disabled decides which of them respond.
    if (!FeedInput(input, m_licenceButton, m_exitButton) || !m_music.ProcessInput() || !m_effect.ProcessInput() ||
        !FeedInput(input, m_window, m_licence, m_licenceTitle, m_licenceClose)) {
        return false;
    }
    if (m_mode == kModeSettings) {
        // One action at most is taken per frame, in this order: licences, exit, music, effects,
        // language.
        if (m_licenceButton.GetState() == kControlClicked) {
            if (!ShowLicence()) {
                return false;
            }
            // Set only once the licences are showing; a failed ShowLicence leaves the dialog in
            // settings mode.
            m_mode = kModeLicence;
        } else if (m_exitButton.GetState() == kControlClicked) {
            // Only the first button (0) closes the client. Any other answer leaves the dialog as
            // it was.
            if (ShowMessageBox(TextOf(1672), 1, kWhite) == 0) {
                return m_app->Close();
            }
        } else if (m_music.IsChanged()) {
            return OnVolumeChanged(true, m_music.GetValue());
        } else if (m_effect.IsChanged()) {
            return OnVolumeChanged(false, m_effect.GetValue());
        } else if (m_language.GetResult() == kComboChanged) {
            return OnLanguageChanged();
        }
        return true;
    }
    // Escape, the close button or a release beside them closes the licences
    // only; the settings stay open under them.
    m_escapeTaken = Manager().IsEscapePressed();
    // Only the frame's first event is looked at. The click that opened the licences cannot close
    // them, because this branch is first reached in a later Update. The close button lies below
    // the frame, so a release on it counts as beside too, with the same outcome.
    const bool beside = input.count > 0 && input.events[0].code == kMouseLeftReleased &&
                        !m_licenceFrame.HitTest(input.events[0].x, input.events[0].y);
    if (m_escapeTaken || beside || m_licenceClose.GetState() == kControlClicked) {
        ShowSettings();
        m_mode = kModeSettings;
    }
    return true;
}

bool cOptionDialog::Render()
{
    if (m_hidden) {
        return true;
    }
    // The licence view stands over the whole window: the window is not drawn
    // under it, its words half hidden.
    if (m_licence.IsVisible()) {
        return m_licenceFrame.Render() && m_licence.Render() && m_licenceTitle.Render() && m_licenceClose.Render();
    }
    // The language list is drawn after the buttons and spinners, so that its open rows lie over
    // them. The chain stops at the first part that fails to draw.
    return m_window.Render() && m_licenceButton.Render() && m_exitButton.Render() && m_music.Render() &&
           m_effect.Render() && m_language.Render() && m_licence.Render() && m_licenceTitle.Render() &&
           m_licenceClose.Render();
}

// Releases every part, but only the window's own result is returned. The destructor calls it as
// well, so it can run a second time after an explicit Release.
bool cOptionDialog::Release()
{
    m_window.SetVisible(false);
    m_licenceButton.Release();
    m_exitButton.Release();
    m_music.Release();
    m_effect.Release();
    m_language.Release();
    m_licenceFrame.Release();
    m_licence.Release();
    m_licenceTitle.Release();
    m_licenceClose.Release();
    return m_window.Release();
}

bool cOptionDialog::Contains(std::int32_t x, std::int32_t y) const
{
    // An open list or the licence view claims every point, not just the window's area. For the
    // licences this matches Update, where a release beside the frame closes them.
    if (m_language.IsOpen() || m_licence.IsVisible()) {
        return true;
    }
    return m_window.HitTest(x, y);
}

} // namespace Lumra
