#include "client/core/GameStateManager.h"

#include "client/core/ScreenKit.h"
#include "framework/FreedMemory.h"
#include "framework/StartupSteps.h"

#include "client/core/ClientEventManager.h"
#include "client/core/GameState.h"
#include "client/core/PacketDispatch.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/RefusalTexts.h"
#include "client/core/ScreenFailure.h"
#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "graphics/Freetype2Manager.h"
#include "platform/Language.h"
#include "platform/Input.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "sound/Sound.h"
#include "sound/SoundCore.h"
#include "sound/SoundFactory.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/UIManager.h"
#include "ui/ScreenBox.h"
#include "ui/UIShader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumra {

namespace {

constexpr char16_t kButtonBarImage[] = u"ResourceFiles/Buttons/main_bar4.lsf";
const char16_t* const kMusicFiles[2] = {u"ResourceFiles/Sounds/bgm_main.ogg", u"ResourceFiles/Sounds/bgm_battle.ogg"};
constexpr int kMusicCategory = 1;
constexpr int kEffectCategory = 0;
// "This place cannot be opened: one of its files is damaged."
// The overlay covers every other box of the frame, except a question or popup
// waiting for its answer, which the UI manager draws above all else.
constexpr std::int32_t kOverlayDepth = std::numeric_limits<std::int32_t>::max();

bool EntersTitleScreens(std::int32_t id)
{
    return id == kStateStart || id == kStateLogin || id == kStateLobby;
}

cGameStateManager* g_active = nullptr;

int KnownLanguage(int id)
{
    return id == kLanguageEnglish || id == kLanguageJapanese ? id : kLanguageEnglish;
}

} // namespace

cGameStateManager::cGameStateManager() = default;

cGameStateManager::~cGameStateManager()
{
    Release();
    if (g_active == this) {
        g_active = nullptr;
    }
}

cGameStateManager* cGameStateManager::Get()
{
    return g_active != nullptr ? g_active : cSingleTone<cGameStateManager>::GetInstance();
}

cPlayer& cGameStateManager::Player()
{
    return m_player != nullptr ? *m_player : *cSingleTone<cPlayer>::GetInstance();
}

bool cGameStateManager::TakeExplainedFailure()
{
    return m_dispatch != nullptr && m_dispatch->TakeExplainedFailure();
}

int cGameStateManager::ShowText(int textId)
{
    if (textId == kTextFailed && TakeExplainedFailure()) {
        // The storage notice has just said why (a full disk, a save that
        // cannot be written); "failed" would say less, and after it.
        GetLog()->Write(kLogWarn, u"cGameStateManager::ShowText, the failure was told by the storage notice");
        return 0;
    }
    const char16_t* text = Game().GetString(std::uint32_t(textId));
    return ShowMessageBox(text != nullptr ? text : u"", 0);
}

int ShowMessageBox(std::u16string_view text, int kind, std::uint32_t colour)
{
    return cGameStateManager::Get()->ShowMessageBox(text, kind, colour);
}

bool cGameStateManager::IsEscapePressed() const
{
    return m_keyboard != nullptr && m_keyboard->IsKeyState(kKeyEscape, kEdgePressed);
}

bool cGameStateManager::IsEnterPressed() const
{
    return m_keyboard != nullptr &&
           (m_keyboard->IsKeyState(kKeyReturn, kEdgePressed) || m_keyboard->IsKeyState(kKeyNumpadEnter, kEdgePressed));
}

bool cGameStateManager::IsBarButtonClicked(std::int32_t group, std::int32_t key) const
{
    return m_buttonBar != nullptr && m_buttonBar->GetButtonState(group, key) == kControlClicked;
}

bool cGameStateManager::SetButtonBarInput(bool enable)
{
    if (m_buttonBar == nullptr) {
        return false;
    }
    m_buttonBar->SetEnable(enable);
    return true;
}

bool cGameStateManager::SetButtonBarVisible(bool visible)
{
    if (m_buttonBar == nullptr) {
        return false;
    }
    m_buttonBar->SetVisible(visible);
    return true;
}

bool cGameStateManager::SwitchBarGroup(std::int32_t group)
{
    if (m_buttonBar == nullptr) {
        return false;
    }
    m_buttonBar->SwitchGroup(group);
    return true;
}

