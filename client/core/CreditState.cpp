/*
 * Shows the closing credits over a darkened town picture, then asks the manager to start the game
 * over. Init loads the rows and leaves the screen idle; an event of kind 1 starts the roll, which
 * darkens the town once and then fades each row in, holds it and fades it out. UpdateRoll moves
 * between these phases and SetMode prepares each one, both relying on the shared mode, timer and
 * row index. After the last row m_done ends the event mode, and the restart is requested once no
 * server event holds the screen.
 */
#include "client/core/CreditState.h"

#include "client/core/ClientHost.h"
#include "client/core/AchievementsForSteam.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/ScreenKit.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "platform/Window.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

constexpr char16_t kBackgroundFile[] = u"ResourceFiles/BG/bg00001.lsf";
constexpr char16_t kPortalFile[] = u"ResourceFiles/Town/portal.lsf";
// Where the town shows its portal button, in the town picture's pixels.
constexpr float kPortalX = 400.0f;
constexpr float kPortalY = 180.0f;
constexpr std::int32_t kTitleSize = 18;
constexpr std::int32_t kTextSize = 24;
constexpr std::int32_t kCreditFontStyle = 2;
// White with an alpha of zero: the fades put their alpha into the empty top byte, so 128 gives
// 0x80FFFFFF.
constexpr std::uint32_t kCreditClearWhite = 0x00ffffffu;

std::int32_t Round(float value)
{
    // Floor rather than a cast, so negative values round the same way as positive ones: -2.6 gives
    // -3, where truncating after adding 0.5 would give -2.
    return std::int32_t(std::floor(value + 0.5f));
}

// The float result plus 0.5, truncated.
std::uint8_t AlphaOf(float value)
{
    return std::uint8_t(std::clamp(int(value + 0.5f), 0, 255));
}

// Neither bar is drawn or takes input on this screen.
bool HideManagerBars(cGameStateManager& manager)
{
    cButtonBar* bar = manager.ButtonBar();
    // The button bar is required, and Init fails without it; the quick dialog below is optional.
    if (bar == nullptr) {
        return false;
    }
    bar->RemoveAllButtons();
    bar->SetEnable(false);
    bar->SetVisible(false);
    if (cQuickDialog* quick = manager.QuickDialog()) {
        quick->SetEnable(false);
        quick->SetVisible(false);
    }
    return true;
}

// An event of the server still holds the screen. A quest's talk that came
// during the roll does not: the roll covers the talk bar, so nobody could
// click it through, and the start over loads the event again.
bool IsScreenHeld()
{
    const cClientEventManager* events = Manager().ClientEvents();
    return events != nullptr && events->IsHolding() && !events->IsAnyEventTalking();
}

} // namespace

// Splits at each newline and keeps empty lines between them, but a final newline adds no extra
// line: "A\n\nB" gives "A", "" and "B", while "A\n" gives just "A". Empty text gives no lines. The
// views point into the caller's text, which must outlive them.
std::vector<std::u16string_view> SplitCreditLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

cCredit::cCredit() = default;

cCredit::~cCredit()
{
    cCredit::Release();
}

cGameState* cCredit::Make()
{
    return new cCredit;
}

void RegisterCreditState(cGameStateFactory& factory)
{
    factory.Register(kStateCredit, &cCredit::Make);
}

bool cCredit::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    if (!HideManagerBars(*manager)) {
        return false;
    }

    const LogicalSize screen = LogicalScreenSize();
    // Missing pictures leave the boxes empty; the roll itself still runs.
    // The town is the ground the roll is written on.
    m_background.SetPlate(true);
    m_background.Create(renderer, 10, 10);
    m_background.AddImageFile(kBackgroundFile);
    // Fills in m_scale and m_position, which the portal's size and place below are computed from,
    // so this has to come first.
    manager->FitBackground(&m_background, &m_scale, &m_position);
    m_background.SetDepth(0);

    m_portal.Create(renderer, 1, 1);
    if (m_portal.AddImageFile(kPortalFile)) {
        m_portal.SetSize(std::uint32_t(Round(float(m_portal.GetWidth()) * m_scale)),
                         std::uint32_t(Round(float(m_portal.GetHeight()) * m_scale)));
    }
    // Maps town picture pixels to the screen: at a scale of 1.5 the portal's x is 600 plus the
    // background's left offset.
    m_portal.SetPosition(Round(kPortalX * m_scale) + m_position.first, Round(kPortalY * m_scale) + m_position.second);

    m_overlay.Create(renderer, screen.width, screen.height);
    m_overlay.SetColor(0x00000000u);
    m_overlay.SetEnable(false);
    m_overlay.SetVisible(false);

    cGameManager* game = &Game();
    m_text.Create(renderer, screen.width, screen.height);
    m_text.LoadFont(game->GetFontFile(kCreditFontStyle, 1), kTitleSize);
    m_text.SetTextOnly(true);

    m_credits.clear();
    if (!game->GetCredits(m_credits)) {
        return false;
    }
    m_text.SetEnable(false);
    m_text.SetVisible(false);
    // Idle also sets m_done, so nothing rolls until StartEvent is called with kind 1.
    return SetMode(kModeIdle);
}

