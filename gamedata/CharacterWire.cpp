#include "gamedata/CharacterWire.h"

#include <cstring>

namespace Lumra {

namespace {

// Little-endian cursor over a record's bytes; the callers' spans fix the size.
class cByteWriter {
public:
    explicit cByteWriter(std::uint8_t* p) : m_p(p) {}
    void U8(std::uint8_t v) { *m_p++ = v; }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void I8(std::int8_t v) { U8(static_cast<std::uint8_t>(v)); }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Text(const char16_t* text, std::size_t units)
    {
        for (std::size_t i = 0; i < units; ++i) {
            U16(static_cast<std::uint16_t>(text[i]));
        }
    }
    void Zero(std::size_t n)
    {
        std::memset(m_p, 0, n);
        m_p += n;
    }
    std::uint8_t* Here() { return m_p; }
    void Skip(std::size_t n) { m_p += n; }

private:
    std::uint8_t* m_p;
};

class cByteReader {
public:
    explicit cByteReader(const std::uint8_t* p) : m_p(p) {}
    std::uint8_t U8() { return *m_p++; }
    std::uint16_t U16()
    {
        const std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32()
    {
        const std::uint32_t lo = U16();
        return lo | (std::uint32_t(U16()) << 16);
    }
    std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32()
    {
        const std::uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // A field that arrives unterminated is cut by its last unit.
    void Text(char16_t* text, std::size_t units)
    {
        for (std::size_t i = 0; i < units; ++i) {
            text[i] = static_cast<char16_t>(U16());
        }
        text[units - 1] = 0;
    }
    const std::uint8_t* Here() const { return m_p; }
    void Skip(std::size_t n) { m_p += n; }

private:
    const std::uint8_t* m_p;
};

void PutStatus(cByteWriter& w, const DragonStatus& v)
{
    w.I32(v.current_hp);
    w.I32(v.max_hp);
    w.I32(v.current_mp);
    w.I32(v.max_mp);
    w.U32(v.level);
    w.U32(v.total_exp);
    w.U32(v.current_exp);
    w.U32(v.striking_power);
    w.U32(v.defensive_power);
    w.U32(v.agility);
    w.I32(v.pure_max_hp);
    w.I32(v.pure_max_mp);
    w.U32(v.pure_striking_power);
    w.U32(v.pure_defensive_power);
    w.U32(v.pure_agility);
    w.I32(v.ability_point);
}

void GetStatus(cByteReader& r, DragonStatus& v)
{
    v.current_hp = r.I32();
    v.max_hp = r.I32();
    v.current_mp = r.I32();
    v.max_mp = r.I32();
    v.level = r.U32();
    v.total_exp = r.U32();
    v.current_exp = r.U32();
    v.striking_power = r.U32();
    v.defensive_power = r.U32();
    v.agility = r.U32();
    v.pure_max_hp = r.I32();
    v.pure_max_mp = r.I32();
    v.pure_striking_power = r.U32();
    v.pure_defensive_power = r.U32();
    v.pure_agility = r.U32();
    v.ability_point = r.I32();
}

void PutSkill(cByteWriter& w, const DragonSkill& v)
{
    w.F32(v.value);
    w.U32(v.skill_id);
    w.U32(v.start_clock);
    w.U8(v.is_learn);
    w.U8(v.is_training);
    w.U8(v.end_training);
    w.U8(v.current_level);
}

void GetSkill(cByteReader& r, DragonSkill& v)
{
    v.value = r.F32();
    v.skill_id = r.U32();
    v.start_clock = r.U32();
    v.is_learn = r.U8();
    v.is_training = r.U8();
    v.end_training = r.U8();
    v.current_level = r.U8();
}

void PutCostume(cByteWriter& w, const CostumeSlot& v)
{
    w.U32(v.item_id);
    w.U32(v.pc_slot_idx);
    w.U32(v.pc_inven_idx);
    w.I32(v.offset_x);
    w.I32(v.offset_y);
    w.U16(v.layer);
    w.U8(v.is_equip);
    w.Zero(1);
}

void GetCostume(cByteReader& r, CostumeSlot& v)
{
    v.item_id = r.U32();
    v.pc_slot_idx = r.U32();
    v.pc_inven_idx = r.U32();
    v.offset_x = r.I32();
    v.offset_y = r.I32();
    v.layer = r.U16();
    v.is_equip = r.U8();
    r.Skip(1);
}

} // namespace

void WriteWire(std::span<std::uint8_t, InvenSlot::kWireSize> out, const InvenSlot& v)
{
    cByteWriter w(out.data());
    w.U32(v.item_id);
    w.U16(v.current_lev);
    w.U16(v.count);
    w.U32(v.dyeing_color);
    w.U32(v.slot_idx);
    w.U32(v.inven_idx);
}

void ReadWire(std::span<const std::uint8_t, InvenSlot::kWireSize> in, InvenSlot& v)
{
    cByteReader r(in.data());
    v.item_id = r.U32();
    v.current_lev = r.U16();
    v.count = r.U16();
    v.dyeing_color = r.U32();
    v.slot_idx = r.U32();
    v.inven_idx = r.U32();
}

void WriteWire(std::span<std::uint8_t, DragonSkill::kWireSize> out, const DragonSkill& v)
{
    cByteWriter w(out.data());
    PutSkill(w, v);
}

void ReadWire(std::span<const std::uint8_t, DragonSkill::kWireSize> in, DragonSkill& v)
{
    cByteReader r(in.data());
    GetSkill(r, v);
}

void WriteWire(std::span<std::uint8_t, DragonStatus::kWireSize> out, const DragonStatus& v)
{
    cByteWriter w(out.data());
    PutStatus(w, v);
}

void ReadWire(std::span<const std::uint8_t, DragonStatus::kWireSize> in, DragonStatus& v)
{
    cByteReader r(in.data());
    GetStatus(r, v);
}

void WriteWire(std::span<std::uint8_t, NurturingElements::kWireSize> out, const NurturingElements& v)
{
    cByteWriter w(out.data());
    w.I16(v.hunger);
    w.I16(v.stress);
    w.I16(v.cleanliness);
    w.I16(v.loyalty);
    w.U32(v.hunger_elapsed);
    w.U32(v.stress_elapsed);
    w.U32(v.cleanliness_elapsed);
    w.U32(v.loyalty_elapsed);
    w.I16(v.hunger_score);
    w.I16(v.cleanliness_score);
}

void ReadWire(std::span<const std::uint8_t, NurturingElements::kWireSize> in, NurturingElements& v)
{
    cByteReader r(in.data());
    v.hunger = r.I16();
    v.stress = r.I16();
    v.cleanliness = r.I16();
    v.loyalty = r.I16();
    v.hunger_elapsed = r.U32();
    v.stress_elapsed = r.U32();
    v.cleanliness_elapsed = r.U32();
    v.loyalty_elapsed = r.U32();
    v.hunger_score = r.I16();
    v.cleanliness_score = r.I16();
}

void WriteWire(std::span<std::uint8_t, AssistantUpdate::kWireSize> out, const AssistantUpdate& v)
{
    cByteWriter w(out.data());
    PutStatus(w, v.status);
    w.U32(v.stamina_clock);
    w.U16(v.maximum_cost);
    w.U16(v.current_stamina);
    w.U16(v.max_stamina);
    w.Zero(2);
}

void ReadWire(std::span<const std::uint8_t, AssistantUpdate::kWireSize> in, AssistantUpdate& v)
{
    cByteReader r(in.data());
    GetStatus(r, v.status);
    v.stamina_clock = r.U32();
    v.maximum_cost = r.U16();
    v.current_stamina = r.U16();
    v.max_stamina = r.U16();
}

void WriteWire(std::span<std::uint8_t, CostumeSlot::kWireSize> out, const CostumeSlot& v)
{
    cByteWriter w(out.data());
    PutCostume(w, v);
}

void ReadWire(std::span<const std::uint8_t, CostumeSlot::kWireSize> in, CostumeSlot& v)
{
    cByteReader r(in.data());
    GetCostume(r, v);
}

void WriteWire(std::span<std::uint8_t, FriendInfo::kWireSize> out, const FriendInfo& v)
{
    cByteWriter w(out.data());
    w.U32(v.user_id);
    w.U16(v.pc_server_num);
    w.U16(v.pc_char_slot_num);
    w.U32(v.friend_user_id);
    w.U16(v.friend_pc_server_num);
    w.U16(v.friend_pc_char_slot_num);
    w.U32(v.update_clock);
    w.Text(v.char_name, FriendInfo::kNameSize);
    w.Text(v.self_introduction, FriendInfo::kIntroductionSize);
    w.U8(v.state);
    w.Zero(3);
    w.U32(v.dragon_count);
    PutStatus(w, v.assistant_status);
    w.U32(v.assistant_char_id);
    w.U32(v.assistant_hair_color);
    for (const CostumeSlot& c : v.costumes) {
        PutCostume(w, c);
    }
    w.U16(v.assistant_hair_id);
    w.Zero(2);
    WriteDnaRecord(w.Here(), v.leader_genome);
    w.Skip(DnaRecord::kWireSize);
    w.U32(v.leader_dragon_id);
    for (const DragonSkill& s : v.leader_skills) {
        PutSkill(w, s);
    }
    PutStatus(w, v.leader_status);
    w.U16(v.leader_type);
    w.U8(v.has_leader);
    w.Zero(1);
}

void ReadWire(std::span<const std::uint8_t, FriendInfo::kWireSize> in, FriendInfo& v)
{
    cByteReader r(in.data());
    v.user_id = r.U32();
    v.pc_server_num = r.U16();
    v.pc_char_slot_num = r.U16();
    v.friend_user_id = r.U32();
    v.friend_pc_server_num = r.U16();
    v.friend_pc_char_slot_num = r.U16();
    v.update_clock = r.U32();
    r.Text(v.char_name, FriendInfo::kNameSize);
    r.Text(v.self_introduction, FriendInfo::kIntroductionSize);
    v.state = r.U8();
    r.Skip(3);
    v.dragon_count = r.U32();
    GetStatus(r, v.assistant_status);
    v.assistant_char_id = r.U32();
    v.assistant_hair_color = r.U32();
    for (CostumeSlot& c : v.costumes) {
        GetCostume(r, c);
    }
    v.assistant_hair_id = r.U16();
    r.Skip(2);
    v.leader_genome = ReadDnaRecord(r.Here());
    r.Skip(DnaRecord::kWireSize);
    v.leader_dragon_id = r.U32();
    for (DragonSkill& s : v.leader_skills) {
        GetSkill(r, s);
    }
    GetStatus(r, v.leader_status);
    v.leader_type = r.U16();
    v.has_leader = r.U8();
}

void WriteWire(std::span<std::uint8_t, DragonHabitat::kWireSize> out, const DragonHabitat& v)
{
    cByteWriter w(out.data());
    w.U32(v.habitat_id);
    w.U32(v.id);
    w.U32(v.slot_size);
    w.U32(v.mating_elapsed);
}

void ReadWire(std::span<const std::uint8_t, DragonHabitat::kWireSize> in, DragonHabitat& v)
{
    cByteReader r(in.data());
    v.habitat_id = r.U32();
    v.id = r.U32();
    v.slot_size = r.U32();
    v.mating_elapsed = r.U32();
}

void WriteWire(std::span<std::uint8_t, CureState::kWireSize> out, const CureState& v)
{
    cByteWriter w(out.data());
    w.U32(v.id);
    w.U32(v.start_clock);
    w.U32(v.duration);
    w.F32(v.progress);
    w.U8(v.is_full_recovery);
    w.Zero(3);
}

void ReadWire(std::span<const std::uint8_t, CureState::kWireSize> in, CureState& v)
{
    cByteReader r(in.data());
    v.id = r.U32();
    v.start_clock = r.U32();
    v.duration = r.U32();
    v.progress = r.F32();
    v.is_full_recovery = r.U8();
}

void WriteWire(std::span<std::uint8_t, JewelPlacement::kWireSize> out, const JewelPlacement& v)
{
    cByteWriter w(out.data());
    w.U32(v.jewel_item_id);
    w.U32(v.equip_item_id);
    w.U32(v.pc_equip_slot_idx);
    w.U32(v.pc_equip_inven_idx);
    w.I8(v.jewel_slot_idx);
    w.Zero(3);
}

void ReadWire(std::span<const std::uint8_t, JewelPlacement::kWireSize> in, JewelPlacement& v)
{
    cByteReader r(in.data());
    v.jewel_item_id = r.U32();
    v.equip_item_id = r.U32();
    v.pc_equip_slot_idx = r.U32();
    v.pc_equip_inven_idx = r.U32();
    v.jewel_slot_idx = r.I8();
}

} // namespace Lumra
