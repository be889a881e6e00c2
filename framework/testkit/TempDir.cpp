#include "framework/testkit/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace Lumra::TestKit {

cTempDir::cTempDir()
{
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

cScopedCwd::cScopedCwd(const std::filesystem::path& dir) : m_old(std::filesystem::current_path())
{
    std::filesystem::current_path(dir);
}

cScopedCwd::~cScopedCwd()
{
    std::error_code ec;
    std::filesystem::current_path(m_old, ec);
}

} // namespace Lumra::TestKit
