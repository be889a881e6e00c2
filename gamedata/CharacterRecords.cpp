/*
 * Resets a relation's costume layers, and matches two relations by both characters' account,
 * server and slot plus the state, ignoring profile data such as names.
 */
#include "gamedata/CharacterRecords.h"

namespace Lumra {

FriendInfo& FriendInfo::Clear()
{
    costumes.fill(CostumeSlot{});
    return *this;
}

bool IsSameFriend(const FriendInfo& a, const FriendInfo& b)
{
    return a.user_id == b.user_id && a.pc_server_num == b.pc_server_num && a.pc_char_slot_num == b.pc_char_slot_num &&
           a.friend_user_id == b.friend_user_id && a.friend_pc_server_num == b.friend_pc_server_num &&
           a.friend_pc_char_slot_num == b.friend_pc_char_slot_num && a.state == b.state;
}

} // namespace Lumra
