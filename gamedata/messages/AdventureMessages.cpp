/*
 * Defines the body of reply 90 once, as field lists that writing and reading both run, so the two
 * directions share one order. A sent value that decides what follows comes ahead of it, because
 * the reader chooses its branch from what it has just read.
 */
#include "gamedata/messages/AdventureMessages.h"

#include "gamedata/DragonRecord.h"
#include "gamedata/StageRules.h"

namespace Lumra::Msg {

namespace {

template <class IO, class L> void AdventureItemCounts(IO& io, L& items)
{
    io.List(items, kItemCountWireSize, [&io](auto& item) { io.Field(item.item_id, item.count).Pad(2); });
}

template <class IO, class C> void AdventureClearFields(IO& io, C& c)
{
    io.Field(c.exp);
    // An exp of 0 means no assistant block at all, not an empty one.
    if (c.exp != 0) {
        io.Field(c.assistant);
    }
    io.Field(c.gold_paid, c.cash_paid, c.items_fit);
    if (c.items_fit == 0) {
        io.Field(c.mail_count);
    }
    AdventureItemCounts(io, c.items);
    io.Field(c.inventory, c.gold, c.cash, c.progress_rate);
    io.List(c.dragons, kDragonRecordMinSize, [&io](auto& d) { io.Via(d, WriteDragonRecord, ReadDragonRecord); });
}

} // namespace

template <class IO, class M> void StartAdventureStageStepAns::Fields(IO& io, M& m)
{
    io.Field(m.result, m.step);
    // A cleared reply ends with the clear fields and carries no `applied` byte.
    if (m.result == kCleared) {
        AdventureClearFields(io, m.clear);
        return;
    }
    io.Field(m.applied);
    if (m.applied == 0) {
        return;
    }
    switch (m.step_kind) {
    case kStepItemBox:
        io.Field(m.gold);
        AdventureItemCounts(io, m.items);
        break;
    case kStepHealing:
        io.Field(m.heal_hp, m.heal_mp, m.cure_mask);
        break;
    case kStepStaminaUp:
        io.Field(m.stamina);
        break;
    case kStepGold:
        io.Field(m.gold);
        break;
    case kStepExp:
        io.Field(m.exp);
        break;
    // An applied battle step lands here and adds nothing.
    default:
        break;
    }
}

bool StartAdventureStageStepAns::Write(cStdPacket& packet) const
{
    return WriteFields(packet, *this);
}

bool StartAdventureStageStepAns::Read(cStdPacket& packet)
{
    // The reset below sets step_kind to 0, and with 0 the switch would read no payload, so the
    // caller's value is kept across it.
    const std::int32_t kind = step_kind;
    *this = {};
    step_kind = kind;
    cFieldReader io(packet);
    Fields(io, *this);
    return io.Ok();
}

} // namespace Lumra::Msg
