#pragma once

#include "gamedata/ArenaRecords.h"
#include "gamedata/CommonUserData.h"
#include "gamedata/CultivationRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Lumra {

class cClientHost;
class cClientEventSink;
class cGameManager;
class PetIdleMotion;
class cRenderer;
class cTutorialWnd;
class cUIBoxWithFP;
class cWindow;

// What the player model asks of the screens above it: the main menu bar's
// status parts and the level-up popup. The game-state manager supplies it;
// without one the model only keeps its data.
class cPlayerView {
public:
    enum ePart : unsigned {
        kPartNone = 0,
        kPartLevelName = 1u << 0,
        kPartGold = 1u << 1,
        kPartExp = 1u << 2,
        kPartMenuLabel = 1u << 3,
        kPartAdventure = 1u << 4,
    };
    virtual ~cPlayerView() = default;
    virtual void RefreshStatus(unsigned parts) = 0;
    virtual void RefreshAlarms() = 0;
    // The assistant went from `oldLevel` up to `newLevel`.
    virtual void ShowLevelUp(std::uint32_t oldLevel, std::uint32_t newLevel) = 0;
};

// The boxes a portrait is drawn with, as checks of a drawn frame read them.
struct PortraitDrawing {
    // The figure composed into its window.
    const cWindow* body = nullptr;
    // Its own boxes drawn with it: its bubble's, talk bar's and name plate's.
    std::vector<const cUIBoxWithFP*> own;
    // Those of them that show what it says now.
    std::vector<const cUIBoxWithFP*> speech;
    // Where its faces' frames stand (top-left), drawn on the body.
    std::vector<std::pair<std::int32_t, std::int32_t>> faces;
};

// The NPC portraits beside the screens' dialogs (row n of the character
// table; 1 is the assistant). The portraits themselves are drawn above the
// player model: it keeps which are shown, their depths and the assistant's
// flags, and asks its host to make, place, show and draw them.
class cPortraitHost {
public:
    virtual ~cPortraitHost() = default;
    // Makes and places portrait n on its first call; shows and enables it.
    virtual bool Show(std::uint32_t n) = 0;
    // Invisible and disabled, its upper bubble emptied; nothing for one not made.
    virtual void Hide(std::uint32_t n) = 0;
    virtual void Delete(std::uint32_t n) = 0;
    virtual bool Exists(std::uint32_t n) const = 0;
    virtual void SetDepth(std::uint32_t n, std::int32_t depth) = 0;
    // The upper bubble's depth alone, until SetDepth gives it the portrait's.
    virtual void SetLineDepth(std::uint32_t, std::int32_t) {}
    // The upper bubble's text (empty while the talk bar shows).
    virtual bool SetLine(std::uint32_t n, const std::u16string& text) = 0;
    virtual bool SetPosition(std::uint32_t n, std::int32_t x, std::int32_t y) = 0;
    // Height of the portrait's body image; 0 for one not made.
    virtual std::int32_t GetHeight(std::uint32_t n) const = 0;
    // Width of the portrait's body image; 0 for one not made.
    virtual std::int32_t GetWidth(std::uint32_t) const { return 0; }
    virtual bool Update() = 0;
    // Every portrait made, in row order.
    virtual bool Render() = 0;
    // Costumes (one per layer, or none to keep them) and hair of portrait n's body.
    virtual void Dress(std::uint32_t, const std::vector<CostumeSlot>&, std::uint16_t, std::uint32_t) {}
    // A talk line in portrait n's talk bar, its upper bubble emptied; false
    // for one not made.
    virtual bool SetTalk(std::uint32_t, const std::u16string&) { return false; }
    virtual bool SetEmotion(std::uint32_t, std::uint32_t) { return false; }
    // The talk bar still shows its line (the player has not clicked it away).
    virtual bool IsTalkShown(std::uint32_t) const { return false; }
    // A shown portrait is still writing out its line, in its bubble or talk bar.
    virtual bool IsLineBeingWritten() const { return false; }
    // How portrait n is drawn; false for one not made or not shown.
    virtual bool Drawing(std::uint32_t, PortraitDrawing&) const { return false; }
};

