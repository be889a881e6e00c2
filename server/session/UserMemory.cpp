#include "server/session/UserMemory.h"

#include "server/user/BrisaleUser.h"

#include <algorithm>

namespace Lumra {

UserMemory::UserMemory(cBrisaleUser& user)
    : player(user.GetPlayerInfo()), account(user.GetUserInfo()), assistant(user.GetAssistantInfo()),
      mail_count(user.GetMailCount()), adventure_rate(user.GetAdventureProgressRate())
{
    user.GetDragonInfo(dragons);
}

void UserMemory::Restore(cBrisaleUser& user) const
{
    user.SetPlayerInfo(player);
    user.SetUserInfo(account);
    user.SetAssistantRecord(assistant);
    user.SetMailCount(mail_count);
    user.SetAdventureProgressRate(adventure_rate);
    std::vector<DragonInfo> now;
    user.GetDragonInfo(now);
    for (const DragonInfo& d : now) {
        const bool kept =
            std::any_of(dragons.begin(), dragons.end(), [&](const DragonInfo& b) { return b.id == d.id; });
        if (!kept) {
            user.DeleteDragon(d.id);
        }
    }
    for (const DragonInfo& d : dragons) {
        if (DragonInfo* current = user.FindDragonInfo(d.id); current != nullptr) {
            *current = d;
        }
    }
}

} // namespace Lumra
