#pragma once

#include "client/core/ScreenKit.h"
#include "gamedata/ReplyCodes.h"

#include <cstdint>
#include <initializer_list>

namespace Lumra {

// A reply code and the text a screen tells the player for it.
struct ReplyNotice {
    std::int64_t code;
    int text;
};

// The refusals nearly every request can meet.
inline constexpr ReplyNotice kNoticeRefused{eBRPE_INVALID_VALUE, kTextRefused};
inline constexpr ReplyNotice kNoticeFailed{eBRPE_PROCESS_ERROR, kTextFailed};

// What most screens say when the gold runs short or the bag has no room.
inline constexpr int kTextNeedMoreGold = 3;
inline constexpr int kTextBagIsFull = 4;
inline constexpr ReplyNotice kNoticeNeedMoreGold{eBRPE_NOT_ENOUGH_GOLD, kTextNeedMoreGold};
inline constexpr ReplyNotice kNoticeBagIsFull{eBRPE_INVENTORY_FULL, kTextBagIsFull};

// The text `notices` gives `code`; 0 where it gives none.
inline int NoticeText(std::int64_t code, std::initializer_list<ReplyNotice> notices)
{
    for (const ReplyNotice& notice : notices) {
        if (notice.code == code) {
            return notice.text;
        }
    }
    return 0;
}

// Shows the text `notices` gives `code`, if any; true when it gives one.
inline bool ShowNotice(std::int64_t code, std::initializer_list<ReplyNotice> notices)
{
    const int text = NoticeText(code, notices);
    if (text != 0) {
        Manager().ShowText(text);
    }
    return text != 0;
}

} // namespace Lumra
