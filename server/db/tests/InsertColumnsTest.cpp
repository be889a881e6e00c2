// Every insert of the server names its columns, in the order the user
// database stores them: a column added or moved later then fails loudly
// instead of shifting values into the wrong columns.

#include "framework/SQLite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// The texts of the string literals of a C++ source, adjacent literals joined
// ("a" u"b" is one text); comments and character literals are skipped.
std::vector<std::string> StringLiterals(const std::string& src)
{
    // inChain is kept apart from chain because an empty literal is a text too: "" must be
    // reported, while no literal at all must not.
    std::vector<std::string> out;
    std::string chain;
    bool inChain = false;
    std::size_t i = 0;
    // Called by whatever separates literals, such as a comma, a name or the end of the source.
    // Without an open chain it reports nothing.
    const auto endChain = [&] {
        if (inChain) {
            out.push_back(chain);
        }
        chain.clear();
        inChain = false;
    };
    while (i < src.size()) {
        const char c = src[i];
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            // Stops on the newline, which the whitespace branch then passes. Comments leave the
            // chain open, as in C++, where literals with a comment between them are still joined.
            i = src.find('\n', i);
            i = i == std::string::npos ? src.size() : i;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i = src.find("*/", i + 2);
            i = i == std::string::npos ? src.size() : i + 2;
        } else if (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(src[i - 1])))) {
            // A quote right after a letter or digit does not get here, so the separator in 1'000
            // does not start a literal. Inside one, a backslash skips the next character: '\''
            // ends at its third quote.
            for (++i; i < src.size() && src[i] != '\''; ++i) {
                i += src[i] == '\\' ? 1 : 0;
            }
            ++i;
            endChain();
        } else if (c == '"') {
            if (i > 0 && src[i - 1] == 'R') { // raw literal: R"delim( ... )delim"
                // For R"x(ab)x" the delimiter is x, the closing mark )x" and the text ab. Quotes
                // and backslashes inside are plain text, so only that mark ends it.
                const std::size_t open = src.find('(', i);
                const std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
                const std::size_t end = src.find(close, open);
                chain += src.substr(open + 1, end - open - 1);
                i = end + close.size();
            } else {
                for (++i; i < src.size() && src[i] != '"'; ++i) {
                    if (src[i] == '\\' && i + 1 < src.size()) {
                        // Stores the backslash and steps to the character it escapes, which is
                        // then added without being tested, so \" does not end the literal. Escapes
                        // stay as written: \n remains two characters.
                        chain += src[i++];
                    }
                    chain += src[i];
                }
                ++i;
            }
            inChain = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (inChain && (c == 'u' || c == 'U' || c == 'L' || c == 'R' || c == '8')) {
            // In "a" u8"b" the scan from u passes the 8, reaches a quote and keeps the chain. In
            // "a" Lower( it stops at o, so the chain ends there.
            ++i; // a prefix of the next literal: the chain goes on only if one follows
            std::size_t j = i;
            while (j < src.size() && std::string_view("u8URL").find(src[j]) != std::string_view::npos) {
                ++j;
            }
            if (j >= src.size() || src[j] != '"') {
                endChain();
            }
        } else {
            endChain();
            ++i;
        }
    }
    endChain();
    return out;
}

// Table and columns are in lower case for comparison; text is the start of the statement as
// written, for failure messages.
struct Insert {
    std::string table;
    std::vector<std::string> columns; // empty: none named
    std::string text;
};

