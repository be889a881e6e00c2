#include "framework/LoadFailure.h"
#include "framework/Log.h"
#include "framework/ShippedFiles.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "framework/testkit/FakeClock.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/CharacterRecords.h"
#include "server/db/DBHabitats.h"
#include "server/testkit/LoadedCharacterFixture.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"
#include "server/user/ServerEventManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

class CharacterLoad : public TestKit::cLoadedCharacterTest {
protected:
    CharacterLoad() : cLoadedCharacterTest(u"Ember", 0) {}

    std::string Key() const { return std::to_string(account) + ",0,0"; }
    std::string Scope() const
    {
        return "user_id = " + std::to_string(account) + " and pc_server_num = 0 and pc_char_slot_num = 0";
    }

    cStdPacket Load(std::uint8_t& result)
    {
        return Exchange(TestKit::MessagePacket(Msg::GetPlayerInfoReq{account, 0, 0}), result);
    }

    // The keeper's dragons in the habitat.
    std::string Herd() const { return "dragon_info where " + Scope() + " and situation = 0"; }

    // Two copies of the first dragon, genome and skills included.
    void MakeHerdOfThree()
    {
        ASSERT_EQ(Count(Herd()), 1);
        const std::string mine = " where user_id = " + std::to_string(account);
        Exec("create temp table herd as select * from dragon_info" + mine);
        Exec("create temp table herd_genome as select * from dragon_genome" + mine);
        Exec("create temp table herd_skill as select * from dragon_skill" + mine);
        for (int id : {7001, 7002}) {
            const std::string to = std::to_string(id);
            Exec("update herd set id = " + to);
            Exec("update herd_genome set dragon_id = " + to);
            Exec("update herd_skill set dragon_id = " + to);
            Exec("insert into dragon_info select * from herd");
            Exec("insert into dragon_genome select * from herd_genome");
            Exec("insert into dragon_skill select * from herd_skill");
        }
        for (const char* table : {"herd", "herd_genome", "herd_skill"}) {
            Exec(std::string("drop table ") + table);
        }
    }

    // A new session and a fresh user object, as after a restart.
    void Reconnect()
    {
        session.reset();
        GetUserManager()->Release();
        Connect();
        std::uint8_t result = 0;
        Msg::CheckUserInfoReq login;
        login.name = u"ada";
        login.password = u"hunter22";
        Exchange(TestKit::MessagePacket(login), result);
        ASSERT_EQ(result, kReplySuccess);
        Load(result);
        ASSERT_EQ(result, kReplySuccess);
        user = session->GetUser();
        ASSERT_NE(user, nullptr);
    }
};

TEST_F(CharacterLoad, FailedTutorialResetLeavesTheStageRowAsItWas)
{
    // The tutorial stage event is open, so every load resets its stage row;
    // the dragons' part of the reset is refused.
    ASSERT_EQ(Count("user_current_event where " + Scope() + " and event_id = 9"), 1);
    Exec("update user_adventure_stage_info set is_in_progress = 0, step = 5, last_clear_step = 4, state = 0 where " +
         Scope() + " and region_id = 0 and adventure_stage_info_id = 0;");
    ASSERT_EQ(
        Count("user_adventure_stage_info where " + Scope() + " and region_id = 0 and adventure_stage_info_id = 0"), 1);
    Exec("create temp trigger refuse before update on dragon_info begin select raise(abort, 'refused'); end;");

    std::uint8_t result = 0;
    cStdPacket reply = Load(result);
    EXPECT_EQ(result, kReplyFailure);
    std::uint32_t code = 0;
    reply.ReadU32(code);
    EXPECT_EQ(code, eBRPE_PROCESS_ERROR);
    EXPECT_EQ(Scalar("select is_in_progress || ',' || step || ',' || last_clear_step from user_adventure_stage_info "
                     "where " +
                     Scope() + " and region_id = 0 and adventure_stage_info_id = 0"),
              "0,5,4");
    EXPECT_NE(sqlite3_get_autocommit(GetUserDB()->Handle()), 0); // nothing left open

    Exec("drop trigger refuse;");
    Load(result);
    EXPECT_EQ(result, kReplySuccess);
    EXPECT_EQ(Scalar("select is_in_progress || ',' || step from user_adventure_stage_info where " + Scope() +
                     " and region_id = 0 and adventure_stage_info_id = 0"),
              "1,0");
}

