#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "framework/SQLite.h"
#include "framework/StdPacket.h"
#include "framework/Text.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/StageRules.h"
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/messages/BattleMessages.h"
#include "server/db/DBAccess.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBHabitats.h"
#include "server/db/DBInventory.h"
#include "server/db/DBMail.h"
#include "server/testkit/EmberFixture.h"
#include "server/user/BattleCommand.h"
#include "server/user/ServerEvent.h"
#include "server/user/ServerEventManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// The first stage of the built content: battle, item box, battle, clear; its
// first clear opens stages (0, 1) and (1, 0).
constexpr std::uint16_t kStepRegion = 0;
constexpr std::uint16_t kStepStage = 0;
const std::vector<std::int32_t> kFirstStageSteps = {1, 2, 1, 4};
// Test stages of region 0, written beside the built ones.
constexpr std::uint16_t kKindsStage = 20;
constexpr std::uint16_t kLotteryStage = 21;

struct Acquired {
    std::uint32_t exp = 0;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::vector<ItemPair> items;
};

class AdventureSteps : public TestKit::cEmberTest {
protected:
    void SetUp() override
    {
        cEmberTest::SetUp();
        std::filesystem::copy(std::filesystem::path(WYRM_GAME_DIR) / "Stages", m_dir.Path() / "Stages");
        // A loaded character is inside its first stage; these tests enter it themselves.
        Exec("update user_adventure_stage_info set is_in_progress = 0, step = -1, last_clear_step = -1, state = 0" +
             Key());
    }

    // A stage of the test's own: the script (tab-separated rows) and its row
    // in the server tables; the character has it open.
    void AddStage(std::uint16_t stage, const std::u16string& script)
    {
        const std::string name = "Stages/test_" + std::to_string(stage) + ".pest";
        std::ofstream out(m_dir.Path() / name, std::ios::binary);
        const std::u16string text = u"\xFEFF" + script;
        for (char16_t c : text) {
            out.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
        }
        out.close();
        // The game keeps its lock on the server copy: it lets go first.
        ASSERT_TRUE(DB::LetGoOfStaticDatabases()) << GetUserDB()->LastError();
        cSQLite server;
        ASSERT_TRUE(server.Open((m_dir.Path() / "DB" / "server.db").string(), cSQL::kReadWrite));
        ASSERT_TRUE(server.Execute("insert into adventure_stage_info (region_id, id, script_name) values (0, " +
                                   std::to_string(stage) + ", '" + name + "')"))
            << server.LastError();
        ASSERT_TRUE(server.Close());
        // The process reads the stage scripts once: read them again with this one.
        cSingleTone<cGameManager>::GetInstance()->m_adventureStages.clear();
        Exec("insert into user_adventure_stage_info (user_id, pc_server_num, pc_char_slot_num, region_id, "
             "adventure_stage_info_id, enable_stage, clear_count, is_in_progress, step, join_a_friend, state, "
             "last_clear_step) values (" +
             std::to_string(account) + ", 0, 0, 0, " + std::to_string(stage) + ", 1, 0, 0, -1, 0, 0, -1)");
    }

    static cStdPacket StepRequest(std::uint32_t region = kStepRegion, std::uint16_t stage = kStepStage)
    {
        return Request(Msg::StartAdventureStageStepReq{region, stage});
    }
    static cStdPacket BoxRequest(std::uint32_t region = kStepRegion, std::uint16_t stage = kStepStage)
    {
        return Request(Msg::OpenAdventureStageItemBoxReq{region, stage});
    }

    void Enter(std::uint16_t stage = kStepStage)
    {
        Msg::SelectAdventureStageReq r;
        r.region_id = kStepRegion;
        r.stage_id = stage;
        r.has_deck = true;
        std::uint8_t result = 0xFF;
        cStdPacket reply = Exchange(Request(r), result);
        std::uint32_t code = 0;
        reply.ReadU32(code);
        ASSERT_EQ(result, kReplySuccess) << "code " << code;
        ASSERT_EQ(StageRow(stage, "step"), "0");
    }

    // One step request answered with success, read whole with the stage's step kinds.
    Msg::StartAdventureStageStepAns Step(const std::vector<std::int32_t>& steps, std::uint16_t stage = kStepStage)
    {
        std::uint8_t result = 0xFF;
        cStdPacket reply = Exchange(StepRequest(kStepRegion, stage), result);
        Msg::StartAdventureStageStepAns ans;
        if (result != kReplySuccess) {
            std::uint32_t code = 0;
            reply.ReadU32(code);
            ADD_FAILURE() << "refused with " << code;
            return ans;
        }
        // The step index comes first; its kind decides what follows.
        cStdPacket peek = reply;
        std::uint8_t kind = 0;
        std::int32_t index = 0;
        peek.ReadU8(kind).ReadU32(index);
        if (kind == Msg::StartAdventureStageStepAns::kEntered && index >= 0 &&
            static_cast<std::size_t>(index) < steps.size()) {
            ans.step_kind = steps[static_cast<std::size_t>(index)];
        }
        EXPECT_TRUE(ans.Read(reply));
        EXPECT_EQ(reply.Remaining(), 0u);
        return ans;
    }

