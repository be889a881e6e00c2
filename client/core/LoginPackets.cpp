/*
 * Turns the login screen's requests into packets and reads the reply bodies back into records.
 * Each request starts a new packet under its own id, so whatever the caller's packet held before
 * is discarded. The readers fill their output only after the body has been read, so a false return
 * leaves it unchanged.
 */
#include "client/core/LoginPackets.h"

#include "gamedata/messages/LoginMessages.h"

#include <algorithm>

namespace Lumra::LoginWire {

namespace {

template <typename Request> bool Account(cStdPacket& out, std::u16string_view name, std::u16string_view password)
{
    out = cStdPacket(Request::kId);
    Request request;
    request.name = name;
    request.password = password;
    return request.Write(out);
}

} // namespace

bool CheckUserInfo(cStdPacket& out, std::u16string_view name, std::u16string_view password)
{
    return Account<Msg::CheckUserInfoReq>(out, name, password);
}

bool UserJoin(cStdPacket& out, std::u16string_view name, std::u16string_view password)
{
    return Account<Msg::UserJoinReq>(out, name, password);
}

cStdPacket LoadUserList()
{
    return cStdPacket(Msg::LoadUserListReq::kId);
}

bool EraseASlot(cStdPacket& out, std::u16string_view name)
{
    out = cStdPacket(Msg::EraseASlotReq::kId);
    Msg::EraseASlotReq request;
    request.name = name;
    return request.Write(out);
}

bool ReadLogin(cStdPacket& packet, UserInfo& out)
{
    Msg::CheckUserInfoAns answer;
    if (!answer.Read(packet)) {
        return false;
    }
    out = UserInfo{};
    out.id = answer.account_id;
    out.cash = answer.cash;
    // Cuts a long name to leave the last unit of login_name for a terminating zero: with a size of
    // 20, at most 19 units are copied.
    const std::size_t units = std::min(answer.name.size(), UserInfo::kLoginNameSize - 1);
    std::copy_n(answer.name.begin(), units, out.login_name);
    return true;
}

bool ReadNames(cStdPacket& packet, std::vector<std::u16string>& out)
{
    Msg::LoadUserListAns answer;
    if (!answer.Read(packet)) {
        return false;
    }
    out = std::move(answer.names);
    return true;
}

} // namespace Lumra::LoginWire
