#pragma once

#include "framework/VirtualNetwork.h"
#include "gamedata/PacketIds.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Lumra {

class cBrisaleUser;
class cServerEventManager;
class cStdPacket;
namespace DB {
struct CharacterKey;
}
// The bodies of the requests whose handlers take them read.
namespace Msg {
template <std::uint16_t Id> struct BoardPageReq;
using LoadItemExchangeListReq = BoardPageReq<kPacketLoadItemExchangeListReq>;
using LoadSaleBoardListReq = BoardPageReq<kPacketLoadSaleBoardListReq>;
struct AdoptionEggReq;
struct BuyHabitatReq;
struct BuyItemAcceptReq;
struct BuyingItemExchangeReq;
struct CancelItemExchangeReq;
struct CancleSaleBoardReq;
struct CashExchangeReq;
struct CashPurchaseReq;
struct ChangingHairstyleReq;
struct CheckUserInfoReq;
struct ClearJewelReq;
struct CreatePCSlotReq;
struct CreatePetReq;
struct DNAInjectionReq;
struct DragonFarewellReq;
struct DragonHabitatAdditionReq;
struct DragonHabitatToMoveReq;
struct DragonHatchingReq;
struct DragonShowerReq;
struct DragonVictualReq;
struct DrawALotteryReq;
struct DyeCostumeReq;
struct DyeHairReq;
struct EnhanceItemReq;
struct EquipJewelReq;
struct EraseASlotReq;
struct FindFriendReq;
struct FreeActivitiesingCompleteReq;
struct GatheringCompleteReq;
struct GetCultivationReq;
struct GetFriendListReq;
struct GetMatchCharReq;
struct GetRankingReq;
struct GetUserPCSlotInfoReq;
struct GiveUpAdventureStageReq;
struct LeaveHospitalReq;
struct ModificationSaleBoardReq;
struct OpenAdventureStageItemBoxReq;
struct ReadAdventureStageListReq;
struct ReadMailBoxReq;
struct ReceiveMailReq;
struct RenameOfPetReq;
struct RequestItemMakingReq;
struct RequestItemOrderReq;
struct RequestItemReceiveReq;
struct RequestMatchReq;
struct RestartAdventureStageReq;
struct SelDeckIDReq;
struct SelectAdventureStageReq;
struct SellItemAcceptReq;
struct SendMailReq;
struct SetDeckReq;
struct SetFreeActivitiesReq;
struct SetGatherReq;
struct SetHospitalizationReq;
struct StartAdventureStageStepReq;
struct UpgradeCultivationSystemReq;
struct UserJoinReq;
struct UsingItemForFriendReq;
struct UsingItemReq;
struct UsingSkillReq;
struct WriteItemExchangeReq;
struct WriteSaleBoardReq;
struct WriteSelfIntroductionReq;
} // namespace Msg

// The server end of the in-process network. Once per frame the base takes at
// most one request from the client queue; OnPacket hands it to its handler by
// packet id. Every handler answers through Send. Holds the user object of the
// account logged in on this session.
class cBrisaleSession : public cVirtualSession {
public:
    using Handler = bool (cBrisaleSession::*)(cStdPacket& request);

    cBrisaleSession();
    ~cBrisaleSession() override;
    cBrisaleSession(const cBrisaleSession&) = delete;
    cBrisaleSession& operator=(const cBrisaleSession&) = delete;

    // Marks the session connected and sends packet 1.
    bool OnConnect() override;
    // Detaches and deletes the user; false (nothing changed) when the user's
    // events cannot be released.
    bool Release() override;
    // Dispatches the request by its id; ids without a handler are dropped.
    bool OnPacket(cStdPacket& packet) override;
    // Handles the waiting request; a frame without one does the save's
    // deferred housekeeping (its log copied in).
    bool Update() override;

    bool IsConnected() const { return m_connected; }
    std::uint32_t GetAccountId() const { return m_accountId; }
    // Null once the user manager has let the user go.
    cBrisaleUser* GetUser() const { return m_userLifetime.expired() ? nullptr : m_user; }
    // Login: the account and the user object the user manager returned for it.
    // An earlier user of another account is detached and deleted first, so it
    // neither updates nor pushes to this session any more; false (nothing
    // changed) when that user cannot be released.
    bool AttachUser(std::uint32_t accountId, cBrisaleUser* user);
    // Takes the attached user out of the user manager and deletes it; false
    // (still attached and listed) when its events cannot be released.
    bool DetachUser();
    // The attached user's server events; null without a user or events.
    cServerEventManager* GetEventManager() const;
    // The attached user's character (user id, server, slot) as the database
    // keys it; the caller includes server/db/DBCharacterKey.h.
    DB::CharacterKey UserKey() const;

