// The login screen's controls: what Init builds, Render draws and Release
// frees. Its machine (modes, replies) is in LoginModes.cpp.

#include "client/core/Login.h"

#include "client/core/ScreenKit.h"
#include "client/core/AccountPassword.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/UiLook.h"
#include "framework/LoadFailure.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "graphics/TextureManager.h"
#include "platform/Window.h"
#include "ui/ScreenBox.h"

namespace Lumra {

namespace {

constexpr char16_t kCheckOff[] = u"ResourceFiles/System/login_check_off.lsf";
constexpr char16_t kCheckOn[] = u"ResourceFiles/System/login_check_on.lsf";
// Shared by the captions and the fields of the join window, which keeps them in rows. Row 2 has
// its caption drawn at 8 + 96 = 104 inside the caption picture and its field placed at wy + 34 +
// 96.
constexpr std::int32_t kJoinCaptionStep = 48;
constexpr std::uint32_t kLoginTextEnterName = 132; // the name window's title

// Row i of the table below becomes m_buttons[i] in BuildButtons, so the rows must stay in the
// order of cLogin's button constants. A label that is not null wins over textId and also picks the
// Korean font.
struct ButtonSpec {
    const char16_t* image;
    const char16_t* label; // null: the text below
    std::uint32_t textId;
    const char16_t* sound;
    // Dark on the coloured buttons; white in a shadow on the dark ones.
    std::uint32_t ink = UiLook::kButtonInk;
};

// The two Korean-labelled groups keep their labels as written (the CJK font draws them).
const ButtonSpec kButtons[cLogin::kButtonCount] = {
    {u"ResourceFiles/System/login_login_btn.lsf", u"로그인", 0, UiLook::kSelect03},
    {u"ResourceFiles/System/login_join_btn.lsf", u"회원가입", 0, UiLook::kSelect03},
    {u"ResourceFiles/System/login_password_btn.lsf", u"비밀번호 찾기", 0, UiLook::kSelect03},
    {u"ResourceFiles/Common/popup_yes_btn_v2.lsf", u"동의", 0, UiLook::kSelect03},
    {u"ResourceFiles/Common/popup_no_btn_v2.lsf", u"거절", 0, UiLook::kBackSound},
    {u"ResourceFiles/Common/popup_yes_btn_v2.lsf", u"가입 신청", 0, UiLook::kSelect03},
    {u"ResourceFiles/Common/popup_no_btn_v2.lsf", nullptr, 98, UiLook::kBackSound},
    {u"ResourceFiles/OptionDialog/option_language.lsf", nullptr, 1662, UiLook::kSelect03, UiLook::kInk},
    {u"ResourceFiles/FriendDialog/friend_button2_4.lsf", nullptr, 1663, UiLook::kSelect03, kWhite},
    {u"ResourceFiles/FriendDialog/friend_button2_1.lsf", nullptr, 1664, UiLook::kBackSound, kWhite},
    {u"ResourceFiles/MailBox/mailbox_mail_btn02.lsf", nullptr, 310, UiLook::kSelect03, kWhite},
};

// Caption i belongs to m_joinFields[i]: the first two are the account name and its repeat, the
// last two the password and its repeat, which BuildJoinWindow puts in password mode.
constexpr const char16_t* kJoinCaptions[4] = {u"아이디 (3~16자)", u"아이디 재입력", u"패스워드 (8~32자)",
                                              u"패스워드 재입력"};
constexpr char16_t kTerms[] = u"개인정보 취급방침\n1.테스트\n2.테스트\n3.테스트\n4.테스트\n5.테스트";

// Style 2 passes 1 as the second argument; the other styles pass 0.
std::string LoginFontOfStyle(int style)
{
    return Game().GetFontFile(style, style == 2 ? 1 : 0);
}

// The Korean labels keep their words in every language: the CJK face draws them.
std::string KoreanFontOfStyle(int style)
{
    std::string file;
    // When this query fails, the label falls back to the font that the screen's other captions use
    // for the same style, so a failed query alone does not stop the build.
    if (!Game().QueryFontFile(3, style == 2 ? 1 : 0, file)) {
        return LoginFontOfStyle(style);
    }
    return file;
}

// Signed, because positions are worked out by subtraction: a control wider than the screen gets a
// negative x instead of a huge unsigned one.
std::int32_t ScreenW()
{
    return std::int32_t(LogicalScreenSize().width);
}

std::int32_t ScreenH()
{
    return std::int32_t(LogicalScreenSize().height);
}

// The label centred on the control, in the given colour.
void DrawLoginLabel(cStaticText& box, std::u16string_view text, std::uint32_t argb, std::int32_t y = -1)
{
    // Half the box less half the text. In a box 200 wide, text 80 wide starts at 100 - 40 = 60;
    // text wider than the box starts at a negative x and overhangs on both sides.
    const std::int32_t x = std::int32_t(box.GetWidth()) / 2 - box.MeasureText(text) / 2;
    // A negative y, the default, asks for vertical centring; the name window passes 16 to keep its
    // title above the field.
    if (y < 0) {
        y = std::int32_t(box.GetHeight()) / 2 - box.GetLineHeight() / 2;
    }
    box.DrawTextW(x, y, text, argb, true, false);
}

// Used for the login, join and name windows. A picture or font that fails to load returns false,
// which makes the calling builder and then Init fail.
bool MakeField(cEditControl& field, cRenderer* renderer, const char16_t* image, int fontSize,
               const cGameStateManager* manager)
{
    // The field is the ground its text is typed on.
    field.SetPlate(true);
    if (!field.Create(renderer, 1, 1) || !field.AddImageFile(image) || !field.LoadFont(LoginFontOfStyle(1), fontSize)) {
        return false;
    }
    field.SetTextStyle({8, std::int32_t(field.GetHeight()) / 2 - field.GetLineHeight() / 2, 0xff000000u});
    // Without a manager or a window the field is still made, with null for the input source that
    // is missing.
    const cAPI* window = manager != nullptr ? manager->Window() : nullptr;
    field.SetInput(manager != nullptr ? manager->Keyboard() : nullptr,
                   window != nullptr ? window->InputState() : nullptr);
    return true;
}

bool MakeCheckBox(cCheckBox& box, cRenderer* renderer)
{
    if (!box.Create(renderer, 1, 1)) {
        return false;
    }
    // Frames 0-2 unchecked, 3-5 checked.
    for (std::int32_t i = 0; i < 6; ++i) {
        if (!box.SetImageFile(i, i < 3 ? kCheckOff : kCheckOn)) {
            return false;
        }
    }
    box.SetImageFrame(0, true);
    return true;
}

// The sprite atlases go to the texture cache, where every image box finds them.
class cTextureAtlasSink : public cAtlasSink {
public:
    // True once the shared cache holds at least one atlas, whoever loaded it.
    bool HasAtlases() const override { return !Cache().Atlases().Atlases().empty(); }
    bool LoadAtlases(const std::vector<std::u16string>& files) override { return Cache().LoadAtlases(files); }

private:
    // The sink keeps nothing itself, so the local one in Init can go out of scope while the
    // atlases stay in the shared cache.
    static cTextureManager& Cache() { return *cSingleTone<cTextureManager>::GetInstance(); }
};

} // namespace

cLogin::cLogin() = default;

cLogin::~cLogin()
{
    // This can follow an earlier Release, an Init that stopped half way, or no Init at all, which
    // is why Release tests the manager and the button pointers before using them.
    cLogin::Release();
}

// Must run before the other builders: the login window and the account list take their height on
// the screen from the logo placed here.
bool cLogin::BuildBackground()
{
    cRenderer* renderer = m_renderer;
    // The sky is the ground every caption of the screen is written on.
    m_background.SetPlate(true);
    if (!m_background.Create(renderer, 1, 1) || !m_background.AddImageFile(u"ResourceFiles/BG/bg00002.lsf")) {
        return false;
    }
    m_manager->FitBackground(&m_background);
    m_background.SetDepth(0);
    if (!m_logo.Create(renderer, 1, 1) || !m_logo.AddImageFile(u"ResourceFiles/Common/logo1_1.lsf")) {
        return false;
    }
    // Centred, with its top at 64. Moving or resizing the logo moves the login window, the join
    // window, their buttons and the account list with it.
    m_logo.SetPosition(ScreenW() / 2 - std::int32_t(m_logo.GetWidth()) / 2, 64);

    if (!m_caption.Create(renderer, 400, 32) || !m_caption.LoadFont(LoginFontOfStyle(2), 13)) {
        return false;
    }
    m_caption.SetTextOnly(true);
    // Dark on the meadow in the lower left corner, clear of the river.
    DrawLoginLabel(m_caption, TextOf(323), kBlack);
    m_caption.SetPosition(16, ScreenH() - 40);

    if (!m_version.Create(renderer, 100, 24) || !m_version.LoadFont(LoginFontOfStyle(0), 11)) {
        return false;
    }
    m_version.SetTextOnly(true);
    // Dark: the corner shows the pale cloud and sky of the backdrop.
    std::int32_t version = 0;
    // The number starts at 0, so the label shows 0 if the call leaves it untouched.
    Game().GetGameDBVersion(version);
    const std::u16string label = std::u16string(TextOf(1673)) + u" " + ToU16(static_cast<long long>(version));
    // Right-aligned by hand in a picture 100 wide with a margin of 8: a label 60 wide starts at
    // 100 - 60 - 8 = 32 and ends at 92. The picture itself touches the right edge of the screen.
    m_version.DrawTextW(100 - m_version.MeasureText(label) - 8, 4, label, kBlack, true, true);
    m_version.SetPosition(ScreenW() - 100, 0);
    return true;
}

// Places the window and its fields. The join window and both windows' buttons read this window's
// position back later, so it has to be final when this returns.
bool cLogin::BuildLoginWindow()
{
    cRenderer* renderer = m_renderer;
    // The windows and the terms' panel are the ground their captions are on.
    m_loginWindow.SetPlate(true);
    if (!m_loginWindow.Create(renderer, 1, 1) || !m_loginWindow.AddImageFile(u"ResourceFiles/System/login_wnd.lsf")) {
        return false;
    }
    const std::int32_t wx = ScreenW() / 2 - std::int32_t(m_loginWindow.GetWidth()) / 2;
    // 64 below the logo: a logo 100 high, with its top at 64, puts the window at 64 + 100 + 64 =
    // 228.
    const std::int32_t wy = m_logo.GetY() + std::int32_t(m_logo.GetHeight()) + 64;
    m_loginWindow.SetPosition(wx, wy);
    Show(m_loginWindow, false);

    const char16_t* fieldImage = u"ResourceFiles/System/login_edit_control.lsf";
    if (!MakeField(m_accountField, renderer, fieldImage, 15, m_manager) ||
        !MakeField(m_passwordField, renderer, fieldImage, 15, m_manager)) {
        return false;
    }
    m_accountField.SetGroupStart(true);
    m_passwordField.SetPasswordMode();
    // The two fields and the check box share the left margin of 36 and sit 52 apart, at 52, 104
    // and 156 down the window. BuildButtons uses the same 36 as the log in button's right margin.
    m_accountField.SetPosition(wx + 36, wy + 52);
    m_passwordField.SetPosition(wx + 36, wy + 104);
    if (!MakeCheckBox(m_saveLogin, renderer)) {
        return false;
    }
    m_saveLogin.SetPosition(wx + 36, wy + 156);
    for (cUIBoxWithFP* box : std::initializer_list<cUIBoxWithFP*>{&m_accountField, &m_passwordField, &m_saveLogin}) {
        Show(*box, false);
    }
    return true;
}

// Puts the join window exactly where the login window is, so BuildLoginWindow must have run. The
// terms panel, check box, captions and fields are offsets from that same corner.
bool cLogin::BuildJoinWindow()
{
    cRenderer* renderer = m_renderer;
    m_joinWindow.SetPlate(true);
    m_termsBackground.SetPlate(true);
    if (!m_joinWindow.Create(renderer, 1, 1) || !m_joinWindow.AddImageFile(u"ResourceFiles/System/join_wnd.lsf")) {
        return false;
    }
    const std::int32_t wx = m_loginWindow.GetX();
    const std::int32_t wy = m_loginWindow.GetY();
    m_joinWindow.SetPosition(wx, wy);

    if (!m_termsBackground.Create(renderer, 1, 1) ||
        !m_termsBackground.AddImageFile(u"ResourceFiles/System/join_text_bg.lsf")) {
        return false;
    }
    m_termsBackground.SetPosition(wx + 27, wy + 30);
    if (!m_termsText.Create(renderer, 377, 163) || !m_termsText.LoadFont(KoreanFontOfStyle(1), 10)) {
        return false;
    }
    m_termsText.SetTextOnly(true);
    m_termsText.AddTextW(4, 4, kTerms, 0xff202020u, true);
    // Four in from the panel's corner, so the text moves with the panel if the panel is moved.
    m_termsText.SetPosition(m_termsBackground.GetX() + 4, m_termsBackground.GetY() + 4);
    if (!MakeCheckBox(m_agreement, renderer)) {
        return false;
    }
    m_agreement.SetPosition(wx + 27, wy + 210);

    if (!m_joinCaption.Create(renderer, 192, 256) || !m_joinCaption.LoadFont(KoreanFontOfStyle(1), 15)) {
        return false;
    }
    m_joinCaption.SetTextOnly(true);
    // The four captions are drawn into one picture, the last at 8 + 48 * 3 = 152 of its 256
    // height. The picture reaches wx + 30 + 192 = wx + 222, past the fields' left edge at wx +
    // 196, and Render draws it before the fields.
    for (int i = 0; i < 4; ++i) {
        m_joinCaption.DrawTextW(0, 8 + kJoinCaptionStep * i, kJoinCaptions[i], 0xff000000u, i == 0, true);
    }
    m_joinCaption.SetPosition(wx + 30, wy + 34);
    for (std::size_t i = 0; i < m_joinFields.size(); ++i) {
        if (!MakeField(m_joinFields[i], renderer, u"ResourceFiles/System/join_info_box.lsf", 15, m_manager)) {
            return false;
        }
        m_joinFields[i].SetPosition(wx + 196, wy + 34 + kJoinCaptionStep * std::int32_t(i));
    }
    m_joinFields[0].SetGroupStart(true);
    m_joinFields[2].SetPasswordMode();
    m_joinFields[3].SetPasswordMode();
    // Under the window: its fields fill it down to its buttons.
    if (!m_joinNote.Create(renderer, LoginFontOfStyle(1), 15, m_joinWindow.GetWidth() - 40)) {
        return false;
    }
    // The note is 40 narrower than the window, so starting 20 in leaves 20 free on each side.
    m_joinNote.SetPosition(wx + 20, wy + std::int32_t(m_joinWindow.GetHeight()) + 6);
    for (cUIBoxWithFP* box : std::initializer_list<cUIBoxWithFP*>{
             &m_joinWindow, &m_termsBackground, &m_termsText, &m_agreement, &m_joinCaption, &m_joinFields[0],
             &m_joinFields[1], &m_joinFields[2], &m_joinFields[3]}) {
        Show(*box, false);
    }
    return true;
}

// Makes the whole row of buttons first, then places those of the login and join windows, since
// placing needs the widths and heights their images give. The account list's buttons and the
// options button are placed later by BuildAccountList.
bool cLogin::BuildButtons()
{
    const std::string font = LoginFontOfStyle(2);
    const std::string korean = KoreanFontOfStyle(2);
    // May be null; the buttons are then built without a press sound.
    cSoundFactory* sounds = m_manager->Sounds();
    for (int i = 0; i < kButtonCount; ++i) {
        auto button = std::make_unique<cButton>();
        const ButtonSpec& spec = kButtons[i];
        const std::string& face = spec.label != nullptr ? korean : font;
        if (!button->Create(m_renderer, 1, 1) || !button->AddImageFile(spec.image) || !button->LoadFont(face, 16)) {
            return false;
        }
        button->SetTextStyle(spec.ink == kWhite ? kTextShadow : kTextPlain);
        button->SetOutlineColor(0xff000000u);
        DrawLoginLabel(*button, spec.label != nullptr ? std::u16string(spec.label) : TextOf(spec.textId), spec.ink);
        if (sounds != nullptr) {
            button->SetSound(kControlPressed, spec.sound, sounds);
        }
        Show(*button, false);
        // Stored only when complete. If an image or font fails, this entry and the ones after it
        // stay null, and Release skips them.
        m_buttons[std::size_t(i)] = std::move(button);
    }
    const std::int32_t wx = m_loginWindow.GetX();
    const std::int32_t wy = m_loginWindow.GetY();
    const std::int32_t ww = std::int32_t(m_loginWindow.GetWidth());
    const std::int32_t wh = std::int32_t(m_loginWindow.GetHeight());
    auto place = [this](int index, std::int32_t x, std::int32_t y) {
        m_buttons[std::size_t(index)]->SetPosition(x, y);
    };
    auto width = [this](int index) { return std::int32_t(m_buttons[std::size_t(index)]->GetWidth()); };
    auto height = [this](int index) { return std::int32_t(m_buttons[std::size_t(index)]->GetHeight()); };
    // Ends 36 in from the window's right edge, at a height of 78, between the tops of the two
    // fields at 52 and 104.
    place(kButtonLogin, wx + ww - 36 - width(kButtonLogin), wy + 78);
    const std::int32_t bottom = wy + wh - 28;
    // A pair stands 12 to each side of the window's centre line. In a window 400 wide, a left
    // button 100 wide runs from 88 to 188 and the right one starts at 212. Each button subtracts
    // its own height, so the bottoms line up even if the heights differ.
    place(kButtonJoin, wx + ww / 2 - 12 - width(kButtonJoin), bottom - height(kButtonJoin));
    place(kButtonFindPassword, wx + ww / 2 + 12, bottom - height(kButtonFindPassword));
    // Relies on each refusing button having the number right after its accepting one, as the
    // table's rows have. Both pairs take the same spot as the join and password buttons, so
    // visibility decides which pair is seen.
    for (int pair : {kButtonAgree, kButtonApply}) {
        place(pair, wx + ww / 2 - 12 - width(pair), bottom - height(pair));
        place(pair + 1, wx + ww / 2 + 12, bottom - height(pair + 1));
    }
    return true;
}

// Needs the logo's position and finished buttons, so it runs after BuildBackground and
// BuildButtons.
bool cLogin::BuildAccountList()
{
    cRenderer* renderer = m_renderer;
    const std::int32_t listX = ScreenW() / 2 - kListWidth / 2;
    const std::int32_t infoY = m_logo.GetY() + std::int32_t(m_logo.GetHeight()) + 16;
    if (!m_listInfo.Create(renderer, kListWidth + 60, 40) || !m_listInfo.LoadFont(LoginFontOfStyle(2), 26)) {
        return false;
    }
    m_listInfo.SetTextOnly(true);
    m_listInfo.SetTextStyle(kTextShadow);
    m_listInfo.SetPosition(ScreenW() / 2 - std::int32_t(m_listInfo.GetWidth()) / 2, infoY);
    // A translucent black strip with the size and position of the info text. Render draws it just
    // before the text, so it darkens the backdrop and not the letters.
    if (!m_listInfoBand.Create(renderer, m_listInfo.GetWidth(), m_listInfo.GetHeight())) {
        return false;
    }
    m_listInfoBand.SetColor(0x64000000u);
    m_listInfoBand.SetPosition(m_listInfo.GetX(), m_listInfo.GetY());
    Show(m_listInfoBand, false);
    if (!m_accountList.Create(renderer, kListWidth, kListMaxHeight)) {
        return false;
    }
    m_accountList.SetSpacing(6);
    m_accountList.SetItemOrigin(5, 4);
    m_accountList.SetPosition(listX, infoY + std::int32_t(m_listInfo.GetHeight()) + 4);

    // New, log in and delete in a row under the list; options in the corner.
    const int row[3] = {kButtonNewAccount, kButtonListLogin, kButtonDelete};
    std::int32_t total = 0;
    for (int index : row) {
        total += std::int32_t(m_buttons[std::size_t(index)]->GetWidth());
    }
    // Three buttons have two gaps of 12 between them. With buttons 100 wide the total is 324, so
    // the row starts 162 left of the centre, and the next buttons start at -50 and +62 from it.
    total += 2 * 12;
    std::int32_t x = ScreenW() / 2 - total / 2;
    // Measured from the greatest list height, not the present one, so the row stays put however
    // many accounts are listed.
    const std::int32_t y = m_accountList.GetY() + kListMaxHeight + 12;
    for (int index : row) {
        m_buttons[std::size_t(index)]->SetPosition(x, y);
        x += std::int32_t(m_buttons[std::size_t(index)]->GetWidth()) + 12;
    }
    cButton& options = *m_buttons[kButtonOptions];
    options.SetPosition(ScreenW() - 16 - std::int32_t(options.GetWidth()),
                        ScreenH() - 120 - std::int32_t(options.GetHeight()) - 8);
    Show(m_listInfo, false);
    Show(m_accountList, false);
    return true;
}

bool cLogin::BuildNameWindow()
{
    cRenderer* renderer = m_renderer;
    // Language 3 gets the smaller title size, 16 instead of 20.
    const bool japanese = Game().m_languageId == 3;
    m_nameWindow.SetPlate(true);
    if (!m_nameWindow.Create(renderer, 1, 1) || !m_nameWindow.AddImageFile(u"ResourceFiles/Common/find_wnd.lsf") ||
        !m_nameWindow.LoadFont(LoginFontOfStyle(1), japanese ? 16 : 20)) {
        return false;
    }
    m_nameWindow.SetTextStyle(kTextShadow);
    DrawLoginLabel(m_nameWindow, TextOf(kLoginTextEnterName), 0xffffffffu, 16);
    const std::int32_t wx = ScreenW() / 2 - std::int32_t(m_nameWindow.GetWidth()) / 2;
    const std::int32_t wy = ScreenH() / 2 - std::int32_t(m_nameWindow.GetHeight()) / 2;
    m_nameWindow.SetPosition(wx, wy);
    if (!MakeField(m_nameField, renderer, u"ResourceFiles/Common/find_edit.lsf", 17, m_manager)) {
        return false;
    }
    m_nameField.SetGroupStart(true);
    // Centred in the window both ways. The buttons hang 12 below the field, so a taller field
    // image pushes them down.
    m_nameField.SetPosition(wx + std::int32_t(m_nameWindow.GetWidth()) / 2 - std::int32_t(m_nameField.GetWidth()) / 2,
                            wy + std::int32_t(m_nameWindow.GetHeight()) / 2 -
                                std::int32_t(m_nameField.GetHeight()) / 2);
    const char16_t* images[2] = {u"ResourceFiles/Common/popup_yes_btn_v2.lsf",
                                 u"ResourceFiles/Common/popup_no_btn_v2.lsf"};
    const std::uint32_t labels[2] = {128, 98};
    const char16_t* sounds[2] = {UiLook::kSelect03, UiLook::kBackSound};
    const std::int32_t buttonY = m_nameField.GetY() + std::int32_t(m_nameField.GetHeight()) + 12;
    for (int i = 0; i < 2; ++i) {
        cButton& button = m_nameButtons[std::size_t(i)];
        if (!button.Create(renderer, 1, 1) || !button.AddImageFile(images[i]) ||
            !button.LoadFont(LoginFontOfStyle(2), 16)) {
            return false;
        }
        DrawLoginLabel(button, TextOf(labels[i]), UiLook::kButtonInk);
        if (m_manager->Sounds() != nullptr) {
            button.SetSound(kControlPressed, sounds[i], m_manager->Sounds());
        }
        const std::int32_t centre = wx + std::int32_t(m_nameWindow.GetWidth()) / 2;
        // The same 24 gap around the centre line as the pairs in BuildButtons.
        button.SetPosition(i == 0 ? centre - 12 - std::int32_t(button.GetWidth()) : centre + 12, buttonY);
    }
    ShowNameWindow(false);
    return true;
}

// Needs the fields and the check box from BuildLoginWindow, and m_accountPassword, which Init sets
// beforehand.
bool cLogin::LoadSavedLogin()
{
    // All four start at zero or empty. If the loader leaves them so, auto login is off, the box is
    // unchecked and both fields are empty.
    std::uint8_t autoLogin = 0, remember = 0;
    std::u16string account, password;
    Game().LoadSavedLogin(autoLogin, remember, account, password);
    // Only the name is ever saved: the account list's password goes with it.
    m_autoLogin = autoLogin != 0 && !account.empty();
    m_saveLogin.SetChecked(remember != 0);
    SetField(m_accountField, account);
    SetField(m_passwordField, account.empty() ? std::u16string() : m_accountPassword);
    // Read back from the fields and not copied from the locals, so the stored pair equals what the
    // fields really hold.
    m_storedAccount = m_accountField.GetText();
    m_storedPassword = m_passwordField.GetText();
    return true;
}

// Builds the whole screen before entering its first mode. A false return can leave some parts
// built; Release handles that state.
bool cLogin::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    m_manager = cSingleTone<cGameStateManager>::GetInstance();
    // The receiver needs its manager before Take below.
    m_replies.SetManager(m_manager);
    m_accountPassword = LocalAccountPassword();
    // The player model's tutorial window draws on this renderer from now on.
    if (!m_manager->Player().InitTutorial(app, renderer)) {
        return false;
    }
    // A damaged stage script stops the start, named, rather than leaving the
    // player at a black screen when its stage is reached.
    ClearLoadFailure();
    // Only a failure marked as a damaged file ends Init; if the stages fail to load for another
    // reason, the login screen still opens. The record is cleared just before, so an older failure
    // cannot be mistaken for this one.
    if (!Game().LoadAdventureStages() && IsDamagedFile(LastLoadFailure())) {
        return false;
    }
    cTextureAtlasSink atlases;
    // Done before the builders below ask for their images.
    Game().LoadTextureAtlases(atlases);
    // The order matters, as later builders read positions set by earlier ones, and && stops at the
    // first failure so none of them works from a position that was not set.
    if (!BuildBackground() || !BuildLoginWindow() || !BuildJoinWindow() || !BuildButtons()) {
        return false;
    }
    // If a step after this fails, the receiver is already taken; Release drops it.
    m_replies.Take();
    LoadSavedLogin();
    if (!BuildAccountList() || !BuildNameWindow()) {
        return false;
    }
    // Settings that cannot be read keep the accounts usable: the options
    // button then says the window is not open.
    m_optionsReady = m_options.Init(app, renderer);
    // In the corner above the options button, closed.
    m_options.SetPosition(ScreenW() - 16 - std::int32_t(m_options.Window().GetWidth()),
                          ScreenH() - 120 - std::int32_t(m_options.Window().GetHeight()));
    // Set by hand first, so SetMode starts with the account list as both the present and the
    // requested mode.
    m_mode = kModeAccountList;
    SetMode(kModeAccountList);
    // Comes after SetMode, so for a saved auto login this call has the last word on the login
    // window.
    if (m_autoLogin) {
        ShowLoginWindow(false);
    }
    return true;
}

