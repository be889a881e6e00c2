/*
 * Finds the route for a request id: which reply id it has, which flags apply and which handler
 * runs. The routes stand in one constant table, where handlers of different signatures are brought
 * to a single pointer type at compile time. The first lookup builds an index of pointers into that
 * table; each lookup is then a range check and one array read. An id outside the range, or inside
 * it without a route, gives null, so a caller must test the result before using it.
 */
#include "server/session/RequestTable.h"

#include "gamedata/PacketIds.h"
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/messages/ArenaMessages.h"
#include "gamedata/messages/CareMessages.h"
#include "gamedata/messages/CultivationMessages.h"
#include "gamedata/messages/DeckMessages.h"
#include "gamedata/messages/ExchangeMessages.h"
#include "gamedata/messages/FriendMessages.h"
#include "gamedata/messages/HabitatMessages.h"
#include "gamedata/messages/HospitalMessages.h"
#include "gamedata/messages/InjectionMessages.h"
#include "gamedata/messages/ItemMakingMessages.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "gamedata/messages/JewelMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "gamedata/messages/LooksMessages.h"
#include "gamedata/messages/MailMessages.h"
#include "gamedata/messages/MatingMessages.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "gamedata/messages/OutingMessages.h"
#include "gamedata/messages/SaleBoardMessages.h"
#include "gamedata/messages/ServiceMessages.h"
#include "gamedata/messages/ShopMessages.h"

#include <array>
#include <type_traits>