bool cCredit::Update()
{
    if (m_waiting) {
        return false;
    }
    UIInputEvent event;
    int count = 0;
    cAPI* window = m_app != nullptr ? m_app->Window() : nullptr;
    if (window == nullptr || !window->GetMouseState(&event, &count)) {
        // Without a window or a mouse reading the frame goes on with no input events, so the roll
        // still advances.
        count = 0;
    }
    if (!m_background.ProcessInput(&event, count) || !m_portal.ProcessInput(&event, count) ||
        !m_text.ProcessInput(&event, count) || !m_overlay.ProcessInput(&event, count)) {
        return false;
    }
    return UpdateRoll(&event, count);
}

bool cCredit::Render()
{
    // The overlay comes after the town, portal and player so that it darkens them, and the text is
    // drawn last so that it stays bright.
    if (!m_background.Render() || !m_portal.Render() || !ClientPlayer().Render() || !m_overlay.Render()) {
        return false;
    }
    return m_text.Render();
}

bool cCredit::Release()
{
    if (!m_background.Release() || !m_portal.Release() || !m_text.Release()) {
        return false;
    }
    return m_overlay.Release();
}

bool cCredit::StartEvent(std::int32_t kind)
{
    m_inEvent = false;
    m_eventKind = kind;
    if (kind == 1) {
        if (!SetMode(kModeDarken)) {
            return false;
        }
        // Reaching the credits is an achievement of its own.
        if (cAchievementsForSteam* achievements = m_app != nullptr ? m_app->Achievements() : nullptr;
            achievements != nullptr && achievements->IsStatsReceived()) {
            achievements->Unlock(cAchievementsForSteam::kThankYouForPlaying);
        }
    }
    // Another kind waits in event mode: nothing here ends it.
    m_inEvent = true;
    return true;
}

bool cCredit::HandleEventInput(const UIInputEvent* events, int count)
{
    if (IsInEvent() && m_eventKind == 1) {
        UpdateRoll(events, count);
        if (m_done) {
            // The pass that finishes the last row also ends event mode. The mode stays at fade
            // out, which is how UpdateDuringEvent tells a finished roll from an idle screen, where
            // m_done is set too.
            m_inEvent = false;
        }
    }
    return true;
}

bool cCredit::UpdateDuringEvent()
{
    // Only the start over after the last row moves here: the roll itself
    // runs as the ending event's scene.
    if (m_done && m_mode == kModeFadeOut) {
        return UpdateRoll(nullptr, 0);
    }
    return true;
}

bool cCredit::SetMode(std::int32_t mode)
{
    switch (mode) {
    case kModeIdle:
        m_done = true;
        break;
    case kModeDarken:
        m_rowIndex = 0;
        m_alpha = 0;
        m_overlay.SetColor(0x00000000u);
        m_overlay.SetEnable(true);
        m_overlay.SetVisible(true);
        m_done = false;
        m_timer = timeGetTime();
        break;
    case kModeFadeIn:
        DrawCredit(m_rowIndex);
        m_text.SetEnable(true);
        m_text.SetVisible(true);
        // The new row starts fully transparent; otherwise it would appear at the alpha the last
        // fade left until the next update.
        m_text.SetColor(kCreditClearWhite);
        m_timer = timeGetTime();
        break;
    case kModeHold:
        // Here the timer is a deadline in the future, while the other phases store their start
        // time for Progress.
        m_timer = timeGetTime() + kHoldMs;
        break;
    case kModeFadeOut:
        m_timer = timeGetTime();
        break;
    default:
        break;
    }
    m_mode = mode;
    return true;
}