// One stage of the adventure left in progress, as the lobby loads it.
struct AdventureStageState {
    std::uint8_t enabled = 0;
    std::uint32_t clear_count = 0;
    std::uint32_t required_level = 0;
    std::int32_t step = 0;
    std::int32_t last_clear_step = 0;
    std::uint16_t stage_id = 0;
    std::int16_t stamina_cost = 0;
    std::u16string name;     // from the text table
    std::uint32_t clock = 0; // client clock of its timer, 0 for none
    bool operator==(const AdventureStageState&) const = default;
};

// Where the adventure stood when the character was loaded.
struct AdventureState {
    std::uint16_t region_id = 0;
    std::uint16_t stage_id = 0;
    std::vector<RegionTimeInfo> regions;
    std::vector<AdventureStageState> stages;
    std::uint8_t in_progress = 0;
};

// The client's copy of the logged-in character. It never decides a change:
// replies write the server's values in, and between replies it advances what
// the server also advances with time (stamina, timers, the attendance day).
class cPlayer : public cCommonUserData {
public:
    static constexpr std::uint32_t kStaminaPeriodMs = 180000;
    static constexpr std::uint32_t kAttendanceDayMs = 86400000;

    explicit cPlayer(const cGameManager* game = nullptr);
    ~cPlayer() override;

    void SetView(cPlayerView* view) { m_view = view; }
    void SetGameManager(const cGameManager* game);

    // ---- Overrides of the shared model.
    bool Update() override;
    bool Release() override;
    bool UpdateStamina() override;
    bool UseStamina(std::int16_t amount) override;
    bool AddStamina(std::int16_t amount) override;
    bool StaminaRecovery() override;
    void SetAdventureProgressRate(float rate) override;
    using cCommonUserData::AddAttendance;
    // From the daily reward's reply: the server's milliseconds since 04:00
    // today, negative between midnight and 04:00.
    bool AddAttendance(std::int32_t msSinceFourToday);
    bool SetUserInfo(const UserInfo& info) override;
    bool SetDragonHospitalization(std::uint32_t dragonId) override;
    bool SetDragonLeaveTheHospital(std::uint32_t dragonId) override;
    void SetAssistantStatus(const AssistantStatus& status) override;
    void SetAssistantInfo(const AssistantUpdate& update) override;
    bool SetAssistantHospitalization() override;
    bool SetAssistantLeaveTheHospital() override;
    bool SetCureStateList(std::uint8_t dragons, const std::vector<CureState>& list) override;
    bool SetItemMakingList(const std::vector<ItemMakingState>& list) override;
    bool DeleteItemMakingProgress(int index) override;
    bool UpdateRequestItem() override;
    bool UpdateGather() override;
    bool SetGatherList(const std::vector<GatherState>& list) override;
    bool UpdateFreeActivities() override;
    bool SetFreeActivitiesList(const std::vector<FreeActivitiesState>& list) override;

    // ---- Added operations.
    virtual bool ApplyPlayerInfo(const PlayerInfo& info);
    virtual void AdvanceNurturing();

    // The way to the ending opens once the adventure is complete and the
    // client events list the ending event.
    bool IsEndingAvailable(const cClientEventSink* events);
    bool SetCultivationInfo(std::uint32_t id, const CultivationState& record);
    bool GetCultivationInfo(std::uint32_t id, CultivationState& out) const;
    void SetCultivationList(std::vector<CultivationState> list) { m_cultivation = std::move(list); }
    const std::vector<CultivationState>& GetCultivationList() const { return m_cultivation; }
    // Stored in the assistant record and shown on her portrait at once.
    void SetHairStyle(std::uint16_t hairId);
    void SetHairDye(std::uint32_t colour);
    // Every held inventory slot whose item is a costume.
    bool GetCostumeItems(std::vector<InvenSlot>& out) const;

