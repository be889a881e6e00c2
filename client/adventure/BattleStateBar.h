#pragma once

#include "client/adventure/BattleLayout.h"
#include "ui/AnimatedImageBox.h"
#include "ui/GageBox.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

class cAnimationBox;
class cClientHost;
class cPuppetQuadLayer;
class cImageSource;
class cPet;
class cRenderer;
class cSound;
class cUIBoxWithFP;
struct DnaRecord;

// Unit actions the battle playback asks for.
enum eBattleAction : std::int32_t {
    kBattleCast = 0,
    kBattleHit = 1,
    kBattleEvade = 2,
    kBattleGain = 3,
    kBattleIdle = 4,
    kBattleLoss = 5,
    kBattlePop = 6,
    kBattlePopOther = 7,
    kBattleVictory = 8,
    kBattleFall = 9,
    kBattleSkillText = 10,
    kBattleSkillTextShort = 11,
};

inline constexpr std::uint32_t kBattleGainColour = 0xFF4397FFu;
inline constexpr std::uint32_t kBattleLossColour = 0xFFFF6464u;
inline constexpr std::uint32_t kBattlePlainColour = 0xFFFFFFFFu;
inline constexpr std::int32_t kBattlePopDepth = 1001;
// A unit's quips stand over every unit, skill effect and burst of the field,
// whatever depth the rewards raise the party to.
inline constexpr std::int32_t kBattleQuipDepth = 1020;

// A floating number as the battle writes it: always signed, "+0" for zero.
std::u16string BattleNumberText(std::int32_t value);

// The dragon model's motion sets that play the battle's actions. The model
// loads idle, walk, hop, flap, roar and unwell in that order: a blow is a
// roaring lunge, a hit the slump, a victory the hop of joy, an evasion a
// flap aside.
enum eBattleMotion : std::size_t {
    kMotionIdle = 0,
    kMotionVictory = 2,
    kMotionEvade = 3,
    kMotionAttack = 4,
    kMotionHurt = 5,
};

// One combatant of the battle screen: its dragon (or a monster's reference
// dragon), HP and MP bars with the attribute icon over its head, the retire
// mark, floating numbers and speech lines, skill effects, and the short
// actions the playback asks of it.
class cBattleStateBar {
public:
    struct SkillEffect {
        std::uint32_t skill = 0;
        std::unique_ptr<cAnimationBox> box;
        std::unique_ptr<cSound> sound;
        bool behind = false;
    };

    cBattleStateBar();
    ~cBattleStateBar();
    cBattleStateBar(const cBattleStateBar&) = delete;
    cBattleStateBar& operator=(const cBattleStateBar&) = delete;

    // Builds the unit: a party-side assistant or dragon of the player from the
    // player's own data; a monster on the other side from its reference
    // dragon; any other unit from `genome` and `petType` (none: false).
    bool Init(cClientHost* context, cRenderer* renderer, std::u16string_view name, const char16_t* hpBar,
              const char16_t* hpGrowing, const char16_t* hpShrinking, std::int32_t maxHp, std::int32_t maxMp,
              std::uint32_t entryFlags, std::uint32_t entryId, bool partySide, float backgroundScale,
              const DnaRecord* genome, std::uint16_t petType);
    bool Update(const UIInputEvent* events, int count);
    bool Render();
    bool Release();

    // Moves the unit box; a standing unit's dragon follows with its root at
    // the box's centre, a fallen one stays where it fell.
    bool SetPosition(std::int32_t x, std::int32_t y);
    // The unit's boxes and its dragon's parts at `depth`.
    void SetDepth(std::int32_t depth);
    // `target` is a world point (the screen centre at 0, 0, y up); null for none.
    bool PlayAction(std::int32_t action, const float* target, std::int32_t value, bool flag);

    bool SetHP(std::int32_t value);
    bool SetMP(std::int32_t value);
    bool AddHP(std::int32_t delta);
    bool AddMP(std::int32_t delta);
    bool ApplyRetireState(bool silent);
    bool PlaySkillEffect(std::uint32_t skill);
    // The skill's name in its burst over the unit, once the unit's earlier
    // texts have played: a skill that acts apart from a cast (a ward taking
    // a blow, a counter, a boost landing) is named where it acts.
    bool NameSkill(std::uint32_t skill);
    // The skill whose name began to show over the unit by `now` since the
    // last call, the latest if several did; false when none did.
    bool TakeNameShown(std::uint32_t now, std::uint32_t& skill);
    // After a skip: every action over at once, the idle pose back.
    bool Settle();
    // The world position of the main skeleton's "root"; false without one.
    bool GetRootPosition(float& x, float& y) const;
    // The screen columns its dragon and bars cover as posed now; false for
    // a unit that draws nothing there.
    bool GetDrawnSpan(std::int32_t& left, std::int32_t& right) const;