namespace Lumra {

namespace {

using S = cBrisaleSession;

// The braces fill RequestRoute in the order of its fields, so a change to that order must be
// followed here and in the entries of the table written without this function.
constexpr RequestRoute Route(std::uint16_t id, std::uint16_t reply, std::uint8_t flags, const char16_t* name,
                             S::Handler handler)
{
    return {id, reply, flags, name, handler};
}

// The body a handler takes read.
template <class> struct HandlerBody;
// Takes the body type out of a handler's signature: for AdoptionEggReq it is Msg::AdoptionEggReq.
// It matches only non-const members that return bool and take the packet and the body by
// reference. The general template has no definition, so a handler of another shape stops the build
// instead of being called wrongly.
template <class Body> struct HandlerBody<bool (S::*)(cStdPacket&, Body&)> {
    using Type = Body;
};

// A handler as its route calls it; one that takes its request's body has the
// body read for it first.
template <auto Handle> constexpr S::Handler Bind()
{
    // Handlers that take the packet alone, such as GetReportListReq, are used as they are. The
    // test must be `if constexpr`: the other branch is dropped for them, and it would not compile
    // because they have no body type.
    if constexpr (std::is_same_v<decltype(Handle), S::Handler>) {
        return Handle;
    } else {
        // The handler is a template argument, so each one gets its own instance of ReadThen, and
        // the table needs nothing beyond an ordinary handler pointer.
        return &S::ReadThen<typename HandlerBody<decltype(Handle)>::Type, Handle>;
    }
}

// A request answered by its own reply, named after its handler.
#define WYRM_ROUTE(name, flags)                                                                                        \
    Route(kPacket##name##Req, kPacket##name##Ans, flags, u"" #name "Req", Bind<&S::name##Req>())
// The event requests share one handler and answer through the event stream.
#define WYRM_EVENT_ROUTE(name) Route(kPacket##name##Req, 0, kRouteDropWithoutUser, u"EventRequest", &S::EventRequest)

// Requests in id order. A route without a handler is answered as a failure.
constexpr RequestRoute kRoutes[] = {
    WYRM_ROUTE(UserJoin, kRouteWithoutUser),
    WYRM_ROUTE(CreatePCSlot, 0),
    WYRM_ROUTE(CheckUserInfo, kRouteWithoutUser),
    WYRM_ROUTE(GetUserPCSlotInfo, kRouteWithoutUser),
    WYRM_ROUTE(GetPlayerInfo, 0),
    WYRM_ROUTE(GetPlayerDragonList, 0),
    WYRM_ROUTE(SelDeckID, 0),
    WYRM_ROUTE(BuyItemAccept, 0),
    WYRM_ROUTE(SellItemAccept, 0),
    WYRM_ROUTE(EnhanceItem, 0),
    WYRM_ROUTE(RequestItemMaking, 0),
    WYRM_ROUTE(RequestItemOrder, 0),
    WYRM_ROUTE(RequestItemReceive, 0),
    WYRM_ROUTE(SetHospitalization, 0),
    WYRM_ROUTE(LeaveHospital, 0),
    WYRM_ROUTE(SetGather, 0),
    WYRM_ROUTE(GatheringComplete, 0),
    WYRM_ROUTE(SetFreeActivities, 0),
    WYRM_ROUTE(FreeActivitiesingComplete, 0),
    WYRM_ROUTE(GetBattleCmd, 0),
    WYRM_EVENT_ROUTE(EventSetEvent),
    WYRM_EVENT_ROUTE(EventTalk),
    WYRM_EVENT_ROUTE(EventBreak),
    WYRM_EVENT_ROUTE(EventJumpAndBreak),
    WYRM_EVENT_ROUTE(EventCompleat),
    WYRM_EVENT_ROUTE(EventOpen),
    WYRM_EVENT_ROUTE(EventReward),
    WYRM_EVENT_ROUTE(EventTextPopup),
    WYRM_EVENT_ROUTE(EventYesNoPopup),
    WYRM_EVENT_ROUTE(EventAdventureModeOpen),
    WYRM_EVENT_ROUTE(EventCharExp),
    WYRM_EVENT_ROUTE(EventMoney),
    WYRM_EVENT_ROUTE(EventCheckAction),
    WYRM_ROUTE(GetEventList, 0),
    {kPacketEventStartReq, 0, 0, u"EventStartReq", &S::EventStartReq},
    WYRM_ROUTE(CheckPlayerState, 0),
    WYRM_ROUTE(SetAssistantCostume, 0),
    WYRM_ROUTE(DyeCostume, 0),
    WYRM_ROUTE(DyeHair, 0),
    WYRM_ROUTE(ChangingHairstyle, 0),
    WYRM_ROUTE(ReadAdventureStageList, 0),
    WYRM_ROUTE(SelectAdventureStage, 0),
    WYRM_ROUTE(StartAdventureStageStep, 0),
    WYRM_ROUTE(OpenAdventureStageItemBox, 0),
    WYRM_ROUTE(GiveUpAdventureStage, 0),
    WYRM_ROUTE(RestartAdventureStage, 0),
    WYRM_ROUTE(GetReportList, 0),
    WYRM_ROUTE(EquipJewel, 0),
    WYRM_ROUTE(ClearJewel, 0),
    WYRM_ROUTE(DragonVictual, 0),
    WYRM_ROUTE(DragonShower, 0),
    WYRM_ROUTE(UsingSkill, 0),
    WYRM_ROUTE(UsingItem, 0),
    WYRM_ROUTE(UsingItemForFriend, 0),
    WYRM_ROUTE(DragonHabitatToMove, 0),
    WYRM_ROUTE(DragonHabitatAddition, 0),
    WYRM_ROUTE(DragonHatching, 0),
    WYRM_ROUTE(DragonFarewell, 0),
    WYRM_ROUTE(GetMatchChar, 0),
    WYRM_ROUTE(RequestMatch, 0),
    WYRM_ROUTE(GetRanking, 0),
    WYRM_ROUTE(WriteItemExchange, 0),
    WYRM_ROUTE(LoadItemExchangeList, 0),
    WYRM_ROUTE(CancelItemExchange, 0),
    WYRM_ROUTE(BuyingItemExchange, 0),
    WYRM_ROUTE(LoadSaleBoardList, 0),
    WYRM_ROUTE(WriteSaleBoard, 0),
    WYRM_ROUTE(CancleSaleBoard, 0),
    WYRM_ROUTE(ModificationSaleBoard, 0),
    WYRM_ROUTE(SendMail, 0),
    WYRM_ROUTE(ReadMailBox, 0),
    WYRM_ROUTE(ReceiveMail, 0),
    WYRM_ROUTE(AdoptionEgg, 0),
    WYRM_ROUTE(BuyHabitat, 0),
    WYRM_ROUTE(CashPurchase, 0),
    WYRM_ROUTE(CashExchange, 0),
    WYRM_ROUTE(DrawALottery, 0),
    WYRM_ROUTE(CreatePet, 0),
    WYRM_ROUTE(SetDeck, 0),
    WYRM_ROUTE(GetCultivation, 0),
    WYRM_ROUTE(UpgradeCultivationSystem, 0),
    WYRM_ROUTE(GetFriendList, 0),
    WYRM_ROUTE(FriendDelete, 0),
    WYRM_ROUTE(FriendRequestApprove, 0),
    WYRM_ROUTE(FriendRequestReject, 0),
    WYRM_ROUTE(InviteAFriend, 0),
    WYRM_ROUTE(InviteAFriendCancel, 0),
    WYRM_ROUTE(FindFriend, 0),
    WYRM_ROUTE(WriteSelfIntroduction, 0),
    WYRM_ROUTE(StaminaRecovery, 0),
    WYRM_ROUTE(RenameOfPet, 0),
    WYRM_ROUTE(InventoryExpansion, 0),
    WYRM_ROUTE(DNAInjection, 0),
    WYRM_ROUTE(LoadLocalList, 0),
    WYRM_ROUTE(GetCompOfEveryDay, 0),
    WYRM_ROUTE(GetBookInfo, 0),
    WYRM_ROUTE(LoadUserList, kRouteWithoutUser),
    WYRM_ROUTE(GetPlayerPetList, 0),
    {kPacketEraseASlotReq, kPacketLoadUserListAns, kRouteWithoutUser, u"EraseASlotReq", Bind<&S::EraseASlotReq>()},
    {kPacketSetStateIDReq, 0, 0, u"SetStateIDReq", &S::SetStateIDReq},
};

#undef WYRM_ROUTE
#undef WYRM_EVENT_ROUTE

// Indexed by id minus the first request id.
struct RouteIndex {
    // Both ends of the range count, hence the + 1: ids 10 to 14 would need 5 entries. The braces
    // set the entries to null, which is what an id without a route keeps.
    std::array<const RequestRoute*, kLastRequestId - kFirstRequestId + 1> routes{};

    RouteIndex()
    {
        // Each route is placed by its id, so lookups do not depend on the order of the table. If
        // two routes had the same id, the later one would replace the earlier without notice.
        for (const RequestRoute& route : kRoutes) {
            // The id is not checked here: a route added to the table must lie between
            // kFirstRequestId and kLastRequestId, or this writes outside the array. The stored
            // addresses stay valid because the table lives as long as the program.
            routes[route.id - kFirstRequestId] = &route;
        }
    }
};

} // namespace

const RequestRoute* FindRequestRoute(std::uint16_t id)
{
    // Built on the first call and constant afterwards. The language makes this initialisation
    // happen once even when several threads arrive together, so lookups need no lock.
    static const RouteIndex index;
    // Has to come before the subtraction below, since an id under the first one would give a
    // negative difference and an index far outside the array.
    if (id < kFirstRequestId || id > kLastRequestId) {
        return nullptr;
    }
    // The id's distance from the first request id is its position, the same rule the constructor
    // used; the two must change together.
    return index.routes[id - kFirstRequestId];
}

} // namespace Lumra