    Msg::OpenAdventureStageItemBoxAns OpenBox(std::uint16_t stage = kStepStage)
    {
        return ExpectSuccess<Msg::OpenAdventureStageItemBoxAns>(BoxRequest(kStepRegion, stage));
    }

    std::string Key() const
    {
        return " where user_id = " + std::to_string(account) + " and pc_server_num = 0 and pc_char_slot_num = 0";
    }
    std::string StageRow(std::uint16_t stage, const char* column)
    {
        return Scalar(std::string("select ") + column + " from user_adventure_stage_info" + Key() +
                      " and region_id = 0 and adventure_stage_info_id = " + std::to_string(stage));
    }
    std::int32_t StoredGold()
    {
        return std::stoi("0" + Scalar("select gold from pc_info where user_id = " + std::to_string(account) +
                                      " and server_num = 0 and char_slot_num = 0"));
    }
    Acquired Acquisitions()
    {
        Acquired a;
        EXPECT_TRUE(DB::GetAdventureStageAcquisitionList(account, 0, 0, a.exp, a.gold, a.cash, a.items));
        return a;
    }
    AssistantInfo StoredAssistant()
    {
        std::vector<AssistantInfo> list;
        EXPECT_TRUE(DB::GetAssistantInfo(account, 0, 0, list, true, 0));
        return list.empty() ? AssistantInfo{} : list.front();
    }
    // The stored inventory and the character's in memory hold the same items.
    void ExpectInventoryStored(const std::vector<InvenSlot>& sent)
    {
        std::vector<InvenSlot> stored;
        ASSERT_TRUE(DB::GetPCItemSlotList(account, 0, 0, stored));
        auto held = [](std::vector<InvenSlot> v) {
            v.erase(std::remove_if(v.begin(), v.end(), [](const InvenSlot& s) { return s.item_id == 0; }), v.end());
            std::sort(v.begin(), v.end(), [](const InvenSlot& a, const InvenSlot& b) {
                return std::tie(a.slot_idx, a.inven_idx) < std::tie(b.slot_idx, b.inven_idx);
            });
            return v;
        };
        EXPECT_EQ(held(sent), held(stored));
        EXPECT_EQ(held(sent), held(user->GetPlayerInfo().inventory));
    }
    // Everything a step may change, for refusals to compare.
    std::string Snapshot(std::uint16_t stage = kStepStage)
    {
        return StageRow(stage, "step||'|'||last_clear_step||'|'||is_in_progress||'|'||clear_count") + "/" +
               Scalar("select exp||'|'||gold||'|'||cash||'|'||item from user_adventure_stage_acquisition_list" +
                      Key()) +
               "/" + std::to_string(Count("user_adventure_stage_pick_up_item_info" + Key())) + "/" +
               std::to_string(StoredGold()) + "/" + std::to_string(user->GetPlayerInfo().gold);
    }

    // A battle of the stage's current step, won or lost as the seed has it.
    Msg::BattleBlock Fight(std::uint32_t seed)
    {
        SeedGameRandom(seed);
        return ExpectSuccess<Msg::BattleBlock>(
            Request(Msg::GetBattleCmdReq{kStepRegion, Msg::kBattleStage, kStepStage}));
    }
};

// What a battle's commands pay: experience, gold and items.
Acquired BattleRewards(const Msg::BattleBlock& block)
{
    Acquired a;
    for (const Msg::BattleCommandFields& c : block.commands) {
        if (c.kind == kBattleCmdExp) {
            a.exp += c.target;
        } else if (c.kind == kBattleCmdGold) {
            a.gold += static_cast<std::int32_t>(c.target);
        } else if (c.kind == kBattleCmdCash) {
            a.cash += static_cast<std::int32_t>(c.target);
        } else if (c.kind == kBattleCmdItem) {
            a.items.push_back({c.actor, c.target}); // item id, count
        }
    }
    return a;
}

