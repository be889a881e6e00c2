/*
 * Converts character records to and from their fixed-size byte forms. Each public WriteWire or
 * ReadWire overload goes through Write or Read, which wraps the span in a cByteWriter or
 * cByteReader and hands it to Fields, where the record type selects one field list. The same list
 * runs in both directions, so the order of its calls is the byte layout, and a change to it
 * changes writing and reading together. Status, skill and costume lists are separate helpers
 * because larger records embed them.
 */
#include "gamedata/CharacterWire.h"

#include "framework/ByteStream.h"

#include <type_traits>

namespace Lumra {

namespace {

// One field list per record, run by a cByteWriter (const record) or a
// cByteReader; padding is written as 0 and skipped on reading.

template <class IO, class R> void StatusFields(IO& io, R& v)
{
    // Shared by DragonStatus, AssistantUpdate and, twice, FriendInfo: adding or moving a field
    // here shifts the bytes of all three records, and a change of length must be matched in their
    // kWireSize.
    io.Field(v.current_hp).Field(v.max_hp).Field(v.current_mp).Field(v.max_mp);
    io.Field(v.level).Field(v.total_exp).Field(v.current_exp);
    io.Field(v.striking_power).Field(v.defensive_power).Field(v.agility);
    io.Field(v.pure_max_hp).Field(v.pure_max_mp);
    io.Field(v.pure_striking_power).Field(v.pure_defensive_power).Field(v.pure_agility);
    io.Field(v.ability_point);
}

// Serves DragonSkill on its own and each leader_skills entry inside FriendInfo, so both layouts
// change together.
template <class IO, class R> void SkillFields(IO& io, R& v)
{
    io.Field(v.value).Field(v.skill_id).Field(v.start_clock);
    io.Field(v.is_learn).Field(v.is_training).Field(v.end_training).Field(v.current_level);
}

template <class IO, class R> void CostumeFields(IO& io, R& v)
{
    io.Field(v.item_id).Field(v.pc_slot_idx).Field(v.pc_inven_idx).Field(v.offset_x).Field(v.offset_y);
    // The pad byte belongs to the costume itself, so inside a FriendInfo it recurs after each
    // entry of costumes.
    io.Field(v.layer).Field(v.is_equip).Pad(1);
}

// R is const when writing and plain when reading; stripping the const leads both to the same
// branch. The branches not taken are discarded at compile time, so they may name members this
// record lacks.
template <class IO, class R> void Fields(IO& io, R& v)
{
    using T = std::remove_const_t<R>;
    if constexpr (std::is_same_v<T, InvenSlot>) {
        io.Field(v.item_id).Field(v.current_lev).Field(v.count).Field(v.dyeing_color);
        io.Field(v.slot_idx).Field(v.inven_idx);
    } else if constexpr (std::is_same_v<T, DragonSkill>) {
        SkillFields(io, v);
    } else if constexpr (std::is_same_v<T, DragonStatus>) {
        StatusFields(io, v);
    } else if constexpr (std::is_same_v<T, NurturingElements>) {
        io.Field(v.hunger).Field(v.stress).Field(v.cleanliness).Field(v.loyalty);
        io.Field(v.hunger_elapsed).Field(v.stress_elapsed).Field(v.cleanliness_elapsed).Field(v.loyalty_elapsed);
        io.Field(v.hunger_score).Field(v.cleanliness_score);
    } else if constexpr (std::is_same_v<T, AssistantUpdate>) {
        StatusFields(io, v.status);
        io.Field(v.stamina_clock).Field(v.maximum_cost).Field(v.current_stamina).Field(v.max_stamina).Pad(2);
    } else if constexpr (std::is_same_v<T, CostumeSlot>) {
        CostumeFields(io, v);
    } else if constexpr (std::is_same_v<T, FriendInfo>) {
        io.Field(v.user_id).Field(v.pc_server_num).Field(v.pc_char_slot_num);
        io.Field(v.friend_user_id).Field(v.friend_pc_server_num).Field(v.friend_pc_char_slot_num);
        io.Field(v.update_clock);
        // The sizes passed are the record's constants, not the current text lengths, so the fields
        // that follow keep their offsets.
        io.Text(v.char_name, FriendInfo::kNameSize).Text(v.self_introduction, FriendInfo::kIntroductionSize);
        io.Field(v.state).Pad(3).Field(v.dragon_count);
        StatusFields(io, v.assistant_status);
        io.Field(v.assistant_char_id).Field(v.assistant_hair_color);
        // No element count goes on the wire; writer and reader must agree on the length of
        // costumes, and likewise of leader_skills below.
        for (auto& c : v.costumes) {
            CostumeFields(io, c);
        }
        io.Field(v.assistant_hair_id).Pad(2);
        DnaRecordFields(io, v.leader_genome);
        io.Field(v.leader_dragon_id);
        for (auto& skill : v.leader_skills) {
            SkillFields(io, skill);
        }
        StatusFields(io, v.leader_status);
        // The leader's genome, id, skills and status are carried whatever has_leader holds, and
        // the flag comes after them. A reader has therefore filled them in before it learns
        // whether there is a leader.
        io.Field(v.leader_type).Field(v.has_leader).Pad(1);
    } else if constexpr (std::is_same_v<T, DragonHabitat>) {
        io.Field(v.habitat_id).Field(v.id).Field(v.slot_size).Field(v.mating_elapsed);
    } else if constexpr (std::is_same_v<T, CureState>) {
        io.Field(v.id).Field(v.start_clock).Field(v.duration).Field(v.progress).Field(v.is_full_recovery).Pad(3);
    } else if constexpr (std::is_same_v<T, JewelPlacement>) {
        io.Field(v.jewel_item_id).Field(v.equip_item_id).Field(v.pc_equip_slot_idx).Field(v.pc_equip_inven_idx);
        io.Field(v.jewel_slot_idx).Pad(3);
    } else {
        // The condition depends on T, so it fails only when Fields is instantiated for a record
        // that has no branch above.
        static_assert(sizeof(T) == 0, "record without a field list");
    }
}

// T is deduced from v alone, and the span's extent then has to equal that record's kWireSize,
// which ties the buffer size to the record at compile time.
template <class T> void Write(std::span<std::uint8_t, T::kWireSize> out, const T& v)
{
    cByteWriter w(out);
    Fields(w, v);
}

// There is no result to test: the fixed extent already settles the byte count, so short input has
// to be caught earlier, as the packet form of ReadWire does with Remaining(). Members not in the
// field list keep their values.
template <class T> void Read(std::span<const std::uint8_t, T::kWireSize> in, T& v)
{
    cByteReader r(in);
    Fields(r, v);
}

} // namespace

// The packet templates in the header call these overloads after sizing a buffer from T::kWireSize.
// A new record needs such a pair here and in the header, plus a branch in Fields.
void WriteWire(std::span<std::uint8_t, InvenSlot::kWireSize> out, const InvenSlot& v)
{
    Write(out, v);
}

void ReadWire(std::span<const std::uint8_t, InvenSlot::kWireSize> in, InvenSlot& v)
{
    Read(in, v);
}

void WriteWire(std::span<std::uint8_t, DragonSkill::kWireSize> out, const DragonSkill& v)
{
    Write(out, v);
}

void ReadWire(std::span<const std::uint8_t, DragonSkill::kWireSize> in, DragonSkill& v)
{
    Read(in, v);
}

void WriteWire(std::span<std::uint8_t, DragonStatus::kWireSize> out, const DragonStatus& v)
{
    Write(out, v);
}

void ReadWire(std::span<const std::uint8_t, DragonStatus::kWireSize> in, DragonStatus& v)
{
    Read(in, v);
}

void WriteWire(std::span<std::uint8_t, NurturingElements::kWireSize> out, const NurturingElements& v)
{
    Write(out, v);
}

void ReadWire(std::span<const std::uint8_t, NurturingElements::kWireSize> in, NurturingElements& v)
{
    Read(in, v);
}

void WriteWire(std::span<std::uint8_t, AssistantUpdate::kWireSize> out, const AssistantUpdate& v)
{
    Write(out, v);
}

void ReadWire(std::span<const std::uint8_t, AssistantUpdate::kWireSize> in, AssistantUpdate& v)
{
    Read(in, v);
}

void WriteWire(std::span<std::uint8_t, CostumeSlot::kWireSize> out, const CostumeSlot& v)
{
    Write(out, v);
}

void ReadWire(std::span<const std::uint8_t, CostumeSlot::kWireSize> in, CostumeSlot& v)
{
    Read(in, v);
}

void WriteWire(std::span<std::uint8_t, FriendInfo::kWireSize> out, const FriendInfo& v)
{
    Write(out, v);
}

void ReadWire(std::span<const std::uint8_t, FriendInfo::kWireSize> in, FriendInfo& v)
{
    Read(in, v);
}

void WriteWire(std::span<std::uint8_t, DragonHabitat::kWireSize> out, const DragonHabitat& v)
{
    Write(out, v);
}

void ReadWire(std::span<const std::uint8_t, DragonHabitat::kWireSize> in, DragonHabitat& v)
{
    Read(in, v);
}

void WriteWire(std::span<std::uint8_t, CureState::kWireSize> out, const CureState& v)
{
    Write(out, v);
}

void ReadWire(std::span<const std::uint8_t, CureState::kWireSize> in, CureState& v)
{
    Read(in, v);
}

void WriteWire(std::span<std::uint8_t, JewelPlacement::kWireSize> out, const JewelPlacement& v)
{
    Write(out, v);
}

void ReadWire(std::span<const std::uint8_t, JewelPlacement::kWireSize> in, JewelPlacement& v)
{
    Read(in, v);
}

} // namespace Lumra
