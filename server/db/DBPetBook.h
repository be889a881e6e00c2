#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

// One entry of a day's attendance reward.
struct CompOfEveryDayReward {
    std::uint32_t first_value = 0;  // kind 1: item id; kind 0: money type (0, 1 or 2)
    std::uint32_t second_value = 0; // kind 1: item count; kind 0: amount
    std::uint8_t kind = 0;          // 1 item, 0 money; other kinds give nothing

    bool operator==(const CompOfEveryDayReward&) const = default;
};

// A day of the attendance cycle with its rewards in text order.
struct CompOfEveryDayInfo {
    std::vector<CompOfEveryDayReward> rewards;
    std::uint8_t day = 0;

    bool operator==(const CompOfEveryDayInfo&) const = default;
};

namespace DB {

// Pet book: every pet type the character has ever owned, once each.
bool CheckPetBook(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t petType,
                  bool& found);
// True without writing when the type is already in the book.
bool AddPetBook(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t petType);
bool GetBookInfoReq(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                    std::vector<std::uint16_t>& petTypes);

// Daily attendance: one reward per game day (a game day begins at 04:00 local
// time); the rows of comp_of_every_day are the days of the cycle.
bool GetCompOfEveryDayCount(std::uint32_t& count);
// False also when no row has that day.
bool GetCompOfEveryDay(std::uint8_t day, CompOfEveryDayInfo& info);
// Whether a reward may be claimed now, the day of the cycle that is due, and
// the milliseconds elapsed in the current game day (written only when the
// character's row was found).
bool CheckCompOfEveryDay(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, bool& claimable,
                         std::uint8_t& day, std::uint32_t& elapsedMs);

} // namespace DB
} // namespace Lumra
