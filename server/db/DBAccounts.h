#pragma once

#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {
namespace DB {

// Stored texts must fit their fields with the terminating zero.
inline constexpr std::size_t kLoginNameUnits = 17;
inline constexpr std::size_t kLoginListUnits = 64;
inline constexpr std::size_t kPasswordUnits = 33;
inline constexpr std::size_t kCharNameUnits = 17;
inline constexpr std::size_t kIntroductionUnits = 31; // 30 characters, as the records carry

// Cost of the salted password hash (libsodium's Argon2id). The default is the
// library's interactive level; tests lower it to the minimum to stay fast.
struct PasswordHashCost {
    unsigned long long opslimit;
    std::size_t memlimit;
};
PasswordHashCost DefaultPasswordHashCost();
PasswordHashCost MinimumPasswordHashCost();
void SetPasswordHashCost(const PasswordHashCost& cost);

// One occupied character slot of an account.
struct PCSlotEntry {
    char16_t char_name[kCharNameUnits] = {};
    std::uint32_t char_slot_num = 0;
};

// --- accounts ---------------------------------------------------------------
bool CheckUserID(std::u16string_view loginName, bool& exists);
// MAX(id) + 1 over all accounts, 0 for the first account; false when the read
// fails (a guessed id could hand out an existing account's characters).
bool GetNextUserID(std::uint32_t& id);
// Stores the account with a salted hash of the password, never the password.
// Refuses an empty login name or password, and texts longer than their
// fields (15 and 31 units).
bool CreateUserID(std::u16string_view loginName, std::u16string_view password);
bool GetUserIDList(std::vector<std::u16string>& out);
// Id, login name and cash; an unknown login name leaves the name empty.
bool GetUserInfo(std::u16string_view loginName, UserInfo& out);
// The login check: `matches` is true only when the account exists and the
// password verifies against its stored hash.
bool CheckUserPassword(std::u16string_view loginName, std::u16string_view password, bool& matches);

// --- characters -----------------------------------------------------------
bool CheckPCSlotName(std::uint16_t serverNum, std::u16string_view charName, bool& exists);
// True only when the slot holds exactly one character.
bool CheckPCSlot(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);
// True only when exactly one character of the server has the name.
bool CheckPCName(std::uint16_t serverNum, std::u16string_view charName);
bool GetPCSlotList(std::uint32_t userId, std::uint16_t serverNum, std::vector<PCSlotEntry>& out);
bool GetPCIDName(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::u16string& out);
bool GetPCID(std::uint16_t serverNum, std::u16string_view charName, std::uint32_t& userId, std::uint16_t& slotNum,
             bool& found);
// Refuses a text longer than the introduction field (30 units); fails when no
// character row was changed.
bool SetSelfIntroduction(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                         std::u16string_view text);
bool GetSelfIntroduction(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::u16string& out);
bool GetSelDeckID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t& deckId);
// Records a daily-reward claim: connect_hours becomes now, attendance + 1.
bool UpdateAttendanceOfPCInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);
// The character row with its inventory and whether the daily reward is due
// (after 04:00 of the day following the last claim).
bool GetPCInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, PlayerInfo& out);
// MAX(id) + 1 of the character's assistants, 0 for none; false when the read
// fails or the id would not fit in 8 bits.
bool GetNextAssistantID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t& id);
// A new character with everything it starts with. Run it inside one
// transaction: it stops at the first failing step and leaves the rollback to
// the caller.
bool CreatePCSlotInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                      std::u16string_view charName);

} // namespace DB
} // namespace Lumra
