#pragma once

// The server's battle simulation: two teams fight to the end in one call and
// every event becomes a command the client plays back.

#include "framework/GameRandom.h"
#include "framework/Root.h"
#include "gamedata/BattleValues.h"
#include "gamedata/ItemPair.h"
#include "server/user/BattleCommand.h"

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace Lumra {

class cCommonUserData;
class cGameManager;

class cBattleCmd : public cRoot {
public:
    static constexpr std::uint32_t kSparringRegion = 0xFFFF;
    // The whole command list goes out in one reply beside both teams and the
    // character's whole inventory, uncompressed size being what must fit (the
    // receiving end inflates into a body of the same size). Units that cannot
    // hurt each other would fight for ever: an action that would take the
    // fight past its share ends the battle before it, with no winner and no
    // reward. The rest is kept for the end, experience, item and gold commands.
    static constexpr std::size_t kMaxCommands = 192;
    static constexpr std::size_t kMaxItemCommands = 8;
    static constexpr std::size_t kMaxFightCommands = kMaxCommands - kMaxItemCommands - 3;

    using ConditionItemSource = std::function<bool(std::vector<ItemPair>&)>;

    cBattleCmd();
    ~cBattleCmd() override;

    // The character whose battles these are; not owned.
    void SetOwner(cCommonUserData* owner) { m_owner = owner; }
    cCommonUserData* GetOwner() const { return m_owner; }
    // The items the owner's running events ask for; none set means none wanted.
    void SetConditionItemSource(ConditionItemSource source) { m_conditionItems = std::move(source); }
    // The static data and generator; null restores the game manager's tables
    // and the game generator.
    void SetGameManager(const cGameManager* game) { m_game = game; }
    void SetTables(const SkillTable* skills, const MonsterTable* monsters);
    void SetRandom(cRandomSource* rng) { m_rngOverride = rng; }

    bool CreateBattleCmd(std::uint32_t region, const std::vector<BattleMonsterEntry>& entriesA,
                         const std::vector<BattleMonsterEntry>& entriesB, BattleCmdRecord& out,
                         std::vector<DragonStatus>& playerResults, std::vector<BattleUnitView>* views,
                         std::vector<DragonStatus>* enemyResults, bool restart, bool eventFlag);

    bool BuildTeam(const std::vector<BattleMonsterEntry>& entries, BattleTeam& team, bool sparring, bool playerTeam,
                   bool restart);
    // Fights two built teams to the end (coin flip first) and appends the end command.
    // Returns false when an action fails; `winnerA`/`winnerB` tell who won (neither at the cap).
    bool Fight(BattleTeam& teamA, BattleTeam& teamB, std::vector<BattleCommand>& commands, bool eventFlag,
               bool& winnerA, bool& winnerB);
    bool AddExpCommand(const BattleTeam& losers, const std::vector<BattleMonsterEntry>& entries,
                       std::vector<BattleCommand>& commands);
    bool AddRewardCommands(const std::vector<BattleMonsterEntry>& entries, std::vector<BattleCommand>& commands);

    // ---- One action. `side` is true when team A acts.
    bool TakeTurn(bool side, BattleTeam& teamA, BattleTeam& teamB, std::vector<BattleCommand>& commands,
                  bool eventFlag);
    void ExpireEffects(bool side, BattleTeam& team, std::vector<BattleCommand>& commands);
    void ChooseTarget(BattleTeam& team);
    bool SkipTurn(bool side, BattleTeam& team, std::vector<BattleCommand>& commands);
    // Returns what the blow took from the target's hit points.
    std::int32_t NormalAttack(bool side, BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands);
    bool EventBattleAttack(bool side, BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands);
    // 1: a skill was used; -1: failure; anything else: attack normally.
    int UseSkill(bool side, BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands);
    // As above; `taken` gets what a single blow took from the target's hit points.
    int UseSkill(bool side, BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands,
                 std::int32_t& taken);
    bool WakeTarget(bool side, BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands);
    // The last command turned back by the target's reflection; a blow gives
    // back only what it took from the target (`taken`).
    bool ReflectSkill(BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands,
                      std::int32_t taken);
    bool RollEvasion(const BattleUnit& attacker, const BattleUnit& target);
    std::pair<bool, float> RollCritical(const BattleTeam& team, const BattleUnit& attacker);

    struct SkillUse;

    // Whether a skill of this kind is one a unit uses on its turn (rather
    // than one that works by itself).
    static bool IsActiveKind(std::uint32_t kind);

private:
    // The skill the acting unit uses this turn, if it uses one (draws first).
    bool ChooseSkill(BattleTeam& team, BattleTeam& opponents, std::uint32_t& chosen);
    // Skill kinds and their handlers.
    struct SkillKindRow;
    static std::span<const SkillKindRow> SkillKinds();
    static bool HandlesKind(const SkillKindRow& row, std::uint32_t kind);
    BattleCommand AttackOne(SkillUse& use);
    BattleCommand AttackAll(SkillUse& use);
    BattleCommand Drain(SkillUse& use);
    BattleCommand AilTarget(SkillUse& use);
    BattleCommand ReviveOne(SkillUse& use);
    BattleCommand ReviveAll(SkillUse& use);
    BattleCommand BoostSelf(SkillUse& use);
    BattleCommand HealOne(SkillUse& use);
    BattleCommand HealAll(SkillUse& use);
    BattleCommand CureOneAilment(SkillUse& use);
    BattleCommand CureAllAilments(SkillUse& use);
    BattleCommand InstantKill(SkillUse& use);

private:
    const cGameManager& Game() const;
    const SkillTable& Skills() const;
    const MonsterTable& Monsters() const;
    cRandomSource& Rng() const { return m_rngOverride ? *m_rngOverride : GameRandom(); }
    std::uint32_t KindOf(std::uint32_t skill) const { return SkillType(Skills(), skill); }
    bool HoldsEffect(const BattleUnit& unit, std::uint32_t kinds) const;
    bool RollReflection(const BattleUnit& unit);
    bool HoldsCounter(const BattleUnit& unit) const;
    // The last blow turned back by the target's counter; `taken` is what it
    // took from the target, all the target gets back.
    bool CounterAttack(BattleTeam& team, BattleTeam& opponents, std::vector<BattleCommand>& commands,
                       std::int32_t taken);
    bool BuildUnit(const BattleMonsterEntry& entry, BattleUnit& unit);

    cCommonUserData* m_owner = nullptr;
    ConditionItemSource m_conditionItems;
    const cGameManager* m_game = nullptr;
    const SkillTable* m_skills = nullptr;
    const MonsterTable* m_monsters = nullptr;
    cRandomSource* m_rngOverride = nullptr;
    // What the last drain gave its caster, short of the amount drained when
    // the caster came to its maximum.
    std::int32_t m_drainGain = 0;
};

} // namespace Lumra
