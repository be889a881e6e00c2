// Eggs, habitats, the cash and gold shops and the lottery machine, end to end
// on a loaded character.
#include "framework/testkit/ScriptedRandom.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "server/db/DBAccess.h"
#include "server/db/DBDragons.h"
#include "server/db/DBHabitats.h"
#include "server/session/tests/LooksRequestsFixture.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace Lumra {
namespace {

using TestKit::cScopedGameRandom;
using TestKit::cScriptedRandom;

// Tests here compare up to three views of the same state: the answer's body, the character the
// session holds, and the rows in the database. The helpers supply the stored habitats, put
// balances at exact values and change the static tables.
class MoneyShopRequests : public TestKit::cShopRequestsTest {
protected:
    // Reads the rows straight from the database, past the character held in memory. It uses EXPECT
    // because ASSERT cannot return from a function with a result; after a failed read the caller
    // still gets the vector, and the test is marked as failed.
    std::vector<DragonHabitat> StoredHabitats()
    {
        std::vector<DragonHabitat> stored;
        EXPECT_TRUE(DB::GetUserDragonHabitatList(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), stored));
        return stored;
    }

    // Habitat entries without the seconds since mating, which move with the clock.
    static std::vector<DragonHabitat> Shapes(std::vector<DragonHabitat> list)
    {
        // The list came in by value, so zeroing the field leaves the caller's habitats as they
        // were.
        for (DragonHabitat& h : list) {
            h.mating_elapsed = 0;
        }
        return list;
    }

    // Moves each balance by its difference to the held one, through the character's own save and
    // spend calls: from 500 gold to a target of 120 it spends 380. An equal balance takes the
    // spend branch with 0, which must succeed too. A token of -1 leaves the tokens alone.
    void SetMoney(std::int32_t gold, std::int32_t cash, std::int32_t token = -1)
    {
        const std::int32_t g = user->GetPlayerInfo().gold;
        ASSERT_TRUE(g < gold ? user->SaveGold(gold - g) : user->SpentGold(g - gold));
        const std::int32_t c = user->GetUserInfo().cash;
        ASSERT_TRUE(c < cash ? user->SaveCash(cash - c) : user->SpentCash(c - cash));
        if (token >= 0) {
            const std::int32_t t = user->GetPlayerInfo().token;
            ASSERT_TRUE(t < token ? user->SaveToken(token - t) : user->SpentToken(t - token));
        }
    }

    // The copies of the static databases gain rows; the tables are read again.
    // The game keeps its locks on them: it lets go first.
    void AddStaticRows(const char* sql)
    {
        ASSERT_TRUE(DB::LetGoOfStaticDatabases()) << GetUserDB()->LastError();
        // The same SQL runs on both files. sqlite3_exec stops at the first failing statement, so
        // where a file lacks the table named first, nothing of the batch is applied to it.
        for (const char* name : {"brisale.db", "server.db"}) {
            sqlite3* db = nullptr;
            const std::string path = (m_dir.Path() / "DB" / name).string();
            // Without the create flag a wrong path fails here, instead of leaving a new empty
            // database behind.
            ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            char* error = nullptr;
            const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
            // The text is copied before sqlite3_free releases the buffer; on success the pointer
            // stays null and the message is empty.
            const std::string message = error ? error : "";
            sqlite3_free(error);
            // Closed before the result is judged, because FAIL returns at once and would leave the
            // connection open.
            sqlite3_close(db);
            // Not every table is in both files.
            if (rc != SQLITE_OK && message.find("no such table") == std::string::npos) {
                FAIL() << message;
            }
        }
        // Init reads the tables anew, so tests look up their rows and prices only after this call.
        ASSERT_TRUE(Game().Init());
    }
};

// The lottery tests fix the machines' prices they work with: a hairstyle
// for gold, a costume for cash, a costume for tokens.
constexpr const char* kLotteryPrices = "delete from lottery_machine_info; insert into lottery_machine_info values "
                                       "(1, 1000, 0, 0), (2, 0, 30, 0), (3, 0, 0, 5);";

