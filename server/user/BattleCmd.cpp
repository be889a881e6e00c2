// Building the two teams, the course of a battle and its rewards.

#include "server/user/BattleCmd.h"

#include "framework/SingleTone.h"
#include "gamedata/CommonUserData.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBHabitats.h"

#include <algorithm>
#include <cstring>

namespace Lumra {

namespace {

// Every battle entry must carry at least one of these bits. BuildTeam rejects an entry without
// one, and BuildUnit uses them to decide where the unit's data comes from.
constexpr std::uint32_t kKindBits =
    kBattleOwnAssistant | kBattleOwnDragon | kBattleOtherAssistant | kBattleOtherDragon | kBattleMonster;
// The mask takes in 0x40 and 0x80, the two preset bits, so a team that fields a preset assistant
// or dragon counts as the player's too.
constexpr std::uint32_t kPlayerBits = 0xC3;
constexpr std::uint32_t kPresetAssistant = 0x40;
constexpr std::uint32_t kPresetDragon = 0x80;
// Compared with the upper four bits of a skill's style only: 0x23 masked with 0xF0 gives 0x20 and
// matches, 0x33 gives 0x30 and does not.
constexpr std::uint8_t kFriendsOnlyStyle = 0x20;

bool IsPlayerTeam(const std::vector<BattleMonsterEntry>& entries)
{
    return std::any_of(entries.begin(), entries.end(),
                       [](const BattleMonsterEntry& e) { return (e.flags & kPlayerBits) != 0; });
}

bool AllDown(const BattleTeam& team)
{
    // all_of is true for an empty range, so a team without units counts as down.
    return std::all_of(team.units.begin(), team.units.end(), IsDown);
}

// Overwrites the seven values in the fixed order of the preset array; whatever else the status
// holds stays as loaded. It must run after the status is copied into the unit, or the copy would
// undo it.
void ApplyPresets(const BattleMonsterEntry& entry, DragonStatus& s)
{
    s.current_hp = entry.preset[0];
    s.max_hp = entry.preset[1];
    s.current_mp = entry.preset[2];
    s.max_mp = entry.preset[3];
    s.striking_power = entry.preset[4];
    s.defensive_power = entry.preset[5];
    s.agility = entry.preset[6];
}

// Totals (item id, count) pairs by item, the count wrapping at 16 bits.
void AddItemCount(std::vector<ItemCount>& list, std::uint32_t itemId, std::uint16_t count)
{
    for (ItemCount& item : list) {
        if (item.item_id == itemId) {
            item.count = static_cast<std::uint16_t>(item.count + count);
            return;
        }
    }
    // Each item keeps a single entry, placed where it was first met.
    list.push_back({itemId, count});
}

} // namespace

std::vector<BattleMonsterEntry> DeckEntries(const std::vector<DeckSlot>& deck, std::uint32_t userId,
                                            std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t flags)
{
    // The entries come out in deck order, one for each slot, and all share the owner key and flags
    // given by the caller.
    std::vector<BattleMonsterEntry> team;
    for (const DeckSlot& s : deck) {
        BattleMonsterEntry e;
        e.user_id = userId;
        e.server_num = serverNum;
        e.slot_num = slotNum;
        e.flags = flags;
        e.id = s.pet_id;
        e.position = s.deck_index;
        e.leader = s.leader;
        team.push_back(e);
    }
    return team;
}

// Writes exactly 20 bytes, lowest byte first: 0x01020304 goes out as 04 03 02 01. The caller
// provides the room, and the field order must match ReadBattleCommand.
void WriteBattleCommand(const BattleCommand& cmd, std::uint8_t* out)
{
    const std::uint32_t fields[5] = {cmd.kind, cmd.actor, cmd.target, cmd.value, cmd.extra};
    for (std::uint32_t v : fields) {
        for (int b = 0; b < 4; ++b) {
            *out++ = static_cast<std::uint8_t>(v >> (8 * b));
        }
    }
}

BattleCommand ReadBattleCommand(const std::uint8_t* in)
{
    std::uint32_t fields[5] = {};
    for (std::uint32_t& v : fields) {
        for (int b = 0; b < 4; ++b) {
            // The cast comes before the shift because a byte would otherwise be promoted to a
            // signed int, and a value of 0x80 or more shifted by 24 would run into the sign bit.
            v |= static_cast<std::uint32_t>(*in++) << (8 * b);
        }
    }
    return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

// Empties the lists but keeps their memory, which suits a record that is filled again; Free gives
// the memory back.
void BattleCmdRecord::Clear()
{
    teamA.clear();
    teamB.clear();
    commands.clear();
}

void BattleCmdRecord::Free()
{
    // Swapping with an empty temporary hands the old buffer to that temporary, which releases it
    // at the end of the statement. clear() alone would keep the capacity.
    std::vector<BattleMonsterEntry>().swap(teamA);
    std::vector<BattleMonsterEntry>().swap(teamB);
    std::vector<BattleCommand>().swap(commands);
}

cBattleCmd::cBattleCmd() = default;
cBattleCmd::~cBattleCmd() = default;

// Either pointer may be null by itself; that table then comes from the game manager again.
void cBattleCmd::SetTables(const SkillTable* skills, const MonsterTable* monsters)
{
    m_skills = skills;
    m_monsters = monsters;
}

const cGameManager& cBattleCmd::Game() const
{
    // Looked up at each call, so a manager set later takes effect at once.
    return m_game ? *m_game : *cSingleTone<cGameManager>::GetInstance();
}

const SkillTable& cBattleCmd::Skills() const
{
    return m_skills ? *m_skills : Game().Skills();
}

const MonsterTable& cBattleCmd::Monsters() const
{
    return m_monsters ? *m_monsters : Game().Monsters();
}

// Builds both teams, runs the fight, adds rewards and then copies the final unit states out. A
// false return can leave the outputs partly filled, so callers should use them only after true.
bool cBattleCmd::CreateBattleCmd(std::uint32_t region, const std::vector<BattleMonsterEntry>& entriesA,
                                 const std::vector<BattleMonsterEntry>& entriesB, BattleCmdRecord& out,
                                 std::vector<DragonStatus>& playerResults, std::vector<BattleUnitView>* views,
                                 std::vector<DragonStatus>* enemyResults, bool restart, bool eventFlag)
{
    // A battle needs someone on both sides; nobody to fight would leave the
    // first action without a target.
    if (entriesA.empty() || entriesB.empty()) {
        return false;
    }
    // Sparring changes two things here: BuildTeam fills the units up and applies passive skills,
    // and no experience, items or gold follow the fight.
    const bool sparring = region == kSparringRegion;
    const bool playerA = IsPlayerTeam(entriesA);
    const bool playerB = IsPlayerTeam(entriesB);

    BattleTeam teamA;
    BattleTeam teamB;
    out.teamA = entriesA;
    if (!m_owner || !BuildTeam(entriesA, teamA, sparring, playerA, restart)) {
        return false;
    }
    out.teamB.resize(entriesB.size());
    if (!m_owner || !BuildTeam(entriesB, teamB, sparring, playerB, restart)) {
        return false;
    }
    out.teamB = entriesB;

    // Both stay false when the fight stops at the command cap, and then the reward step below is
    // passed over.
    bool wonA = false;
    bool wonB = false;
    if (!Fight(teamA, teamB, out.commands, eventFlag, wonA, wonB)) {
        return false;
    }

    // Rewards need a winning side that is the player's. They are worked out from the losing side's
    // entries, and their commands follow the end command that Fight appended.
    if (!sparring && ((wonA && playerA) || (wonB && playerB))) {
        const BattleTeam& losers = wonA ? teamB : teamA;
        const std::vector<BattleMonsterEntry>& lost = wonA ? entriesB : entriesA;
        if (!AddExpCommand(losers, lost, out.commands) || !AddRewardCommands(lost, out.commands)) {
            return false;
        }
    }

    playerResults.clear();
    if (playerA || playerB) {
        // Team A is reported when both sides count as the player's.
        const BattleTeam& team = playerA ? teamA : teamB;
        const std::vector<BattleMonsterEntry>& entries = playerA ? entriesA : entriesB;
        // The result has one element per unit so that indexes match the entries. Elements whose
        // entry has none of the low four flag bits keep a default status, which tells the caller
        // nothing about that unit.
        playerResults.assign(team.units.size(), DragonStatus{});
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].flags & 0xF) {
                playerResults[i] = team.units[i].status;
            }
        }
    }
    if (views) {
        views->clear();
        auto addViews = [&](const BattleTeam& team, const std::vector<BattleMonsterEntry>& entries) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (!(entries[i].flags & (kBattleOtherAssistant | kBattleOtherDragon))) {
                    continue;
                }
                const BattleUnit& unit = team.units[i];
                BattleUnitView view;
                view.status = unit.status;
                view.genome = unit.genome;
                view.pet_type = unit.pet_type;
                // Longer names are cut so the terminating 0 always fits.
                const std::size_t n = std::min(unit.name.size(), BattleUnitView::kNameSize - 1);
                // The name array starts out zeroed, so no terminator has to be written: a name of
                // 20 characters gives 16 copied ones and leaves the last element 0.
                std::copy_n(unit.name.begin(), n, view.name);
                views->push_back(view);
            }
        };
        if (!playerA) {
            addViews(teamA, entriesA);
        }
        if (!playerB) {
            addViews(teamB, entriesB);
        }
    }
    if (enemyResults) {
        // The enemy is the side opposite the player's; when neither side is the player's, team A
        // is taken.
        const BattleTeam& team = playerA ? teamB : teamA;
        const std::vector<BattleMonsterEntry>& entries = playerA ? entriesB : entriesA;
        enemyResults->assign(team.units.size(), DragonStatus{});
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].flags & (kBattleOtherAssistant | kBattleOtherDragon | kBattleMonster)) {
                (*enemyResults)[i] = team.units[i].status;
            }
        }
    }
    return true;
}

