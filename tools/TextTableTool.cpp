// Turns the one text source (content/text/strings.tsv) into SQL that fills one
// string table per language. The first line names the columns: "id", then one
// string table per language, then optionally "comment". Lines starting with
// '#' and empty lines are skipped. In a text, "\n", "\t" and "\\" stand for a
// line break, a tab and a backslash. Every id must be unique and every text
// present in every language: a missing translation fails the build.

#include "framework/FileUtil.h"
#include "framework/Text.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Empty cells are kept, so "7", tab, tab, "x" gives three cells with an empty middle one. The
// views point into the memory behind line, which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) {
            return cells;
        }
        start = tab + 1;
    }
}

// Returns false for a backslash at the end of the text or before any character other than n, t or
// another backslash. After a failure out holds just the part decoded so far.
bool Unescape(std::string_view in, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out.push_back(in[i]);
            continue;
        }
        if (i + 1 >= in.size()) {
            return false;
        }
        switch (in[++i]) {
        case 'n':
            out.push_back('\n');
            break;
        case 't':
            out.push_back('\t');
            break;
        case '\\':
            out.push_back('\\');
            break;
        default:
            return false;
        }
    }
    return true;
}

// Doubles each single quote and wraps the whole in quotes, so it's becomes 'it''s'. Other
// characters, including line breaks and backslashes, pass through as they are.
std::string SqlQuote(std::string_view text)
{
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out.push_back('\'');
        }
        out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

// Converts the text and back again and compares the bytes, so input that the round trip alters
// counts as invalid.
bool IsValidUtf8(std::string_view text)
{
    return Lumra::ToUtf8(Lumra::FromUtf8(text)) == text;
}

// The name is put into the INSERT statement without quotes, so just lower-case letters, digits and
// underscores may pass.
bool IsTableName(std::string_view name)
{
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

int Fail(const std::string& source, std::size_t line, const std::string& message)
{
    std::fprintf(stderr, "%s:%zu: %s\n", source.c_str(), line, message.c_str());
    return 1;
}

} // namespace

// Checks and converts the source line by line while collecting the SQL in memory. The output is
// written after the last line has passed, so a bad line ends the run before the output path is
// touched.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wyrm_texttable <strings.tsv> <out.sql>\n");
        return 2;
    }
    const std::string source = argv[1];
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!Lumra::LoadFileToMemory(source, buffer, &length)) {
        return Fail(source, 0, "cannot read the file");
    }
    std::string_view text(buffer.get(), length);
    // The byte order mark has to go first, or the first header cell would not compare equal to
    // "id".
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (!IsValidUtf8(text)) {
        return Fail(source, 0, "the file is not valid UTF-8");
    }

    std::vector<std::string> tables;
    bool hasComment = false;
    std::set<unsigned long> ids;
    std::string sql = "BEGIN;\n";
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // For a last line without a line break, end is the text size, so start passes it and the
        // loop stops.
        start = end + 1;
        // Skipped lines count too, so error messages match the line numbers of an editor.
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::vector<std::string_view> cells = SplitTabs(line);
        // An empty table list doubles as the sign that the header is still to come, so a header
        // must add at least one table.
        if (tables.empty()) {
            // Header: id, the language tables, an optional comment column.
            if (cells.size() < 2 || cells[0] != "id") {
                return Fail(source, lineNumber, "the header must start with \"id\" and name a string table");
            }
            for (std::size_t i = 1; i < cells.size(); ++i) {
                // The name "comment" is special in the last column alone; further left it passes
                // as a table name.
                if (i + 1 == cells.size() && cells[i] == "comment") {
                    hasComment = true;
                } else if (IsTableName(cells[i])) {
                    tables.emplace_back(cells[i]);
                } else {
                    return Fail(source, lineNumber, "bad string table name \"" + std::string(cells[i]) + "\"");
                }
            }
            if (tables.empty()) {
                return Fail(source, lineNumber, "the header names no string table");
            }
            continue;
        }
        // With two tables and a comment column, expected is 4, and a row may have 4 cells or leave
        // the comment out and have 3.
        const std::size_t expected = 1 + tables.size() + (hasComment ? 1 : 0);
        if (cells.size() > expected || cells.size() < 1 + tables.size()) {
            return Fail(source, lineNumber, "expected " + std::to_string(expected) + " columns");
        }
        unsigned long id = 0;
        const auto [end2, error] = std::from_chars(cells[0].data(), cells[0].data() + cells[0].size(), id);
        // The whole cell must be digits, so "12x" and an empty cell fail. The upper limit matters
        // where unsigned long is wider than 32 bits.
        if (error != std::errc() || end2 != cells[0].data() + cells[0].size() || id > 0xFFFFFFFFul) {
            return Fail(source, lineNumber, "bad text id \"" + std::string(cells[0]) + "\"");
        }
        // Ids are compared as numbers, so "7" and "07" clash.
        if (!ids.insert(id).second) {
            return Fail(source, lineNumber, "text id " + std::to_string(id) + " is used twice");
        }
        std::string comment = "NULL";
        // Without the size check, a row that leaves out its comment would have its last
        // translation taken for one.
        if (hasComment && cells.size() == expected && !cells.back().empty()) {
            comment = SqlQuote(cells.back());
        }
        for (std::size_t i = 0; i < tables.size(); ++i) {
            std::string value;
            if (cells[i + 1].empty()) {
                return Fail(source, lineNumber, "text id " + std::to_string(id) + " has no text for " + tables[i]);
            }
            if (!Unescape(cells[i + 1], value)) {
                return Fail(source, lineNumber, "bad escape in the text for " + tables[i]);
            }
            sql += "INSERT INTO " + tables[i] + " VALUES(" + std::to_string(id) + "," + comment + "," +
                   SqlQuote(value) + ");\n";
        }
    }
    if (tables.empty()) {
        return Fail(source, lineNumber, "no header line");
    }
    sql += "COMMIT;\n";
    if (!Lumra::WriteFileAtomically(argv[2], sql.data(), sql.size())) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
