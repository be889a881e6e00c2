#pragma once

#include "framework/StdPacket.h"
#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The login screen's requests and the bodies of their replies (after the
// success byte), kept apart from the manager's header.
namespace Lumra::LoginWire {

inline constexpr std::uint16_t kJoinAns = 3;
inline constexpr std::uint16_t kLoginAns = 7;
inline constexpr std::uint16_t kListAns = 199;
inline constexpr std::uint16_t kBattleListAns = 203;

// False when the texts do not fit a packet.
bool CheckUserInfo(cStdPacket& out, std::u16string_view name, std::u16string_view password);
bool UserJoin(cStdPacket& out, std::u16string_view name, std::u16string_view password);
cStdPacket LoadUserList();
bool EraseASlot(cStdPacket& out, std::u16string_view name);

bool ReadLogin(cStdPacket& packet, UserInfo& out);
bool ReadNames(cStdPacket& packet, std::vector<std::u16string>& out);

} // namespace Lumra::LoginWire
