#pragma once

#include "client/adventure/BattleMode.h"
#include "client/core/ReceiverScope.h"
#include "client/pets/PetDirectingDlg.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/OnDemandRecords.h"
#include "ui/AnimatedImageBox.h"
#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/ProgressBox.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cPuppetQuadLayer;
class cMultiSelectButtonWithPetThumbnail;
class cPetSelectView;
class cImageSource;
class cRenderer;
class cSkelAnimSkin;
class cSound;
class cStdPacket;

// One stage of the stage list.
struct StageListEntry {
    std::u16string name;
    std::uint32_t level = 0;
    std::uint32_t clear_count = 0;
    std::int32_t step = -1;
    std::int32_t last_clear_step = -1;
    std::uint16_t stage_id = 0;
    std::uint16_t stamina = 0;
    std::uint32_t deadline = 0; // client clock, 0 = none
    std::uint8_t enabled = 0;
};

// An entry with the fields the stored state and the server's list both carry
// as they are; the name, stamina and deadline are the caller's.
template <typename Stage> StageListEntry StageEntryOf(const Stage& stage)
{
    StageListEntry entry;
    entry.level = stage.required_level;
    entry.clear_count = stage.clear_count;
    entry.step = stage.step;
    entry.last_clear_step = stage.last_clear_step;
    entry.stage_id = stage.stage_id;
    entry.enabled = stage.enabled;
    return entry;
}

// One region the character has opened, with the time its limited stages stay
// open from the moment the list was read (0 = no limit).
struct RegionTimeEntry {
    std::uint16_t region_id = 0;
    std::int32_t ms = 0;
};

// Normal and focus pictures of one exploration tile of a region.
struct RegionTileImages {
    std::u16string normal;
    std::u16string focus;
};

// The adventure screen inside the world map: the regions of an adventure
// type, a region's stages, the deck for a new run, the strip of steps the
// party walks, and the battles the server decides, played back by the
// battle screen it owns. One request is out at a time; every outcome comes
// from the server's reply.
class cAdventureMode {
public:
    enum eMode : std::int32_t {
        kModeHalted = 0,
        kModeStageList = 1,
        kModeStageStart = 2,
        kModeDeckChoice = 4,
        kModeStepRequest = 5,
        kModePlainStep = 6,
        kModeBattleRequest = 7,
        kModeBattle = 8,
        kModeAfterBattle = 9,
        kModeItemBox = 10,
        kModeGiveUp = 12,
        kModeReward = 14,
        kModeHealing = 15,
        kModeStamina = 16,
        kModeGold = 17,
        kModeExperience = 18,
        kModeRestart = 20,
        kModeRegionRequest = 21,
        kModeRegionList = 22,
        kModeNewDragons = 23,
        // A run entered again at its lost battle: that battle's question.
        kModeLostBattle = 24,
    };
    enum eStepKind : std::int32_t {
        kStepEmpty = 0,
        kStepBattle = 1,
        kStepItemBox = 2,
        kStepReward = 4,
        kStepHealing = 5,
        kStepStamina = 6,
        kStepGold = 7,
        kStepExperience = 8,
    };
    // Main-bar buttons of the screen: (group, key).
    static constexpr std::int32_t kGroupRegions = 0;
    static constexpr std::int32_t kGroupStages = 10;
    static constexpr std::int32_t kGroupDeck = 12;
    static constexpr std::int32_t kKeyLeave = 4;
    static constexpr std::int32_t kKeyStart = 3;
    static constexpr std::uint32_t kRestartGold = 5000;
    // What a region button says of the time it stays open.
    static std::u16string RegionTimeText(std::uint32_t secondsLeft);
    // The region button's foot, where that time is written, as its pictures
    // draw it: a dark band this high, above a rim and frame this thick.
    static constexpr std::int32_t kRegionFootBand = 18;
    static constexpr std::int32_t kRegionFootBottom = 6;

