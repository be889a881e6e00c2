#include "client/core/StartState.h"

#include "client/core/ScreenKit.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "platform/Window.h"
#include "sound/SoundFactory.h"
#include "ui/ScreenBox.h"

#include <cmath>

namespace Lumra {

namespace {

constexpr std::uint32_t kNoticeText = 176;
constexpr std::uint32_t kConnectFailedText = 178;
constexpr std::uint32_t kProgressText = 1533;
constexpr std::uint32_t kBandColour = 0xa0646464u;
constexpr std::int32_t kBandHeight = 128;
constexpr std::int32_t kBarHeight = 32;

// Regular face for style 0 and 1, the bold one for style 2.
std::string FontOfStyle(int style)
{
    return Game().GetFontFile(style, style == 2 ? 1 : 0);
}

} // namespace

cStartState::cStartState() = default;

cStartState::~cStartState()
{
    cStartState::Release();
}

void cStartState::SetArgs(const char16_t* startText, const std::vector<std::u16string>& patches)
{
    if (startText != nullptr) {
        m_startText = startText;
    }
    m_patchFiles = patches;
    m_patchIndex = 0;
}

bool cStartState::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    cGameStateManager& manager = Manager();
    TakeManagerArgs();

    const std::int32_t screenW = std::int32_t(LogicalScreenSize().width);
    const std::int32_t screenH = std::int32_t(LogicalScreenSize().height);
    // The title art is the ground the notice and the progress are written on.
    m_logo.SetPlate(true);
    if (!m_logo.Create(renderer, 10, 10) || !m_logo.AddImageFile(kLogoFile)) {
        return false;
    }
    manager.FitBackground(&m_logo);
    m_logo.SetDepth(0);

    if (!m_notice.Create(renderer, std::uint32_t(screenW), kBandHeight)) {
        return false;
    }
    m_notice.SetPosition(screenW / 2 - std::int32_t(m_notice.GetWidth()) / 2,
                         screenH - std::int32_t(m_notice.GetHeight()) - kBandHeight);
    m_notice.SetColor(kBandColour);
    if (m_notice.LoadFont(FontOfStyle(2), 16)) {
        // The band lets the picture show through, and its letters with it:
        // a dark outline keeps them readable on whatever lies behind.
        m_notice.SetTextStyle(kTextOutline);
        m_notice.SetOutlineColor(0xff000000u);
        const std::u16string_view notice = TextOf(kNoticeText);
        const std::int32_t x = std::int32_t(m_notice.GetWidth()) / 2 - m_notice.MeasureText(notice) / 2;
        m_notice.DrawTextW(x, 16, notice, 0xffffffffu, true, false);
    }
    m_notice.SetVisible(false);
    m_notice.SetEnable(false);

    const std::string barFont = FontOfStyle(2);
    if (!m_progress.Create(renderer, std::uint32_t(screenW), kBarHeight, barFont.empty() ? nullptr : barFont.c_str(),
                           12)) {
        return false;
    }
    m_progress.SetPosition(screenW / 2 - std::int32_t(m_progress.GetWidth()) / 2,
                           m_notice.GetY() + std::int32_t(m_notice.GetHeight()) - kBarHeight - 16);
    // The fill in the game's ember over the grey track.
    m_progress.MainMiddle().SetColor(0xffe2643bu);
    m_progress.SetBackgroundFirst(true);
    m_progress.SetValue(0.0f, true);
    m_progress.SetVisible(false);
    m_progress.SetEnable(false);

    // A restart from the town: the bars of the town screens are gone here
    // (nothing of them exists yet when the game starts), so the cottage's
    // buttons never cover the title or the account list.
    manager.SetButtonBarInput(false);
    manager.SetButtonBarVisible(false);
    manager.CloseQuickDialog();
    if (!manager.PlayBgm(0, false)) {
        return false;
    }
    m_connectStarted = false;
    m_volumesApplied = false;
    return true;
}

