#pragma once

#include "client/social/QuestPopupHolder.h"

#include <cstdint>
#include <memory>

namespace Lumra {

class cApplication;

// The manager's quest popup in the game: drawn over the screen while the
// application steps (pump and render, no update) until its button is
// pressed. Built on first use and again after a change of language.
class cModalQuestPopup : public cQuestPopupHolder {
public:
    explicit cModalQuestPopup(cApplication& app);
    ~cModalQuestPopup() override;

    bool GetMouseEvent(UIInputEvent* event, int* count) override;
    bool Step() override;
    cSoundFactory* SoundFactory() override;
    bool IsKeyDown(int key) const override;

protected:
    std::unique_ptr<cQuestPopup> Make() override;
    bool Stale() const override;
    void Built() override;

private:
    cApplication& m_app;
    std::uint32_t m_language = 0;
};

} // namespace Lumra
