#pragma once

#include "framework/GameRandom.h"
#include "framework/Root.h"
#include "gamedata/BattleValues.h"
#include "gamedata/ConfigFile.h"
#include "gamedata/FormatText.h"
#include "gamedata/GameDraws.h"
#include "gamedata/GameDataLookup.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/OnDemandRecords.h"
#include "gamedata/PetGeneticsRecords.h"
#include "gamedata/StageScriptCheck.h"
#include "gamedata/WorldRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Lumra {

class cSQL;

// Where the sprite atlases go; the texture manager answers for the game.
class cAtlasSink {
public:
    virtual ~cAtlasSink() = default;
    virtual bool HasAtlases() const = 0;
    virtual bool LoadAtlases(const std::vector<std::u16string>& files) = 0;
};

// The static game data of the whole process, read at start from the server's
// copy (through the user connection, pass 1) and then from the game database
// (pass 2); a table both passes load ends with the game database's rows.
// Client screens and the in-process server share the one instance.
class cGameManager : public cRoot, public cGameDataLookup {
public:
    cGameManager();
    ~cGameManager() override;
    cGameManager(const cGameManager&) = delete;
    cGameManager& operator=(const cGameManager&) = delete;

    // --- start-up -----------------------------------------------------------
    // The connections Init and the on-demand readers use: by default the
    // process's game database and user database (server copy attached).
    void SetDatabases(cSQL* gameDb, cSQL* userDb);
    cSQL& GameDB() const;
    cSQL& UserDB() const;

    // Reads the settings' language, finds its text table and loads every
    // table in two passes; false at the first step that fails.
    bool Init();
    // 2 and 3 are kept, any other id becomes 2.
    void SetLanguage(int languageId);
    bool LoadTextureAtlases(cAtlasSink& sink);

    std::uint32_t m_languageId = 2; // read by screens for language-dependent layout
    const std::u16string& StringTableName() const { return m_stringTableName; }

    // --- texts ----------------------------------------------------------------
    // The row's text, or null; valid until the next Init.
    const char16_t* GetString(std::uint32_t id) const;
    cTextStream& TextStream() { return m_textStream; }
    bool ResetTextStream(std::u16string& out);

    // --- settings file ----------------------------------------------------------
    void SetConfigPath(std::string path) { m_configPath = std::move(path); }
    bool LoadConfig(std::uint8_t& language, std::uint8_t& musicVolume, std::uint8_t& effectVolume);
    bool CreateDefaultConfig();
    bool ReadConfigRecord(ConfigRecord& out);
    bool SaveConfig(std::uint8_t language, std::uint8_t musicVolume, std::uint8_t effectVolume);
    bool LoadSavedLogin(std::uint8_t& saved, std::uint8_t& remember, std::u16string& account, std::u16string& password);
    bool SaveLogin(std::uint8_t remember, std::u16string_view account, std::u16string_view password);
    bool ClearSavedLogin();

