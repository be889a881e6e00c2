// A skill's description says what the battle does with its kind, in every
// language, and how many of the holder's turns a lasting effect binds.

#include "content/tests/ContentDb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Lumra {
namespace {

using ContentTest::cDb;
using ContentTest::GameFile;

struct SkillTextsKind {
    std::uint32_t kind;
    const char* english;
    const char* japanese;
    bool lasts; // an effect whose cool_time counts the holder's turns
    // what the kind does not do, which its text must not claim
    const char* notEnglish = nullptr;
    const char* notJapanese = nullptr;
};

// What each kind does, as the battle simulation plays it.
constexpr SkillTextsKind kSkillTextsKinds[] = {
    // a drain only drains: it holds nobody still
    {0x8, "drains its HP", "HPを吸い取る", false, "bind", "しば"},
    {0x10, "drains its MP", "MPを吸い取る", false, "bind", "しば"},
    {0x20, "to sleep", "眠らせる", true},
    {0x40, "cannot move", "動けなくする", true},
    {0x400, "half again as hard", "1.5倍", true},
    {0x100000, "skill back", "跳ね返す", false},
    {0x200000, "no skills", "技を使えなくする", true},
    {0x4000000, "outright", "一撃で倒す", false},
    // the counter: the blow misses its holder and hits the attacker
    {0x1, "strikes the foe instead", "敵に返す", false},
    // the ward ends as its holder acts again
    {0x80000, "Till its next turn", "次の行動まで", false},
    // and an instant kill still fells its holder
    {0x80000, "fells outright still fells", "一撃で倒す技は防げない", false},
    // the party's stats come from the deck's leader alone
    {0x4000, "deck's leader", "リーダー", false},
    {0x8000, "deck's leader", "リーダー", false},
    {0x10000, "deck's leader", "リーダー", false},
    {0x20000, "deck's leader", "リーダー", false},
    {0x40000, "deck's leader", "リーダー", false},
};

TEST(SkillTexts, EachDescriptionSaysWhatItsKindDoesAndForHowLong)
{
    cDb game(GameFile("DB/brisale.db"));
    ASSERT_TRUE(game.IsOpen());
    const char* const kWords[] = {"no", "one", "two", "three", "four"};
    for (const SkillTextsKind& k : kSkillTextsKinds) {
        const auto rows = game.Query("select s.id, s.cool_time, e.string, j.string from skill_info_of_skill_db s "
                                     "join string_en e on e.id = s.skill_desc join string_ja j on j.id = s.skill_desc "
                                     "where s.type = " +
                                     std::to_string(k.kind) + ";");
        ASSERT_FALSE(rows.empty()) << "no skill of kind " << k.kind;
        for (const auto& row : rows) {
            const std::string& english = *row[2];
            const std::string& japanese = *row[3];
            SCOPED_TRACE("skill " + *row[0] + ": " + english);
            EXPECT_NE(english.find(k.english), std::string::npos);
            EXPECT_NE(japanese.find(k.japanese), std::string::npos) << japanese;
            if (k.notEnglish != nullptr) {
                EXPECT_EQ(english.find(k.notEnglish), std::string::npos);
                EXPECT_EQ(japanese.find(k.notJapanese), std::string::npos) << japanese;
            }
            if (!k.lasts) {
                continue;
            }
            // Set in its side's turn t, an effect ends as its holder's turn
            // t + cool_time begins: it binds the cool_time - 1 turns between.
            const int turns = std::stoi(*row[1]) - 1;
            ASSERT_GE(turns, 1) << "an effect that never binds";
            ASSERT_LT(turns, 5);
            EXPECT_NE(english.find(std::string(kWords[turns]) + (turns == 1 ? " turn" : " turns")), std::string::npos);
            EXPECT_NE(japanese.find(std::to_string(turns) + "回の行動"), std::string::npos) << japanese;
        }
    }
}

} // namespace
} // namespace Lumra
