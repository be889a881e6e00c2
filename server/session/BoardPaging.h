#pragma once

#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ExchangeMessages.h"
#include "server/db/DBCharacterKey.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

// Paging rules the item exchange and the sale board share.
namespace Lumra::BoardPaging {

// No search, or a search text of 1 to 32 characters (matched literally).
inline bool SearchAllowed(const Msg::BoardPage& page)
{
    return page.no_search != 0 || (!page.search.empty() && page.search.size() <= Msg::BoardPage::kMaxSearch);
}

// The id the page is read from: the newest post for the first page, else the
// edge of the page on screen; false for an unknown mode.
inline bool Anchor(const Msg::BoardPage& page, std::uint64_t newestId, std::uint64_t& anchor)
{
    switch (page.mode) {
    case Msg::BoardPage::kNewest:
        anchor = newestId;
        return true;
    case Msg::BoardPage::kNewer:
        anchor = page.highest_id;
        return true;
    case Msg::BoardPage::kOlder:
        anchor = page.lowest_id;
        return true;
    default:
        return false;
    }
}

// How a board reads its newest post id of a list for a character
// (DB::GetItemExchangeMaxID, DB::GetSaleBoardMaxID).
using NewestIdReader = bool (*)(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                std::uint32_t list, std::uint64_t& id);

// A page opened on a board: code 0, else the refusal code.
struct OpenedPage {
    std::uint32_t code = 0;
    std::uint64_t newestId = 0;
    std::uint64_t anchor = 0;
};

// The page's search allowed, the board's newest id read by `readNewest` for
// the character `key` and the page's anchor.
inline OpenedPage Open(const Msg::BoardPage& page, const DB::CharacterKey& key, NewestIdReader readNewest)
{
    OpenedPage opened;
    if (!SearchAllowed(page)) {
        opened.code = eBRPE_INVALID_VALUE;
    } else if (!readNewest(key.user_id, key.server_num, key.char_slot_num, page.list, opened.newestId)) {
        opened.code = eBRPE_PROCESS_ERROR;
    } else if (!Anchor(page, opened.newestId, opened.anchor)) {
        opened.code = eBRPE_INVALID_VALUE;
    }
    return opened;
}

// The text searched for; empty when the page does not search.
inline std::u16string_view Search(const Msg::BoardPage& page)
{
    return page.no_search != 0 ? std::u16string_view{} : std::u16string_view{page.search};
}

inline std::uint32_t PageSize(const Msg::BoardPage& page)
{
    return std::min(page.page_size, Msg::BoardPage::kMaxPageSize);
}

// Newer posts exist when the page (or, empty, the page on screen) ends below
// the newest id; older ones when the page holds posts above id 0.
template <typename Post>
void Flags(const Msg::BoardPage& page, const std::vector<Post>& posts, std::uint64_t newestId, std::uint8_t& newer,
           std::uint8_t& older)
{
    std::uint64_t highest = page.highest_id;
    std::uint64_t lowest = 0;
    if (!posts.empty()) {
        const auto [lo, hi] =
            std::minmax_element(posts.begin(), posts.end(), [](const Post& a, const Post& b) { return a.id < b.id; });
        lowest = lo->id;
        highest = hi->id;
    }
    newer = highest < newestId ? 1 : 0;
    older = !posts.empty() && lowest != 0 ? 1 : 0;
}

} // namespace Lumra::BoardPaging