    cAdventureMode();
    virtual ~cAdventureMode();
    cAdventureMode(const cAdventureMode&) = delete;
    cAdventureMode& operator=(const cAdventureMode&) = delete;

    bool Init(cClientHost* context, cRenderer* renderer);
    bool Update(bool duringEvent);
    bool Render();
    bool Release();
    void Enter();
    bool SelectRegion(std::uint32_t regionId, bool keep);
    void LeaveExploration(bool musicFade);
    bool SetMode(std::int32_t mode, bool apply);

    // Tutorial steps 2 to 6 of the world map's events, by the event kind its
    // script gives.
    enum eTutorialStep : std::int32_t {
        kTutorialHints = 2,        // the party laid out with the tutorial's hints
        kTutorialNext = 3,         // the Next button, until the scroll has run
        kTutorialBattle = 4,       // a battle played to its end
        kTutorialDragonDetail = 5, // a dragon's details opened and closed
        kTutorialGoOn = 6,         // Next free again
    };
    virtual bool SetTutorialStep(std::int32_t step);
    virtual bool UpdateTutorialStep(const UIInputEvent* events, int count, std::int32_t step);

    static void OnPacket(cStdPacket& packet, void* self);
    static void IgnorePacket(cStdPacket& packet, void* self);

    // ---- What the world map and the tests read.
    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetPreviousMode() const { return m_previousMode; }
    std::int32_t GetErrorCode() const { return m_error; }
    bool IsWaiting() const { return m_waiting; }
    bool IsLeft() const { return m_left; }
    bool IsLeaveToTown() const { return m_leaveToTown; }
    bool IsDefeat() const { return m_defeat; }
    void SetActive(bool on) { m_active = on; }
    void SetShown(bool on) { m_shown = on; }
    bool IsActive() const { return m_active; }
    bool IsShown() const { return m_shown; }
    std::uint32_t GetRegion() const { return m_region; }
    std::int32_t GetAdventureType() const { return m_typeIndex; }
    const std::vector<AdventureTypeInfo>& Types() const { return m_types; }
    const std::vector<RegionTimeEntry>& RegionTimes() const { return m_regionTimes; }
    const std::vector<RegionTileImages>& Tiles() const { return m_tileImages; }
    const std::vector<StageListEntry>& Stages() const { return m_stages; }
    std::int32_t GetSelectedStage() const { return m_selected; }
    const std::vector<std::int32_t>& StepKinds() const { return m_steps; }
    std::int32_t GetCurrentStep() const { return m_step; }
    std::uint16_t GetDeckId() const { return m_deckId; }
    const std::vector<ItemCount>& ResultItems() const { return m_items; }
    const std::vector<std::uint32_t>& NewDragons() const { return m_newDragons; }
    std::uint32_t ResultGold() const { return m_gold; }
    std::uint32_t ResultExp() const { return m_exp; }
    bool IsScrolling() const { return m_scrolling; }
    bool IsSliding() const { return m_sliding; }
    // The first button of the region and stage lists shown at the top; the
    // ones above it and below the list's foot are hidden.
    std::size_t GetRegionListTop() const { return m_regionList.first; }
    std::size_t GetStageListTop() const { return m_stageList.first; }
    // The lists' upper and lower bounds on the screen.
    std::int32_t GetListTop(bool stages) const { return stages ? m_stageList.top : m_regionList.top; }
    std::int32_t GetListBottom(bool stages) const { return stages ? m_stageList.bottom : m_regionList.bottom; }

