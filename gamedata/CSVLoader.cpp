/*
 * Turns UTF-16 text into rows of cells and answers reads of single cells as text or numbers. Load
 * or SetText stores the raw text and zeroes the counts, so reads find no table until Parse has
 * split the text and counted rows and columns. The getters pass through InTable first, because
 * Cell indexes the row without a check. Numeric reads share ReadLeadingNumber and differ in how
 * they fit sign and magnitude into 32 bits.
 */
#include "gamedata/CSVLoader.h"

#include "framework/LoadFailure.h"
#include "framework/ByteStream.h"
#include "framework/FileUtil.h"
#include "framework/Log.h"

#include <cstdio>
#include <limits>
#include <memory>

namespace Lumra {

namespace {

bool IsSpace(char16_t c)
{
    // The range covers tab, line feed, vertical tab, form feed and carriage return.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Leading number of a cell as a stream extraction reads it: white space
// skipped, an optional sign, digits; `overflow` when the magnitude does not
// fit 32 bits.
bool ReadLeadingNumber(const std::u16string& cell, bool& negative, std::uint64_t& magnitude)
{
    std::size_t i = 0;
    while (i < cell.size() && IsSpace(cell[i])) {
        ++i;
    }
    negative = false;
    if (i < cell.size() && (cell[i] == u'-' || cell[i] == u'+')) {
        negative = cell[i] == u'-';
        ++i;
    }
    magnitude = 0;
    bool any = false;
    for (; i < cell.size() && cell[i] >= u'0' && cell[i] <= u'9'; ++i) {
        any = true;
        // Growth stops once the value exceeds 32 bits, so a long digit run cannot wrap the 64-bit
        // total and callers still see that it is too large. The largest result is 4294967295 * 10
        // + 9.
        if (magnitude <= 0xFFFFFFFFull) {
            magnitude = magnitude * 10 + (cell[i] - u'0');
        }
    }
    // False when no digit was found, as for "abc" or a lone "-"; "-12abc" gives negative with
    // magnitude 12.
    return any;
}

// Has static lifetime because Cell hands out its address.
const std::u16string kEmptyCell;

} // namespace

bool cCSVLoader::Load(std::u16string_view path)
{
    // Cleared before the read, so a failed load leaves none of the previous table behind.
    m_text.clear();
    m_rows.clear();
    m_columnCount = 0;
    m_rowCount = 0;
    m_oddLength = false;

    std::unique_ptr<char[]> data;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, data, &length, kMaxTextFileBytes)) {
        ReportLoadFailure(u"cCSVLoader::Load", path, u"the file is missing or cannot be read");
        return false;
    }
    if (length > 1) {
        cByteReader in(data.get(), length);
        // An odd last byte pairs with a zero.
        auto next = [&in, this] {
            if (in.Remaining() == 1) {
                m_oddLength = true;
                return static_cast<char16_t>(in.Get<std::uint8_t>());
            }
            return in.Get<char16_t>();
        };
        char16_t c = next();
        if (c == 0xFEFF) {
            c = next();
        }
        // A zero character ends the text early, and the rest of the file is ignored.
        for (; c != 0; c = next()) {
            m_text += c;
            // Tested before the loop step calls next(), which would otherwise read past the last
            // character.
            if (in.AtEnd()) {
                break;
            }
        }
    }
    GetLog()->Write(kLogProgress, u"cCSVLoader::Load() - 성공 [file name : %s]", path);
    return true;
}

void cCSVLoader::SetText(std::u16string_view text)
{
    m_rows.clear();
    m_columnCount = 0;
    m_rowCount = 0;
    m_oddLength = false;
    // Cuts at the first zero character, as Load does; without one, find gives npos and substr
    // keeps the whole text.
    m_text = text.substr(0, text.find(u'\0'));
    if (!m_text.empty() && m_text[0] == 0xFEFF) {
        m_text.erase(0, 1);
    }
}

