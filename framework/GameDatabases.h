#pragma once

#include "framework/SQLite.h"

namespace Lumra {

// The two connections of the process, made (not opened) on first use and
// closed at process exit: the static game database "DB/brisale.db" and the
// user database "DB/user.db" with "DB/server.db" attached as "servrd".
cSQLite* GetGameDB();
cSQLite* GetUserDB();

} // namespace Lumra
