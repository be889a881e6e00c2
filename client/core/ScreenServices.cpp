/*
 * Formats numbered texts for the screens and holds the parts of cGameStateManager that fit
 * background art, follow the language and keep start arguments. Both FormatText overloads share
 * one placeholder walker and differ in the values they supply. After a language change
 * ReloadLanguage relabels the prompt, sets name length and line spacing, then empties the button
 * bar. Start arguments wait here from SetStartArgs until the start state takes them.
 */
#include "client/core/GameStateManager.h"
#include "client/core/ScreenKit.h"
#include "client/core/MessagePrompt.h"
#include "client/core/QuestPopupInfo.h"

#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "platform/Language.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/UIBox.h"

#include <charconv>
#include <cmath>

namespace Lumra {

namespace {

std::uint32_t Language()
{
    return Game().m_languageId;
}

template <typename T> void AppendNumber(std::u16string& out, T value)
{
    // Enough for the 32-bit values passed here: the longest, -2147483648, takes 11 characters.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

constexpr int kMaxPlaceholders = 10;

// Writes `format` into `out`; `value(i)` appends the i-th value (past the
// values: 0).
template <typename Append> bool FormatWith(std::u16string& out, const char16_t* format, Append value)
{
    if (format == nullptr) {
        return false;
    }
    // An empty format succeeds and leaves `out` as it was; the clear comes after this.
    if (*format == 0) {
        return true;
    }
    out.clear();
    int placeholders = 0;
    // Any single letter after % is a placeholder, and no width is read: with 50, "%d%%" gives
    // "50%", while "%5d" is copied as it stands. A % at the very end is copied too.
    for (const char16_t* p = format; *p != 0; ++p) {
        if (*p != u'%' || p[1] == 0) {
            out += *p;
            continue;
        }
        const char16_t next = p[1];
        if (next == u'%') {
            out += u'%';
            ++p;
        } else if (IsLetter(next)) {
            if (placeholders == kMaxPlaceholders) {
                return false;
            }
            value(out, placeholders++);
            ++p;
        } else {
            out += u'%';
        }
    }
    return true;
}

} // namespace

bool FormatText(std::u16string& out, const char16_t* format, std::int32_t a, std::int32_t b, std::int32_t c)
{
    const std::int32_t values[3] = {a, b, c};
    return FormatWith(out, format, [&](std::u16string& o, int i) { AppendNumber(o, i < 3 ? values[i] : 0); });
}

bool FormatText(std::u16string& out, const char16_t* format, std::uint32_t a, std::int32_t b)
{
    // The first value keeps its unsigned type: through the signed overload 3000000000 would print
    // as -1294967296.
    return FormatWith(out, format, [&](std::u16string& o, int i) {
        if (i == 0) {
            AppendNumber(o, a);
        } else {
            AppendNumber(o, i == 1 ? b : 0);
        }
    });
}

// Leaves the box at screen size at (0, 0), its texture coordinates selecting the centred part of
// the picture. The optional `scale` and `position` describe the scaled picture before that crop.
bool cGameStateManager::FitBackground(cUIBoxWithFP* box, float* scale, std::pair<std::int32_t, std::int32_t>* position)
{
    if (box == nullptr) {
        return false;
    }
    const std::uint32_t screenW = LogicalScreenSize().width;
    const std::uint32_t screenH = LogicalScreenSize().height;
    const std::uint32_t w = box->GetWidth();
    const std::uint32_t h = box->GetHeight();
    if (w == 0 || h == 0) {
        return false;
    }
    float factor = 1.0f;
    // The gaps are signed, as a picture wider than the screen gives a negative one. The side with
    // the larger gap sets the factor: 1000 x 500 on 800 x 600 has gaps of -200 and 100, so the
    // height gives 600 / 500 = 1.2 and the box becomes 1200 x 600.
    if (w < screenW || h < screenH) {
        // The smaller gap decides: that side is stretched to the screen.
        if (std::int64_t(screenW) - w < std::int64_t(screenH) - h) {
            factor = float(screenH) / float(h);
        } else {
            factor = float(screenW) / float(w);
        }
        if (!box->SetSize(std::uint32_t(std::floor(float(w) * factor + 0.5f)),
                          std::uint32_t(std::floor(float(h) * factor + 0.5f)))) {
            return false;
        }
    }
    if (scale != nullptr) {
        *scale = factor;
    }
    const std::int32_t scaledW = std::int32_t(box->GetWidth());
    const std::int32_t scaledH = std::int32_t(box->GetHeight());
    const std::int32_t x = std::int32_t(screenW) / 2 - scaledW / 2;
    const std::int32_t y = std::int32_t(screenH) / 2 - scaledH / 2;
    if (!box->SetPosition(x, y)) {
        return false;
    }
    if (position != nullptr) {
        *position = {x, y};
    }
    // The screen's edges as fractions of the scaled picture: 1200 x 600 at (-200, 0) on 800 x 600
    // gives left 200 / 1200 = 0.167 and right 1 - 200 / 1200 = 0.833.
    const float fx = float(x), fy = float(y), fw = float(scaledW), fh = float(scaledH);
    const float left = -fx / fw;
    const float top = -fy / fh;
    const float right = 1.0f - (fx + fw - float(screenW)) / fw;
    const float bottom = 1.0f - (fy + fh - float(screenH)) / fh;
    const float uvs[8] = {left, top, right, top, left, bottom, right, bottom};
    if (!box->SetUVs(uvs, 4) || !box->SetSize(screenW, screenH)) {
        return false;
    }
    return box->SetPosition(0, 0);
}

std::uint32_t cGameStateManager::GetUiFontSize() const
{
    switch (Language()) {
    case kLanguageEnglish:
        return 14;
    case kLanguageJapanese:
        return 15;
    default:
        return 16;
    }
}

void cGameStateManager::ApplyBarLanguageOffset()
{
    // The main button bar hands it to every button it adds.
    const std::uint32_t language = Language();
    m_barLineSpacing = language == 2 ? -8 : language == 3 ? -10 : 0;
    if (m_buttonBar != nullptr) {
        m_buttonBar->SetLineSpacing(m_barLineSpacing);
    }
}

bool cGameStateManager::ApplyMessageBoxLanguage()
{
    if (m_questPopup == nullptr) {
        return false;
    }
    // Reward names are cut where the language's letters fill a slot.
    const std::uint32_t language = Language();
    m_questPopup->SetNameLength(language == 2 ? 8 : language == 3 ? 6 : 7);
    return true;
}

bool cGameStateManager::ReloadLanguage()
{
    // The message box's title and button labels in the new language.
    if (m_prompt != nullptr && !m_prompt->Relabel()) {
        return false;
    }
    // The result is dropped: without a quest popup it is false, yet the bar still has to follow
    // the language.
    ApplyMessageBoxLanguage();
    ApplyBarLanguageOffset();
    // Buttons are drawn with their caption once: none made in the old
    // language may outlive it on a later screen that never replaces it.
    // Every screen puts its own buttons back when it is entered again.
    if (m_buttonBar != nullptr) {
        m_buttonBar->RemoveAllButtons();
    }
    return true;
}

// A null text keeps the one already waiting, while the patch list is replaced on each call.
void cGameStateManager::SetStartArgs(const char16_t* text, std::vector<std::u16string> patches)
{
    if (text != nullptr) {
        m_startText = text;
    }
    m_patchFiles = std::move(patches);
}

void cGameStateManager::TakeStartArgs(std::u16string& text, std::vector<std::u16string>& patches)
{
    text = std::move(m_startText);
    patches = std::move(m_patchFiles);
    // A moved-from string or vector holds an unspecified value, and cStartState::TakeManagerArgs
    // reads both being empty as nothing waiting.
    m_startText.clear();
    m_patchFiles.clear();
}

} // namespace Lumra