    std::vector<std::unique_ptr<cButton>>& RegionButtons() { return m_regionButtons; }
    std::vector<std::unique_ptr<cButton>>& StageButtons() { return m_stageButtons; }
    // A stage button's caption starts right of its status badge (drawn at
    // (4, 4), 40 wide) and ends where the plate's rounded right end begins:
    // the plate stops 14 short of the button's edge and rounds by 9.
    static constexpr std::int32_t kCaptionLeft = 48;
    static constexpr std::int32_t kCaptionRight = 14 + 9;
    static constexpr std::int32_t StageCaptionRoom(std::int32_t buttonWidth)
    {
        return buttonWidth - kCaptionLeft - kCaptionRight;
    }
    std::vector<std::unique_ptr<cImageBox>>& StepTiles() { return m_tiles; }
    std::vector<std::unique_ptr<cImageBox>>& StepMarkers() { return m_markers; }
    std::vector<std::unique_ptr<cAnimatedImageBox>>& MarkerMotions() { return m_motions; }
    cButton& GiveUpButton() { return m_giveUp; }
    cButton& NextButton() { return m_next; }
    cStaticText& RegionTitle() { return m_regionTitle; }
    // What stands under the title while the adventure type has no region open.
    cStaticText* RegionEmptyNotice() const { return m_regionEmpty.get(); }
    cStaticText& TitleBar() { return m_titleBar; }
    cProgressBox& Progress() { return m_progress; }
    cBattleMode& Battle() { return m_battle; }
    cPetSelectView* PartyView() const { return m_partyView.get(); }
    cPetSelectView* DeckView() const { return m_deckView.get(); }
    cPetDirectingDlg& NewPetPopup() { return m_newPets; }
    cAnimatedImageBox& StepText() { return m_stepText; }
    cImageBox* NextHint() const { return m_hintNext.get(); }
    cImageBox* PushHint() const { return m_hintPush.get(); }
    // The arrow over the party's step, placed from the screen's centre.
    cSkelAnimSkin* PointAnimation() const { return m_point.get(); }

private:
    // ---- Plumbing.
    void Send(cStdPacket& packet);
    void InstallReceiver();
    bool HandleError(std::int32_t mode);
    // False when the reply says failure; its code is then stored.
    bool ReplySucceeded(cStdPacket& packet);
    // The reply's body read into `answer`; a body that does not read ends
    // the request with the read failure.
    template <typename Answer> bool ReadAnswer(Answer& answer, cStdPacket& packet)
    {
        if (answer.Read(packet)) {
            return true;
        }
        m_error = 13;
        m_waiting = false;
        return false;
    }
    // True when the frame ends on the reply's failure.
    bool ReplyFailed(std::int32_t mode);
    bool UpdateMode();
    bool BuildWidgets();
    bool AddBarButtons();
    bool MakeStepButton(cButton& button, const char16_t* image, std::uint32_t text, std::int32_t fontSize,
                        std::uint32_t colour, const char16_t* sound);

    // ---- The region and stage lists: a slide in from the right, then
    // scrolling a whole button at a time when they hold more than fit.
    struct ListView {
        std::int32_t top = 0;
        std::int32_t bottom = 0;
        std::int32_t width = 0;
        std::size_t first = 0;
    };
    void LayoutList(std::vector<std::unique_ptr<cButton>>& buttons, ListView& view, std::int32_t offset);
    bool ScrollListByWheel(std::vector<std::unique_ptr<cButton>>& buttons, ListView& view);
    void PrepareSlide(std::vector<std::unique_ptr<cButton>>* list);
    void AdvanceSlide();

    // ---- The tutorial's hints and the step marker.
    bool LoadHints();
    void PlaceHints();
    void BlinkHint(cImageBox* hint);
    void HideHints();
    bool BuildPointAnimation();
    void ShowPointAnimation(bool show);

    // ---- Regions (192, 193).
    void RequestRegions();
    bool BuildRegionList();
    bool SetAdventureType(std::int32_t index, std::int32_t group);
    bool FindAdventureType(std::int32_t& index) const;
    bool LoadRegionTiles(std::uint32_t regionId);
    std::uint32_t RegionSecondsLeft(std::size_t index) const;
    bool UpdateRegionList();
    bool CheckTypeButtons();
    void ReadRegions(cStdPacket& packet);

