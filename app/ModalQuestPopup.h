#pragma once

#include "client/core/QuestPopupInfo.h"
#include "ui/MessageBox.h"

#include <cstdint>
#include <memory>

namespace Lumra {

class cApplication;
class cQuestPopup;

// The manager's quest popup in the game: drawn over the screen while the
// application steps (pump and render, no update) until its button is
// pressed. Built on first use and again after a change of language.
class cModalQuestPopup : public cRewardPopup, public cMessageBoxHost {
public:
    explicit cModalQuestPopup(cApplication& app);
    ~cModalQuestPopup() override;

    int ShowRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour) override;
    void SetNameLength(std::uint32_t length) override;

    bool GetMouseEvent(UIInputEvent* event, int* count) override;
    bool Step() override;
    cSoundFactory* SoundFactory() override;
    bool IsKeyDown(int key) const override;

    // Null before the first popup.
    cQuestPopup* Popup() const { return m_popup.get(); }

private:
    bool Build();

    cApplication& m_app;
    std::unique_ptr<cQuestPopup> m_popup;
    std::uint32_t m_language = 0;
    std::uint32_t m_nameLength = 7;
};

} // namespace Lumra