// Pairs summed per item id, in the order first seen.
std::vector<ItemCount> Summed(const std::vector<ItemPair>& pairs)
{
    std::vector<ItemCount> out;
    for (const ItemPair& p : pairs) {
        if (p.item_id == 0 || p.count == 0) {
            continue;
        }
        auto same = std::find_if(out.begin(), out.end(), [&](const ItemCount& c) { return c.item_id == p.item_id; });
        if (same != out.end()) {
            same->count = static_cast<std::uint16_t>(same->count + p.count);
        } else {
            out.push_back({p.item_id, static_cast<std::uint16_t>(p.count)});
        }
    }
    return out;
}

// The first stage walked step by step to its clear, then run once more; each
// step leaves the run where the next one starts.
class FirstStageWalk : public AdventureSteps {
protected:
    // Step 0 is a battle: its rewards go to the run, exactly as the reply
    // lists them. The opening battle event makes every battle of a new
    // character one it wins, so the walk does not depend on the deck's
    // strength.
    void FightTheFirstBattle()
    {
        ASSERT_TRUE(user->IsEventBattle());
        goldBefore = StoredGold();
        Enter();
        const Msg::BattleBlock first = Fight(3);
        const Acquired won = BattleRewards(first);
        stored = Acquisitions();
        EXPECT_GT(won.exp, 0u);
        ASSERT_FALSE(won.items.empty()); // this seed drops an item
        EXPECT_EQ(stored.exp, won.exp);
        EXPECT_EQ(stored.gold, won.gold);
        EXPECT_EQ(stored.cash, won.cash);
        EXPECT_EQ(stored.items, won.items);
        EXPECT_EQ(StoredGold(), goldBefore); // paid only at the clear
    }

    // Step 1, the item box: drawn on entry into the run's acquisitions.
    void EnterTheItemBox()
    {
        SeedGameRandom(11);
        auto box = Step(kFirstStageSteps);
        EXPECT_EQ(box.result, Msg::StartAdventureStageStepAns::kEntered);
        EXPECT_EQ(box.step, 1);
        EXPECT_EQ(box.applied, 1);
        afterBox = Acquisitions();
        EXPECT_EQ(afterBox.gold, stored.gold + box.gold);
        std::vector<ItemPair> boxItems(afterBox.items.begin() + static_cast<long>(stored.items.size()),
                                       afterBox.items.end());
        EXPECT_EQ(Summed(boxItems), box.items);
        EXPECT_EQ(StageRow(kStepStage, "step"), "1");
        EXPECT_EQ(StageRow(kStepStage, "last_clear_step"), "1");
    }

    // Opening the box draws once more; a second open is refused.
    void OpenTheBoxOnce()
    {
        SeedGameRandom(4);
        const auto opened = OpenBox();
        afterOpen = Acquisitions();
        ASSERT_EQ(opened.empty, 0); // this seed draws something
        ExpectInventoryStored(opened.inventory);
        EXPECT_EQ(opened.gold, StoredGold());
        // The draw went to the run, not the inventory.
        EXPECT_GT(ItemsCounted(afterOpen), ItemsCounted(afterBox));
        const std::string snapshot = Snapshot();
        ExpectFailure(BoxRequest(), eBRPE_INVALID_VALUE);
        EXPECT_EQ(Snapshot(), snapshot);
    }

    // Step 2, a battle: marked due, not applied until fought.
    void FightTheSecondBattle()
    {
        auto battle = Step(kFirstStageSteps);
        EXPECT_EQ(battle.step, 2);
        EXPECT_EQ(battle.applied, 1);
        EXPECT_EQ(StageRow(kStepStage, "last_clear_step"), "1");
        ExpectFailure(BoxRequest(), eBRPE_INVALID_VALUE); // no box here
        const Acquired second = BattleRewards(Fight(8));
        total = Acquisitions();
        EXPECT_EQ(total.exp, afterOpen.exp + second.exp);
        EXPECT_EQ(total.gold, afterOpen.gold + second.gold);
    }

