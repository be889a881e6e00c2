/*
 * Tests four character services by request: parting with a dragon, refilling stamina, renaming a
 * dragon and adding inventory pages. The tests bring gold, clocks or sizes to a border value, send
 * the request, and then compare the answer with the character in memory and with the database.
 * Where stored values are changed directly with Exec, matching values are set in memory through
 * user, so that both sides start out equal.
 */
#include "framework/GameDatabases.h"
#include "framework/SQLite.h"
#include "framework/StdPacket.h"
#include "framework/Text.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ServiceMessages.h"
#include "server/db/DBDragons.h"
#include "server/testkit/RequestTestKit.h"
#include "server/user/BrisaleUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumra {
namespace {

class ServiceRequests : public TestKit::cRequestTest {
protected:
    ServiceRequests() : cRequestTest(u"Ember", 0) {}

    std::string Key() const
    {
        // Picks this character's rows in tables with pc_server_num and pc_char_slot_num. The
        // leading space lets it follow "where" or "and" directly. pc_info names these columns
        // differently, so its queries spell out their own condition.
        return " user_id = " + std::to_string(account) + " and pc_server_num = 0 and pc_char_slot_num = 0";
    }

    // A second dragon of the character, stored and in memory.
    std::uint32_t AddDragon()
    {
        ReferencePetInfo egg;
        EXPECT_TRUE(DB::GetReferencePetInfo(1, egg));
        DragonInfo dragon;
        dragon.type = egg.type;
        dragon.genome = egg.genome;
        dragon.habitat_idx = 3;
        EXPECT_TRUE(DB::CreateDragon(account, 0, 0, dragon));
        EXPECT_TRUE(user->AddDragonInfo(dragon));
        // The id is not set in this method, so the caller gets the one filled in by the calls
        // above.
        return dragon.id;
    }

    void SetGold(std::int32_t value)
    {
        const std::int32_t gold = user->GetPlayerInfo().gold;
        // Goes through the normal gold calls with the difference, so memory and database move
        // together and no amount is negative: from 500 to 9999 it saves 9499.
        ASSERT_TRUE(value >= gold ? user->SaveGold(value - gold) : user->SpentGold(gold - value));
    }

    std::int32_t StoredGold()
    {
        return std::stoi(Scalar("select gold from pc_info where user_id = " + std::to_string(account) +
                                " and server_num = 0 and char_slot_num = 0"));
    }
};

TEST_F(ServiceRequests, FarewellPaysAFifthOfTheMatingPriceAndRemovesTheDragonEverywhere)
{
    // The starting dragon is id 0 and leads deck 0; it can go once another is left.
    ASSERT_EQ(user->GetDragonCount(), 1u);
    ASSERT_TRUE(user->CheckDragonID(0));
    ExpectFailure(Request(Msg::DragonFarewellReq{0}), eBRPE_WRONG_STATE);

    const std::uint32_t second = AddDragon();
    PetInfo pet;
    std::uint16_t type = 0;
    // The type leads to the price and has to be read now, because the dragon is gone after the
    // farewell.
    ASSERT_TRUE(user->GetDragonType(0, type));
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetPetInfo(type, pet));
    const std::int32_t gold = user->GetPlayerInfo().gold;

    // Refusals leave both dragons and the gold as they are.
    cStdPacket shortBody(Msg::DragonFarewellReq::kId);
    // The dragon id takes 32 bits, so this body is too short.
    shortBody.WriteU16(0);
    ExpectFailure(shortBody, eBRPE_INVALID_VALUE);
    ExpectFailure(Request(Msg::DragonFarewellReq{0x7FFF0000}), eBRPE_INVALID_VALUE);
    ASSERT_TRUE(user->SetDragonWaitState(second, 0));
    ExpectFailure(Request(Msg::DragonFarewellReq{second}), eBRPE_INVALID_VALUE);
    // Each obstacle is removed before the next is set up, so every refusal has a single cause.
    ASSERT_TRUE(user->SetDragonWaitState(second, 1));
    user->FindDragonInfo(second)->situation = 2;
    ExpectFailure(Request(Msg::DragonFarewellReq{second}), eBRPE_INVALID_VALUE);
    user->FindDragonInfo(second)->situation = 0;
    EXPECT_EQ(user->GetDragonCount(), 2u);
    EXPECT_EQ(Count("dragon_info where" + Key()), 2);
    EXPECT_EQ(StoredGold(), gold);

