/*
 * Copies a character's in-memory state out of the user object and later writes that copy back. The
 * constructor takes the copy, so it has to run before the request changes anything; Restore can
 * only return to that moment.
 */
#include "server/session/UserMemory.h"

#include "server/user/BrisaleUser.h"

#include <algorithm>

namespace Lumra {

UserMemory::UserMemory(cBrisaleUser& user)
    : player(user.GetPlayerInfo()), account(user.GetUserInfo()), assistant(user.GetAssistantInfo()),
      mail_count(user.GetMailCount()), adventure_rate(user.GetAdventureProgressRate())
{
    user.GetDragonInfo(dragons);
    if (const auto* events = dynamic_cast<const cServerEventManager*>(user.GetEventManager())) {
        event_values = events->GetConditionValues();
    }
}

void UserMemory::Restore(cBrisaleUser& user) const
{
    user.SetPlayerInfo(player);
    user.SetUserInfo(account);
    user.SetAssistantRecord(assistant);
    user.SetMailCount(mail_count);
    user.SetAdventureProgressRate(adventure_rate);
    if (auto* events = dynamic_cast<cServerEventManager*>(user.GetEventManager())) {
        events->RestoreConditionValues(event_values);
    }
    // This is a separate list, so deleting from the user does not disturb the loop. With dragons 1
    // and 2 copied and 1, 2 and 3 held now, 3 is deleted.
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
        // A copied dragon the user no longer holds is skipped, not added back.
        if (DragonInfo* current = user.FindDragonInfo(d.id); current != nullptr) {
            *current = d;
        }
    }
}

} // namespace Lumra