bool cGameStateManager::UpdateButtonBar(const UIInputEvent* events, int count)
{
    return m_buttonBar == nullptr || m_buttonBar->ProcessInput(events, count);
}

bool cGameStateManager::OpenQuickDialog()
{
    if (m_quickDialog != nullptr && !m_quickDialog->RefreshAlarms(true)) {
        return false;
    }
    CloseQuickDialog();
    std::unique_ptr<cQuickDialog> dialog(m_factory.MakeQuickDialog());
    if (dialog == nullptr) {
        return true; // no bar in this build
    }
    // The bar draws from the player model, so it listens from the start.
    Player().SetView(dialog.get());
    if (!dialog->Init(m_app, m_renderer)) {
        Player().SetView(nullptr);
        return false;
    }
    m_quickDialog = std::move(dialog);
    return true;
}

void cGameStateManager::CloseQuickDialog()
{
    if (m_quickDialog == nullptr) {
        return;
    }
    Player().SetView(nullptr);
    m_quickDialog->Release();
    m_quickDialog.reset();
}

bool cGameStateManager::UpdateQuickDialog()
{
    return m_quickDialog == nullptr || m_quickDialog->Update(m_events, m_eventCount);
}

bool cGameStateManager::IsQuickMenuShown() const
{
    return m_quickDialog != nullptr && m_quickDialog->IsPanelShown();
}

std::uint32_t cGameStateManager::GetQuickBarHeight() const
{
    return m_quickDialog != nullptr ? m_quickDialog->GetTopStripHeight() : 0;
}

bool cGameStateManager::StartEvent(std::int32_t kind)
{
    // The lobby hands over to the game's first screen, which the scripts are
    // written for: the lobby would end the step at once and the screen the
    // script is for would never see it.
    if (m_state != nullptr && m_currentId == kStateLobby && m_requestedId != kStateNone && kind >= 0) {
        m_pendingEvent = kind;
        return true;
    }
    return m_state == nullptr || m_state->StartEvent(kind);
}

bool cGameStateManager::IsInEvent()
{
    return m_state == nullptr || m_pendingEvent >= 0 || m_state->IsInEvent();
}

bool UseJapaneseFallbackFace()
{
    std::string fallback;
    if (!Game().QueryFontFile(3, 0, fallback) || fallback.empty()) {
        return false;
    }
    cFreetype2Manager::GetInstance()->SetFallbackFont(std::move(fallback));
    return true;
}

void cGameStateManager::SetPlatform(cAPI* window, cSoundFactory* sounds)
{
    m_window = window;
    m_sounds = sounds;
}

bool cGameStateManager::Init(cClientHost* app, cRenderer* renderer)
{
    if (app == nullptr || renderer == nullptr) {
        return false;
    }
    m_currentId = kStateNone;
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    game->SetLanguage(KnownLanguage(m_window != nullptr ? m_window->GetLanguage() : 0));
    std::uint8_t language = 2, music = 10, effect = 10;
    // A settings file that cannot be read keeps the user's language and full volumes.
    if (game->LoadConfig(language, music, effect)) {
        game->SetLanguage(KnownLanguage(language));
    }
    if (!game->Init()) {
        return false;
    }
    MarkStartupStep("game data");
    UseJapaneseFallbackFace();
    if (m_sounds != nullptr) {
        m_sounds->SetCategory(float(effect) / 10.0f, effect != 0, kEffectCategory);
        m_sounds->SetCategory(float(music) / 10.0f, music != 0, kMusicCategory);
    }
    const bool screens = InitScreens(app, renderer);
    MarkStartupStep("screens");
    return screens;
}

