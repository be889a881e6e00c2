#pragma once

#include "framework/Root.h"
#include "gamedata/CharacterRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

class cGameDataLookup;
class cGameManager;
struct InjectionEntry;
struct ItemInfo;
struct PetInfo;

// One character's data in memory, shared by the server's user and the client's
// player. The base class keeps memory only; the derived classes override the
// virtual operations to write the database first (server) or refresh the
// screens (client). Operations answer false and change nothing on failure
// unless said otherwise.
class cCommonUserData : public cRoot {
public:
    static constexpr int kShopKinds = 3; // order sheets of shop kinds 1, 2 and 4

    explicit cCommonUserData(const cGameDataLookup* gameData = nullptr);
    ~cCommonUserData() override;
    cCommonUserData(const cCommonUserData&) = delete;
    cCommonUserData& operator=(const cCommonUserData&) = delete;

    // The static tables the inventory and pet questions consult; null means
    // every item counts as unknown (stack size 1) and pet rows as missing.
    void SetGameData(const cGameDataLookup* gameData) { m_gameData = gameData; }

    // ---- The virtual operations, in their fixed order.
    virtual bool Update() = 0;
    // Frees the dragons and every list but the account, character, inventory
    // and assistant records, the mail count and the adventure rate.
    virtual bool Release();
    virtual std::uint16_t GetMaxStamina();
    virtual std::uint16_t GetStamina(std::uint8_t update);
    virtual bool UpdateStamina() = 0;
    virtual bool UseStamina(std::int16_t amount) = 0;
    virtual bool AddStamina(std::int16_t amount) = 0;
    virtual bool StaminaRecovery() = 0;
    virtual void SetAdventureProgressRate(float rate);
    virtual float GetAdventureProgressRate();
    virtual bool AddAttendance();
    virtual bool SetUserInfo(const UserInfo& info);
    virtual bool SetPlayerInfo(const PlayerInfo& info);
    virtual bool SetFriendList(const std::vector<FriendInfo>& list);
    virtual bool SetStrangerList(const std::vector<FriendInfo>& list);
    virtual bool UpdateFriendTime(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);
    virtual bool SetUserDeckList(const std::vector<DeckSlot>& list);
    virtual bool UpdateUserDeckInfo(const std::vector<DeckSlot>& list);
    virtual bool ErasePetInDeck(std::uint32_t petId);
    virtual bool SetSelDeckID(std::uint16_t deckId);
    virtual bool InventoryExpansion();
    virtual bool SetDragonHabitatList(const std::vector<DragonHabitat>& list);
    virtual bool AddDragonHabitat(const DragonHabitat& habitat);
    virtual bool GetDragonHealth(std::uint32_t dragonId, std::uint32_t& health);
    virtual bool GetDragonIdx(std::uint32_t dragonId, int& index);
    virtual bool SetDragonMatingCount(std::uint32_t dragonId, std::int16_t count);
    virtual bool SubDragonMatingCount(std::uint32_t dragonId, std::uint8_t& removed);
    virtual bool SetDragonHospitalization(std::uint32_t dragonId) = 0;
    virtual bool SetDragonLeaveTheHospital(std::uint32_t dragonId) = 0;
    // Copies donor alleles into the target's autosomes and clears loci, on the
    // stored records; neither dragon changes. The sex pair is carried over as stored.
    virtual bool GetInjectionGenome(std::uint32_t targetId, std::uint32_t donorId,
                                    const std::vector<InjectionEntry>& entries, DnaRecord& out);
    virtual void SetAssistantStatus(const AssistantStatus& status);
    virtual void SetAssistantInfo(const AssistantUpdate& update);
    virtual bool SetAssistantHospitalization() = 0;
    virtual bool SetAssistantLeaveTheHospital() = 0;
    virtual bool SetCureStateList(std::uint8_t dragons, const std::vector<CureState>& list);
    virtual bool GetCureStateList(std::uint8_t dragons, std::vector<CureState>& out);
    virtual std::uint32_t GetCuredCount();
    virtual bool SetItemMakingList(const std::vector<ItemMakingState>& list);
    virtual bool DeleteItemMakingProgress(int index) = 0;
    virtual bool UpdateRequestItem() = 0;
    virtual bool GetItemTotalCnt(std::uint32_t itemId, std::uint32_t& total);
    virtual bool GetItemCnt(std::uint32_t itemId, std::uint32_t page, std::uint32_t position, std::uint16_t& count);
    virtual bool SetGather(std::uint8_t assistantId, std::uint32_t dragonId, std::uint16_t taskPeriod,
                           std::uint16_t regionId);
    virtual bool UpdateGather() = 0;
    virtual bool SetGatherList(const std::vector<GatherState>& list);
    virtual bool GetGatherState(int index, GatherState& out);
    virtual bool SetFreeActivities(std::uint32_t dragonId, std::uint16_t taskPeriod, std::uint16_t regionId);
    virtual bool UpdateFreeActivities() = 0;
    virtual bool SetFreeActivitiesList(const std::vector<FreeActivitiesState>& list);
    virtual bool GetFreeActivitiesState(int index, FreeActivitiesState& out);
    virtual bool SetCureForDeckPets();

