#pragma once

#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Lumra::TestKit {

// A server session that keeps what it is asked to send, oldest first.
class cRecordingSession : public cSession {
public:
    bool Send(const cStdPacket& packet) override;
    bool Update() override { return true; }
    bool OnPacket(cStdPacket&) override { return true; }

    // The ids of the kept packets in the order they were sent.
    std::vector<std::uint16_t> Ids() const;
    // Leaves the notice that one of the character's dragons was removed elsewhere.
    void AddRemovalNotice(std::uint32_t dragonId, std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                          std::uint32_t kind = 0);

    std::deque<cStdPacket> sent;
};

} // namespace Lumra::TestKit