    // ---- Reply helpers every handler uses.
    // A reply to `request` (the reply id of its route) whose body starts with
    // the success byte 1; the handler writes its result after it.
    static cStdPacket BeginReply(const cStdPacket& request);
    // Sends the reply; an overflowed one goes out as the processing error
    // instead of as a cut-off result.
    bool SendReply(cStdPacket& reply);
    // For replies that grow with the character (whole inventories, lists):
    // a large body travels deflated, which the client inflates on receipt.
    // One that did not fit the body goes out as the processing error, as with
    // SendReply; a handler that commits first checks `IsOverflowed` before
    // its COMMIT, since compression cannot make room (the receiving end
    // inflates into a body of the same size).
    bool SendLargeReply(cStdPacket& reply);
    static constexpr std::size_t kCompressAbove = cStdPacket::kMaxBody / 2;
    // The whole success reply to `request`: its answer message after the
    // success byte, sent as SendReply or SendLargeReply sends.
    template <class Answer> bool SendAnswer(const cStdPacket& request, const Answer& answer)
    {
        cStdPacket reply = BeginReply(request);
        answer.Write(reply);
        return SendReply(reply);
    }
    template <class Answer> bool SendLargeAnswer(const cStdPacket& request, const Answer& answer)
    {
        cStdPacket reply = BeginReply(request);
        answer.Write(reply);
        return SendLargeReply(reply);
    }
    // Answers `request` with 0 and the code alone (or with notice 208 for the
    // requests that have no reply of their own). Always returns false so a
    // handler can `return Fail(request, code);`.
    bool Fail(const cStdPacket& request, std::uint32_t code);
    // A failure reply (0 and the code) that goes on with the state that is
    // not ready yet; the handler appends it and sends with SendReply.
    static cStdPacket BeginFailure(const cStdPacket& request, std::uint32_t code);

    // A request whose reads ran past its body is answered with the invalid
    // value code; true when it was.
    bool RejectShort(const cStdPacket& request);
    // Reads the request's body into its message struct; false (and refused as
    // RejectShort does) when the body was short.
    template <class Body> bool ReadRequest(cStdPacket& request, Body& body)
    {
        body.Read(request);
        return !RejectShort(request);
    }
    // How the request table calls a handler that takes its request's body:
    // the body is read first, and a short one is refused without running it.
    template <class Body, bool (cBrisaleSession::*Handle)(cStdPacket&, Body&)> bool ReadThen(cStdPacket& request)
    {
        Body body;
        if (!ReadRequest(request, body)) {
            return false;
        }
        return (this->*Handle)(request, body);
    }
    // A name typed by the player is taken only when the database's escaping
    // leaves it as it is and every character is one a name may hold
    // (IsNameText).
    static bool IsPlainName(std::u16string_view name);

