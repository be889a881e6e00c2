// The client's player model fed by the real server half in the same process:
// after each reply it must hold what the server's user object holds.

#include "client/core/PacketDispatch.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "framework/testkit/FakeClock.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/MailMessages.h"
#include "gamedata/messages/ServiceMessages.h"
#include "gamedata/messages/ShopMessages.h"
#include "server/db/DBConventions.h"
#include "server/testkit/LoadedCharacterFixture.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

// The manager's part as far as these replies go: one receiver that applies
// every reply it knows to the player model.
struct SyncHost final : cPacketReceiverHost {
    ReceiverPair GetReceiver() const override { return {&SyncHost::OnReply, const_cast<SyncHost*>(this)}; }
    void SetConnected() override {}
    void NotifyState(int code) override { notices.push_back(code); }
    void ShowErrorText(int) override {}
    void DressAssistant(const std::vector<CostumeSlot>&) override {}

    static void OnReply(cStdPacket& packet, void* self)
    {
        auto& host = *static_cast<SyncHost*>(self);
        host.ids.push_back(packet.GetId());
        std::uint8_t success = 0;
        packet.ReadU8(success);
        if (success == 0) {
            return;
        }
        cPlayer& player = *host.player;
        Apply<Msg::GetPlayerInfoAns>(packet, [&](const auto& answer) { ApplyCharacterLoad(player, answer); });
        Apply<Msg::GetPlayerPetListAns>(packet, [&](const auto& answer) { ApplyDragonRecords(player, answer); });
        Apply<Msg::BuyItemAcceptAns>(packet, [&](const auto& answer) { ApplyPurchase(player, answer); });
        Apply<Msg::ReadMailBoxAns>(packet, [&](const auto& answer) { ApplyMailBox(player, answer); });
        Apply<Msg::StaminaRecoveryAns>(packet, [&](const auto& answer) { ApplyStaminaRecovery(player, answer.gold); });
    }
    // A reply of kind `Reply`, read whole and applied; any other kind is left alone.
    template <typename Reply, typename Fn> static void Apply(cStdPacket& packet, Fn apply)
    {
        if (packet.GetId() != Reply::kId) {
            return;
        }
        Reply answer;
        ASSERT_TRUE(answer.Read(packet));
        apply(answer);
    }

    cPlayer* player = nullptr;
    std::vector<std::uint16_t> ids;
    std::vector<int> notices;
};

// Replies carry no skill's training start (the client never times
// training), so the server's copies are compared without it.
template <typename T> T WithoutTrainingClocks(T record)
{
    for (DragonSkill& skill : record.skills) {
        skill.start_clock = 0;
    }
    return record;
}

class PlayerServerSync : public TestKit::cLoadedCharacterTest {
protected:
    PlayerServerSync() : cLoadedCharacterTest(u"Ember", 0) {}

    void SetUp() override
    {
        cLoadedCharacterTest::SetUp();
        host.player = &player;
        ASSERT_EQ(received.size(), 1u);
        // The load the fixture made is the first reply the client sees.
        dispatch.OnPacket(received.front());
    }

    // Sends through the real server and hands the reply to the dispatch.
    void Ask(const cStdPacket& request, std::uint8_t expect = kReplySuccess)
    {
        std::uint8_t result = 0;
        cStdPacket reply = Exchange(request, result);
        ASSERT_EQ(result, expect) << "request " << request.GetId();
        cStdPacket fresh = received.front(); // unread copy
        dispatch.OnPacket(fresh);
    }

    void Reload() { Ask(TestKit::MessagePacket(Msg::GetPlayerInfoReq{account, 0, 0})); }

    void ExpectSameAsServer(bool withDragons = true)
    {
        EXPECT_EQ(player.GetPlayerInfo(), user->GetPlayerInfo());
        EXPECT_EQ(player.GetAssistantInfo(), WithoutTrainingClocks(user->GetAssistantInfo()));
        EXPECT_EQ(player.GetServerNum(), user->GetServerNum());
        EXPECT_EQ(player.GetSlotNum(), user->GetSlotNum());
        EXPECT_EQ(player.GetMailCount(), user->GetMailCount());
        EXPECT_EQ(player.GetDragonHabitatList(), user->GetDragonHabitatList());
        EXPECT_EQ(player.GetUserDeckList(), user->GetUserDeckList());
        EXPECT_FLOAT_EQ(player.GetAdventureProgressRate(), user->GetAdventureProgressRate());
        for (std::uint32_t kind : {1u, 2u, 4u}) {
            std::vector<MakingItemInfo> mine, theirs;
            EXPECT_EQ(player.GetShopMakingList(kind, mine), user->GetShopMakingList(kind, theirs));
            EXPECT_EQ(mine, theirs) << "kind " << kind;
        }
        if (!withDragons) {
            return;
        }
        ASSERT_EQ(player.GetDragonCount(), user->GetDragonCount());
        for (std::size_t i = 0; i < player.GetDragonCount(); ++i) {
            DragonInfo theirs;
            ASSERT_TRUE(user->GetDragonInfo(player.GetDragons()[i]->id, theirs));
            // Ages and care timers are counted on the database's wall clock at
            // each read; a busy machine can put a second between two reads.
            DragonInfo mine = *player.GetDragons()[i];
            for (DragonInfo* d : {&mine, &theirs}) {
                d->exp_time = 0;
                d->nurturing.hunger_elapsed = d->nurturing.stress_elapsed = 0;
                d->nurturing.cleanliness_elapsed = d->nurturing.loyalty_elapsed = 0;
            }
            EXPECT_EQ(mine, WithoutTrainingClocks(theirs)) << "dragon " << i;
        }
    }