    // Step 3, the clear step, entered; the next request clears the stage and
    // pays the run with the first clear's bonus.
    void ClearTheStage()
    {
        auto clearStep = Step(kFirstStageSteps);
        EXPECT_EQ(clearStep.step, 3);
        EXPECT_EQ(clearStep.applied, 1);
        EXPECT_EQ(StageRow(kStepStage, "last_clear_step"), "3");

        const AssistantInfo assistantBefore = StoredAssistant();
        SeedGameRandom(1);
        auto cleared = Step(kFirstStageSteps);
        ASSERT_EQ(cleared.result, Msg::StartAdventureStageStepAns::kCleared);
        EXPECT_EQ(cleared.step, 3);
        const Msg::StageClearResult& c = cleared.clear;
        EXPECT_EQ(c.exp, total.exp);
        EXPECT_EQ(c.gold_paid, total.gold + 3000);
        EXPECT_EQ(c.cash_paid, total.cash);
        EXPECT_EQ(c.items_fit, 1);
        EXPECT_EQ(c.items, Summed(total.items));
        EXPECT_EQ(c.gold, StoredGold());
        EXPECT_EQ(StoredGold(), goldBefore + total.gold + 3000);
        EXPECT_EQ(c.gold, user->GetPlayerInfo().gold);
        EXPECT_EQ(c.cash, user->GetUserInfo().cash);
        ExpectInventoryStored(c.inventory);
        // The assistant grew by the run's experience.
        const AssistantInfo grown = StoredAssistant();
        EXPECT_EQ(c.assistant.status, grown.status);
        EXPECT_EQ(c.assistant.status, user->GetAssistantStatus());
        EXPECT_NE(grown.status, assistantBefore.status);
        // One stage of the ordinary regions cleared.
        const double stages = static_cast<double>(Count("adventure_stage_info where region_id < 20000"));
        EXPECT_FLOAT_EQ(c.progress_rate, static_cast<float>(1.0 / stages));
        EXPECT_FLOAT_EQ(user->GetAdventureProgressRate(), c.progress_rate);
        for (const DragonInfo& d : c.dragons) {
            std::vector<DragonInfo> storedDragon;
            ASSERT_TRUE(DB::GetDragonInfo(account, 0, 0, storedDragon, false, d.id));
            ASSERT_EQ(storedDragon.size(), 1u);
            EXPECT_EQ(storedDragon.front().genome, d.genome);
            EXPECT_NE(user->FindDragonInfo(d.id), nullptr);
        }
    }

    // The cleared run is over and the next stages are open.
    void RunIsOver()
    {
        EXPECT_EQ(StageRow(kStepStage, "is_in_progress"), "0");
        EXPECT_EQ(StageRow(kStepStage, "clear_count"), "1");
        EXPECT_EQ(StageRow(kStepStage, "step"), "-1");
        const Acquired emptied = Acquisitions();
        EXPECT_EQ(emptied.exp, 0u);
        EXPECT_EQ(emptied.gold, 0);
        EXPECT_TRUE(emptied.items.empty());
        // The first clear opened the next stages.
        EXPECT_EQ(StageRow(1, "enable_stage"), "1");
        EXPECT_EQ(Count("user_adventure_stage_info" + Key() + " and region_id = 1 and adventure_stage_info_id = 0"), 1);
        // Nothing is under way any more.
        ExpectFailure(StepRequest(), eBRPE_INVALID_VALUE);
    }

    // A second run: the box opens again, and the clear pays no bonus.
    void ClearASecondRun()
    {
        const std::int32_t goldAfterFirst = StoredGold();
        Enter();
        Step(kFirstStageSteps);
        OpenBox();
        Step(kFirstStageSteps);
        Step(kFirstStageSteps);
        const Acquired secondRun = Acquisitions();
        auto again = Step(kFirstStageSteps);
        ASSERT_EQ(again.result, Msg::StartAdventureStageStepAns::kCleared);
        EXPECT_EQ(again.clear.gold_paid, secondRun.gold);
        EXPECT_EQ(StoredGold(), goldAfterFirst + secondRun.gold);
        EXPECT_EQ(StageRow(kStepStage, "clear_count"), "2");
    }

    static std::uint32_t ItemsCounted(const Acquired& a)
    {
        std::uint32_t n = 0;
        for (const ItemPair& p : a.items) {
            n += p.count;
        }
        return n;
    }

    std::int32_t goldBefore = 0;
    Acquired stored;
    Acquired afterBox;
    Acquired afterOpen;
    Acquired total;
};

TEST_F(FirstStageWalk, WholeStageWalkedToItsClearPaysTheFirstClearBonusOnce)
{
    ASSERT_NO_FATAL_FAILURE(FightTheFirstBattle());
    ASSERT_NO_FATAL_FAILURE(EnterTheItemBox());
    ASSERT_NO_FATAL_FAILURE(OpenTheBoxOnce());
    ASSERT_NO_FATAL_FAILURE(FightTheSecondBattle());
    ASSERT_NO_FATAL_FAILURE(ClearTheStage());
    ASSERT_NO_FATAL_FAILURE(RunIsOver());
    ASSERT_NO_FATAL_FAILURE(ClearASecondRun());
}

