#include "server/db/DBCharacterRows.h"

#include "framework/GameClock.h"
#include "gamedata/TickCount.h"
#include "server/db/DBAccess.h"
#include "server/db/DBRows.h"

namespace Lumra::DB::CharacterRows {

bool ReadFirstU32(cSQLStatement& st, std::uint32_t& value)
{
    value = 0;
    cSQLStatement::eStep step = st.Step();
    if (step == cSQLStatement::kRow) {
        value = ColU32(st, 0);
        while ((step = st.Step()) == cSQLStatement::kRow) {
        }
    }
    return step == cSQLStatement::kDone;
}

std::uint32_t ClockBefore(std::int64_t elapsedSeconds)
{
    return elapsedSeconds <= 0 ? timeGetTime() : TickCountBefore(static_cast<std::uint64_t>(elapsedSeconds), true);
}

} // namespace Lumra::DB::CharacterRows
