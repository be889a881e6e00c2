#pragma once

#include <string>

namespace Lumra {

inline constexpr char kUserDBFile[] = "DB/user.db";
inline constexpr char kUserDBTemplateFile[] = "DB/user.init.db";

// Makes sure the user database exists: an existing file (even an empty one)
// is kept; otherwise the template is copied to a temporary file, every read,
// write and close checked, and renamed into place. A failed copy leaves no
// user database and no temporary file behind.
bool EnsureUserDatabase(const std::string& userPath, const std::string& templatePath);
// The same with "DB/user.db" and "DB/user.init.db" (relative to the game directory).
bool EnsureUserDatabase();

} // namespace Lumra
