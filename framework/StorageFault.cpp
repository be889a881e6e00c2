/*
 * Latches one disk fault for the whole process in a main-thread singleton: noting turns an SQLite
 * code into a fault, and taking it clears the slot for the next.
 */
#include "framework/StorageFault.h"

#include "framework/Root.h"
#include "framework/SingleTone.h"

#include <sqlite3.h>

namespace Lumra {

namespace {

class cStorageFaultRecord : public cRoot {
public:
    eStorageFault fault = eStorageFault::None;
};

eStorageFault& Fault()
{
    return cSingleTone<cStorageFaultRecord>::GetInstance()->fault;
}

} // namespace

void NoteStorageFault(int sqliteCode, bool writing)
{
    if (Fault() != eStorageFault::None) {
        return;
    }
    // Extended codes carry the primary code in the low byte: 778 (a failed write) gives 10,
    // SQLITE_IOERR.
    switch (sqliteCode & 0xff) {
    case SQLITE_FULL:
        Fault() = eStorageFault::DiskFull;
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        Fault() = eStorageFault::NotWritable;
        break;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // A read of the static data failing is no reason to blame the save.
        if (writing) {
            Fault() = eStorageFault::NotWritable;
        }
        break;
    default:
        break;
    }
}

eStorageFault TakeStorageFault()
{
    const eStorageFault fault = Fault();
    Fault() = eStorageFault::None;
    return fault;
}

} // namespace Lumra