    bool SetItemMakingProgress(int index, float ratio);
    bool IsDragonInHospital(std::uint32_t dragonId) const;
    // `canOrder` is set when an item of order sheet `setId` is on none of the
    // three order lists yet (the sheet would teach something new); false
    // when the sheet cannot be read.
    bool CanOrderItemSet(std::uint32_t setId, bool& canOrder) const;
    // Deletes every dragon, then appends `count` empty records to fill.
    bool ResetDragonList(std::uint32_t count);
    // Reply 110 of an item use; `errorCode` gets the server's code, 0 on success.
    void ApplyItemUseResult(cStdPacket& reply, std::uint32_t& errorCode);

    // ---- The tutorial window the screens open; Update runs it while a
    // tutorial is open, Render draws it over the screen.
    cTutorialWnd& TutorialWindow() { return *m_tutorial; }
    bool InitTutorial(cClientHost* app, cRenderer* renderer);
    // Opens tutorial `tutorialId` and shows it; false leaves it closed.
    bool StartTutorial(std::int32_t tutorialId);
    bool IsTutorialFinished() const;
    bool Render();

    // ---- Portraits (row n of the character table; 1 the assistant). Without
    // a host the flags and depths are kept and nothing is drawn.
    static constexpr std::uint32_t kAssistantPortrait = 1;
    // Our portraits are shorter than the screens were laid out for: every
    // screen stands them no lower than this line, or only their heads show.
    static constexpr std::int32_t kPortraitLowestY = 328;
    // Where the assistant stands wherever she is shown beside a screen, as
    // at home: wholly on the screen, left, her feet no lower than the line.
    static constexpr std::int32_t kAssistantHomeX = 16;
    // Places the assistant's portrait there under a menu bar this high.
    bool PlaceAssistantAtHome(std::int32_t quickBarHeight);
    // The top of her portrait so placed.
    std::int32_t AssistantHomeY(std::int32_t quickBarHeight) const;
    void SetPortraitHost(cPortraitHost* host) { m_portraits = host; }
    cPortraitHost* PortraitHost() const { return m_portraits; }
    // What the assistant wears, as the character load gives it; dresses her
    // portrait now when it exists, else on its first showing.
    void SetAssistantCostumes(const std::vector<CostumeSlot>& costumes);
    const std::vector<CostumeSlot>& GetAssistantCostumes() const { return m_assistantCostumes; }
    // One slot per row of the character table.
    std::size_t GetPortraitCount() const;
    // False for a row past the table; the depth is applied on the first show.
    bool ShowCharacter(std::uint32_t n);
    // False for a row past the table; true for a portrait never shown.
    bool HideCharacter(std::uint32_t n);
    void HideAllCharacters();
    bool DeleteCharacter(std::uint32_t n);
    bool IsCharacterShown(std::uint32_t n) const;
    // False for a row past the table or a portrait not made.
    bool SetCharacterLine(std::uint32_t n, const std::u16string& text);
    // Portrait n speaks a talk line in its talk bar; false for a row past the
    // table or a portrait not made.
    bool SetCharacterTalk(std::uint32_t n, const std::u16string& text);
    // The portrait a talk naming row n speaks through: the keeper's own
    // assistant speaks through hers, in the looks the keeper gave her.
    std::uint32_t SpeakerPortrait(std::uint32_t n) const;
    bool SetCharacterEmotion(std::uint32_t n, std::uint32_t emotion);
    bool IsCharacterTalkShown(std::uint32_t n) const;
    // A shown portrait is still writing out its line.
    bool IsCharacterLineBeingWritten() const;
    bool CharacterExists(std::uint32_t n) const;
    // Nothing for a row past the table.
    void SetCharacterDepth(std::uint32_t n, std::int32_t depth);
    // Portrait n's upper bubble over what stands in front of the portrait;
    // SetCharacterDepth puts it back with the portrait. Nothing for one not made.
    void SetCharacterLineDepth(std::uint32_t n, std::int32_t depth);
    // 0 for a row past the table.
    std::int32_t GetCharacterDepth(std::uint32_t n) const;
    const std::vector<std::int32_t>& GetCharacterDepths() const { return m_depths; }
    bool PlaceCharacter(std::uint32_t n, std::int32_t x, std::int32_t y);
    std::int32_t GetCharacterHeight(std::uint32_t n) const;
    std::int32_t GetCharacterWidth(std::uint32_t n) const;
    // Shown only when the character has an assistant; portrait 1 follows.
    bool ShowAssistant(bool show);
    // Her line while she is shown; true (nothing said) while she is not.
    bool SetAssistantLine(const std::u16string& text);
    void SetAssistantShown(bool shown) { m_assistantShown = shown; }
    bool IsAssistantShown() const { return m_assistantShown; }
    // The loaded character has an assistant to show.
    void SetAssistantPresent(bool present) { m_assistantPresent = present; }
    bool HasAssistant() const { return m_assistantPresent; }

