#include "gamedata/messages/CharacterLoadMessages.h"

#include "gamedata/CharacterWire.h"
#include "gamedata/DragonRecord.h"

namespace Lumra::Msg {

namespace {

constexpr std::size_t kRecipeMinSize = 20;
constexpr std::size_t kIngredientWireSize = 8;
constexpr std::size_t kPlotWireSize = 17;
constexpr std::size_t kEventWireSize = 20;
constexpr std::size_t kStageMinSize = 27;

template <typename T> void WriteCountedRun(cStdPacket& packet, const std::vector<T>& items)
{
    packet.WriteU32(static_cast<std::uint32_t>(items.size()));
    WriteWireRun(packet, items);
}

template <typename T> bool ReadCountedRun(cStdPacket& packet, std::vector<T>& items)
{
    items.clear();
    std::uint32_t count = 0;
    packet.ReadU32(count);
    return !packet.IsUnderflowed() && ReadWireRun(packet, count, items);
}

void WriteRecipes(cStdPacket& packet, const std::vector<MakingItemInfo>& recipes)
{
    packet.WriteU32(static_cast<std::uint32_t>(recipes.size()));
    for (const MakingItemInfo& recipe : recipes) {
        packet.WriteU32(recipe.item_id).WriteU32(recipe.making_time).WriteU32(static_cast<std::uint32_t>(recipe.price));
        packet.WriteU32(recipe.level_min).WriteU32(static_cast<std::uint32_t>(recipe.ingredients.size()));
        for (const MakingIngredient& part : recipe.ingredients) {
            packet.WriteU32(part.ingredient_item_id).WriteU16(static_cast<std::uint16_t>(part.number_of_required));
            packet.WriteU16(0);
        }
    }
}

bool ReadRecipes(cStdPacket& packet, std::vector<MakingItemInfo>& recipes)
{
    recipes.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kRecipeMinSize)) {
        return false;
    }
    recipes.resize(count);
    for (MakingItemInfo& recipe : recipes) {
        std::uint32_t parts = 0;
        packet.ReadU32(recipe.item_id).ReadU32(recipe.making_time).ReadU32(recipe.price).ReadU32(recipe.level_min);
        if (!ReadCount(packet, parts, kIngredientWireSize)) {
            return false;
        }
        recipe.ingredients.resize(parts);
        for (MakingIngredient& part : recipe.ingredients) {
            std::uint16_t number = 0;
            std::uint16_t unused = 0;
            packet.ReadU32(part.ingredient_item_id).ReadU16(number).ReadU16(unused);
            part.number_of_required = number;
        }
    }
    return !packet.IsUnderflowed();
}

} // namespace

bool GetPlayerInfoReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(user_id).WriteU16(server_num).WriteU16(slot_num);
    return !packet.IsOverflowed();
}

bool GetPlayerInfoReq::Read(cStdPacket& packet)
{
    packet.ReadU32(user_id).ReadU16(server_num).ReadU16(slot_num);
    return !packet.IsUnderflowed();
}

bool GetPlayerInfoAns::Write(cStdPacket& packet) const
{
    packet.WriteU8(inven_slot_cnt).WriteWString(char_name);
    packet.WriteU16(server_num).WriteU16(slot_num).WriteU32(static_cast<std::uint32_t>(gold));
    packet.WriteWString(self_introduction).WriteU16(inven_space_cnt);
    packet.WriteU32(static_cast<std::uint32_t>(token)).WriteU16(sel_deck_id);
    packet.WriteU16(attendance).WriteU8(attendance_available);
    WriteCountedRun(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(since_four));
    WriteCountedRun(packet, habitats);
    WriteU32List(packet, dragon_ids);

    const Assistant& a = assistant;
    packet.WriteU8(a.id).WriteU32(a.char_id).WriteU32(a.health).WriteU32(static_cast<std::uint32_t>(a.arena_point));
    packet.WriteU16(a.maximum_cost).WriteU16(a.current_stamina).WriteU16(a.max_stamina);
    packet.WriteU32(a.stamina_elapsed).WriteU8(a.is_wait_state);
    WriteWire(packet, a.status);
    packet.WriteU16(a.hair_id).WriteU32(a.hair_color);
    packet.WriteU32(static_cast<std::uint32_t>(a.skills.size()));
    for (const DragonSkill& skill : a.skills) {
        WriteSkillEntry(packet, skill);
    }

    for (const std::vector<MakingItemInfo>& list : recipes) {
        WriteRecipes(packet, list);
    }
    WriteDeckSlots(packet, decks);
    packet.WriteU32(mail_count);
    packet.WriteU32(static_cast<std::uint32_t>(making.size()));
    for (const ItemMakingState& state : making) {
        WriteItemMaking(packet, state);
    }
    WriteCountedRun(packet, assistant_cures);
    WriteCountedRun(packet, dragon_cures);
    WriteCountedRun(packet, costumes);
    for (const ShopList& shop : shops) {
        packet.WriteU32(shop.kind);
        WriteU32List(packet, shop.items);
    }
    packet.WriteU32(static_cast<std::uint32_t>(plots.size()));
    for (const Plot& plot : plots) {
        packet.WriteU32(plot.id).WriteU32(plot.list_id).WriteU32(plot.level);
        packet.WriteU32(static_cast<std::uint32_t>(plot.ms_until_ripe)).WriteU8(plot.grown);
    }
    packet.WriteU32(static_cast<std::uint32_t>(events.size()));
    for (const Event& e : events) {
        packet.WriteU32(e.event_id).WriteU32(e.event_pc).WriteU32(e.condition_pc).WriteU32(e.value);
        packet.WriteU32(e.ms_left);
    }
    packet.WriteFloat(adventure_progress);
    packet.WriteU8(stage_in_progress ? 1 : 0);
    if (stage_in_progress) {
        packet.WriteU16(region_id).WriteU16(stage_id);
        WriteRegionTimes(packet, regions);
        packet.WriteU32(static_cast<std::uint32_t>(stages.size()));
        for (const Stage& s : stages) {
            packet.WriteU8(s.enabled).WriteU32(s.clear_count).WriteU32(s.required_level);
            packet.WriteU32(static_cast<std::uint32_t>(s.step)).WriteU32(static_cast<std::uint32_t>(s.last_clear_step));
            packet.WriteU16(s.stage_id).WriteU16(static_cast<std::uint16_t>(s.stamina_cost)).WriteWString(s.name);
            packet.WriteU32(s.remaining_ms);
        }
    }
    return !packet.IsOverflowed();
}

