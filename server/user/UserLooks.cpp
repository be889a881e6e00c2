// The assistant's looks: costume colour, hair colour and hairstyle.
#include "server/user/BrisaleUser.h"

#include "server/db/DBAccess.h"
#include "server/db/DBCostumes.h"
#include "server/db/DBRowHelpers.h"
#include "server/user/UserFail.h"

namespace Lumra {

// The colour goes to the database first, and the slot in memory takes it only after the write
// succeeded. The position must hold an item; whether that item is a costume is not checked here.
bool cBrisaleUser::DyeCostume(std::uint32_t page, std::uint32_t position, std::uint32_t color)
{
    InvenSlot* slot = FindSlot(page, position);
    if (slot == nullptr || slot->item_id == 0) {
        return UserFail(u"DyeCostume", u"no item");
    }
    if (!DB::DyeCostume(m_userInfo.id, m_serverNum, m_slotNum, page, position, color)) {
        return UserFail(u"DyeCostume", u"write");
    }
    slot->dyeing_color = color;
    return true;
}

bool cBrisaleUser::DyeHair(std::uint32_t charId, std::uint16_t hairId, std::uint32_t color)
{
    // Both ids must match the current assistant and the hair worn now, so a request based on an
    // earlier hairstyle is refused before anything is written.
    if (charId != m_assistant.char_id || hairId != m_assistant.hair_id) {
        return UserFail(u"DyeHair", u"not the assistant's hair");
    }
    if (!DB::DyeHair(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, charId, hairId, color)) {
        return UserFail(u"DyeHair", u"write");
    }
    m_assistant.hair_color = color;
    return true;
}

// Changes the hairstyle only; hair_color in memory is left as it is.
bool cBrisaleUser::ChangingHairstyle(std::uint32_t charId, std::uint16_t hairId)
{
    if (charId != m_assistant.char_id) {
        return UserFail(u"ChangingHairstyle", u"not the assistant");
    }
    // The char_id condition repeats the check above inside the statement, so a row whose character
    // differs is not updated.
    if (!DB::RowHelpers::KeptChangeRequired(
            u"update assistant_info set hair_id = ?1 where user_id = ?2 and "
            u"pc_server_num = ?3 and pc_char_slot_num = ?4 and id = ?5 and char_id = ?6;",
            hairId, m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, charId)) {
        return UserFail(u"ChangingHairstyle", u"write");
    }
    m_assistant.hair_id = hairId;
    return true;
}

} // namespace Lumra
