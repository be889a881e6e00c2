// Dispatching the server's packets into the client's player model: a mix of
// pushed dragon updates, jewel lists, purchase replies and dragon removals.

#include "client/core/PacketDispatch.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "framework/StdPacket.h"
#include "gamedata/messages/PushMessages.h"
#include "gamedata/messages/ShopMessages.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Lumra {
namespace {

// The host the dispatcher talks to, reduced to counting notices and applying purchases.
// GetReceiver passes the player as the untyped user pointer that OnReply casts back, so player has
// to be set before a reply is delivered.
struct BenchHost final : cPacketReceiverHost {
    ReceiverPair GetReceiver() const override { return {&BenchHost::OnReply, player}; }
    void SetConnected() override {}
    void NotifyState(int) override { ++notices; }
    void ShowErrorText(int) override {}
    void DressAssistant(const std::vector<CostumeSlot>&) override {}

    static void OnReply(cStdPacket& packet, void* user)
    {
        // Starts at 0, so a packet without a readable first byte is treated as a failure and
        // changes nothing.
        std::uint8_t success = 0;
        packet.ReadU8(success);
        Msg::BuyItemAcceptAns answer;
        if (success != 0 && answer.Read(packet)) {
            ApplyPurchase(*static_cast<cPlayer*>(user), answer);
        }
    }

    cPlayer* player = nullptr;
    long notices = 0;
};

template <typename M> cStdPacket Push(const M& message)
{
    cStdPacket packet(M::kId);
    // The byte 1 stands before the body, as it does in the purchase reply built by hand below.
    packet.WriteU8(1);
    message.Write(packet);
    return packet;
}

std::vector<cStdPacket> MixedPackets(std::size_t count)
{
    Msg::DragonStatsUpdated stats;
    // Ids 1 to 8 are the dragons the benchmark gives its player, so these updates meet existing
    // entries.
    for (std::uint32_t id = 1; id <= 8; ++id) {
        DragonStatus status;
        status.level = id;
        stats.dragons.push_back({id, status});
    }
    Msg::DragonsAdded added;
    added.dragons.resize(1);
    // Dragon 500 is added here and removed by the next packet in the cycle, which keeps the two
    // kinds paired over repeated passes.
    added.dragons[0].id = 500;
    Msg::JewelInfo jewels;
    jewels.has_jewels = true;
    jewels.jewels.resize(6);
    Msg::BuyItemAcceptAns bought;
    bought.inventory.resize(40);
    bought.gold = 900;
    cStdPacket reply(Msg::BuyItemAcceptAns::kId);
    reply.WriteU8(1);
    bought.Write(reply);

    const cStdPacket kinds[] = {Push(stats), Push(added), Push(Msg::RemovedDragon{500}), Push(jewels), reply};
    std::vector<cStdPacket> packets;
    packets.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The five kinds take turns: packet 7 is kind 2, the removal. A count of 10,000 gives
        // 2,000 of each.
        packets.push_back(kinds[i % std::size(kinds)]);
    }
    return packets;
}

void BM_DispatchMixedReplies(benchmark::State& state)
{
    const std::vector<cStdPacket> packets = MixedPackets(10'000);
    cPlayer player;
    for (std::uint32_t id = 1; id <= 8; ++id) {
        DragonInfo dragon;
        dragon.id = id;
        player.AddDragonInfo(dragon);
    }
    BenchHost host;
    host.player = &player;
    cPacketDispatch dispatch(player, host);
    for (auto _ : state) {
        for (const cStdPacket& packet : packets) {
            // Reading works on a packet that can be changed, so each dispatch gets its own copy
            // and the list can be replayed. The copying is part of the measured time.
            cStdPacket copy = packet;
            dispatch.OnPacket(copy);
        }
        benchmark::DoNotOptimize(host.notices);
    }
    // The factor has to match the count passed to MixedPackets, or the reported rate is wrong.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10'000);
}
BENCHMARK(BM_DispatchMixedReplies)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Lumra
