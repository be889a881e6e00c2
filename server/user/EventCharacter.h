#pragma once

#include "gamedata/CommonUserData.h"

#include <cstdint>

namespace Lumra {

// What a server event may do to the character it runs for. The server user
// object provides it; every change goes to the user database first and
// reaches memory only when the write succeeded.
class cEventCharacter {
public:
    virtual ~cEventCharacter() = default;

    // The in-memory copy of the character (inventory, gold, assistant, dragons).
    virtual cCommonUserData& GetUserData() = 0;
    virtual std::uint32_t GetAccountID() = 0;
    // New items of level 0, undyed, placed where the inventory has room.
    virtual bool PushItem(std::uint32_t itemId, std::uint16_t count) = 0;
    // Takes `count` of the item from wherever the inventory holds it.
    virtual bool PopItem(std::uint32_t itemId, std::uint16_t count) = 0;
    virtual bool SaveGold(std::int32_t change) = 0;
    virtual bool SaveCash(std::int32_t change) = 0;
    // The user's per-frame update switch.
    virtual void SetUpdate(bool on) = 0;
};

} // namespace Lumra
