#pragma once

#include "client/adventure/BattleActs.h"
#include "client/adventure/BattleLayout.h"
#include "gamedata/BattleRecords.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/BattleMessages.h"
#include "ui/AnimatedImageBox.h"
#include "ui/Button.h"
#include "ui/IconButton.h"
#include "ui/ImageBox.h"
#include "ui/PageList.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cClientHost;
class cPuppetQuadLayer;
class cBattleStateBar;
class cPetSelectView;
class cRenderer;
class cSound;

// How a unit looks and stands before the battle: its status block, genome,
// species and name (260 bytes on the wire).
struct BattleUnitLook {
    static constexpr std::size_t kWireSize = 260;
    static constexpr std::size_t kNameSize = 17;

    DragonStatus status;
    DnaRecord genome;
    std::uint16_t type = 0;
    std::u16string name;
};

enum eBattleSide : std::int32_t { kBattleSideA = 0, kBattleSideB = 1 };

// What a battle reply gives the screen: both sides, the commands in playing
// order and the assistant's status as it was before the battle. A restart's
// kept monster conditions are passed on for the adventure mode.
struct BattleData {
    std::vector<BattleMonsterEntry> sideA;
    std::vector<BattleMonsterEntry> sideB;
    std::vector<Msg::BattleCommandFields> commands;
    AssistantStatus assistant;
    std::uint8_t restart = 0;
    std::vector<CombatantCondition> saved;
};

// The looks of each side's units, one record per entry in entry order: the
// status before the battle, and the genome, type and name of a unit that
// brings them (monsters and units without looks keep an empty record).
struct BattleLooks {
    std::vector<BattleUnitLook> sideA;
    std::vector<BattleUnitLook> sideB;
};

// Playback states: 0 idle, 1 entrance, 2 playback, 3 result, 4 rewards, 5 done.
enum eBattleState : std::int32_t {
    kBattleIdleState = 0,
    kBattleEntrance = 1,
    kBattlePlayback = 2,
    kBattleResult = 3,
    kBattleRewards = 4,
    kBattleDone = 5,
};

inline constexpr std::uint32_t kBattleStepMs = 470;
inline constexpr std::uint32_t kBattleResultMs = 1800;

// Units with any of these flags belong to the player's party.
inline constexpr std::uint32_t kBattlePartyFlags = 0xC3;

enum eBattleSound : std::int32_t {
    kBattleSoundWin = 0,
    kBattleSoundLose = 1,
    kBattleSoundSkill = 2,
    kBattleSoundEvade = 3,
    kBattleSoundCritical = 4,
    kBattleSoundBlow = 5,
};

// The battle screen: a region's battlefield with the two parties standing on
// it, their panels, the banner and shake that go with blows and skills, the
// start text, the result window and the skip bar. The playback drives it
// through these operations; this half builds and moves what is seen.
class cBattleMode {
public:
    cBattleMode();
    ~cBattleMode();
    cBattleMode(const cBattleMode&) = delete;
    cBattleMode& operator=(const cBattleMode&) = delete;

    // Makes the controls, all hidden but the ones a battle always shows.
    bool Init(cClientHost* context, cRenderer* renderer);
    bool Release();

    // ---- Playback of a battle the server decided.
    // Sets the field up for the battle and starts its entrance; nothing when
    // a side or the command list is empty. With `keepEnemies` (the next
    // battle of a stage) only side A slides in.
    bool Start(std::uint16_t regionId, const BattleData& data, const BattleLooks& looks, bool keepEnemies);
    // One frame: the controls and units, then the playback's state.
    bool Update(const UIInputEvent* events, int count);
    bool Render();
    void SetVisible(bool on) { m_visible = on; }
    void SetActive(bool on) { m_active = on; }
    bool IsVisible() const { return m_visible; }
    bool IsActive() const { return m_active; }
    bool IsFinished() const { return m_finished; }
    bool IsWon() const { return m_won; }
    std::int32_t GetState() const { return m_state; }
    std::size_t GetCommandIndex() const { return m_commandIndex; }
    std::int32_t GetPhase() const { return m_phase; }
    const std::vector<std::unique_ptr<cIconButton<cButton>>>& RewardItems() const { return m_rewards; }
    const std::vector<std::u16string>& RewardLabels() const { return m_rewardLabels; }
    const BattleData& Data() const { return m_data; }
    // A reward label: the item's name, " x" and the count; the row fits it
    // to its room when it is drawn.
    static std::u16string RewardItemLabel(std::u16string_view name, std::uint32_t count);

