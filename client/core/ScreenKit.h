#pragma once

#include "client/core/GameStateManager.h"
#include "client/core/RefusalTexts.h"
#include "client/core/UiLook.h"
#include "framework/SingleTone.h"
#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"
#include "ui/UIManager.h"

#include <cstdint>
#include <string>

namespace Lumra {

// What every screen reaches for: the game data, the state manager, the text
// table and the interface font.
inline cGameManager& Game()
{
    return *cSingleTone<cGameManager>::GetInstance();
}

inline cGameStateManager& Manager()
{
    return *cGameStateManager::Get();
}

// The windows and layers every control draws in.
inline cUIManager& UiManager()
{
    return *cSingleTone<cUIManager>::GetInstance();
}

// The keeper as the client knows them.
inline cPlayer& ClientPlayer()
{
    return Manager().Player();
}

// Text `id` of the table, empty where the table has none.
inline const char16_t* TextOf(std::uint32_t id)
{
    const char16_t* text = Game().GetString(id);
    return text != nullptr ? text : u"";
}

// Text `id` of the table with its %d/%s marks filled by `values`.
template <typename... Values> std::u16string FilledText(std::uint32_t id, const Values&... values)
{
    cTextStream stream;
    FormatText(stream, TextOf(id), values...);
    return stream.str();
}

// The face the interface writes in.
inline std::string UiFontFile()
{
    return Game().GetFontFile(1, 0);
}

// A control that is shown takes input; a hidden one takes none.
template <typename Control> void Show(Control& control, bool show)
{
    control.SetVisible(show);
    control.SetEnable(show);
}

} // namespace Lumra
