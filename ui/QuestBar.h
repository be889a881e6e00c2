#pragma once

#include <cstdint>

namespace Lumra {

class cProgressBox;

// The quest progress bar's pieces in the game directory: a three-piece
// trough and a three-piece fill.
inline constexpr char16_t kQuestBarBgLeft[] = u"ResourceFiles/Quest/quest_progress_bar_bg_l.lsf";
inline constexpr char16_t kQuestBarBgMiddle[] = u"ResourceFiles/Quest/quest_progress_bar_bg_m.lsf";
inline constexpr char16_t kQuestBarBgRight[] = u"ResourceFiles/Quest/quest_progress_bar_bg_r.lsf";
inline constexpr char16_t kQuestBarMainLeft[] = u"ResourceFiles/Quest/quest_progress_bar_main_l.lsf";
inline constexpr char16_t kQuestBarMainMiddle[] = u"ResourceFiles/Quest/quest_progress_bar_main_m.lsf";
inline constexpr char16_t kQuestBarMainRight[] = u"ResourceFiles/Quest/quest_progress_bar_main_r.lsf";

// Loads the six pieces into a created bar, both middles `width` wide. False
// at the first piece that does not load.
bool DressQuestBar(cProgressBox& bar, std::uint32_t width);

} // namespace Lumra