bool cBattleCmd::Fight(BattleTeam& teamA, BattleTeam& teamB, std::vector<BattleCommand>& commands, bool eventFlag,
                       bool& winnerA, bool& winnerB)
{
    winnerA = winnerB = false;
    // The lowest bit of one draw picks the side that starts. Its turn counter is set to 1 here,
    // while the other side's is first raised when the move passes to it.
    bool side = (Rng().Next() & 1) != 0;
    (side ? teamA : teamB).turn = 1;
    commands.clear();

    auto countDown = [](const BattleTeam& team) {
        return static_cast<std::size_t>(std::count_if(team.units.begin(), team.units.end(), IsDown));
    };
    // A team that starts with nobody standing loses before anyone moves.
    if (!AllDown(teamA) && !AllDown(teamB)) {
        // An action that would pass the fight's share of the reply is undone
        // whole (commands and units alike) and the battle ends before it.
        const auto act = [&](bool actor) {
            // TakeTurn changes units and appends commands, so both teams and the list length are
            // kept before each action. The result is -1 for failure, 0 for an action undone at the
            // cap and 1 to go on.
            const std::size_t before = commands.size();
            const BattleTeam savedA = teamA;
            const BattleTeam savedB = teamB;
            if (!TakeTurn(actor, teamA, teamB, commands, eventFlag)) {
                return -1;
            }
            // The cap is 192 - 8 - 3 = 181. An action that brings the list to 181 stands, one that
            // brings it to 182 is undone. The 3 leave room for the end, experience and gold
            // commands.
            if (commands.size() > kMaxFightCommands) {
                commands.resize(before);
                teamA = savedA;
                teamB = savedB;
                return 0;
            }
            return 1;
        };
        // The first action runs before the loop, since the loop starts by checking for a finished
        // fight and by deciding who moves next.
        int acted = act(side);
        if (acted < 0) {
            return false;
        }
        // Counts the actions the current side has taken since the move came to it.
        std::size_t j = 0;
        while (acted > 0) {
            const std::size_t downB = countDown(teamB);
            const std::size_t downA = countDown(teamA);
            if (downB == teamB.units.size() || downA == teamA.units.size()) {
                break;
            }
            ++j;
            // A side acts about once per standing unit before the move passes. With 3 units and 1
            // down, j = 1 gives 3 <= 2 and it goes on, j = 2 gives 3 <= 3 and the other side
            // moves. The downed are counted afresh after each action, so a unit lost meanwhile
            // shortens the round.
            if (side && teamA.units.size() <= downA + j) {
                side = false;
                ++teamB.turn;
                j = 0;
            } else if (!side && teamB.units.size() <= downB + j) {
                side = true;
                ++teamA.turn;
                j = 0;
            }
            acted = act(side);
            if (acted < 0) {
                return false;
            }
        }
    }
    winnerA = AllDown(teamB);
    // Team A is tested first, so the two flags are never both true, even if both teams are down.
    winnerB = !winnerA && AllDown(teamA);
    commands.push_back({kBattleCmdEnd, winnerA ? kActorTeamA : 0u, 0, 0, 0});
    return true;
}

