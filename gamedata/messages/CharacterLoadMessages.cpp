/*
 * Lays out the character-load reply as one walk over its fields, run by Write to fill a packet and
 * by Read to parse one, so a field added here reaches both directions at once. Fields takes a
 * const message when writing and a mutable one when reading. The order of the calls is the wire
 * order, so moving one changes the format for both sides. The helpers above it handle the nested
 * recipe and assistant layouts.
 */
#include "gamedata/messages/CharacterLoadMessages.h"

#include "gamedata/DragonRecord.h"

namespace Lumra::Msg {

namespace {

constexpr std::size_t kRecipeMinSize = 20;
constexpr std::size_t kIngredientWireSize = 8;
// Four 4-byte fields and the one-byte grown: 4 * 4 + 1 = 17.
constexpr std::size_t kPlotWireSize = 17;
constexpr std::size_t kEventWireSize = 20;
// With an empty name a stage takes 1 + 4 * 4 + 2 + 2 + 2 + 4 = 27 bytes, the last 2 being the
// name's own minimum.
constexpr std::size_t kStageMinSize = 27;

// Unlike the workshop's own list, the number of an ingredient takes 16 bits
// and two zero bytes here.
template <class IO, class L> void CharacterLoadRecipes(IO& io, L& recipes)
{
    io.List(recipes, kRecipeMinSize, [&io](auto& recipe) {
        io.Field(recipe.item_id, recipe.making_time, recipe.price, recipe.level_min);
        io.List(recipe.ingredients, kIngredientWireSize,
                [&io](auto& part) { io.Field(part.ingredient_item_id).AsU16(part.number_of_required).Pad(2); });
    });
}

template <class IO, class A> void CharacterLoadAssistant(IO& io, A& a)
{
    io.Field(a.id, a.char_id, a.health, a.arena_point, a.maximum_cost, a.current_stamina, a.max_stamina);
    io.Field(a.stamina_elapsed, a.is_wait_state, a.status, a.hair_id, a.hair_color);
    io.List(a.skills, kSkillEntryMinSize, [&io](auto& skill) { io.Via(skill, WriteSkillEntry, ReadSkillEntry); });
}

} // namespace

template <class IO, class M> void GetPlayerInfoAns::Fields(IO& io, M& m)
{
    io.Field(m.inven_slot_cnt, m.char_name, m.server_num, m.slot_num, m.gold, m.self_introduction);
    io.Field(m.inven_space_cnt, m.token, m.sel_deck_id, m.attendance, m.attendance_available, m.inventory);
    io.Field(m.since_four, m.habitats, m.dragon_ids);
    CharacterLoadAssistant(io, m.assistant);
    // The lists follow each other without an outer count, so changing kLists changes the wire
    // format.
    for (auto& list : m.recipes) {
        CharacterLoadRecipes(io, list);
    }
    DeckSlotsFields(io, m.decks);
    io.Field(m.mail_count);
    ItemMakingFields(io, m.making);
    io.Field(m.assistant_cures, m.dragon_cures, m.costumes);
    for (auto& shop : m.shops) {
        io.Field(shop.kind, shop.items);
    }
    io.List(m.plots, kPlotWireSize, [&io](auto& p) { io.Field(p.id, p.list_id, p.level, p.ms_until_ripe, p.grown); });
    io.List(m.events, kEventWireSize,
            [&io](auto& e) { io.Field(e.event_id, e.event_pc, e.condition_pc, e.value, e.ms_left); });
    io.Field(m.adventure_progress, m.stage_in_progress);
    // When parsing, the flag was read just above, so it must precede this block. When it is false
    // nothing more is visited, and this function leaves the stage fields as they were.
    if (m.stage_in_progress) {
        io.Field(m.region_id, m.stage_id);
        RegionTimesFields(io, m.regions);
        io.List(m.stages, kStageMinSize, [&io](auto& s) {
            io.Field(s.enabled, s.clear_count, s.required_level, s.step, s.last_clear_step, s.stage_id);
            io.Field(s.stamina_cost, s.name, s.remaining_ms);
        });
    }
}

bool GetPlayerInfoAns::Write(cStdPacket& packet) const
{
    return WriteFields(packet, *this);
}

bool GetPlayerInfoAns::Read(cStdPacket& packet)
{
    return ReadFields(packet, *this);
}

} // namespace Lumra::Msg