// Offers the events to each control in list order; one that returns false ends the pass, and
// Update then skips the mode as well. The button pointers are used unchecked, so Init must have
// succeeded.
bool cLogin::ProcessControls(const UIInputEvent* events, int count)
{
    std::vector<cUIBoxWithFP*> boxes = {&m_background, &m_listInfoBand, &m_listInfo,     &m_logo,
                                        &m_saveLogin,  &m_loginWindow,  &m_accountField, &m_passwordField};
    for (auto& button : m_buttons) {
        boxes.push_back(button.get());
    }
    for (cUIBoxWithFP* box : std::initializer_list<cUIBoxWithFP*>{
             &m_joinWindow, &m_termsBackground, &m_joinCaption, &m_termsText, &m_agreement, &m_joinFields[0],
             &m_joinFields[1], &m_joinFields[2], &m_joinFields[3], &m_caption, &m_version, &m_accountList,
             &m_nameWindow, &m_nameField, &m_nameButtons[0], &m_nameButtons[1]}) {
        boxes.push_back(box);
    }
    for (cUIBoxWithFP* box : boxes) {
        if (!box->ProcessInput(events, count)) {
            return false;
        }
    }
    // The function passed in draws the title with the same text, colour and height as
    // BuildNameWindow, so a redraw looks the same; change both together. The join note is updated
    // only when the name note's update returned true.
    return m_nameNote.Update(m_nameWindow, m_nameField, [this] {
        DrawLoginLabel(m_nameWindow, TextOf(kLoginTextEnterName), 0xffffffffu, 16);
        return true;
    }) && m_joinNote.Update({&m_joinFields[0], &m_joinFields[1], &m_joinFields[2], &m_joinFields[3]});
}

