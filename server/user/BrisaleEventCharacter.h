/*
 * Lets event code read and change a server user through the general event character interface,
 * without knowing the user's class.
 */
#pragma once

#include "server/user/EventCharacter.h"

namespace Lumra {

class cBrisaleUser;

// The server user object as the character its events change.
class cBrisaleEventCharacter : public cEventCharacter {
public:
    explicit cBrisaleEventCharacter(cBrisaleUser& user) : m_user(user) {}

    cCommonUserData& GetUserData() override;
    std::uint32_t GetAccountID() override;
    bool PushItem(std::uint32_t itemId, std::uint16_t count) override;
    bool PopItem(std::uint32_t itemId, std::uint16_t count) override;
    bool SaveGold(std::int32_t change) override;
    bool SaveCash(std::int32_t change) override;
    void SetUpdate(bool on) override;

private:
    // Not owned: the user must outlive this object, and the reference cannot be pointed elsewhere.
    cBrisaleUser& m_user;
};

} // namespace Lumra
