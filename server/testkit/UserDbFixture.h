#pragma once

#include "framework/SQLite.h"
#include "framework/GameDatabases.h"
#include "framework/testkit/TempDir.h"
#include "server/db/DBAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// A game directory holding copies of the built databases (the real static
// content and an empty user database made from the template), opened the way
// the game opens them: tests of the database functions run real statements
// against the real schema. Rows a test needs are inserted with Exec.
class cUserDbTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Closes the databases and puts every process-wide singleton back.
    void TearDown() override;

    // Copies the built event scripts into the game directory (loading a
    // character reads them).
    void CopyEvents();

    // Runs SQL (fixture rows) on the user connection, server tables attached.
    void Exec(const std::string& sql)
    {
        ASSERT_TRUE(GetUserDB()->Execute(sql)) << GetUserDB()->LastError() << "\n" << sql;
    }

    // The first column of the first row as text ("" for none or NULL).
    std::string Scalar(const std::string& sql)
    {
        cSQLStatement st;
        EXPECT_TRUE(GetUserDB()->Prepare(sql, st)) << GetUserDB()->LastError() << "\n" << sql;
        if (st.Step() != cSQLStatement::kRow) {
            return {};
        }
        const char* text = st.ColumnText(0);
        return text != nullptr ? text : "";
    }

    long long Count(const std::string& tableAndWhere)
    {
        return std::stoll("0" + Scalar("select count(*) from " + tableAndWhere));
    }

    // The rows of the tables, as text, for comparing before and after.
    std::string Dump(const std::vector<std::string>& tables);
    std::string Dump(std::initializer_list<const char*> tables)
    {
        return Dump(std::vector<std::string>(tables.begin(), tables.end()));
    }
    // Every row of every table of the user database, the same way.
    std::string AllRows();

    cTempDir m_dir;
    std::optional<cScopedCwd> m_cwd;
};

} // namespace Lumra::TestKit
