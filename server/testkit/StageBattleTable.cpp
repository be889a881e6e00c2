/*
 * Plays a stage's battles on numbered seeds, keeps what each came to in a row per stage and kind
 * of battle, and turns the rows into a Markdown table or a list of missed goals. Sampling fills
 * the rows and everything else only reads them, so it has to come first. Medians and rates are
 * worked out afresh from the stored figures at each reading, so more battles can be added in
 * between.
 */
#include "server/testkit/StageBattleTable.h"

#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/BattleValues.h"
#include "gamedata/GameManager.h"
#include "gamedata/StageRules.h"
#include "server/user/BattleCmd.h"
#include "server/user/BattleCommand.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace Lumra::TestKit {

namespace {

constexpr char kStageBattleTableBegin[] = "<!-- battle table: written by tools/battle_table.sh -->";
constexpr char kStageBattleTableEnd[] = "<!-- end of the battle table -->";

// Markdown fills these nine columns in this order, and WriteInto keeps an old row only if it has
// as many bars as the first line here, ten. A column added or dropped must change both, and other
// roads' old rows then go until they are written again.
constexpr char kStageBattleTableHead[] =
    "| road | stage | level | battle | fought | party's actions (median, 90th) | won | "
    "HP left (median) | active skills used (share of the holder's battles) |\n"
    "|---|---|---|---|---|---|---|---|---|\n";

bool IsPartyActor(const BattleCommand& c)
{
    return (c.actor & kActorTeamA) != 0;
}

// The skill a party command uses, if it is a skill's use (an effect running
// out names its skill too, with unit 0).
bool StageBattleSkillUse(const BattleCommand& c, std::uint32_t& skill)
{
    switch (c.kind) {
    case kBattleCmdSkill:
    case kBattleCmdDrain:
    case kBattleCmdTargetEffect:
    case kBattleCmdRevive:
    case kBattleCmdHeal:
    case kBattleCmdCure:
        break;
    case kBattleCmdSelfEffect:
        if ((c.target & 0xFFFF) != 1) {
            return false;
        }
        break;
    default:
        return false;
    }
    // The upper half of the target is the skill, the lower half the unit: 0x00070001 gives skill
    // 7, unit 1. `skill` stays as it was when the answer is false.
    skill = c.target >> 16;
    return true;
}

// One action of the party's: a blow, a skill or a turn it could not act.
bool IsPartyAction(const BattleCommand& c)
{
    std::uint32_t skill = 0;
    return IsPartyActor(c) &&
           (c.kind == kBattleCmdAttack || c.kind == kBattleCmdCannotAct || StageBattleSkillUse(c, skill));
}

std::string StageBattleText(const cGameManager& game, const std::u16string& cell)
{
    // A cell of digits alone is the number of a game string; the cell itself is used when there is
    // no such string. The empty test matters, as all_of holds for an empty cell and stoul would
    // throw on it.
    const bool number =
        !cell.empty() && std::all_of(cell.begin(), cell.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (number) {
        if (const char16_t* text = game.GetString(static_cast<std::uint32_t>(std::stoul(ToUtf8(cell))))) {
            return ToUtf8(text);
        }
    }
    return ToUtf8(cell);
}

// The value at rank p (0..1] of the sorted values, nearest rank.
template <typename T> T Rank(std::vector<T> values, double p)
{
    if (values.empty()) {
        return T{};
    }
    std::sort(values.begin(), values.end());
    // Five values at 0.5 give ceil(2.5) = 3, the third smallest; four give the second, so an even
    // count takes the lower middle value and no average.
    const std::size_t rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::string Percent(double share)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", share * 100.0);
    return text;
}

} // namespace

struct cStageBattleTable::Summary {
    int medianActions = 0;
    int p90Actions = 0;
    double winRate = 0.0;
    double medianHp = 0.0;
};

bool cStageBattleTable::Sample(cBrisaleUser& user, std::uint16_t region, std::uint16_t stage, std::uint32_t step,
                               std::uint32_t seeds)
{
    const cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    std::vector<std::int32_t> steps;
    std::vector<std::vector<std::uint32_t>> groups;
    std::vector<DeckSlot> deck;
    // Checked before m_rows is touched, so a stage, step or deck that cannot be played adds no
    // row.
    if (!game.GetAdventureStageStep(region, stage, steps) ||
        !game.GetAdventureStageBattle(region, stage, step, groups) || groups.empty() ||
        !user.CheckBattlePetsInDeck(static_cast<std::int16_t>(user.GetPlayerInfo().sel_deck_id), deck) ||
        deck.empty()) {
        return false;
    }
    // A battle is the boss when no later step is a battle: with battles at steps 0 and 2, step 0
    // is ordinary and step 2 the boss. A stage's ordinary steps share one row.
    bool boss = true;
    for (std::size_t later = step + 1; later < steps.size(); ++later) {
        boss = boss && steps[later] != kStepBattle;
    }
    Row& row = m_rows[{region, stage, boss}];
    if (row.stage.empty()) {
        std::u16string name;
        game.GetAdventureStageName(region, stage, name);
        row.stage = StageBattleText(game, name);
        game.GetAdventureStageLevel(region, stage, row.level);
    }

    // The party as the battle request gathers it: the deck's dragons in deck order.
    const std::vector<BattleMonsterEntry> party =
        DeckEntries(deck, user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), kBattleOwnDragon);
    // `held`, `used` and `results` all go by the dragon's place in the party, which is also how
    // the lower half of a party command's actor is read below.
    std::vector<std::set<std::uint32_t>> held(party.size());
    for (std::size_t i = 0; i < party.size(); ++i) {
        DragonInfo dragon;
        if (!user.GetDragonInfo(party[i].id, dragon)) {
            return false;
        }
        // A dragon down before the battle starts fights none of it.
        for (const DragonSkill& s : dragon.status.current_hp > 0 ? dragon.skills : std::vector<DragonSkill>{}) {
            if (s.is_learn && cBattleCmd::IsActiveKind(SkillType(game.Skills(), s.skill_id))) {
                held[i].insert(s.skill_id);
            }
        }
    }

