/*
 * Lays out the bodies of the account, login and character slot messages. Fields hands the members
 * to io in wire order, and because M is a template parameter the same list can serve a const
 * message being written and a mutable one being read. Reordering that list changes the packet,
 * while reordering the member declarations does not. Messages with equal bodies are told apart by
 * kId alone.
 */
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
    WYRM_FIELD_MESSAGE(LoadUserListAns);
};

// Account name and password: creating an account and logging in.
struct AccountText {
    std::u16string name;
    std::u16string password;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.name, m.password); }
    WYRM_FIELD_MESSAGE(AccountText);
};

// Takes its members and Fields from AccountText and adds only the id, which the base leaves out
// because two requests share it.
struct UserJoinReq : AccountText {
    static constexpr std::uint16_t kId = kPacketUserJoinReq;
};
using UserJoinAns = Empty<kPacketUserJoinAns>;

// Has the same body as UserJoinReq, so a change to AccountText alters both packets.
struct CheckUserInfoReq : AccountText {
    static constexpr std::uint16_t kId = kPacketCheckUserInfoReq;
};
struct CheckUserInfoAns {
    static constexpr std::uint16_t kId = kPacketCheckUserInfoAns;
    std::uint32_t account_id = 0;
    std::int32_t cash = 0;
    std::u16string name;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.account_id, m.cash, m.name); }
    WYRM_FIELD_MESSAGE(CheckUserInfoAns);
};

struct GetUserPCSlotInfoReq {
    static constexpr std::uint16_t kId = kPacketGetUserPCSlotInfoReq;
    std::uint32_t user_id = 0;
    std::uint16_t server_num = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.user_id, m.server_num); }
    WYRM_FIELD_MESSAGE(GetUserPCSlotInfoReq);
};
struct GetUserPCSlotInfoAns {
    static constexpr std::uint16_t kId = kPacketGetUserPCSlotInfoAns;
    struct Slot {
        std::uint16_t slot_num = 0;
        std::u16string name;
        // Lets two slots vectors be compared with ==, which needs the comparison on the element
        // type.
        bool operator==(const Slot&) const = default;
    };
    std::vector<Slot> slots;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        // The 4 is the least one slot takes, two bytes of slot_num and two for the end of an empty
        // name. It has to follow any change to the fields in the lambda: set too high, it would
        // refuse valid lists of short names.
        io.List(m.slots, 4, [&io](auto& slot) { io.Field(slot.slot_num, slot.name); });
    }
    WYRM_FIELD_MESSAGE(GetUserPCSlotInfoAns);
};

struct CreatePCSlotReq {
    static constexpr std::uint16_t kId = kPacketCreatePCSlotReq;
    std::uint32_t user_id = 0;
    std::uint16_t server_num = 0;
    std::uint16_t slot_num = 0;
    std::u16string name;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        // The slot is addressed by user, server and slot number together; the name comes last as
        // the one part of variable length.
        io.Field(m.user_id, m.server_num, m.slot_num, m.name);
    }
    WYRM_FIELD_MESSAGE(CreatePCSlotReq);
};
using CreatePCSlotAns = Empty<kPacketCreatePCSlotAns>;

// Deleting an account and its characters; answered with LoadUserListAns.
struct EraseASlotReq {
    static constexpr std::uint16_t kId = kPacketEraseASlotReq;
    std::u16string name;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.name); }
    WYRM_FIELD_MESSAGE(EraseASlotReq);
};

} // namespace Lumra::Msg
