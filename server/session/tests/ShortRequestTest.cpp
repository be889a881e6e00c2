// Every request cut one byte short of its body is refused as an invalid value
// (or, without a reply of its own, with the error notice) and changes nothing:
// no row of the user database and nothing of the character in memory. A
// missing field never reads as 0.
#include "gamedata/PacketIds.h"
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/messages/ArenaMessages.h"
#include "gamedata/messages/BattleMessages.h"
#include "gamedata/messages/CareMessages.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/CultivationMessages.h"
#include "gamedata/messages/DeckMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/EventMessages.h"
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
#include "gamedata/messages/WorldMessages.h"
#include "server/session/RequestTable.h"
#include "server/testkit/RequestTestKit.h"

#include <map>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// The whole body of every request, as its message writes it.
template <typename... M> std::map<std::uint16_t, std::vector<std::uint8_t>> Bodies()
{
    // Keyed by request id, so that the test can go from a route to the body of its message.
    std::map<std::uint16_t, std::vector<std::uint8_t>> bodies;
    // Assigning replaces an earlier entry, so of two messages with the same id the later one in
    // the list would count.
    auto add = [&bodies](std::uint16_t id, const cStdPacket& packet) {
        bodies[id].assign(packet.GetBody(), packet.GetBody() + packet.GetBodySize());
    };
    (
        [&] {
            // The fold over the comma operator runs this lambda once for each message type, in the
            // order of the list.
            cStdPacket packet(M::kId);
            // The body comes from the message's own Write with default field values, so a changed
            // layout is followed here without an edit.
            M{}.Write(packet);
            add(M::kId, packet);
        }(),
        ...);
    return bodies;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::map<std::uint16_t, std::vector<std::uint8_t>>& RequestBodies()
{
    using namespace Msg;
    // A request added to the route table must be added here too. Otherwise the test stops at its
    // route with "no message for the route".
    static const auto bodies =
        Bodies<ReadAdventureStageListReq, SelectAdventureStageReq, GiveUpAdventureStageReq, RestartAdventureStageReq,
               GetReportListReq, StartAdventureStageStepReq, OpenAdventureStageItemBoxReq, GetMatchCharReq,
               GetRankingReq, RequestMatchReq, GetBattleCmdReq, DragonVictualReq, DragonShowerReq, GetPlayerInfoReq,
               GetCultivationReq, UpgradeCultivationSystemReq, SelDeckIDReq, SetDeckReq, GetPlayerDragonListReq,
               GetPlayerPetListReq, EventSetEventReq, EventTalkReq, EventBreakReq, EventJumpAndBreakReq,
               EventCompleatReq, EventOpenReq, EventRewardReq, EventTextPopupReq, EventAdventureModeOpenReq,
               EventCharExpReq, EventMoneyReq, EventCheckActionReq, EventPopupYesNoReq, GetEventListReq, EventStartReq,
               CheckPlayerStateReq, SetStateIDReq, WriteItemExchangeReq, LoadItemExchangeListReq, CancelItemExchangeReq,
               BuyingItemExchangeReq, GetFriendListReq, FriendDeleteReq, FriendRequestApproveReq,
               FriendRequestRejectReq, InviteAFriendReq, InviteAFriendCancelReq, FindFriendReq,
               WriteSelfIntroductionReq, DragonHabitatToMoveReq, DragonHatchingReq, SetHospitalizationReq,
               LeaveHospitalReq, DNAInjectionReq, RequestItemMakingReq, RequestItemOrderReq, RequestItemReceiveReq,
               UsingSkillReq, UsingItemReq, UsingItemForFriendReq, EquipJewelReq, ClearJewelReq, LoadUserListReq,
               UserJoinReq, CheckUserInfoReq, GetUserPCSlotInfoReq, CreatePCSlotReq, EraseASlotReq, EnhanceItemReq,
               SetAssistantCostumeReq, DyeCostumeReq, DyeHairReq, ChangingHairstyleReq, SendMailReq, ReadMailBoxReq,
               ReceiveMailReq, CreatePetReq, AdoptionEggReq, BuyHabitatReq, DragonHabitatAdditionReq, CashPurchaseReq,
               CashExchangeReq, DrawALotteryReq, SetGatherReq, GatheringCompleteReq, SetFreeActivitiesReq,
               FreeActivitiesingCompleteReq, LoadSaleBoardListReq, WriteSaleBoardReq, CancleSaleBoardReq,
               ModificationSaleBoardReq, DragonFarewellReq, StaminaRecoveryReq, RenameOfPetReq, InventoryExpansionReq,
               BuyItemAcceptReq, SellItemAcceptReq, LoadLocalListReq, GetCompOfEveryDayReq, GetBookInfoReq>();
    return bodies;
}

// Keeps the low byte of each UTF-16 unit, which is exact for ASCII and enough for a label in a
// failure message. The text must end with a zero unit, and the pointer must not be null.
std::string NarrowText(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text) {
        out.push_back(static_cast<char>(*text));
    }
    return out;
}

