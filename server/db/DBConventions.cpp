/*
 * Holds the rules that other database functions share: key conditions, new ids, money limits,
 * stored times and transactions. Most functions return SQL fragments for a caller's statement,
 * while NextId and AddMoney run their own.
 */
#include "server/db/DBConventions.h"

#include "framework/GameDatabases.h"
#include "server/db/DBAccess.h"
#include "server/db/DBRows.h"

namespace Lumra::DB {

std::u16string CharacterScope(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    return CharacterScope(CharacterKey{userId, serverNum, slotNum});
}

std::u16string PcInfoScope(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    return PcInfoScope(CharacterKey{userId, serverNum, slotNum});
}

bool NextId(std::u16string_view table, std::u16string_view column, std::u16string_view scope, std::uint64_t& id)
{
    id = 0;
    std::u16string sql;
    if (!Format(sql, u"select MAX(%s) from %s", column, table)) {
        return false;
    }
    if (!scope.empty()) {
        sql += u" where ";
        sql += scope;
    }
    cSQLStatement st;
    if (!Prepare(sql, st) || st.Step() != cSQLStatement::kRow) {
        return false;
    }
    // MAX over no rows still yields one row, holding NULL, so an empty scope leaves the id at 0.
    // With 7 as the highest id, the result is 8.
    if (!st.IsNull(0)) {
        id = ColU64(st, 0) + 1;
    }
    return st.Step() == cSQLStatement::kDone;
}

// With 100 held, a change of -150 gives -50 and fails the first test. SQLite adds in 64 bits, so a
// sum above the cap is compared, not wrapped.
std::u16string MoneyGuard(std::u16string_view column, std::int32_t change)
{
    std::u16string guard;
    SafeFormat(guard, u"%s + %d >= 0 and (%s + %d) <= %d", column, change, column, change, kMoneyCap);
    return guard;
}

bool AddMoney(std::u16string_view table, std::u16string_view column, std::u16string_view scope, std::int32_t change,
              bool& applied)
{
    applied = false;
    std::u16string sql;
    // An empty scope is refused, as the change would otherwise reach every row the guard lets
    // through.
    if (scope.empty() || !Format(sql, u"update %s set %s = %s + %d where ", table, column, column, change)) {
        return false;
    }
    sql += scope;
    sql += u" and ";
    sql += MoneyGuard(column, change);
    cSQLStatement st;
    return Prepare(sql, st) && RunChange(st, applied);
}

std::u16string ElapsedSecondsSince(std::u16string_view column)
{
    // Built by concatenation: the strftime pattern holds a '%s' of its own.
    std::u16string sql = u"strftime('%s',datetime('now','localtime')) - strftime('%s',datetime(";
    sql += column;
    sql += u"))";
    return sql;
}

std::u16string SecondsBeforeNow(std::uint32_t seconds)
{
    std::u16string sql;
    SafeFormat(sql, u"datetime(datetime('now', 'localtime'), '-%u Second')", seconds);
    return sql;
}

// A failed BEGIN leaves the object inactive, so Commit and Rollback return false and the
// destructor does nothing.
cTransaction::cTransaction(cSQLite* db) : m_db(db != nullptr ? db : GetUserDB())
{
    m_active = m_db->Begin();
}

cTransaction::~cTransaction()
{
    Rollback();
}

bool cTransaction::Commit()
{
    if (!m_active) {
        return false;
    }
    if (!m_db->Commit()) {
        Rollback();
        return false;
    }
    m_active = false;
    return true;
}

bool cTransaction::Rollback()
{
    if (!m_active) {
        return false;
    }
    // Cleared before the call, so the destructor does not roll back a second time even if this one
    // fails.
    m_active = false;
    return m_db->Rollback();
}

} // namespace Lumra::DB