void cStartState::TakeManagerArgs()
{
    cGameStateManager& manager = Manager();
    if (manager.StartText().empty() && manager.PatchFiles().empty()) {
        return;
    }
    std::u16string text;
    std::vector<std::u16string> patches;
    manager.TakeStartArgs(text, patches);
    SetArgs(text.c_str(), patches);
}

bool cStartState::ApplyVolumes()
{
    cGameManager* game = &Game();
    std::uint8_t language = 0, music = 10, effect = 10;
    game->LoadConfig(language, music, effect);
    if (cSoundFactory* sounds = Manager().Sounds()) {
        sounds->SetCategory(float(effect) / 10.0f, effect != 0, 0);
        sounds->SetCategory(float(music) / 10.0f, music != 0, 1);
    }
    m_volumesApplied = true;
    return true;
}

bool cStartState::StepPatch()
{
    if (m_patchIndex == 0) {
        m_notice.SetVisible(true);
        m_notice.SetEnable(true);
        m_progress.SetVisible(true);
        m_progress.SetEnable(true);
    }
    ++m_patchIndex;
    const float ratio = float(m_patchIndex) / float(m_patchFiles.size());
    m_progress.SetValue(ratio, false);
    const std::int32_t percent = std::int32_t(std::floor(ratio * 100.0f + 0.5f));
    FormatText(m_progressLabel, TextOf(kProgressText), percent, 0, 0);
    m_progress.SetText(m_progressLabel, 0xff000000u);
    return true;
}

bool cStartState::Connect(std::uint32_t now)
{
    cGameStateManager& manager = Manager();
    // A restart leaves nothing of the last character behind.
    if (cClientEventManager* events = manager.ClientEvents()) {
        events->Clear();
    }
    if (cPlayer* player = &manager.Player()) {
        player->Release();
    }
    cVirtualSocket* socket = GetClientSocket();
    socket->Connect("127.0.0.1", 9830);
    manager.RegisterReceiver();
    if (cSession* session = manager.ServerSession()) {
        session->OnConnect();
    }
    m_connectStarted = true;
    m_loginTime = now + kLoginDelayMs;
    m_retryTime = now + kRetryDelayMs;
    return true;
}

bool cStartState::Update()
{
    if (m_waiting) {
        return false;
    }
    cGameStateManager& manager = Manager();
    UIInputEvent events[1];
    int count = 0;
    if (cAPI* window = manager.Window()) {
        window->GetMouseState(events, &count);
    }
    if (!m_logo.ProcessInput(events, count) || !m_notice.ProcessInput(events, count) ||
        !m_progress.ProcessInput(events, count)) {
        return false;
    }
    if (!m_volumesApplied) {
        ApplyVolumes();
    }
    if (!m_connectStarted && m_patchIndex == 0) {
        // The data-version check runs right after the first start state is made.
        TakeManagerArgs();
    }
    if (!m_patchFiles.empty() && m_patchIndex < m_patchFiles.size()) {
        return StepPatch();
    }
    const std::uint32_t now = timeGetTime();
    if (!manager.IsConnected()) {
        if (!m_connectStarted) {
            return Connect(now);
        }
        // Differences in unsigned arithmetic: the clock may wrap.
        if (std::int32_t(now - m_retryTime) > 0) {
            manager.ShowMessageBox(TextOf(kConnectFailedText), 0);
            m_connectStarted = false;
        }
        return true;
    }
    if (!m_connectStarted) {
        // A notice that came after a retry had given up (or a connection
        // that outlived the last start screen) counts as this attempt's.
        m_connectStarted = true;
        m_loginTime = now + kLoginDelayMs;
        return true;
    }
    if (m_loginTime == 0 || std::int32_t(now - m_loginTime) > 0) {
        manager.RequestState(kStateLogin);
    } else if (count > 0 && events[0].code == kMouseLeftPressed) {
        m_loginTime = 0;
    }
    return true;
}

bool cStartState::Render()
{
    return m_logo.Render() && m_notice.Render() && m_progress.Render();
}

bool cStartState::Release()
{
    const bool released = m_logo.Release() && m_notice.Release() && m_progress.Release();
    m_connectStarted = false;
    return released;
}

} // namespace Lumra
