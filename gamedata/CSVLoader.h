#pragma once

#include "framework/Root.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

// A UTF-16LE tab-separated table read whole (event and stage scripts).
// Load, then Parse, then read cells by row and column (from 0). Cells may be
// quoted: inside quotes TAB, CR and LF are text and "" is one quote.
// A row shorter than the table reads as empty cells past its own end.
class cCSVLoader : public cRoot {
public:
    cCSVLoader() = default;

    // False (and an empty table) when the file cannot be read.
    bool Load(std::u16string_view path);
    // Loads text already in memory (tests, embedded tables).
    void SetText(std::u16string_view text);
    bool Parse();

    // Null outside the table.
    const char16_t* GetString(std::uint32_t row, std::uint32_t column) const;
    // Leading number of the cell ("7 days" gives 7); 0 outside the table.
    std::int32_t GetNumber(std::uint32_t row, std::uint32_t column) const;
    std::uint32_t GetNumberU(std::uint32_t row, std::uint32_t column) const;
    // False outside the table.
    bool IsEmpty(std::uint32_t row, std::uint32_t column) const;
    void Print() const;

    // The text stopped inside a row (a file cut short): it does not end
    // with a line break, or ends inside a character. A last row with fewer
    // cells than the table is dropped from it.
    bool EndsInsideRow() const { return m_endsInsideRow; }

    std::uint32_t GetColumnCount() const { return m_columnCount; }
    std::uint32_t GetRowCount() const { return m_rowCount; }

private:
    bool InTable(std::uint32_t row, std::uint32_t column, const char* who) const;
    const std::u16string* Cell(std::uint32_t row, std::uint32_t column) const;
    // The sign and size of the number a cell starts with; false for a cell
    // outside the table or one that starts with none.
    bool LeadingNumber(std::uint32_t row, std::uint32_t column, const char* who, bool& negative,
                       std::uint64_t& magnitude) const;

    std::u16string m_text;
    std::uint32_t m_columnCount = 0;
    std::uint32_t m_rowCount = 0;
    char16_t m_separator = u'\t';
    bool m_oddLength = false;
    bool m_endsInsideRow = false;
    std::vector<std::vector<std::u16string>> m_rows;
};

} // namespace Lumra
