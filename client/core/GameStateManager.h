#pragma once

#include "client/core/GameStateFactory.h"
#include "client/core/PacketReceiver.h"
#include "client/core/Dialog.h"
#include "gamedata/PacketIds.h"
#include "framework/Root.h"
#include "platform/InputEvents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumra {

class cAPI;
class cClientHost;
class cButtonBar;
class cClientEventManager;
class cGameState;
class cKeyboard;
class cMessagePrompt;
class cQuickDialog;
class cPacketDispatch;
class cRewardPopup;
struct QuestPopupInfo;
class cPlayer;
class cRenderer;
class cSession;
class cSound;
class cSoundFactory;
class cStdPacket;
class cUIBoxWithFP;
class cUIBoxWithShader;
namespace TestKit {
struct ManagerSetup;
}

// Names typed in Japanese while the game is in English are drawn in the
// Japanese face: every text box loaded after this picks it up.
bool UseJapaneseFallbackFace();

// Fade directions.
enum : std::int32_t { kFadeOut = 0, kFadeIn = 1, kFadeIdle = 2 };
constexpr std::uint32_t kFadeDuration = 250;
constexpr std::uint32_t kFadeBlack = 0xff000000u;
// Packet ids the manager keeps or sends.
constexpr std::uint16_t kPacketSetStateIdReq = kPacketSetStateIDReq;

// Owns the current screen and what lives above every screen: the fade used
// for each change of screen, the history of screens, the music and the
// receiver pair that replies go to. Reached through cSingleTone.
class cGameStateManager : public cRoot, public cPacketReceiverHost {
public:
    cGameStateManager();
    ~cGameStateManager() override;
    cGameStateManager(const cGameStateManager&) = delete;
    cGameStateManager& operator=(const cGameStateManager&) = delete;

    // Scripted events reach the current state; true without one. A kind that
    // comes while the lobby hands over waits for the screen being entered.
    virtual bool StartEvent(std::int32_t kind);
    virtual bool IsInEvent();

    // The window (language, mouse events) and the sound factory (music,
    // volumes); either may be null. Before Init.
    void SetPlatform(cAPI* window, cSoundFactory* sounds);
    // Language and settings, the game data, then InitScreens.
    bool Init(cClientHost* app, cRenderer* renderer);
    // Everything of Init after the game data: volumes, fade overlay, receiver
    // registration and the first change to the start state.
    bool InitScreens(cClientHost* app, cRenderer* renderer);
    bool Update();
    bool Render();
    bool Release();

    // The screen shown, the one the player came from, and the one asked for
    // and not made yet (kStateNone: no change pending).
    std::int32_t CurrentId() const { return m_currentId; }
    std::int32_t PreviousId() const { return m_previousId; }
    std::int32_t RequestedId() const { return m_requestedId; }
    // The screens a step back goes through, the next one last.
    const std::vector<std::int32_t>& History() const { return m_history; }
    // No change of screen pending and no fade running: the screen is the player's.
    bool IsSettled() const { return m_requestedId == kStateNone && !m_fadeRunning; }
    // A fade runs (held ones too); its direction, kFadeIdle when none runs;
    // the overlay's alpha.
    bool IsFading() const { return m_fadeRunning; }
    std::int32_t FadeDirection() const { return m_fadeRunning ? m_fadeDirection : kFadeIdle; }
    std::int16_t FadeAlpha() const { return m_fadeAlpha; }
    // A screen whose content is still on its way keeps the fade where it is.
    void HoldFade() { m_fadeHeld = true; }
    // The hold ends; the fade catches up with the time that passed.
    void ReleaseFade() { m_fadeHeld = false; }
    // The hold ends and a held fade runs its whole length from now.
    void ResumeFade();
    // The server half said it is there; cleared by a restart.
    bool IsConnected() const { return m_connected; }
    // Back to the title is asked for and not done yet.
    bool IsRestartRequested() const { return m_restartRequested; }
    // The manager's message box or quest popup waits for its answer.
    bool IsModalOpen() const { return m_frozen; }
    // The theme playing: 0 main, 1 battle.
    std::int32_t BgmIndex() const { return m_musicIndex; }

