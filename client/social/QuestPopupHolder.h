#pragma once

#include "client/core/QuestPopupInfo.h"
#include "client/social/QuestPopup.h"
#include "ui/MessageBox.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Lumra {

// The manager's reward popup where a quest popup is built on first use (and
// again when the holder says the built one is stale): the holder is its
// host, and every dialog call goes on to it.
class cQuestPopupHolder : public cRewardPopup, public cMessageBoxHost {
public:
    ~cQuestPopupHolder() override;

    void SetRewards(const std::u16string& title, const QuestPopupInfo& info, std::uint32_t colour) override;
    void SetNameLength(std::uint32_t length) override;
    // Builds the popup when it has none (or a stale one), then opens it.
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Closed() const override;
    void Close() override;
    bool Release() override;
    void WaitModal() override;
    int Answer() const override;

    // Null before the first popup.
    cQuestPopup* Popup() const { return m_popup.get(); }
    // The built popup dropped; the next Open builds another.
    void Drop() { m_popup.reset(); }

protected:
    // A new popup with this holder as its host; null when it cannot be built.
    virtual std::unique_ptr<cQuestPopup> Make() = 0;
    // The usual Make: a popup on this renderer, hosted here, its button
    // labelled `ok` (OK when there is no text); null when it cannot be built.
    std::unique_ptr<cQuestPopup> MakeOn(cRenderer* renderer, const char16_t* ok = nullptr);
    // True when the built popup no longer fits (its language changed).
    virtual bool Stale() const { return false; }
    // Called once a new popup took the old one's place.
    virtual void Built() {}

private:
    std::unique_ptr<cQuestPopup> m_popup;
    std::u16string m_title;
    QuestPopupInfo m_info;
    std::uint32_t m_colour = 0xFFFFFFFFu;
    std::uint32_t m_nameLength = 7;
};

} // namespace Lumra
