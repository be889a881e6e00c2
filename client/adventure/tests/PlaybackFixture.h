#pragma once

// A battle as the server half decides it: the battle fixture with an account
// and character made through the server's own requests, the character loaded
// into a player model of the client, and hunts asked of the real handler.

#include "client/adventure/BattleBlockReader.h"
#include "client/adventure/tests/BattleFixture.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/BattleValues.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/BattleMessages.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "server/session/BrisaleSession.h"
#include "server/testkit/DeckAttack.h"
#include "server/testkit/LoadedCharacterFixture.h"
#include "server/user/BrisaleUser.h"
#include "server/user/ServerEventManager.h"

#include <span>
#include <vector>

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

    // One skill a dragon learns at a level.
    struct TaughtSkill {
        std::uint32_t skill;
        std::uint8_t level;
    };
    // A skill of every kind that acts apart from its cast; Turnabout at the
    // level that always fires, the counter at one that fires one blow in three.
    static constexpr TaughtSkill kActingSkills[] = {{8, 1}, {4, 6}, {15, 18}, {14, 1}, {16, 1}, {6, 1}, {18, 1}};
    // The Ashen Salamander's region: a foe that casts Turnabout and Flame Breath.
    static constexpr std::uint32_t kSalamanderRegion = 2;

    // Past the opening battle event, whose scripted blows use no skill, the
    // server's copies of the deck's dragons fight with a blow too light to
    // fell a foe at once, `maxHp` hit points, no leader's bonus (the field
    // shows the party's own figures) and `taught` beside their blow; their
    // ids in deck order.
    std::vector<std::uint32_t> TeachSkilledParty(std::int32_t maxHp, std::span<const TaughtSkill> taught)
    {
        std::vector<std::uint32_t> party;
        cBrisaleUser* user = session->GetUser();
        auto* events = user != nullptr ? dynamic_cast<cServerEventManager*>(user->GetEventManager()) : nullptr;
        EXPECT_TRUE(events != nullptr && events->RemoveEvent(cBrisaleUser::kBattleEventId));
        std::vector<DeckSlot> deck;
        EXPECT_TRUE(user != nullptr && !user->IsEventBattle() &&
                    user->CheckBattlePetsInDeck(std::int16_t(user->GetPlayerInfo().sel_deck_id), deck));
        const SkillTable& table = cSingleTone<cGameManager>::GetInstance()->Skills();
        for (const DeckSlot& slot : deck) {
            DragonInfo* dragon = user->FindDragonInfo(slot.pet_id);
            if (dragon == nullptr) {
                ADD_FAILURE() << "no dragon " << slot.pet_id;
                continue;
            }
            dragon->status.striking_power = 1;
            dragon->status.max_hp = maxHp;
            dragon->status.max_mp = 100;
            std::erase_if(dragon->skills, [&](const DragonSkill& s) {
                return (SkillType(table, s.skill_id) & kSkillStatBonusMask) != 0;
            });
            for (const TaughtSkill& one : taught) {
                DragonSkill skill;
                skill.skill_id = one.skill;
                skill.is_learn = 1;
                skill.current_level = one.level;
                dragon->skills.push_back(skill);
            }
            party.push_back(slot.pet_id);
        }
        return party;
    }
    // The party's dragons rested to their maximum on the server, and the
    // player's copies standing as the server's: a fight starts as shown.
    void RestParty(const std::vector<std::uint32_t>& party)
    {
        for (const std::uint32_t id : party) {
            DragonInfo* dragon = session->GetUser()->FindDragonInfo(id);
            DragonInfo* shown = player.FindDragon(id);
            ASSERT_TRUE(dragon != nullptr && shown != nullptr);
            dragon->status.current_hp = dragon->status.max_hp;
            dragon->status.current_mp = dragon->status.max_mp;
            shown->status = dragon->status;
        }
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
    // A hunt's reply as sent and as the client's reader leaves it: the
    // battle, each own dragon's status before it and the units' looks.
    struct HuntBlock {
        bool read = false;
        Msg::BattleBlock block;
        BattleData data;
        std::vector<DragonStatus> before;
        BattleLooks looks;
    };
    // The hunt of `seed` (see Hunt), read both ways.
    HuntBlock ReadHunt(std::uint32_t seed, std::uint32_t region = 0)
    {
        HuntBlock hunt;
        cStdPacket reply = Hunt(seed, region);
        cStdPacket copy = reply;
        hunt.read = hunt.block.Read(copy) && ReadBattleBlock(reply, hunt.data, hunt.before, hunt.looks);
        return hunt;
    }

    cPlayer player{cSingleTone<cGameManager>::GetInstance()};
    std::unique_ptr<cBrisaleSession> session;
    std::vector<cStdPacket> received;
};

} // namespace Lumra::BattleTest
