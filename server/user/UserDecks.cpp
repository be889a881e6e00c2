#include "server/user/BrisaleUser.h"

#include "server/db/DBAccess.h"
#include "server/db/DBDecks.h"
#include "server/user/UserFail.h"

namespace Lumra {

bool cBrisaleUser::ErasePetInDeck(std::uint32_t petId)
{
    bool applied = false;
    if (!DB::ExecuteChange(applied,
                           u"update user_deck_info set pet_id = null, leader = null where user_id = %u and "
                           u"pc_server_num = %u and pc_char_slot_num = %u and pet_id = %u;",
                           m_userInfo.id, m_serverNum, m_slotNum, petId)) {
        return UserFail(u"ErasePetInDeck", u"update");
    }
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
