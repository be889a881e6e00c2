#pragma once

#include "client/core/HostBinding.h"
#include "client/core/Player.h"
#include "client/core/Dialog.h"
#include "client/core/ReceiverScope.h"
#include "framework/Root.h"
#include "platform/InputEvents.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Lumra {

class cAlarmButton;
class cClientHost;
class cButton;
class cImageBox;
class cOptionDialog;
class cProgressBox;
class cRenderer;
class cResizingBox;
class cStaticText;

// The main menu bar along the top of every screen after the lobby: level and
// name, gold, the experience and adventure gauges, the gold, quest and menu
// buttons, and the menu panel of nine icons over a dimmed screen.
class cQuickDialog : public cRoot, public cPlayerView, public cHostBinding {
public:
    static constexpr int kIcons = 9;
    static constexpr std::int32_t kNoIcon = 9;
    static constexpr int kIconPetMenu = 0;
    static constexpr int kIconDeckMenu = 1;
    static constexpr int kIconOptions = 8;
    // Which icons stay open while a screen guides the player (SetMode): all,
    // none that leads to another screen, the pet menu's alone, the deck
    // menu's alone, none during a lesson that leads elsewhere. The options
    // stay open under every lock: the player can always quit.
    enum eLock : std::int32_t {
        kLockNone = 0,
        kLockScreens = 1,
        kLockPetMenu = 2,
        kLockDeckMenu = 3,
        kLockLesson = 4,
    };
    enum : unsigned {
        kAllParts = kPartLevelName | kPartGold | kPartExp | kPartMenuLabel | kPartAdventure,
    };

    cQuickDialog();
    ~cQuickDialog() override;
    cQuickDialog(const cQuickDialog&) = delete;
    cQuickDialog& operator=(const cQuickDialog&) = delete;

    virtual bool Init(cClientHost* app, cRenderer* renderer);
    // The frame's mouse events; nothing while disabled.
    virtual bool Update(const UIInputEvent* events, int count);
    virtual bool Render();
    virtual bool Release();

    // cPlayerView: the player model asks for its parts to be redrawn.
    void RefreshStatus(unsigned parts) override { RefreshStatusParts(parts); }
    void RefreshAlarms() override { RefreshAlarms(true); }
    // The level-up in the manager's quest popup, without rewards.
    void ShowLevelUp(std::uint32_t oldLevel, std::uint32_t newLevel) override;

    bool RefreshStatusParts(unsigned parts);
    bool RefreshAlarms(bool recount);
    bool SetEnable(bool enable);
    bool SetMode(std::int32_t lock);
    bool ShowMenuPanel(bool show);
    bool Layout();
    // Closes every open dialog, shows the icons again and returns to the bar.
    void CloseAll();
    // The mail box over the dimmed screen, as the panel's mail icon opens it;
    // false when it cannot be made.
    bool OpenMailBox();
    // The bag the same way.
    bool OpenInventory();
    // The options window the same way.
    bool OpenOptionsFromBar();

    bool IsPanelShown() const;
    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetLock() const { return m_lock; }
    // Shown and taking input.
    bool IsActive() const { return m_enabled && m_visible && m_panel != nullptr; }
    std::int32_t GetSelected() const { return m_selected; }
    std::uint32_t GetTopStripHeight() const;
    void SetVisible(bool visible) { m_visible = visible; }
    void SetStatusEnabled(bool enabled) { m_statusEnabled = enabled; }

