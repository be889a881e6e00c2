/*
 * Gives tests files on disk that they can damage freely: a fresh directory, writers that fill it,
 * a linked copy of a tree and a temporary change of working directory. The writers make parent
 * folders first and return the full path, ready for the code under test. Both destructors use the
 * error_code overloads, since an exception leaving a destructor would end the process.
 */
#include "framework/testkit/TempDir.h"

#include "framework/SQLite.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace Lumra::TestKit {

cTempDir::cTempDir()
{
    // mkdtemp replaces the six X's in place, so the string must be writable and afterwards holds
    // the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "wyrm-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

cTempDir::~cTempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string cTempDir::Write(std::string_view name, std::string_view bytes) const
{
    const std::filesystem::path p = m_path / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

std::string cTempDir::WriteUtf16(std::string_view name, std::u16string_view text) const
{
    // The mark FF FE comes first, then each unit low byte first: U+30C9 becomes C9 30.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return Write(name, bytes);
}

std::string cTempDir::WriteDatabase(std::string_view name, std::string_view sql) const
{
    const std::filesystem::path p = m_path / name;
    std::filesystem::create_directories(p.parent_path());
    cSQLite db;
    // Close counts too: the path is returned only after opening, running and closing have all
    // succeeded.
    return db.Open(p.string(), cSQL::kReadWriteCreate) && db.Execute(sql) && db.Close() ? p.string() : std::string();
}

cScopedCwd::cScopedCwd(const std::filesystem::path& dir) : m_old(std::filesystem::current_path())
{
    std::filesystem::current_path(dir);
}

cScopedCwd::~cScopedCwd()
{
    std::error_code ec;
    std::filesystem::current_path(m_old, ec);
}

// Recurses one folder level per path component. With `copied` holding DB/config.eca, DB becomes a
// real folder whose other entries are links, and the nested call, given config.eca, copies it. A
// listed path must name a regular file, as copy_file refuses a folder.
void LinkAllBut(const std::filesystem::path& from, const std::filesystem::path& to,
                const std::vector<std::filesystem::path>& copied)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path name = entry.path().filename();
        bool whole = false;
        std::vector<fs::path> below;
        for (const fs::path& path : copied) {
            const fs::path first = *path.begin();
            if (first != name) {
                continue;
            }
            const fs::path rest = path.lexically_relative(first);
            if (rest.empty() || rest == ".") {
                whole = true;
            } else {
                below.push_back(rest);
            }
        }
        if (whole) {
            fs::copy_file(entry.path(), to / name);
        } else if (below.empty()) {
            fs::create_symlink(entry.path(), to / name);
        } else {
            LinkAllBut(entry.path(), to / name, below);
        }
    }
}

} // namespace Lumra::TestKit
