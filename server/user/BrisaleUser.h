#pragma once

#include "gamedata/CommonUserData.h"
#include "gamedata/PacketIds.h"
#include "server/user/UserEvents.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Lumra {

namespace DB {
struct PushedUnits;
}
class cBattleCmd;
struct BattleCmdRecord;
struct BattleMonsterEntry;
struct BattleUnitView;
class cGameManager;
class cSession;
struct MailInfo;
struct SessionNotice;

// The server's copy of one logged-in character. Every change is written to the
// user database first and applied to memory only after the write succeeded;
// the request handler owns the transaction around an operation unless the
// operation says it opens its own. Quantities from requests are checked here
// again. On failure an operation keeps the memory changes of its earlier,
// successful steps; the caller rolls the database back.
class cBrisaleUser : public cCommonUserData {
public:
    static constexpr std::uint16_t kPushRemovedDragon = kPacketRemovedDragon;
    static constexpr std::uint16_t kPushJewelInfo = kPacketJewelInfo;
    static constexpr std::uint16_t kPushErrorNotice = kPacketErrorNotice;
    // The event whose battles are event battles.
    static constexpr std::uint32_t kBattleEventId = 9;

    // `events` may be null: the character then runs without server events.
    explicit cBrisaleUser(std::unique_ptr<cUserEvents> events = nullptr);
    ~cBrisaleUser() override;

    // ---- Life cycle.
    // A new object at login: account id, no character selected yet.
    bool Init(std::uint32_t userId, cSession* session);
    // The account logged in again on another session.
    bool Reset(cSession* session);
    bool Update() override;
    bool Release() override;
    void UpdateRemovedDragons();
    bool RemoveDragonAndNotify(SessionNotice notice);

    std::uint32_t GetUserId() const { return m_userInfo.id; }
    cSession* GetSession() const { return m_session; }
    // Expires when this object is deleted, so that a session still holding it
    // learns that the user manager let it go without touching it.
    std::weak_ptr<const void> Lifetime() const { return m_lifetime; }
    cUserEvents* GetEventManager() const { return m_events.get(); }
    // Per-frame update switch, driven by the character-load requests.
    void SetUpdate(std::uint8_t on) { m_update = on; }
    std::uint8_t GetUpdate() const { return m_update; }
    // Whether battles now fought are the battle event's.
    bool IsEventBattle() const;
    // One battle of this character, simulated to the end.
    bool CreateBattleCmd(std::uint32_t region, const std::vector<BattleMonsterEntry>& entriesA,
                         const std::vector<BattleMonsterEntry>& entriesB, BattleCmdRecord& out,
                         std::vector<DragonStatus>& playerResults, std::vector<BattleUnitView>* views,
                         std::vector<DragonStatus>* enemyResults, bool restart);
    cBattleCmd* GetBattleCmd() const { return m_battleCmd.get(); }

    // ---- Money, inventory and jewels.
    bool SaveGold(std::int32_t amount);
    bool SpentGold(std::int32_t amount);
    bool SaveCash(std::int32_t amount);
    bool SpentCash(std::int32_t amount);
    bool SaveToken(std::int32_t amount);
    bool SpentToken(std::int32_t amount);
    bool GetItemCnt(std::uint32_t itemId, std::uint32_t page, std::uint32_t position, std::uint16_t& count) override;
    bool GetInventoryItemID(std::uint32_t page, std::uint32_t position, std::uint32_t& itemId) const;
    // Item id, level, count and colour of `item` are used; stacks fill first.
    bool PushItem(const InvenSlot& item);
    // Each item as PushItem places it, in order; the units written together.
    bool PushItems(const std::vector<InvenSlot>& items);
    bool PopItem(std::uint32_t itemId, std::uint32_t count, std::uint32_t page, std::uint32_t position,
                 std::vector<std::uint64_t>* removedIds = nullptr);
    bool PopItem(std::uint32_t itemId, std::uint32_t count);
    bool SetItemLevel(std::uint32_t itemId, std::uint32_t page, std::uint32_t position);
    bool ReceiveMail(const MailInfo& mail);
    bool EquipJewel(const InvenSlot& item, const InvenSlot& jewel, std::int8_t jewelSlot);
    bool ClearJewel(const InvenSlot& item, std::uint32_t jewelItemId, std::int8_t jewelSlot);
    bool UpdateJewelInfo(bool jewels, bool costume);
    const std::vector<CostumeSlot>& GetCostumeList() const { return m_costumes; }

