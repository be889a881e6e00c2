#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace Lumra::ContentTest {

// Paths of the built game directory.
inline std::string GameFile(const std::string& relative)
{
    return std::string(WYRM_GAME_DIR) + "/" + relative;
}
inline std::string SourceFile(const std::string& relative)
{
    return std::string(WYRM_SOURCE_DIR) + "/content/" + relative;
}

// A read-only connection to a built database; rows come back as texts
// (NULL as nullopt), the way the game reads them.
class cDb {
public:
    using Row = std::vector<std::optional<std::string>>;

    explicit cDb(const std::string& path, bool readOnly = true)
    {
        m_ok = sqlite3_open_v2(path.c_str(), &m_db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr) ==
               SQLITE_OK;
    }
    ~cDb() { sqlite3_close(m_db); }
    cDb(const cDb&) = delete;
    cDb& operator=(const cDb&) = delete;

    bool IsOpen() const { return m_ok; }

    // Runs a statement; false (with the message in Error()) when it fails.
    bool Run(const std::string& sql)
    {
        char* message = nullptr;
        const bool ok = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
        m_error = message ? message : "";
        sqlite3_free(message);
        return ok;
    }

    std::vector<Row> Query(const std::string& sql)
    {
        std::vector<Row> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            m_error = sqlite3_errmsg(m_db);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row.push_back(text ? std::optional<std::string>(text) : std::nullopt);
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    // The first column of every row, NULL as "".
    std::vector<std::string> Column(const std::string& sql)
    {
        std::vector<std::string> values;
        for (const Row& row : Query(sql)) {
            values.push_back(row.empty() || !row[0] ? std::string() : *row[0]);
        }
        return values;
    }

    std::vector<std::string> Tables()
    {
        return Column("select name from sqlite_master where type = 'table' order by name;");
    }
    std::vector<std::string> Columns(const std::string& table)
    {
        return Column("select name from pragma_table_info('" + table + "') order by cid;");
    }

    const std::string& Error() const { return m_error; }

private:
    sqlite3* m_db = nullptr;
    bool m_ok = false;
    std::string m_error;
};

// Splits a packed list at ',' the way the game does: empty pieces count,
// a trailing empty piece is dropped.
inline std::vector<std::string> SplitList(const std::string& text, char separator = ',')
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return pieces;
}

} // namespace Lumra::ContentTest
