#pragma once

// Reads of a stage script's cells that stay inside the script and log
// nothing: a cell outside it is 0 or empty.

#include "gamedata/CSVLoader.h"

#include <cstdint>

namespace Lumra::StageCells {

inline bool HasCell(const cCSVLoader& s, std::uint32_t row, std::uint32_t column)
{
    return row < s.GetRowCount() && column < s.GetColumnCount();
}

inline std::int32_t Number(const cCSVLoader& s, std::uint32_t row, std::uint32_t column)
{
    return HasCell(s, row, column) ? s.GetNumber(row, column) : 0;
}

inline std::uint32_t NumberU(const cCSVLoader& s, std::uint32_t row, std::uint32_t column)
{
    return HasCell(s, row, column) ? s.GetNumberU(row, column) : 0;
}

inline const char16_t* Text(const cCSVLoader& s, std::uint32_t row, std::uint32_t column)
{
    return HasCell(s, row, column) ? s.GetString(row, column) : nullptr;
}

// A script answers only when it was read and names its stage.
inline bool IsNamed(const cCSVLoader& s)
{
    const char16_t* name = Text(s, 0, 0);
    return name != nullptr && name[0] != u'\0';
}

} // namespace Lumra::StageCells