TEST_F(AdventureSteps, RefusalsChangeNothing)
{
    Exec("insert into user_adventure_stage_info (user_id, pc_server_num, pc_char_slot_num, region_id, "
         "adventure_stage_info_id, enable_stage, clear_count, is_in_progress, step, join_a_friend, state, "
         "last_clear_step) values (" +
         std::to_string(account) + ", 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, -1)");
    struct Row {
        const char* what;
        cStdPacket request;
        std::uint32_t code;
    };
    const auto both = [](std::uint32_t region, std::uint16_t stage, std::uint32_t code, const char* what) {
        return std::vector<Row>{{what, StepRequest(region, stage), code}, {what, BoxRequest(region, stage), code}};
    };
    std::vector<Row> rows;
    for (const auto& part : {both(kStepRegion, kStepStage, eBRPE_INVALID_VALUE, "stage not under way"),
                             both(99, kStepStage, eBRPE_INVALID_VALUE, "unknown region"),
                             both(0x10000, kStepStage, eBRPE_INVALID_VALUE, "region past 16 bits"),
                             both(2, 0, eBRPE_PROCESS_ERROR, "stage not opened"),
                             both(kStepRegion, 1, eBRPE_INVALID_VALUE, "stage not enabled")}) {
        rows.insert(rows.end(), part.begin(), part.end());
    }
    rows.push_back({"short step request", cStdPacket(Msg::StartAdventureStageStepReq::kId), eBRPE_INVALID_VALUE});
    rows.push_back({"short box request", cStdPacket(Msg::OpenAdventureStageItemBoxReq::kId), eBRPE_INVALID_VALUE});
    const std::string snapshot = Snapshot();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ExpectFailure(row.request, row.code);
        EXPECT_EQ(Snapshot(), snapshot);
    }

    Enter();
    const std::string entered = Snapshot();
    // Step 0 is a battle, not a box.
    ExpectFailure(BoxRequest(), eBRPE_INVALID_VALUE);
    // A step past the script is a broken row.
    Exec("update user_adventure_stage_info set step = 9" + Key() +
         " and region_id = 0 and adventure_stage_info_id = 0");
    ExpectFailure(StepRequest(), eBRPE_PROCESS_ERROR);
    ExpectFailure(BoxRequest(), eBRPE_PROCESS_ERROR);
    Exec("update user_adventure_stage_info set step = 0" + Key() +
         " and region_id = 0 and adventure_stage_info_id = 0");
    EXPECT_EQ(Snapshot(), entered);

    // A deck with nobody in it and no borrowed dragon goes nowhere.
    std::vector<DeckSlot> decks = user->GetUserDeckList();
    std::vector<DeckSlot> emptied = decks;
    for (DeckSlot& s : emptied) {
        s.is_empty = 1;
    }
    ASSERT_TRUE(user->cCommonUserData::SetUserDeckList(emptied));
    ExpectFailure(StepRequest(), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Snapshot(), entered);
    ASSERT_TRUE(user->cCommonUserData::SetUserDeckList(decks));

    // A box whose draw does not fit the inventory: nothing drawn is kept.
    Step(kFirstStageSteps);
    PlayerInfo full = user->GetPlayerInfo();
    const PlayerInfo kept = full;
    for (InvenSlot& s : full.inventory) {
        if (s.item_id == 0) {
            s = {110, 0, 1, kUndyedColor, s.slot_idx, s.inven_idx};
        }
    }
    full.inven_space_cnt = static_cast<std::uint16_t>(full.inventory.size());
    user->SetPlayerInfo(full);
    const std::string atBox = Snapshot();
    // The first seed that draws an item of the box (80% and 50%).
    SeedGameRandom(1);
    ExpectFailure(BoxRequest(), eBRPE_INVENTORY_FULL);
    EXPECT_EQ(Snapshot(), atBox);
    user->SetPlayerInfo(kept);
}

// A stage of every other step kind, ending without a clear step.
const std::vector<std::int32_t> kKindsSteps = {0, 6, 7, 8, 8, 5, 3, 2, 9};
const std::u16string kKindsScript = u"Every Kind\t0\t6\t7\t8\t8\t5\t3\t2\t9\r\n"
                                    u"1\t\t5\t150\t9\t20\t19\t\t\t\r\n"
                                    u"0\t\t\t\t\t\t20\t\t\t\r\n"
                                    u"\t\t\t\t\t\t16\t\t\t\r\n";

// Every kind of step in one stage, walked in order; each step leaves the run
// where the next one starts.
class StepKindsWalk : public AdventureSteps {
protected:
    // Stamina: the gain, capped at the maximum.
    void GainStamina()
    {
        AddStage(kKindsStage, kKindsScript);
        Enter(kKindsStage);
        AssistantInfo tired = user->GetAssistantInfo();
        tired.current_stamina = 2;
        user->SetAssistantRecord(tired);
        Exec("update assistant_info set current_stamina = 2, update_stamina_time = datetime('now', 'localtime')" +
             Key());
        auto stamina = Step(kKindsSteps, kKindsStage);
        EXPECT_EQ(stamina.step, 1);
        EXPECT_EQ(stamina.applied, 1);
        EXPECT_EQ(stamina.stamina, 5);
        EXPECT_EQ(StoredAssistant().current_stamina, 7);
        EXPECT_EQ(user->GetAssistantInfo().current_stamina, 7);
    }

