/*
 * Stores relations between characters in friend_list and fills FriendInfo records for display. A
 * relation is a pair of mirrored rows, one seen from each side: SetInviteFriend inserts both,
 * SetFriends turns both to state 1 and DeleteFriendList removes them. The list functions first
 * collect the keys of the other characters and then let GetFriendDetail complete each record by
 * its friend key with name, assistant, costumes, leader dragon and introduction. Strangers come
 * from pc_info instead of friend_list but use the same record and the same second step.
 */
#include "server/db/DBFriends.h"

#include "framework/Text.h"
#include "gamedata/TickCount.h"
#include "gamedata/messages/FriendMessages.h"
#include "server/db/DBAccess.h"
#include "server/db/DBCharacterRows.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDragons.h"
#include "server/db/DBHabitats.h"
#include "server/db/DBRowColumns.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

#include <algorithm>
#include <vector>
#include <array>
#include <string>

namespace Lumra::DB {

using RowHelpers::ForEachRow;
using RowHelpers::Select;

namespace {

// The most strangers one call of GetStrangerList offers; fewer come when fewer characters qualify.
constexpr std::size_t kStrangerLimit = 4;
// One less than the field's size, which leaves room for the closing zero after a text of full
// length.
constexpr std::size_t kNameLength = FriendInfo::kNameSize - 1;
constexpr std::size_t kIntroductionLength = FriendInfo::kIntroductionSize - 1;

// The far side of a relation, whose details are shown; OwnerKey gives the near side. Passing the
// two to RowOf in swapped order addresses the mirrored row.
CharacterKey FriendKey(const FriendInfo& info)
{
    return {info.friend_user_id, info.friend_pc_server_num, info.friend_pc_char_slot_num};
}

// Columns: owner key, friend key, seconds since update_time, state.
constexpr char16_t kRelationColumns[] =
    u"select user_id, pc_server_num, pc_char_slot_num, friend_user_id, friend_pc_server_num, "
    u"friend_pc_char_slot_num, %s, state from friend_list ";

// Positions follow kRelationColumns: 0 to 5 are the two keys, 6 the elapsed seconds, 7 the state.
// A column added there shifts the numbers here.
void ReadRelation(const cSQLStatement& st, FriendInfo& info)
{
    cRowColumns(st).Read(info.user_id, info.pc_server_num, info.pc_char_slot_num, info.friend_user_id,
                         info.friend_pc_server_num, info.friend_pc_char_slot_num);
    info.update_clock = TickCountBefore(ColU32(st, 6), true);
    cRowColumns(st, 7).Read(info.state);
}

// A pc_info text column of the character; empty when it has no row.
// Whole texts, not GetPCIDName's cut ones: an overlong name fails the read.
bool ReadPcText(const CharacterKey& key, std::u16string_view column, std::u16string& text)
{
    // `column` becomes part of the statement's text and is not a bound value, so it must be a
    // column name fixed in the code, as in both calls below.
    text.clear();
    return Select(u"select %s from pc_info where user_id = %u and server_num = %u and char_slot_num = %u;", column,
                  key.user_id, key.server_num, key.char_slot_num)
        .Each([&](const cSQLStatement& st) {
            // Keeps the first text that is not empty. A missing row is no failure: the text stays
            // empty and the answer is true.
            if (text.empty()) {
                text = st.ColumnTextW(0);
            }
        });
}

bool CopyLimitedText(const std::u16string& text, char16_t* field, std::size_t maxLength)
{
    // An overlong text is refused before the field is touched, so nothing is cut and the old
    // content survives a failure.
    if (text.size() > maxLength) {
        return false;
    }
    // `field` must hold maxLength + 1 characters. Zeroing all of them ends the text and removes
    // the rest of a longer one: "Ann" over "Rosalind" leaves no "alind" behind.
    std::fill(field, field + maxLength + 1, u'\0');
    std::copy(text.begin(), text.end(), field);
    return true;
}

// Reads the 16 columns of kStatusColumns in that list's order, so the two must change together.
// `first` is the number of columns selected before them: 4 for an assistant, whose status fills
// columns 4 to 19, and 1 for a dragon.
void ReadStatus(const cSQLStatement& st, int first, DragonStatus& status)
{
    cRowColumns(st, first)
        .Read(status.current_hp, status.max_hp, status.current_mp, status.max_mp, status.level, status.total_exp,
              status.current_exp, status.striking_power, status.defensive_power, status.agility)
        .Read(status.pure_max_hp, status.pure_max_mp, status.pure_striking_power, status.pure_defensive_power,
              status.pure_agility, status.ability_point);
}

constexpr char16_t kStatusColumns[] =
    u"current_hp, max_hp, current_mp, max_mp, level, total_exp, current_exp, striking_power, defensive_power, "
    u"agility, pure_max_hp, pure_max_mp, pure_striking_power, pure_defensive_power, pure_agility, ability_point";

// The first assistant of the character; false when it has none.
bool ReadAssistant(const CharacterKey& key, FriendInfo& info, std::uint32_t& assistantId)
{
    bool found = false;
    std::u16string sql;
    if (!Format(sql,
                u"select id, char_id, hair_color, hair_id, %s from assistant_info where user_id = %u and "
                u"pc_server_num = %u and pc_char_slot_num = %u;",
                kStatusColumns, key.user_id, key.server_num, key.char_slot_num) ||
        !ForEachRow(sql, [&](const cSQLStatement& st) {
            // The select sets no order, so the first assistant is whichever row the database
            // returns first.
            if (found) {
                return;
            }
            found = true;
            cRowColumns(st).Read(assistantId, info.assistant_char_id, info.assistant_hair_color,
                                 info.assistant_hair_id);
            ReadStatus(st, 4, info.assistant_status);
        })) {
        return false;
    }
    // A character without an assistant gives false just like a failed read, which makes
    // GetFriendDetail fail as well.
    return found;
}

// Worn costumes, one entry per costume part (the lowest part bit of the
// costume's attribute); a later row of the same part replaces an earlier one.
bool ReadCostumes(const CharacterKey& key, std::uint32_t assistantId,
                  std::array<CostumeSlot, FriendInfo::kCostumes>& out)
{
    // Parts without a worn costume must come out empty, not with entries left from an earlier use
    // of the record.
    out = {};
    // A natural join matches on every column name the two tables share, so giving both tables
    // another column of the same name would change which rows pair up.
    return Select(u"select costume_equip_info.costume_attribute, item_id, pc_slot_idx, pc_inven_idx, offset_x, "
                  u"offset_y, layer, is_equip from costume_info natural join costume_equip_info where user_id = %u "
                  u"and pc_server_num = %u and pc_char_slot_num = %u and assistant_id = %u;",
                  key.user_id, key.server_num, key.char_slot_num, assistantId)
        .Each([&](const cSQLStatement& st) { CharacterRows::ReadCostumeEquipRow(st, out); });
}

// The dragon at the first filled position of the selected deck. Dragon ids
// start at 0, so an empty position is told by its NULL, not by the id.
bool ReadLeaderDragonId(const CharacterKey& key, std::uint32_t& dragonId, bool& found)
{
    dragonId = 0;
    found = false;
    // Stays 0 when the character has no pc_info row, so deck 0 is searched then.
    std::uint32_t deckId = 0;
    std::u16string sql;
    if (!Format(sql, u"select sel_deck_id from pc_info where user_id = %u and server_num = %u and char_slot_num = %u;",
                key.user_id, key.server_num, key.char_slot_num) ||
        !ForEachRow(sql, [&](const cSQLStatement& st) { deckId = ColU32(st, 0); })) {
        return false;
    }
    // Both deck numbers are narrowed to signed 16 bits before they are compared, so different wide
    // forms of one number still match: 65535 and 4294967295 both become -1.
    const auto selected = static_cast<std::int16_t>(deckId);
    return Format(sql,
                  u"select deck_id, deck_index, pet_id from user_deck_info where user_id = %u and pc_server_num = %u "
                  u"and pc_char_slot_num = %u ORDER BY deck_id, deck_index;",
                  key.user_id, key.server_num, key.char_slot_num) &&
           ForEachRow(sql, [&](const cSQLStatement& st) {
               // Rows arrive by rising deck_index, so the first match is the lowest filled
               // position: with NULL at index 0 and dragon 12 at index 1, the leader is 12.
               // `found` carries the answer because 0 is a valid id.
               if (!found && static_cast<std::int16_t>(ColU32(st, 0)) == selected && !st.IsNull(2)) {
                   dragonId = ColU32(st, 2);
                   found = true;
               }
           });
}

// The leader dragon's genome, type, status and first three skills; false
// when it is not among the character's present dragons.
bool ReadLeaderDragon(const CharacterKey& key, std::uint32_t dragonId, FriendInfo& info)
{
    bool found = false;
    std::u16string sql;
    // In SQLite a unary plus before a column keeps that condition from using an index and leaves
    // the result as it is; the lookup is thus left to the conditions without a plus.
    if (!Format(sql,
                u"select type, %s from dragon_info where +user_id = %u and pc_server_num = %u and "
                u"+pc_char_slot_num = %u and id = %u and situation = %u;",
                kStatusColumns, key.user_id, key.server_num, key.char_slot_num, dragonId, 0) ||
        !ForEachRow(sql,
                    [&](const cSQLStatement& st) {
                        if (!found) {
                            found = true;
                            info.leader_type = static_cast<std::uint16_t>(ColU32(st, 0));
                            ReadStatus(st, 1, info.leader_status);
                        }
                    }) ||
        !found) {
        return false;
    }
    info.leader_dragon_id = dragonId;
    // Emptied first, because the copy below may fill fewer places than there are.
    info.leader_skills = {};
    std::vector<DragonSkill> skills;
    if (!GetDragonSkillList(key.user_id, key.server_num, key.char_slot_num, dragonId, skills)) {
        return false;
    }
    // The smaller count bounds the copy: two skills leave the last place empty, five give only the
    // first three.
    std::copy_n(skills.begin(), std::min(skills.size(), info.leader_skills.size()), info.leader_skills.begin());
    return GetDragonGenome(key.user_id, key.server_num, key.char_slot_num, dragonId, info.leader_genome);
}

// One exclusion for GetStrangerList. Each piece but the last ends in "and", so two friends give
// "(not A) and (not B)".
std::u16string FriendPiece(const FriendInfo& info, bool last)
{
    std::u16string piece;
    SafeFormat(piece, u"(not (user_id = %u and server_num = %u and char_slot_num = %u)) %s ", info.friend_user_id,
               info.friend_pc_server_num, info.friend_pc_char_slot_num, last ? u" " : u"and");
    return piece;
}

// "owner, friend" or "friend, owner" key conditions of one row of a relation.
std::u16string RowOf(const CharacterKey& owner, const CharacterKey& other, std::uint8_t state)
{
    // The outer brackets let two of these conditions be joined with "or". The state is part of the
    // match, so a row that has since moved to another state is not found.
    std::u16string cond;
    SafeFormat(cond,
               u"(user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and friend_user_id = %u and "
               u"friend_pc_server_num = %u and friend_pc_char_slot_num = %u and state = %u)",
               owner.user_id, owner.server_num, owner.char_slot_num, other.user_id, other.server_num,
               other.char_slot_num, state);
    return cond;
}

CharacterKey OwnerKey(const FriendInfo& info)
{
    return {info.user_id, info.pc_server_num, info.pc_char_slot_num};
}

} // namespace

bool GetFriendDetail(FriendInfo& info)
{
    // On entry only the friend half of the key is needed; the owner's key, state and clock are
    // left alone. A failure can leave the record partly filled, so callers should not use it then.
    const CharacterKey key = FriendKey(info);
    std::u16string text;
    if (!ReadPcText(key, u"char_name", text) || !CopyLimitedText(text, info.char_name, kNameLength)) {
        return false;
    }
    std::uint32_t assistantId = 0;
    // The order matters: ReadAssistant supplies the id by which ReadCostumes finds the worn
    // costumes.
    if (!ReadAssistant(key, info, assistantId) ||
        !GetDragonSize(key.user_id, key.server_num, key.char_slot_num, info.dragon_count) ||
        !ReadCostumes(key, assistantId, info.costumes)) {
        return false;
    }
    info.has_leader = 0;
    std::uint32_t leaderId = 0;
    bool hasLeader = false;
    if (!ReadLeaderDragonId(key, leaderId, hasLeader)) {
        return false;
    }
    // No filled deck position is a normal result with has_leader 0. A deck that names a dragon
    // which is no longer present fails the whole read. Without a leader the leader fields are not
    // reset, so has_leader must be checked before they are used.
    if (hasLeader) {
        if (!ReadLeaderDragon(key, leaderId, info)) {
            return false;
        }
        // A friend's dragon always joins fresh.
        info.leader_status.current_hp = info.leader_status.max_hp;
        info.leader_status.current_mp = info.leader_status.max_mp;
        info.has_leader = 1;
    }
    return ReadPcText(key, u"self_introduction", text) &&
           CopyLimitedText(text, info.self_introduction, kIntroductionLength);
}

namespace {

// The relation select narrowed by a where clause built from `where` and `args`.
template <typename... Args> bool RelationSelect(std::u16string& sql, std::u16string_view where, const Args&... args)
{
    // Built in two steps: the fixed part takes the elapsed-time expression for its own %s, then
    // the where clause is formatted with its own arguments and appended.
    if (!Format(sql, kRelationColumns, ElapsedSecondsSince(u"update_time"))) {
        return false;
    }
    std::u16string tail;
    SafeFormat(tail, where, args...);
    sql += tail;
    return true;
}

// Each listed character's details read in; false at the first that cannot be.
bool ReadDetails(std::vector<FriendInfo>& list)
{
    // One unreadable character fails the whole list; the entries before it are complete, the later
    // ones hold only their keys.
    for (FriendInfo& info : list) {
        if (!GetFriendDetail(info)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool GetFriendList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                   std::vector<FriendInfo>& friends)
{
    std::u16string sql;
    if (!RelationSelect(sql, u"where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u;", userId, serverNum,
                        slotNum)) {
        return false;
    }
    friends.clear();
    return ForEachRow(sql,
                      [&](const cSQLStatement& st) {
                          FriendInfo info;
                          // GetFriendDetail leaves some fields alone, such as those of a missing
                          // leader, so each record starts cleared.
                          info.Clear();
                          ReadRelation(st, info);
                          friends.push_back(info);
                      }) &&
           ReadDetails(friends);
}

bool GetFriendInfo(std::uint16_t serverNum, std::uint32_t ownerUserId, std::uint16_t ownerSlotNum,
                   std::uint32_t friendUserId, std::uint16_t friendSlotNum, FriendInfo& info, bool& found)
{
    found = false;
    std::u16string sql;
    // One server number stands for both sides, so this finds only relations within a single server
    // number.
    if (!RelationSelect(sql,
                        u"where user_id = %u and pc_server_num = %u and pc_char_slot_num = %u and friend_user_id = %u "
                        u"and friend_pc_server_num = %u and friend_pc_char_slot_num = %u;",
                        ownerUserId, serverNum, ownerSlotNum, friendUserId, serverNum, friendSlotNum)) {
        return false;
    }
    if (!ForEachRow(sql, [&](const cSQLStatement& st) {
            if (!found) {
                ReadRelation(st, info);
                found = true;
            }
        })) {
        return false;
    }
    // Details are read even when no relation row came. The friend key is then the one the caller
    // put into `info`, so it has to be filled in beforehand, and `found`, not the return value,
    // tells whether the relation exists.
    return GetFriendDetail(info);
}

bool GetStrangerList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                     const std::vector<FriendInfo>& friends, std::vector<FriendInfo>& strangers)
{
    // Every listed friend is excluded however long the list is.
    std::u16string filter;
    // The last piece must not end in "and", as ORDER BY follows it directly.
    for (std::size_t i = 0; i < friends.size(); ++i) {
        filter += FriendPiece(friends[i], i + 1 == friends.size());
    }
    // Without friends the filter is just a blank; otherwise a leading "and" ties it to the
    // condition on the user.
    filter = filter.empty() ? u" " : u" and " + filter;
    std::u16string sql;
    // The slot is left out of the first condition on purpose of its scope: all characters of the
    // same user on this server number are excluded, not just the asking one. The random order
    // makes each call draw anew from the rest.
    if (!Format(sql,
                u"select user_id, server_num, char_slot_num from pc_info where (not (user_id = %u and "
                u"server_num = %u)) %s ORDER BY %s LIMIT %u;",
                userId, serverNum, filter, u"random()", kStrangerLimit)) {
        return false;
    }
    strangers.clear();
    if (!ForEachRow(sql, [&](const cSQLStatement& st) {
            FriendInfo info;
            info.Clear();
            info.user_id = userId;
            info.pc_server_num = serverNum;
            info.pc_char_slot_num = slotNum;
            cRowColumns(st).Read(info.friend_user_id, info.friend_pc_server_num, info.friend_pc_char_slot_num);
            // No friend_list row stands behind a stranger, so state and clock are set here instead
            // of being read.
            info.state = kFriendStateStranger;
            info.update_clock = 0;
            strangers.push_back(info);
        })) {
        return false;
    }
    return ReadDetails(strangers);
}

bool CheckFriendList(const FriendInfo& relation, std::uint8_t state, bool& exists)
{
    exists = false;
    // Looks only at the owner's row in the given state; the mirrored row is not consulted.
    std::u16string sql =
        u"select COUNT(STATE) from friend_list where " + RowOf(OwnerKey(relation), FriendKey(relation), state) + u";";
    std::uint32_t count = 0;
    if (!ForEachRow(sql, [&](const cSQLStatement& st) { count = ColU32(st, 0); })) {
        return false;
    }
    // The return value says whether the select ran, `exists` what it found.
    exists = count != 0;
    return true;
}

bool CountFriendList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t& count)
{
    // Rows of every state count, so open invitations are included along with friends.
    count = 0;
    return Select(u"select COUNT(state) from friend_list where user_id = %u and pc_server_num = %u and "
                  u"pc_char_slot_num = %u;",
                  userId, serverNum, slotNum)
        .Each([&](const cSQLStatement& st) { count = ColU32(st, 0); });
}

bool DeleteFriendList(const FriendInfo& relation, std::uint8_t ownerState, std::uint8_t friendState)
{
    const CharacterKey owner = OwnerKey(relation);
    const CharacterKey other = FriendKey(relation);
    // Removes both directions in one statement. Each side has its own expected state, because the
    // two rows of an open invitation differ in it.
    const std::u16string sql = u"delete from friend_list where " + RowOf(owner, other, ownerState) + u" or " +
                               RowOf(other, owner, friendState) + u";";
    cSQLStatement st;
    bool applied = false;
    return Prepare(sql, st) && RunChange(st, applied) && applied;
}

bool SetFriends(const FriendInfo& relation)
{
    const CharacterKey owner = OwnerKey(relation);
    const CharacterKey other = FriendKey(relation);
    std::u16string sql;
    if (!Format(sql, u"update friend_list set state = %u, update_time = %s where ", 1, kNowLocal)) {
        return false;
    }
    // Here the owner's row must be in state 3 and the mirrored one in state 2, so the owner and
    // friend of `relation` cannot be swapped: the other way round neither row matches.
    sql += RowOf(owner, other, 3) + u" or " + RowOf(other, owner, 2) + u";";
    cSQLStatement st;
    // Both rows of the open invitation must turn; one alone would leave a
    // half relation behind.
    return Prepare(sql, st) && st.Run() && st.Changes() == 2;
}

bool SetInviteFriend(const FriendInfo& relation)
{
    const CharacterKey owner = OwnerKey(relation);
    const CharacterKey other = FriendKey(relation);
    // Both rows go into one insert, so a failing statement stores neither. The second has the keys
    // swapped and the opposite state, so each character finds the invitation under its own key.
    return RowHelpers::ChangeRequired(
        u"insert into friend_list (user_id,pc_server_num,pc_char_slot_num,friend_user_id,"
        u"friend_pc_server_num,friend_pc_char_slot_num,state,update_time) "
        u"values(%u,%u,%u,%u,%u,%u,%u,%s),(%u,%u,%u,%u,%u,%u,%u,%s);",
        owner.user_id, owner.server_num, owner.char_slot_num, other.user_id, other.server_num, other.char_slot_num,
        std::uint32_t(kFriendStateInvited), kNowLocal, other.user_id, other.server_num, other.char_slot_num,
        owner.user_id, owner.server_num, owner.char_slot_num, std::uint32_t(kFriendStateInvitedBy), kNowLocal);
}

bool UpdateFriendTime(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t friendUserId,
                      std::uint16_t friendServerNum, std::uint16_t friendSlotNum)
{
    // Only the row seen from this user's side gets the new time, whatever its state; the mirrored
    // row keeps its own.
    return RowHelpers::ChangeRequired(
        u"update friend_list set update_time = %s where user_id = %u and pc_server_num = %u and "
        u"pc_char_slot_num = %u and friend_user_id = %u and friend_pc_server_num = %u and "
        u"friend_pc_char_slot_num = %u;",
        kNowLocal, userId, serverNum, slotNum, friendUserId, friendServerNum, friendSlotNum);
}

} // namespace Lumra::DB