bool GetPlayerInfoAns::Read(cStdPacket& packet)
{
    *this = GetPlayerInfoAns{};
    packet.ReadU8(inven_slot_cnt).ReadWString(char_name);
    packet.ReadU16(server_num).ReadU16(slot_num).ReadU32(gold);
    packet.ReadWString(self_introduction).ReadU16(inven_space_cnt);
    packet.ReadU32(token).ReadU16(sel_deck_id).ReadU16(attendance).ReadU8(attendance_available);
    if (!ReadCountedRun(packet, inventory)) {
        return false;
    }
    packet.ReadU32(since_four);
    if (!ReadCountedRun(packet, habitats) || !ReadU32List(packet, dragon_ids)) {
        return false;
    }

    Assistant& a = assistant;
    packet.ReadU8(a.id).ReadU32(a.char_id).ReadU32(a.health).ReadU32(a.arena_point);
    packet.ReadU16(a.maximum_cost).ReadU16(a.current_stamina).ReadU16(a.max_stamina);
    packet.ReadU32(a.stamina_elapsed).ReadU8(a.is_wait_state);
    ReadWire(packet, a.status);
    packet.ReadU16(a.hair_id).ReadU32(a.hair_color);
    std::uint32_t skills = 0;
    if (!ReadCount(packet, skills, kSkillEntryMinSize)) {
        return false;
    }
    a.skills.resize(skills);
    for (DragonSkill& skill : a.skills) {
        ReadSkillEntry(packet, skill);
    }

    for (std::vector<MakingItemInfo>& list : recipes) {
        if (!ReadRecipes(packet, list)) {
            return false;
        }
    }
    if (!ReadDeckSlots(packet, decks)) {
        return false;
    }
    packet.ReadU32(mail_count);
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kItemMakingWireSize)) {
        return false;
    }
    making.resize(count);
    for (ItemMakingState& state : making) {
        ReadItemMaking(packet, state);
    }
    if (!ReadCountedRun(packet, assistant_cures) || !ReadCountedRun(packet, dragon_cures) ||
        !ReadCountedRun(packet, costumes)) {
        return false;
    }
    for (ShopList& shop : shops) {
        packet.ReadU32(shop.kind);
        if (!ReadU32List(packet, shop.items)) {
            return false;
        }
    }
    if (!ReadCount(packet, count, kPlotWireSize)) {
        return false;
    }
    plots.resize(count);
    for (Plot& plot : plots) {
        packet.ReadU32(plot.id).ReadU32(plot.list_id).ReadU32(plot.level).ReadU32(plot.ms_until_ripe);
        packet.ReadU8(plot.grown);
    }
    if (!ReadCount(packet, count, kEventWireSize)) {
        return false;
    }
    events.resize(count);
    for (Event& e : events) {
        packet.ReadU32(e.event_id).ReadU32(e.event_pc).ReadU32(e.condition_pc).ReadU32(e.value).ReadU32(e.ms_left);
    }
    std::uint8_t inProgress = 0;
    packet.ReadU32(adventure_progress).ReadU8(inProgress);
    stage_in_progress = inProgress != 0;
    if (stage_in_progress) {
        packet.ReadU16(region_id).ReadU16(stage_id);
        if (!ReadRegionTimes(packet, regions) || !ReadCount(packet, count, kStageMinSize)) {
            return false;
        }
        stages.resize(count);
        for (Stage& s : stages) {
            packet.ReadU8(s.enabled).ReadU32(s.clear_count).ReadU32(s.required_level);
            packet.ReadU32(s.step).ReadU32(s.last_clear_step).ReadU16(s.stage_id).ReadU16(s.stamina_cost);
            packet.ReadWString(s.name).ReadU32(s.remaining_ms);
        }
    }
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