bool cGameStateManager::InitScreens(cClientHost* app, cRenderer* renderer)
{
    if (app == nullptr || renderer == nullptr) {
        return false;
    }
    m_currentId = kStateNone;
    m_app = app;
    m_renderer = renderer;
    g_active = this;
    m_startFailure.clear();
    m_failedScreenFile.clear();

    auto overlay = std::make_unique<cUIBoxWithShader>();
    if (!overlay->Create(renderer, LogicalScreenSize().width, LogicalScreenSize().height)) {
        return false;
    }
    overlay->SetColor(kFadeBlack);
    overlay->SetVisible(false);
    overlay->SetEnable(false);
    overlay->SetDepth(kOverlayDepth);
    m_overlay = std::move(overlay);

    // The main button bar starts switched off: screens that use it turn it on.
    auto bar = std::make_unique<cButtonBar>();
    if (!bar->Create(renderer, kDockBottom)) {
        return false;
    }
    bar->SetWrapButtonTexts(true);
    if (!bar->Background().AddImageFile(kButtonBarImage) || !bar->Background().SizeToImage()) {
        return false;
    }
    bar->UpdateLayout();
    const std::string font = UiFontFile();
    bar->SetAlarmStyle(font.c_str(), 56, 2, kFadeBlack);
    ApplyMessageBoxLanguage();
    bar->SetEnable(false);
    bar->SetVisible(false);
    m_buttonBar = std::move(bar);
    ApplyBarLanguageOffset();

    m_fadeRunning = false;
    m_fadeHeld = false;
    m_fadeDirection = kFadeIdle;
    m_fadeAlpha = 255;

    RegisterReceiver();
    // No state exists yet, so the start state is made at once; one whose
    // Init fails stops the start (StartFailure).
    RequestState(kStateStart);
    return true;
}

void cGameStateManager::RequestState(std::int32_t id)
{
    if (id == m_currentId) {
        return;
    }
    m_noHistory = false;
    m_requestedId = id;
    if (m_state != nullptr) {
        BeginFadeOut(kFadeBlack);
    } else {
        ChangeState(true);
    }
}

bool cGameStateManager::RequestStateNow(std::int32_t id)
{
    if (id == m_currentId) {
        return true;
    }
    m_noHistory = false;
    m_requestedId = id;
    return ChangeState(false);
}

bool cGameStateManager::ChangeState(bool fadeIn)
{
    const std::int32_t id = m_requestedId;
    if (id == kStateNone) {
        return false;
    }
    m_previousId = m_currentId;
    if (EntersTitleScreens(id)) {
        m_history.clear();
    }
    const bool leavesLobby = (id == kStateAssistantMenu || id == kStateWorldMap) && m_currentId == kStateLobby;
    if (leavesLobby) {
        m_history.clear();
    }
    cGameState* next = m_factory.Make(id);
    if (next == nullptr) {
        return false;
    }
    ClearLoadFailure();
    // A damaged file met every frame on the last screen is tried again here.
    ForgetLoadFailures();
    // Without the bar the game cannot be entered: tried once, like a screen.
    if (leavesLobby && !OpenQuickDialog()) {
        delete next;
        return ReturnFromFailedState(id, fadeIn);
    }
    if (id == kStateStart) {
        // Back at the title the bar belongs to no one until the next lobby.
        CloseQuickDialog();
    }
    if (m_quickDialog != nullptr && m_quickDialog->IsPanelShown()) {
        m_quickDialog->ShowMenuPanel(false);
    }
    if (m_state != nullptr) {
        delete m_state;
        m_state = nullptr;
        // The pair named the state just deleted; a late reply must not reach it.
        m_receiver = {};
        ReturnFreedMemory();
    }
    if (!next->Init(m_app, m_renderer)) {
        // Tried once: the same files would fail again every frame.
        delete next;
        m_receiver = {};
        return ReturnFromFailedState(id, fadeIn);
    }
    m_state = next;
    // What the new screen's loading held only while it loaded (files read,
    // pictures decoded) is free now, in holes between what it keeps.
    ReturnFreedMemory();
    if (id != m_currentId && !EntersTitleScreens(id)) {
        SendStateId(id);
    }
    if (!m_noHistory) {
        m_history.push_back(m_currentId);
    }
    m_currentId = id;
    m_requestedId = kStateNone;
    // Which screen the game is on, for whoever reads the log (the start check of the build, too).
    GetLog()->Write(kLogProgress, u"cGameStateManager, screen %d is up", id);
    const bool faded = fadeIn ? BeginFadeIn(kFadeBlack) : true;
    if (m_pendingEvent >= 0) {
        const std::int32_t kind = m_pendingEvent;
        m_pendingEvent = -1;
        if (!m_state->StartEvent(kind)) {
            return false;
        }
    }
    return faded;
}