    // The usual change of screen: fade out, change, fade in. Nothing when
    // the id is current.
    void RequestState(std::int32_t id);
    // The same change at once, without a fade (the town's building buttons).
    bool RequestStateNow(std::int32_t id);
    bool ChangeState(bool fadeIn);
    bool PopState(bool fade);
    // Back to the screen the player came from; when that is none or the
    // lobby, on to `id` (faded, and nothing when `id` is current).
    void GoBackOr(std::int32_t id);
    // The bar's "Town": straight to the town however deep the player went,
    // back through the history when the town is in it (no entry added).
    bool ReturnToTown(bool fade);
    bool BeginFadeOut(std::uint32_t colour);
    bool BeginFadeIn(std::uint32_t colour);
    void UpdateFade();
    // 0 main theme, 1 battle theme; the other track stops.
    bool PlayBgm(std::int32_t index, bool restart);
    // Back to the title at the next Update (log-out, end of credits, language).
    void RequestRestart();

    // Every packet from the server half: through the dispatch when one is
    // attached; without it only the connection notice is kept and every other
    // packet goes to the receiver pair (dropped without one).
    void OnPacket(cStdPacket& packet);
    void SetDispatch(cPacketDispatch* dispatch) { m_dispatch = dispatch; }
    // True once when the storage notice has just said why the last request
    // failed (see cPacketDispatch).
    bool TakeExplainedFailure();

    // What the dispatch asks of the manager.
    ReceiverPair GetReceiver() const override { return m_receiver; }
    // The handler of the replies from now on, and the object it is for; a
    // screen or dialog takes it through a cReceiverScope.
    void SetReceiver(ReceiverCallback callback, void* user) { m_receiver = {callback, user}; }
    void SetConnected() override { m_connected = true; }
    void NotifyState(int code) override;
    void ShowErrorText(int textId) override;
    void DressAssistant(const std::vector<CostumeSlot>& costumes) override;
    static int ReceiveCallback(cStdPacket& packet, void* manager);
    bool RegisterReceiver();

    // The manager the screens run under: the one initialised last, else the
    // process-wide one.
    static cGameStateManager* Get();

    // The player model and the client events the screens fill; without a
    // player set, the process-wide one.
    void SetPlayer(cPlayer* player) { m_player = player; }
    cPlayer& Player();
    void SetClientEvents(cClientEventManager* events) { m_clientEvents = events; }
    cClientEventManager* ClientEvents() const { return m_clientEvents; }
    cClientHost* App() const { return m_app; }
    cAPI* Window() const { return m_window; }
    cSoundFactory* Sounds() const { return m_sounds; }
    // This frame's mouse events, as the manager read them.
    const UIInputEvent* FrameEvents() const { return m_events; }
    int FrameEventCount() const { return m_eventCount; }
    cRenderer* Renderer() const { return m_renderer; }

    // The manager's modal message box: kind 0 one button, 1 two. Updates,
    // packets and the server stand still until it answers: 0 the first
    // button, 1 the second, -1 no answer (no prompt set, or the game stopped).
    int ShowMessageBox(std::u16string_view text, int kind, std::uint32_t colour = 0xffffffffu);
    void SetMessagePrompt(cMessagePrompt* prompt) { m_prompt = prompt; }
    cMessagePrompt* MessagePrompt() const { return m_prompt; }
    // Text `textId` of the text table with one button.
    int ShowText(int textId);

