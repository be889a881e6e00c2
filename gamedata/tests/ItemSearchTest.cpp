/*
 * Checks that an item name search takes the typed fragment as plain text, by running the shared
 * LIKE clause and pattern against a small in-memory SQLite table.
 */
#include "gamedata/ItemSearch.h"

#include "framework/SQLite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Lumra;

TEST(ItemSearch, FragmentMatchesLiterally)
{
    cSQLite db;
    ASSERT_TRUE(db.Open(":memory:", cSQL::kReadWriteCreate));
    ASSERT_TRUE(db.Execute("create table item (id integer, name text);"
                           "insert into item values (1, 'Iron Sword'), (2, '100% Bread'), (3, 'Big_Hat'), "
                           "(4, 'BigXHat'), (5, 'Back\\slash');"));
    auto search = [&](std::u16string_view fragment) {
        cSQLStatement st;
        std::vector<int> ids;
        EXPECT_TRUE(db.Prepare(std::string("select id from item where ") + kItemNameLikeClause + ";", st));
        // Binding the pattern keeps quotes in the fragment out of the SQL text; the search after
        // the "drop table" one still finds its rows.
        st.Bind(1, ItemNameContainsPattern(fragment));
        while (st.Step() == cSQLStatement::kRow) {
            ids.push_back(st.ColumnInt(0));
        }
        return ids;
    };
    // SQLite's LIKE ignores the case of ASCII letters.
    EXPECT_EQ(search(u"sword"), std::vector<int>{1});
    EXPECT_EQ(search(u"%"), std::vector<int>{2});
    EXPECT_EQ(search(u"_"), std::vector<int>{3});
    EXPECT_EQ(search(u"\\"), std::vector<int>{5});
    EXPECT_EQ(search(u"'); drop table item;--"), std::vector<int>{});
    EXPECT_EQ(search(u"Big"), (std::vector<int>{3, 4}));
}
