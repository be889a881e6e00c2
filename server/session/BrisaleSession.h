#pragma once

#include "framework/VirtualNetwork.h"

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
    // A name typed by the player is taken only when the database's escaping
    // leaves it as it is.
    static bool IsPlainName(std::u16string_view name);

    // ---- Handlers of the requests; the rest are in the request table.
    // Accounts, login and character slots.
    bool LoadUserListReq(cStdPacket& request);
    bool UserJoinReq(cStdPacket& request);
    bool CheckUserInfoReq(cStdPacket& request);
    bool GetUserPCSlotInfoReq(cStdPacket& request);
    bool CreatePCSlotReq(cStdPacket& request);
    bool EraseASlotReq(cStdPacket& request);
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
    bool SelDeckIDReq(cStdPacket& request);
    bool SetDeckReq(cStdPacket& request);
    bool GetCultivationReq(cStdPacket& request);
    bool UpgradeCultivationSystemReq(cStdPacket& request);
    // Adventure battles and stages
    bool GetBattleCmdReq(cStdPacket& request);
    bool ReadAdventureStageListReq(cStdPacket& request);
    bool SelectAdventureStageReq(cStdPacket& request);
    bool StartAdventureStageStepReq(cStdPacket& request);
    bool OpenAdventureStageItemBoxReq(cStdPacket& request);
    bool GiveUpAdventureStageReq(cStdPacket& request);
    bool RestartAdventureStageReq(cStdPacket& request);
    bool GetReportListReq(cStdPacket& request);
    // Appends the battle block (or the failure block) to `reply`; never sends.
    // On false the caller rolls its transaction back.
    bool CreateBattleCmd(cStdPacket& reply, std::uint32_t regionId, std::uint32_t kind, std::uint16_t stageId,
                         bool restart);
    // Shop trade, mating, workshops, hospital and outings
    bool BuyItemAcceptReq(cStdPacket& request);
    bool SellItemAcceptReq(cStdPacket& request);
    bool CreatePetReq(cStdPacket& request);
    bool RequestItemMakingReq(cStdPacket& request);
    bool RequestItemOrderReq(cStdPacket& request);
    bool RequestItemReceiveReq(cStdPacket& request);
    bool SetHospitalizationReq(cStdPacket& request);
    bool LeaveHospitalReq(cStdPacket& request);
    bool SetGatherReq(cStdPacket& request);
    bool GatheringCompleteReq(cStdPacket& request);
    bool SetFreeActivitiesReq(cStdPacket& request);
    bool FreeActivitiesingCompleteReq(cStdPacket& request);
    // Item enhancement; the assistant's costume, dyes and hairstyle
    bool EnhanceItemReq(cStdPacket& request);
    bool SetAssistantCostumeReq(cStdPacket& request);
    bool DyeCostumeReq(cStdPacket& request);
    bool DyeHairReq(cStdPacket& request);
    bool ChangingHairstyleReq(cStdPacket& request);
    // Eggs, habitats, the cash and gold shops and the lottery machine
    bool AdoptionEggReq(cStdPacket& request);
    bool BuyHabitatReq(cStdPacket& request);
    bool DragonHabitatAdditionReq(cStdPacket& request);
    bool CashPurchaseReq(cStdPacket& request);
    bool CashExchangeReq(cStdPacket& request);
    bool DrawALotteryReq(cStdPacket& request);
    // Mail
    bool SendMailReq(cStdPacket& request);
    bool ReadMailBoxReq(cStdPacket& request);
    bool ReceiveMailReq(cStdPacket& request);
    // Jewels
    bool EquipJewelReq(cStdPacket& request);
    bool ClearJewelReq(cStdPacket& request);
    // Dragon care, skills and items outside battle, habitats and hatching
    bool DragonVictualReq(cStdPacket& request);
    bool DragonShowerReq(cStdPacket& request);
    bool UsingSkillReq(cStdPacket& request);
    bool UsingItemReq(cStdPacket& request);
    bool UsingItemForFriendReq(cStdPacket& request);
    bool DragonHabitatToMoveReq(cStdPacket& request);
    bool DragonHatchingReq(cStdPacket& request);
    // Farewell, stamina refill, renaming and inventory expansion
    bool DragonFarewellReq(cStdPacket& request);
    bool StaminaRecoveryReq(cStdPacket& request);
    bool RenameOfPetReq(cStdPacket& request);
    bool InventoryExpansionReq(cStdPacket& request);
    // Friends and the self introduction
    bool GetFriendListReq(cStdPacket& request);
    bool FriendDeleteReq(cStdPacket& request);
    bool FriendRequestApproveReq(cStdPacket& request);
    bool FriendRequestRejectReq(cStdPacket& request);
    bool InviteAFriendReq(cStdPacket& request);
    bool InviteAFriendCancelReq(cStdPacket& request);
    bool FindFriendReq(cStdPacket& request);
    bool WriteSelfIntroductionReq(cStdPacket& request);
    // DNA injection
    bool DNAInjectionReq(cStdPacket& request);
    // The item exchange board and the dragon sale board
    bool WriteItemExchangeReq(cStdPacket& request);
    bool LoadItemExchangeListReq(cStdPacket& request);
    bool CancelItemExchangeReq(cStdPacket& request);
    bool BuyingItemExchangeReq(cStdPacket& request);
    bool LoadSaleBoardListReq(cStdPacket& request);
    bool WriteSaleBoardReq(cStdPacket& request);
    bool CancleSaleBoardReq(cStdPacket& request);
    bool ModificationSaleBoardReq(cStdPacket& request);
    // Sparring and the arena ranking
    bool GetMatchCharReq(cStdPacket& request);
    bool RequestMatchReq(cStdPacket& request);
    bool GetRankingReq(cStdPacket& request);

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