TEST_F(MoneyShopRequests, BuyingHabitatsUpToTheBound)
{
    HabitatInfo grotto;
    ASSERT_TRUE(Game().GetDragonHabitat(2, grotto));
    ASSERT_GT(grotto.gold, 0);
    // Exactly the price is held: the purchase must accept an equal balance, and the 0 gold left
    // shows that the whole price was taken.
    SetMoney(grotto.gold, 0);
    const auto ans = ExpectSuccess<Msg::BuyHabitatAns>(Request(Msg::BuyHabitatReq{2}));
    EXPECT_EQ(ans.gold, 0);
    EXPECT_EQ(ans.cash, 0);
    EXPECT_EQ(Shapes(ans.habitats), Shapes(StoredHabitats()));
    EXPECT_EQ(Shapes(ans.habitats), Shapes(user->GetDragonHabitatList()));
    ASSERT_FALSE(ans.habitats.empty());
    const DragonHabitat& added = ans.habitats.back();
    EXPECT_EQ(added.habitat_id, 2u);
    // A new habitat starts with twice the slot_size of its kind: a kind with 4 must give an entry
    // with 8.
    EXPECT_EQ(added.slot_size, grotto.slot_size * 2);
    std::uint32_t highest = 0;
    // Looks at all entries but the new one at the end. The new id must be one above the highest of
    // them, so ids 0 and 3 lead to 4 and the gap is not filled; the very first habitat gets 0.
    // Writing i + 1 on the left avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < ans.habitats.size(); ++i) {
        highest = std::max(highest, ans.habitats[i].id);
    }
    EXPECT_EQ(added.id, ans.habitats.size() == 1 ? 0u : highest + 1);
    ExpectStoredAsHeld();

    // The free kind until the bound; then no room.
    HabitatInfo nest;
    ASSERT_TRUE(Game().GetDragonHabitat(1, nest));
    ASSERT_EQ(nest.gold, 0);
    ASSERT_EQ(nest.cash, 0);
    // No gold or cash is left by now, so this loop depends on the two zero prices asserted above.
    while (user->GetDragonHabitatList().size() < kMaxHabitats) {
        ExpectSuccess<Msg::BuyHabitatAns>(Request(Msg::BuyHabitatReq{1}));
    }
    // The same free request has just succeeded, so only the lack of room can cause this refusal.
    ExpectFailure(Request(Msg::BuyHabitatReq{1}), eBRPE_HABITAT_FULL);
    EXPECT_EQ(StoredHabitats().size(), kMaxHabitats);
}

