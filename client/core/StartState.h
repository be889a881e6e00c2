#pragma once

#include "client/core/GameState.h"
#include "ui/ImageBox.h"
#include "ui/ProgressBox.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

class cGameStateManager;

// State 0: the maker's logo, the main music, a progress bar through the
// patch list, then the connection to the server half and, a short pause
// after its notice, the login.
class cStartState : public cGameState {
public:
    static constexpr std::uint32_t kLoginDelayMs = 1500;
    static constexpr std::uint32_t kRetryDelayMs = 2500;
    // The title picture: the first the game shows.
    static constexpr const char16_t* kLogoFile = u"ResourceFiles/BG/orvenna_logo.lsf";

    cStartState();
    ~cStartState() override;

    void SetArgs(const char16_t* startText, const std::vector<std::u16string>& patches);

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;

    static cGameState* Make() { return new cStartState; }

    cStaticText& NoticeBand() { return m_notice; }
    cImageBox& Logo() { return m_logo; }
    cProgressBox& ProgressBar() { return m_progress; }
    const std::u16string& ProgressLabel() const { return m_progressLabel; }
    bool IsConnectStarted() const { return m_connectStarted; }
    std::uint32_t PatchIndex() const { return m_patchIndex; }

private:
    void TakeManagerArgs();
    bool ApplyVolumes();
    bool StepPatch();
    bool Connect(std::uint32_t now);

    cStaticText m_notice;
    cImageBox m_logo;
    cProgressBox m_progress;
    std::u16string m_startText;
    std::vector<std::u16string> m_patchFiles;
    std::uint32_t m_patchIndex = 0;
    std::uint32_t m_loginTime = 0;
    std::uint32_t m_retryTime = 0;
    bool m_connectStarted = false;
    bool m_volumesApplied = false;
    // The last label drawn on the bar (what the player reads).
    std::u16string m_progressLabel;
};

} // namespace Lumra
