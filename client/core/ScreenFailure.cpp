/*
 * Builds the notice from the string table plus an optional file name and shows it through the
 * given manager.
 */
#include "client/core/ScreenFailure.h"

#include "client/core/ScreenKit.h"
#include "client/core/GameStateManager.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

#include <string>

namespace Lumra {

namespace {
constexpr std::uint32_t kTextScreenFailed = 1705;
} // namespace

void TellScreenFailure(cGameStateManager& manager, std::u16string_view file)
{
    const char16_t* line = Game().GetString(kTextScreenFailed);
    // GetString may return null, which a u16string cannot be built from.
    std::u16string text = line != nullptr ? line : u"";
    if (!file.empty()) {
        text += u"\n";
        text += file;
    }
    manager.ShowMessageBox(text, 0);
}

} // namespace Lumra
