/*
 * Turns the sparring and ranking messages into packet bytes and back. A Write puts its fields out
 * in a fixed order and the matching Read takes them in the same order, so a change to one side
 * needs the same change in the other. Lists go out as a 32-bit count followed by their entries.
 * Overflow and underflow are mostly asked of the packet once, at the end, and become the bool
 * result. After a false Read the message may be partly filled.
 */
#include "gamedata/messages/ArenaMessages.h"

#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

namespace {

// Five 32-bit numbers take 20 bytes, an empty name 2 and the two key numbers 2 each, so no entry
// is shorter than 26 bytes. A new field in ArenaListAns must be added here too.
constexpr std::size_t kEntryMin = 4 * 5 + 2 + 2 + 2; // numbers, empty name, key
// Must equal the bytes WriteBattleEntry puts out for one entry.
constexpr std::size_t kTeamEntrySize = 48;
constexpr std::size_t kCommandSize = MatchCommand::kWireSize;
constexpr std::size_t kViewMin = 2 + 2 + DnaRecord::kWireSize + DragonStatus::kWireSize;

void WriteTeam(cStdPacket& packet, const std::vector<BattleMonsterEntry>& team)
{
    packet.WriteU32(static_cast<std::uint32_t>(team.size()));
    for (const BattleMonsterEntry& e : team) {
        WriteBattleEntry(packet, e);
    }
}

// The list gets its full size before the entries are read and underflow is checked only after the
// loop, so on failure the team can hold unread entries.
bool ReadTeam(cStdPacket& packet, std::vector<BattleMonsterEntry>& team)
{
    team.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kTeamEntrySize)) {
        return false;
    }
    team.resize(count);
    for (BattleMonsterEntry& e : team) {
        ReadBattleEntry(packet, e);
    }
    return !packet.IsUnderflowed();
}

} // namespace

bool GetMatchCharReq::Write(cStdPacket& packet) const
{
    packet.WriteU8(by_name);
    if (by_name != 0) {
        packet.WriteWString(name);
    }
    return !packet.IsOverflowed();
}

bool GetMatchCharReq::Read(cStdPacket& packet)
{
    // Without the flag no name is on the wire, so a name left from an earlier use has to go first.
    name.clear();
    packet.ReadU8(by_name);
    if (!packet.IsUnderflowed() && by_name != 0) {
        packet.ReadWString(name);
    }
    return !packet.IsUnderflowed();
}

template <std::uint16_t Id> bool ArenaListAns<Id>::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(entries.size()));
    for (const ArenaEntry& e : entries) {
        packet.WriteU32(e.rank).WriteU32(e.assistant_id).WriteU32(e.level).WriteU32(e.user_id);
        // The points are signed and keep their bits in the cast: -5 goes out as 0xFFFFFFFB.
        packet.WriteU32(static_cast<std::uint32_t>(e.arena_point)).WriteWString(e.name);
        packet.WriteU16(e.server_num).WriteU16(e.slot_num);
    }
    return !packet.IsOverflowed();
}

template <std::uint16_t Id> bool ArenaListAns<Id>::Read(cStdPacket& packet)
{
    entries.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kEntryMin)) {
        return false;
    }
    // Entries are added one at a time and the loop ends at the first underflow, so a short packet
    // leaves at most one incomplete entry at the end.
    for (std::uint32_t i = 0; i < count && !packet.IsUnderflowed(); ++i) {
        ArenaEntry& e = entries.emplace_back();
        packet.ReadU32(e.rank).ReadU32(e.assistant_id).ReadU32(e.level).ReadU32(e.user_id);
        packet.ReadU32(e.arena_point).ReadWString(e.name);
        packet.ReadU16(e.server_num).ReadU16(e.slot_num);
    }
    return !packet.IsUnderflowed();
}

// Write and Read are defined in this source file, so other files can link only against the ids
// instantiated here. A further list message needs its own line.
template struct ArenaListAns<kPacketGetMatchCharAns>;
template struct ArenaListAns<kPacketGetRankingAns>;

bool GetRankingReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(condition).WriteU8(by_name);
    if (by_name != 0) {
        packet.WriteWString(name);
    }
    return !packet.IsOverflowed();
}

bool GetRankingReq::Read(cStdPacket& packet)
{
    name.clear();
    packet.ReadU32(condition).ReadU8(by_name);
    if (!packet.IsUnderflowed() && by_name != 0) {
        packet.ReadWString(name);
    }
    return !packet.IsUnderflowed();
}

bool RequestMatchReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(user_id).WriteU16(server_num).WriteU16(slot_num);
    return !packet.IsOverflowed();
}

bool RequestMatchReq::Read(cStdPacket& packet)
{
    packet.ReadU32(user_id).ReadU16(server_num).ReadU16(slot_num);
    return !packet.IsUnderflowed();
}

bool RequestMatchAns::Write(cStdPacket& packet) const
{
    // Two leading bytes, matched by the Pad(2) in Fields. Read has to step over them before the
    // first team.
    packet.WriteU16(0);
    WriteTeam(packet, team_a);
    WriteTeam(packet, team_b);
    packet.WriteU32(static_cast<std::uint32_t>(commands.size()));
    for (const MatchCommand& c : commands) {
        packet.WriteU32(c.kind).WriteU32(c.actor).WriteU32(c.target).WriteU32(c.value).WriteU32(c.extra);
    }
    packet.WriteU32(static_cast<std::uint32_t>(results.size()));
    WriteWireRun(packet, results);
    packet.WriteU32(static_cast<std::uint32_t>(views.size()));
    for (const MatchView& v : views) {
        packet.WriteWString(v.name).WriteU16(v.pet_type);
        WriteDnaRecord(packet, v.genome);
        WriteWire(packet, v.status);
    }
    packet.WriteU32(points).WriteU32(tokens);
    return !packet.IsOverflowed();
}

bool RequestMatchAns::Read(cStdPacket& packet)
{
    *this = {};
    // Takes the two leading bytes; their value is not used.
    std::uint16_t zero = 0;
    packet.ReadU16(zero);
    if (packet.IsUnderflowed() || !ReadTeam(packet, team_a) || !ReadTeam(packet, team_b)) {
        return false;
    }
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kCommandSize)) {
        return false;
    }
    commands.resize(count);
    for (MatchCommand& c : commands) {
        packet.ReadU32(c.kind).ReadU32(c.actor).ReadU32(c.target).ReadU32(c.value).ReadU32(c.extra);
    }
    packet.ReadU32(count);
    // The order matters because count is used twice: ReadWireRun needs the number of results
    // before ReadCount replaces it with the number of views.
    if (packet.IsUnderflowed() || !ReadWireRun(packet, count, results) || !ReadCount(packet, count, kViewMin)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count && !packet.IsUnderflowed(); ++i) {
        MatchView& v = views.emplace_back();
        packet.ReadWString(v.name).ReadU16(v.pet_type);
        // The name has a variable length, so the minimum size given to ReadCount does not prove
        // that this genome is complete. It is checked again before ReadDnaRecord starts.
        if (packet.IsUnderflowed() || packet.Remaining() < DnaRecord::kWireSize) {
            MarkShort(packet);
            return false;
        }
        ReadDnaRecord(packet, v.genome);
        ReadWire(packet, v.status);
    }
    packet.ReadU32(points).ReadU32(tokens);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