    // Gold and experience go to the run; 9 gets no bonus, 20 gets 0 or 1.
    void GainGoldAndExperience()
    {
        auto gold = Step(kKindsSteps, kKindsStage);
        EXPECT_EQ(gold.gold, 150);
        auto nine = Step(kKindsSteps, kKindsStage);
        EXPECT_EQ(nine.exp, 9u);
        auto twenty = Step(kKindsSteps, kKindsStage);
        EXPECT_TRUE(twenty.exp == 20u || twenty.exp == 21u) << twenty.exp;
        run = Acquisitions();
        EXPECT_EQ(run.gold, 150);
        EXPECT_EQ(run.exp, 9u + twenty.exp);
        EXPECT_EQ(StoredGold(), user->GetPlayerInfo().gold); // nothing paid yet
    }

    // Healing with the cure: a fallen deck dragon and the borrowed one rise.
    void HealWithTheCure()
    {
        std::vector<DeckSlot> deck;
        ASSERT_TRUE(user->CheckBattlePetsInDeck(static_cast<std::int16_t>(user->GetPlayerInfo().sel_deck_id), deck));
        ASSERT_FALSE(deck.empty());
        const std::uint32_t fallen = deck.front().pet_id;
        DragonInfo* d = user->FindDragonInfo(fallen);
        ASSERT_NE(d, nullptr);
        d->status.current_hp = 0;
        d->status.current_mp = 0;
        d->is_wait_state = 0;
        d->health = 0x10 | 0x1;
        Exec("update dragon_info set current_hp = 0, current_mp = 0, is_wait_state = 0, health = 17" + Key() +
             " and id = " + std::to_string(fallen));
        Exec("update user_adventure_stage_info set join_a_friend = 1, friend_user_id = 77, friend_pc_server_num = 0, "
             "friend_pc_char_slot_num = 0, friend_dragon_id = 5, friend_current_hp = 0, friend_max_hp = 50, "
             "friend_current_mp = 3, friend_max_mp = 30, friend_striking_power = 4, friend_defensive_power = 5, "
             "friend_agility = 6, frined_deck_index = 2" +
             Key() + " and region_id = 0 and adventure_stage_info_id = " + std::to_string(kKindsStage));
        const DragonStatus before = d->status;
        // A seed whose draw keeps the cure mask (one time in three).
        std::uint32_t seed = 0;
        for (;; ++seed) {
            SeedGameRandom(seed);
            if (GameRandom().Next() % 3 == 0) {
                break;
            }
        }
        SeedGameRandom(seed);
        auto heal = Step(kKindsSteps, kKindsStage);
        EXPECT_EQ(heal.step, 5);
        EXPECT_EQ(heal.heal_hp, 19); // 19 / 10 is 1: no bonus
        EXPECT_TRUE(heal.heal_mp == 20 || heal.heal_mp == 21) << heal.heal_mp;
        EXPECT_EQ(heal.cure_mask, 16u);
        const DragonInfo* risen = user->FindDragonInfo(fallen);
        EXPECT_EQ(risen->is_wait_state, 1);
        EXPECT_EQ(risen->health, 0x1u); // the cure's bits are gone
        EXPECT_EQ(risen->status.current_hp, std::min(1 + 19, before.max_hp));
        EXPECT_EQ(risen->status.current_mp, std::min(heal.heal_mp, before.max_mp));
        EXPECT_EQ(Scalar("select current_hp||'|'||current_mp||'|'||is_wait_state||'|'||health from dragon_info" +
                         Key() + " and id = " + std::to_string(fallen)),
                  std::to_string(risen->status.current_hp) + "|" + std::to_string(risen->status.current_mp) + "|1|1");
        EXPECT_EQ(StageRow(kKindsStage, "friend_current_hp||'|'||friend_current_mp"),
                  "20|" + std::to_string(std::min(3 + heal.heal_mp, 30)));
    }

    // Kind 3 does nothing; an empty box gives nothing; an unknown kind is
    // recorded but refused.
    void NothingThenAnEmptyBoxThenAnUnknownKind()
    {
        auto nothing = Step(kKindsSteps, kKindsStage);
        EXPECT_EQ(nothing.step, 6);
        EXPECT_EQ(nothing.applied, 1);
        auto box = Step(kKindsSteps, kKindsStage);
        EXPECT_EQ(box.step, 7);
        EXPECT_EQ(box.gold, 0);
        EXPECT_TRUE(box.items.empty());
        const auto empty = OpenBox(kKindsStage);
        EXPECT_EQ(empty.empty, 1);
        ExpectFailure(BoxRequest(0, kKindsStage), eBRPE_INVALID_VALUE);
        ExpectFailure(StepRequest(0, kKindsStage), eBRPE_PROCESS_ERROR);
        EXPECT_EQ(StageRow(kKindsStage, "step||'|'||last_clear_step"), "8|8");
    }

