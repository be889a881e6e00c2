#pragma once

#include "client/core/GameState.h"
#include "gamedata/OnDemandRecords.h"
#include "ui/ImageBox.h"
#include "ui/StaticText.h"
#include "ui/UIShader.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumra {

class cGameStateFactory;

// The ending (state 25): the town picture with its portal until the server's
// ending event starts the roll, then the credit rows one by one on black,
// each faded in, held and faded out; afterwards the client restarts at the
// title once the event lets the screen go.
class cCredit : public cGameState {
public:
    enum : std::int32_t {
        kModeIdle = 1,
        kModeDarken = 2,
        kModeFadeIn = 3,
        kModeHold = 4,
        kModeFadeOut = 5,
    };
    static constexpr std::uint32_t kDarkenMs = 1000;
    static constexpr std::uint32_t kHoldMs = 3000;
    static constexpr std::uint32_t kTitleColour = 0xffffd200u;

    cCredit();
    ~cCredit() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;
    bool StartEvent(std::int32_t kind) override;
    bool HandleEventInput(const UIInputEvent* events, int count) override;
    // A quest's talk may still hold the screen once the roll has ended.
    bool UpdateDuringEvent() override;

    bool SetMode(std::int32_t mode);
    bool UpdateRoll(const UIInputEvent* events, int count);
    bool DrawCredit(std::uint32_t rowIndex);

    std::int32_t Mode() const { return m_mode; }
    std::uint32_t RowIndex() const { return m_rowIndex; }
    std::uint8_t Alpha() const { return m_alpha; }
    bool IsDone() const { return m_done; }
    const std::vector<CreditInfo>& Credits() const { return m_credits; }
    cStaticText& CreditText() { return m_text; }
    cUIBoxWithShader& Overlay() { return m_overlay; }
    cImageBox& Portal() { return m_portal; }
    float BackgroundScale() const { return m_scale; }
    std::pair<std::int32_t, std::int32_t> BackgroundPosition() const { return m_position; }

    static cGameState* Make();

private:
    // The fade's progress 0..1 over `duration` from the timer.
    float Progress(std::uint32_t duration) const;

    std::int32_t m_mode = 0;
    cStaticText m_text;
    cImageBox m_background;
    cImageBox m_portal;
    cUIBoxWithShader m_overlay;
    std::uint32_t m_rowIndex = 0;
    std::vector<CreditInfo> m_credits;
    float m_scale = 1.0f;
    std::pair<std::int32_t, std::int32_t> m_position{0, 0};
    std::uint32_t m_timer = 0;
    std::int32_t m_fadeDuration = 600;
    std::uint8_t m_alpha = 0;
    bool m_done = true;
};

// A credit row's title or text cut at its line breaks: every break ends a
// line; what follows the last break is a line only when it is not empty.
std::vector<std::u16string_view> SplitCreditLines(std::u16string_view text);

// Registers state 25.
void RegisterCreditState(cGameStateFactory& factory);

} // namespace Lumra
