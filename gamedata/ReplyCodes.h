#pragma once

#include <cstdint>

namespace Lumra {

// Why a request failed, sent after the failure byte 0 as 32 bits.
enum eBRPE : std::uint32_t {
    eBRPE_NOT_FOUND = 2, // no such account, name taken, target missing
    eBRPE_NOT_ENOUGH_GOLD = 4,
    eBRPE_NOT_ENOUGH_CASH = 5,
    eBRPE_NOT_ENOUGH_TOKEN = 6,
    eBRPE_INVENTORY_FULL = 7,
    eBRPE_WRONG_STATE = 8, // dragon, assistant or character not in the needed state
    eBRPE_HABITAT_FULL = 9,
    eBRPE_NOT_ENOUGH_STAMINA = 10,
    eBRPE_INVALID_VALUE = 11, // an id, index, count, length or text the request may not carry
    eBRPE_OUT_OF_STEP = 12,   // timer still running, time limit passed, other side changed first
    eBRPE_PROCESS_ERROR = 13, // a database step or user operation failed; rolled back
    eBRPE_NOTHING_TO_DO = 14,
    eBRPE_ITEM_EQUIPPED = 15,
    eBRPE_ENTRY_UNAVAILABLE = 16, // exchange or sale-board entry not the character's, gone or short
};

// What a client keeps as the outcome of a reply that did not fail.
inline constexpr std::uint32_t kNoFailure = 0;

// Failure byte, success byte.
inline constexpr std::uint8_t kReplyFailure = 0;
inline constexpr std::uint8_t kReplySuccess = 1;

} // namespace Lumra