std::string Lower(std::string text)
{
    // The character goes through unsigned char because tolower is undefined for negative values.
    // The length does not change, so a position found in the lowered text also fits the original;
    // Inserts relies on this.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The inserts of a literal's text: table, and the columns named before
// "values" or "select".
std::vector<Insert> Inserts(const std::string& literal)
{
    std::vector<Insert> out;
    const std::string text = Lower(literal);
    std::size_t at = 0;
    // The trailing blank keeps out a bare "insert" and longer words that begin with it.
    while ((at = text.find("insert ", at)) != std::string::npos) {
        std::istringstream in(text.substr(at + 7));
        std::string into, table;
        // Moves past the match before any continue, or a skipped match would be found again
        // forever.
        at += 7;
        if (in >> into && into == "or") {
            in >> into >> into; // "insert or replace into"
        }
        if (into != "into" || !(in >> table)) {
            continue;
        }
        Insert insert;
        insert.text = literal.substr(at - 7, 120);
        // Reading stops at whitespace, so "c(z) select 1" gives "c(z)" as the table. It is cut
        // into c and (z), and the part from the parenthesis goes back in front of the rest.
        const std::size_t paren = table.find('(');
        std::string rest;
        if (paren != std::string::npos) {
            rest = table.substr(paren);
            table.resize(paren);
        }
        insert.table = table;
        // Reads everything left, as the text holds no zero character; table is free to serve as a
        // buffer once its name is stored.
        std::getline(in, table, '\0');
        rest += table;
        const std::size_t first = rest.find_first_not_of(" \t\n");
        // Only a parenthesis directly after the table opens a column list. In "a values(%u)" the
        // next word is values, so columns stays empty.
        if (first != std::string::npos && rest[first] == '(') {
            const std::size_t close = rest.find(')', first);
            std::istringstream names(rest.substr(first + 1, close - first - 1));
            for (std::string name; std::getline(names, name, ',');) {
                name.erase(0, name.find_first_not_of(" \t\n"));
                name.erase(name.find_last_not_of(" \t\n") + 1);
                insert.columns.push_back(name);
            }
        }
        out.push_back(insert);
    }
    return out;
}

TEST(InsertColumns, ScannerFindsInsertsAcrossJoinedLiteralsOnly)
{
    // The lines cover, in turn, both comment styles, character literals with an escaped quote, a
    // column list split over two literals, a list without a blank before it, three joined
    // literals, and "insert or replace" followed by a lone "insert" that must not count.
    const std::string src = "// insert into commented values(1)\n"
                            "/* insert into blocked values(1) */\n"
                            "f(u\"insert into a values(%u);\", 'x', '\\'');\n"
                            "g(u\"insert into b (x,\"\n"
                            "  u\" y) values\", \"\", L\"insert into c(z) select 1\");\n"
                            "h(\"insert into \" \"d values\" u8\"(1)\");\n"
                            "k(\"insert or replace into e values(1)\", \"insert\", x);\n";
    std::vector<Insert> found;
    for (const std::string& literal : StringLiterals(src)) {
        for (const Insert& insert : Inserts(literal)) {
            found.push_back(insert);
        }
    }
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0].table, "a");
    EXPECT_TRUE(found[0].columns.empty());
    EXPECT_EQ(found[1].table, "b");
    EXPECT_EQ(found[1].columns, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(found[2].table, "c");
    EXPECT_EQ(found[2].columns, std::vector<std::string>{"z"});
    EXPECT_EQ(found[3].table, "d");
    EXPECT_TRUE(found[3].columns.empty());
    EXPECT_EQ(found[4].table, "e");
    EXPECT_TRUE(found[4].columns.empty());
}

TEST(InsertColumns, ServerInsertsNameStoredColumnsInOrder)
{
    namespace fs = std::filesystem;
    cSQLite db;
    ASSERT_TRUE(db.Open((fs::path(WYRM_GAME_DIR) / "DB" / "user.init.db").string(), cSQL::kReadOnly));
    std::map<std::string, std::vector<std::string>> schema;
    // Loads a table's columns on first use. The returned reference stays valid as more tables are
    // added, since a std::map does not move its entries. An unknown table yields no rows, so an
    // empty list is kept and reported below.
    const auto columnsOf = [&](const std::string& table) -> const std::vector<std::string>& {
        auto [it, added] = schema.try_emplace(table);
        if (added) {
            cSQLStatement st;
            EXPECT_TRUE(db.Prepare("pragma table_info(" + table + ")", st));
            while (st.Step() == cSQLStatement::kRow) {
                // Column 1 of table_info is the column's name, and rows come in stored order.
                it->second.push_back(st.ColumnText(1));
            }
        }
        return it->second;
    };

    std::size_t checked = 0;
    for (const char* folder : {"server/db", "server/user", "server/session"}) {
        // directory_iterator does not enter subfolders, so sources in server/db/tests are left out
        // and may insert without a column list.
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(WYRM_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            std::ifstream file(entry.path());
            const std::string src{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            for (const std::string& literal : StringLiterals(src)) {
                for (const Insert& insert : Inserts(literal)) {
                    const std::string where = entry.path().filename().string() + ": " + insert.text;
                    // Counted before the skip below, so inserts with a "%s" table count towards
                    // the minimum at the end; they must name a column list as well.
                    ++checked;
                    EXPECT_FALSE(insert.columns.empty()) << "an insert without its column list in " << where;
                    if (insert.table == "%s") {
                        continue; // table and columns are given by the caller
                    }
                    const std::vector<std::string>& stored = columnsOf(insert.table);
                    EXPECT_FALSE(stored.empty()) << "no table " << insert.table << " in the user database: " << where;
                    // Starts below position 0 so the first column passes. With a, b, c stored, (a,
                    // c) gives 0, 2 and is fine, since columns may be left out; (c, a) gives 2, 0
                    // and fails, as does a column named twice.
                    std::ptrdiff_t previous = -1;
                    for (const std::string& column : insert.columns) {
                        // The insert's names were lowered and the stored ones were not, so a
                        // stored name with capitals would not match. An unknown column gets the
                        // position after the last, so known columns after it are reported as out
                        // of order too.
                        const auto found = std::find(stored.begin(), stored.end(), column);
                        EXPECT_NE(found, stored.end()) << "no column " << column << " in " << where;
                        EXPECT_GT(found - stored.begin(), previous) << column << " out of stored order in " << where;
                        previous = found - stored.begin();
                    }
                }
            }
        }
    }
    EXPECT_GE(checked, 40u); // the scan found the server's inserts at all
}

} // namespace
} // namespace Lumra
