/*
 * Builds the list of talks a town character can offer by reading the character's current events
 * from the database and opening each one's script table. It works without the loaded event objects
 * and takes name and kind from the script's first row.
 */
#include "server/user/ServerEventManager.h"

#include "gamedata/CSVLoader.h"
#include "gamedata/Event.h"
#include "gamedata/GameManager.h"
#include "server/db/DBEvents.h"

namespace Lumra {

bool GetTalkEventNameList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                          std::uint32_t townCharacterId, std::vector<TalkEventEntry>& out)
{
    out.clear();
    std::vector<CurrentEventState> events;
    if (!DB::GetUserCurrentEvent(userId, serverNum, slotNum, events)) {
        return false;
    }
    for (const CurrentEventState& state : events) {
        cCSVLoader table;
        if (!table.Load(cGameManager::GetEventFilePath(state.event_id)) || !table.Parse()) {
            // Entries found so far are dropped, so a failure never returns a partial list.
            out.clear();
            return false;
        }
        // The row count is tested first because the other tests read row 0.
        if (table.GetRowCount() == 0 || table.GetNumber(0, 1) != cEvent::kActionSetEvent ||
            table.GetNumber(0, 3) != cEvent::kEventTalk || table.GetNumberU(0, 4) != townCharacterId) {
            continue;
        }
        const char16_t* name = table.GetString(0, 2);
        out.push_back({state.event_id, state.event_pc, state.condition_pc, name ? name : u""});
    }
    return true;
}

} // namespace Lumra
