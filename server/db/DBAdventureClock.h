#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Lumra::DB {

// The moment the adventure statements take as now: the database's own clock,
// unless a fixed moment (seconds since the Unix epoch) is set, as tests do to
// land on a given day, week or month.
void SetAdventureNow(std::optional<std::int64_t> unixSeconds);
std::optional<std::int64_t> GetAdventureNow();

// SQL for now in local time: "datetime('now', 'localtime')" or the fixed
// moment's local datetime.
std::u16string AdventureNowLocal();
// SQL time-value arguments for now in UTC, for strftime and date: "'now'" or
// "<seconds>, 'unixepoch'".
std::u16string AdventureNowUtc();

} // namespace Lumra::DB