    // ---- Clocks the replies set.
    std::uint32_t GetAttendanceClock() const { return m_attendanceClock; }
    // The game day began `msSinceDayStart` ago.
    // The server's milliseconds since 04:00 today; before 04:00 that is
    // negative and the game day began at yesterday's 04:00.
    void SetAttendanceDayStart(std::int32_t msSinceFourToday);
    void StartNurturing();
    bool IsNurturing() const { return m_nurturing != 0; }

    // ---- The adventure in progress (the world map reads and clears it).
    const AdventureState& GetAdventureState() const { return m_adventure; }
    void SetAdventureState(AdventureState state) { m_adventure = std::move(state); }
    bool IsAdventureInProgress() const { return m_adventure.in_progress != 0; }

    // ---- Client-only lists.
    const std::vector<std::uint32_t>& GetShopList(std::uint32_t kind) const;
    bool SetShopList(std::uint32_t kind, std::vector<std::uint32_t> items);
    std::uint8_t GetAttendanceFlag() const { return m_playerInfo.attendance_available; }
    const std::vector<JewelPlacement>& GetJewelList() const { return m_jewels; }
    const std::vector<CureState>& GetCures(bool dragons) const { return dragons ? m_dragonCures : m_assistantCures; }
    const std::vector<std::unique_ptr<DragonInfo>>& GetDragons() const { return m_dragons; }

    // ---- Dragons moving on their own: each record runs every Update, in
    // order; Release releases them.
    std::vector<std::unique_ptr<PetIdleMotion>>& PetMotions() { return m_petMotions; }
    // Direct access for the pushed dragon updates.
    DragonInfo* FindDragon(std::uint32_t dragonId) { return DragonByIdx(dragonId); }

private:
    bool UpdateTutorial();
    // Sizes the shown and depth lists to the character table.
    void SizePortraitSlots();
    // The portrait marked hidden and hidden on the screen, or dropped from it; false past the last slot.
    bool TakeDownPortrait(std::uint32_t n, bool drop);
    void DressAssistantPortrait();
    bool UpdatePortraits();
    void ReleasePortraits();
    void Refresh(unsigned parts);
    std::uint32_t MakingTime(std::uint32_t itemId) const;
    std::uint32_t CureTime(std::uint32_t mask) const;

    std::unique_ptr<cTutorialWnd> m_tutorial;
    const cGameManager* m_game = nullptr;
    cPlayerView* m_view = nullptr;
    cPortraitHost* m_portraits = nullptr;
    std::vector<std::unique_ptr<PetIdleMotion>> m_petMotions;
    std::vector<CostumeSlot> m_assistantCostumes;
    std::vector<std::uint8_t> m_shown;
    std::vector<std::int32_t> m_depths;
    bool m_assistantShown = false;
    bool m_assistantPresent = false;
    std::uint32_t m_attendanceClock = 0;
    std::uint32_t m_nurturingClock = 0;
    std::uint8_t m_nurturing = 0;
    std::vector<std::uint32_t> m_shopLists[kShopKinds];
    std::vector<CultivationState> m_cultivation;
    AdventureState m_adventure;
};

} // namespace Lumra