float cCredit::Progress(std::uint32_t duration) const
{
    // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps to zero.
    // With a duration of 2000, 500 ms gives 0.25, which becomes alpha 64 in a fade in.
    const std::uint32_t elapsed = timeGetTime() - m_timer;
    return std::min(float(elapsed) / float(duration), 1.0f);
}

bool cCredit::UpdateRoll(const UIInputEvent* events, int count)
{
    switch (m_mode) {
    case kModeDarken:
        m_alpha = AlphaOf(255.0f * Progress(kDarkenMs));
        m_overlay.SetColor(std::uint32_t(m_alpha) << 24);
        if (m_alpha == 255) {
            SetMode(kModeFadeIn);
        }
        break;
    case kModeFadeIn:
        m_alpha = AlphaOf(255.0f * Progress(std::uint32_t(m_fadeDuration)));
        m_text.SetColor(std::uint32_t(m_alpha) << 24 | kCreditClearWhite);
        if (m_alpha == 255) {
            SetMode(kModeHold);
        }
        break;
    case kModeHold: {
        bool held = false;
        for (int i = 0; events != nullptr && i < count; ++i) {
            held = held || events[i].code == kMouseLeftHeld;
        }
        // A held left button cuts the hold short, but not the fades. The text is at full alpha
        // here, so the fade out starts without a jump.
        if (held) {
            m_timer = timeGetTime();
            // The signed difference stays negative until the deadline passes, even across a clock
            // wrap: a deadline of 0x10 seen at 0xFFFFFFF0 gives -32, so the row keeps waiting.
            m_mode = kModeFadeOut;
        } else if (std::int32_t(timeGetTime() - m_timer) > 0) {
            SetMode(kModeFadeOut);
        }
        break;
    }
    case kModeFadeOut:
        if (!m_done) {
            m_alpha = AlphaOf(255.0f - 255.0f * Progress(std::uint32_t(m_fadeDuration)));
            m_text.SetColor(std::uint32_t(m_alpha) << 24 | kCreditClearWhite);
            if (m_alpha == 0) {
                // Adding one to the index, rather than taking one from the size, also ends the
                // roll properly when there are no rows.
                if (std::size_t(m_rowIndex) + 1 < m_credits.size()) {
                    ++m_rowIndex;
                    SetMode(kModeFadeIn);
                } else {
                    m_done = true;
                }
            }
        } else if (!IsScreenHeld()) {
            Manager().RequestRestart();
        }
        break;
    default:
        break;
    }
    return true;
}

bool cCredit::DrawCredit(std::uint32_t rowIndex)
{
    if (rowIndex >= m_credits.size()) {
        return false;
    }
    const CreditInfo& row = m_credits[rowIndex];
    const std::int32_t width = std::int32_t(m_text.GetWidth());
    const std::int32_t height = std::int32_t(m_text.GetHeight());
    // A row with only a title shows it at the larger text size.
    const std::int32_t titleSize = row.text.empty() ? kTextSize : kTitleSize;
    const std::vector<std::u16string_view> titleLines = SplitCreditLines(row.title);
    const std::vector<std::u16string_view> textLines = SplitCreditLines(row.text);

    // The line height depends on the current font size, so each size is set before its lines are
    // measured, and again before they are drawn.
    m_text.SetFontSize(titleSize);
    std::int32_t blockHeight = std::int32_t(titleLines.size()) * m_text.GetLineHeight();
    m_text.SetFontSize(kTextSize);
    blockHeight += std::int32_t(textLines.size()) * m_text.GetLineHeight();

    // Centres the block with its 4 pixel gap: for a height of 768, one title line of 20 and two
    // text lines of 26, the block is 72 and y is 384 - 38 = 346. The text then starts at 370.
    std::int32_t y = height / 2 - (blockHeight + 4) / 2;
    // Shared by both drawLines calls, so only the row's very first line is drawn with it set.
    bool replace = true;
    auto drawLines = [&](const std::vector<std::u16string_view>& lines, std::uint32_t colour) {
        for (std::u16string_view line : lines) {
            const std::int32_t lineWidth = m_text.MeasureText(line);
            m_text.DrawTextW(width / 2 - lineWidth / 2, y, line, colour, replace, false);
            replace = false;
            y += m_text.GetLineHeight();
        }
    };
    m_text.SetFontSize(titleSize);
    drawLines(titleLines, kTitleColour);
    if (!titleLines.empty()) {
        y += 4;
    }
    m_text.SetFontSize(kTextSize);
    drawLines(textLines, 0xffffffffu);
    return true;
}

} // namespace Lumra
