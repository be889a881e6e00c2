#pragma once

#include "framework/Root.h"
#include "framework/StdPacket.h"

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace Lumra {

// The two in-process queues between the client socket and the server session.
class cVirtualNetworkSystem : public cRoot {
public:
    std::deque<cStdPacket>& ServerToClient() { return m_toClient; }
    std::deque<cStdPacket>& ClientToServer() { return m_toServer; }
    void Clear();

private:
    std::deque<cStdPacket> m_toClient;
    std::deque<cStdPacket> m_toServer;
};

cVirtualNetworkSystem* GetVirtualNetwork();

// Client end: shaped like a network client; the in-process one ignores
// addresses and never disconnects.
class cClientSocket : public cRoot {
public:
    using ReceiveCallback = int (*)(cStdPacket& packet, void* userData);
    using DisconnectCallback = void (*)();

    bool SetReceiveCallback(ReceiveCallback callback, void* userData)
    {
        m_receive = callback;
        m_userData = userData;
        return true;
    }
    void SetDisconnectCallback(DisconnectCallback callback) { m_disconnect = callback; }

    virtual bool Close() = 0;
    virtual void Connect(std::string_view address, std::uint16_t port) = 0;
    virtual bool Send(const cStdPacket& packet) = 0;
    // Delivers at most one received packet to the receive callback.
    virtual int Update() = 0;
    // A packet is on its way, to the server or back.
    virtual bool HasTraffic() const { return false; }

protected:
    ReceiveCallback m_receive = nullptr;
    void* m_userData = nullptr;
    DisconnectCallback m_disconnect = nullptr;
    std::int32_t m_connection = -1;
};

class cVirtualSocket : public cClientSocket {
public:
    bool Close() override { return true; }
    void Connect(std::string_view, std::uint16_t) override {}
    // Queues a copy for the server; a packet marked overflowed is refused.
    bool Send(const cStdPacket& packet) override;
    int Update() override;
    bool HasTraffic() const override;
};

cVirtualSocket* GetClientSocket();

// A notice left on the server session for the logged-in character (kind 0:
// one of its dragons was removed elsewhere; payload dragon id, account id,
// server number, slot number, little-endian).
struct SessionNotice {
    std::uint32_t kind = 0;
    std::vector<std::uint8_t> payload;
    std::uint8_t handled = 0;
};

// Server end.
class cSession : public cRoot {
public:
    virtual bool OnConnect() { return true; }
    virtual bool Release() { return true; }
    virtual bool Send(const cStdPacket& packet) = 0;
    // Handles at most one packet from the client.
    virtual bool Update() = 0;
    virtual bool OnPacket(cStdPacket& packet) = 0;

    std::vector<SessionNotice>& Notices() { return m_notices; }
    // False for an index past the list.
    bool MarkNoticeHandled(std::size_t index);
    // Drops every handled notice, keeping the order of the rest.
    void EraseHandledNotices();

private:
    std::vector<SessionNotice> m_notices;
};

class cVirtualSession : public cSession {
public:
    bool Send(const cStdPacket& packet) override;
    bool Update() override;
};

} // namespace Lumra
