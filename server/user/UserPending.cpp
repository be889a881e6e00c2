#include "server/user/BrisaleUser.h"
#include "gamedata/MailRecords.h"

namespace Lumra {

bool cBrisaleUser::SaveGold(std::int32_t)
{
    return false;
}

bool cBrisaleUser::SpentGold(std::int32_t)
{
    return false;
}

bool cBrisaleUser::SaveCash(std::int32_t)
{
    return false;
}

bool cBrisaleUser::SpentCash(std::int32_t)
{
    return false;
}

bool cBrisaleUser::SaveToken(std::int32_t)
{
    return false;
}

bool cBrisaleUser::SpentToken(std::int32_t)
{
    return false;
}

bool cBrisaleUser::GetItemCnt(std::uint32_t, std::uint32_t, std::uint32_t, std::uint16_t&)
{
    return false;
}

bool cBrisaleUser::GetInventoryItemID(std::uint32_t, std::uint32_t, std::uint32_t&) const
{
    return false;
}

bool cBrisaleUser::PushItem(const InvenSlot&)
{
    return false;
}

bool cBrisaleUser::PopItem(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::vector<std::uint64_t>*)
{
    return false;
}

bool cBrisaleUser::PopItem(std::uint32_t, std::uint32_t)
{
    return false;
}

bool cBrisaleUser::SetItemLevel(std::uint32_t, std::uint32_t, std::uint32_t)
{
    return false;
}

bool cBrisaleUser::ReceiveMail(const MailInfo&)
{
    return false;
}

bool cBrisaleUser::EquipJewel(const InvenSlot&, const InvenSlot&, std::int8_t)
{
    return false;
}

bool cBrisaleUser::ClearJewel(const InvenSlot&, std::uint32_t, std::int8_t)
{
    return false;
}

bool cBrisaleUser::UpdateJewelInfo(bool, bool)
{
    return false;
}

bool cBrisaleUser::UpdateStamina()
{
    return false;
}

bool cBrisaleUser::UseStamina(std::int16_t)
{
    return false;
}

bool cBrisaleUser::AddStamina(std::int16_t)
{
    return false;
}

bool cBrisaleUser::StaminaRecovery()
{
    return false;
}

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

bool cBrisaleUser::FindItemMakingState(std::uint32_t, std::uint32_t, int&) const
{
    return false;
}

bool cBrisaleUser::DeleteItemMakingProgress(int)
{
    return false;
}

bool cBrisaleUser::UpdateRequestItem()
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

bool cBrisaleUser::GetGatherState(int, GatherState&)
{
    return false;
}

bool cBrisaleUser::EraseGatherState(std::uint8_t, std::uint32_t)
{
    return false;
}

bool cBrisaleUser::FindGatherState(std::uint8_t, std::uint32_t) const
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

bool cBrisaleUser::GetFreeActivitiesState(int, FreeActivitiesState&)
{
    return false;
}

bool cBrisaleUser::EraseFreeActivitiesState(std::uint32_t)
{
    return false;
}

bool cBrisaleUser::FindFreeActivitiesState(std::uint32_t) const
{
    return false;
}

bool cBrisaleUser::GetFreeActivitiesStateTaskPeriod(std::uint32_t, std::uint16_t&) const
{
    return false;
}

bool cBrisaleUser::GetFreeActivitiesStateRegionID(std::uint32_t, std::uint16_t&) const
{
    return false;
}

bool cBrisaleUser::IsEnableDragonSkill(std::uint32_t)
{
    return false;
}

bool cBrisaleUser::SetDragonInfo(std::uint32_t, const DragonInfo&)
{
    return false;
}

bool cBrisaleUser::SetDragonInfo(const std::vector<DragonInfo>&)
{
    return false;
}

bool cBrisaleUser::GetDragonInfo(std::vector<DragonInfo>&)
{
    return false;
}

bool cBrisaleUser::GetDragonInfo(std::uint32_t, DragonInfo&)
{
    return false;
}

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

bool cBrisaleUser::DragonVictual(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, DragonInfo&)
{
    return false;
}

bool cBrisaleUser::DragonShower(std::uint32_t, DragonInfo&)
{
    return false;
}

bool cBrisaleUser::ApplyStatInEquipItem(AssistantStatus&)
{
    return false;
}

bool cBrisaleUser::SetDragonMatingCount(std::uint32_t, std::int16_t)
{
    return false;
}

bool cBrisaleUser::SubDragonMatingCount(std::uint32_t, std::uint8_t&)
{
    return false;
}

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
