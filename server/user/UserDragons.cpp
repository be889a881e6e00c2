#include "server/user/BrisaleUser.h"

#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "server/db/DBAccess.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBCare.h"
#include "server/user/UserFail.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

bool cBrisaleUser::GetDragonIdx(std::uint32_t dragonId, int& index)
{
    return cCommonUserData::GetDragonIdx(dragonId, index);
}

bool cBrisaleUser::ApplyStatInEquipItem(AssistantStatus& out)
{
    std::vector<CostumeSlot> worn;
    if (!DB::GetAssistantEquipInfo(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, worn)) {
        return UserFail(u"ApplyStatInEquipItem", u"worn items");
    }
    std::int64_t hp = 0, mp = 0, striking = 0, defensive = 0, agility = 0;
    for (const CostumeSlot& c : worn) {
        if (c.item_id == 0) {
            continue;
        }
        ItemInfo withJewels;
        if (!GetItemInfoWithJewels(c.item_id, false, c.pc_slot_idx, c.pc_inven_idx, withJewels)) {
            return UserFail(u"ApplyStatInEquipItem", u"item");
        }
        hp += withJewels.hp_up;
        mp += withJewels.mp_up;
        striking += withJewels.striking_power_up;
        defensive += withJewels.defensive_power_up;
        agility += withJewels.agility_up;
        InvenSlot slot;
        if (!GetItemInfo(c.item_id, c.pc_slot_idx, c.pc_inven_idx, slot)) {
            return UserFail(u"ApplyStatInEquipItem", u"inventory");
        }
        if (slot.current_lev > 0) {
            ItemInfo plain;
            if (!Game()->GetItemInfo(c.item_id, plain, false)) {
                return UserFail(u"ApplyStatInEquipItem", u"item row");
            }
            // Each level adds a fifth of the item's own bonus, rounded.
            const auto perLevel = [&](std::int32_t up) {
                return static_cast<std::int64_t>(std::floor(static_cast<float>(up) * 0.2f + 0.5f)) *
                       slot.current_lev;
            };
            hp += perLevel(plain.hp_up);
            mp += perLevel(plain.mp_up);
            striking += perLevel(plain.striking_power_up);
            defensive += perLevel(plain.defensive_power_up);
            agility += perLevel(plain.agility_up);
        }
    }
    const auto atLeastOne = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 1, 2147483647));
    };
    AssistantStatus status = m_assistant.status;
    status.max_hp = atLeastOne(status.pure_max_hp + hp);
    status.max_mp = atLeastOne(status.pure_max_mp + mp);
    status.striking_power = static_cast<std::uint32_t>(atLeastOne(status.pure_striking_power + striking));
    status.defensive_power = static_cast<std::uint32_t>(atLeastOne(status.pure_defensive_power + defensive));
    status.agility = static_cast<std::uint32_t>(atLeastOne(status.pure_agility + agility));
    status.current_hp = std::min(status.current_hp, status.max_hp);
    status.current_mp = std::min(status.current_mp, status.max_mp);
    if (!DB::SetAssistantStatus(m_userInfo.id, m_serverNum, m_slotNum, m_assistant.id, status)) {
        return UserFail(u"ApplyStatInEquipItem", u"write");
    }
    m_assistant.status = status;
    out = status;
    return true;
}

} // namespace Lumra