    // --- lookups ----------------------------------------------------------------
    bool GetItemInfo(std::uint32_t itemId, ItemInfo& out, bool sell) const override;
    const char16_t* GetItemName(std::uint32_t itemId) const;
    std::uint8_t IsAvailableItem(std::uint32_t itemId) const;
    bool HasItemAttribute80() const;
    bool GetItemsWithAttribute80(std::vector<ItemInfo>& out) const;
    const char16_t* GetDefaultItemIconFile() const;
    const char16_t* GetItemIconFile(std::uint32_t itemId) const;
    bool GetEnhancementInfo(std::uint32_t itemId, std::uint16_t level, std::uint32_t* materialId,
                            std::uint16_t* nextLevel) const;
    std::uint32_t GetMakingTime(std::uint32_t itemId) const;
    bool GetOrderItemSet(std::uint32_t orderSheetId, std::vector<OrderItemSet>& out) const;
    bool IsCostumeItem(std::uint32_t itemId) const;
    bool GetCostumeItemInfo(std::uint32_t itemId, CostumeItemInfo& out) const;
    const char16_t* GetCostumeIconFile(std::uint32_t itemId) const;
    const char16_t* GetCostumeDyeFile(std::uint32_t itemId) const;
    bool GetCostumeImageFiles(std::uint32_t itemId, std::vector<std::u16string>& out) const;
    bool GetPetInfo(std::uint16_t type, PetInfo& out) const override;
    const PetInfo* FindPetInfo(std::uint16_t type, std::size_t* index = nullptr) const;
    bool GetPetCost(std::uint16_t type, std::uint16_t& out) const;
    bool GetPetAttribute(std::uint16_t type, std::uint32_t& out) const;
    bool GetPetName(std::uint16_t type, std::u16string& out) const;
    bool GetPetStat(std::uint16_t type, PetStatInfo& out) const;
    bool GetSeekElementalFile(int kind, std::u16string& out) const;
    bool CheckRegionID(std::uint16_t regionId) const;
    bool GetRegionInfo(std::uint16_t regionId, RegionInfo& out) const;
    bool GetDragonHabitat(std::uint32_t habitatId, HabitatInfo& out) const;
    const char16_t* GetHabitatName(std::uint32_t habitatId) const;
    const char16_t* GetCharacterName(std::uint32_t characterId) const;
    const char16_t* GetCharacterFileName(std::size_t index) const;
    bool GetCashShopItem(std::uint32_t id, CashShopInfo& out) const;
    bool GetGoldShopItem(std::uint32_t id, GoldShopInfo& out) const;
    // An unknown machine is a failure (the output is left as it was).
    bool GetLotteryMachineInfo(std::uint32_t id, LotteryMachineInfo& out) const;
    bool GetCultivationList(std::uint32_t id, CultivationInfo& out) const;
    bool GetDeckInfoByID(std::uint16_t deckId, DeckInfo& out) const;
    bool CheckDeckID(std::uint16_t deckId, std::size_t* index = nullptr) const;
    void FilterDeckEntries(std::uint16_t deckId, std::vector<DeckSlot>& entries) const;
    // By position in the skill table; outside it: null and 0.
    const char16_t* GetSkillName(std::size_t index) const;
    std::uint32_t GetSkillCoolTime(std::size_t index) const;
    // Flag 0: first nurturing row, 1: last; 0 for an empty table.
    std::int16_t GetCleanlinessBound(int last) const;
    std::int16_t GetLoyaltyBound(int last) const;
    bool GetHealthNames(std::uint32_t mask, std::u16string& out) const;
    std::uint32_t GetCureTime(std::uint32_t mask) const;
    std::uint32_t GetRequiredExp(std::uint8_t assistant, std::uint32_t level) const;
    bool GetAssistantLevelStat(std::uint32_t level, AssistantLevelStat& out) const;
    static std::int32_t GetClearJewelGold(const ItemInfo& item);
    // The font file of the current language; empty when the query fails.
    std::string GetFontFile(int fontStyle, int fontType);
    static std::u16string GetEventFilePath(std::uint32_t eventId);

    // --- display texts ------------------------------------------------------------
    bool GetMakingItemCaption(std::uint32_t itemId, std::u16string& out);
    bool GetMakingItemCaption2(std::uint32_t itemId, std::u16string& out) { return GetMakingItemCaption(itemId, out); }
    bool GetItemDescText(std::uint32_t itemId, bool sell, bool detailed, std::u16string& out);
    bool GetEggDescText(std::uint16_t petType, std::u16string& out);
    bool GetHabitatDescText(std::uint32_t habitatId, std::u16string& out);
    bool GetCashShopDescText(std::uint32_t id, std::u16string& out);
    bool GetGoldShopDescText(std::uint32_t id, std::u16string& out);
    bool GetEnhancementText(std::uint32_t itemId, std::uint16_t level, std::u16string& out);

