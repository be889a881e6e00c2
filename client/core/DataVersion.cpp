/*
 * Brings the user's database up to the game's data version. CheckDataVersion reads both version
 * numbers, hands pending patch files to the state manager as start arguments, rescales old volume
 * settings and writes the new version last, so an earlier failure leaves the old number in place
 * and the next check repeats the work.
 */
#include "client/core/GameStateManager.h"
#include "client/core/ScreenKit.h"

#include "framework/SQLite.h"
#include "framework/SingleTone.h"
#include "gamedata/ColumnParse.h"
#include "gamedata/GameManager.h"
#include "gamedata/RowReader.h"

#include <algorithm>
#include <string>

namespace Lumra {

namespace {

// Versions up to this one stored the volumes as on/off bytes.
constexpr std::int32_t kLastOnOffVolumeVersion = 100;

bool ReadUserVersion(cSQL& db, std::int32_t& out)
{
    bool found = false;
    // A table without rows leaves `found` false, so a query that ran but returned nothing still
    // counts as failure.
    const bool ok = ForEachRow(db, u"select info from version;", [&](cSQL::Row row) {
        out = ColumnI32(row[0]);
        found = true;
    });
    return ok && found;
}

// Off stays 0 and on (1) becomes 10; the clamp holds larger bytes at 10.
std::uint8_t ScaledVolume(std::uint8_t onOff)
{
    return std::uint8_t(std::clamp(int(onOff) * 10, 0, 10));
}

} // namespace

bool cGameStateManager::CheckDataVersion(const char16_t* startText)
{
    if (startText == nullptr) {
        return false;
    }
    cGameManager* game = &Game();
    std::int32_t userVersion = 0, gameVersion = 0;
    if (!ReadUserVersion(game->UserDB(), userVersion) || !game->GetGameDBVersion(gameVersion)) {
        return false;
    }
    // A user database newer than the game's also passes, untouched.
    if (userVersion >= gameVersion) {
        return true;
    }
    std::vector<std::u16string> patches;
    if (!game->GetPatchFiles(userVersion, patches)) {
        return false;
    }
    if (!patches.empty()) {
        SetStartArgs(startText, std::move(patches));
    }
    if (userVersion <= kLastOnOffVolumeVersion) {
        std::uint8_t language = 2, music = 0, effect = 0;
        if (!game->LoadConfig(language, music, effect) ||
            !game->SaveConfig(language, ScaledVolume(music), ScaledVolume(effect))) {
            return false;
        }
    }
    // Built from a number only.
    const std::string update = "update version set info = " + std::to_string(gameVersion) + ";";
    if (!game->UserDB().Query(update)) {
        return false;
    }
    // A version table without its row is no success.
    auto* sqlite = dynamic_cast<cSQLite*>(&game->UserDB());
    // An UPDATE that matches no row still succeeds, hence the count of changed rows.
    return sqlite == nullptr || sqlite->Changes() == 1;
}

} // namespace Lumra
