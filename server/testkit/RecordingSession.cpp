/*
 * Records packets instead of sending them and reports each send as successful, so a test can
 * inspect them afterwards. Removal notices are built here byte by byte and queued on the session.
 */
#include "server/testkit/RecordingSession.h"

namespace Lumra::TestKit {

bool cRecordingSession::Send(const cStdPacket& packet)
{
    sent.push_back(packet);
    return true;
}

std::vector<std::uint16_t> cRecordingSession::Ids() const
{
    std::vector<std::uint16_t> ids;
    for (const cStdPacket& p : sent) {
        ids.push_back(p.GetId());
    }
    return ids;
}

void cRecordingSession::AddRemovalNotice(std::uint32_t dragonId, std::uint32_t userId, std::uint16_t serverNum,
                                         std::uint16_t slotNum, std::uint32_t kind)
{
    SessionNotice notice;
    notice.kind = kind;
    // Appends the low width bytes of v, lowest first: 0x0102 with width 2 becomes 02 01. The four
    // calls make a 12-byte payload.
    auto put = [&](std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i) {
            notice.payload.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    put(dragonId, 4);
    put(userId, 4);
    put(serverNum, 2);
    put(slotNum, 2);
    Notices().push_back(notice);
}

} // namespace Lumra::TestKit