    // ---- Account, character and assistant.
    const UserInfo& GetUserInfo() const { return m_userInfo; }
    const PlayerInfo& GetPlayerInfo() const { return m_playerInfo; }
    const AssistantInfo& GetAssistantInfo() const { return m_assistant; }
    const AssistantStatus& GetAssistantStatus() const { return m_assistant.status; }
    // The whole assistant record, as a character load or creation reads it.
    void SetAssistantRecord(const AssistantInfo& info) { m_assistant = info; }
    std::uint16_t GetServerNum() const { return m_serverNum; }
    std::uint16_t GetSlotNum() const { return m_slotNum; }
    void SetCharacterKey(std::uint16_t serverNum, std::uint16_t slotNum);
    std::uint32_t GetMailCount() const { return m_mailCount; }
    void SetMailCount(std::uint32_t count) { m_mailCount = count; }
    // Cut to 30 characters; false for a null text.
    bool SetSelfIntroduction(const char16_t* text);
    bool GetAssistantSkill(std::uint32_t skillId, DragonSkill& out) const;

    // ---- Dragons.
    std::size_t GetDragonCount() const { return m_dragons.size(); }
    DragonInfo* FindDragonInfo(std::uint32_t dragonId);
    bool CheckDragonID(std::uint32_t dragonId) const;
    bool GetDragonID(int index, std::uint32_t& dragonId) const;
    bool SetDragonHealth(std::uint32_t dragonId, std::uint32_t health);
    bool SetDragonGenome(std::uint32_t dragonId, const DnaRecord& genome);
    bool GetDragonGenome(std::uint32_t dragonId, DnaRecord& genome);
    bool SetDragonNurturingElements(std::uint32_t dragonId, const NurturingElements& value);
    bool GetDragonNurturingElements(std::uint32_t dragonId, NurturingElements& value);
    bool SetDragonStatus(std::uint32_t dragonId, const DragonStatus& status);
    bool GetDragonStatus(std::uint32_t dragonId, DragonStatus& status);
    bool GetDragonLevel(std::uint32_t dragonId, std::uint32_t& level);
    bool GetDragonType(std::uint32_t dragonId, std::uint16_t& type);
    bool SetDragonWaitState(std::uint32_t dragonId, std::uint8_t wait);
    bool IsDragonWaitState(std::uint32_t dragonId, std::uint8_t& wait);
    bool GetDragonSituation(std::uint32_t dragonId, std::uint8_t& situation);
    bool IsDragonHatching(std::uint32_t dragonId, std::uint8_t& hatching);
    bool GetDragonMatingCount(std::uint32_t dragonId, std::int16_t& count);
    bool SetUserDragonHabitatID(std::uint32_t dragonId, std::uint32_t habitatId, std::int16_t slot);
    bool GetUserDragonHabitatID(std::uint32_t dragonId, std::uint32_t& habitatId);
    bool SetDragonSkill(std::uint32_t dragonId, const std::vector<DragonSkill>& skills);
    bool GetDragonInfo(std::uint32_t dragonId, DragonInfo& out);
    bool GetDragonPetInfo(std::uint32_t dragonId, PetInfo& out);
    bool AddDragonInfo(const DragonInfo& info);
    bool DeleteDragon(std::uint32_t dragonId);
    bool DeleteDragonsInfo();
    bool HasDragonName(const char16_t* name) const;
    bool SetDragonName(std::uint32_t dragonId, const char16_t* name);
    bool GetDragonSkillIdx(std::uint32_t dragonId, std::uint32_t skillId, int& index);
    bool IsDragonSkillLearn(std::uint32_t dragonId, std::uint32_t skillId, std::uint8_t& learned);
    bool CheckDragonSkill(std::uint32_t dragonId, std::uint32_t skillId, std::uint8_t& found);
    bool SetDragonHatching(std::uint32_t dragonId, const char16_t* name);

    // ---- Habitats.
    const std::vector<DragonHabitat>& GetDragonHabitatList() const { return m_habitats; }
    bool CheckDragonHabitat(std::uint32_t habitatId) const;
    bool GetDragonHabitatByID(std::uint32_t habitatId, DragonHabitat& out) const;
    bool UpdateDragonHabitat(const DragonHabitat& habitat);
    bool SetDragonHabitatMatingTime(std::uint32_t habitatId);
    bool GetDragonHabitatEmptyIdx(std::uint32_t habitatId, std::uint16_t& slot) const;
    bool GetDragonHabitatEmptyList(std::uint32_t habitatId, std::vector<std::uint16_t>& out) const;
    bool GetDragonHabitatEmptyListAll(std::vector<HabitatSlot>& out) const;

    // ---- Hospital.
    bool GetDragonCureState(std::uint32_t dragonId, CureState& out) const;
    bool UpdateDragonCureState(std::uint32_t dragonId, const CureState& state);

