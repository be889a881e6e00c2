#pragma once

#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "server/user/UserEvents.h"

#include <cstdint>
#include <vector>

namespace Lumra::TestKit {

// A server session that keeps what it is asked to send.
class cRecordingSession : public cSession {
public:
    bool Send(const cStdPacket& packet) override
    {
        sent.push_back(packet);
        return true;
    }
    bool Update() override { return true; }
    bool OnPacket(cStdPacket&) override { return true; }

    void AddRemovalNotice(std::uint32_t dragonId, std::uint32_t userId, std::uint16_t serverNum,
                          std::uint16_t slotNum, std::uint32_t kind = 0)
    {
        SessionNotice notice;
        notice.kind = kind;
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

    std::vector<cStdPacket> sent;
};

// Server events that count their calls and answer as told.
class cScriptedEvents : public cUserEvents {
public:
    struct Calls {
        int init = 0;
        int release = 0;
        int update = 0;
    };

    explicit cScriptedEvents(Calls* calls) : m_calls(calls) {}
    bool Init(cSession*, cBrisaleUser*) override { return ++m_calls->init, initResult; }
    bool Release() override { return ++m_calls->release, true; }
    bool AutoUpdate() override { return ++m_calls->update, updateResult; }
    bool IsEventRunning(std::uint32_t eventId) const override { return eventId == runningEvent; }

    bool initResult = true;
    bool updateResult = true;
    std::uint32_t runningEvent = 0;

private:
    Calls* m_calls;
};

} // namespace Lumra::TestKit