    cBattleCmd battle;
    battle.SetOwner(&user);
    cGameRandom rng;
    battle.SetRandom(&rng);
    // A battle fought again (the stage tried again) draws as the game does,
    // otherwise: the row's seeds go on from those it played, so the row
    // counts no battle twice.
    const auto first = static_cast<std::uint32_t>(row.actions.size());
    for (std::uint32_t seed = first + 1; seed <= first + seeds; ++seed) {
        // The group of monsters is drawn from the freshly seeded generator too, before the battle
        // draws from it. Seed 3 of step 2 gives 3 * 7919 + 2 = 23759.
        rng.Seed(seed * 7919u + step);
        const std::vector<std::uint32_t>& group = groups[static_cast<std::size_t>(rng.Next()) % groups.size()];
        std::vector<BattleMonsterEntry> monsters;
        for (std::size_t i = 0; i < group.size(); ++i) {
            BattleMonsterEntry e;
            e.flags = kBattleMonster;
            e.id = group[i];
            e.position = static_cast<std::uint8_t>(i);
            monsters.push_back(e);
        }
        BattleCmdRecord record;
        std::vector<DragonStatus> results;
        // A failure here keeps the battles already added to the row and adds nothing of this one,
        // as the row is written only at the end of each round.
        if (!battle.CreateBattleCmd(region, party, monsters, record, results, nullptr, nullptr, false,
                                    user.IsEventBattle()) ||
            results.size() != party.size()) {
            return false;
        }
        int actions = 0;
        bool won = false;
        std::vector<std::set<std::uint32_t>> used(party.size());
        for (const BattleCommand& c : record.commands) {
            actions += IsPartyAction(c) ? 1 : 0;
            std::uint32_t skill = 0;
            if (IsPartyActor(c) && StageBattleSkillUse(c, skill) && (c.actor & 0xFFFF) < used.size()) {
                used[c.actor & 0xFFFF].insert(skill);
            }
            // The end command names the winning side in its actor; a record without one counts as
            // not won.
            if (c.kind == kBattleCmdEnd) {
                won = (c.actor & kActorTeamA) != 0;
            }
        }
        double hp = 0.0;
        double maxHp = 0.0;
        for (const DragonStatus& r : results) {
            // A dragon below zero counts as zero: 30 of 100 and -5 of 100 leave 30 / 200 = 0.15.
            hp += std::max(r.current_hp, 0);
            maxHp += std::max(r.max_hp, 0);
        }
        row.actions.push_back(actions);
        row.hpLeft.push_back(maxHp > 0.0 ? hp / maxHp : 0.0);
        row.wins += won ? 1 : 0;
        for (std::size_t i = 0; i < party.size(); ++i) {
            for (std::uint32_t skill : held[i]) {
                // Counted by name and by holder: two dragons with the same skill, one of them
                // using it, add 2 to `held` and 1 to `used`, so `held` can exceed the row's
                // battles. It is at least 1 in every entry, which the later divisions by it rely
                // on.
                const std::string name = ToUtf8(game.Skills()[skill].skill_name);
                SkillCount& count = row.skills[name];
                ++count.held;
                count.used += used[i].count(skill);
            }
        }
    }
    return true;
}

cStageBattleTable::Summary cStageBattleTable::Summarise(const Row& row) const
{
    Summary s;
    s.medianActions = Rank(row.actions, 0.5);
    s.p90Actions = Rank(row.actions, 0.9);
    s.winRate = row.actions.empty() ? 0.0 : static_cast<double>(row.wins) / static_cast<double>(row.actions.size());
    s.medianHp = Rank(row.hpLeft, 0.5);
    return s;
}

std::size_t cStageBattleTable::Battles() const
{
    std::size_t n = 0;
    for (const auto& [key, row] : m_rows) {
        n += row.actions.size();
    }
    return n;
}

