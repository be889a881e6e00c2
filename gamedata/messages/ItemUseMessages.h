/*
 * Declares the messages for using skills and items outside battle. A skill request is read in two
 * steps: Read takes the caster and the skill, then the caller looks at the skill and calls
 * ReadTarget on the same packet if it needs a target. The item replies carry a flag byte that
 * decides whether a block of values follows, so a reader must have the flag before it can place
 * the later fields.
 */
#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <vector>

// Skills and items used on the character's dragons, its assistant or the
// friend's dragon of a running adventure stage, outside battle.
namespace Lumra::Msg {

// The body has a short and a long form, and nothing in it tells which one was sent; the skill id
// has to settle that.
struct UsingSkillReq {
    static constexpr std::uint16_t kId = kPacketUsingSkillReq;
    std::uint8_t caster_kind = 0; // 0: a dragon; anything else: the assistant
    std::uint32_t caster_id = 0;
    std::uint32_t skill_id = 0;
    // Only for a single-target skill; the reader leaves them to the caller.
    std::uint8_t target_kind = 0;
    std::uint32_t target_id = 0;
    // Not sent itself. Write uses it to choose the form and ReadTarget sets it from its result;
    // Read leaves it alone. It does count in the comparison, so a request whose target was not
    // read differs from the one written with it.
    bool has_target = false;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.caster_kind, m.caster_id, m.skill_id); }
    // Kept apart from Fields so that Read can stop after the skill id.
    template <class IO, class M> static void TargetFields(IO& io, M& m) { io.Field(m.target_kind, m.target_id); }
    bool Write(cStdPacket& packet) const;
    // The caster and the skill; ReadTarget reads the rest when the skill needs it.
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool ReadTarget(cStdPacket& packet);
    bool operator==(const UsingSkillReq&) const = default;
};
struct SkillParticipant {
    std::uint8_t kind = 0;
    std::uint32_t id = 0;
    std::uint32_t health = 0;
    DragonStatus status;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.kind, m.id, m.health, m.status); }
    bool operator==(const SkillParticipant&) const = default;
};
struct UsingSkillAns {
    static constexpr std::uint16_t kId = kPacketUsingSkillAns;
    std::vector<SkillParticipant> changed;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        // The packed size of one participant: one byte of kind, four each of id and health, then
        // the status. It has to follow any change to SkillParticipant::Fields.
        io.List(m.changed, 1 + 4 + 4 + DragonStatus::kWireSize);
    }
    WYRM_FIELD_MESSAGE(UsingSkillAns);
};

struct UsingItemReq {
    static constexpr std::uint16_t kId = kPacketUsingItemReq;
    std::uint32_t slot_idx = 0;
    std::uint32_t inven_idx = 0;
    std::uint8_t target_kind = 0; // 0: a dragon; anything else: the assistant
    std::uint32_t target_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.slot_idx, m.inven_idx, m.target_kind, m.target_id);
    }
    WYRM_FIELD_MESSAGE(UsingItemReq);
};
struct UsingItemAns {
    static constexpr std::uint16_t kId = kPacketUsingItemAns;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    std::uint8_t target_kind = 0;
    std::uint32_t target_id = 0;
    std::uint8_t status_flag = 0; // 1: the status follows
    DragonStatus status;
    std::int16_t mating_count = 0;
    std::uint8_t wait_state = 0;
    std::uint32_t health = 0;

    // A byte 1 stands before the target.
    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.inventory, m.gold).Expect(std::uint8_t{1}).Field(m.target_kind, m.target_id, m.status_flag);
        // Only the exact value 1 brings the status. With 0 the mating count comes straight after
        // the flag, and a reader leaves status as it was.
        if (m.status_flag == 1) {
            io.Field(m.status);
        }
        // These three are carried whether or not the status was.
        io.Field(m.mating_count, m.wait_state, m.health);
    }
    WYRM_FIELD_MESSAGE(UsingItemAns);
};

// Names the region and stage as well as the friend's dragon, where UsingItemReq has a target kind
// and id.
struct UsingItemForFriendReq {
    static constexpr std::uint16_t kId = kPacketUsingItemForFriendReq;
    std::uint32_t slot_idx = 0;
    std::uint32_t inven_idx = 0;
    std::uint32_t region_id = 0;
    std::uint16_t stage_id = 0;
    std::uint32_t friend_dragon_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.slot_idx, m.inven_idx, m.region_id, m.stage_id, m.friend_dragon_id);
    }
    WYRM_FIELD_MESSAGE(UsingItemForFriendReq);
};
struct UsingItemForFriendAns {
    static constexpr std::uint16_t kId = kPacketUsingItemForFriendAns;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    std::uint8_t status_flag = 0; // 1: the friend's values follow
    std::uint32_t friend_dragon_id = 0;
    std::int32_t current_hp = 0;
    std::int32_t max_hp = 0;
    std::int32_t current_mp = 0;
    std::int32_t max_mp = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.inventory, m.gold, m.status_flag);
        // The flag covers the dragon id too: with 0 the body ends at the flag, and a reader leaves
        // all five values as they were.
        if (m.status_flag == 1) {
            io.Field(m.friend_dragon_id, m.current_hp, m.max_hp, m.current_mp, m.max_mp);
        }
    }
    WYRM_FIELD_MESSAGE(UsingItemForFriendAns);
};

} // namespace Lumra::Msg