    void GiveGold(std::int32_t amount)
    {
        DB::cTransaction transaction;
        ASSERT_TRUE(transaction.IsActive() && user->SaveGold(amount) && transaction.Commit());
    }

    TestKit::cFakeClock clock{kGameClockStart + 5'000'000u};
    cPlayer player;
    SyncHost host;
    cPacketDispatch dispatch{player, host};
};

TEST_F(PlayerServerSync, ALoadedCharacterEqualsTheServersUser)
{
    EXPECT_EQ(host.ids, (std::vector<std::uint16_t>{Msg::GetPlayerInfoAns::kId}));
    ExpectSameAsServer(false);
    EXPECT_GT(player.GetAssistantInfo().max_stamina, 0);
    EXPECT_FALSE(player.GetPlayerInfo().inventory.empty() && player.GetPlayerInfo().gold == 0);

    // The dragons come in batches after the load.
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < user->GetDragonCount(); ++i) {
        std::uint32_t id = 0;
        ASSERT_TRUE(user->GetDragonID(static_cast<int>(i), id));
        ids.push_back(id);
    }
    ASSERT_FALSE(ids.empty());
    Ask(TestKit::MessagePacket(Msg::GetPlayerPetListReq{ids, 1}));
    ExpectSameAsServer();

    // A second load starts the dragons over, and their batch fills them again.
    Reload();
    EXPECT_EQ(player.GetDragonCount(), 0u);
    Ask(TestKit::MessagePacket(Msg::GetPlayerPetListReq{ids, 1}));
    ExpectSameAsServer();
}

TEST_F(PlayerServerSync, APurchaseLeavesTheSameInventoryGoldAndCash)
{
    GiveGold(1000);
    Reload();
    ExpectSameAsServer(false);
    Ask(TestKit::MessagePacket(Msg::BuyItemAcceptReq{{103, 0, 3, kUndyedColor, 0, 0}}));
    ExpectSameAsServer(false);
    EXPECT_EQ(player.GetUserInfo().cash, user->GetUserInfo().cash);
    Ask(TestKit::MessagePacket(Msg::BuyItemAcceptReq{{1, 0, 1, kUndyedColor, 0, 0}}));
    ExpectSameAsServer(false);
}

TEST_F(PlayerServerSync, TheMailCountFollowsTheMailbox)
{
    const std::string to = std::to_string(account);
    for (int i = 1; i <= 2; ++i) {
        Exec("insert into mailbox values (" + std::to_string(900 + i) + ", 0, 0, 0, " + to +
             ", 0, 10, '2026-01-01 10:00:00', 0, NULL, " + std::to_string(i) + ", 0, 0)");
    }
    Ask(TestKit::MessagePacket(Msg::ReadMailBoxReq{}));
    EXPECT_EQ(player.GetMailCount(), user->GetMailCount());
    ExpectSameAsServer(false);
}

TEST_F(PlayerServerSync, SpentStaminaLoadsAsTheServerHasItAndARecoveryFillsIt)
{
    {
        DB::cTransaction transaction;
        ASSERT_TRUE(transaction.IsActive() && user->UseStamina(7) && transaction.Commit());
    }
    GiveGold(5000);
    Reload();
    ExpectSameAsServer(false);
    EXPECT_LT(player.GetAssistantInfo().current_stamina, player.GetAssistantInfo().max_stamina);

    // The server times stamina on the database's wall clock, so only the
    // client's side moves with the test clock here; the rules themselves are
    // checked case by case in the stamina tables.
    clock.Advance(30'000);
    Ask(TestKit::MessagePacket(Msg::StaminaRecoveryReq{}));
    EXPECT_EQ(player.GetAssistantInfo().current_stamina, player.GetAssistantInfo().max_stamina);
    ExpectSameAsServer(false);
}

} // namespace
} // namespace Lumra
