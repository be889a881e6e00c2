#pragma once

#include "client/core/RefusalTexts.h"
#include "client/core/ScreenKit.h"
#include "gamedata/ReplyCodes.h"

#include <cstdint>
#include <initializer_list>

namespace Lumra {

// The refusals nearly every request can meet.
inline constexpr RefusalText kNoticeRefused = kCommonRefusals[0];
inline constexpr RefusalText kNoticeFailed = kCommonRefusals[1];

// What most screens say when the gold runs short or the bag has no room.
inline constexpr int kTextNeedMoreGold = 3;
inline constexpr int kTextBagIsFull = 4;
inline constexpr RefusalText kNoticeNeedMoreGold{eBRPE_NOT_ENOUGH_GOLD, kTextNeedMoreGold};
inline constexpr RefusalText kNoticeBagIsFull{eBRPE_INVENTORY_FULL, kTextBagIsFull};

// The text `notices` gives `code`; 0 where it gives none.
inline int NoticeText(std::int64_t code, std::initializer_list<RefusalText> notices)
{
    return static_cast<int>(TextOfCode(code, {notices.begin(), notices.size()}));
}

// Shows the text `notices` gives `code`, if any; true when it gives one.
inline bool ShowNotice(std::int64_t code, std::initializer_list<RefusalText> notices)
{
    const int text = NoticeText(code, notices);
    if (text != 0) {
        Manager().ShowText(text);
    }
    return text != 0;
}

} // namespace Lumra