    // Past the last step the stage clears: the first clear's bonus, nothing
    // opened and no draw, as the stage has no clear step.
    void ClearWithoutAClearStep()
    {
        const std::int32_t gold0 = StoredGold();
        const std::size_t dragons = user->GetDragonCount();
        const long long openStages = Count("user_adventure_stage_info" + Key());
        auto cleared = Step(kKindsSteps, kKindsStage);
        ASSERT_EQ(cleared.result, Msg::StartAdventureStageStepAns::kCleared);
        EXPECT_EQ(cleared.step, 8);
        EXPECT_EQ(cleared.clear.exp, run.exp);
        EXPECT_EQ(cleared.clear.gold_paid, 150 + 3000);
        EXPECT_EQ(StoredGold(), gold0 + 3150);
        EXPECT_TRUE(cleared.clear.dragons.empty());
        EXPECT_EQ(user->GetDragonCount(), dragons);
        EXPECT_EQ(Count("user_adventure_stage_info" + Key()), openStages);
        EXPECT_EQ(StageRow(kKindsStage, "clear_count||'|'||is_in_progress||'|'||join_a_friend"), "1|0|0");
    }

    Acquired run;
};

TEST_F(StepKindsWalk, EveryStepKindAppliesItsEffect)
{
    ASSERT_NO_FATAL_FAILURE(GainStamina());
    ASSERT_NO_FATAL_FAILURE(GainGoldAndExperience());
    ASSERT_NO_FATAL_FAILURE(HealWithTheCure());
    ASSERT_NO_FATAL_FAILURE(NothingThenAnEmptyBoxThenAnUnknownKind());
    ASSERT_NO_FATAL_FAILURE(ClearWithoutAClearStep());
}

TEST_F(AdventureSteps, ItemsThatDoNotFitArriveAsOneMailToTheCharacter)
{
    Enter();
    // Fill every free position with full stacks of another item.
    const std::uint32_t filler = 110;
    const std::uint16_t stack = user->GetItemStackSize(filler);
    const std::uint16_t used = static_cast<std::uint16_t>(
        std::count_if(user->GetPlayerInfo().inventory.begin(), user->GetPlayerInfo().inventory.end(),
                      [](const InvenSlot& s) { return s.item_id != 0; }));
    const std::uint16_t free = static_cast<std::uint16_t>(user->GetPlayerInfo().inven_space_cnt - used);
    ASSERT_TRUE(user->PushItem(InvenSlot{filler, 0, static_cast<std::uint16_t>(free * stack), kUndyedColor, 0, 0}));
    ASSERT_FALSE(user->CheckInventorySpace(102, 1));
    Exec("update user_adventure_stage_acquisition_list set gold = 10, item = ',102,3,102,2'" + Key());
    Exec("update user_adventure_stage_info set step = 3, last_clear_step = 3" + Key() +
         " and region_id = 0 and adventure_stage_info_id = 0");
    const long long mails = Count("mailbox");
    const auto inventory = user->GetPlayerInfo().inventory;
    auto cleared = Step(kFirstStageSteps);
    ASSERT_EQ(cleared.result, Msg::StartAdventureStageStepAns::kCleared);
    EXPECT_EQ(cleared.clear.items_fit, 0);
    EXPECT_EQ(cleared.clear.items, (std::vector<ItemCount>{{102, 5}}));
    EXPECT_EQ(cleared.clear.inventory, inventory);
    ExpectInventoryStored(cleared.clear.inventory);
    EXPECT_EQ(Count("mailbox"), mails + 1);
    const std::string self = std::to_string(account);
    EXPECT_EQ(Count("mailbox where from_user_id = " + self + " and to_user_id = " + self +
                    " and from_pc_char_slot_num = 0 and to_pc_char_slot_num = 0"),
              1);
    std::uint32_t unread = 0;
    ASSERT_TRUE(DB::GetMailCount(0, account, 0, unread, false));
    EXPECT_EQ(cleared.clear.mail_count, unread);
    EXPECT_EQ(user->GetMailCount(), unread);
}

