/*
 * Keeps one process-wide optional moment in a function-local static and renders it as SQL text.
 * Each text is built from the setting at that call, so a change shows in the next text while
 * earlier ones keep the old moment.
 */
#include "server/db/DBAdventureClock.h"

#include "server/db/DBConventions.h"
#include "server/db/SafeFormat.h"

namespace Lumra::DB {

namespace {

std::optional<std::int64_t>& FixedNow()
{
    static std::optional<std::int64_t> now;
    return now;
}

} // namespace

void SetAdventureNow(std::optional<std::int64_t> unixSeconds) { FixedNow() = unixSeconds; }

std::optional<std::int64_t> GetAdventureNow() { return FixedNow(); }

std::u16string AdventureNowLocal()
{
    if (!FixedNow()) {
        return kNowLocal;
    }
    std::u16string text;
    SafeFormat(text, u"datetime(%d, 'unixepoch', 'localtime')", *FixedNow());
    return text;
}

std::u16string AdventureNowUtc()
{
    if (!FixedNow()) {
        return u"'now'";
    }
    std::u16string text;
    SafeFormat(text, u"%d, 'unixepoch'", *FixedNow());
    return text;
}

} // namespace Lumra::DB
