#pragma once

#include <string_view>

namespace Lumra {

// The one place where database failures reach the log: what failed with
// SQLite's error, and the statement text (never its bound values) or the file.
void LogSQLFailure(std::string_view error, std::string_view statement);

} // namespace Lumra
