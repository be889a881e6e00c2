/*
 * Supplies "now" to SQL statements, as text to build in or as values to bind. One optional moment,
 * shared by the whole process, switches these between the database clock and a pinned time.
 */
#include "server/db/DBClock.h"

#include "framework/SQLStatement.h"
#include "server/db/DBAccess.h"
#include "server/db/SafeFormat.h"

namespace Lumra::DB {

namespace {
std::optional<std::int64_t>& PinnedNow()
{
    static std::optional<std::int64_t> pinned;
    return pinned;
}
} // namespace

void SetSqlNow(std::optional<std::int64_t> unixSeconds)
{
    PinnedNow() = unixSeconds;
}

std::u16string SqlNowArgs()
{
    const auto& pinned = PinnedNow();
    if (!pinned) {
        return u"'now'";
    }
    std::u16string args;
    // Pinned at 86400 this gives "86400, 'unixepoch'", and SqlNowLocal then makes "datetime(86400,
    // 'unixepoch', 'localtime')".
    SafeFormat(args, u"%d, 'unixepoch'", *pinned);
    return args;
}

bool BindSqlNow(cSQLStatement& statement, int first)
{
    const auto& pinned = PinnedNow();
    if (!pinned) {
        // The modifier that adds nothing fills the second parameter, so the same statement text
        // serves both cases.
        return statement.Bind(first, std::string_view("now")) &&
               statement.Bind(first + 1, std::string_view("+0 seconds"));
    }
    return statement.Bind(first, *pinned) && statement.Bind(first + 1, std::string_view("unixepoch"));
}

std::u16string SqlNowLocal()
{
    return u"datetime(" + SqlNowArgs() + u", 'localtime')";
}

std::u16string SqlNowLocalSeconds()
{
    return u"strftime('%s'," + SqlNowLocal() + u")";
}

bool ReadNowLocal(std::string& now)
{
    cSQLStatement* st = Kept(u"select datetime('now', 'localtime');");
    if (st == nullptr || st->Step() != cSQLStatement::kRow || st->ColumnText(0) == nullptr) {
        return false;
    }
    // Copied before the reset, because SQLite's column text does not outlive it.
    now = st->ColumnText(0);
    st->Reset();
    return true;
}

} // namespace Lumra::DB
