#include "server/db/DBAccess.h"

#include "server/db/DBRows.h"

namespace Lumra::DB {

bool OpenDatabases()
{
    if (!GetGameDB()->Open(kGameDBPath, cSQL::kReadOnly)) {
        return false;
    }
    cSQLite* user = GetUserDB();
    if (!user->Open(kUserDBPath, cSQL::kReadWrite) || !user->UseWriteAheadLog() || !AttachServerDB()) {
        user->Close();
        GetGameDB()->Close();
        return false;
    }
    return true;
}

void CloseDatabases()
{
    GetUserDB()->Close();
    GetGameDB()->Close();
}

bool AttachServerDB()
{
    return GetUserDB()->AttachReadOnly(kServerDBPath, kServerSchema);
}

bool GetUserDBVersion(std::int32_t& version)
{
    version = 0;
    cSQLStatement st;
    if (!GetUserDB()->Prepare("select info from version;", st)) {
        return false;
    }
    cSQLStatement::eStep step;
    while ((step = st.Step()) == cSQLStatement::kRow) {
        version = ToI32(st.ColumnText(0));
    }
    return step == cSQLStatement::kDone;
}

bool SetUserDBVersion(std::int32_t version)
{
    bool applied = false;
    return ExecuteChange(applied, u"update version set info = %d;", version) && applied;
}

bool Prepare(std::u16string_view sql, cSQLStatement& out)
{
    return GetUserDB()->PrepareW(sql, out);
}

bool Execute(std::u16string_view sql)
{
    cSQLStatement st;
    return Prepare(sql, st) && st.Run();
}

bool RunChange(cSQLStatement& statement, bool& applied)
{
    applied = false;
    if (!statement.Run()) {
        return false;
    }
    applied = statement.Changes() > 0;
    return true;
}

} // namespace Lumra::DB
