// The client's handling of what the server half sends: pushes and event
// packets through the packet dispatch into the player model and the client
// events, and the replies the player model takes (character load, dragon
// batches, purchases, mail, friends) read and applied as the screens do.
//
// Input: packets, each a route byte (below 0xF0: one of the ids below;
// otherwise a raw u16 id follows), a body length byte (255: a u16 length
// follows) and the body. One player model lives through the whole input.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "FuzzPackets.h"
#include "FuzzTarget.h"
#include "client/core/ClientEventManager.h"
#include "client/core/PacketDispatch.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "client/testkit/QuietEventView.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/PacketIds.h"
#include "gamedata/StorageNotice.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/FriendMessages.h"
#include "gamedata/messages/MailMessages.h"
#include "gamedata/messages/ShopMessages.h"

#include <algorithm>
#include <iterator>
#include <vector>

using namespace Lumra;

namespace {

// Pushes, the event packets, then the replies the player model takes.
constexpr std::uint16_t kRoutes[] = {
    kPacketConnected,
    kPacketRemovedDragon,
    kPacketDragonStatsUpdated,
    kPacketDragonsAdded,
    kPacketJewelInfo,
    kPacketErrorNotice,
    kPacketStorageNotice,
    45,
    47,
    49,
    51,
    53,
    55,
    57,
    59,
    61,
    63,
    65,
    67,
    69,
    70,
    71,
    kPacketGetPlayerInfoAns,
    kPacketGetPlayerPetListAns,
    kPacketBuyItemAcceptAns,
    kPacketReadMailBoxAns,
    kPacketGetFriendListAns,
};

struct QuietHost final : cPacketReceiverHost {
    ReceiverPair GetReceiver() const override { return receiver; }
    void SetConnected() override {}
    void NotifyState(int) override {}
    void ShowErrorText(int) override {}
    void DressAssistant(const std::vector<CostumeSlot>&) override {}
    ReceiverPair receiver;
};

// A reply as the screen that asked for it reads it: the result byte, then
// the message, applied to the player model when both read.
template <typename M, typename Apply> void ApplyReply(cStdPacket& packet, Apply apply)
{
    std::uint8_t result = 0;
    packet.ReadU8(result);
    M answer;
    if (result == 1 && answer.Read(packet)) {
        apply(answer);
    }
}

void OnReply(cStdPacket& packet, void* user)
{
    cPlayer& player = *static_cast<cPlayer*>(user);
    switch (packet.GetId()) {
    case kPacketGetPlayerInfoAns:
        ApplyReply<Msg::GetPlayerInfoAns>(packet, [&](const auto& a) { ApplyCharacterLoad(player, a); });
        break;
    case kPacketGetPlayerPetListAns:
        ApplyReply<Msg::GetPlayerPetListAns>(packet, [&](const auto& a) { ApplyDragonRecords(player, a); });
        break;
    case kPacketBuyItemAcceptAns:
        ApplyReply<Msg::BuyItemAcceptAns>(packet, [&](const auto& a) { ApplyPurchase(player, a); });
        break;
    case kPacketReadMailBoxAns:
        ApplyReply<Msg::ReadMailBoxAns>(packet, [&](const auto& a) { ApplyMailBox(player, a); });
        break;
    case kPacketGetFriendListAns:
        ApplyReply<Msg::GetFriendListAns>(packet, [&](const auto& a) { ApplyFriendList(player, a); });
        break;
    default:
        break;
    }
}

} // namespace

WYRM_FUZZ_TARGET(FuzzClientDispatch)
{
    cPlayer player;
    QuietHost host;
    TestKit::cQuietEventView view;
    cClientEventManager events(view, view, *GetClientSocket(), *cSingleTone<cGameManager>::GetInstance());
    cPacketDispatch dispatch(player, host, &events);
    host.receiver = {&OnReply, &player};

    FuzzInput in{data, size};
    ForEachFuzzPacket(in, kRoutes, [&](cStdPacket& packet) {
        dispatch.OnPacket(packet);
        events.Update();
    });
    // Nothing the input sent may linger for the next one.
    GetVirtualNetwork()->Clear();
    player.Release();
    return 0;
}