    // --- on-demand readers of the game database -----------------------------------
    bool GetLanguageTableName(std::int32_t languageId, std::u16string& out);
    bool GetLanguageList(std::vector<LanguageInfo>& out);
    // Whether `name` is the species' name in one of the game's languages.
    bool IsPetNameInAnyLanguage(std::uint16_t type, std::u16string_view name);
    bool QueryFontFile(std::int32_t languageId, std::int32_t fontType, std::string& out);
    // The same read from `db`, the game database opened before the game data
    // is (the configuration dialog at start).
    static bool QueryFontFile(cSQL& db, std::int32_t languageId, std::int32_t fontType, std::string& out);
    bool GetTutorialPages(std::int32_t languageId, std::int32_t tutorialId, std::vector<TutorialPage>& out);
    bool GetCredits(std::vector<CreditInfo>& out);
    bool GetResolutions(std::vector<ResolutionInfo>& out);
    bool GetAtlasFiles(std::vector<std::u16string>& out);
    bool GetGameDBVersion(std::int32_t& out);
    bool GetPatchFiles(std::int32_t version, std::vector<std::u16string>& out);
    bool GetAdventureTypes(std::vector<AdventureTypeInfo>& out);
    bool GetCultivationResources(std::uint32_t cultivationId, std::vector<CultivationResource>& out);
    bool GetAssistantLevelDesc(std::uint32_t lower, std::uint32_t upper, std::vector<std::u16string>& out);
    bool GetRegionAdvName(std::uint16_t regionId, std::u16string& out);
    bool GetRegionButtonName(std::uint16_t regionId, std::u16string& out);
    bool GetMonsterStats(std::uint32_t monsterId, DragonStatus& out);
    bool GetMonsterReferPetID(std::uint32_t monsterId, std::uint32_t& out);
    bool GetReferencePet(std::uint32_t referencePetId, ReferencePetInfo& out);
    bool GetReferencePetType(std::uint32_t referencePetId, std::uint16_t& out);

    // --- species genetics, read per call (one pet type) ------------------------------
    // A failed statement answers false and leaves the output as it was; a type
    // without a row gives an empty result and true.
    bool GetPetSpeech(std::uint16_t type, std::int32_t situation, std::vector<std::u16string>& out);
    bool GetGeneHelp(std::uint16_t type, std::vector<GeneHelpEntry>& out);
    // The species' first shipped dragon (lowest reference id): its look.
    bool GetSpeciesLook(std::uint16_t type, ReferencePetInfo& out);
    bool GetMutationInfo(std::uint16_t type, std::vector<MutationEntry>& out);
    bool GetInjectionInfo(std::uint16_t type, std::vector<InjectionEntry>& out);
    bool GetNormalFactorInfo(std::uint16_t type, std::vector<GeneFactorEntry>& out);
    bool GetInjectionFactorInfo(std::uint16_t type, std::vector<InjectionFactorEntry>& out);
    bool GetThumbnailInfo(std::uint16_t type, std::pair<std::int32_t, std::int32_t>& out);
    // The skills whose gene condition is on (chromosome, locus) and met by the alleles.
    bool GetSkillsOfPet(std::uint16_t type, std::int32_t chromosome, std::uint32_t locus, std::uint8_t a,
                        std::uint8_t b, std::vector<DragonSkill>& out);
    // The skills of the type that the genome grants (no condition: always).
    bool GetSkillsOfPet(std::uint16_t type, const DnaRecord& genome, std::vector<DragonSkill>& out,
                        cRandomSource& rng = GameRandom());
    // Scales the stats by the species' gene factors; false, stats untouched,
    // when the genome does not unpack or a factor list cannot be read.
    bool ApplyDragonDNAForStatUp(PetStatInfo& stats, const DnaRecord& genome, cRandomSource& rng = GameRandom());
    // Both outputs 0 when the species lists no such locus (or its lists cannot be read).
    bool GetGeneFactor(std::uint16_t type, std::int32_t chromosome, std::uint32_t locus, std::uint8_t a, std::uint8_t b,
                       std::uint8_t& mark, float& factor);
    bool BuildGeneHelpLines(std::uint16_t type, const DnaRecord& genome, std::vector<std::u16string>& out,
                            cRandomSource& rng = GameRandom());