    // ---- Stages, party and start (85 to 88).
    void RequestStages();
    bool BuildStageList();
    bool AddBossPictures(cMultiSelectButtonWithPetThumbnail& button, const std::vector<std::uint32_t>& bosses);
    // A stage without a battle shows what its steps hold, in the bosses' frames.
    bool AddStepPictures(cMultiSelectButtonWithPetThumbnail& button, std::uint16_t stageId);
    void ShowStageList();
    bool StartStage(std::int32_t index);
    bool CheckStageEntry(std::int32_t index, bool ask);
    bool BuildDeckView();
    // A new run of a stage whose clear may bring a dragon, with one free
    // habitat place left: said before the deck is chosen.
    void WarnOfLastHabitatPlace(std::uint16_t stageId);
    void SendStageStart();
    bool UpdateStageList();
    bool UpdateDeckChoice();
    bool UpdateStageStart();
    void ReadStages(cStdPacket& packet);
    void ReadStageStart(cStdPacket& packet);
    void ShowExploration();
    bool BuildStrip();
    void LayoutStrip();
    void HighlightStep();
    void CentreMarkers();

    // ---- Steps (89, 90, 93, 94).
    void RequestStep();
    bool EnterStep(bool resumed);
    void ShowStepPanel(std::int32_t group);
    void ShowStepResult();
    void StartStripScroll();
    void AdvanceStripScroll();
    void UpdateProgress();
    void ApplyHealing();
    bool ShowNewDragons();
    bool UpdateStepRequest();
    bool UpdateStepChoice();
    bool UpdateGiveUp();
    bool UpdateNewDragons();
    // A talk, a popup or an event's packets are under way: what the stage
    // shows waits for them.
    bool IsSceneUnderWay() const;
    // A talk covers the screen: the map draws only the speaker.
    static bool IsTalkCovering();
    void ClearStepResult();
    // A new run: no step, no result, no party shown.
    void ResetRun();
    void ReadStep(cStdPacket& packet);
    void ReadGiveUp(cStdPacket& packet);
    void FinishStage();
    bool MarkerBusy() const;
    bool PlayWaiting(cAnimatedImageBox& motion, std::int32_t kind);
    void PlayReveal(cAnimatedImageBox& motion, std::int32_t kind);

    // ---- Battles (42, 43, 95, 96).
    void RequestBattle();
    bool StartBattle();
    bool BattleCannotStart();
    bool UpdateBattleRequest();
    bool UpdateBattle();
    bool AskRestart();
    // What would help, one line each, said before the restart's price.
    std::u16string DefeatAdvice() const;
    // Kept as a battle is asked for: whether the deck went in hurt.
    void NoteDeckCondition();
    bool UpdateRestart();
    void ReadBattle(cStdPacket& packet);
    void ReadRestart(cStdPacket& packet);
    void LoadFriendHead();
    void StoreFriendHead();

    cClientHost* m_context = nullptr;
    cRenderer* m_renderer = nullptr;
    std::int32_t m_mode = kModeStageList;
    std::int32_t m_previousMode = kModeStageList;
    std::int32_t m_error = 0;
    bool m_waiting = false;
    bool m_active = false;
    bool m_shown = false;
    bool m_left = false;
    bool m_leaveToTown = false;
    std::int32_t m_savedQuickMode = 0;

    // Selection.
    std::uint32_t m_region = 0;
    std::int32_t m_typeIndex = 0;
    std::vector<AdventureTypeInfo> m_types;
    std::vector<std::int32_t> m_typeButtons; // type index of bar keys 0, 1, 2
    std::vector<RegionTimeEntry> m_regionTimes;
    std::uint32_t m_regionClock = 0;
    std::vector<std::size_t> m_regionRecords; // record of each region button
    std::vector<RegionTileImages> m_tileImages;
    std::vector<StageListEntry> m_stages;
    std::vector<std::vector<std::uint32_t>> m_bosses;
    std::int32_t m_selected = 0;

