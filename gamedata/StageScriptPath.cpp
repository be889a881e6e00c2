#include "gamedata/StageScriptPath.h"

namespace Lumra {

bool IsStageScriptPath(std::u16string_view path)
{
    constexpr std::u16string_view kFolder = u"Stages/";
    if (!path.starts_with(kFolder)) {
        return false;
    }
    // Backslashes and drive colons are separators elsewhere; a zero unit would
    // cut the name short on its way to the file system.
    if (path.find_first_of(std::u16string_view(u"\\:\0", 3)) != std::u16string_view::npos) {
        return false;
    }
    std::u16string_view rest = path.substr(kFolder.size());
    while (true) {
        const std::size_t slash = rest.find(u'/');
        const std::u16string_view part = rest.substr(0, slash);
        if (part.empty() || part == u"." || part == u"..") {
            return false;
        }
        if (slash == std::u16string_view::npos) {
            return true;
        }
        rest = rest.substr(slash + 1);
    }
}

} // namespace Lumra
