#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Lumra {
class cSQLStatement;
}

namespace Lumra::DB {

// The moment SQLite's time functions take as "now" in the statements that
// measure time (arena region times, cultivation growth, adventure clears and
// weekly stages, the attendance day). Normally the database's own clock; tests
// pin it to a fixed UTC moment so that results are the same on every run.
void SetSqlNow(std::optional<std::int64_t> unixSeconds);

// The time-value arguments of "now" for datetime()/strftime(): "'now'", or
// "<seconds>, 'unixepoch'" while pinned.
std::u16string SqlNowArgs();
// "datetime(<now>, 'localtime')": now as a local time text.
std::u16string SqlNowLocal();
// Whole seconds of local now, as the stored local texts count them.
std::u16string SqlNowLocalSeconds();

// Local now as `kNowLocal` stores it (the database's own clock, never
// pinned): read once for everything one call writes or compares.
bool ReadNowLocal(std::string& now);

// Binds "now" as the time value and first modifier of datetime()/strftime()
// at `first` and `first + 1`: 'now' with a modifier that changes nothing, or
// the pinned seconds with 'unixepoch'.
bool BindSqlNow(cSQLStatement& statement, int first);

// Pins "now" for its lifetime.
class cScopedSqlNow {
public:
    explicit cScopedSqlNow(std::int64_t unixSeconds) { SetSqlNow(unixSeconds); }
    ~cScopedSqlNow() { SetSqlNow(std::nullopt); }
    cScopedSqlNow(const cScopedSqlNow&) = delete;
    cScopedSqlNow& operator=(const cScopedSqlNow&) = delete;
};

} // namespace Lumra::DB
