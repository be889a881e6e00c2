/*
 * Loads and stores the positions of a character's decks, turning rows into DeckSlot records and
 * back. Two facts are kept as NULL in the table: a position without a pet, and a position that
 * does not lead. PetText and LeaderText write that form for both update and insert, and
 * GetUserDeckInfo reads it back into is_empty and leader.
 */
#include "server/db/DBDecks.h"

#include "server/db/DBConventions.h"
#include "server/db/DBRowHelpers.h"
#include "server/db/DBRows.h"

namespace Lumra::DB {

namespace {

using RowHelpers::ForEachRow;

// An empty position stores NULL whatever its pet id field holds.
std::u16string PetText(const DeckSlot& slot)
{
    std::u16string text;
    if (slot.is_empty != 0) {
        return u"null";
    }
    SafeFormat(text, u"%u", slot.pet_id);
    return text;
}

// Any nonzero mark is stored as 1; 0 must become NULL, since the reader would take a stored 0 for
// a leader too.
const char16_t* LeaderText(const DeckSlot& slot)
{
    return slot.leader != 0 ? u"1" : u"null";
}

// Passes the signed id on as 16 unsigned bits: -1 is written as 65535, and GetUserDeckInfo's cast
// to int16_t turns 65535 back into -1.
std::uint16_t DeckId(const DeckSlot& slot)
{
    return static_cast<std::uint16_t>(slot.deck_id);
}

} // namespace

bool GetUserDeckInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::vector<DeckSlot>& out)
{
    std::u16string sql;
    if (!Format(sql,
                u"select deck_id, deck_index, pet_id, leader from user_deck_info where user_id = %u and "
                u"pc_server_num = %u and pc_char_slot_num = %u ORDER BY deck_id, deck_index;",
                userId, serverNum, slotNum)) {
        return false;
    }
    // Collected apart, so a failed read leaves out as the caller had it.
    std::vector<DeckSlot> slots;
    if (!ForEachRow(sql, [&](const cSQLStatement& st) {
            DeckSlot slot;
            slot.deck_id = static_cast<std::int16_t>(ColU32(st, 0));
            slot.deck_index = static_cast<std::uint8_t>(ColU32(st, 1));
            if (st.IsNull(2)) {
                slot.is_empty = 1;
            } else {
                slot.pet_id = ColU32(st, 2);
            }
            slot.leader = st.IsNull(3) ? 0 : 1;
            slots.push_back(slot);
        })) {
        return false;
    }
    out = std::move(slots);
    return true;
}

bool UpdateDeckInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                    const std::vector<DeckSlot>& slots)
{
    // One statement per position: those written before a failing position are not taken back here.
    for (const DeckSlot& slot : slots) {
        if (!RowHelpers::ChangeRequired(
                u"update user_deck_info set pet_id = %s, leader = %s where user_id = %u and pc_server_num = %u and "
                u"pc_char_slot_num = %u and deck_id = %u and deck_index = %u;",
                PetText(slot), LeaderText(slot), userId, serverNum, slotNum, DeckId(slot), slot.deck_index)) {
            return false;
        }
    }
    return true;
}

bool ClearPetInDeck(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    // The flag is not looked at afterwards: a character without deck rows counts as success.
    bool applied = false;
    return ExecuteChange(applied,
                         u"update user_deck_info set pet_id = null, leader = null where user_id = %u and "
                         u"pc_server_num = %u and pc_char_slot_num = %u;",
                         userId, serverNum, slotNum);
}

bool InsertUserDeckInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                        const std::vector<DeckSlot>& slots)
{
    if (slots.empty()) {
        return false; // a statement without a row is no insert
    }
    std::u16string sql = u"insert into user_deck_info (user_id,pc_server_num,pc_char_slot_num,deck_id,deck_index,"
                         u"pet_id,leader) values";
    // Two entries give "values(...), (...);". It is one statement, so the rows go in together or
    // not at all.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        std::u16string group;
        if (!Format(group, u"(%u,%u,%u,%u,%u,%s,%s)", userId, serverNum, slotNum, DeckId(slots[i]), slots[i].deck_index,
                    PetText(slots[i]), LeaderText(slots[i]))) {
            return false;
        }
        if (i > 0) {
            sql += u", ";
        }
        sql += group;
    }
    sql += u";";
    return Execute(sql);
}

} // namespace Lumra::DB