std::string cStageBattleTable::Markdown() const
{
    std::ostringstream out;
    out << kStageBattleTableHead;
    // The map's order gives rising regions and stages, with a stage's ordinary row before its boss
    // row, since false sorts before true.
    for (const auto& [key, row] : m_rows) {
        const Summary s = Summarise(row);
        out << "| " << m_road << " | " << row.stage << " | " << row.level << " | "
            << (std::get<2>(key) ? "boss" : "ordinary") << " | " << row.actions.size() << " | " << s.medianActions
            << ", " << s.p90Actions << " | " << Percent(s.winRate) << " | " << Percent(s.medianHp) << " | ";
        bool first = true;
        for (const auto& [name, count] : row.skills) {
            out << (first ? "" : ", ") << name << " "
                << Percent(static_cast<double>(count.used) / static_cast<double>(count.held));
            first = false;
        }
        out << " |\n";
    }
    return out.str();
}

std::vector<std::string> cStageBattleTable::Faults(const StageBattleGoals& goals) const
{
    // A goal `share` read from `n` battles, less what the sample cannot tell.
    const auto reach = [&goals](double share, std::size_t n) {
        // With 100 battles and 2 errors allowed, a goal of 0.9 falls to 0.9 - 2 * sqrt(0.09 / 100)
        // = 0.84. Without battles there is nothing to divide by, and the goal stands.
        return n == 0 ? share
                      : share - goals.samplingErrors * std::sqrt(share * (1.0 - share) / static_cast<double>(n));
    };
    std::vector<std::string> faults;
    for (const auto& [key, row] : m_rows) {
        const bool boss = std::get<2>(key);
        const Summary s = Summarise(row);
        const std::string where = row.stage + (boss ? " (boss)" : " (ordinary)");
        const double actions = boss ? goals.bossActions : goals.ordinaryActions;
        if (s.medianActions < actions) {
            faults.push_back(where + ": the party's median actions are " + std::to_string(s.medianActions));
        }
        const std::size_t n = row.actions.size();
        // The upper limit on boss wins is tested as a lower limit on losses, so that the allowance
        // widens it as well: 0.9 with 100 battles and 2 errors asks for 0.04 lost, or at most 0.96
        // won.
        const bool wins =
            boss ? s.winRate >= reach(goals.bossWinsLow, n) && 1.0 - s.winRate >= reach(1.0 - goals.bossWinsHigh, n)
                 : s.winRate >= reach(goals.ordinaryWins, n);
        if (!wins) {
            faults.push_back(where + ": the party wins " + Percent(s.winRate));
        }
        for (const auto& [name, count] : row.skills) {
            const double share = static_cast<double>(count.used) / static_cast<double>(count.held);
            if (share < reach(goals.skillShare, count.held)) {
                faults.push_back(where + ": " + name + " used in " + Percent(share) + " of its holder's battles");
            }
        }
    }
    return faults;
}

bool cStageBattleTable::WriteInto(const std::string& path) const
{
    std::string text;
    {
        // The block closes the file before the same path is opened for writing.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return false;
        }
        std::ostringstream whole;
        whole << in.rdbuf();
        text = whole.str();
    }
    const std::size_t begin = text.find(kStageBattleTableBegin);
    const std::size_t end = text.find(kStageBattleTableEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        return false;
    }
    const std::size_t from = begin + std::char_traits<char>::length(kStageBattleTableBegin);
    // The rows there by road, in the order the roads come; this road's rows
    // take the place of its old ones, or come last.
    std::vector<std::pair<std::string, std::string>> roads;
    std::istringstream old(text.substr(from, end - from));
    const std::string head(kStageBattleTableHead);
    const auto bars = [](const std::string& line) { return std::count(line.begin(), line.end(), '|'); };
    const auto cells = bars(head.substr(0, head.find('\n')));
    for (std::string line; std::getline(old, line);) {
        // Rows of another form (a table written before roads had a column) go.
        const std::size_t cell = line.find(" | ");
        // The old head is dropped here and written anew below: its first line is found in `head`,
        // while the line of dashes and blank lines fail the first test.
        if (line.rfind("| ", 0) != 0 || cell == std::string::npos || bars(line) != cells ||
            head.find(line) != std::string::npos) {
            continue;
        }
        const std::string road = line.substr(2, cell - 2);
        const auto it = std::find_if(roads.begin(), roads.end(), [&](const auto& r) { return r.first == road; });
        (it != roads.end() ? it->second : roads.emplace_back(road, "").second) += line + "\n";
    }
    // Markdown opens with the same head, so cutting off its length leaves the rows alone. With
    // nothing sampled this is empty, and the road's old rows go.
    const std::string mine = Markdown().substr(head.size());
    const auto it = std::find_if(roads.begin(), roads.end(), [&](const auto& r) { return r.first == m_road; });
    (it != roads.end() ? it->second : roads.emplace_back(m_road, "").second) = mine;
    std::string table = head;
    for (const auto& [road, rows] : roads) {
        table += rows;
    }
    // Only the text between the marks is replaced, so both are there for the next writing.
    text.replace(from, end - from, "\n\n" + table + "\n");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace Lumra::TestKit
