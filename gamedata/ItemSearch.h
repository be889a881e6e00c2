#pragma once

#include <string>
#include <string_view>

namespace Lumra {

// The clause item name searches use; its one parameter takes the pattern below.
inline constexpr char kItemNameLikeClause[] = "item.name like ?1 escape '\\'";

// A LIKE pattern matching texts (item names, post titles) that contain `fragment` literally: '%', '_'
// and the escape character itself are escaped, so a player's search text is
// never a wildcard. Bind the result; never splice it into SQL.
std::u16string ItemNameContainsPattern(std::u16string_view fragment);

} // namespace Lumra