bool cGameStateManager::ReturnFromFailedState(std::int32_t id, bool fadeIn)
{
    const LoadFailure failure = LastLoadFailure();
    const std::u16string why = failure.path.empty() ? std::u16string(u"a part of it cannot be made")
                                                    : failure.path + u" does not load (" + failure.reason + u")";
    GetLog()->Write(kLogFail, u"cGameStateManager::ChangeState, state %d cannot be set up: %s", id, why);
    m_requestedId = kStateNone;
    m_pendingEvent = -1;
    const std::int32_t back = m_currentId;
    // Before the player reaches the game there is no screen to go back to:
    // the start stops, naming the file.
    if (back == kStateNone || EntersTitleScreens(id) || EntersTitleScreens(back)) {
        m_startFailure = why;
        return false;
    }
    // Later in play the screen the player came from is made again (unless it
    // is still there) and says so.
    if (m_state == nullptr) {
        cGameState* previous = m_factory.Make(back);
        if (previous == nullptr || !previous->Init(m_app, m_renderer)) {
            delete previous;
            m_receiver = {};
            GetLog()->Write(kLogFail, u"cGameStateManager::ChangeState, state %d to go back to cannot be set up", back);
            m_startFailure = why;
            return false;
        }
        m_state = previous;
    }
    m_failedScreenFile = failure.path.empty() ? u"-" : failure.path;
    if (fadeIn) {
        BeginFadeIn(kFadeBlack);
    }
    return false;
}

void cGameStateManager::TellFailedScreen()
{
    const std::u16string file = m_failedScreenFile != u"-" ? m_failedScreenFile : u"";
    m_failedScreenFile.clear();
    TellScreenFailure(*this, file);
}

bool cGameStateManager::PopState(bool fade)
{
    if (m_history.empty()) {
        m_history.push_back(m_currentId);
    }
    const std::int32_t target = m_history.back();
    if (target == kStateNone) {
        return false;
    }
    if (target != m_currentId) {
        m_requestedId = target;
        m_noHistory = true;
        if (m_state != nullptr && fade) {
            BeginFadeOut(kFadeBlack);
        } else if (!ChangeState(fade)) {
            return false;
        }
    }
    m_history.pop_back();
    m_noHistory = true;
    return true;
}

bool cGameStateManager::ReturnToTown(bool fade)
{
    const auto town = std::find(m_history.rbegin(), m_history.rend(), std::int32_t(kStateTown));
    if (town != m_history.rend()) {
        // The screens passed on the way are dropped with the step back.
        m_history.erase(town.base(), m_history.end());
        return PopState(fade);
    }
    if (m_currentId == kStateTown) {
        return true;
    }
    if (fade) {
        RequestState(kStateTown);
        return true;
    }
    return RequestStateNow(kStateTown);
}

void cGameStateManager::GoBackOr(std::int32_t id)
{
    if (!m_history.empty() && m_history.back() != kStateNone && m_history.back() != kStateLobby) {
        PopState(true);
    } else {
        RequestState(id);
    }
}

void cGameStateManager::SendStateId(std::int32_t id)
{
    cStdPacket packet(kPacketSetStateIdReq);
    packet.WriteU32(std::uint32_t(id));
    // No reply: the server answers only a failure, with the error notice.
    GetClientSocket()->Send(packet);
}

bool cGameStateManager::BeginFadeOut(std::uint32_t colour)
{
    return BeginFade(kFadeOut, 0, colour & 0x00ffffffu);
}

bool cGameStateManager::BeginFadeIn(std::uint32_t colour)
{
    return BeginFade(kFadeIn, 255, colour | 0xff000000u);
}

bool cGameStateManager::BeginFade(std::int32_t direction, std::int16_t alpha, std::uint32_t overlayColour)
{
    m_fadeRunning = true;
    m_fadeDirection = direction;
    m_fadeRed = std::uint8_t(overlayColour >> 16);
    m_fadeGreen = std::uint8_t(overlayColour >> 8);
    m_fadeBlue = std::uint8_t(overlayColour);
    m_fadeAlpha = alpha;
    m_fadeDurationMs = kFadeDuration;
    m_fadeStart = timeGetTime();
    if (m_overlay != nullptr) {
        m_overlay->SetVisible(true);
        m_overlay->SetEnable(true);
        m_overlay->SetColor(overlayColour);
    }
    return true;
}

void cGameStateManager::ResumeFade()
{
    if (!m_fadeHeld) {
        return;
    }
    m_fadeHeld = false;
    if (m_fadeRunning) {
        m_fadeStart = timeGetTime();
    }
}