    // --- monsters, skills and battle values (GameManagerBattle.cpp) ---------------
    // Draws come from `rng`, the game generator unless a caller passes another.
    bool GetRandomMonster(std::uint16_t regionId, std::uint32_t count, std::vector<BattleMonsterEntry>& out,
                          cRandomSource& rng = GameRandom()) const;
    bool GetMonsterInfo(std::uint32_t monsterId, MonsterInfo& out) const;
    bool GetMonsterBattleInfo(std::uint32_t monsterId, BattleUnit& out) const;
    bool CheckMonsterIDs(const std::vector<std::uint32_t>& monsterIds) const;
    bool GetMonsterName(std::uint32_t monsterId, std::u16string& out);
    bool RollMonsterDrops(const std::vector<BattleMonsterEntry>& entries, const std::vector<ItemPair>& required,
                          std::vector<ItemPair>& out, cRandomSource& rng = GameRandom()) const;
    std::int32_t CalcMonsterGold(const std::vector<BattleMonsterEntry>& entries,
                                 cRandomSource& rng = GameRandom()) const;
    float CalcSkillValue(std::uint32_t skillId, const BattleUnit& defender, const BattleUnit& attacker,
                         cRandomSource& rng = GameRandom()) const;
    float CalcType2000SkillValue(const BattleUnit& defender, const BattleUnit& attacker,
                                 cRandomSource& rng = GameRandom()) const;
    bool RollPassive1(const BattleUnit& unit, cRandomSource& rng = GameRandom()) const;
    bool RollPassive4000000(const BattleUnit& unit, cRandomSource& rng = GameRandom()) const;
    bool RollPassive100000(const BattleUnit& unit, cRandomSource& rng = GameRandom()) const;
    bool HasPassive4000000Only(const std::vector<DragonSkill>& skills) const;
    bool HasPassive200000(const std::vector<DragonSkill>& skills) const;
    bool HasSkillType20(const std::vector<DragonSkill>& skills) const;
    bool HasSkillType20Or40(const std::vector<DragonSkill>& skills) const;
    bool GetDamageMultiplier(std::uint32_t attackType, const std::vector<DragonSkill>& skills, float& out) const;
    bool ApplyPassiveSkills(std::vector<DragonInfo>& party, std::size_t index, std::vector<DragonInfo>* second,
                            bool& changed) const;

    // --- gathering, lottery and dyeing draws (GameManagerDraws.cpp) ---------------
    bool PickGatherItems(const GatherState& state, std::vector<ItemPair>& out, cRandomSource& rng = GameRandom()) const;
    bool PickFreeActivitiesItems(const FreeActivitiesState& state, std::vector<ItemPair>& out,
                                 cRandomSource& rng = GameRandom()) const;
    bool GetLotteryHairStyleIdx(std::uint32_t charId, std::uint16_t currentHair, std::uint32_t level,
                                std::uint32_t lotteryType, std::uint16_t& hairId,
                                cRandomSource& rng = GameRandom()) const;
    bool GetLotteryCostume(std::uint32_t level, std::uint32_t lotteryType, LotteryCostumePrize& prize,
                           cRandomSource& rng = GameRandom()) const;
    bool GetLotteryEggStyle(std::uint32_t level, std::uint32_t lotteryType, std::uint32_t& refPetId,
                            cRandomSource& rng = GameRandom()) const;
    bool GetCostumeDyeingSet(std::uint32_t level, std::uint32_t itemId, std::vector<DyeOption>& out) const;
    bool GetHairDyeingSet(std::uint32_t charId, std::uint32_t level, std::uint16_t hairId,
                          std::vector<DyeOption>& out) const;
    bool GetHairStyleSet(std::uint32_t charId, std::uint32_t level, std::vector<HairStyleInfo>& out) const;
    bool GetRandomDyeingIdx(const std::vector<DyeOption>& list, std::uint32_t currentColor, std::size_t& index,
                            cRandomSource& rng = GameRandom()) const;
    bool GetRandomHairStyleIdx(const std::vector<HairStyleInfo>& list, std::uint16_t currentHair, std::size_t& index,
                               cRandomSource& rng = GameRandom()) const;
    const char16_t* GetHairIconFile(std::uint32_t charId, std::uint16_t hairId) const;
    // Empty when the character has no such hair.
    const char16_t* GetHairFilePath(std::uint32_t charId, std::uint16_t hairId) const;
    const char16_t* GetHairFileName(std::uint32_t charId, std::uint16_t hairId) const;
    bool GetHairOffset(std::uint32_t charId, std::uint16_t hairId, std::int32_t& x, std::int32_t& y) const;

