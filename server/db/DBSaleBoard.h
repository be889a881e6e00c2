#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra::DB {

// One post of the dragon sale board as the lists give it.
struct SaleBoardPost {
    std::uint64_t id = 0;
    std::uint32_t dragon_id = 0;
    std::int32_t price = 0;
    std::u16string title;
    std::u16string description;
    // The seller's character name; only in lists of other characters' posts.
    std::u16string seller_name;
};

// List kind of the other characters' posts on the requester's server (its own
// other characters included); any other value lists the requester's own posts.
inline constexpr std::uint32_t kSaleBoardOthers = 0x40000000;

// Paging modes: the newest page at or below the anchor, the page below it
// (older posts); any other value the page above it (newer posts).
inline constexpr std::uint32_t kSalePageNewest = 0;
inline constexpr std::uint32_t kSalePageOlder = 2;
inline constexpr std::uint32_t kSalePageNewer = 1;

// Highest post id of the list kind, cancelled posts included; 0 when none.
bool GetSaleBoardMaxID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t listKind,
                       std::uint64_t& maxId);

// One page of posts still on the board, always newest first; a non-empty
// search text keeps the posts whose title contains it (SQL LIKE).
bool ReadSaleBoardList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t listKind,
                       std::uint32_t pagingMode, std::uint64_t anchorId, std::uint32_t pageSize,
                       std::u16string_view search, std::vector<SaleBoardPost>& out);

// The character's posts still on the board.
bool GetSaleBoardWriteCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t& count);

// Highest post id + 1 over the whole board (cancelled posts included), 0 on an
// empty board.
bool GetNextSaleBoardID(std::uint64_t& id);

// Adds a post with the next id. Texts are stored as the player wrote them;
// false at once for a null text.
bool WriteSaleBoard(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t dragonId,
                    std::int32_t price, const char16_t* title, const char16_t* description);

// Rewrites title and description of the character's post still on the board;
// false when no such post changed.
bool ModificationSaleBoard(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint64_t postId,
                           const char16_t* title, const char16_t* description);

// `valid` when the post is the character's and still on the board.
bool CheckSaleBoard(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint64_t postId,
                    bool& valid);

// Takes a post off the board (the row stays); false when no post has the id.
bool SetSaleFailsOfSaleBoardList(std::uint64_t postId);

// The dragon of a post; 0 when no post has the id.
bool GetEntityIDOfSaleBoard(std::uint64_t postId, std::uint32_t& dragonId);

} // namespace Lumra::DB