void cGameStateManager::UpdateFade()
{
    if (!m_fadeRunning || m_fadeHeld) {
        return;
    }
    const std::uint32_t elapsed = timeGetTime() - m_fadeStart;
    const float t = std::clamp(m_fadeDurationMs == 0 ? 1.0f : float(elapsed) / float(m_fadeDurationMs), 0.0f, 1.0f);
    if (m_fadeDirection == kFadeOut) {
        const int alpha = int(std::floor(255.0f * t + 0.5f));
        m_fadeAlpha = std::int16_t(std::min(alpha, 255));
        if (alpha >= 255) {
            m_fadeRunning = false;
            m_fadeHeld = false;
        }
    } else if (m_fadeDirection == kFadeIn) {
        const int alpha = int(std::floor(255.0f - 255.0f * t + 0.5f));
        m_fadeAlpha = std::int16_t(std::max(alpha, 0));
        if (alpha <= 0) {
            m_fadeRunning = false;
            m_fadeHeld = false;
            if (m_overlay != nullptr) {
                m_overlay->SetVisible(false);
                m_overlay->SetEnable(false);
            }
        }
    } else {
        return;
    }
    if (m_overlay != nullptr) {
        m_overlay->SetColor(std::uint32_t(m_fadeAlpha) << 24 | std::uint32_t(m_fadeRed) << 16 |
                            std::uint32_t(m_fadeGreen) << 8 | m_fadeBlue);
    }
}

bool cGameStateManager::StartChange()
{
    if (m_state != nullptr) {
        return BeginFadeOut(kFadeBlack);
    }
    return ChangeState(true);
}

bool cGameStateManager::Update()
{
    if (m_dispatch != nullptr) {
        m_dispatch->NextFrame();
    }
    for (const std::unique_ptr<cSound>& track : m_music) {
        // A track whose file did not load has no sound to advance.
        if (track != nullptr && track->Get() != nullptr && !track->Update()) {
            return false;
        }
    }
    m_eventCount = 0;
    if (m_window != nullptr) {
        m_window->GetMouseState(m_events, &m_eventCount);
    }

    if ((m_fadeRunning && !m_fadeHeld) || m_requestedId != kStateNone) {
        if (m_fadeRunning && m_fadeDirection == kFadeOut && m_fadeAlpha < 255) {
            UpdateFade();
            return true;
        }
        if (m_requestedId != kStateNone && !ChangeState(true)) {
            return false;
        }
        UpdateFade();
        return true;
    }

    if (m_restartRequested) {
        if (m_currentId != kStateStart) {
            m_requestedId = kStateStart;
            m_noHistory = false;
            if (!StartChange()) {
                return true;
            }
        }
        m_restartRequested = false;
        return true;
    }
    if (m_frozen || m_state == nullptr) {
        return true;
    }
    if (!m_failedScreenFile.empty()) {
        TellFailedScreen();
        return true;
    }
    if (m_state->IsInEvent() && !m_state->IsWaiting()) {
        bool paused = false;
        if (!UpdateLessonMenu(paused)) {
            return false;
        }
        return paused || m_state->HandleEventInput(m_events, m_eventCount);
    }
    if (m_quickDialog != nullptr && m_quickDialog->GetLock() == cQuickDialog::kLockLesson) {
        m_quickDialog->SetMode(cQuickDialog::kLockNone);
    }
    // While a server event holds the screen it gets no update, only its
    // hook for what must move during the scene. The title screens are no
    // scene's: the lobby must finish its download while the first scene
    // already waits for the screen it hands over to.
    if (m_clientEvents != nullptr && m_clientEvents->IsHolding() && !EntersTitleScreens(m_currentId)) {
        return m_state->IsInEvent() || m_state->IsWaiting() || m_state->UpdateDuringEvent();
    }
    if (!UpdateQuickDialog() || !UpdateButtonBar(m_events, m_eventCount)) {
        return false;
    }
    // The open menu panel takes the frame's input instead of the screen.
    if (IsQuickMenuShown()) {
        return true;
    }
    return m_state->Update();
}

