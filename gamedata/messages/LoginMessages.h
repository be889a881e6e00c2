#pragma once

#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <string>
#include <vector>

// Accounts, login and character slots.
namespace Lumra::Msg {

using LoadUserListReq = Empty<kPacketLoadUserListReq>;

// The account names; also the answer to EraseASlotReq.
struct LoadUserListAns {
    static constexpr std::uint16_t kId = kPacketLoadUserListAns;
    std::vector<std::u16string> names;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.names); }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const LoadUserListAns&) const = default;
};

// Account name and password: creating an account and logging in.
struct AccountText {
    std::u16string name;
    std::u16string password;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.name, m.password); }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const AccountText&) const = default;
};

struct UserJoinReq : AccountText {
    static constexpr std::uint16_t kId = kPacketUserJoinReq;
};
using UserJoinAns = Empty<kPacketUserJoinAns>;

struct CheckUserInfoReq : AccountText {
    static constexpr std::uint16_t kId = kPacketCheckUserInfoReq;
};
struct CheckUserInfoAns {
    static constexpr std::uint16_t kId = kPacketCheckUserInfoAns;
    std::uint32_t account_id = 0;
    std::int32_t cash = 0;
    std::u16string name;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.account_id, m.cash, m.name); }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const CheckUserInfoAns&) const = default;
};

struct GetUserPCSlotInfoReq {
    static constexpr std::uint16_t kId = kPacketGetUserPCSlotInfoReq;
    std::uint32_t user_id = 0;
    std::uint16_t server_num = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.user_id, m.server_num); }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const GetUserPCSlotInfoReq&) const = default;
};
struct GetUserPCSlotInfoAns {
    static constexpr std::uint16_t kId = kPacketGetUserPCSlotInfoAns;
    struct Slot {
        std::uint16_t slot_num = 0;
        std::u16string name;
        bool operator==(const Slot&) const = default;
    };
    std::vector<Slot> slots;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.List(m.slots, 4, [&io](auto& slot) { io.Field(slot.slot_num, slot.name); });
    }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const GetUserPCSlotInfoAns&) const = default;
};

struct CreatePCSlotReq {
    static constexpr std::uint16_t kId = kPacketCreatePCSlotReq;
    std::uint32_t user_id = 0;
    std::uint16_t server_num = 0;
    std::uint16_t slot_num = 0;
    std::u16string name;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.user_id, m.server_num, m.slot_num, m.name);
    }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const CreatePCSlotReq&) const = default;
};
using CreatePCSlotAns = Empty<kPacketCreatePCSlotAns>;

// Deleting an account and its characters; answered with LoadUserListAns.
struct EraseASlotReq {
    static constexpr std::uint16_t kId = kPacketEraseASlotReq;
    std::u16string name;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.name); }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const EraseASlotReq&) const = default;
};

} // namespace Lumra::Msg
