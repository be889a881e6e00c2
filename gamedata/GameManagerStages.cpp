// The manager's adventure stages: each stage's script, its per-step questions
// and the draws of item boxes, healing and clear rewards.

#include "gamedata/GameManager.h"

#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/Text.h"
#include "gamedata/CSVLoader.h"
#include "gamedata/ColumnParse.h"
#include "gamedata/StageCells.h"
#include "gamedata/StageScriptCheck.h"
#include "gamedata/SplitString.h"
#include "gamedata/StageRules.h"
#include "gamedata/StageScriptPath.h"

#include <optional>

namespace Lumra {

namespace {

// Step s is column s + 1; the step answers only when it has the kind asked for.
bool IsStepOfKind(const cCSVLoader& s, std::uint32_t step, std::int32_t kind)
{
    // The step is widened before adding 1, because the largest 32-bit step would otherwise wrap to
    // column 0, the name column. The bounds test must stand before the cell is read.
    return StageCells::IsNamed(s) && std::uint64_t{step} + 1 < s.GetColumnCount() &&
           StageCells::Number(s, 0, step + 1) == kind;
}

// The first step column of the clear kind (the name column is never one,
// whatever number the name begins with).
std::optional<std::uint32_t> ClearColumn(const cCSVLoader& s)
{
    // The kinds stand in row 0, so a script without rows has nothing to search.
    if (s.GetRowCount() == 0) {
        return std::nullopt;
    }
    for (std::uint32_t column = 1; column < s.GetColumnCount(); ++column) {
        if (StageCells::Number(s, 0, column) == kStepClear) {
            return column;
        }
    }
    return std::nullopt;
}

} // namespace

// Nearly all the stage questions below start here. The pointer belongs to the stage list and is
// null for an unknown stage, so LoadAdventureStages has to run first and callers must test the
// result.
const cCSVLoader* cGameManager::StageScript(std::uint16_t regionId, std::uint16_t stageId) const
{
    std::size_t index = 0;
    if (!GetAdventureStageIndex(regionId, stageId, index)) {
        return nullptr;
    }
    return m_adventureStages[index].script.get();
}

// Bundles the lookups that the script check uses to tell whether an id exists. The functions hold
// a pointer to this manager, so the returned object must not outlive it.
StageReferences cGameManager::Known()
{
    StageReferences known;
    // The server half draws the reward from its own copy of the static tables.
    known.pet = [this](std::uint32_t id) {
        ReferencePetInfo pet;
        // The pet is read into a local and dropped; the answer is just whether the row could be
        // read.
        return ReadReferencePetInfo(UserDB(), id, pet);
    };
    // Items and monsters are known once Init read their tables. (The stages a
    // clear opens are checked by the content build, against the whole table.)
    known.item = [this](std::uint32_t id) {
        ItemInfo item;
        // With an empty table each id passes, so a load that runs before Init does not reject
        // scripts for items it cannot look up.
        return m_items.empty() || GetItemInfo(id, item, false);
    };
    known.monster = [this](std::uint32_t id) {
        MonsterInfo monster;
        return m_monsters.empty() || GetMonsterInfo(id, monster);
    };
    return known;
}

// Loads all stages or none: the rows come first, then each script is read and checked, and one bad
// script drops the whole list.
bool cGameManager::LoadAdventureStages()
{
    // A filled list is the sign of a finished load. This is why the failure paths below clear it:
    // a leftover row would make the next call report success.
    if (!m_adventureStages.empty()) {
        return true;
    }
    if (!LoadAdventureStageInfo()) {
        m_adventureStages.clear();
        return false;
    }
    for (AdventureStage& stage : m_adventureStages) {
        cCSVLoader& script = *stage.script;
        const bool path = IsStageScriptPath(stage.script_name);
        // The path test comes first and stops the chain, so a name that fails it is never opened.
        const bool read = path && script.Load(stage.script_name) && script.Parse();
        std::u16string damage;
        if (!path) {
            damage = u"not a file under Stages/";
        } else if (read) {
            // The shape of the script is checked before its references, since looking up ids makes
            // sense only once the cells are where they belong.
            damage = StageScriptDamage(script);
            if (damage.empty()) {
                damage = StageScriptUnknowns(script, Known());
            }
        }
        // A script that failed to load or parse has no damage text at this point, so it skips this
        // report and is caught by the next test.
        if (!damage.empty()) {
            ReportLoadFailure(u"cGameManager::LoadAdventureStages", stage.script_name, damage);
        }
        if (!read || !damage.empty()) {
            GetLog()->Write(kLogFail, u"cGameManager::LoadAdventureStages, stage %u-%u cannot be read (%s)",
                            stage.region_id, stage.stage_id, stage.script_name);
            // Nothing half-loaded stays behind: a later call tries again.
            m_adventureStages.clear();
            return false;
        }
    }
    return true;
}

// The index is a position in m_adventureStages and holds until the list is loaded anew. On a miss
// it is left unwritten.
bool cGameManager::GetAdventureStageIndex(std::uint16_t regionId, std::uint16_t stageId, std::size_t& index) const
{
    for (std::size_t i = 0; i < m_adventureStages.size(); ++i) {
        if (m_adventureStages[i].region_id == regionId && m_adventureStages[i].stage_id == stageId) {
            index = i;
            return true;
        }
    }
    return false;
}

// Column 0 describes the stage itself: its name in row 0, its level in row 1 and its stamina in
// row 2. The steps begin at column 1.
bool cGameManager::GetAdventureStageName(std::uint16_t regionId, std::uint16_t stageId, std::u16string& out) const
{
    const cCSVLoader* s = StageScript(regionId, stageId);
    if (!s || !StageCells::IsNamed(*s)) {
        return false;
    }
    out = StageCells::Text(*s, 0, 0);
    return true;
}

bool cGameManager::GetAdventureStageLevel(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t& out) const
{
    const cCSVLoader* s = StageScript(regionId, stageId);
    if (!s || !StageCells::IsNamed(*s)) {
        return false;
    }
    out = StageCells::NumberU(*s, 1, 0);
    return true;
}

bool cGameManager::GetAdventureStamina(std::uint16_t regionId, std::uint16_t stageId, std::uint16_t& out) const
{
    const cCSVLoader* s = StageScript(regionId, stageId);
    if (!s || !StageCells::IsNamed(*s)) {
        return false;
    }
    out = static_cast<std::uint16_t>(StageCells::Number(*s, 2, 0));
    return true;
}

// Entry i of out is the kind of step i, read from column i + 1, so its index can be passed as the
// step to the questions below. A script without step columns gives false.
bool cGameManager::GetAdventureStageStep(std::uint16_t regionId, std::uint16_t stageId,
                                         std::vector<std::int32_t>& out) const
{
    const cCSVLoader* s = StageScript(regionId, stageId);
    if (!s || !StageCells::IsNamed(*s)) {
        return false;
    }
    out.clear();
    for (std::uint32_t column = 1; column < s->GetColumnCount(); ++column) {
        out.push_back(StageCells::Number(*s, 0, column));
    }
    return !out.empty();
}

bool cGameManager::GetAdventureStageBattle(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step,
                                           std::vector<std::vector<std::uint32_t>>& out) const
{
    const cCSVLoader* s = StageScript(regionId, stageId);
    if (!s || !IsStepOfKind(*s, step, kStepBattle)) {
        return false;
    }
    out.clear();
    // A zero in row 1 means that the script names no monsters for this battle: the call succeeds
    // with an empty list.
    if (StageCells::Number(*s, 1, step + 1) == 0) {
        return true;
    }
    std::vector<std::u16string> pieces;
    const char16_t* ids = StageCells::Text(*s, 2, step + 1);
    // The monsters of a step stand in one cell, so the text 3,5 becomes one group with the ids 3
    // and 5. A missing cell is treated as empty text because a null pointer cannot be passed on as
    // a string.
    SplitString(ids ? ids : u"", u',', pieces);
    std::vector<std::uint32_t> monsters;
    for (const std::u16string& piece : pieces) {
        monsters.push_back(ColumnU32(ToUtf8(piece).c_str()));
    }
    // A fight needs an opponent: a step naming none is a broken script.
    const bool known = !monsters.empty() && CheckMonsterIDs(monsters);
    // The group is handed out even when its ids are unknown, so the return value decides whether
    // it may be used. The check had to come before the move, which empties the local list.
    out.push_back(std::move(monsters));
    return known;
}

bool cGameManager::GetAdventureStageItemBox(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step,
                                            std::vector<ItemPair>& out, cRandomSource& rng) const
{
    const cCSVLoader* s = StageScript(regionId, stageId);
    if (!s || !IsStepOfKind(*s, step, kStepItemBox)) {
        return false;
    }
    // Row 1 of the step describes the box, and DrawItemBox makes the draw with the caller's random
    // source. Asking twice can therefore give different items.
    DrawItemBox(StageCells::Text(*s, 1, step + 1), out, rng);
    return true;
}

// Rows 1 to 3 of the step hold HP, MP and the conditions to cure. HP and MP are fixed values,
// while the cure depends on a draw.
bool cGameManager::GetAdventureHealingInfo(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step,
                                           std::int32_t& hp, std::int32_t& mp, std::uint32_t& cureMask,
                                           cRandomSource& rng) const
{
    const cCSVLoader* s = StageScript(regionId, stageId);
    if (!s || !IsStepOfKind(*s, step, kStepHealing)) {
        return false;
    }
    hp = StageCells::Number(*s, 1, step + 1);
    mp = StageCells::Number(*s, 2, step + 1);
    cureMask = StageCells::NumberU(*s, 3, step + 1);
    // The cure is kept when the number drawn divides by 3: 9 keeps the mask, 10 clears it. A step
    // without a cure draws nothing and so leaves the random sequence where it was.
    if (cureMask != 0 && rng.Next() % 3 != 0) {
        cureMask = 0;
    }
    return true;
}

// The amount stands in row 1 of the step, as it does for gold and experience below. A step of
// another kind returns false and leaves out unchanged.
bool cGameManager::GetAdventureStaminaUp(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step,
                                         std::uint16_t& out) const
{
    const cCSVLoader* s = StageScript(regionId, stageId);
    if (!s || !IsStepOfKind(*s, step, kStepStaminaUp)) {
        return false;
    }
    out = static_cast<std::uint16_t>(StageCells::Number(*s, 1, step + 1));
    return true;
}

bool cGameManager::GetAdventureGolds(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step,
                                     std::int32_t& out) const
{
    const cCSVLoader* s = StageScript(regionId, stageId);
    if (!s || !IsStepOfKind(*s, step, kStepGold)) {
        return false;
    }
    out = StageCells::Number(*s, 1, step + 1);
    return true;
}

bool cGameManager::GetAdventureExp(std::uint16_t regionId, std::uint16_t stageId, std::uint32_t step,
                                   std::uint32_t& out) const
{
    const cCSVLoader* s = StageScript(regionId, stageId);
    if (!s || !IsStepOfKind(*s, step, kStepExp)) {
        return false;
    }
    out = StageCells::NumberU(*s, 1, step + 1);
    return true;
}

// Takes no step number, since ClearColumn finds the clear step by its kind. Its row 1 lists pairs
// of region and stage.
bool cGameManager::GetAdventureRewardsOnClearStep(std::uint16_t regionId, std::uint16_t stageId,
                                                  std::vector<std::pair<std::uint16_t, std::uint16_t>>& out) const
{
    out.clear();
    const cCSVLoader* s = StageScript(regionId, stageId);
    const std::optional<std::uint32_t> column = s ? ClearColumn(*s) : std::nullopt;
    if (!column) {
        return false;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    if (!ReadNumberPairs(StageCells::Text(*s, 1, *column), pairs)) {
        return false;
    }
    for (const auto& [region, stage] : pairs) {
        // The pairs are read as 32-bit numbers and narrowed here to the 16-bit ids that the stage
        // list uses.
        out.emplace_back(static_cast<std::uint16_t>(region), static_cast<std::uint16_t>(stage));
    }
    return true;
}

// Reads row 2 of the same clear column. The pairs come back in the form that
// PickAdventureClearRewards takes as weights; nothing is drawn yet.
bool cGameManager::GetAdventureClearRewards(std::uint16_t regionId, std::uint16_t stageId,
                                            std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) const
{
    out.clear();
    const cCSVLoader* s = StageScript(regionId, stageId);
    const std::optional<std::uint32_t> column = s ? ClearColumn(*s) : std::nullopt;
    if (!column) {
        return false;
    }
    return ReadNumberPairs(StageCells::Text(*s, 2, *column), out);
}

// True with an empty out means that there is no reward, true with one entry is the pet won, and
// false means that the draw or the reading of the pet failed.
bool cGameManager::PickAdventureClearRewards(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& weights,
                                             std::vector<ReferencePetInfo>& out, cRandomSource& rng)
{
    out.clear();
    if (weights.empty()) {
        return true;
    }
    std::optional<std::uint32_t> picked;
    if (!DrawClearReward(weights, picked, rng)) {
        return false;
    }
    // Drawing nothing is a regular outcome, not an error, so it must not be reported as false.
    if (!picked) {
        return true;
    }
    // The server half reads the pet from its own copy of the static tables.
    ReferencePetInfo pet;
    if (!ReadReferencePetInfo(UserDB(), *picked, pet)) {
        return false;
    }
    out.push_back(pet);
    return true;
}

} // namespace Lumra