TEST_F(MoneyShopRequests, HabitatRefusalsChangeNothing)
{
    HabitatInfo grotto;
    HabitatInfo roost;
    ASSERT_TRUE(Game().GetDragonHabitat(2, grotto));
    ASSERT_TRUE(Game().GetDragonHabitat(4, roost));
    ASSERT_GT(roost.cash, 0);
    struct Case {
        const char* name;
        std::uint32_t kind;
        std::int32_t gold;
        std::int32_t cash;
        std::uint32_t code;
    };
    // Each short balance is one unit under the price while the other currency is plentiful, so the
    // expected code can only come from the currency named. The unknown kinds get ample money for
    // the same reason.
    const Case cases[] = {
        {"gold short", 2, grotto.gold - 1, 100000, eBRPE_NOT_ENOUGH_GOLD},
        {"cash short", 4, 100000, roost.cash - 1, eBRPE_NOT_ENOUGH_CASH},
        {"unknown kind", 99, 100000, 100000, eBRPE_PROCESS_ERROR},
        {"kind missing from the body", 0, 100000, 100000, eBRPE_PROCESS_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMoney(c.gold, c.cash);
        const std::vector<DragonHabitat> before = user->GetDragonHabitatList();
        ExpectFailure(Request(Msg::BuyHabitatReq{c.kind}), c.code);
        EXPECT_EQ(user->GetDragonHabitatList(), before);
        // The held list was compared in full above; the stored one goes through Shapes because its
        // mating seconds depend on when it is read.
        EXPECT_EQ(Shapes(StoredHabitats()), Shapes(before));
        EXPECT_EQ(user->GetPlayerInfo().gold, c.gold);
        ExpectStoredAsHeld();
    }
}

TEST_F(MoneyShopRequests, EnlargingAHabitatUpToItsMaximum)
{
    ASSERT_FALSE(user->GetDragonHabitatList().empty());
    const DragonHabitat first = user->GetDragonHabitatList().front();
    HabitatInfo kind;
    ASSERT_TRUE(Game().GetDragonHabitat(first.habitat_id, kind));
    ASSERT_GT(kind.addition_space_unit, 0u);
    ASSERT_LE(first.slot_size, kind.max_size);
    // Whole enlargements that still fit: from 4 to a maximum of 10 by units of 2 there are 3. The
    // assertions above rule out a division by zero and an unsigned subtraction that wraps.
    const std::uint32_t steps = (kind.max_size - first.slot_size) / kind.addition_space_unit;
    // Pays for one step more than fits, so the last refusal is about size and not about money.
    SetMoney(kind.addition_gold * static_cast<std::int32_t>(steps + 1), kind.addition_cash * (steps + 1));

    ExpectFailure(Request(Msg::DragonHabitatAdditionReq{first.id + 100}), eBRPE_INVALID_VALUE);
    for (std::uint32_t step = 1; step <= steps; ++step) {
        const std::int32_t gold = user->GetPlayerInfo().gold;
        const auto ans = ExpectSuccess<Msg::DragonHabitatAdditionAns>(Request(Msg::DragonHabitatAdditionReq{first.id}));
        EXPECT_EQ(ans.habitat.id, first.id);
        EXPECT_EQ(ans.habitat.habitat_id, first.habitat_id);
        EXPECT_EQ(ans.habitat.slot_size, first.slot_size + step * kind.addition_space_unit);
        // A negative addition_gold counts as no charge, and the expected balance then stays what
        // it was before the step.
        EXPECT_EQ(ans.gold, gold - std::max(kind.addition_gold, 0));
        EXPECT_EQ(ans.cash, user->GetUserInfo().cash);
        EXPECT_EQ(Shapes(StoredHabitats()), Shapes(user->GetDragonHabitatList()));
        ExpectStoredAsHeld();
    }
    // After the loop less than one unit is left below the maximum, so a further step would pass
    // it.
    ExpectFailure(Request(Msg::DragonHabitatAdditionReq{first.id}), eBRPE_HABITAT_FULL);
    EXPECT_EQ(Shapes(StoredHabitats()), Shapes(user->GetDragonHabitatList()));
}

TEST_F(MoneyShopRequests, EnlargingRefusesShortMoney)
{
    HabitatInfo nest;
    HabitatInfo roost;
    ASSERT_TRUE(Game().GetDragonHabitat(1, nest));
    ASSERT_TRUE(Game().GetDragonHabitat(4, roost));
    SetMoney(100000, 100000);
    const auto bought = ExpectSuccess<Msg::BuyHabitatAns>(Request(Msg::BuyHabitatReq{4}));
    // The purchase appends its habitat, so the last entry is the one just bought.
    const std::uint32_t roostId = bought.habitats.back().id;
    const std::uint32_t nestId = user->GetDragonHabitatList().front().id;
    // The nest's price is used for the first habitat below, so that habitat must really be of kind
    // 1.
    ASSERT_EQ(user->GetDragonHabitatList().front().habitat_id, 1u);

    // The two habitats are enlarged for different currencies: the nest for gold, the roost for
    // cash. Each is tried one unit short while the other currency is ample.
    SetMoney(nest.addition_gold - 1, 100000);
    ExpectFailure(Request(Msg::DragonHabitatAdditionReq{nestId}), eBRPE_NOT_ENOUGH_GOLD);
    SetMoney(100000, roost.addition_cash - 1);
    ExpectFailure(Request(Msg::DragonHabitatAdditionReq{roostId}), eBRPE_NOT_ENOUGH_CASH);
    EXPECT_EQ(Shapes(StoredHabitats()), Shapes(user->GetDragonHabitatList()));
    ExpectStoredAsHeld();
}

TEST_F(MoneyShopRequests, CashShopReportsTheBalanceAndGoldShopSellsForCash)
{
    SetMoney(500, 120);
    // The request credits nothing: the answer repeats the 120 cash already held.
    auto cash = ExpectSuccess<Msg::CashPurchaseAns>(Request(Msg::CashPurchaseReq{1}));
    EXPECT_EQ(cash.cash, 120);
    ExpectFailure(Request(Msg::CashPurchaseReq{99}), eBRPE_INVALID_VALUE);
    ExpectStoredAsHeld();

    GoldShopInfo row;
    ASSERT_TRUE(Game().GetGoldShopItem(1, row));
    // The cash price is money times 100, rounded to the nearest whole number. Truncating could
    // lose a unit: 0.29 held as a float gives about 28.9999992, which must become 29 and not 28.
    const auto price = static_cast<std::int32_t>(std::llround(static_cast<double>(row.money) * 100.0));
    ASSERT_GT(price, 0);
    SetMoney(500, price - 1);
    ExpectFailure(Request(Msg::CashExchangeReq{1}), eBRPE_NOT_ENOUGH_CASH);
    EXPECT_EQ(user->GetPlayerInfo().gold, 500);
    ExpectFailure(Request(Msg::CashExchangeReq{99}), eBRPE_INVALID_VALUE);
    ExpectStoredAsHeld();

    // Seven more than the price, so the remaining cash shows the exact amount taken, while the
    // row's gold is added to the 500 held.
    SetMoney(500, price + 7);
    const auto gold = ExpectSuccess<Msg::CashExchangeAns>(Request(Msg::CashExchangeReq{1}));
    EXPECT_EQ(gold.gold, 500 + row.gold);
    EXPECT_EQ(gold.cash, 7);
    ExpectStoredAsHeld();
}

TEST_F(MoneyShopRequests, EggAdoptionHasNoEggsOnSale)
{
    // The character's egg sale list is never filled: every type is refused
    // before anything is paid.
    SetMoney(100000, 100000);
    ASSERT_FALSE(Game().Pets().empty());
    const std::uint16_t type = Game().Pets().front()->type;
    // An existing type and 0xFFFF get the same code, and the ample balances rule out a refusal for
    // money.
    ExpectFailure(Request(Msg::AdoptionEggReq{type}), eBRPE_PROCESS_ERROR);
    ExpectFailure(Request(Msg::AdoptionEggReq{0xFFFF}), eBRPE_PROCESS_ERROR);
    ExpectStoredAsHeld();
}

TEST_F(MoneyShopRequests, HairLottery)
{
    AddStaticRows(kLotteryPrices);
    // A copy taken before any draw: it serves to choose the candidates and to show that the
    // refused draw left the assistant unchanged.
    const AssistantInfo assistant = user->GetAssistantInfo();
    LotteryMachineInfo machine;
    ASSERT_TRUE(Game().GetLotteryMachineInfo(1, machine));
    ASSERT_GT(machine.gold, 0);
    std::vector<std::uint16_t> offered;
    for (const LotteryHairInfo& row : Game().LotteryHair()) {
        // Rebuilds the candidate list in table order: rows of machine 1 for this char_id, without
        // the hair already worn, within the assistant's level and with a probability that is not
        // negative. The order matters, since the scripted draw must yield the first entry.
        if (row.lottery_type == 1 && row.char_id == assistant.char_id && row.hair_id != assistant.hair_id &&
            row.level <= assistant.status.level && row.probability >= 0) {
            offered.push_back(row.hair_id);
        }
    }
    ASSERT_FALSE(offered.empty());

    SetMoney(machine.gold - 1, 0, 0);
    ExpectFailure(Request(Msg::DrawALotteryReq{1}), eBRPE_NOT_ENOUGH_GOLD);
    EXPECT_EQ(user->GetAssistantInfo(), assistant);

    SetMoney(machine.gold + 5, 0, 0);
    cScriptedRandom rng{0, 0}; // the first candidate, accepted
    // Locals are destroyed in reverse order, so scoped must be declared after rng, the generator
    // it is built from.
    cScopedGameRandom scoped(rng);
    Msg::DrawALotteryAns ans;
    ans.mode = 1; // the answer's layout follows the machine
    ASSERT_TRUE(Answer(Request(Msg::DrawALotteryReq{1}), ans));
    EXPECT_EQ(ans.hair_id, offered.front());
    EXPECT_EQ(ans.gold, 5);
    EXPECT_EQ(ans.cash, 0);
    EXPECT_EQ(ans.token, 0);
    EXPECT_EQ(user->GetAssistantInfo().hair_id, ans.hair_id);
    // Scalar hands back text, so the expected id is turned into a string for the comparison.
    EXPECT_EQ(Scalar("select hair_id from assistant_info where user_id = " + std::to_string(user->GetUserId())),
              std::to_string(ans.hair_id));
    ExpectStoredAsHeld();
}

TEST_F(MoneyShopRequests, CostumeLotteryAndItsRefusals)
{
    AddStaticRows(kLotteryPrices);
    LotteryMachineInfo cashDraw;
    LotteryMachineInfo tokenDraw;
    ASSERT_TRUE(Game().GetLotteryMachineInfo(2, cashDraw));
    ASSERT_TRUE(Game().GetLotteryMachineInfo(3, tokenDraw));
    ASSERT_GT(cashDraw.cash, 0);
    ASSERT_GT(tokenDraw.token, 0);
    struct Case {
        const char* name;
        std::uint32_t mode;
        std::int32_t gold, cash, token;
        std::uint32_t code;
    };
    // With the fixed prices of 30 cash and 5 tokens, the short cases hold 29 and 4. Modes 0 and 99
    // have money for everything and must still fail.
    const Case cases[] = {
        {"cash short", 2, 100000, cashDraw.cash - 1, 100, eBRPE_NOT_ENOUGH_CASH},
        {"token short", 3, 100000, 100000, tokenDraw.token - 1, eBRPE_NOT_ENOUGH_TOKEN},
        {"no machine", 0, 100000, 100000, 100, eBRPE_PROCESS_ERROR},
        {"machine without prize kind", 99, 100000, 100000, 100, eBRPE_PROCESS_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMoney(c.gold, c.cash, c.token);
        // A copy of the whole player record, so an item or a balance changed by a refused draw
        // would show up.
        const PlayerInfo before = user->GetPlayerInfo();
        ExpectFailure(Request(Msg::DrawALotteryReq{c.mode}), c.code);
        EXPECT_EQ(user->GetPlayerInfo(), before);
        ExpectStoredAsHeld();
    }

    // The first candidate of the cash machine, accepted at once.
    const LotteryCostumeInfo* first = nullptr;
    for (const LotteryCostumeInfo& row : Game().LotteryCostumes()) {
        // The costume candidates depend on machine, level and probability only; unlike the hair
        // draw, nothing is left out for the character or for what is already owned.
        if (row.lottery_type == 2 && row.level <= user->GetAssistantStatus().level && row.probability >= 0) {
            first = &row;
            break;
        }
    }
    ASSERT_NE(first, nullptr);
    // At a price of 30 this gives 33 cash, of which 3 must remain. The odd 10 gold and 4 tokens
    // show that the draw touches no other currency.
    SetMoney(10, cashDraw.cash + 3, 4);
    cScriptedRandom rng{0, 0};
    cScopedGameRandom scoped(rng);
    Msg::DrawALotteryAns ans;
    ans.mode = 2; // the answer's layout follows the machine
    ASSERT_TRUE(Answer(Request(Msg::DrawALotteryReq{2}), ans));
    EXPECT_EQ(ans.costume,
              (LotteryCostumePrize{first->item_id, first->current_lev, first->count, first->dyeing_color}));
    EXPECT_EQ(ans.gold, 10);
    EXPECT_EQ(ans.cash, 3);
    EXPECT_EQ(ans.token, 4);
    EXPECT_EQ(ans.inventory, user->GetPlayerInfo().inventory);
    // Finds the first slot with the prize's item_id, so the colour and level checks below rely on
    // no earlier slot holding the same item.
    const auto won = std::find_if(ans.inventory.begin(), ans.inventory.end(),
                                  [&](const InvenSlot& s) { return s.item_id == first->item_id; });
    ASSERT_NE(won, ans.inventory.end());
    EXPECT_EQ(won->dyeing_color, first->dyeing_color);
    EXPECT_EQ(won->current_lev, first->current_lev);
    ExpectStoredAsHeld();
}

TEST_F(MoneyShopRequests, CostumeLotteryNeedsAFreePosition)
{
    AddStaticRows(kLotteryPrices);
    const PlayerInfo& player = user->GetPlayerInfo();
    // Free positions are the inventory's size less those in use. More than one is required below
    // so that the filler item has a count of at least 1: with 20 free, 19 are filled.
    const auto freePositions = static_cast<std::uint16_t>(player.inven_space_cnt - user->CheckInventorySpaceCount());
    ASSERT_GT(freePositions, 1);
    // Costumes take a position each: leave exactly one free, then none.
    ASSERT_TRUE(user->PushItem(InvenSlot{14, 0, static_cast<std::uint16_t>(freePositions - 1), 0xFFFFFFFF, 0, 0}));
    // 1000 cash pays for many draws at 30, so the second refusal can only be about room.
    SetMoney(0, 1000, 0);
    cScriptedRandom rng({}, 0);
    cScopedGameRandom scoped(rng);
    std::uint8_t result = 0xFF;
    // Which costume comes out does not matter here, so only the result byte is read; the prize
    // takes the last free position.
    Exchange(Request(Msg::DrawALotteryReq{2}), result);
    EXPECT_EQ(result, kReplySuccess);
    ExpectFailure(Request(Msg::DrawALotteryReq{2}), eBRPE_INVENTORY_FULL);
    ExpectStoredAsHeld();
}

TEST_F(MoneyShopRequests, EggLotteryHatchesTheReferenceGenome)
{
    // This call has to come first: its SQL empties the whole machine table, and would delete the
    // egg machine added next.
    AddStaticRows(kLotteryPrices);
    // The built tables have no egg machine; the copies get one.
    AddStaticRows("insert into lottery_machine_info values(4, 100, 0, 0);");
    const LotteryEggInfo* first = nullptr;
    for (const LotteryEggInfo& row : Game().LotteryEggs()) {
        if (row.lottery_type == 4 && row.level <= user->GetAssistantStatus().level && row.probability >= 0) {
            first = &row;
            break;
        }
    }
    if (first == nullptr) {
        // Used when no row suits the assistant. The tables are read again by this call, so the row
        // is looked up afresh afterwards.
        AddStaticRows("insert into lottery_egg_list values(1, 0, 99, 4);");
        for (const LotteryEggInfo& row : Game().LotteryEggs()) {
            if (row.lottery_type == 4) {
                first = &row;
            }
        }
    }
    ASSERT_NE(first, nullptr);
    ReferencePetInfo reference;
    ASSERT_TRUE(DB::GetReferencePetInfo(first->ref_pet_id, reference));

    std::vector<HabitatSlot> free;
    // Taken before the draw, because the egg must land in the first slot that was free at that
    // moment.
    ASSERT_TRUE(user->GetDragonHabitatEmptyListAll(free));
    ASSERT_FALSE(free.empty());
    // The egg machine costs 100 gold, so 50 must be left.
    SetMoney(150, 0, 0);
    cScriptedRandom rng{0, 0};
    cScopedGameRandom scoped(rng);
    Msg::DrawALotteryAns ans;
    ans.mode = 4; // the answer's layout follows the machine
    ASSERT_TRUE(Answer(Request(Msg::DrawALotteryReq{4}), ans));
    EXPECT_EQ(ans.gold, 50);
    EXPECT_EQ(ans.dragon.type, reference.type);
    EXPECT_EQ(ans.dragon.genome, reference.genome);
    EXPECT_EQ(ans.dragon.user_habitat_id, free.front().habitat_id);
    EXPECT_EQ(ans.dragon.habitat_idx, static_cast<std::int16_t>(free.front().slot_idx));
    // The new dragon must be found in both places: held by the character with the reference
    // genome, and as exactly one row in the database.
    DragonInfo held;
    ASSERT_TRUE(user->GetDragonInfo(ans.dragon.id, held));
    EXPECT_EQ(held.genome, reference.genome);
    EXPECT_EQ(Count("dragon_info where id = " + std::to_string(ans.dragon.id)), 1);
    ExpectStoredAsHeld();
}

} // namespace
} // namespace Lumra
