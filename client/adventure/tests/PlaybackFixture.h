#pragma once

// A battle as the server half decides it: the battle fixture with an account
// and character made through the server's own requests, the character loaded
// into a player model of the client, and hunts asked of the real handler.

#include "client/adventure/BattleBlockReader.h"
#include "client/adventure/tests/BattleFixture.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/BattleMessages.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "server/session/BrisaleSession.h"
#include "server/testkit/DeckAttack.h"
#include "server/testkit/LoadedCharacterFixture.h"
#include "server/user/BrisaleUser.h"

namespace Lumra::BattleTest {

class PlaybackFixture : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        CopyEvents();
        manager->SetPlayer(&player);
        GetVirtualNetwork()->Clear();
        GetClientSocket()->SetReceiveCallback(&PlaybackFixture::Collect, this);
        session = std::make_unique<cBrisaleSession>();
        ASSERT_TRUE(session->OnConnect());
        GetClientSocket()->Update();
        Msg::UserJoinReq join;
        join.name = u"wren";
        join.password = u"hunter22";
        ASSERT_EQ(Result(Exchange(TestKit::MessagePacket(join))), kReplySuccess);
        Msg::CheckUserInfoReq login;
        login.name = join.name;
        login.password = join.password;
        ASSERT_EQ(Result(Exchange(TestKit::MessagePacket(login))), kReplySuccess);
        const std::uint32_t account = session->GetAccountId();
        ASSERT_EQ(Result(Exchange(TestKit::MessagePacket(Msg::CreatePCSlotReq{account, 0, 0, u"Ember"}))),
                  kReplySuccess);

        // The character and its dragons, loaded as the lobby loads them.
        cStdPacket load = Exchange(TestKit::MessagePacket(Msg::GetPlayerInfoReq{account, 0, 0}));
        ASSERT_EQ(Result(load), kReplySuccess);
        Msg::GetPlayerInfoAns answer;
        ASSERT_TRUE(answer.Read(load));
        ApplyCharacterLoad(player, answer);
        player.ResetDragonList(std::uint32_t(answer.dragon_ids.size()));
        for (std::size_t i = 0; i < answer.dragon_ids.size(); ++i) {
            player.GetDragons()[i]->id = answer.dragon_ids[i];
        }
        Msg::GetPlayerPetListReq batch;
        batch.dragon_ids = answer.dragon_ids;
        batch.last_batch = 1;
        cStdPacket dragons = Exchange(TestKit::MessagePacket(batch));
        ASSERT_EQ(Result(dragons), kReplySuccess);
        Msg::GetPlayerPetListAns records;
        ASSERT_TRUE(records.Read(dragons));
        for (const DragonInfo& record : records.dragons) {
            DragonInfo* known = player.FindDragon(record.id);
            ASSERT_NE(known, nullptr);
            *known = record;
        }
        ASSERT_FALSE(player.GetDragons().empty());
        TeachDeckAttack();
    }
    void TearDown() override
    {
        player.Release();
        session.reset();
        GetClientSocket()->SetReceiveCallback(nullptr, nullptr);
        GetVirtualNetwork()->Clear();
        BattleFixture::TearDown();
    }

    static int Collect(cStdPacket& packet, void* self)
    {
        static_cast<PlaybackFixture*>(self)->received.push_back(packet);
        return 1;
    }
    // One request to the server; its single reply, unread.
    cStdPacket Exchange(const cStdPacket& request)
    {
        EXPECT_TRUE(TestKit::ServeRequest(*session, received, request));
        EXPECT_EQ(received.size(), 1u) << "request " << request.GetId();
        return received.empty() ? cStdPacket() : received.front();
    }
    static std::uint8_t Result(cStdPacket&& reply) { return Result(reply); }
    static std::uint8_t Result(cStdPacket& reply)
    {
        std::uint8_t result = 0xFF;
        reply.ReadU8(result);
        return result;
    }

    // The server's copies of the starting dragons learn a blow that hurts, so
    // hunts are won and lost rather than drawn out to the cap.
    void TeachDeckAttack()
    {
        cBrisaleUser* user = session->GetUser();
        ASSERT_NE(user, nullptr);
        TestKit::TeachDeckAttack(*user);
    }

    // A hunt in the region (region 0 unless told) with the game's random
    // generator seeded; the reply positioned after its success byte.
    cStdPacket Hunt(std::uint32_t seed, std::uint32_t region = 0)
    {
        random = cGameRandom{seed};
        cStdPacket request(Msg::GetBattleCmdReq::kId);
        Msg::GetBattleCmdReq{region, Msg::kBattleHunt, 0}.Write(request);
        cStdPacket reply = Exchange(request);
        EXPECT_EQ(Result(reply), kReplySuccess);
        return reply;
    }

    cPlayer player{cSingleTone<cGameManager>::GetInstance()};
    std::unique_ptr<cBrisaleSession> session;
    std::vector<cStdPacket> received;
};

} // namespace Lumra::BattleTest