    // What the bar shows, for the screens and the tests.
    const std::u16string& LevelText() const { return m_levelText; }
    const std::u16string& NameText() const { return m_nameText; }
    const std::u16string& GoldText() const { return m_goldText; }
    const std::u16string& ExpText() const { return m_expText; }
    const std::u16string& AdventureText() const { return m_adventureText; }
    float ExpValue() const { return m_expValue; }
    const std::u16string& QuestAlarm() const { return m_alarmTexts[0]; }
    const std::u16string& MailAlarm() const { return m_alarmTexts[1]; }
    const std::u16string& MenuAlarm() const { return m_alarmTexts[2]; }
    cAlarmButton* Icon(int index) const;
    cAlarmButton* GoldButton() const { return m_goldButton.get(); }
    cAlarmButton* QuestButton() const { return m_questButton.get(); }
    cAlarmButton* MenuButton() const { return m_menuButton.get(); }
    // The bolt beside the gold: a full stamina refill for gold, after a question.
    cButton* StaminaButton() const { return m_staminaButton.get(); }
    // The refill is asked of the server and its answer not yet in.
    bool IsWaitingForStamina() const { return m_staminaWaiting; }
    cButton* Backdrop() const { return m_backdrop.get(); }
    cResizingBox* MenuPanel() const { return m_panel.get(); }
    cResizingBox* CharBar() const { return m_charBar.get(); }
    // The "NEW" badge in the corner left of the name plate.
    cStaticText* CornerBadge() const { return m_corner.get(); }
    // The open dialog (the quest journal, the bag, the mail box, the options...), if any.
    cDialog* Dialog() const { return m_dialog.get(); }
    // The options window while it is open.
    cOptionDialog* Options() const;

    // Experience the assistant needs from `level` to the next, 0 past the
    // last of `levels` rows.
    static std::int32_t ExpNeeded(std::int32_t level, std::int32_t levels);
    // The adventure-progress percentage the bar shows.
    static std::int32_t AdventurePercent(float rate);

private:
    bool BarInput(const UIInputEvent* events, int count);
    bool PanelInput(const UIInputEvent* events, int count);
    bool ClickIcon(int index);
    // The friend list, opened by a press on the name plate.
    bool OpenFriendDialog();
    // The cash shop, opened by the gold button.
    bool OpenCashShop();
    bool OpenPanel(QuickPanelMaker make);
    // Opens icon `index`'s dialog from outside the panel; closing it returns
    // to the bar, not to the icons.
    bool OpenFromBar(int index);
    bool OpenOptions();
    // The open dialog, null for none.
    void SetDialog(std::unique_ptr<cDialog> dialog);
    // Asks whether to refill the stamina and sends the request on a yes.
    bool AskStaminaRecovery();
    static void OnStaminaReply(cStdPacket& packet, void* user);
    // Applies or explains the server's answer, outside the packet handler.
    void FinishStaminaRecovery();
    void HideForDialog();
    void ApplyLock(bool iconsShown);
    bool SetBalloon(cAlarmButton& button, const std::u16string& text);
    // The quest button's caption, between its icon and its balloon.
    bool LabelQuestButton();

    std::int32_t m_mode = 0;
    std::int32_t m_lock = 0;
    std::int32_t m_selected = kNoIcon;
    std::array<std::unique_ptr<cAlarmButton>, kIcons> m_icons;
    std::unique_ptr<cButton> m_backdrop;
    std::unique_ptr<cResizingBox> m_panel;
    std::unique_ptr<cImageBox> m_topStrip;
    std::unique_ptr<cStaticText> m_corner;
    std::unique_ptr<cProgressBox> m_expGauge;
    std::unique_ptr<cAlarmButton> m_goldButton, m_questButton, m_menuButton;
    std::unique_ptr<cButton> m_staminaButton;
    cReceiverScope m_staminaReplies{&cQuickDialog::OnStaminaReply, this};
    bool m_staminaWaiting = false;
    bool m_staminaAnswered = false;
    std::uint32_t m_staminaCode = 0;
    std::int32_t m_staminaGold = 0;
    std::unique_ptr<cResizingBox> m_charBar, m_statusBar;
    std::unique_ptr<cProgressBox> m_adventureGauge;
    std::unique_ptr<cDialog> m_dialog;
    bool m_panelShown = false;
    bool m_statusEnabled = true;
    bool m_visible = true;
    bool m_enabled = true;
    std::u16string m_levelText, m_nameText, m_goldText, m_expText, m_adventureText;
    std::array<std::u16string, 3> m_alarmTexts; // quests, mail, menu
    float m_expValue = 0.0f;
};

} // namespace Lumra
