#include "server/user/BrisaleUser.h"

#include "server/db/DBAccess.h"
#include "server/user/UserFail.h"

namespace Lumra {

bool cBrisaleUser::GetDragonIdx(std::uint32_t dragonId, int& index)
{
    return cCommonUserData::GetDragonIdx(dragonId, index);
}

} // namespace Lumra
