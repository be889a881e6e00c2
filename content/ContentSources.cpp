/*
 * Builds SQLite databases from SQL text kept in the content directory. A schema name becomes one
 * or two file paths, each file is read whole, and its text runs on a connection opened and closed
 * for that file alone. Nothing but the database file carries over between files, so temporary
 * tables and open transactions do not.
 */
#include "content/ContentSources.h"

#include "framework/FileUtil.h"

#include <sqlite3.h>

#include <memory>

namespace Lumra::ContentSources {

std::string Directory()
{
    return WYRM_CONTENT_DIR;
}

std::string SchemaFile(std::string_view name)
{
    return Directory() + "/schema/" + std::string(name) + ".sql";
}

std::string DataFile(std::string_view relative)
{
    return Directory() + "/data/" + std::string(relative);
}

bool ExecuteSql(const std::string& dbPath, std::string_view sql, std::string* error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (error) {
            *error = dbPath + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
        }
        // SQLite usually hands back a handle even when opening fails, so it must be closed here,
        // after its message is copied; closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    // A string_view need not end in a null character, which sqlite3_exec requires.
    const std::string text(sql);
    char* message = nullptr;
    // Statements that ran before a failing one stay applied unless the SQL opened a transaction
    // itself.
    const bool ok = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok && error) {
        *error = message ? message : "SQL failed";
    }
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

bool ExecuteSqlFiles(const std::string& dbPath, const std::vector<std::string>& files, std::string* error)
{
    for (const std::string& file : files) {
        std::unique_ptr<char[]> buffer;
        std::size_t length = 0;
        if (!LoadFileToMemory(file, buffer, &length)) {
            if (error) {
                *error = file + ": cannot read";
            }
            return false;
        }
        std::string message;
        if (!ExecuteSql(dbPath, std::string_view(buffer.get(), length), &message)) {
            if (error) {
                *error = file + ": " + message;
            }
            return false;
        }
    }
    return true;
}

bool CreateFromSchema(const std::string& dbPath, std::string_view schema, std::string* error)
{
    // The two static files share the tables they define alike.
    if (schema == "brisale" || schema == "server") {
        return ExecuteSqlFiles(dbPath, {SchemaFile("static_shared"), SchemaFile(schema)}, error);
    }
    // An unknown name fails when its file is read, before any database is opened or created.
    return ExecuteSqlFiles(dbPath, {SchemaFile(schema)}, error);
}

} // namespace Lumra::ContentSources