// Every character holds the two first quests' events: a damaged script of
// one costs that quest, not the save. The load answers with the stored
// progress (kept for a repaired file), the other events run, and the log
// names each file and why, on every load.
TEST_F(CharacterLoad, ADamagedEventScriptLeavesOutItsQuestNotTheCharacter)
{
    ASSERT_EQ(Count("user_current_event where " + Scope() + " and event_id in (9, 10000, 50000)"), 3);
    std::filesystem::resize_file("Events/event_10000.pest", 0);
    {
        // Its first digit, after the byte order mark.
        std::fstream file("Events/event_50000.pest", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(2);
        file.put('6');
    }
    std::vector<std::string> named;
    GetLog()->SetSink([&named](int, const std::u16string& line) {
        const std::string text = ToUtf8(line);
        if (text.find("Events/event_") != std::string::npos && text.find("does not load") != std::string::npos) {
            named.push_back(text);
        }
    });
    for (int login = 0; login < 2; ++login) {
        std::uint8_t result = 0;
        cStdPacket reply = Load(result);
        ASSERT_EQ(result, kReplySuccess) << "login " << login;
        Msg::GetPlayerInfoAns answer;
        ASSERT_TRUE(answer.Read(reply));
        EXPECT_EQ(answer.events.size(), 3u);
        cServerEventManager* events = session->GetEventManager();
        ASSERT_NE(events, nullptr);
        EXPECT_NE(events->FindEvent(9), nullptr);
        EXPECT_EQ(events->FindEvent(10000), nullptr);
        EXPECT_EQ(events->FindEvent(50000), nullptr);
    }
    GetLog()->SetSink(nullptr);
    ASSERT_EQ(named.size(), 4u) << ::testing::PrintToString(named);
    EXPECT_NE(named[0].find("Events/event_10000.pest does not load: empty"), std::string::npos) << named[0];
    EXPECT_NE(named[1].find("Events/event_50000.pest does not load: damaged: its first row is not event 50000"),
              std::string::npos)
        << named[1];
}

// The first-flight tutorial puts a keeper's herd back to its first dragon at
// every load while it runs. With its script damaged the quest is left out,
// and so is its reset: a keeper of three dragons keeps them over every start.
TEST_F(CharacterLoad, ADamagedFirstFlightScriptTakesNoDragons)
{
    ASSERT_EQ(Count("user_current_event where " + Scope() + " and event_id = 9"), 1);
    const std::string herd = Herd();
    MakeHerdOfThree();
    ASSERT_EQ(Count(herd), 3);
    std::filesystem::resize_file("Events/event_9.pest", 40);

    for (int start = 0; start < 2; ++start) {
        Reconnect();
        if (HasFatalFailure()) {
            return;
        }
        cServerEventManager* events = session->GetEventManager();
        ASSERT_NE(events, nullptr);
        EXPECT_EQ(events->FindEvent(9), nullptr) << "start " << start;
        EXPECT_EQ(Count(herd), 3) << "start " << start;
        EXPECT_EQ(user->GetDragonCount(), 3u) << "start " << start;
    }
    EXPECT_EQ(Count("user_current_event where " + Scope() + " and event_id = 9"), 1)
        << "its progress waits for a repaired file";
}

// However the first-flight script is damaged, cut at a row's end, rows
// dropped or one byte changed (rows the script itself cannot tell from whole
// ones), the list of shipped files the start loads names it and its reset
// never runs: a keeper of three dragons keeps them over every start.
TEST_F(CharacterLoad, AFirstFlightScriptDamagedAnyWayTakesNoDragons)
{
    ASSERT_EQ(Count("user_current_event where " + Scope() + " and event_id = 9"), 1);
    MakeHerdOfThree();
    ASSERT_EQ(Count(Herd()), 3);
    std::filesystem::copy_file(std::filesystem::path(WYRM_GAME_DIR) / kShippedListFile, kShippedListFile);
    std::string why;
    ASSERT_TRUE(LoadShippedList(why)) << why;

    std::ifstream in("Events/event_9.pest", std::ios::binary);
    const std::string shipped{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    // Where each row (after the byte order mark) ends, its line break included.
    std::vector<std::size_t> rowEnds;
    for (std::size_t i = 2; i + 1 < shipped.size(); i += 2) {
        if (shipped[i] == '\n' && shipped[i + 1] == '\0') {
            rowEnds.push_back(i + 2);
        }
    }
    ASSERT_GE(rowEnds.size(), 10u);
    // The first talk's text 30104 made 30105, another text of the event:
    // the row still reads whole.
    std::string changed = shipped;
    const std::size_t text = changed.find(std::string("3\0000\0001\0000\0004\0", 10));
    ASSERT_NE(text, std::string::npos);
    changed[text + 8] = '5';
    const struct {
        const char* damage;
        std::string bytes;
    } cases[] = {
        {"cut at a row's end", shipped.substr(0, rowEnds[rowEnds.size() / 2])},
        {"rows dropped", shipped.substr(0, rowEnds[0]) + shipped.substr(rowEnds[2])},
        {"a byte changed", changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        std::ofstream("Events/event_9.pest", std::ios::binary | std::ios::trunc) << c.bytes;
        std::vector<std::string> named;
        GetLog()->SetSink([&named](int, const std::u16string& line) {
            const std::string text = ToUtf8(line);
            if (text.find("Events/event_9.pest does not load") != std::string::npos) {
                named.push_back(text);
            }
        });
        for (int start = 0; start < 2; ++start) {
            Reconnect();
            if (HasFatalFailure()) {
                GetLog()->SetSink(nullptr);
                return;
            }
            cServerEventManager* events = session->GetEventManager();
            ASSERT_NE(events, nullptr);
            EXPECT_EQ(events->FindEvent(9), nullptr) << "start " << start;
            EXPECT_EQ(Count(Herd()), 3) << "start " << start;
            EXPECT_EQ(user->GetDragonCount(), 3u) << "start " << start;
        }
        GetLog()->SetSink(nullptr);
        EXPECT_FALSE(named.empty());
    }
    EXPECT_EQ(Count("user_current_event where " + Scope() + " and event_id = 9"), 1)
        << "its progress waits for a repaired file";
}

TEST_F(CharacterLoad, TripsStartedBeforeARestartStillComplete)
{
    TestKit::cFakeClock clock;
    const auto dragon = static_cast<std::uint32_t>(std::stoul(Scalar("select id from dragon_info where " + Scope())));
    const std::uint8_t assistant = user->GetAssistantInfo().id;
    ASSERT_TRUE(user->SetGather(assistant, dragon, 30, 1));
    ASSERT_TRUE(user->SetFreeActivities(dragon, 60, 1));
    // A trip that ended earlier and whose items are still waiting.
    Exec("insert into free_activities_complete values(" + Key() +
         ", 77, 2, 0, datetime('now','localtime','-2 hours'), "
         "datetime('now','localtime','-1 hours'), 0, null);");

    Reconnect();
    EXPECT_FALSE(user->FindGatherState(assistant, dragon));
    EXPECT_FALSE(user->FindFreeActivitiesState(dragon));
    EXPECT_TRUE(user->FindFreeActivitiesState(77)); // done, waiting for its items
    ASSERT_EQ(user->GetGatherList().size(), 1u);
    ASSERT_EQ(user->GetFreeActivitiesList().size(), 2u);

    clock.Advance(30 * 60000);
    ASSERT_TRUE(user->UpdateGather());
    ASSERT_TRUE(user->UpdateFreeActivities());
    EXPECT_TRUE(user->FindGatherState(assistant, dragon));
    EXPECT_EQ(Count("gather_complete where " + Scope()), 1);
    EXPECT_EQ(Count("gather_state where " + Scope()), 0);
    EXPECT_FALSE(user->FindFreeActivitiesState(dragon));

    clock.Advance(30 * 60000);
    ASSERT_TRUE(user->UpdateFreeActivities());
    EXPECT_TRUE(user->FindFreeActivitiesState(dragon));
    EXPECT_EQ(Count("free_activities_complete where " + Scope()), 2);
    EXPECT_EQ(Count("free_activities_state where " + Scope()), 0);
}

// Reads reply 11 field by field to its end; false when any field is missing
// or something is left over.
struct LoadCounts {
    std::uint32_t inventory = 0, habitats = 0, dragons = 0, recipes = 0, decks = 0, making = 0;
    std::uint32_t dragonCures = 0, events = 0, assistantCures = 0;
};

bool ReadWholeLoadReply(cStdPacket& reply, LoadCounts& n)
{
    Msg::GetPlayerInfoAns answer;
    if (!answer.Read(reply) || reply.Remaining() != 0 || answer.costumes.size() != 9) {
        return false;
    }
    n.inventory = static_cast<std::uint32_t>(answer.inventory.size());
    n.habitats = static_cast<std::uint32_t>(answer.habitats.size());
    n.dragons = static_cast<std::uint32_t>(answer.dragon_ids.size());
    for (const std::vector<MakingItemInfo>& recipes : answer.recipes) {
        n.recipes += static_cast<std::uint32_t>(recipes.size());
    }
    n.decks = static_cast<std::uint32_t>(answer.decks.size());
    n.making = static_cast<std::uint32_t>(answer.making.size());
    n.assistantCures = static_cast<std::uint32_t>(answer.assistant_cures.size());
    n.dragonCures = static_cast<std::uint32_t>(answer.dragon_cures.size());
    n.events = static_cast<std::uint32_t>(answer.events.size());
    return true;
}

TEST_F(CharacterLoad, LargestCharacterTheRulesAllowLoadsWhole)
{
    const std::string key = Key();
    const std::string scope = Scope();
    // Every inventory position filled, with values that do not repeat.
    Exec("update pc_info set inven_slot_cnt = " + std::to_string(kMaxInventoryPages) +
         ", inven_space_cnt = " + std::to_string(kMaxInventoryPages * PlayerInfo::kPositionsPerPage) +
         " where user_id = " + std::to_string(account) + " and server_num = 0 and char_slot_num = 0;");
    Exec("delete from item_slot where " + scope + ";");
    Exec("with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < " +
         std::to_string(kMaxInventoryPages * PlayerInfo::kPositionsPerPage) + ") insert into item_slot select " + key +
         ", 14 + i % 4, i % 7, 1, 4280296495 + i * 7919, i / 16, i % 16, 0 "
         "from n;");
    // Every habitat and every dragon, each dragon in hospital.
    Exec("with recursive n(i) as (select 1 union all select i + 1 from n where i + 1 < " +
         std::to_string(kMaxHabitats) + ") insert into user_dragon_habitat select " + key +
         ", 2, i, 16, datetime('now','localtime') from n;");
    Exec("create temp table copy as select * from dragon_info where " + scope + ";");
    ASSERT_EQ(Count("copy"), 1);
    for (std::uint32_t i = 1; i < kMaxDragons; ++i) {
        Exec("update copy set id = " + std::to_string(100000 + i) + ", user_habitat_id = " + std::to_string(i / 8) +
             ", habitat_idx = " + std::to_string(i % 8) + "; insert into dragon_info select * from copy;");
    }
    Exec("insert into dragon_cure_state select " + key +
         ", id, datetime('now','localtime'), 0 from dragon_info where " + scope + ";");
    Exec("insert into assistant_cure_state select " + key +
         ", id, datetime('now','localtime'), 1 from assistant_info "
         "where " +
         scope + ";");
    // Every recipe known, every order running, every event open.
    Exec("insert into pc_making_item_list select " + key +
         ", item_id from making_item_info where item_id not in "
         "(select item_id from pc_making_item_list where " +
         scope + ");");
    Exec("with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < " +
         std::to_string(kMaxItemMakingOrders) + ") insert into making_item_state select " + key +
         ", 2, 1, datetime('now','localtime'), 1, i, 0 from n;");
    for (const char* event : {"0", "10001"}) {
        Exec(std::string("insert into user_current_event values(") + key + "," + event +
             ",1,datetime('now','localtime'),1,1,null,0);");
    }
    Exec("update user_deck_info set pet_id = 100001, leader = 1 where " + scope + ";");
    // The tutorial resets would cut the dragons down.
    Exec("create temp trigger keep before update on dragon_info begin select raise(ignore); end;");
    Exec("create temp trigger keep_decks before update on user_deck_info begin select raise(ignore); end;");

    std::uint8_t result = 0;
    cStdPacket reply = Load(result);
    ASSERT_EQ(result, kReplySuccess);
    LoadCounts n;
    EXPECT_TRUE(ReadWholeLoadReply(reply, n));
    EXPECT_EQ(n.inventory, kMaxInventoryPages * PlayerInfo::kPositionsPerPage);
    EXPECT_EQ(n.habitats, kMaxHabitats);
    EXPECT_EQ(n.dragons, kMaxDragons);
    EXPECT_EQ(n.dragonCures, kMaxDragons);
    EXPECT_EQ(n.making, kMaxItemMakingOrders);
    EXPECT_EQ(n.assistantCures, 1u);
    EXPECT_EQ(n.events, 5u);
    EXPECT_EQ(n.recipes, static_cast<std::uint32_t>(Count("making_item_info")));
    EXPECT_GT(reply.GetBodySize(), cBrisaleSession::kCompressAbove); // it travelled deflated

    // Nothing grows past the limits.
    EXPECT_FALSE(user->InventoryExpansion());
    EXPECT_FALSE(DB::AddUserDragonHabitat(account, 0, 0, 1));
    EXPECT_EQ(Count("user_dragon_habitat where " + scope), kMaxHabitats);
}

} // namespace
} // namespace Lumra