// Fills a fresh unit from the source its flags name. The branches are tried in order, so an entry
// with several kind bits is built from the first match. Own units come from the owner's data,
// monsters from the table, other players' units from the database. Position is left to BuildTeam.
bool cBattleCmd::BuildUnit(const BattleMonsterEntry& entry, BattleUnit& unit)
{
    const SkillTable& skills = Skills();
    // Appends the learned skills to the unit. Friendship is asked for once per list, and only for
    // preset units; a skill id beyond the table is kept without the style test.
    auto learned = [&](const std::vector<DragonSkill>& list, bool presetBit) {
        const bool friendOwner = presetBit && m_owner->IsFriend(entry.user_id, entry.server_num, entry.slot_num);
        for (const DragonSkill& s : list) {
            if (!s.is_learn) {
                continue;
            }
            // Some skills serve a borrowed unit only when its owner is a friend.
            if (presetBit && s.skill_id < skills.size() && (skills[s.skill_id].style & 0xF0) == kFriendsOnlyStyle &&
                !friendOwner) {
                continue;
            }
            unit.skill_levels.push_back({s.skill_id, s.current_level});
        }
    };

    if (entry.flags & kBattleOwnAssistant) {
        const AssistantInfo assistant = m_owner->GetAssistantInfo();
        unit.id = assistant.id;
        unit.name = Game().GetCharacterName(assistant.char_id);
        unit.status = assistant.status;
        unit.attribute = 1;
        learned(assistant.skills, false);
    } else if (entry.flags & kBattleOwnDragon) {
        DragonInfo dragon;
        if (!m_owner->GetDragonInfo(entry.id, dragon)) {
            return false;
        }
        unit.id = dragon.id;
        // The search stops at the end of the array, so a name that fills it without a terminating
        // 0 is still read within bounds.
        unit.name.assign(dragon.name, std::find(dragon.name, dragon.name + DragonInfo::kNameSize, u'\0'));
        unit.status = dragon.status;
        if (!Game().GetPetAttribute(dragon.type, unit.attribute)) {
            return false;
        }
        learned(dragon.skills, false);
    } else if (entry.flags & kBattleMonster) {
        const MonsterInfo* monster = FindMonster(Monsters(), entry.id);
        if (!monster) {
            return false;
        }
        // Copies the whole base part over the unit, so anything set on the unit before this point
        // would be lost.
        unit = static_cast<const BattleUnit&>(*monster);
    } else if (entry.flags & kBattleOtherAssistant) {
        std::vector<AssistantInfo> found;
        // The id is narrowed to 8 bits for the query. Without this test 0x101 would be looked up
        // as assistant 1.
        if (entry.id > 0xFF ||
            !DB::GetAssistantInfo(entry.user_id, entry.server_num, entry.slot_num, found, false,
                                  static_cast<std::uint8_t>(entry.id)) ||
            found.size() != 1) {
            return false;
        }
        const AssistantInfo& assistant = found.front();
        unit.id = assistant.id;
        unit.name = Game().GetCharacterName(assistant.char_id);
        unit.status = assistant.status;
        unit.attribute = 1;
        const bool preset = (entry.flags & kPresetAssistant) != 0;
        learned(assistant.skills, preset);
        if (preset) {
            ApplyPresets(entry, unit.status);
        }
    } else if (entry.flags & kBattleOtherDragon) {
        std::vector<DragonInfo> found;
        // Exactly one record must come back; none or several fail the whole team.
        if (!DB::GetDragonInfo(entry.user_id, entry.server_num, entry.slot_num, found, false, entry.id) ||
            found.size() != 1) {
            return false;
        }
        const DragonInfo& dragon = found.front();
        unit.id = dragon.id;
        unit.name.assign(dragon.name, std::find(dragon.name, dragon.name + DragonInfo::kNameSize, u'\0'));
        unit.status = dragon.status;
        unit.pet_type = static_cast<std::int16_t>(dragon.type);
        unit.genome = dragon.genome;
        if (!Game().GetPetAttribute(dragon.type, unit.attribute)) {
            return false;
        }
        const bool preset = (entry.flags & kPresetDragon) != 0;
        learned(dragon.skills, preset);
        if (preset) {
            ApplyPresets(entry, unit.status);
        }
    } else {
        return false;
    }
    return true;
}