bool cLogin::Update()
{
    // While this is set, neither the controls nor the mode run. Render does not test it, so the
    // screen is still drawn.
    if (m_waiting) {
        return false;
    }
    // Room for a single event. Without a window the count stays 0, and the controls and the mode
    // still run, with no input.
    UIInputEvent events[1];
    int count = 0;
    if (cAPI* window = m_manager->Window()) {
        window->GetMouseState(events, &count);
    }
    // The settings window is touched only if its Init succeeded. Controls go before RunMode, so
    // the mode works with the state they have after this frame's input.
    if (!ProcessControls(events, count) || (m_optionsReady && !m_options.Update())) {
        return false;
    }
    RunMode(events, count);
    return true;
}

bool cLogin::Render()
{
    // Boxes are drawn in list order: the backdrop first, the strip before its text, each window
    // before its fields, and the name window with its field and buttons last. A new control
    // belongs after whatever it should cover.
    std::vector<cUIBoxWithFP*> boxes = {&m_background, &m_listInfoBand, &m_listInfo,
                                        &m_logo,       &m_loginWindow,  &m_joinWindow,
                                        &m_saveLogin,  &m_accountField, &m_passwordField};
    for (auto& button : m_buttons) {
        boxes.push_back(button.get());
    }
    for (cUIBoxWithFP* box : std::initializer_list<cUIBoxWithFP*>{
             &m_joinCaption, &m_termsBackground, &m_termsText, &m_agreement, &m_joinFields[0], &m_joinFields[1],
             &m_joinFields[2], &m_joinFields[3], &m_caption, &m_version, &m_accountList, &m_nameWindow, &m_nameField,
             &m_nameButtons[0], &m_nameButtons[1]}) {
        boxes.push_back(box);
    }
    for (cUIBoxWithFP* box : boxes) {
        if (!box->Render()) {
            return false;
        }
    }
    // The join note and then the settings window come after all the boxes; a box that fails ends
    // the frame before either is drawn.
    return m_joinNote.Render() && (!m_optionsReady || m_options.Render());
}

