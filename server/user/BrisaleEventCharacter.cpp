/*
 * Carries out the changes events make to a character by passing each call to the server user it
 * wraps. It holds no other state, so results and failures are the user's own.
 */
#include "server/user/BrisaleEventCharacter.h"

#include "server/user/BrisaleUser.h"

namespace Lumra {

cCommonUserData& cBrisaleEventCharacter::GetUserData()
{
    return m_user;
}

std::uint32_t cBrisaleEventCharacter::GetAccountID()
{
    return m_user.GetUserId();
}

bool cBrisaleEventCharacter::PushItem(std::uint32_t itemId, std::uint16_t count)
{
    // Events name only an id and a count, so the item is given as undyed.
    InvenSlot item;
    item.item_id = itemId;
    item.count = count;
    item.dyeing_color = kUndyedColor;
    return m_user.PushItem(item);
}

bool cBrisaleEventCharacter::PopItem(std::uint32_t itemId, std::uint16_t count)
{
    return m_user.PopItem(itemId, count);
}

bool cBrisaleEventCharacter::SaveGold(std::int32_t change)
{
    return m_user.SaveGold(change);
}

bool cBrisaleEventCharacter::SaveCash(std::int32_t change)
{
    return m_user.SaveCash(change);
}

void cBrisaleEventCharacter::SetUpdate(bool on)
{
    m_user.SetUpdate(on ? 1 : 0);
}

} // namespace Lumra