// Adds one unit per entry in the same order. CreateBattleCmd and AddExpCommand rely on this when
// they use one index for both lists.
bool cBattleCmd::BuildTeam(const std::vector<BattleMonsterEntry>& entries, BattleTeam& team, bool sparring,
                           bool playerTeam, bool restart)
{
    team = BattleTeam{};
    if (!m_owner) {
        return false;
    }
    for (const BattleMonsterEntry& entry : entries) {
        if (!(entry.flags & kKindBits)) {
            return false;
        }
        BattleUnit unit;
        if (!BuildUnit(entry, unit)) {
            return false;
        }
        // Set after BuildUnit, because a monster's data replaces the whole unit.
        unit.position = entry.position;
        // Units are filled up before the passive skills below are applied, so those work on full
        // values.
        if (sparring) {
            unit.status.current_hp = unit.status.max_hp;
            unit.status.current_mp = unit.status.max_mp;
        }
        if (restart && !playerTeam) {
            // A restarted stage battle goes on with the monsters as they were left.
            unit.status.current_hp = entry.preset[0];
            unit.status.max_hp = entry.preset[1];
            unit.status.current_mp = entry.preset[2];
            unit.status.max_mp = entry.preset[3];
        }
        team.units.push_back(std::move(unit));
    }
    if (sparring) {
        // ApplyPassiveSkills works on dragon records, so the units are turned into temporary ones
        // holding just status and skills, and the changed status is copied back afterwards.
        std::vector<DragonInfo> party(team.units.size());
        for (std::size_t i = 0; i < team.units.size(); ++i) {
            party[i].status = team.units[i].status;
            for (const SkillLevel& s : team.units[i].skill_levels) {
                DragonSkill skill;
                skill.skill_id = s.skill_id;
                // Unlearned skills were already dropped in BuildUnit, so each one here is marked
                // as learned.
                skill.is_learn = 1;
                skill.current_level = s.level;
                party[i].skills.push_back(skill);
            }
        }
        const auto leader =
            std::find_if(entries.begin(), entries.end(), [](const BattleMonsterEntry& e) { return e.leader != 0; });
        // The first entry marked as leader counts, and without one the first unit leads: leader
        // marks 0, 0, 1 give index 2.
        const std::size_t leaderIndex =
            leader == entries.end() ? 0 : static_cast<std::size_t>(leader - entries.begin());
        bool changed = false;
        if (!ApplyPassiveSkills(Skills(), party, leaderIndex, nullptr, changed)) {
            return false;
        }
        for (std::size_t i = 0; i < team.units.size(); ++i) {
            team.units[i].status = party[i].status;
        }
    }
    return true;
}

