#pragma once

#include "client/adventure/BattleLayout.h"
#include "gamedata/BattleRecords.h"
#include "gamedata/CharacterRecords.h"
#include "ui/AnimatedImageBox.h"
#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cApplication;
class cBattlePopLayer;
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
    bool Init(cApplication* context, cRenderer* renderer);
    bool Release();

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
    // -1 no banner; an evaded blow only sounds.
    bool ScreenEffect(std::int32_t mode, std::uint32_t skill, bool evade);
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
    cButton& SkipBar() { return m_skip; }
    cUIBoxWithShader& DimLayer() { return m_dim; }
    cAnimatedImageBox& EffectText() { return m_effectText; }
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
    bool MakeControls();
    bool LoadBackgrounds(const std::u16string& backFile, const std::u16string& frontFile);
    // The lines, the front background and the banner follow the back one.
    void FollowBackground();
    bool StatusOf(const BattleMonsterEntry& entry, std::size_t index, const std::vector<BattleUnitLook>& looks,
                  bool sideHoldsParty, bool keepEnemies, DragonStatus& status, std::u16string& name,
                  const BattleUnitLook*& look) const;

    cApplication* m_context = nullptr;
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
    std::unique_ptr<cBattlePopLayer> m_textLayer;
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
};

} // namespace Lumra