    // --- adventure stage scripts (GameManagerStages.cpp) ----------------------------
    // Every stage is found by region and stage id; an unknown stage, a script
    // without a name or a step of another kind answers false.
    // Reads the stage table and every stage's script once; false (and an empty
    // table, so a later call tries again) when a script cannot be read or is
    // damaged or names a pet, item or monster the game does not know
    // (reported as a load failure naming the file).
    bool LoadAdventureStages();
    // Forgets the scripts read, as a game started anew has none: the next
    // adventure request reads them again.
    void UnloadAdventureStages() { m_adventureStages.clear(); }
    bool GetAdventureStageIndex(std::uint16_t regionId, std::uint16_t stageId, std::size_t& index) const;
    bool GetAdventureStageName(std::uint16_t regionId, std::uint16_t stageId, std::u16string& out) const;
    bool GetAdventureStageLevel(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t& out) const;
    bool GetAdventureStamina(std::uint16_t regionId, std::uint16_t stageId, std::uint16_t& out) const;
    // The kind of every step, step 0 first.
    bool GetAdventureStageStep(std::uint16_t regionId, std::uint16_t stageId, std::vector<std::int32_t>& out) const;
    // Empty and true for a step without a fight; else one group of monster ids,
    // true when the group is not empty and every monster is known.
    bool GetAdventureStageBattle(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step,
                                 std::vector<std::vector<std::uint32_t>>& out) const;
    bool GetAdventureStageItemBox(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step,
                                  std::vector<ItemPair>& out, cRandomSource& rng = GameRandom()) const;
    // A cure mask survives one time in three (rand() % 3 == 0).
    bool GetAdventureHealingInfo(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step, std::int32_t& hp,
                                 std::int32_t& mp, std::uint32_t& cureMask, cRandomSource& rng = GameRandom()) const;
    bool GetAdventureStaminaUp(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step,
                               std::uint16_t& out) const;
    bool GetAdventureGolds(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step, std::int32_t& out) const;
    bool GetAdventureExp(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step, std::uint32_t& out) const;
    // The (region id, stage id) pairs clearing the stage opens.
    bool GetAdventureRewardsOnClearStep(std::uint16_t regionId, std::uint16_t stageId,
                                        std::vector<std::pair<std::uint16_t, std::uint16_t>>& out) const;
    // The (reference pet id, weight) pairs of the clear draw.
    bool GetAdventureClearRewards(std::uint16_t regionId, std::uint16_t stageId,
                                  std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) const;
    // At most one pet, read from the server copy; true with none for no reward.
    bool PickAdventureClearRewards(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& weights,
                                   std::vector<ReferencePetInfo>& out, cRandomSource& rng = GameRandom());
    // A reference pet's row through any connection; true only when it exists.
    static bool ReadReferencePetInfo(cSQL& db, std::uint32_t referencePetId, ReferencePetInfo& out);
    // The stage's script, or null for an unknown stage.
    const cCSVLoader* StageScript(std::uint16_t regionId, std::uint16_t stageId) const;

    // --- tables (read-only outside the loaders) -------------------------------------
    const std::vector<std::unique_ptr<MonsterInfo>>& Monsters() const { return m_monsters; }
    const std::vector<ItemInfo>& Items() const { return m_items; }
    const std::vector<CostumeItemInfo>& Costumes() const { return m_costumes; }
    const std::vector<RegionInfo>& Regions() const { return m_regions; }
    const std::vector<SkillInfo>& Skills() const { return m_skills; }
    const std::vector<ItemIconInfo>& ItemIcons() const { return m_itemIcons; }
    const std::vector<HabitatInfo>& Habitats() const { return m_habitats; }
    const std::vector<NurturingElements>& Nurturing() const { return m_nurturing; }
    const std::vector<SkillEffectInfo>& SkillEffects() const { return m_skillEffects; }
    const std::vector<HealthInfo>& Health() const { return m_health; }
    const std::vector<FoodObjInfo>& FoodObjects() const { return m_foodObjects; }
    const std::vector<HairInfo>& Hair() const { return m_hair; }
    const std::vector<RegionItemRate>& GatherItemRates() const { return m_gatherItemRates; }
    const std::vector<RegionItemRate>& FreeActivityItemRates() const { return m_freeActivityItemRates; }
    const std::vector<RegionExpInfo>& FreeActivityExp() const { return m_freeActivityExp; }
    const std::vector<MakingItemInfo>& MakingItems() const { return m_makingItems; }
    const std::vector<OrderItemSet>& OrderItemSets() const { return m_orderItemSets; }
    const std::vector<CharacterInfo>& Characters() const { return m_characters; }
    const std::vector<CostumeDyeingInfo>& CostumeDyeing() const { return m_costumeDyeing; }
    const std::vector<HairDyeingInfo>& HairDyeing() const { return m_hairDyeing; }
    const std::vector<HairStyleInfo>& HairStyles() const { return m_hairStyles; }
    const RandomPriceConfig& RandomPrices() const { return m_randomPrices; }
    const std::vector<AssistantLevelStat>& AssistantLevels() const { return m_assistantLevels; }
    const std::vector<PetStatInfo>& PetStats() const { return m_petStats; }
    const std::vector<std::unique_ptr<PetInfo>>& Pets() const { return m_pets; }
    const std::vector<CashShopInfo>& CashShop() const { return m_cashShop; }
    const std::vector<GoldShopInfo>& GoldShop() const { return m_goldShop; }
    const std::vector<LotteryMachineInfo>& LotteryMachines() const { return m_lotteryMachines; }
    const std::vector<LotteryHairInfo>& LotteryHair() const { return m_lotteryHair; }
    const std::vector<LotteryCostumeInfo>& LotteryCostumes() const { return m_lotteryCostumes; }
    const std::vector<LotteryEggInfo>& LotteryEggs() const { return m_lotteryEggs; }
    const std::vector<DeckInfo>& Decks() const { return m_decks; }
    const std::vector<CultivationInfo>& Cultivation() const { return m_cultivation; }
    const MailboxConfig& Mailbox() const { return m_mailbox; }
    const std::vector<StringTableRow>& TextTable() const { return m_texts; }

private:
    friend struct TableLoaders; // the loaders of both passes fill the tables

