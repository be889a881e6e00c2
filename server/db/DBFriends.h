#pragma once

#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <vector>

namespace Lumra::DB {

// Friend relations: two rows of friend_list, one owned by each side, written
// and removed together. A relation record is a FriendInfo whose owner key and
// friend key are set.

// Every relation of the character with the other side's profile. False when a
// read or any friend's details failed (the records read so far stay).
bool GetFriendList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                   std::vector<FriendInfo>& friends);
// One relation; both sides on the one server. The caller sets the record's
// owner and friend keys: a pair with no row comes back with its details and
// found false.
bool GetFriendInfo(std::uint16_t serverNum, std::uint32_t ownerUserId, std::uint16_t ownerSlotNum,
                   std::uint32_t friendUserId, std::uint16_t friendSlotNum, FriendInfo& info, bool& found);
// Up to four random characters that are neither the character's own (on its
// server) nor in its friend list, as state 4.
bool GetStrangerList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                     const std::vector<FriendInfo>& friends, std::vector<FriendInfo>& strangers);
// Name, introduction, dragon count, assistant and leader dragon of the
// record's friend key.
bool GetFriendDetail(FriendInfo& info);

bool CheckFriendList(const FriendInfo& relation, std::uint8_t state, bool& exists);
// How many relations, in any state, the character's list holds.
bool CountFriendList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t& count);
// Removes both rows; false when neither matched.
bool DeleteFriendList(const FriendInfo& relation, std::uint8_t ownerState, std::uint8_t friendState);
// The owner accepts the friend's invitation: both rows become friends, stamped
// now. False unless both rows of the open invitation changed.
bool SetFriends(const FriendInfo& relation);
// The owner invites the friend: owner's row 2, friend's row 3, stamped now.
bool SetInviteFriend(const FriendInfo& relation);
// Stamps the character's own row of a relation with now (a friend's dragon
// joined an adventure).
bool UpdateFriendTime(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t friendUserId,
                      std::uint16_t friendServerNum, std::uint16_t friendSlotNum);

} // namespace Lumra::DB
