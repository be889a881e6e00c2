#include "server/session/RequestTable.h"

#include <array>

namespace Lumra {

namespace {

using S = cBrisaleSession;

// Requests in id order. A route without a handler is answered as a failure.
constexpr RequestRoute kRoutes[] = {
    {2, 3, kRouteWithoutUser, u"UserJoinReq", &S::UserJoinReq},
    {4, 5, 0, u"CreatePCSlotReq", &S::CreatePCSlotReq},
    {6, 7, kRouteWithoutUser, u"CheckUserInfoReq", &S::CheckUserInfoReq},
    {8, 9, kRouteWithoutUser, u"GetUserPCSlotInfoReq", &S::GetUserPCSlotInfoReq},
    {10, 11, 0, u"GetPlayerInfoReq", &S::GetPlayerInfoReq},
    {12, 13, 0, u"GetPlayerDragonListReq", &S::GetPlayerDragonListReq},
    {16, 17, 0, u"SelDeckIDReq", &S::SelDeckIDReq},
    {18, 19, 0, u"BuyItemAcceptReq", nullptr},
    {20, 21, 0, u"SellItemAcceptReq", nullptr},
    {22, 23, 0, u"EnhanceItemReq", nullptr},
    {24, 25, 0, u"RequestItemMakingReq", nullptr},
    {26, 27, 0, u"RequestItemOrderReq", nullptr},
    {28, 29, 0, u"RequestItemReceiveReq", nullptr},
    {30, 31, 0, u"SetHospitalizationReq", nullptr},
    {32, 33, 0, u"LeaveHospitalReq", nullptr},
    {34, 35, 0, u"SetGatherReq", nullptr},
    {36, 37, 0, u"GatheringCompleteReq", nullptr},
    {38, 39, 0, u"SetFreeActivitiesReq", nullptr},
    {40, 41, 0, u"FreeActivitiesingCompleteReq", nullptr},
    {42, 43, 0, u"GetBattleCmdReq", nullptr},
    {44, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {46, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {48, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {50, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {52, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {54, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {56, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {58, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {60, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {62, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {64, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {66, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {68, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest},
    {72, 73, 0, u"GetEventListReq", &S::GetEventListReq},
    {74, 0, 0, u"EventStartReq", &S::EventStartReq},
    {75, 76, 0, u"CheckPlayerStateReq", &S::CheckPlayerStateReq},
    {77, 78, 0, u"SetAssistantCostumeReq", nullptr},
    {79, 80, 0, u"DyeCostumeReq", nullptr},
    {81, 82, 0, u"DyeHairReq", nullptr},
    {83, 84, 0, u"ChangingHairstyleReq", nullptr},
    {85, 86, 0, u"ReadAdventureStageListReq", nullptr},
    {87, 88, 0, u"SelectAdventureStageReq", nullptr},
    {89, 90, 0, u"StartAdventureStageStepReq", nullptr},
    {91, 92, 0, u"OpenAdventureStageItemBoxReq", nullptr},
    {93, 94, 0, u"GiveUpAdventureStageReq", nullptr},
    {95, 96, 0, u"RestartAdventureStageReq", nullptr},
    {97, 98, 0, u"GetReportListReq", nullptr},
    {99, 100, 0, u"EquipJewelReq", nullptr},
    {101, 102, 0, u"ClearJewelReq", nullptr},
    {103, 104, 0, u"DragonVictualReq", nullptr},
    {105, 106, 0, u"DragonShowerReq", nullptr},
    {107, 108, 0, u"UsingSkillReq", nullptr},
    {109, 110, 0, u"UsingItemReq", nullptr},
    {111, 112, 0, u"UsingItemForFriendReq", nullptr},
    {113, 114, 0, u"DragonHabitatToMoveReq", nullptr},
    {115, 116, 0, u"DragonHabitatAdditionReq", nullptr},
    {117, 118, 0, u"DragonHatchingReq", nullptr},
    {119, 120, 0, u"DragonFarewellReq", nullptr},
    {121, 122, 0, u"GetMatchCharReq", nullptr},
    {123, 124, 0, u"RequestMatchReq", nullptr},
    {125, 126, 0, u"GetRankingReq", nullptr},
    {127, 128, 0, u"WriteItemExchangeReq", nullptr},
    {129, 130, 0, u"LoadItemExchangeListReq", nullptr},
    {131, 132, 0, u"CancelItemExchangeReq", nullptr},
    {133, 134, 0, u"BuyingItemExchangeReq", nullptr},
    {135, 136, 0, u"LoadSaleBoardListReq", nullptr},
    {137, 138, 0, u"WriteSaleBoardReq", nullptr},
    {139, 140, 0, u"CancleSaleBoardReq", nullptr},
    {141, 142, 0, u"ModificationSaleBoardReq", nullptr},
    {144, 145, 0, u"SendMailReq", nullptr},
    {146, 147, 0, u"ReadMailBoxReq", nullptr},
    {148, 149, 0, u"ReceiveMailReq", nullptr},
    {150, 151, 0, u"AdoptionEggReq", nullptr},
    {152, 153, 0, u"BuyHabitatReq", nullptr},
    {154, 155, 0, u"CashPurchaseReq", nullptr},
    {156, 157, 0, u"CashExchangeReq", nullptr},
    {158, 159, 0, u"DrawALotteryReq", nullptr},
    {160, 161, 0, u"CreatePetReq", nullptr},
    {162, 163, 0, u"SetDeckReq", &S::SetDeckReq},
    {164, 165, 0, u"GetCultivationReq", &S::GetCultivationReq},
    {166, 167, 0, u"UpgradeCultivationSystemReq", &S::UpgradeCultivationSystemReq},
    {168, 169, 0, u"GetFriendListReq", nullptr},
    {170, 171, 0, u"FriendDeleteReq", nullptr},
    {172, 173, 0, u"FriendRequestApproveReq", nullptr},
    {174, 175, 0, u"FriendRequestRejectReq", nullptr},
    {176, 177, 0, u"InviteAFriendReq", nullptr},
    {178, 179, 0, u"InviteAFriendCancelReq", nullptr},
    {180, 181, 0, u"FindFriendReq", nullptr},
    {182, 183, 0, u"WriteSelfIntroductionReq", nullptr},
    {184, 185, 0, u"StaminaRecoveryReq", nullptr},
    {186, 187, 0, u"RenameOfPetReq", nullptr},
    {188, 189, 0, u"InventoryExpansionReq", nullptr},
    {190, 191, 0, u"DNAInjectionReq", nullptr},
    {192, 193, 0, u"LoadLocalListReq", &S::LoadLocalListReq},
    {194, 195, 0, u"GetCompOfEveryDayReq", &S::GetCompOfEveryDayReq},
    {196, 197, 0, u"GetBookInfoReq", &S::GetBookInfoReq},
    {198, 199, kRouteWithoutUser, u"LoadUserListReq", &S::LoadUserListReq},
    {200, 201, 0, u"GetPlayerPetListReq", &S::GetPlayerPetListReq},
    {202, 199, kRouteWithoutUser, u"EraseASlotReq", &S::EraseASlotReq},
    {206, 0, 0, u"SetStateIDReq", &S::SetStateIDReq},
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