    // Reads the region's battle file and places the background, the field
    // lines, the banner, the effect text and the skip bar.
    bool LayoutBackground(std::uint16_t regionId);
    // The units of one side, built from its entries and look list, placed on
    // the field with their status; the owner has laid out the background.
    bool CreateUnits(std::int32_t side, const std::vector<BattleMonsterEntry>& entries,
                     const std::vector<BattleUnitLook>& looks, bool keepEnemies);
    bool PlaceUnit(cBattleStateBar& unit, std::uint8_t position, bool partySide, const DragonStatus& status);
    // Fills both party panels with the sides' units and places them.
    bool FillPartyPanels(std::uint16_t regionId);
    // Group 0 every unit, 1 side A only, 2 side B only.
    void BeginSlideIn(std::int32_t group);
    void AdvanceSlideIn();
    // Pops the start text with its sound, over the field.
    bool ShowStartText();
    // Banner, sound and shake of a blow or skill: mode 0 critical, 1 skill,
    // -1 no banner; an evaded blow only sounds. Its skill is described as
    // its name comes up (DescribeSkill).
    bool ScreenEffect(std::int32_t mode, bool evade);
    // The skill's description on the foot line, in place of the last; the
    // field calls it as the skill's name comes up over its unit.
    bool DescribeSkill(std::uint32_t skill);
    void AdvanceShake();

    // One frame of what this half owns: the controls, the units, the panels,
    // the slide-in and the shake.
    bool UpdateField(const UIInputEvent* events, int count);
    bool RenderField();
    // Units in draw order: higher on the screen first.
    void SortDrawList();

    const BattleLayout& Layout() const { return m_layout; }
    cImageBox* BackBackground() const { return m_back.get(); }
    cImageBox* FrontBackground() const { return m_front.get(); }
    cImageBox& Banner() { return m_banner; }
    cImageBox& UpperLine() { return m_upperLine; }
    cImageBox& LowerLine() { return m_lowerLine; }
    cStaticText& ResultWindow() { return m_result; }
    cButton& OkButton() { return m_ok; }
    // The paged list of a victory's rewards, two rows a page, over the OK button.
    cPageList& RewardList() { return m_rewardList; }
    cButton& SkipBar() { return m_skip; }
    cUIBoxWithShader& DimLayer() { return m_dim; }
    cAnimatedImageBox& EffectText() { return m_effectText; }
    // The description of the skill whose name shows, along the field's foot.
    cAnimatedImageBox& FootLine() { return m_footLine; }
    cPetSelectView* PartyPanel(std::int32_t side) const { return m_panels[std::size_t(side & 1)].get(); }
    cSound* Sound(std::int32_t index) const { return m_sounds[std::size_t(index)].get(); }
    const std::vector<std::unique_ptr<cBattleStateBar>>& Units() const { return m_units; }
    const std::vector<cBattleStateBar*>& SideUnits(std::int32_t side) const { return m_sides[std::size_t(side & 1)]; }
    const std::vector<cBattleStateBar*>& DrawList() const { return m_drawList; }
    bool IsSlideInActive() const { return m_slideIn; }
    bool IsShakeActive() const { return m_shake; }
    std::int32_t GetShakeStep() const { return m_shakeStep; }
    BattlePoint GetShakeBase() const { return m_shakeBase; }
    bool SideHoldsParty(std::int32_t side) const { return m_partySide[std::size_t(side & 1)]; }
    void SetSideHoldsParty(std::int32_t side, bool on) { m_partySide[std::size_t(side & 1)] = on; }
    void SetAnimationsEnabled(bool on) { m_animations = on; }
    bool IsAnimationsEnabled() const { return m_animations; }
    // Deletes every unit and empties the lists.
    void ClearUnits();

private:
    // Playback steps.
    bool RunPlayback();
    bool Busy() const;
    bool Step();
    bool Opening(const Msg::BattleCommandFields& command);
    bool Effect(const Msg::BattleCommandFields& command);
    // Names the effect of `kinds` the unit holds, if it holds one: it acts now.
    bool NameHeld(bool sideA, std::uint32_t index, std::uint32_t kinds);
    bool Skip();
    void SyncPanels();
    bool ShowResult();
    bool ShowRewards();
    bool AddReward(const std::u16string& icon, const std::u16string& label);
    void ClearRewards();
    // The right edge of the party's dragons as drawn, in screen pixels.
    std::int32_t PartyRightEdge() const;
    // Moves the assistant's line `shift` pixels right of its home place.
    void ShiftAssistantLine(std::int32_t shift);
    void Finish();
    cBattleStateBar* UnitAt(bool sideA, std::uint32_t index) const;
    bool MakeResultWindow();

