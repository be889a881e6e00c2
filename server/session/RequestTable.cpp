#include "server/session/RequestTable.h"

#include "gamedata/PacketIds.h"

#include <array>

namespace Lumra {

namespace {

using S = cBrisaleSession;

// Requests in id order. A route without a handler is answered as a failure.
constexpr RequestRoute kRoutes[] = {
    {kPacketUserJoinReq, kPacketUserJoinAns, kRouteWithoutUser, u"UserJoinReq", &S::UserJoinReq},
    {kPacketCreatePCSlotReq, kPacketCreatePCSlotAns, 0, u"CreatePCSlotReq", &S::CreatePCSlotReq},
    {kPacketCheckUserInfoReq, kPacketCheckUserInfoAns, kRouteWithoutUser, u"CheckUserInfoReq", &S::CheckUserInfoReq},
    {kPacketGetUserPCSlotInfoReq, kPacketGetUserPCSlotInfoAns, kRouteWithoutUser, u"GetUserPCSlotInfoReq",
     &S::GetUserPCSlotInfoReq},
    {kPacketGetPlayerInfoReq, kPacketGetPlayerInfoAns, 0, u"GetPlayerInfoReq", &S::GetPlayerInfoReq},
    {kPacketGetPlayerDragonListReq, kPacketGetPlayerDragonListAns, 0, u"GetPlayerDragonListReq",
     &S::GetPlayerDragonListReq},
    {kPacketSelDeckIDReq, kPacketSelDeckIDAns, 0, u"SelDeckIDReq", &S::SelDeckIDReq},
    {kPacketBuyItemAcceptReq, kPacketBuyItemAcceptAns, 0, u"BuyItemAcceptReq", &S::BuyItemAcceptReq},
    {kPacketSellItemAcceptReq, kPacketSellItemAcceptAns, 0, u"SellItemAcceptReq", &S::SellItemAcceptReq},
    {kPacketEnhanceItemReq, kPacketEnhanceItemAns, 0, u"EnhanceItemReq", &S::EnhanceItemReq},
    {kPacketRequestItemMakingReq, kPacketRequestItemMakingAns, 0, u"RequestItemMakingReq", &S::RequestItemMakingReq},
    {kPacketRequestItemOrderReq, kPacketRequestItemOrderAns, 0, u"RequestItemOrderReq", &S::RequestItemOrderReq},
    {kPacketRequestItemReceiveReq, kPacketRequestItemReceiveAns, 0, u"RequestItemReceiveReq",
     &S::RequestItemReceiveReq},
    {kPacketSetHospitalizationReq, kPacketSetHospitalizationAns, 0, u"SetHospitalizationReq",
     &S::SetHospitalizationReq},
    {kPacketLeaveHospitalReq, kPacketLeaveHospitalAns, 0, u"LeaveHospitalReq", &S::LeaveHospitalReq},
    {kPacketSetGatherReq, kPacketSetGatherAns, 0, u"SetGatherReq", &S::SetGatherReq},
    {kPacketGatheringCompleteReq, kPacketGatheringCompleteAns, 0, u"GatheringCompleteReq", &S::GatheringCompleteReq},
    {kPacketSetFreeActivitiesReq, kPacketSetFreeActivitiesAns, 0, u"SetFreeActivitiesReq", &S::SetFreeActivitiesReq},
    {kPacketFreeActivitiesingCompleteReq, kPacketFreeActivitiesingCompleteAns, 0, u"FreeActivitiesingCompleteReq",
     &S::FreeActivitiesingCompleteReq},
    {kPacketGetBattleCmdReq, kPacketGetBattleCmdAns, 0, u"GetBattleCmdReq", &S::GetBattleCmdReq},
    {kPacketEventSetEventReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventTalkReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventBreakReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventJumpAndBreakReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventCompleatReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventOpenReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventRewardReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventTextPopupReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventYesNoPopupReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventAdventureModeOpenReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventCharExpReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventMoneyReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketEventCheckActionReq, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {kPacketGetEventListReq, kPacketGetEventListAns, 0, u"GetEventListReq", &S::GetEventListReq},
    {kPacketEventStartReq, 0, 0, u"EventStartReq", &S::EventStartReq},
    {kPacketCheckPlayerStateReq, kPacketCheckPlayerStateAns, 0, u"CheckPlayerStateReq", &S::CheckPlayerStateReq},
    {kPacketSetAssistantCostumeReq, kPacketSetAssistantCostumeAns, 0, u"SetAssistantCostumeReq",
     &S::SetAssistantCostumeReq},
    {kPacketDyeCostumeReq, kPacketDyeCostumeAns, 0, u"DyeCostumeReq", &S::DyeCostumeReq},
    {kPacketDyeHairReq, kPacketDyeHairAns, 0, u"DyeHairReq", &S::DyeHairReq},
    {kPacketChangingHairstyleReq, kPacketChangingHairstyleAns, 0, u"ChangingHairstyleReq", &S::ChangingHairstyleReq},
    {kPacketReadAdventureStageListReq, kPacketReadAdventureStageListAns, 0, u"ReadAdventureStageListReq",
     &S::ReadAdventureStageListReq},
    {kPacketSelectAdventureStageReq, kPacketSelectAdventureStageAns, 0, u"SelectAdventureStageReq",
     &S::SelectAdventureStageReq},
    {kPacketStartAdventureStageStepReq, kPacketStartAdventureStageStepAns, 0, u"StartAdventureStageStepReq",
     &S::StartAdventureStageStepReq},
    {kPacketOpenAdventureStageItemBoxReq, kPacketOpenAdventureStageItemBoxAns, 0, u"OpenAdventureStageItemBoxReq",
     &S::OpenAdventureStageItemBoxReq},
    {kPacketGiveUpAdventureStageReq, kPacketGiveUpAdventureStageAns, 0, u"GiveUpAdventureStageReq",
     &S::GiveUpAdventureStageReq},
    {kPacketRestartAdventureStageReq, kPacketRestartAdventureStageAns, 0, u"RestartAdventureStageReq",
     &S::RestartAdventureStageReq},
    {kPacketGetReportListReq, kPacketGetReportListAns, 0, u"GetReportListReq", &S::GetReportListReq},
    {kPacketEquipJewelReq, kPacketEquipJewelAns, 0, u"EquipJewelReq", &S::EquipJewelReq},
    {kPacketClearJewelReq, kPacketClearJewelAns, 0, u"ClearJewelReq", &S::ClearJewelReq},
    {kPacketDragonVictualReq, kPacketDragonVictualAns, 0, u"DragonVictualReq", &S::DragonVictualReq},
    {kPacketDragonShowerReq, kPacketDragonShowerAns, 0, u"DragonShowerReq", &S::DragonShowerReq},
    {kPacketUsingSkillReq, kPacketUsingSkillAns, 0, u"UsingSkillReq", &S::UsingSkillReq},
    {kPacketUsingItemReq, kPacketUsingItemAns, 0, u"UsingItemReq", &S::UsingItemReq},
    {kPacketUsingItemForFriendReq, kPacketUsingItemForFriendAns, 0, u"UsingItemForFriendReq",
     &S::UsingItemForFriendReq},
    {kPacketDragonHabitatToMoveReq, kPacketDragonHabitatToMoveAns, 0, u"DragonHabitatToMoveReq",
     &S::DragonHabitatToMoveReq},
    {kPacketDragonHabitatAdditionReq, kPacketDragonHabitatAdditionAns, 0, u"DragonHabitatAdditionReq",
     &S::DragonHabitatAdditionReq},
    {kPacketDragonHatchingReq, kPacketDragonHatchingAns, 0, u"DragonHatchingReq", &S::DragonHatchingReq},
    {kPacketDragonFarewellReq, kPacketDragonFarewellAns, 0, u"DragonFarewellReq", &S::DragonFarewellReq},
    {kPacketGetMatchCharReq, kPacketGetMatchCharAns, 0, u"GetMatchCharReq", &S::GetMatchCharReq},
    {kPacketRequestMatchReq, kPacketRequestMatchAns, 0, u"RequestMatchReq", &S::RequestMatchReq},
    {kPacketGetRankingReq, kPacketGetRankingAns, 0, u"GetRankingReq", &S::GetRankingReq},
    {kPacketWriteItemExchangeReq, kPacketWriteItemExchangeAns, 0, u"WriteItemExchangeReq", &S::WriteItemExchangeReq},
    {kPacketLoadItemExchangeListReq, kPacketLoadItemExchangeListAns, 0, u"LoadItemExchangeListReq",
     &S::LoadItemExchangeListReq},
    {kPacketCancelItemExchangeReq, kPacketCancelItemExchangeAns, 0, u"CancelItemExchangeReq",
     &S::CancelItemExchangeReq},
    {kPacketBuyingItemExchangeReq, kPacketBuyingItemExchangeAns, 0, u"BuyingItemExchangeReq",
     &S::BuyingItemExchangeReq},
    {kPacketLoadSaleBoardListReq, kPacketLoadSaleBoardListAns, 0, u"LoadSaleBoardListReq", &S::LoadSaleBoardListReq},
    {kPacketWriteSaleBoardReq, kPacketWriteSaleBoardAns, 0, u"WriteSaleBoardReq", &S::WriteSaleBoardReq},
    {kPacketCancleSaleBoardReq, kPacketCancleSaleBoardAns, 0, u"CancleSaleBoardReq", &S::CancleSaleBoardReq},
    {kPacketModificationSaleBoardReq, kPacketModificationSaleBoardAns, 0, u"ModificationSaleBoardReq",
     &S::ModificationSaleBoardReq},
    {kPacketSendMailReq, kPacketSendMailAns, 0, u"SendMailReq", &S::SendMailReq},
    {kPacketReadMailBoxReq, kPacketReadMailBoxAns, 0, u"ReadMailBoxReq", &S::ReadMailBoxReq},
    {kPacketReceiveMailReq, kPacketReceiveMailAns, 0, u"ReceiveMailReq", &S::ReceiveMailReq},
    {kPacketAdoptionEggReq, kPacketAdoptionEggAns, 0, u"AdoptionEggReq", &S::AdoptionEggReq},
    {kPacketBuyHabitatReq, kPacketBuyHabitatAns, 0, u"BuyHabitatReq", &S::BuyHabitatReq},
    {kPacketCashPurchaseReq, kPacketCashPurchaseAns, 0, u"CashPurchaseReq", &S::CashPurchaseReq},
    {kPacketCashExchangeReq, kPacketCashExchangeAns, 0, u"CashExchangeReq", &S::CashExchangeReq},
    {kPacketDrawALotteryReq, kPacketDrawALotteryAns, 0, u"DrawALotteryReq", &S::DrawALotteryReq},
    {kPacketCreatePetReq, kPacketCreatePetAns, 0, u"CreatePetReq", &S::CreatePetReq},
    {kPacketSetDeckReq, kPacketSetDeckAns, 0, u"SetDeckReq", &S::SetDeckReq},
    {kPacketGetCultivationReq, kPacketGetCultivationAns, 0, u"GetCultivationReq", &S::GetCultivationReq},
    {kPacketUpgradeCultivationSystemReq, kPacketUpgradeCultivationSystemAns, 0, u"UpgradeCultivationSystemReq",
     &S::UpgradeCultivationSystemReq},
    {kPacketGetFriendListReq, kPacketGetFriendListAns, 0, u"GetFriendListReq", &S::GetFriendListReq},
    {kPacketFriendDeleteReq, kPacketFriendDeleteAns, 0, u"FriendDeleteReq", &S::FriendDeleteReq},
    {kPacketFriendRequestApproveReq, kPacketFriendRequestApproveAns, 0, u"FriendRequestApproveReq",
     &S::FriendRequestApproveReq},
    {kPacketFriendRequestRejectReq, kPacketFriendRequestRejectAns, 0, u"FriendRequestRejectReq",
     &S::FriendRequestRejectReq},
    {kPacketInviteAFriendReq, kPacketInviteAFriendAns, 0, u"InviteAFriendReq", &S::InviteAFriendReq},
    {kPacketInviteAFriendCancelReq, kPacketInviteAFriendCancelAns, 0, u"InviteAFriendCancelReq",
     &S::InviteAFriendCancelReq},
    {kPacketFindFriendReq, kPacketFindFriendAns, 0, u"FindFriendReq", &S::FindFriendReq},
    {kPacketWriteSelfIntroductionReq, kPacketWriteSelfIntroductionAns, 0, u"WriteSelfIntroductionReq",
     &S::WriteSelfIntroductionReq},
    {kPacketStaminaRecoveryReq, kPacketStaminaRecoveryAns, 0, u"StaminaRecoveryReq", &S::StaminaRecoveryReq},
    {kPacketRenameOfPetReq, kPacketRenameOfPetAns, 0, u"RenameOfPetReq", &S::RenameOfPetReq},
    {kPacketInventoryExpansionReq, kPacketInventoryExpansionAns, 0, u"InventoryExpansionReq",
     &S::InventoryExpansionReq},
    {kPacketDNAInjectionReq, kPacketDNAInjectionAns, 0, u"DNAInjectionReq", &S::DNAInjectionReq},
    {kPacketLoadLocalListReq, kPacketLoadLocalListAns, 0, u"LoadLocalListReq", &S::LoadLocalListReq},
    {kPacketGetCompOfEveryDayReq, kPacketGetCompOfEveryDayAns, 0, u"GetCompOfEveryDayReq", &S::GetCompOfEveryDayReq},
    {kPacketGetBookInfoReq, kPacketGetBookInfoAns, 0, u"GetBookInfoReq", &S::GetBookInfoReq},
    {kPacketLoadUserListReq, kPacketLoadUserListAns, kRouteWithoutUser, u"LoadUserListReq", &S::LoadUserListReq},
    {kPacketGetPlayerPetListReq, kPacketGetPlayerPetListAns, 0, u"GetPlayerPetListReq", &S::GetPlayerPetListReq},
    {kPacketEraseASlotReq, kPacketLoadUserListAns, kRouteWithoutUser, u"EraseASlotReq", &S::EraseASlotReq},
    {kPacketSetStateIDReq, 0, 0, u"SetStateIDReq", &S::SetStateIDReq},
};

// Indexed by id minus the first request id.
struct RouteIndex {
    std::array<const RequestRoute*, kLastRequestId - kFirstRequestId + 1> routes{};

    RouteIndex()
    {
        for (const RequestRoute& route : kRoutes) {
            routes[route.id - kFirstRequestId] = &route;
        }
    }
};

} // namespace

const RequestRoute* FindRequestRoute(std::uint16_t id)
{
    static const RouteIndex index;
    if (id < kFirstRequestId || id > kLastRequestId) {
        return nullptr;
    }
    return index.routes[id - kFirstRequestId];
}

} // namespace Lumra
