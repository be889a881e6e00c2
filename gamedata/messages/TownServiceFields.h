#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstddef>
#include <vector>

// Lists the town service replies share: the recipes of a workshop and the
// running outings (the whole inventory is a plain list of slots).
namespace Lumra::Msg {

// Item id, making time, price, level needed, ingredient count, then the
// (ingredient id, number) pairs. The time comes before the price.
inline constexpr std::size_t kMakingEntryMinSize = 20;
template <class IO, class L> void MakingListFields(IO& io, L& list)
{
    io.List(list, kMakingEntryMinSize, [&io](auto& entry) {
        io.Field(entry.item_id, entry.making_time, entry.price, entry.level_min);
        io.List(entry.ingredients, 8,
                [&io](auto& pair) { io.Field(pair.ingredient_item_id, pair.number_of_required); });
    });
}

// Outings: dragon id, start clock, progress, task period, region, then
// (gathering) assistant id and finished flag or (free activity) finished flag
// and a zero byte; two zero bytes.
inline constexpr std::size_t kOutingWireSize = 20;
template <class IO, class L> void GatherListFields(IO& io, L& list)
{
    io.List(list, kOutingWireSize, [&io](auto& g) {
        io.Field(g.dragon_id, g.start_clock, g.progress, g.task_period, g.region_id, g.assistant_id, g.is_done).Pad(2);
    });
}
template <class IO, class L> void FreeActivitiesListFields(IO& io, L& list)
{
    io.List(list, kOutingWireSize, [&io](auto& f) {
        io.Field(f.dragon_id, f.start_clock, f.progress, f.task_period, f.region_id, f.is_done).Pad(3);
    });
}

} // namespace Lumra::Msg
