#pragma once

#include "client/core/UiLook.h"

#include <cstdint>

namespace Lumra::SocialLook {

// The money names of the text table, as rewards, mails and rows show them.
inline constexpr std::uint32_t kTextGold = 306;
inline constexpr std::uint32_t kTextCash = 307;
// The text table's "Back" of the button bar.
inline constexpr std::uint32_t kTextBack = 91;

// The icons a reward or a row shows for what is not an item.
inline constexpr char16_t kExpIcon[] = u"ResourceFiles/ItemIcon/item_icon_xp.lsf";
inline constexpr char16_t kCashIcon[] = u"ResourceFiles/ItemIcon/item_icon_cash.lsf";
inline constexpr char16_t kEggIcon[] = u"ResourceFiles/ItemIcon/item_icon_egg.lsf";

// The friend windows' pieces, which the cash shop borrows.
inline constexpr char16_t kCloseButton[] = u"ResourceFiles/FriendDialog/friend_close.lsf";
inline constexpr char16_t kTabOff[] = u"ResourceFiles/FriendDialog/friend_tab_off.lsf";
inline constexpr char16_t kTabOn[] = u"ResourceFiles/FriendDialog/friend_tab_on.lsf";
// Their go (invite, edit, OK) and stop (delete, cancel) buttons.
inline constexpr char16_t kGoButton[] = u"ResourceFiles/FriendDialog/friend_button2_4.lsf";
inline constexpr char16_t kStopButton[] = u"ResourceFiles/FriendDialog/friend_button2_1.lsf";
inline constexpr char16_t kFindField[] = u"ResourceFiles/Common/find_edit.lsf";
// A plain button's press.
using UiLook::kButtonSound;
// The button bar's back button.
inline constexpr char16_t kBarBackButton[] = u"ResourceFiles/Buttons/0_3.lsf";

} // namespace Lumra::SocialLook
