/*
 * Picks one of three localized sentences for a failed load and fills in the path.
 */
#include "client/core/LoadFailureText.h"

#include "client/core/ScreenKit.h"
#include "framework/Text.h"

#include <filesystem>

namespace Lumra {

std::u16string LoadFailureText(const LoadFailure& failure)
{
    // "%s (the file is missing)", "... is empty)", "... is damaged)".
    constexpr std::uint32_t kMissing = 1731, kEmpty = 1732, kDamaged = 1733;
    std::error_code error;
    const std::filesystem::path file(ToUtf8(failure.path));
    // The size is asked only of a regular file, and the error_code overloads report trouble
    // without throwing.
    const bool empty = std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) == 0;
    return FilledText(!IsDamagedFile(failure) ? kMissing : (empty ? kEmpty : kDamaged), failure.path);
}

} // namespace Lumra
