#pragma once

#include "gamedata/ItemInfo.h"
#include "ui/Button.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cPlayer;
class cRenderer;
class cSoundFactory;

// One entry of the item strip that uses items on the selected dragon.
struct UsableItemEntry {
    ItemInfo item;
    std::unique_ptr<cButton> icon;
    // The count held, on its own dark plate in the icon's corner.
    std::unique_ptr<cStaticText> count;
    std::unique_ptr<cStaticText> label;
};

// The detail panel's strip of items usable on a dragon: each item's icon with
// the count the player holds and its effect under it. Built hidden.
class cPetItemStrip {
public:
    // One entry for each item of the table marked for pets.
    bool Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds);
    // Counts and effects as the player model has them now.
    bool Refresh(cPlayer& player);
    // Four icons a row from (left, top); the third row starts one pitch further right.
    void Place(std::int32_t left, std::int32_t top);
    void Hide();
    void Clear();
    // Shown with the item tab; an icon takes a press when `usable` says its
    // item can be used on the selected dragon.
    void Show(bool shown, const std::function<bool(const ItemInfo&)>& usable);
    // Each icon, then its label, in the strip's order.
    bool Feed(const UIInputEvent* events, int count);
    bool Render();
    // The entry whose icon was pressed, its press taken; null when none was.
    const UsableItemEntry* TakePressed();

    const std::vector<UsableItemEntry>& Entries() const { return m_entries; }

private:
    std::vector<UsableItemEntry> m_entries;
};

} // namespace Lumra
