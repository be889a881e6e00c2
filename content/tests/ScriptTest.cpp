// Event and stage scripts ship as UTF-16LE with a byte-order mark and hold
// exactly the text of their UTF-8 sources.

#include "content/tests/ContentDb.h"

#include "framework/FileUtil.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <algorithm>

namespace Lumra {
namespace {

// A file that will not load and an empty one both come back as an empty string, so callers assert
// on the size before using the result.
std::string ReadAll(const std::string& path)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, buffer, &length)) {
        return {};
    }
    // The explicit length matters: the built scripts are UTF-16 and may hold zero bytes, at which
    // a plain C string would end.
    return std::string(buffer.get(), length);
}

TEST(ContentScripts, EveryScriptIsUtf16WithAByteOrderMarkAndReadsBackAsItsSource)
{
    int checked = 0;
    for (const auto& [sourceDir, outDir] : {std::pair{"events", "Events"}, std::pair{"stages", "Stages"}}) {
        for (const auto& entry : std::filesystem::directory_iterator(ContentTest::SourceFile(sourceDir))) {
            if (entry.path().extension() != ".tsv") {
                continue;
            }
            const std::string source = ReadAll(entry.path().string());
            ASSERT_FALSE(source.empty()) << entry.path();
            const std::string built =
                ReadAll(ContentTest::GameFile(std::string(outDir) + "/" + entry.path().stem().string() + ".pest"));
            // A missing build reads as empty and stops here, before the two mark bytes are
            // indexed.
            ASSERT_GE(built.size(), 2u) << entry.path();
            EXPECT_EQ(static_cast<unsigned char>(built[0]), 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(built[1]), 0xFE);
            // The loop below takes whole pairs, so an odd last byte would otherwise be dropped
            // unnoticed.
            ASSERT_EQ(built.size() % 2, 0u);
            std::u16string wide;
            // Starts past the mark and joins each pair low byte first: 0x41 0x00 becomes 0x0041.
            // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended into
            // the high half.
            for (std::size_t i = 2; i + 1 < built.size(); i += 2) {
                wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(built[i]) |
                                                     (static_cast<unsigned char>(built[i + 1]) << 8)));
            }
            EXPECT_EQ(ToUtf8(wide), source) << entry.path();
            ++checked;
        }
    }
    // Fails the test when the folders held no script, as the loop alone would then pass.
    EXPECT_GT(checked, 0);
}

// The cells of a script's source, row by row.
std::vector<std::vector<std::string>> ScriptRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack its newline: find then gives npos, which min cuts to the text's
        // size.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // A row starts with one empty cell, so a blank line yields a single empty cell, not an
        // empty row. The tests below rely on this to spot blank lines.
        std::vector<std::string> cells(1);
        for (std::size_t i = start; i < end; ++i) {
            if (text[i] == '\t') {
                cells.emplace_back();
            } else if (text[i] != '\r') {
                cells.back() += text[i];
            }
        }
        rows.push_back(std::move(cells));
        start = end + 1;
    }
    return rows;
}

