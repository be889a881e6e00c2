/*
 * Picks the font file for battle texts, falling back to type 1 when type 2 yields no name.
 */
#include "client/adventure/BattleFonts.h"

#include "client/core/ScreenKit.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

namespace Lumra {

std::string BattleFontFile()
{
    cGameManager& game = Game();
    std::string file = game.GetFontFile(1, 2);
    return file.empty() ? game.GetFontFile(1, 1) : file;
}

} // namespace Lumra