    // Party.
    std::uint16_t m_deckId = 0;
    bool m_friendJoin = false;
    std::vector<DragonInfo> m_friendParty;

    // Exploration.
    std::vector<std::int32_t> m_steps;
    std::int32_t m_step = 0;
    bool m_stepRequest = false;
    bool m_defeat = false;
    std::int32_t m_resultKind = 0;
    bool m_hasResult = false;
    std::uint32_t m_exp = 0;
    std::uint32_t m_gold = 0;
    std::uint32_t m_cash = 0;
    std::int32_t m_healHp = 0;
    std::int32_t m_healMp = 0;
    std::uint32_t m_cureMask = 0;
    std::uint16_t m_stamina = 0;
    std::vector<ItemCount> m_items;
    std::vector<std::uint32_t> m_newDragons;
    // The clear's dragons have been presented (once, after its scene).
    bool m_newDragonsPresented = false;

    // Strip scroll.
    bool m_scrolling = false;
    bool m_scrollFinished = false;
    std::int32_t m_scrollDistance = 0;
    std::int32_t m_scrollDone = 0;
    std::uint32_t m_scrollEnd = 0;

    // Battle.
    cBattleMode m_battle;
    BattleData m_battleData;
    std::vector<DragonStatus> m_statusBefore;
    BattleLooks m_looks;
    std::vector<BattleUnitLook> m_otherLooks;
    std::int32_t m_statusHead[4] = {0, 0, 0, 0};
    bool m_askRestart = false;
    bool m_deckWentHurt = false;
    // The entered run stands at a lost battle not yet answered.
    bool m_lostRun = false;

    // Widgets.
    cStaticText m_regionTitle;
    std::vector<std::unique_ptr<cButton>> m_regionButtons;
    std::unique_ptr<cStaticText> m_regionEmpty;
    std::vector<std::unique_ptr<cButton>> m_stageButtons;
    // The cleared or new picture over the corner of each stage button; none
    // for a stage under way.
    std::vector<std::unique_ptr<cImageBox>> m_stageBadges;
    cStaticText m_titleBar;
    cStaticText m_mapLines[2];
    cProgressBox m_progress;
    cImageBox m_compass;
    cImageBox m_stepPanel;
    cButton m_giveUp;
    cButton m_next;
    std::vector<std::unique_ptr<cImageBox>> m_tiles;
    std::vector<std::unique_ptr<cImageBox>> m_markers;
    // The markers' keyed motions: the waiting bob of the steps ahead, the
    // burst and reveal of a step reached. The picture of a step behind or
    // under the party stays on its still marker.
    std::vector<std::unique_ptr<cAnimatedImageBox>> m_motions;
    cAnimatedImageBox m_stepText;
    std::unique_ptr<cPuppetQuadLayer> m_textLayer;
    std::unique_ptr<cPetSelectView> m_partyView;
    std::unique_ptr<cPetSelectView> m_deckView;
    cPetDirectingDlg m_newPets;
    std::unique_ptr<cSound> m_slideSound;
    std::uint32_t m_slideStart = 0;
    bool m_sliding = false;
    std::vector<std::unique_ptr<cButton>>* m_slideList = nullptr;
    ListView m_regionList;
    ListView m_stageList;
    std::unique_ptr<cImageBox> m_hintNext;
    std::unique_ptr<cImageBox> m_hintPush;
    // Step 5 ends once the party's detail panel has been opened and closed.
    bool m_detailSeen = false;
    std::unique_ptr<cImageSource> m_pointImages;
    std::unique_ptr<cSkelAnimSkin> m_point;
    bool m_widgetsBuilt = false;
    cReceiverScope m_replies{&cAdventureMode::OnPacket, this};
};

} // namespace Lumra