// A notice that says what a scripted reward gave names the gold and the
// experience of the reward rows that follow it, in both languages.
TEST(ContentScripts, ARewardNoticeNamesTheGoldAndExperienceItsRowsGive)
{
    ContentTest::cDb game(ContentTest::GameFile("DB/brisale.db"));
    ASSERT_TRUE(game.IsOpen());
    // Gives an empty string unless exactly one row with a non-null string matches, so a missing
    // text fails the searches below.
    auto text = [&](const std::string& table, const std::string& id) {
        const auto rows = game.Query("select string from " + table + " where id = " + id + ";");
        return rows.size() == 1 && rows[0][0] ? *rows[0][0] : std::string();
    };
    // A missing or empty cell counts as 0; stoll throws on text that does not start with a number.
    auto cell = [](const std::vector<std::string>& row, std::size_t i) {
        return i < row.size() && !row[i].empty() ? std::stoll(row[i]) : 0LL;
    };
    int notices = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ContentTest::SourceFile("events"))) {
        if (entry.path().extension() != ".tsv") {
            continue;
        }
        const auto rows = ScriptRows(ReadAll(entry.path().string()));
        for (std::size_t r = 1; r < rows.size(); ++r) {
            // Kind 2 is the notice, and its cell 2 is the text id looked up below, hence the three
            // cells.
            if (rows[r].size() < 3 || rows[r][1] != "2") {
                continue;
            }
            long long gold = 0;
            long long exp = 0;
            bool rewards = false;
            // Sums the unbroken run of reward rows after the notice. Kinds 15 (gold) and 14
            // (experience) add up, kind 4 is passed over without an amount, and any other kind or
            // a one-cell row ends the run. Rows 15 with 100, 4, 15 with 50, then 14 with 30 give
            // 150 gold and 30 experience.
            for (std::size_t k = r + 1; k < rows.size() && rows[k].size() > 1; ++k) {
                const std::string& kind = rows[k][1];
                if (kind == "15") {
                    gold += cell(rows[k], 2);
                } else if (kind == "14") {
                    exp += cell(rows[k], 2);
                } else if (kind != "4") {
                    break;
                }
                rewards = true;
            }
            // A notice with no reward row right after it promises nothing to compare, and is not
            // counted.
            if (!rewards) {
                continue;
            }
            const std::string english = text("string_en", rows[r][2]);
            const std::string japanese = text("string_ja", rows[r][2]);
            SCOPED_TRACE(entry.path().filename().string() + ": " + english);
            if (gold != 0) {
                EXPECT_NE(english.find(std::to_string(gold) + " gold"), std::string::npos);
                EXPECT_NE(japanese.find(std::to_string(gold) + "ゴールド"), std::string::npos) << japanese;
            }
            if (exp != 0) {
                EXPECT_NE(english.find(std::to_string(exp) + " experience"), std::string::npos);
                EXPECT_NE(japanese.find("経験値" + std::to_string(exp)), std::string::npos) << japanese;
            }
            ++notices;
        }
    }
    EXPECT_GT(notices, 0);
}

// Every row a script jumps to is one of its rows (counted from 1): an
// answered question (1), a checked condition (3) and the jumps (8, 9).
TEST(ContentScripts, EveryJumpLandsOnARowOfItsScript)
{
    int jumps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ContentTest::SourceFile("events"))) {
        if (entry.path().extension() != ".tsv") {
            continue;
        }
        auto rows = ScriptRows(ReadAll(entry.path().string()));
        // Blank rows at the end are dropped first, so that they do not raise the highest row a
        // jump may name.
        while (!rows.empty() && rows.back().size() == 1 && rows.back()[0].empty()) {
            rows.pop_back();
        }
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const std::string kind = rows[r].size() > 1 ? rows[r][1] : "";
            // Kinds 1 and 3 carry two targets, in cells 2 and 3; kinds 8 and 9 carry one, in cell
            // 2.
            const std::size_t targets = kind == "1" || kind == "3" ? 2 : kind == "8" || kind == "9" ? 1 : 0;
            for (std::size_t c = 2; c < 2 + targets; ++c) {
                SCOPED_TRACE(entry.path().filename().string() + ", row " + std::to_string(r) + ", cell " +
                             std::to_string(c));
                // Both asserts come before stoll, which throws on an empty cell.
                ASSERT_LT(c, rows[r].size());
                ASSERT_FALSE(rows[r][c].empty());
                const long long target = std::stoll(rows[r][c]);
                EXPECT_GE(target, 1);
                // The size itself is allowed because targets count from 1: in a script of 12 rows,
                // 12 is the last.
                EXPECT_LE(target, static_cast<long long>(rows.size()));
                ++jumps;
            }
        }
    }
    EXPECT_GT(jumps, 0);
}

} // namespace
} // namespace Lumra