    const auto answer = ExpectSuccess<Msg::DragonFarewellAns>(Request(Msg::DragonFarewellReq{0}));
    EXPECT_EQ(answer.dragon_id, 0u);
    // A mating price of 1000 would pay 200 gold.
    EXPECT_EQ(answer.gold, gold + pet.normal_mating_gold / 5);
    EXPECT_EQ(StoredGold(), answer.gold);
    EXPECT_EQ(user->GetPlayerInfo().gold, answer.gold);
    EXPECT_FALSE(user->CheckDragonID(0));
    EXPECT_EQ(Count("dragon_info where id = 0 and" + Key()), 0);
    // Counts cannot be negative, so a sum of 0 means that all three tables hold no row of the
    // dragon.
    EXPECT_EQ(Count("dragon_skill where dragon_id = 0 and" + Key()) +
                  Count("dragon_genome where dragon_id = 0 and" + Key()) +
                  Count("user_deck_info where pet_id = 0 and" + Key()),
              0);
    EXPECT_FALSE(user->IsPetInDeck(0));

    // The last dragon stays.
    ExpectFailure(Request(Msg::DragonFarewellReq{second}), eBRPE_WRONG_STATE);
    EXPECT_TRUE(user->CheckDragonID(second));
}

TEST_F(ServiceRequests, StaminaRefillCostsTheFullPriceAndRegeneratesFirst)
{
    const std::uint16_t max = user->GetMaxStamina();
    // The test later sets max - 5, which has to stay above 0.
    ASSERT_GT(max, 5);
    ExpectFailure(Request(Msg::StaminaRecoveryReq{}), eBRPE_NOTHING_TO_DO);

    // Sets stamina and its clock in the database, then copies the stamina into the record in
    // memory. `since` is an SQLite time modifier that moves the clock relative to now.
    const auto setStamina = [&](int value, const std::string& since) {
        Exec("update assistant_info set current_stamina = " + std::to_string(value) +
             ", update_stamina_time = datetime('now', 'localtime', '" + since + "') where" + Key());
        AssistantInfo assistant = user->GetAssistantInfo();
        assistant.current_stamina = static_cast<std::uint16_t>(value);
        user->SetAssistantRecord(assistant);
    };
    // One below the maximum, not enough gold: nothing spent.
    setStamina(max - 1, "+0 seconds");
    // One gold short of the price of 10000.
    SetGold(9999);
    ExpectFailure(Request(Msg::StaminaRecoveryReq{}), eBRPE_NOT_ENOUGH_GOLD);
    EXPECT_EQ(StoredGold(), 9999);

    ASSERT_TRUE(user->SaveGold(1));
    // Only one point of stamina is missing, yet the full 10000 is taken, which leaves 0.
    const auto answer = ExpectSuccess<Msg::StaminaRecoveryAns>(Request(Msg::StaminaRecoveryReq{}));
    EXPECT_EQ(answer.gold, 0);
    EXPECT_EQ(StoredGold(), 0);
    EXPECT_EQ(user->GetAssistantInfo().current_stamina, max);
    EXPECT_EQ(Scalar("select current_stamina from assistant_info where" + Key()), std::to_string(max));

    // A stamina clock about 49.7 days old (2^32 ms and a little more) has
    // regenerated everything: nothing to refill, nothing charged.
    setStamina(max - 5, "-4294968 seconds");
    ASSERT_TRUE(user->SaveGold(10000));
    ExpectFailure(Request(Msg::StaminaRecoveryReq{}), eBRPE_NOTHING_TO_DO);
    // Stamina is at its maximum in spite of the refusal, so regeneration was applied before the
    // request was judged.
    EXPECT_EQ(user->GetAssistantInfo().current_stamina, max);
    EXPECT_EQ(StoredGold(), 10000);
}

TEST_F(ServiceRequests, RenamingStoresTheNameAsWrittenOrRefusesIt)
{
    // Sixteen units is the longest name accepted; seventeen is refused below.
    const std::u16string sixteen(16, u'x');
    for (const std::u16string& name : {std::u16string(u"Wren"), std::u16string(u"O'Hara \"Wyrm\""), sixteen,
                                       std::u16string(u"\U00020BB7\u7530"), std::u16string(u"\u30EA\u30E5\u30A6")}) {
        ExpectSuccess<Msg::RenameOfPetAns>(Request(Msg::RenameOfPetReq{0, name}));
        DragonInfo dragon;
        ASSERT_TRUE(user->GetDragonInfo(0, dragon));
        EXPECT_EQ(std::u16string(dragon.name), name);
        cSQLStatement st;
        ASSERT_TRUE(GetUserDB()->Prepare("select name from dragon_info where id = 0 and" + Key(), st));
        ASSERT_EQ(st.Step(), cSQLStatement::kRow);
        // The stored text is UTF-8, so it is compared after conversion: U+20BB7 is two units in
        // memory but four bytes here.
        EXPECT_EQ(std::string(st.ColumnText(0)), ToUtf8(name));
    }

    const struct {
        std::uint32_t dragon;
        std::u16string name;
    } refused[] = {
        {0, u""},
        {0, std::u16string(17, u'y')},
        {0, u"a\nb"},
        {0, u"a\x1A"
            u"b"},
        {0x7FFF0000, u"Wren"},
        // Characters no face of the game draws, sent past the name field.
        {0, u"Wren\U0001F409"},
        {0, u"Wren\u200D"},
        {0, u"Wren\uFE0F"},
        {0, u"Wren\uFFFD"},
        {0, u"Wren\uE000"},
        {0, u"Wren\xD83D"},
    };
    for (const auto& c : refused) {
        ExpectFailure(Request(Msg::RenameOfPetReq{c.dragon, c.name}), eBRPE_INVALID_VALUE);
    }
    cStdPacket unterminated(Msg::RenameOfPetReq::kId);
    // The name has no terminating zero, so its end cannot be found in the body.
    unterminated.WriteU32(0).WriteU16(u'Z');
    ExpectFailure(unterminated, eBRPE_INVALID_VALUE);
    DragonInfo dragon;
    ASSERT_TRUE(user->GetDragonInfo(0, dragon));
    // This is the last name accepted above, so no refusal has replaced it.
    EXPECT_EQ(std::u16string(dragon.name), u"\u30EA\u30E5\u30A6");
    // A refused name cut off at its bad character would have been stored as Wren.
    EXPECT_EQ(Count("dragon_info where name = 'Wren' and" + Key()), 0);
}