class ShortRequests : public TestKit::cRequestTest {
protected:
    ShortRequests() : cRequestTest(u"Shorty", 0) {}
};

// One character goes through all the requests in turn. That works because none of them may change
// anything, and the state is taken anew for each id, so a difference is blamed on the request that
// caused it.
TEST_F(ShortRequests, EveryRequestOneByteShortIsRefusedAndChangesNothing)
{
    const auto& bodies = RequestBodies();
    // Counts the requests that were really sent, so that a run which skipped nearly everything
    // cannot pass.
    std::size_t checked = 0;
    // The counter is wider than an id: a 16-bit one would wrap to 0 and never end if the last id
    // were 65535.
    for (std::uint32_t id = kFirstRequestId; id <= kLastRequestId; ++id) {
        const RequestRoute* route = FindRequestRoute(static_cast<std::uint16_t>(id));
        // The id range has gaps, and an id without a route has nothing to refuse.
        if (route == nullptr) {
            continue;
        }
        const std::string name = NarrowText(route->name) + " (" + std::to_string(id) + ")";
        SCOPED_TRACE(name);
        const auto body = bodies.find(route->id);
        // Must stop the test here, because the iterator is dereferenced next.
        ASSERT_NE(body, bodies.end()) << "no message for the route";
        // Without this skip, size() - 1 below would wrap round to a huge length.
        if (body->second.empty()) {
            continue; // nothing to leave out
        }
        cStdPacket request(route->id);
        // Leaves out just the last byte: a body of 6 bytes goes out as 5. The fields before the
        // last arrive whole, so a handler that checks only the start of its request would be
        // caught.
        request.WriteBytes(body->second.data(), body->second.size() - 1);

        const std::string rows = AllRows();
        // These are copies, not references. A reference into the character would follow a change
        // and compare equal to itself.
        const PlayerInfo player = user->GetPlayerInfo();
        const AssistantInfo assistant = user->GetAssistantInfo();
        const std::vector<DragonHabitat> habitats = user->GetDragonHabitatList();
        // Kept because the list also holds login requests, and a refused one must not move the
        // session to another account.
        const std::uint32_t accountId = session->GetAccountId();

        std::vector<cStdPacket> replies = Serve(request);
        // A reply id of 0 marks a request without an answer of its own, for which the general
        // error notice is sent.
        if (route->reply == 0) {
            ASSERT_EQ(replies.size(), 1u);
            EXPECT_EQ(replies.front().GetId(), kPacketErrorNotice);
        } else {
            // Checked with ASSERT because front() on an empty list is undefined.
            ASSERT_EQ(replies.size(), 1u);
            cStdPacket& reply = replies.front();
            EXPECT_EQ(reply.GetId(), route->reply);
            // Starts at a value that is not the failure byte, so a result left unread cannot pass
            // for a failure.
            std::uint8_t result = 0xFF;
            std::uint32_t code = 0;
            reply.ReadU8(result).ReadU32(code);
            EXPECT_EQ(result, kReplyFailure);
            EXPECT_EQ(code, static_cast<std::uint32_t>(eBRPE_INVALID_VALUE));
            // A failure consists of the result byte and the 4-byte code, with no part of a result
            // behind them.
            EXPECT_EQ(reply.Remaining(), 0u);
        }
        EXPECT_EQ(AllRows(), rows);
        // Comes before the reads through user below and ends the test on a mismatch, since a
        // character that was let go may already be deleted.
        ASSERT_EQ(session->GetUser(), user) << "the character was let go";
        EXPECT_EQ(session->GetAccountId(), accountId);
        EXPECT_EQ(user->GetPlayerInfo(), player);
        EXPECT_EQ(user->GetAssistantInfo(), assistant);
        EXPECT_EQ(user->GetDragonHabitatList(), habitats);
        ++checked;
    }
    // A lower bound and not the exact number, so new requests do not break it, while a table that
    // lost many of its routes does.
    EXPECT_GT(checked, 80u);
}

} // namespace
} // namespace Lumra
