#pragma once

#include "framework/SQLite.h"
#include "server/db/DBCharacterKey.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumra::DB {

// CharacterScope and PcInfoScope of a key given as its three numbers.
std::u16string CharacterScope(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);
std::u16string PcInfoScope(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);

// New ids are MAX(column) + 1 within their scope (a where-clause of numbers,
// or empty for the whole table), 0 when the scope holds no row. Callers
// narrow to the id's width (an 8-bit id wraps at 256). Run it just before the
// insert, inside the caller's transaction.
bool NextId(std::u16string_view table, std::u16string_view column, std::u16string_view scope, std::uint64_t& id);

// Money (gold, token, cash) stays within 0..2147483647: a change carries this
// guard in its where-clause, and an update it rejects changes no row.
inline constexpr std::int32_t kMoneyCap = 2147483647;
std::u16string MoneyGuard(std::u16string_view column, std::int32_t change);
// "update <table> set <column> = <column> + change where <scope> and guard";
// `applied` is false when the guard (or the scope) matched no row.
bool AddMoney(std::u16string_view table, std::u16string_view column, std::u16string_view scope, std::int32_t change,
              bool& applied);

// Stored moments are local time texts.
inline constexpr char16_t kNowLocal[] = u"datetime('now', 'localtime')";
// Whole seconds from a stored moment (a column name) to now, for a select list.
std::u16string ElapsedSecondsSince(std::u16string_view column);
// A moment `seconds` before now.
std::u16string SecondsBeforeNow(std::uint32_t seconds);

// One transaction on a connection (the user database by default): begun by
// the constructor, rolled back by the destructor unless Commit succeeded.
class cTransaction {
public:
    explicit cTransaction(cSQLite* db = nullptr);
    ~cTransaction();
    cTransaction(const cTransaction&) = delete;
    cTransaction& operator=(const cTransaction&) = delete;

    // False when BEGIN failed: nothing may be changed then.
    bool IsActive() const { return m_active; }
    // False when the transaction was not active or COMMIT failed; a failed
    // COMMIT is rolled back.
    bool Commit();
    bool Rollback();

private:
    cSQLite* m_db;
    bool m_active = false;
};

} // namespace Lumra::DB