    // The quest-complete popup (finished quests, level-ups, cleared stages):
    // modal like the message box; without a popup set the title, text and
    // rewards are listed in the message box. The popup's result.
    int ShowRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour);
    void SetQuestPopup(cRewardPopup* popup);
    cRewardPopup* QuestPopup() const { return m_questPopup; }

    // The main button bar docked at the bottom, shared by the screens: each
    // fills its own groups and switches to them.
    cButtonBar* ButtonBar() const { return m_buttonBar.get(); }
    bool IsBarButtonClicked(std::int32_t group, std::int32_t key) const;
    bool SetButtonBarInput(bool enable);
    bool SetButtonBarVisible(bool visible);
    bool SwitchBarGroup(std::int32_t group);
    bool UpdateButtonBar(const UIInputEvent* events, int count);

    // The main menu bar, made when the player leaves the lobby and kept until
    // the start screen drops it.
    bool OpenQuickDialog();
    void CloseQuickDialog();
    cQuickDialog* QuickDialog() const { return m_quickDialog.get(); }
    // What makes the quest journal the bar opens; null: the bar has none.
    void SetQuestJournalMaker(QuickPanelMaker maker) { m_questJournalMaker = maker; }
    QuickPanelMaker QuestJournalMaker() const { return m_questJournalMaker; }
    // What makes the friend list the bar opens from its name plate; null: none.
    void SetFriendDialogMaker(QuickPanelMaker maker) { m_friendDialogMaker = maker; }
    QuickPanelMaker FriendDialogMaker() const { return m_friendDialogMaker; }
    // What makes the cash shop the bar's gold button opens; null: none.
    void SetCashShopMaker(QuickPanelMaker maker) { m_cashShopMaker = maker; }
    QuickPanelMaker CashShopMaker() const { return m_cashShopMaker; }

    // The main menu bar's mail button opens the mail box.
    void SetMailBoxMaker(QuickPanelMaker maker) { m_mailBoxMaker = maker; }
    QuickPanelMaker MailBoxMaker() const { return m_mailBoxMaker; }
    // The main menu bar's bag icon opens the inventory view; null: none.
    void SetInventoryMaker(QuickPanelMaker maker) { m_inventoryMaker = maker; }
    QuickPanelMaker InventoryMaker() const { return m_inventoryMaker; }
    // Judges the quests' conditions anew for the menu bar's balloons, as a
    // quest board does for its own display; null: the flags stay as they are.
    void SetQuestRecount(QuestRecount recount) { m_questRecount = recount; }
    QuestRecount QuestRecounter() const { return m_questRecount; }
    // Escape went down this frame (false without a keyboard).
    bool IsEscapePressed() const;
    // Either Enter key went down this frame.
    bool IsEnterPressed() const;
    bool UpdateQuickDialog();
    bool IsQuickMenuShown() const;
    std::uint32_t GetQuickBarHeight() const;

    // Why the game cannot start: a screen before the game proper, or the one
    // to go back to, could not be set up (names the file); empty otherwise.
    const std::u16string& StartFailure() const { return m_startFailure; }

    cGameStateFactory& Factory() { return m_factory; }
    cGameState* CurrentState() const { return m_state; }
    cUIBoxWithShader* FadeOverlay() const { return m_overlay.get(); }
    cSound* MusicTrack(std::int32_t index) const;

    // --- screen services ---
    // Scales the box's image to cover the logical screen, centred, and crops
    // the overflow with texture coordinates; the box ends screen-sized at (0, 0).
    bool FitBackground(cUIBoxWithFP* box, float* scale = nullptr,
                       std::pair<std::int32_t, std::int32_t>* position = nullptr);
    std::uint32_t GetUiFontSize() const;
    // Line spacing of the main bar's button texts for the language.
    void ApplyBarLanguageOffset();
    std::int32_t BarLineSpacing() const { return m_barLineSpacing; }
    // Reward-name length of the quest popup; false without the popup.
    bool ApplyMessageBoxLanguage();
    bool ReloadLanguage();
    // A null text keeps the stored one.
    void SetStartArgs(const char16_t* text, std::vector<std::u16string> patches);
    const std::u16string& StartText() const { return m_startText; }
    const std::vector<std::u16string>& PatchFiles() const { return m_patchFiles; }
    // Brings an older user database up to the game database's version: the
    // patch files for the start state and, for the oldest versions, the
    // volume bytes scaled from on/off to 0..10. False leaves the version.
    bool CheckDataVersion(const char16_t* startText);
    // Hands the start text and patch list to a start state once.
    void TakeStartArgs(std::u16string& text, std::vector<std::u16string>& patches);

    // --- entry screens ---
    // Editing keys of the text fields (null: typed text only).
    void SetKeyboard(const cKeyboard* keyboard) { m_keyboard = keyboard; }
    const cKeyboard* Keyboard() const { return m_keyboard; }
    // The in-process server half the start state connects to (not owned;
    // null without one).
    void SetServerSession(cSession* session) { m_session = session; }
    cSession* ServerSession() const { return m_session; }

