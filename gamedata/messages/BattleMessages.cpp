/*
 * Describes the battle block once as field templates that serve both writing and reading,
 * depending on the io object passed in. BattleBlock::Fields runs through both teams, the commands
 * and the optional parts. Fields that decide what follows, such as flags, player_side and restart,
 * must come before the parts they control, since a reader branches on the value it has just read.
 */
#include "gamedata/messages/BattleMessages.h"

namespace Lumra::Msg {

void WriteBattleEntry(cStdPacket& packet, const BattleMonsterEntry& e)
{
    cFieldWriter io(packet);
    BattleEntryFields(io, e);
}

// Returns nothing, so the caller has to ask the packet for underflow, as ReadTeam does after its
// loop.
void ReadBattleEntry(cStdPacket& packet, BattleMonsterEntry& e)
{
    cFieldReader io(packet);
    BattleEntryFields(io, e);
}

std::uint32_t BattleUnitForm(std::uint32_t flags)
{
    // The list order is the priority: flags with both kBattleOwnDragon and kBattleMonster give
    // kBattleOwnDragon.
    for (std::uint32_t bit :
         {kBattleOwnAssistant, kBattleOwnDragon, kBattleOtherAssistant, kBattleOtherDragon, kBattleMonster}) {
        if (flags & bit) {
            return bit;
        }
    }
    return 0;
}

namespace {

template <class IO, class U> void BattleUnitFields(IO& io, U& u)
{
    io.Field(u.flags, u.id);
    switch (BattleUnitForm(u.flags)) {
    case kBattleOwnAssistant:
    case kBattleOwnDragon:
        io.Field(u.status, u.wait_state, u.health);
        break;
    case kBattleOtherAssistant:
        io.Field(u.status);
        break;
    case kBattleOtherDragon:
        io.Field(u.player_side, u.status);
        if (u.player_side != 0) {
            io.Field(u.owner_name, u.pet_type, u.genome);
        }
        break;
    case kBattleMonster:
        break;
    default:
        io.Fail();
        break;
    }
}

// One count for the entries and, after them, their unit records.
template <class IO, class T, class U> void BattleTeamFields(IO& io, T& team, U& units)
{
    // One count stands for both lists, so they must have equal sizes on entry, when reading as
    // well.
    if (units.size() != team.size()) {
        io.Fail();
        return;
    }
    std::uint32_t n = static_cast<std::uint32_t>(team.size());
    // Each entry brings at least its 48 bytes and its kind and id.
    io.Count(n, kBattleEntryWireSize + 8).Size(team, n).Size(units, n);
    for (auto& e : team) {
        BattleEntryFields(io, e);
    }
    for (auto& u : units) {
        BattleUnitFields(io, u);
        // Stops at the first bad record, such as one without a kind bit.
        if (!io.Ok()) {
            return;
        }
    }
}

} // namespace

template <class IO, class M> void BattleBlock::Fields(IO& io, M& m)
{
    BattleTeamFields(io, m.team_a, m.units_a);
    BattleTeamFields(io, m.team_b, m.units_b);
    io.List(m.commands, BattleCommandFields::kWireSize).Field(m.has_assistant);
    // With 0 the assistant is left out of the wire and stays untouched here.
    if (m.has_assistant != 0) {
        io.Field(m.assistant);
    }
    io.Field(m.inventory, m.gold, m.cash, m.restart);
    if (m.restart != 0) {
        io.List(m.saved, 16, [&io](auto& c) { io.Field(c.current_hp, c.max_hp, c.current_mp, c.max_mp); });
    }
}

bool BattleBlock::Write(cStdPacket& packet) const
{
    return WriteFields(packet, *this);
}

bool BattleBlock::Read(cStdPacket& packet)
{
    return ReadFields(packet, *this);
}

} // namespace Lumra::Msg