bool cBattleCmd::AddExpCommand(const BattleTeam& losers, const std::vector<BattleMonsterEntry>& entries,
                               std::vector<BattleCommand>& commands)
{
    // Only monsters add experience; beaten monsters worth 30 and 45 give 75. The command is
    // appended even when the total is 0.
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < entries.size() && i < losers.units.size(); ++i) {
        if (!(entries[i].flags & kBattleMonster)) {
            continue;
        }
        if (const MonsterInfo* monster = FindMonster(Monsters(), losers.units[i].id)) {
            total += monster->exp;
        }
    }
    commands.push_back({kBattleCmdExp, 0, total, 0, 0});
    return true;
}

// Only commands are produced here; the inventory is asked about space but not changed.
bool cBattleCmd::AddRewardCommands(const std::vector<BattleMonsterEntry>& entries, std::vector<BattleCommand>& commands)
{
    std::vector<ItemPair> wanted;
    if (m_conditionItems && !m_conditionItems(wanted)) {
        return false;
    }
    std::vector<ItemPair> drops;
    if (!RollMonsterDrops(Monsters(), entries, wanted, drops, Rng())) {
        return false;
    }
    std::vector<ItemCount> total;
    std::size_t itemCommands = 0;
    for (const ItemPair& drop : drops) {
        // The drop is added before the space check, so the question is whether everything accepted
        // so far fits together with this one.
        AddItemCount(total, drop.item_id, static_cast<std::uint16_t>(drop.count));
        if (!m_owner) {
            return false;
        }
        // With 8 item commands already written, a ninth drop ends the loop. Later drops are not
        // tried, even if a smaller one would fit.
        if (!m_owner->CheckInventorySpace(total) || itemCommands == kMaxItemCommands) {
            break; // this item and the rest are left behind
        }
        ++itemCommands;
        commands.push_back({kBattleCmdItem, drop.item_id, drop.count, 0, 0});
    }
    // Gold is computed after the drops from the same generator, so swapping the two steps would
    // change the outcome for a given sequence of draws.
    const std::int32_t gold = CalcMonsterGold(Monsters(), entries, Rng());
    if (gold != 0) {
        commands.push_back({kBattleCmdGold, 0, static_cast<std::uint32_t>(gold), 0, 0});
    }
    return true;
}

} // namespace Lumra
