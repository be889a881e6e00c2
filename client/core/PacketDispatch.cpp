#include "client/core/PacketDispatch.h"

#include "client/core/Player.h"
#include "client/core/ReadReply.h"
#include "framework/StdPacket.h"
#include "gamedata/PacketIds.h"
#include "gamedata/StorageNotice.h"
#include "gamedata/messages/PushMessages.h"

namespace Lumra {

ePacketClass ClassifyPacket(std::uint16_t id)
{
    switch (id) {
    case kPacketConnected:
        return ePacketClass::Connected;
    case kPacketRemovedDragon:
        return ePacketClass::DragonRemoved;
    case kPacketDragonStatsUpdated:
        return ePacketClass::DragonsUpdated;
    case kPacketDragonsAdded:
        return ePacketClass::DragonsAdded;
    case kPacketJewelInfo:
        return ePacketClass::JewelsAndCostume;
    case kPacketErrorNotice:
        return ePacketClass::ErrorNotice;
    case kPacketStorageNotice:
        return ePacketClass::StorageNotice;
    default:
        break;
    }
    // The odd ids 45..69 and 70, 71 are event traffic; the even ids between are replies.
    if ((id >= 45 && id <= 69 && id % 2 == 1) || id == 70 || id == 71) {
        return ePacketClass::ClientEvent;
    }
    return ePacketClass::Receiver;
}

namespace {

// A push opens as every reply does: only the byte 1 is success. A push that
// succeeded and read whole; anything less changes nothing.
template <typename Push> bool ReadDispatchPush(cStdPacket& packet, Push& push)
{
    return ReadReply(packet, push) == 0;
}

} // namespace

bool cPacketDispatch::TakeExplainedFailure()
{
    const bool explained = m_explainedFrames > 0;
    m_explainedFrames = 0;
    m_explainedPending = false;
    return explained;
}

void cPacketDispatch::NextFrame()
{
    if (m_explainedFrames > 0) {
        --m_explainedFrames;
    }
}

void cPacketDispatch::OnPacket(cStdPacket& packet)
{
    const ePacketClass kind = ClassifyPacket(packet.GetId());
    if (m_explainedPending && kind != ePacketClass::StorageNotice) {
        // The failed request's reply: the frame it arrives in and the next
        // (counted down as each frame starts, this one's included).
        m_explainedPending = false;
        m_explainedFrames = 3;
    }
    switch (kind) {
    case ePacketClass::Connected:
        m_host.SetConnected();
        return;
    case ePacketClass::ClientEvent:
        if (m_events != nullptr) {
            m_events->OnPacket(packet);
        }
        return;
    case ePacketClass::DragonRemoved:
        OnDragonRemoved(packet);
        return;
    case ePacketClass::DragonsUpdated:
        OnDragonsUpdated(packet);
        return;
    case ePacketClass::DragonsAdded:
        OnDragonsAdded(packet);
        return;
    case ePacketClass::JewelsAndCostume:
        OnJewelsAndCostume(packet);
        return;
    case ePacketClass::ErrorNotice:
        // A refused event start gives its screen back before the notice shows.
        if (m_events != nullptr) {
            m_events->OnRequestRefused();
        }
        m_host.ShowErrorText(kErrorNoticeText);
        return;
    case ePacketClass::StorageNotice:
        switch (ReadStorageNotice(packet)) {
        case eStorageFault::DiskFull:
            m_host.ShowErrorText(kDiskFullText);
            m_explainedPending = true;
            break;
        case eStorageFault::NotWritable:
            m_host.ShowErrorText(kSaveNotWritableText);
            m_explainedPending = true;
            break;
        case eStorageFault::None:
            break;
        }
        return;
    case ePacketClass::Receiver: {
        const ReceiverPair receiver = m_host.GetReceiver();
        if (receiver.callback != nullptr) {
            receiver.callback(packet, receiver.user);
        }
        return;
    }
    }
}

void cPacketDispatch::OnDragonRemoved(cStdPacket& packet)
{
    Msg::RemovedDragon removed;
    if (!ReadDispatchPush(packet, removed)) {
        return;
    }
    // The state hears of it even when the dragon was not ours.
    m_player.DeleteDragon(removed.dragon_id);
    m_host.NotifyState(kNoticeDragonRemoved);
}

void cPacketDispatch::OnDragonsUpdated(cStdPacket& packet)
{
    Msg::DragonStatsUpdated update;
    if (!ReadDispatchPush(packet, update)) {
        // A damaged list changes nothing rather than part of the dragons.
        return;
    }
    for (const auto& entry : update.dragons) {
        DragonInfo* dragon = m_player.FindDragon(entry.dragon_id);
        if (dragon == nullptr) {
            continue;
        }
        if (dragon->status.level != entry.status.level) {
            // A new level starts the care scores over.
            dragon->nurturing.hunger_score = 0;
            dragon->nurturing.cleanliness_score = 0;
        }
        dragon->status = entry.status;
    }
    if (!update.dragons.empty()) {
        m_host.NotifyState(kNoticeDragonsUpdated);
    }
}

void cPacketDispatch::OnDragonsAdded(cStdPacket& packet)
{
    Msg::DragonsAdded added;
    if (!ReadDispatchPush(packet, added)) {
        return;
    }
    for (const DragonInfo& dragon : added.dragons) {
        m_player.AddDragonInfo(dragon);
    }
    if (!added.dragons.empty()) {
        m_host.NotifyState(kNoticeDragonsAdded);
    }
}

void cPacketDispatch::OnJewelsAndCostume(cStdPacket& packet)
{
    Msg::JewelInfo info;
    if (!ReadDispatchPush(packet, info)) {
        return;
    }
    if (info.has_jewels) {
        m_player.SetJewelList(info.jewels);
    }
    if (info.has_costume) {
        m_host.DressAssistant(info.costumes);
        m_player.SetAssistantStatus(info.status);
    }
}

} // namespace Lumra
