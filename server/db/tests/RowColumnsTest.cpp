#include "server/db/DBRowColumns.h"

#include "framework/SQLite.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Lumra::DB {
namespace {

// One row of values at the edges of each field type, read in order.
TEST(RowColumns, ReadsEachFieldByItsTypeInOrder)
{
    TestKit::cTempDir dir;
    cSQLite db;
    ASSERT_TRUE(db.Open(dir.File("t.db"), cSQL::kReadWriteCreate)) << db.LastError();
    cSQLStatement st;
    ASSERT_TRUE(db.Prepare("select -1, 5000000000, -5000000000, 3000000000, 3000000000, 7, 0, 2, 'skipped', "
                           "9000000000, '0.5', 'dragon', 'wyrmhollow', null",
                           st));
    ASSERT_EQ(st.Step(), cSQLStatement::kRow);

    std::uint16_t wrapped = 0;
    std::int32_t clamped = 0;
    std::int16_t low = 0;
    std::uint16_t asUnsigned = 0;
    std::uint16_t asSigned = 0;
    std::uint8_t flagOn = 0;
    std::uint8_t flagOff = 1;
    bool flag = false;
    std::uint64_t id = 0;
    float ratio = 0.0f;
    char16_t name[4] = {};
    char16_t cut[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
    std::uint32_t missing = 1;
    cRowColumns columns(st);
    columns.Read(wrapped, clamped, low, asUnsigned)
        .ReadAs<std::int32_t>(asSigned)
        .Flag(flagOn)
        .Flag(flagOff)
        .Read(flag)
        .Skip()
        .Read(id, ratio, name)
        .Text(cut, 5)
        .Read(missing);

    EXPECT_EQ(wrapped, 0xFFFF);    // a negative number wraps
    EXPECT_EQ(clamped, INT32_MAX); // a signed field holds the 32-bit range
    EXPECT_EQ(low, static_cast<std::int16_t>(INT32_MIN));
    EXPECT_EQ(asUnsigned, 24064); // the low bits of 3000000000
    EXPECT_EQ(asSigned, 0xFFFF);  // cut from the largest signed number
    EXPECT_EQ(flagOn, 1);
    EXPECT_EQ(flagOff, 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(id, 9000000000u);
    EXPECT_FLOAT_EQ(ratio, 0.5f);
    EXPECT_EQ(std::u16string(name), u"dra"); // cut to the field with its terminating zero
    EXPECT_EQ(std::u16string(cut), u"wyrm");
    EXPECT_EQ(cut[5], u'x'); // nothing past the capacity it was given is touched
    EXPECT_EQ(missing, 0u);  // NULL reads as 0
    EXPECT_EQ(columns.Next(), 14);
}

} // namespace
} // namespace Lumra::DB