    bool MakeControls();
    bool LoadBackgrounds(const std::u16string& backFile, const std::u16string& frontFile);
    // The lines, the front background and the banner (centred on it) follow
    // the back one.
    void FollowBackground();
    bool StatusOf(const BattleMonsterEntry& entry, std::size_t index, const std::vector<BattleUnitLook>& looks,
                  bool sideHoldsParty, bool keepEnemies, DragonStatus& status, std::u16string& name,
                  const BattleUnitLook*& look) const;

    cClientHost* m_context = nullptr;
    cRenderer* m_renderer = nullptr;
    std::uint16_t m_regionId = 0;
    BattleLayout m_layout;
    std::unique_ptr<cImageBox> m_back;
    std::unique_ptr<cImageBox> m_front;
    cStaticText m_result;
    cImageBox m_banner;
    cImageBox m_upperLine;
    cImageBox m_lowerLine;
    cButton m_ok;
    cUIBoxWithShader m_dim;
    cButton m_skip;
    cAnimatedImageBox m_effectText;
    cAnimatedImageBox m_footLine;
    std::unique_ptr<cPuppetQuadLayer> m_textLayer;
    std::array<std::unique_ptr<cPetSelectView>, 2> m_panels;
    std::array<std::unique_ptr<cSound>, 6> m_sounds;
    std::unique_ptr<cSound> m_startSound;

    // Shake and banner.
    BattlePoint m_shakeBase;
    std::int32_t m_shakeStep = 0;
    std::uint32_t m_shakeTime = 0;
    std::int32_t m_bannerMode = -1;
    bool m_shake = false;

    // Slide-in.
    bool m_animations = true;
    bool m_slideIn = false;
    std::int32_t m_slideGroup = 0;
    std::uint32_t m_slideStart = 0;
    std::vector<cBattleStateBar*> m_slideUnits;
    std::vector<BattlePoint> m_slideTargets;
    std::vector<BattlePoint> m_slideStarts;

    std::vector<std::unique_ptr<cBattleStateBar>> m_units;
    std::array<std::vector<cBattleStateBar*>, 2> m_sides;
    std::vector<cBattleStateBar*> m_drawList;
    std::array<bool, 2> m_partySide = {false, false};

    // Playback.
    BattleData m_data;
    cBattleHeldEffects m_held;
    std::int32_t m_state = kBattleIdleState;
    std::int32_t m_savedDepth = 0;
    // How far the assistant and her line stand right of her home while
    // the rewards show.
    std::int32_t m_assistantShift = 0;
    std::size_t m_commandIndex = 0;
    std::uint32_t m_nextStep = 0;
    std::uint32_t m_resultTime = 0;
    std::int32_t m_phase = 0;
    std::vector<std::unique_ptr<cIconButton<cButton>>> m_rewards;
    cPageList m_rewardList;
    std::vector<std::u16string> m_rewardLabels;
    bool m_visible = false;
    bool m_active = false;
    bool m_finished = true;
    bool m_keepEnemies = false;
    bool m_won = false;
};

} // namespace Lumra
