#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Lumra::ContentSources {

// Absolute paths of the content sources, so tests build their fixture
// databases from the same schema (and, where they want it, data) as the game.
std::string Directory();                         // .../content
std::string SchemaFile(std::string_view name);   // "brisale", "server" or "user" -> .../schema/<name>.sql
std::string DataFile(std::string_view relative); // e.g. "version.sql", "game/items.sql"

// Runs SQL texts / files, in order, on the database file at `dbPath`
// (created when missing). False with a message in `error` at the first
// statement that fails.
bool ExecuteSql(const std::string& dbPath, std::string_view sql, std::string* error = nullptr);
bool ExecuteSqlFiles(const std::string& dbPath, const std::vector<std::string>& files, std::string* error = nullptr);

// An empty database of one schema: "brisale", "server" or "user".
bool CreateFromSchema(const std::string& dbPath, std::string_view schema, std::string* error = nullptr);

} // namespace Lumra::ContentSources