bool cCSVLoader::Parse()
{
    m_rows.clear();
    m_endsInsideRow = m_oddLength;
    if (m_text.empty()) {
        return true;
    }
    m_columnCount = 0;
    m_rowCount = 0;
    m_rows.emplace_back(1);
    bool quoted = false;
    const std::size_t n = m_text.size();
    for (std::size_t i = 0; i < n;) {
        const char16_t c = m_text[i];
        // Taken afresh for each character, since adding a row may reallocate m_rows and leave an
        // older reference dangling.
        std::vector<std::u16string>& row = m_rows.back();
        if (quoted) {
            if (c == u'"') {
                // A doubled quote is consumed as a pair and stays inside the section: "a""b" in
                // quotes reads as a"b.
                if (i + 1 < n && m_text[i + 1] == u'"') {
                    row.back() += u'"';
                    i += 2;
                    continue;
                }
                // Closes the section; what follows is scanned as usual.
                quoted = false;
                ++i;
                continue;
            }
            row.back() += c;
            ++i;
            continue;
        }
        if (c == m_separator) {
            row.emplace_back();
            const auto cells = static_cast<std::uint32_t>(row.size());
            if (m_columnCount < cells) {
                m_columnCount = cells;
            }
        } else if (c == u'\r') {
            // line ends may be CR LF
        } else if (c == u'\n') {
            m_rows.emplace_back(1);
            ++m_rowCount;
        } else if (c == u'"') {
            // A quote may open in mid-cell and is not stored, so x"y"z reads as xyz.
            quoted = true;
        } else {
            row.back() += c;
        }
        ++i;
    }
    // A short last row (the empty one after a final line break) is dropped.
    if (m_rows.back().size() < m_columnCount) {
        const std::vector<std::u16string>& last = m_rows.back();
        // Anything beyond a single empty cell means a started row is being lost: with two columns,
        // a final "c" is dropped and flagged.
        m_endsInsideRow = m_endsInsideRow || last.size() > 1 || !last.front().empty();
        m_rows.pop_back();
    } else {
        // Line breaks counted only the rows before this one; adding it makes m_rowCount equal
        // m_rows.size(), as dropping the short row does in the other branch.
        ++m_rowCount;
        // Every row ends with its line break: a last row without one was
        // cut, even when the cut came right after one of its tabs.
        m_endsInsideRow = m_endsInsideRow || quoted || m_text.back() != u'\n';
    }
    return true;
}

bool cCSVLoader::InTable(std::uint32_t row, std::uint32_t column, const char* who) const
{
    if (column < m_columnCount && row < m_rowCount) {
        return true;
    }
    GetLog()->Write(kLogFail, u"cCSVLoader::%s() - 값 초과(%u <= %u || %u <= %u)", who, m_columnCount, column,
                    m_rowCount, row);
    return false;
}

const std::u16string* cCSVLoader::Cell(std::uint32_t row, std::uint32_t column) const
{
    // The row must already have passed InTable; only the column is checked here.
    const std::vector<std::u16string>& cells = m_rows[row];
    // A row shorter than the table reads as empty cells past its end.
    return column < cells.size() ? &cells[column] : &kEmptyCell;
}

const char16_t* cCSVLoader::GetString(std::uint32_t row, std::uint32_t column) const
{
    // The pointer refers into m_rows, so it lasts only until the next Load, SetText or Parse.
    return InTable(row, column, "GetString") ? Cell(row, column)->c_str() : nullptr;
}

bool cCSVLoader::LeadingNumber(std::uint32_t row, std::uint32_t column, const char* who, bool& negative,
                               std::uint64_t& magnitude) const
{
    // The order matters: Cell runs only after InTable has accepted the position.
    return InTable(row, column, who) && ReadLeadingNumber(*Cell(row, column), negative, magnitude);
}

std::int32_t cCSVLoader::GetNumber(std::uint32_t row, std::uint32_t column) const
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!LeadingNumber(row, column, "GetNumber", negative, magnitude)) {
        return 0;
    }
    // Out of range holds at the nearest limit, as a stream extraction does.
    if (negative) {
        // Negation is done in 64 bits because 2147483648 has no positive 32-bit form, though its
        // negative is a valid result.
        return magnitude > 0x80000000ull ? std::numeric_limits<std::int32_t>::min()
                                         : static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    return magnitude > 0x7FFFFFFFull ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(magnitude);
}

std::uint32_t cCSVLoader::GetNumberU(std::uint32_t row, std::uint32_t column) const
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!LeadingNumber(row, column, "GetNumberU", negative, magnitude)) {
        return 0;
    }
    // Tested before the sign, so an oversized negative number also gives the maximum.
    if (magnitude > 0xFFFFFFFFull) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    const auto value = static_cast<std::uint32_t>(magnitude);
    return negative ? 0u - value : value; // "-1" wraps as the stream's unsigned read does
}

bool cCSVLoader::IsEmpty(std::uint32_t row, std::uint32_t column) const
{
    // A cell holding only blanks is not empty, while one written as "" is.
    return InTable(row, column, "GetString") && Cell(row, column)->empty();
}

void cCSVLoader::Print() const
{
    std::printf("Column : %u, Row : %u\n\n", m_columnCount, m_rowCount);
    // Walks the stored rows directly, so a short row prints without padding.
    for (const auto& row : m_rows) {
        for (const auto& cell : row) {
            std::fputs(ToUtf8(cell).c_str(), stdout);
            std::fputc('\t', stdout);
        }
        std::fputc('\n', stdout);
    }
}

} // namespace Lumra