TEST_F(ServiceRequests, InventoryGrowsPageByPageUpToEightyPlaces)
{
    // The loop runs at most 16 times at 3000 each, 48000 in all, so gold cannot be what stops the
    // growth.
    ASSERT_TRUE(user->SaveGold(100000));
    const auto stored = [&] {
        return Scalar("select inven_slot_cnt || '/' || inven_space_cnt from pc_info where user_id = " +
                      std::to_string(account) + " and server_num = 0 and char_slot_num = 0");
    };
    int grown = 0;
    // The second condition ends the loop even if the places stop growing.
    while (user->GetPlayerInfo().inven_space_cnt < 80 && grown < 16) {
        // A copy, so it keeps the values from before the request.
        const PlayerInfo before = user->GetPlayerInfo();
        const auto answer = ExpectSuccess<Msg::InventoryExpansionAns>(Request(Msg::InventoryExpansionReq{}));
        const PlayerInfo& after = user->GetPlayerInfo();
        EXPECT_EQ(answer.gold, before.gold - 3000);
        EXPECT_EQ(StoredGold(), answer.gold);
        EXPECT_EQ(after.inven_slot_cnt, before.inven_slot_cnt + 1);
        // Each page adds 16 places, so 64 places become 80, the last step allowed.
        EXPECT_EQ(after.inven_space_cnt, before.inven_space_cnt + 16);
        EXPECT_EQ(stored(), std::to_string(after.inven_slot_cnt) + "/" + std::to_string(after.inven_space_cnt));
        ++grown;
    }
    // Without a single expansion, the checks in the loop would never have run.
    ASSERT_GT(grown, 0);
    EXPECT_EQ(user->GetPlayerInfo().inven_space_cnt, 80);
    const std::int32_t gold = user->GetPlayerInfo().gold;
    ExpectFailure(Request(Msg::InventoryExpansionReq{}), eBRPE_INVALID_VALUE);
    EXPECT_EQ(StoredGold(), gold);

    // Pages already at the whole-character bound refuse too, whatever the places say.
    Exec("update pc_info set inven_slot_cnt = " + std::to_string(kMaxInventoryPages) +
         ", inven_space_cnt = 64 where user_id = " + std::to_string(account));
    PlayerInfo atBound = user->GetPlayerInfo();
    atBound.inven_slot_cnt = static_cast<std::uint8_t>(kMaxInventoryPages);
    // 64 places are below the limit of 80, so only the number of pages can cause this refusal.
    atBound.inven_space_cnt = 64;
    user->SetPlayerInfo(atBound);
    ExpectFailure(Request(Msg::InventoryExpansionReq{}), eBRPE_INVALID_VALUE);
    EXPECT_EQ(stored(), std::to_string(kMaxInventoryPages) + "/64");
    EXPECT_EQ(StoredGold(), gold);

    // Too little gold: 4, nothing changed.
    Exec("update pc_info set inven_slot_cnt = 4, inven_space_cnt = 64 where user_id = " + std::to_string(account));
    // Back to 4 pages with 64 places, both within their limits, which leaves gold as the only
    // obstacle.
    atBound.inven_slot_cnt = 4;
    user->SetPlayerInfo(atBound);
    // Spending gold - 2999 leaves 2999, one less than a page costs.
    ASSERT_TRUE(user->SpentGold(gold - 2999));
    ExpectFailure(Request(Msg::InventoryExpansionReq{}), eBRPE_NOT_ENOUGH_GOLD);
    EXPECT_EQ(stored(), "4/64");
}

} // namespace
} // namespace Lumra