private:
    // Tests set up histories and states no screen reaches on its own.
    friend struct TestKit::ManagerSetup;

    // The fade starts from `alpha`; the overlay takes the colour with the alpha it starts at.
    bool BeginFade(std::int32_t direction, std::int16_t alpha, std::uint32_t overlayColour);
    // Screens, packets and the server stand still while a modal box waits for its answer.
    template <typename Ask> int AskFrozen(Ask ask)
    {
        const bool wasFrozen = m_frozen;
        m_frozen = true;
        const int answer = ask();
        m_frozen = wasFrozen;
        return answer;
    }
    bool StartChange();
    // A state whose Init failed: logged with the file that did not load, and
    // either the start stops or the screen left is made again.
    bool ReturnFromFailedState(std::int32_t id, bool fadeIn);
    void TellFailedScreen();
    // During a screen's lesson the menu's options stay within reach: through
    // the menu button and its options icon, or Escape. `paused`: the menu or
    // the options window took the frame, and the lesson waits.
    bool UpdateLessonMenu(bool& paused);
    void SendStateId(std::int32_t id);

    std::int32_t m_currentId = kStateNone;
    std::int32_t m_requestedId = kStateNone;
    std::int32_t m_previousId = kStateNone;
    std::vector<std::int32_t> m_history;
    std::int32_t m_musicIndex = 0;
    std::int32_t m_fadeDirection = kFadeIdle;
    bool m_fadeRunning = false;
    bool m_fadeHeld = false;
    std::uint8_t m_fadeRed = 0, m_fadeGreen = 0, m_fadeBlue = 0;
    std::int16_t m_fadeAlpha = 255;
    std::uint32_t m_fadeDurationMs = kFadeDuration;
    std::uint32_t m_fadeStart = 0;
    // Set while the manager's message box or quest popup waits for an answer.
    bool m_frozen = false;
    bool m_noHistory = false;
    bool m_connected = false;
    bool m_restartRequested = false;
    cClientHost* m_app = nullptr;
    cRenderer* m_renderer = nullptr;
    cAPI* m_window = nullptr;
    cSoundFactory* m_sounds = nullptr;
    cGameState* m_state = nullptr;
    ReceiverPair m_receiver;
    // A scripted event's kind that came while the lobby handed over; -1 for none.
    std::int32_t m_pendingEvent = -1;
    cPacketDispatch* m_dispatch = nullptr;
    cGameStateFactory m_factory;
    cPlayer* m_player = nullptr;
    cClientEventManager* m_clientEvents = nullptr;
    std::unique_ptr<cQuickDialog> m_quickDialog;
    std::unique_ptr<cButtonBar> m_buttonBar;
    std::unique_ptr<cSound> m_music[2];
    std::unique_ptr<cUIBoxWithShader> m_overlay;
    std::u16string m_startText;
    std::vector<std::u16string> m_patchFiles;
    std::int32_t m_barLineSpacing = 0;
    UIInputEvent m_events[1];
    int m_eventCount = 0;
    cMessagePrompt* m_prompt = nullptr;
    cRewardPopup* m_questPopup = nullptr;
    QuickPanelMaker m_questJournalMaker = nullptr;
    QuickPanelMaker m_friendDialogMaker = nullptr;
    QuickPanelMaker m_cashShopMaker = nullptr;

    QuickPanelMaker m_mailBoxMaker = nullptr;
    QuickPanelMaker m_inventoryMaker = nullptr;
    QuestRecount m_questRecount = nullptr;
    const cKeyboard* m_keyboard = nullptr;
    cSession* m_session = nullptr;
    std::u16string m_startFailure;
    // The file of a screen that failed to open, told once the player is back
    // ("-" when no loader named one).
    std::u16string m_failedScreenFile;
};

// The manager's message box, as every screen calls it.
int ShowMessageBox(std::u16string_view text, int kind, std::uint32_t colour);

// The text-table formatters: "%" and a letter takes the next value (0 past
// the values), "%%" is one "%", anything else after "%" is kept. More than
// ten placeholders stop with false, keeping what was written.
bool FormatText(std::u16string& out, const char16_t* format, std::int32_t a, std::int32_t b, std::int32_t c);
bool FormatText(std::u16string& out, const char16_t* format, std::uint32_t a, std::int32_t b);

} // namespace Lumra
