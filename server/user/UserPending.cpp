// Operations of the user not built yet: each answers false (fails safely).
#include "server/user/BrisaleUser.h"
#include "gamedata/MailRecords.h"

namespace Lumra {

bool cBrisaleUser::IsEnableDragonSkill(std::uint32_t)
{
    return false;
}

// The record passed in is neither stored nor checked, so a caller must not show it as saved.
bool cBrisaleUser::SetDragonInfo(std::uint32_t, const DragonInfo&)
{
    return false;
}

bool cBrisaleUser::SetDragonInfo(const std::vector<DragonInfo>&)
{
    return false;
}

// The vector is neither cleared nor filled. A caller has to test the result, or it may take old
// content for the current list.
bool cBrisaleUser::GetDragonInfo(std::vector<DragonInfo>&)
{
    return false;
}

bool cBrisaleUser::GetDragonInfo(std::uint32_t, DragonInfo&)
{
    return false;
}

// The output value keeps whatever the caller put there; it must not be read as a health of zero
// after a false answer.
bool cBrisaleUser::GetDragonHealth(std::uint32_t, std::uint32_t&)
{
    return false;
}

bool cBrisaleUser::GetDragonNurturingElements(std::uint32_t, NurturingElements&)
{
    return false;
}

bool cBrisaleUser::GetDragonSkill(std::uint32_t, std::uint32_t, DragonSkill&)
{
    return false;
}

bool cBrisaleUser::ResetDragonHabitat(std::uint32_t, std::uint32_t)
{
    return false;
}

// No item is consumed and the DragonInfo output is not written.
bool cBrisaleUser::DragonVictual(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, DragonInfo&)
{
    return false;
}

bool cBrisaleUser::DragonShower(std::uint32_t, DragonInfo&)
{
    return false;
}

bool cBrisaleUser::SetDragonMatingCount(std::uint32_t, std::int16_t)
{
    return false;
}

// The count is not lowered, and the output parameter does not receive a remaining number.
bool cBrisaleUser::SubDragonMatingCount(std::uint32_t, std::uint8_t&)
{
    return false;
}

// The DnaRecord is left as passed in, so it holds no offspring data after the call.
bool cBrisaleUser::DragonBreed(std::uint32_t, std::uint32_t, DnaRecord&, bool)
{
    return false;
}

bool cBrisaleUser::DyeCostume(std::uint32_t, std::uint32_t, std::uint32_t)
{
    return false;
}

bool cBrisaleUser::DyeHair(std::uint32_t, std::uint16_t, std::uint32_t)
{
    return false;
}

bool cBrisaleUser::ChangingHairstyle(std::uint32_t, std::uint16_t)
{
    return false;
}

bool cBrisaleUser::UpdateUserDeckInfo(const std::vector<DeckSlot>&)
{
    return false;
}

bool cBrisaleUser::SetSelDeckID(std::uint16_t)
{
    return false;
}

bool cBrisaleUser::InventoryExpansion()
{
    return false;
}

bool cBrisaleUser::UpdateFriendTime(std::uint32_t, std::uint16_t, std::uint16_t)
{
    return false;
}

bool cBrisaleUser::SetCureForDeckPets()
{
    return false;
}

} // namespace Lumra
