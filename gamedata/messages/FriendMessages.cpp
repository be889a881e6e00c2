/*
 * Turns relation records into friend list entries and moves whole lists in and out of packets.
 * ToFriendList ages each relation against the same clock value.
 */
#include "gamedata/messages/FriendMessages.h"

namespace Lumra::Msg {

// 690 is 598 plus two bytes for each of 46 text characters; a changed text size stops the build
// here.
static_assert(kFriendEntryMaxSize == 690);
static_assert(kFriendRecordsPerReply == 11);

FriendListEntry FriendListEntry::Of(const FriendInfo& info, std::uint32_t now)
{
    FriendListEntry e;
    e.info = info;
    // The stamp is not sent, so clearing it matches what a reader gets.
    e.info.update_clock = 0;
    // The clocks wrap; a stamp ahead of now shows as just now.
    const std::uint32_t elapsed = now - info.update_clock;
    // With now 100 and a stamp of 150 the signed difference is -50, which gives 0.
    e.elapsed_ms = static_cast<std::int32_t>(elapsed) < 0 ? 0 : elapsed;
    return e;
}

FriendList ToFriendList(const std::vector<FriendInfo>& relations, std::uint32_t now)
{
    FriendList list;
    list.reserve(relations.size());
    for (const FriendInfo& r : relations) {
        list.push_back(FriendListEntry::Of(r, now));
    }
    return list;
}

bool WriteFriendList(cStdPacket& packet, const FriendList& list)
{
    cFieldWriter io(packet);
    io.List(list, kFriendEntryMinSize);
    return io.Ok();
}

bool ReadFriendList(cStdPacket& packet, FriendList& list)
{
    cFieldReader io(packet);
    io.List(list, kFriendEntryMinSize);
    if (!io.Ok()) {
        // Drops the records read before the failure.
        list.clear();
    }
    return io.Ok();
}

} // namespace Lumra::Msg