    // ---- Inventory, jewels and egg prices.
    bool GetItemInfo(std::uint32_t itemId, std::uint32_t page, std::uint32_t position, InvenSlot& out) const;
    bool FindItemPosition(std::uint32_t itemId, std::uint32_t& page, std::uint32_t& position) const;
    bool UpdateInvenSlot(const InvenSlot& slot);
    std::uint16_t CheckInventorySpaceCount() const;
    bool CheckInventorySpace(std::uint32_t itemId, std::uint16_t count);
    bool CheckInventorySpace(const std::vector<ItemCount>& items);
    bool CreateInvenSlotForArray(std::uint32_t count);
    bool GetInventoryItemIndex(const ItemCount& items, std::vector<InvenPlacement>& out);
    // How many of the item share one position: 99 for group items, else 1.
    std::uint16_t GetItemStackSize(std::uint32_t itemId) const;
    const std::vector<JewelPlacement>& GetJewelList() const { return m_jewels; }
    bool SetJewelList(const std::vector<JewelPlacement>& list);
    bool GetItemJewelList(const ItemInfo& item, std::uint32_t page, std::uint32_t position,
                          std::vector<std::uint32_t>& out) const;
    bool GetItemInfoWithJewels(std::uint32_t itemId, bool sell, std::uint32_t page, std::uint32_t position,
                               ItemInfo& out) const;
    // Nothing fills the egg price list yet: it starts empty and Release empties it.
    bool GetEggSellInfo(std::uint16_t eggType, EggSellInfo& out) const;

    // ---- Decks.
    const std::vector<DeckSlot>& GetUserDeckList() const { return m_decks; }
    bool GetUserDeckInfo(std::int16_t deckId, std::vector<DeckSlot>& out) const;
    bool GetSortedBattlePetsInDeck(std::int16_t deckId, std::vector<DeckSlot>& out) const;
    bool CheckBattlePetsInDeck(std::int16_t deckId, std::vector<DeckSlot>& out) const;
    bool IsPetInDeck(std::uint32_t petId) const;
    bool SetDeckLeader(std::int16_t deckId, std::uint8_t position);
    // The selected deck with the dragon just won in its first empty place
    // (leading a deck that has no leader), when the assistant's cost allows
    // it: the dragons a keeper is given set out without a visit to the deck
    // menu. False, `out` empty, when the dragon stays out.
    bool SeatWonDragon(std::uint32_t petId, const cGameManager& game, std::vector<DeckSlot>& out) const;

    // ---- Friends.
    const std::vector<FriendInfo>& GetFriendList() const { return m_friends; }
    const std::vector<FriendInfo>& GetStrangerList() const { return m_strangers; }
    bool IsFriend(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum) const;
    bool SetFriends(const FriendInfo& info);
    bool DeleteFriendList(const FriendInfo& info);
    bool IsFriendRejoinable(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum) const;

    // ---- Making and trips.
    // Shop kind 1, 2 or 4.
    bool SetShopMakingList(std::uint32_t shopKind, const std::vector<MakingItemInfo>& list);
    bool GetShopMakingList(std::uint32_t shopKind, std::vector<MakingItemInfo>& out) const;
    const std::vector<ItemMakingState>& GetItemMakingList() const { return m_making; }
    bool GetCompletedMakingCount(std::uint32_t localId, std::uint32_t& count, std::int32_t& items) const;
    const std::vector<GatherState>& GetGatherList() const { return m_gathers; }
    const std::vector<FreeActivitiesState>& GetFreeActivitiesList() const { return m_freeActivities; }

protected:
    const cGameDataLookup* GameData() const { return m_gameData; }
    // Index of the order sheet of a shop kind, or -1.
    static int ShopKindIndex(std::uint32_t shopKind);
    // Free slots of one habitat below the limit, lowest first.
    std::vector<std::uint16_t> FreeHabitatSlots(const DragonHabitat& habitat) const;
    DragonInfo* DragonByIdx(std::uint32_t dragonId);

    UserInfo m_userInfo;
    std::uint16_t m_serverNum = 0;
    std::uint16_t m_slotNum = 0;
    PlayerInfo m_playerInfo;
    std::vector<std::unique_ptr<DragonInfo>> m_dragons;
    AssistantInfo m_assistant;
    std::uint32_t m_mailCount = 0;
    std::vector<FriendInfo> m_friends;
    std::vector<FriendInfo> m_strangers;
    std::vector<DeckSlot> m_decks;
    std::vector<DragonHabitat> m_habitats;
    float m_adventureRate = 0.0f;
    std::vector<CureState> m_assistantCures;
    std::vector<CureState> m_dragonCures;
    std::array<std::vector<MakingItemInfo>, kShopKinds> m_orderSheets;
    std::vector<ItemMakingState> m_making;
    std::vector<GatherState> m_gathers;
    std::vector<FreeActivitiesState> m_freeActivities;
    std::vector<JewelPlacement> m_jewels;
    std::vector<EggSellInfo> m_eggPrices;

private:
    const cGameDataLookup* m_gameData;
};

} // namespace Lumra