bool cLogin::Release()
{
    ClearAccounts();
    bool released = true;
    for (cUIBoxWithFP* box : std::initializer_list<cUIBoxWithFP*>{
             &m_background,    &m_listInfo,      &m_logo,          &m_loginWindow,     &m_joinWindow,    &m_saveLogin,
             &m_accountField,  &m_passwordField, &m_joinCaption,   &m_termsBackground, &m_termsText,     &m_agreement,
             &m_joinFields[0], &m_joinFields[1], &m_joinFields[2], &m_joinFields[3],   &m_caption,       &m_version,
             &m_accountList,   &m_nameWindow,    &m_nameField,     &m_nameButtons[0],  &m_nameButtons[1]}) {
        // Release is called on the left of &&, so it still runs after an earlier failure has made
        // the result false. One failure is remembered but does not keep the remaining controls
        // from being released.
        released = box->Release() && released;
    }
    for (auto& button : m_buttons) {
        if (button != nullptr) {
            released = button->Release() && released;
        }
    }
    released = m_options.Release() && released;
    released = m_joinNote.Release() && released;
    // The manager is null when Init never got as far as fetching it; nothing was taken then, so
    // there is nothing to drop.
    if (m_manager != nullptr) {
        m_replies.Drop();
    }
    return released;
}

} // namespace Lumra