bool cGameStateManager::UpdateLessonMenu(bool& paused)
{
    paused = false;
    cQuickDialog* quick = m_quickDialog.get();
    if (quick == nullptr || !quick->IsActive()) {
        return true;
    }
    // The lessons that lead through the menu drive it themselves, their
    // icon and the options open.
    const std::int32_t lock = quick->GetLock();
    const bool ledThroughMenu = lock == cQuickDialog::kLockPetMenu || lock == cQuickDialog::kLockDeckMenu;
    if (lock == cQuickDialog::kLockNone) {
        quick->SetMode(cQuickDialog::kLockLesson);
    }
    if (quick->Options() != nullptr) {
        paused = true;
        return quick->Update(m_events, m_eventCount);
    }
    if (IsEscapePressed() && !quick->IsPanelShown() && quick->GetMode() == 0) {
        paused = quick->OpenOptionsFromBar();
        return true;
    }
    if (ledThroughMenu) {
        return true;
    }
    if (!quick->Update(m_events, m_eventCount)) {
        return false;
    }
    paused = quick->IsPanelShown() || quick->GetMode() != 0;
    return true;
}

bool cGameStateManager::Render()
{
    if (m_state != nullptr && !m_state->Render()) {
        return false;
    }
    if (m_buttonBar != nullptr && !m_buttonBar->Render()) {
        return false;
    }
    if (m_quickDialog != nullptr && !m_quickDialog->Render()) {
        return false;
    }
    return m_overlay == nullptr || m_overlay->Render();
}

bool cGameStateManager::Release()
{
    if (m_state != nullptr && !m_state->Release()) {
        return false;
    }
    for (std::unique_ptr<cSound>& track : m_music) {
        track.reset();
    }
    m_overlay.reset();
    delete m_state;
    m_state = nullptr;
    CloseQuickDialog();
    m_buttonBar.reset();
    m_history.clear();
    // No screen is left to be current, nor one to change to.
    m_currentId = kStateNone;
    m_requestedId = kStateNone;
    m_pendingEvent = -1;
    m_failedScreenFile.clear();
    m_frozen = false;
    m_connected = false;
    m_restartRequested = false;
    return true;
}

cSound* cGameStateManager::MusicTrack(std::int32_t index) const
{
    return index == 0 || index == 1 ? m_music[index].get() : nullptr;
}

bool cGameStateManager::PlayBgm(std::int32_t index, bool restart)
{
    if (index != 0 && index != 1) {
        return false;
    }
    if (m_music[1 - index] != nullptr) {
        m_music[1 - index]->Stop();
    }
    std::unique_ptr<cSound>& track = m_music[index];
    if (track == nullptr) {
        track = std::make_unique<cSound>();
    }
    if (track->Get() == nullptr) {
        // A file that failed before is tried again.
        if (!track->Load(m_sounds, kMusicFiles[index], kMusicCategory)) {
            return false;
        }
        track->Get()->SetLooping(true);
    }
    if (restart) {
        track->Stop();
    }
    // A track that plays already goes on.
    track->Play();
    m_musicIndex = index;
    return true;
}

void cGameStateManager::RequestRestart()
{
    m_connected = false;
    m_restartRequested = true;
    GetClientSocket()->Close();
}

bool cGameStateManager::RegisterReceiver()
{
    return GetClientSocket()->SetReceiveCallback(&cGameStateManager::ReceiveCallback, this);
}

int cGameStateManager::ReceiveCallback(cStdPacket& packet, void* manager)
{
    static_cast<cGameStateManager*>(manager)->OnPacket(packet);
    return 1;
}

void cGameStateManager::NotifyState(int code)
{
    if (m_state != nullptr) {
        m_state->OnNotify(code);
    }
}

void cGameStateManager::ShowErrorText(int textId)
{
    ShowText(textId);
}

void cGameStateManager::DressAssistant(const std::vector<CostumeSlot>& costumes)
{
    if (m_player != nullptr) {
        m_player->SetAssistantCostumes(costumes);
    }
}

void cGameStateManager::OnPacket(cStdPacket& packet)
{
    if (m_dispatch != nullptr) {
        m_dispatch->OnPacket(packet);
        return;
    }
    if (packet.GetId() == kPacketConnected) {
        m_connected = true;
        return;
    }
    if (m_receiver.callback != nullptr) {
        m_receiver.callback(packet, m_receiver.user);
    }
}

} // namespace Lumra
