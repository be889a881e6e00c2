#pragma once

#include <string>

namespace Lumra {

inline constexpr char kUserDBFile[] = "DB/user.db";
inline constexpr char kUserDBTemplateFile[] = "DB/user.init.db";

// Makes sure the user database exists: an existing file (even an empty one)
// is kept; otherwise the template, unless cut short (or, listed, not the
// shipped one), is copied to a temporary file, every read,
// write and close checked, and renamed into place. A failed copy leaves no
// user database and no temporary file behind; `full`, when given, says
// whether it failed for want of room on the disk.
bool EnsureUserDatabase(const std::string& userPath, const std::string& templatePath, bool* full = nullptr);
// The same with "DB/user.db" and "DB/user.init.db" (relative to the game directory).
bool EnsureUserDatabase(bool* full = nullptr);

// Whether a file is an SQLite database that can be opened as such: not empty,
// with the database header. False with a reason naming the file ("DB/user.db
// is empty"); SQLite would take an empty file for a new, empty database and
// write into it.
bool CheckDatabaseFile(const std::string& path, std::string& why);
// Whether a database file holds every page its header counts; false with a
// reason naming the file for one cut short. Files that are no database pass
// (CheckDatabaseFile judges those).
bool CheckDatabaseLength(const std::string& path, std::string& why);
// Whether SQLite's own check (quick_check) finds a database whole inside;
// false with a reason naming the file ("DB/user.db is damaged inside (...);
// it is left as it is"). Reads it only.
bool CheckDatabaseInside(const std::string& path, std::string& why);
// The save before it is opened: "DB/user.db" when it is there, else the
// template it would be made from (which is also measured: a template cut
// short is never copied), each also checked inside. False, with the reason,
// for a damaged one.
bool CheckUserDatabaseFiles(const std::string& userPath, const std::string& templatePath, std::string& why);
bool CheckUserDatabaseFiles(std::string& why);

} // namespace Lumra
