#pragma once

#include "client/core/FieldNoteLine.h"

#include "client/core/GameState.h"
#include "client/core/OptionDialog.h"
#include "client/core/ReceiverScope.h"
#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/ImageBox.h"
#include "ui/ScrollList.h"
#include "ui/ScrollText.h"
#include "ui/StaticText.h"
#include "ui/UIShader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cGameStateManager;
class cStdPacket;

// State 1: the local accounts. The account list logs in with a name and the
// local account password, makes accounts from a name alone and deletes them;
// a text login form and a join form with terms are reached from the login
// window. The last account used is saved (its name only) and logged in
// automatically at the next start.
class cLogin : public cGameState {
public:
    // Modes of the screen's machine.
    enum : std::int32_t {
        kModeLoginWindow = 0,
        kModeLoginReply = 1,
        kModeEnter = 2,
        kModeTerms = 3,
        kModeJoinForm = 4,
        kModeJoinReply = 5,
        kModeAccountList = 6,
        kModeListReply = 7,
        kModeNameWindow = 8,
        kModeDeleteReply = 9,
    };
    enum : int {
        kButtonLogin = 0,
        kButtonJoin = 1,
        kButtonFindPassword = 2,
        kButtonAgree = 3,
        kButtonDecline = 4,
        kButtonApply = 5,
        kButtonCancelJoin = 6,
        kButtonNewAccount = 7,
        kButtonListLogin = 8,
        kButtonDelete = 9,
        kButtonOptions = 10,
        kButtonCount = 11,
    };
    static constexpr std::size_t kMaxAccounts = 10;
    static constexpr std::int32_t kListWidth = 291;
    static constexpr std::int32_t kListMaxHeight = 350;

    struct Account {
        std::unique_ptr<cRadioBox> radio;
        std::u16string name;
    };

    cLogin();
    ~cLogin() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;

    // Runs the mode's entry action and stores the mode; false (mode kept)
    // when the entry action fails.
    bool SetMode(std::int32_t mode);
    static void OnPacket(cStdPacket& packet, void* self);
    static cGameState* Make() { return new cLogin; }

    std::int32_t Mode() const { return m_mode; }
    std::int32_t ErrorCode() const { return m_errorCode; }
    std::int32_t SelectedAccount() const { return m_selected; }
    bool IsListReceived() const { return m_listReceived; }
    bool IsAutoLogin() const { return m_autoLogin; }
    const std::vector<Account>& Accounts() const { return m_accounts; }
    cButton& GetButton(int index) { return *m_buttons[std::size_t(index)]; }
    cEditControl& AccountField() { return m_accountField; }
    cEditControl& PasswordField() { return m_passwordField; }
    cCheckBox& SaveLoginBox() { return m_saveLogin; }
    cCheckBox& AgreementBox() { return m_agreement; }
    cEditControl& JoinField(int index) { return m_joinFields[std::size_t(index)]; }
    // The line under the join form saying a typed character was turned away.
    const cFieldNoteLine& JoinNote() const { return m_joinNote; }
    cEditControl& NameField() { return m_nameField; }
    const cFieldNote& NameNote() const { return m_nameNote; }
    cButton& NameButton(int index) { return m_nameButtons[std::size_t(index)]; }
    cImageBox& LoginWindow() { return m_loginWindow; }
    cImageBox& JoinWindow() { return m_joinWindow; }
    cStaticText& NameWindow() { return m_nameWindow; }
    cStaticText& ListInfo() { return m_listInfo; }
    cScrollList& AccountList() { return m_accountList; }
    // The text the list info shows (empty when the list has accounts).
    const std::u16string& ListInfoText() const { return m_listInfoText; }
    cOptionDialog& Options() { return m_options; }
    bool IsOptionsOpen() const { return !m_options.Closed(); }

private:
    bool BuildBackground();
    bool BuildLoginWindow();
    bool BuildJoinWindow();
    bool BuildButtons();
    bool BuildAccountList();
    bool BuildNameWindow();
    bool LoadSavedLogin();

    bool ProcessControls(const UIInputEvent* events, int count);
    void RunMode(const UIInputEvent* events, int count);
    void HandleLoginWindow();
    void TryLogin();
    void HandleLoginReply();
    void HandleEnter();
    void HandleTerms();
    void HandleJoinForm();
    void HandleJoinReply();
    void HandleAccountList(const UIInputEvent* events, int count);
    void HandleListReply();
    void HandleNameWindow();
    // The options window over the account list: opened by its button,
    // closed by a press beside it (or Escape).
    void HandleOptions(const UIInputEvent* events, int count);
    void OpenOptions();
    void CloseOptions();

    void ShowLoginWindow(bool show);
    void ShowTerms(bool show);
    void ShowJoinForm(bool show);
    void ShowAccountList(bool show);
    void ShowNameWindow(bool show);
    void RefreshListInfo();
    void ClearAccounts();
    void ReadAccountList(cStdPacket& packet, bool battleLook);
    bool Send(const cStdPacket& packet);
    std::int32_t Notify(std::u16string_view text, std::int32_t kind = 0);
    std::int32_t NotifyText(std::uint32_t id, std::int32_t kind = 0);
    static void SetField(cEditControl& field, std::u16string_view text);

    cGameStateManager* m_manager = nullptr;
    std::u16string m_storedAccount;
    std::u16string m_storedPassword;
    cImageBox m_background;
    cImageBox m_logo;
    cImageBox m_loginWindow;
    cStaticText m_caption;
    cStaticText m_version;
    cEditControl m_accountField;
    cEditControl m_passwordField;
    cCheckBox m_saveLogin;
    std::array<std::unique_ptr<cButton>, kButtonCount> m_buttons;
    std::int32_t m_mode = kModeAccountList;
    std::int32_t m_errorCode = 0;
    cImageBox m_joinWindow;
    cImageBox m_termsBackground;
    cStaticText m_joinCaption;
    cScrollText m_termsText;
    cCheckBox m_agreement;
    std::array<cEditControl, 4> m_joinFields;
    cFieldNoteLine m_joinNote{false};
    cStaticText m_listInfo;
    // The translucent band behind the info text (the text itself is opaque).
    cUIBoxWithShader m_listInfoBand;
    cScrollList m_accountList;
    std::vector<Account> m_accounts;
    std::int32_t m_selected = -1;
    bool m_listReceived = false;
    cStaticText m_nameWindow;
    cEditControl m_nameField;
    cFieldNote m_nameNote;
    std::array<cButton, 2> m_nameButtons;
    bool m_autoLogin = false;
    std::u16string m_listInfoText;
    std::u16string m_accountPassword;
    cOptionDialog m_options;
    bool m_optionsReady = false;
    // The enables of new, log in, delete and the list while the options show.
    std::array<bool, 4> m_savedEnables{};
    cReceiverScope m_replies{&cLogin::OnPacket, this};
};

} // namespace Lumra