    // ---- Handlers of the requests; the rest are in the request table.
    // Accounts, login and character slots.
    bool LoadUserListReq(cStdPacket& request);
    bool UserJoinReq(cStdPacket& request, Msg::UserJoinReq& body);
    bool CheckUserInfoReq(cStdPacket& request, Msg::CheckUserInfoReq& body);
    bool GetUserPCSlotInfoReq(cStdPacket& request, Msg::GetUserPCSlotInfoReq& body);
    bool CreatePCSlotReq(cStdPacket& request, Msg::CreatePCSlotReq& body);
    bool EraseASlotReq(cStdPacket& request, Msg::EraseASlotReq& body);
    // The whole state of a character, loaded once per selection.
    bool GetPlayerInfoReq(cStdPacket& request);
    // World, daily reward and pet book; dragon lists
    bool LoadLocalListReq(cStdPacket& request);
    bool GetCompOfEveryDayReq(cStdPacket& request);
    bool GetBookInfoReq(cStdPacket& request);
    bool GetPlayerDragonListReq(cStdPacket& request);
    bool GetPlayerPetListReq(cStdPacket& request);
    // Event requests 44 to 68, forwarded to the user's server events.
    bool EventRequest(cStdPacket& request);
    bool GetEventListReq(cStdPacket& request);
    bool EventStartReq(cStdPacket& request);
    bool CheckPlayerStateReq(cStdPacket& request);
    bool SetStateIDReq(cStdPacket& request);
    // Decks and cultivation
    bool SelDeckIDReq(cStdPacket& request, Msg::SelDeckIDReq& body);
    bool SetDeckReq(cStdPacket& request, Msg::SetDeckReq& body);
    bool GetCultivationReq(cStdPacket& request, Msg::GetCultivationReq& body);
    bool UpgradeCultivationSystemReq(cStdPacket& request, Msg::UpgradeCultivationSystemReq& body);
    // Adventure battles and stages
    bool GetBattleCmdReq(cStdPacket& request);
    bool ReadAdventureStageListReq(cStdPacket& request, Msg::ReadAdventureStageListReq& body);
    bool SelectAdventureStageReq(cStdPacket& request, Msg::SelectAdventureStageReq& body);
    bool StartAdventureStageStepReq(cStdPacket& request, Msg::StartAdventureStageStepReq& body);
    bool OpenAdventureStageItemBoxReq(cStdPacket& request, Msg::OpenAdventureStageItemBoxReq& body);
    bool GiveUpAdventureStageReq(cStdPacket& request, Msg::GiveUpAdventureStageReq& body);
    bool RestartAdventureStageReq(cStdPacket& request, Msg::RestartAdventureStageReq& body);
    bool GetReportListReq(cStdPacket& request);
    // Appends the battle block (or the failure block) to `reply`; never sends.
    // On false the caller rolls its transaction back.
    bool CreateBattleCmd(cStdPacket& reply, std::uint32_t regionId, std::uint32_t kind, std::uint16_t stageId,
                         bool restart);
    // Shop trade, mating, workshops, hospital and outings
    bool BuyItemAcceptReq(cStdPacket& request, Msg::BuyItemAcceptReq& body);
    bool SellItemAcceptReq(cStdPacket& request, Msg::SellItemAcceptReq& body);
    bool CreatePetReq(cStdPacket& request, Msg::CreatePetReq& body);
    bool RequestItemMakingReq(cStdPacket& request, Msg::RequestItemMakingReq& body);
    bool RequestItemOrderReq(cStdPacket& request, Msg::RequestItemOrderReq& body);
    bool RequestItemReceiveReq(cStdPacket& request, Msg::RequestItemReceiveReq& body);
    bool SetHospitalizationReq(cStdPacket& request, Msg::SetHospitalizationReq& body);
    bool LeaveHospitalReq(cStdPacket& request, Msg::LeaveHospitalReq& body);
    bool SetGatherReq(cStdPacket& request, Msg::SetGatherReq& body);
    bool GatheringCompleteReq(cStdPacket& request, Msg::GatheringCompleteReq& body);
    bool SetFreeActivitiesReq(cStdPacket& request, Msg::SetFreeActivitiesReq& body);
    bool FreeActivitiesingCompleteReq(cStdPacket& request, Msg::FreeActivitiesingCompleteReq& body);
    // Item enhancement; the assistant's costume, dyes and hairstyle
    bool EnhanceItemReq(cStdPacket& request, Msg::EnhanceItemReq& body);
    bool SetAssistantCostumeReq(cStdPacket& request);
    bool DyeCostumeReq(cStdPacket& request, Msg::DyeCostumeReq& body);
    bool DyeHairReq(cStdPacket& request, Msg::DyeHairReq& body);
    bool ChangingHairstyleReq(cStdPacket& request, Msg::ChangingHairstyleReq& body);
    // Eggs, habitats, the cash and gold shops and the lottery machine
    bool AdoptionEggReq(cStdPacket& request, Msg::AdoptionEggReq& body);
    bool BuyHabitatReq(cStdPacket& request, Msg::BuyHabitatReq& body);
    bool DragonHabitatAdditionReq(cStdPacket& request, Msg::DragonHabitatAdditionReq& body);
    bool CashPurchaseReq(cStdPacket& request, Msg::CashPurchaseReq& body);
    bool CashExchangeReq(cStdPacket& request, Msg::CashExchangeReq& body);
    bool DrawALotteryReq(cStdPacket& request, Msg::DrawALotteryReq& body);
    // Mail
    bool SendMailReq(cStdPacket& request, Msg::SendMailReq& body);
    bool ReadMailBoxReq(cStdPacket& request, Msg::ReadMailBoxReq& body);
    bool ReceiveMailReq(cStdPacket& request, Msg::ReceiveMailReq& body);
    // Jewels
    bool EquipJewelReq(cStdPacket& request, Msg::EquipJewelReq& body);
    bool ClearJewelReq(cStdPacket& request, Msg::ClearJewelReq& body);
    // Dragon care, skills and items outside battle, habitats and hatching
    bool DragonVictualReq(cStdPacket& request, Msg::DragonVictualReq& body);
    bool DragonShowerReq(cStdPacket& request, Msg::DragonShowerReq& body);
    bool UsingSkillReq(cStdPacket& request, Msg::UsingSkillReq& body);
    bool UsingItemReq(cStdPacket& request, Msg::UsingItemReq& body);
    bool UsingItemForFriendReq(cStdPacket& request, Msg::UsingItemForFriendReq& body);
    bool DragonHabitatToMoveReq(cStdPacket& request, Msg::DragonHabitatToMoveReq& body);
    bool DragonHatchingReq(cStdPacket& request, Msg::DragonHatchingReq& body);
    // Farewell, stamina refill, renaming and inventory expansion
    bool DragonFarewellReq(cStdPacket& request, Msg::DragonFarewellReq& body);
    bool StaminaRecoveryReq(cStdPacket& request);
    bool RenameOfPetReq(cStdPacket& request, Msg::RenameOfPetReq& body);
    bool InventoryExpansionReq(cStdPacket& request);
    // Friends and the self introduction
    bool GetFriendListReq(cStdPacket& request, Msg::GetFriendListReq& body);
    bool FriendDeleteReq(cStdPacket& request);
    bool FriendRequestApproveReq(cStdPacket& request);
    bool FriendRequestRejectReq(cStdPacket& request);
    bool InviteAFriendReq(cStdPacket& request);
    bool InviteAFriendCancelReq(cStdPacket& request);
    bool FindFriendReq(cStdPacket& request, Msg::FindFriendReq& body);
    bool WriteSelfIntroductionReq(cStdPacket& request, Msg::WriteSelfIntroductionReq& body);
    // DNA injection
    bool DNAInjectionReq(cStdPacket& request, Msg::DNAInjectionReq& body);
    // The item exchange board and the dragon sale board
    bool WriteItemExchangeReq(cStdPacket& request, Msg::WriteItemExchangeReq& body);
    bool LoadItemExchangeListReq(cStdPacket& request, Msg::LoadItemExchangeListReq& body);
    bool CancelItemExchangeReq(cStdPacket& request, Msg::CancelItemExchangeReq& body);
    bool BuyingItemExchangeReq(cStdPacket& request, Msg::BuyingItemExchangeReq& body);
    bool LoadSaleBoardListReq(cStdPacket& request, Msg::LoadSaleBoardListReq& body);
    bool WriteSaleBoardReq(cStdPacket& request, Msg::WriteSaleBoardReq& body);
    bool CancleSaleBoardReq(cStdPacket& request, Msg::CancleSaleBoardReq& body);
    bool ModificationSaleBoardReq(cStdPacket& request, Msg::ModificationSaleBoardReq& body);
    // Sparring and the arena ranking
    bool GetMatchCharReq(cStdPacket& request, Msg::GetMatchCharReq& body);
    bool RequestMatchReq(cStdPacket& request, Msg::RequestMatchReq& body);
    bool GetRankingReq(cStdPacket& request, Msg::GetRankingReq& body);

private:
    bool GiveUpStage(std::uint16_t region, std::uint16_t stageId);
    // Drops, untouched, a user the user manager deleted while this session
    // held it (users are released apart from their sessions, at shutdown too).
    void ForgetReleasedUser();

    std::uint32_t m_accountId = 0;
    cBrisaleUser* m_user = nullptr;
    std::weak_ptr<const void> m_userLifetime;
    bool m_connected = false;
};

cBrisaleSession* GetBrisaleSession();

} // namespace Lumra
