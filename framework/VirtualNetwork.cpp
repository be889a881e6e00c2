/*
 * Carries packets between client and server within one process. Each end's Send appends a packet
 * to one of two queues on the shared network object, and the other end's Update takes at most one
 * off the front, inflates it and hands it on. Nothing moves until Update is called, so packets
 * wait in the order they were sent.
 */
#include "framework/VirtualNetwork.h"

#include "framework/Log.h"
#include "framework/SingleTone.h"

namespace Lumra {

void cVirtualNetworkSystem::Clear()
{
    m_toClient.clear();
    m_toServer.clear();
}

// Only sets a flag, so the indexes of other notices hold until EraseHandledNotices shortens the
// list.
bool cSession::MarkNoticeHandled(std::size_t index)
{
    if (index >= m_notices.size()) {
        return false;
    }
    m_notices[index].handled = 1;
    return true;
}

void cSession::EraseHandledNotices()
{
    std::erase_if(m_notices, [](const SessionNotice& notice) { return notice.handled != 0; });
}

cVirtualNetworkSystem* GetVirtualNetwork()
{
    return cSingleTone<cVirtualNetworkSystem>::GetInstance();
}

cVirtualSocket* GetClientSocket()
{
    return cSingleTone<cVirtualSocket>::GetInstance();
}

namespace {

// Takes the front packet and inflates it; a packet that cannot be inflated is
// dropped with a log line instead of being handed on as garbage.
bool PopPacket(std::deque<cStdPacket>& queue, cStdPacket& out, const char16_t* who)
{
    // The queue must not be empty; both callers check first. Popping before Decompress keeps a bad
    // packet from blocking those behind it.
    out = queue.front();
    queue.pop_front();
    if (!out.Decompress()) {
        GetLog()->Write(kLogFail, u"%s, dropped packet %u (Decompress)", who, out.GetId());
        return false;
    }
    return true;
}

bool QueuePacket(std::deque<cStdPacket>& queue, const cStdPacket& packet, const char16_t* who)
{
    if (packet.IsOverflowed()) {
        GetLog()->Write(kLogFail, u"%s, refused overflowed packet %u", who, packet.GetId());
        return false;
    }
    queue.push_back(packet);
    return true;
}

} // namespace

bool cVirtualSocket::Send(const cStdPacket& packet)
{
    return QueuePacket(GetVirtualNetwork()->ClientToServer(), packet, u"cVirtualSocket::Send");
}

// Gives 1 when nothing waits, 0 when the packet is dropped or no callback is set (the packet is
// gone either way), else the callback's result.
int cVirtualSocket::Update()
{
    auto& queue = GetVirtualNetwork()->ServerToClient();
    if (queue.empty()) {
        return 1;
    }
    cStdPacket packet;
    if (!PopPacket(queue, packet, u"cVirtualSocket::Update")) {
        return 0;
    }
    return m_receive != nullptr ? m_receive(packet, m_userData) : 0;
}

bool cVirtualSocket::HasTraffic() const
{
    cVirtualNetworkSystem* network = GetVirtualNetwork();
    return !network->ServerToClient().empty() || !network->ClientToServer().empty();
}

bool cVirtualSession::Send(const cStdPacket& packet)
{
    return QueuePacket(GetVirtualNetwork()->ServerToClient(), packet, u"cVirtualSession::Send");
}

// True even after a dropped packet; OnPacket's result is not passed on.
bool cVirtualSession::Update()
{
    auto& queue = GetVirtualNetwork()->ClientToServer();
    if (queue.empty()) {
        return true;
    }
    cStdPacket packet;
    if (PopPacket(queue, packet, u"cVirtualSession::Update")) {
        OnPacket(packet);
    }
    return true;
}

} // namespace Lumra
