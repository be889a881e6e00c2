#pragma once

#include "client/core/Dialog.h"
#include "client/social/ScrollDS.h"
#include "framework/Root.h"

#include <memory>

namespace Lumra {

// The bag of the main menu bar: the player's inventory and gold in a
// scrolling item list, centred over the dimmed screen, with the button that
// buys more room. It closes when the player presses beside it.
class cInventoryView : public cRoot, public cDialog {
public:
    cInventoryView();
    ~cInventoryView() override;
    cInventoryView(const cInventoryView&) = delete;
    cInventoryView& operator=(const cInventoryView&) = delete;

    bool Init(cClientHost* app, cRenderer* renderer);
    // The player's inventory and gold as they stand now.
    bool Refill();
    // Filled afresh, centred and shown.
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Contains(std::int32_t x, std::int32_t y) const override;
    bool Closed() const override { return m_stand.IsClosed(); }
    void Close() override;
    bool Release() override { return m_stand.Release(); }

    cScrollDS& Stand() { return m_stand; }
    // The notice shown while the bag holds nothing, null while it has rows.
    cStaticText* ShownEmptyNotice() const;

    // The main menu bar makes, fills and places it.
    static std::unique_ptr<cDialog> Make(cClientHost* app, cRenderer* renderer);

private:
    mutable cScrollDS m_stand;
    std::int32_t m_gold = 0;
    std::unique_ptr<cStaticText> m_emptyNotice;
};

} // namespace Lumra
