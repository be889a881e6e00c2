#include "server/user/BrisaleUser.h"

#include "server/db/DBFriends.h"
#include "server/user/UserFail.h"

namespace Lumra {

bool cBrisaleUser::UpdateFriendTime(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum)
{
    if (!IsFriend(userId, serverNum, slotNum)) {
        return UserFail(u"UpdateFriendTime", u"no friend");
    }
    if (!DB::UpdateFriendTime(m_userInfo.id, m_serverNum, m_slotNum, userId, serverNum, slotNum)) {
        return UserFail(u"UpdateFriendTime", u"write");
    }
    // The friend may join an adventure again once its wait has run from now.
    if (!cCommonUserData::UpdateFriendTime(userId, serverNum, slotNum)) {
        return UserFail(u"UpdateFriendTime", u"memory");
    }
    return true;
}

} // namespace Lumra