    // ---- Timed activities.
    bool UpdateStamina() override;
    bool UseStamina(std::int16_t amount) override;
    bool AddStamina(std::int16_t amount) override;
    bool StaminaRecovery() override;
    bool SetAssistantHospitalization() override;
    bool SetAssistantLeaveTheHospital() override;
    bool SetDragonHospitalization(std::uint32_t dragonId) override;
    bool SetDragonLeaveTheHospital(std::uint32_t dragonId) override;
    // Marks the stays whose cure time has passed as fully recovered.
    bool UpdateCureState();
    bool AddItemMakingList(std::uint32_t shopKind, std::uint32_t orderSheetId);
    // Opens its own transaction: the caller must hold none.
    bool SetRequestItem(std::uint32_t localId, const MakingItemInfo& recipe, std::int32_t count,
                        std::uint32_t* makingId = nullptr);
    bool FindItemMakingState(std::uint32_t localId, std::uint32_t makingId, int& index) const;
    bool DeleteItemMakingProgress(int index) override;
    bool UpdateRequestItem() override;
    bool SetGather(std::uint8_t assistantId, std::uint32_t dragonId, std::uint16_t taskPeriod,
                   std::uint16_t regionId) override;
    bool UpdateGather() override;
    bool EraseGatherState(std::uint8_t assistantId, std::uint32_t dragonId);
    bool FindGatherState(std::uint8_t assistantId, std::uint32_t dragonId) const;
    bool SetFreeActivities(std::uint32_t dragonId, std::uint16_t taskPeriod, std::uint16_t regionId) override;
    bool UpdateFreeActivities() override;
    bool EraseFreeActivitiesState(std::uint32_t dragonId);
    bool FindFreeActivitiesState(std::uint32_t dragonId) const;
    bool GetFreeActivitiesStateTaskPeriod(std::uint32_t dragonId, std::uint16_t& taskPeriod) const;
    bool GetFreeActivitiesStateRegionID(std::uint32_t dragonId, std::uint16_t& regionId) const;

    // ---- Dragons, looks, decks and friends.
    bool GetDragonIdx(std::uint32_t dragonId, int& index) override;
    bool IsEnableDragonSkill(std::uint32_t dragonId);
    bool SetDragonInfo(std::uint32_t dragonId, const DragonInfo& info);
    bool SetDragonInfo(const std::vector<DragonInfo>& list);
    bool GetDragonInfo(std::vector<DragonInfo>& out);
    bool GetDragonInfo(std::uint32_t dragonId, DragonInfo& out);
    bool GetDragonHealth(std::uint32_t dragonId, std::uint32_t& health) override;
    bool GetDragonNurturingElements(std::uint32_t dragonId, NurturingElements& out);
    bool GetDragonSkill(std::uint32_t dragonId, std::uint32_t skillId, DragonSkill& out);
    bool ResetDragonHabitat(std::uint32_t dragonId, std::uint32_t targetHabitatId);
    // Opens its own transaction after its checks.
    bool DragonVictual(std::uint32_t dragonId, std::uint32_t itemId, std::uint32_t page, std::uint32_t position,
                       DragonInfo& out);
    bool DragonShower(std::uint32_t dragonId, DragonInfo& out);
    bool ApplyStatInEquipItem(AssistantStatus& out);
    bool SetDragonMatingCount(std::uint32_t dragonId, std::int16_t count) override;
    bool SubDragonMatingCount(std::uint32_t dragonId, std::uint8_t& removed) override;
    bool DragonBreed(std::uint32_t femaleId, std::uint32_t maleId, DnaRecord& child, bool special);
    bool DyeCostume(std::uint32_t page, std::uint32_t position, std::uint32_t color);
    bool DyeHair(std::uint32_t charId, std::uint16_t hairId, std::uint32_t color);
    bool ChangingHairstyle(std::uint32_t charId, std::uint16_t hairId);
    // Opens its own transaction.
    bool UpdateUserDeckInfo(const std::vector<DeckSlot>& list) override;
    bool ErasePetInDeck(std::uint32_t petId) override;
    bool SetSelDeckID(std::uint16_t deckId) override;
    bool InventoryExpansion() override;
    bool UpdateFriendTime(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum) override;
    bool SetCureForDeckPets() override;

private:
    cGameManager* Game() const;
    bool Send(const cStdPacket& packet);
    bool PushErrorNotice();
    InvenSlot* FindSlot(std::uint32_t page, std::uint32_t position);
    bool ValidPage(std::uint32_t page) const { return page < m_playerInfo.inven_slot_cnt; }
    // Saves (or spends) a positive `amount` of one currency; 0 changes nothing.
    bool MoveMoney(int currency, std::int32_t amount, bool spend);
    // Places `item` in memory as PushItem does; the units to write go to
    // `writes` and each changed entry's former value to `undo`.
    bool PlaceItem(const InvenSlot& item, std::vector<DB::PushedUnits>& writes,
                   std::vector<std::pair<std::size_t, InvenSlot>>& undo);

    cSession* m_session = nullptr;
    std::unique_ptr<cUserEvents> m_events;
    std::unique_ptr<cBattleCmd> m_battleCmd;
    std::uint8_t m_update = 0;
    std::vector<CostumeSlot> m_costumes;
    std::shared_ptr<const void> m_lifetime = std::make_shared<char>(0);
};

} // namespace Lumra