    bool LoadPass1(cSQL& db);
    bool LoadPass2(cSQL& db);
    // The text `textId` with its placeholders filled by `values`, into `out`.
    template <typename... Values> bool FormatInto(std::u16string& out, std::uint32_t textId, const Values&... values)
    {
        m_textStream.Clear();
        FormatText(m_textStream, GetString(textId), values...);
        out = m_textStream.str();
        return true;
    }

    cSQL* m_gameDb = nullptr;
    cSQL* m_userDb = nullptr;
    std::string m_configPath = kConfigFilePath;

    std::vector<std::unique_ptr<MonsterInfo>> m_monsters;
    std::vector<ItemInfo> m_items;
    std::vector<CostumeItemInfo> m_costumes;
    std::vector<RegionInfo> m_regions;
    std::vector<SkillInfo> m_skills;
    std::vector<ItemIconInfo> m_itemIcons;
    std::vector<ItemIconFile> m_itemIconFiles;
    std::vector<HabitatInfo> m_habitats;
    std::vector<NurturingElements> m_nurturing;
    std::vector<SkillEffectInfo> m_skillEffects;
    std::vector<HealthInfo> m_health;
    std::vector<FoodObjInfo> m_foodObjects;
    std::vector<HairInfo> m_hair;
    std::vector<RegionItemRate> m_gatherItemRates;
    std::vector<RegionItemRate> m_freeActivityItemRates;
    std::vector<RegionExpInfo> m_freeActivityExp;
    std::vector<MakingItemInfo> m_makingItems;
    std::vector<OrderItemSet> m_orderItemSets;
    std::vector<CharacterInfo> m_characters;
    std::vector<CostumeDyeingInfo> m_costumeDyeing;
    std::vector<HairDyeingInfo> m_hairDyeing;
    std::vector<HairStyleInfo> m_hairStyles;
    RandomPriceConfig m_randomPrices;
    std::vector<AssistantLevelStat> m_assistantLevels;
    std::vector<PetStatInfo> m_petStats;
    std::vector<std::unique_ptr<PetInfo>> m_pets;
    std::vector<CashShopInfo> m_cashShop;
    std::vector<GoldShopInfo> m_goldShop;
    std::vector<LotteryMachineInfo> m_lotteryMachines;
    std::vector<LotteryHairInfo> m_lotteryHair;
    std::vector<LotteryCostumeInfo> m_lotteryCostumes;
    std::vector<LotteryEggInfo> m_lotteryEggs;
    std::vector<DeckInfo> m_decks;
    std::vector<CultivationInfo> m_cultivation;
    MailboxConfig m_mailbox;
    cTextStream m_textStream;
    std::u16string m_stringTableName;
    std::vector<StringTableRow> m_texts;

public:
    // Filled on demand from the server copy by LoadAdventureStageInfo; Init
    // leaves it alone.
    std::vector<AdventureStage> m_adventureStages;
    bool LoadAdventureStageInfo();

private:
    // The pets, items and monsters a stage script may name.
    StageReferences Known();
};

} // namespace Lumra
