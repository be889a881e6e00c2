// Operations of the user not built yet: each answers false (fails safely).
#include "server/user/BrisaleUser.h"
#include "gamedata/MailRecords.h"

namespace Lumra {

bool cBrisaleUser::SetAssistantHospitalization()
{
    return false;
}

bool cBrisaleUser::SetAssistantLeaveTheHospital()
{
    return false;
}

bool cBrisaleUser::SetDragonHospitalization(std::uint32_t)
{
    return false;
}

bool cBrisaleUser::SetDragonLeaveTheHospital(std::uint32_t)
{
    return false;
}

bool cBrisaleUser::AddItemMakingList(std::uint32_t, std::uint32_t)
{
    return false;
}

bool cBrisaleUser::SetRequestItem(std::uint32_t, const MakingItemInfo&, std::int32_t, std::uint32_t*)
{
    return false;
}

bool cBrisaleUser::SetGather(std::uint8_t, std::uint32_t, std::uint16_t, std::uint16_t)
{
    return false;
}

bool cBrisaleUser::UpdateGather()
{
    return false;
}

bool cBrisaleUser::SetFreeActivities(std::uint32_t, std::uint16_t, std::uint16_t)
{
    return false;
}

bool cBrisaleUser::UpdateFreeActivities()
{
    return false;
}

} // namespace Lumra
