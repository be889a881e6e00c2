#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra::TestKit {

// A fresh directory removed with everything in it at the end of the test.
class cTempDir {
public:
    cTempDir();
    ~cTempDir();
    cTempDir(const cTempDir&) = delete;
    cTempDir& operator=(const cTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(std::string_view name) const { return (m_path / name).string(); }
    // Writes bytes to a file under the directory (parents made as needed).
    std::string Write(std::string_view name, std::string_view bytes) const;
    // Writes text as UTF-16LE with a byte-order mark, as the content build
    // stores event and stage scripts.
    std::string WriteUtf16(std::string_view name, std::u16string_view text) const;
    // Makes an SQLite database under the directory by running `sql` (parents
    // made as needed); its path, or empty when SQLite refused.
    std::string WriteDatabase(std::string_view name, std::string_view sql) const;

private:
    std::filesystem::path m_path;
};

// Makes `to` hold links to every entry of `from`, except along the relative
// paths `copied`: their folders are made and the files themselves are copied,
// so a test can damage or remove them without touching the originals or
// copying anything else.
void LinkAllBut(const std::filesystem::path& from, const std::filesystem::path& to,
                const std::vector<std::filesystem::path>& copied);
inline void LinkAllBut(const std::filesystem::path& from, const std::filesystem::path& to,
                       const std::filesystem::path& copied)
{
    LinkAllBut(from, to, std::vector<std::filesystem::path>{copied});
}

// Changes the working directory while alive (the game runs in its game directory).
class cScopedCwd {
public:
    explicit cScopedCwd(const std::filesystem::path& dir);
    ~cScopedCwd();
    cScopedCwd(const cScopedCwd&) = delete;
    cScopedCwd& operator=(const cScopedCwd&) = delete;

private:
    std::filesystem::path m_old;
};

} // namespace Lumra::TestKit
