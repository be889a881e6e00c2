#include "framework/GameDatabases.h"

#include "framework/SingleTone.h"

namespace Lumra {

namespace {
// Distinct types so each connection is its own singleton.
class cGameDBConnection : public cSQLite {};
class cUserDBConnection : public cSQLite {};
} // namespace

cSQLite* GetGameDB()
{
    return cSingleTone<cGameDBConnection>::GetInstance();
}

cSQLite* GetUserDB()
{
    return cSingleTone<cUserDBConnection>::GetInstance();
}

} // namespace Lumra
