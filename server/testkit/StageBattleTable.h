#pragma once

// Stage battles played over many seeds with the party a keeper brings to
// them, and the table of what they come to: how many actions the party gets,
// how often it wins, the hit points it keeps and which of its active skills
// it uses. The goals say what makes a battle worth watching.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Lumra {
class cBrisaleUser;
}

namespace Lumra::TestKit {

struct StageBattleGoals {
    double ordinaryActions = 3.0; // the party's actions in an ordinary battle, median
    double bossActions = 5.0;     // and in the stage's last battle
    double ordinaryWins = 0.9;
    double bossWinsLow = 0.6;
    double bossWinsHigh = 0.9;
    // Of its holder's battles, for every active skill: a heal, drain or cure
    // too, whose battles must call for it that often.
    double skillShare = 1.0 / 3.0;
    // A share is held this many standard errors of its row's count of
    // battles short of its goal (the seeds played read it no closer).
    double samplingErrors = 0.0;
};

class cStageBattleTable {
public:
    // `road`: the keeper whose battles these are, the first cell of each row.
    explicit cStageBattleTable(std::string road) : m_road(std::move(road)) {}

    // Plays step `step` of the stage `seeds` times with the user's selected
    // deck as it stands (hit and magic points as left), each on a generator
    // of its own (a row sampled again, its stage tried again, on seeds it has
    // not played): the game's draws and the user are left as they were.
    bool Sample(cBrisaleUser& user, std::uint16_t region, std::uint16_t stage, std::uint32_t step, std::uint32_t seeds);

    // One row per stage and kind of battle (ordinary, boss), as a Markdown table.
    std::string Markdown() const;
    // The goals a row misses, one line each; empty when every row meets them.
    std::vector<std::string> Faults(const StageBattleGoals& goals = {}) const;
    std::size_t Battles() const;

    // The table written between the README's two marks, in place of this
    // road's rows there (another road's rows stay, in their place); false
    // when the file or its marks are missing.
    bool WriteInto(const std::string& path) const;

private:
    struct SkillCount {
        std::size_t held = 0; // battles fought by a dragon holding it
        std::size_t used = 0; // of those, battles it used it in
    };
    struct Row {
        std::string stage;
        std::uint32_t level = 0;
        std::vector<int> actions;
        std::vector<double> hpLeft;
        std::size_t wins = 0;
        std::map<std::string, SkillCount> skills;
    };
    struct Summary;
    Summary Summarise(const Row& row) const;

    std::string m_road;
    // (region, stage, boss)
    std::map<std::tuple<std::uint16_t, std::uint16_t, bool>, Row> m_rows;
};

} // namespace Lumra::TestKit
