#pragma once

#include "client/core/GameState.h"
#include "client/core/ReceiverScope.h"
#include "client/town/CompOfEveryDay.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cCultivationDlg;
class cGameStateFactory;
class cImageBox;
class cStdPacket;
class cUIBoxWithShader;

// State 4, the assistant's house: the herb cultivation panels, the daily
// reward claimed on its own, and four bar buttons (storeroom, bag, mail, back
// to the town). Scripted events use it for the early tutorial steps.
class cAssistantMenu : public cGameState {
public:
    enum : std::int32_t { kBarGroup = 1 };
    enum : std::int32_t { kKeyStoreroom = 0, kKeyBag = 1, kKeyMail = 2, kKeyTown = 4 };

    cAssistantMenu();
    ~cAssistantMenu() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;
    bool OnNotify(std::int32_t code) override;
    bool StartEvent(std::int32_t kind) override;
    bool HandleEventInput(const UIInputEvent* events, int count) override;

    // The unread-mail count on the mail button; false without a bar.
    bool RefreshMailBalloon();

    static void IgnorePacket(cStdPacket&, void*) {}

    std::size_t GetPanelCount() const { return m_panels.size(); }
    cCultivationDlg& Panel(std::size_t index) { return *m_panels[index]; }
    cCompOfEveryDay& DailyReward() { return m_reward; }
    cUIBoxWithShader* DimOverlay() const { return m_dim.get(); }
    cImageBox* Background() const { return m_background.get(); }
    bool IsTutorialRunning() const { return m_tutorialRunning; }
    // The scripted step the cottage plays while in event mode.
    std::int32_t EventKind() const { return m_eventKind; }
    const std::u16string& MailBalloon() const { return m_mailBalloon; }

private:
    bool HandleButtons();
    bool AnyPanelWaiting() const;
    bool ClaimHeld() const;
    void ShowNotOpen();
    // Every portrait back at the depth it had when the menu opened.
    void RestoreDepths();

    std::unique_ptr<cImageBox> m_background;
    std::int32_t m_mode = 0;
    std::array<std::unique_ptr<cImageBox>, 3> m_pointers;
    std::unique_ptr<cUIBoxWithShader> m_dim;
    cCompOfEveryDay m_reward;
    std::vector<std::unique_ptr<cCultivationDlg>> m_panels;
    bool m_tutorialRunning = false;
    // A refused claim waits for the next game day (or the next visit), so the
    // refusal is not asked again every frame.
    bool m_claimHeld = false;
    std::uint32_t m_heldDayStart = 0;
    std::u16string m_mailBalloon;
    std::vector<std::int32_t> m_savedDepths;
    cReceiverScope m_replies{&cAssistantMenu::IgnorePacket, this};
};

// Makes state 4 this menu (replacing any earlier maker).
void RegisterAssistantMenu(cGameStateFactory& factory);

} // namespace Lumra
