/*
 * Changes the user's decks in the database and in memory, where they are held as the slots of
 * m_decks. Each change goes to the database before it is kept in memory, so a failed write leaves
 * the decks in memory as they were. A new deck list must also pass a cost check first. Removing a
 * pet may need a second write, because the deck can choose a new leader once the pet is gone.
 */
#include "server/user/BrisaleUser.h"

#include "gamedata/GameManager.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/WorldRecords.h"
#include "server/db/DBAccess.h"
#include "server/db/DBDecks.h"
#include "server/user/UserFail.h"

namespace Lumra {

bool cBrisaleUser::UpdateUserDeckInfo(const std::vector<DeckSlot>& list)
{
    // The decks as they would be, checked against the cost limit before
    // anything is written.
    const std::vector<DeckSlot> kept = m_decks;
    // The base class works on m_decks itself, so its result is swapped out into wanted and the old
    // slots are put back. Every failure below can then simply return.
    cCommonUserData::UpdateUserDeckInfo(list);
    std::vector<DeckSlot> wanted;
    wanted.swap(m_decks);
    m_decks = kept;
    for (const DeckInfo& deck : Game()->Decks()) {
        std::uint32_t cost = 0;
        for (const DeckSlot& slot : wanted) {
            if (slot.deck_id != static_cast<std::int16_t>(deck.id) || slot.is_empty != 0) {
                continue;
            }
            const DragonInfo* dragon = FindDragonInfo(slot.pet_id);
            PetInfo pet;
            if (dragon == nullptr || !Game()->GetPetInfo(dragon->type, pet)) {
                return UserFail(u"UpdateUserDeckInfo", u"unknown dragon");
            }
            cost += pet.cost;
        }
        // The limit holds for each deck by itself, and reaching it exactly is allowed: with a
        // maximum of 20, costs of 8, 7 and 5 pass, while 8, 7 and 6 are refused.
        if (cost > m_assistant.maximum_cost) {
            return UserFail(u"UpdateUserDeckInfo", u"cost");
        }
    }
    if (!DB::Execute(u"BEGIN;")) {
        return UserFail(u"UpdateUserDeckInfo", u"begin");
    }
    // A failed COMMIT also ends in ROLLBACK, so no open transaction is left behind for the next
    // BEGIN.
    if (!DB::UpdateDeckInfo(m_userInfo.id, m_serverNum, m_slotNum, list) || !DB::Execute(u"COMMIT;")) {
        DB::Execute(u"ROLLBACK;");
        return UserFail(u"UpdateUserDeckInfo", u"write");
    }
    m_decks = std::move(wanted);
    return true;
}

bool cBrisaleUser::SetSelDeckID(std::uint16_t deckId)
{
    bool applied = false;
    // A statement that runs but reports no applied change counts as a failure too, and the
    // selection in memory stays as it was.
    if (!DB::ExecuteChange(applied,
                           u"update pc_info set sel_deck_id = %u where user_id = %u and server_num = %u and "
                           u"char_slot_num = %u;",
                           static_cast<std::uint32_t>(deckId), m_userInfo.id, m_serverNum, m_slotNum) ||
        !applied) {
        return UserFail(u"SetSelDeckID", u"write");
    }
    return cCommonUserData::SetSelDeckID(deckId);
}

bool cBrisaleUser::ErasePetInDeck(std::uint32_t petId)
{
    bool applied = false;
    // Here applied is not tested: a pet that sits in no deck is no error.
    if (!DB::ExecuteChange(applied,
                           u"update user_deck_info set pet_id = null, leader = null where user_id = %u and "
                           u"pc_server_num = %u and pc_char_slot_num = %u and pet_id = %u;",
                           m_userInfo.id, m_serverNum, m_slotNum, petId)) {
        return UserFail(u"ErasePetInDeck", u"update");
    }
    // The leader flag has to be read now, since the base class clears the pet's slot next.
    bool wasLeader = false;
    for (const DeckSlot& slot : m_decks) {
        if (slot.is_empty == 0 && slot.pet_id == petId) {
            wasLeader = slot.leader != 0;
            break;
        }
    }
    if (!cCommonUserData::ErasePetInDeck(petId)) {
        return UserFail(u"ErasePetInDeck", u"memory");
    }
    // The deck that lost its leader elected another one in memory: store it.
    if (wasLeader && !DB::UpdateDeckInfo(m_userInfo.id, m_serverNum, m_slotNum, m_decks)) {
        return UserFail(u"ErasePetInDeck", u"leader");
    }
    return true;
}

} // namespace Lumra