    std::int32_t GetHP() const { return m_hp; }
    std::int32_t GetMaxHP() const { return m_maxHp; }
    std::int32_t GetMP() const { return m_mp; }
    std::int32_t GetMaxMP() const { return m_maxMp; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    std::uint32_t GetWidth() const { return m_retire.GetWidth(); }
    std::uint32_t GetHeight() const { return m_retire.GetHeight(); }
    const std::u16string& GetName() const { return m_name; }
    bool IsBusy() const { return m_busy; }
    std::int32_t GetAction() const { return m_action; }
    bool IsPartySide() const { return m_partySide; }
    // The playback's draw order key, stored by the owner.
    void SetSortKey(float x, float y)
    {
        m_sortKeyX = x;
        m_sortKeyY = y;
    }
    float GetSortKeyX() const { return m_sortKeyX; }
    float GetSortKeyY() const { return m_sortKeyY; }

    void SetActionsEnabled(bool on) { m_actionsEnabled = on; }
    bool IsActionsEnabled() const { return m_actionsEnabled; }
    void SetEffectsEnabled(bool on) { m_effectsEnabled = on; }
    bool IsEffectsEnabled() const { return m_effectsEnabled; }
    void SetVisible(bool on) { m_visible = on; }
    bool IsVisible() const { return m_visible; }
    void SetActive(bool on) { m_active = on; }
    bool IsActive() const { return m_active; }

    cPet* Model() const { return m_model.get(); }
    cGageBox& HpBar() { return m_hpBar; }
    cGageBox& MpBar() { return m_mpBar; }
    cImageBox& Icon() { return m_icon; }
    cStaticText& RetireMark() { return m_retire; }
    const cStaticText& RetireMark() const { return m_retire; }
    // The picture the unit lies as once fallen: its own kind's.
    const char16_t* FallenPicture() const { return m_fallenImage; }
    cAnimatedImageBox& TextPop() { return m_textPop; }
    cAnimatedImageBox& Speech() { return m_speech; }
    const std::vector<SkillEffect>& SkillEffects() const { return m_effects; }
    std::int32_t GetBarOffset() const { return m_barOffset; }
    const std::vector<std::u16string>& VictoryLines() const { return m_victoryLines; }
    const std::vector<std::u16string>& FallLines() const { return m_fallLines; }
    const std::vector<std::u16string>& EvadeLines() const { return m_evadeLines; }
    // Says `line` over the unit in its speech's font, `delay` ms from now.
    bool Say(std::u16string_view line, std::uint32_t delay);

private:
    bool InitPops();
    bool InitBars(const char16_t* hpBar, const char16_t* hpGrowing, const char16_t* hpShrinking);
    bool BuildModel(std::uint32_t entryFlags, std::uint32_t entryId, const DnaRecord* genome, std::uint16_t petType);
    bool InitIcon();
    bool PlaceBars();
    void ShowBars(bool show);
    bool DriveAction();
    // Poses the model with set n: played once for an action, or looping as
    // the set's file has it when it is the idle set.
    bool ApplySet(std::size_t n, bool once);
    bool ApplyIdle();
    bool RestartAnimation();
    void RemoveLungeKeys();
    bool AddLungeKeys(const float* target, std::uint32_t skill);
    // The number, with an empty burst first and the text 200 ms later when
    // `burst` is set.
    bool PopNumber(std::u16string_view text, std::uint32_t colour, bool burst);
    bool PopLine(const std::vector<std::u16string>& lines, float slower, std::uint32_t delay);
    bool PopSkillName(std::uint32_t skill);
    std::size_t SetCount() const;

    cClientHost* m_context = nullptr;
    cRenderer* m_renderer = nullptr;
    cStaticText m_retire;
    const char16_t* m_fallenImage = nullptr;
    std::unique_ptr<cSound> m_fallSound;
    cGageBox m_hpBar;
    cGageBox m_mpBar;
    cImageBox m_icon;
    std::int32_t m_barOffset = 0;
    std::vector<std::u16string> m_victoryLines;
    std::vector<std::u16string> m_fallLines;
    std::vector<std::u16string> m_evadeLines;
    cAnimatedImageBox m_textPop;
    cAnimatedImageBox m_speech;
    std::unique_ptr<cPuppetQuadLayer> m_popLayer;
    std::unique_ptr<cPuppetQuadLayer> m_quipLayer;
    std::unique_ptr<cPet> m_model;
    std::unique_ptr<cImageSource> m_effectImages;
    std::vector<SkillEffect> m_effects;
    // Each skeleton's clock as loaded: actions play once and at their own
    // speed, the idle set loops again afterwards.
    std::vector<std::uint8_t> m_setLoops;
    std::vector<std::int32_t> m_setDivisors;
    std::u16string m_name;
    std::int32_t m_hp = 0, m_maxHp = 0, m_mp = 0, m_maxMp = 0;
    std::int32_t m_lastX = 0, m_lastY = 0;
    std::int32_t m_x = 0, m_y = 0;
    // When the texts popped over the unit so far have played out.
    std::uint32_t m_popsEnd = 0;
    // Skill names popped and when each begins to show, until told.
    struct NameShown {
        std::uint32_t skill;
        std::uint32_t at;
    };
    std::vector<NameShown> m_names;
    std::int32_t m_action = kBattleIdle;
    std::int32_t m_actionStep = 0;
    std::uint32_t m_actionStart = 0;
    bool m_busy = false;
    bool m_partySide = false;
    bool m_actionsEnabled = true;
    bool m_effectsEnabled = true;
    bool m_visible = true;
    bool m_active = true;
    float m_sortKeyX = 0.0f;
    float m_sortKeyY = 0.0f;
};

} // namespace Lumra
