#pragma once

#include "app/ModalBoxHost.h"
#include "client/social/QuestPopupHolder.h"

#include <cstdint>
#include <memory>

namespace Lumra {

// The manager's quest popup in the game: drawn over the screen while the
// application steps (pump and render, no update) until its button is
// pressed. Built on first use and again after a change of language.
class cModalQuestPopup : public cModalBoxHost<cQuestPopupHolder> {
public:
    explicit cModalQuestPopup(cApplication& app);
    ~cModalQuestPopup() override;

protected:
    std::unique_ptr<cQuestPopup> Make() override;
    bool Stale() const override;
    void Built() override;
    cMessageBox* ShownBox() const override { return Popup(); }

private:
    std::uint32_t m_language = 0;
};

} // namespace Lumra
