#include "server/db/DBAccess.h"

#include "server/db/DBRows.h"

#include "framework/UserDatabaseFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Lumra::DB {

namespace {

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

bool OpenDatabases(std::string* why)
{
    std::string reason;
    const auto fail = [&](std::string text) {
        if (why != nullptr) {
            *why = std::move(text);
        }
        GetUserDB()->Close();
        GetGameDB()->Close();
        return false;
    };
    // SQLite takes an empty or foreign file for a new database and writes
    // into it: each file is checked first, and named when it fails.
    for (const char* path : {kGameDBPath, kUserDBPath, kServerDBPath}) {
        if (!CheckDatabaseFile(path, reason)) {
            return fail(reason);
        }
    }
    if (::access(kUserDBPath, W_OK) != 0 || ::access(DirectoryOf(kUserDBPath).c_str(), W_OK) != 0) {
        return fail(std::string("the save ") + kUserDBPath + " cannot be written (" + std::strerror(errno) + ")");
    }
    if (!GetGameDB()->Open(kGameDBPath, cSQL::kReadOnly)) {
        return fail(std::string(kGameDBPath) + " does not open: " + GetGameDB()->LastError());
    }
    cSQLite* user = GetUserDB();
    if (!user->Open(kUserDBPath, cSQL::kReadWrite) || !user->UseWriteAheadLog()) {
        return fail(std::string("the save ") + kUserDBPath + " does not open: " + user->LastError());
    }
    if (!AttachServerDB()) {
        return fail(std::string(kServerDBPath) + " does not open: " + user->LastError());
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