// The first flight waits at its check for the first stage's clear. A clear
// whose commit fails leaves the flight where it waits, in memory as in the
// save; the clear that stands wakes it.
TEST_F(AdventureSteps, AClearWhoseCommitFailsWakesNoEvent)
{
    cServerEventManager* events = session->GetEventManager();
    ASSERT_NE(events, nullptr);
    cServerEvent* flight = events->FindEvent(9);
    ASSERT_NE(flight, nullptr);
    // Stopped at its check (row 8) of the stage condition (row 7).
    flight->SetEventPC(8);
    flight->SetConditionPC(7);
    flight->SetRunning(false);
    Exec("update user_adventure_stage_info set clear_count = 0" + Key() +
         " and region_id = 0 and adventure_stage_info_id = 0");
    Enter();
    Exec("update user_adventure_stage_info set step = 3, last_clear_step = 3" + Key() +
         " and region_id = 0 and adventure_stage_info_id = 0");
    const std::string storedValue = "select value_param from user_current_event" + Key() + " and event_id = 9";
    const std::string valueBefore = Scalar(storedValue);

    // A deferred key checked only at COMMIT makes the COMMIT itself fail.
    Exec("pragma foreign_keys = on;");
    Exec("create table guard_parent(id integer primary key);");
    Exec("create table guard_child(ref integer references guard_parent(id) deferrable initially deferred);");
    Exec("create trigger refuse after update on user_current_event begin insert into guard_child values(1); end;");
    EXPECT_EQ(Refusal(StepRequest()), static_cast<std::uint32_t>(eBRPE_PROCESS_ERROR));
    Exec("drop trigger refuse;");
    Exec("drop table guard_child;");
    Exec("drop table guard_parent;");
    Exec("pragma foreign_keys = off;");
    EXPECT_EQ(StageRow(kStepStage, "clear_count"), "0");
    EXPECT_EQ(Scalar(storedValue), valueBefore);
    EXPECT_FALSE(flight->IsRunning()) << "woken for a clear the save does not hold";
    EXPECT_FALSE(flight->HasAutoUpdateRequest());
    EXPECT_EQ(std::to_string(flight->GetValueParam()), valueBefore);
    EXPECT_EQ(flight->GetEventPC(), 7u);

    auto cleared = Step(kFirstStageSteps);
    ASSERT_EQ(cleared.result, Msg::StartAdventureStageStepAns::kCleared);
    EXPECT_EQ(StageRow(kStepStage, "clear_count"), "1");
    EXPECT_EQ(flight->GetValueParam(), 1u);
    EXPECT_TRUE(flight->IsRunning()) << "the clear that stands wakes the flight";
    EXPECT_TRUE(flight->HasAutoUpdateRequest());
}

TEST_F(AdventureSteps, ClearDrawAlwaysGivesADragonWhileThereIsRoom)
{
    // Weights of 100 or more leave no room for "nothing".
    AddStage(kLotteryStage, u"Lucky Den\t0\t4\r\n1\t\t\r\n0\t\t1,100\r\n");
    Enter(kLotteryStage);
    Step({0, 4}, kLotteryStage);
    SeedGameRandom(2);
    auto cleared = Step({0, 4}, kLotteryStage);
    ASSERT_EQ(cleared.result, Msg::StartAdventureStageStepAns::kCleared);
    ASSERT_EQ(cleared.clear.dragons.size(), 1u);
    const DragonInfo& sent = cleared.clear.dragons.front();
    std::vector<DragonInfo> stored;
    ASSERT_TRUE(DB::GetDragonInfo(account, 0, 0, stored, false, sent.id));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().type, sent.type);
    EXPECT_EQ(stored.front().genome, sent.genome);
    EXPECT_EQ(stored.front().user_habitat_id, sent.user_habitat_id);
    EXPECT_EQ(stored.front().habitat_idx, sent.habitat_idx);
    ASSERT_NE(user->FindDragonInfo(sent.id), nullptr);

    // With every habitat full the dragon is not given, and the clear stands.
    Enter(kLotteryStage);
    Step({0, 4}, kLotteryStage);
    const std::vector<DragonHabitat> habitats = user->GetDragonHabitatList();
    ASSERT_TRUE(user->cCommonUserData::SetDragonHabitatList({}));
    const long long dragons = Count("dragon_info" + Key());
    auto again = Step({0, 4}, kLotteryStage);
    ASSERT_EQ(again.result, Msg::StartAdventureStageStepAns::kCleared);
    EXPECT_TRUE(again.clear.dragons.empty());
    EXPECT_EQ(Count("dragon_info" + Key()), dragons);
    EXPECT_EQ(StageRow(kLotteryStage, "clear_count"), "2");
    ASSERT_TRUE(user->cCommonUserData::SetDragonHabitatList(habitats));
}

} // namespace
} // namespace Lumra
