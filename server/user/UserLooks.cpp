// The assistant's looks: costume colour, hair colour and hairstyle.
#include "server/user/BrisaleUser.h"

#include "server/db/DBAccess.h"
#include "server/db/DBCostumes.h"
#include "server/user/UserFail.h"

namespace Lumra {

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
    if (charId != m_assistant.char_id || hairId != m_assistant.hair_id) {
        return UserFail(u"DyeHair", u"not the assistant's hair");
    }
    if (!DB::DyeHair(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, charId, hairId, color)) {
        return UserFail(u"DyeHair", u"write");
    }
    m_assistant.hair_color = color;
    return true;
}

bool cBrisaleUser::ChangingHairstyle(std::uint32_t charId, std::uint16_t hairId)
{
    if (charId != m_assistant.char_id) {
        return UserFail(u"ChangingHairstyle", u"not the assistant");
    }
    bool applied = false;
    if (!DB::ExecuteChange(applied,
                           u"update assistant_info set hair_id = %u where user_id = %u and pc_server_num = %u and "
                           u"pc_char_slot_num = %u and id = %u and char_id = %u;",
                           static_cast<std::uint32_t>(hairId), m_userInfo.id, m_serverNum, m_slotNum,
                           static_cast<std::uint32_t>(m_assistant.id), charId) ||
        !applied) {
        return UserFail(u"ChangingHairstyle", u"write");
    }
    m_assistant.hair_id = hairId;
    return true;
}

} // namespace Lumra
