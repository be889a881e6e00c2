/*
 * Tests the request that injects a donor dragon's genes into a receiver, for gold and at the cost
 * of the donor. AddDragon creates donors in the database and in memory with chromosome 4 set to
 * all ones, so that copied genes stand out, and a scripted random source decides whether a rule
 * takes. The tests compare the reply with the stored rows and the held state after a success, a
 * failed draw, refusals and rules rewritten through SetRules. A failed draw still costs the gold
 * and the donor, while a refusal costs neither.
 */
#include "framework/GameDatabases.h"
#include "framework/SQLite.h"
#include "framework/StdPacket.h"
#include "framework/testkit/ScriptedRandom.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/InjectionMessages.h"
#include "server/db/DBAccess.h"
#include "server/db/DBCare.h"
#include "server/db/DBDragons.h"
#include "server/testkit/EmberFixture.h"
#include "server/user/BrisaleUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Lumra {
namespace {

// The starting dragon (id 0, a Hearthling Drake) receives; the built content
// gives that kind one rule for Brookfin donors: the donor's gene (4,3) to
// (4,3) and (4,9) cleared, 60 % for 3000 gold.
class InjectionRequests : public TestKit::cEmberTest {
protected:
    static constexpr std::int32_t kRulePrice = 3000;

    // Each of the loci of chromosome 4 holds its allele on both strands of `genome`.
    static void ExpectChromosome4(const DnaRecord& genome, cRandomSource& draws,
                                  std::initializer_list<std::pair<std::uint32_t, std::uint8_t>> alleles)
    {
        cDragonGenes genes;
        ASSERT_TRUE(genes.SetDragonGenome(genome, draws));
        for (const auto& [locus, allele] : alleles) {
            for (int strand : {0, 1}) {
                EXPECT_EQ(genes.GetGene(4, strand, locus), allele) << "locus " << locus << ", strand " << strand;
            }
        }
    }

    // Returns the id of a new dragon of the given kind, its genome taken from the kind's first
    // reference pet except for chromosome 4.
    std::uint32_t AddDragon(std::uint16_t type)
    {
        std::vector<std::uint16_t> refs;
        EXPECT_TRUE(DB::GetReferencePetIDList(type, refs));
        EXPECT_FALSE(refs.empty());
        ReferencePetInfo egg;
        // The emptiness test is repeated because EXPECT does not stop the function, and front() on
        // an empty vector is undefined.
        EXPECT_TRUE(!refs.empty() && DB::GetReferencePetInfo(refs.front(), egg));
        DragonInfo dragon;
        dragon.type = type;
        dragon.genome = egg.genome;
        // Every allele of the donor's chromosome 4 set, so the copy shows.
        dragon.genome.cms[4] = 0xFFFFFFFFu;
        dragon.habitat_idx = 3;
        // This must come first: the genome write, the copy in memory and the return value use
        // dragon.id, which is not set by hand here.
        EXPECT_TRUE(DB::CreateDragon(account, 0, 0, dragon));
        EXPECT_TRUE(DB::UpdateDragonGenome(account, 0, 0, dragon.id, dragon.genome));
        EXPECT_TRUE(user->AddDragonInfo(dragon));
        return dragon.id;
    }

    static cStdPacket Inject(std::uint32_t receiver, std::uint32_t donor)
    {
        return Request(Msg::DNAInjectionReq{receiver, donor});
    }

    // Starts with a space and has no "where" or "and", so callers put the fitting word straight in
    // front.
    std::string Key() const
    {
        return " user_id = " + std::to_string(account) + " and pc_server_num = 0 and pc_char_slot_num = 0";
    }
    // Gold can only be moved by a difference: with 10000 held, a target of 2999 spends 7001. An
    // equal value saves 0.
    void SetGold(std::int32_t value)
    {
        const std::int32_t gold = user->GetPlayerInfo().gold;
        ASSERT_TRUE(value >= gold ? user->SaveGold(value - gold) : user->SpentGold(gold - value));
    }

    std::int32_t StoredGold()
    {
        return std::stoi(Scalar("select gold from pc_info where user_id = " + std::to_string(account)));
    }
    DnaRecord StoredGenome(std::uint32_t id)
    {
        DnaRecord genome;
        EXPECT_TRUE(DB::GetDragonGenome(account, 0, 0, id, genome));
        return genome;
    }
    // Sorted by id, so a caller must sort its own list before comparing.
    std::vector<std::uint32_t> StoredSkills(std::uint32_t id)
    {
        std::vector<std::uint32_t> ids;
        cSQLStatement st;
        EXPECT_TRUE(GetUserDB()->Prepare("select id from dragon_skill where dragon_id = " + std::to_string(id) +
                                             " and" + Key() + " order by id",
                                         st));
        while (st.Step() == cSQLStatement::kRow) {
            ids.push_back(static_cast<std::uint32_t>(std::stoul(st.ColumnText(0))));
        }
        return ids;
    }

    // Rewrites the receiver kind's rules in the copies of the static databases.
    void SetRules(const std::string& rules)
    {
        // The game keeps its lock on the game database: it lets go first.
        ASSERT_TRUE(DB::LetGoOfStaticDatabases()) << GetGameDB()->LastError();
        for (const char* path : {"DB/brisale.db"}) {
            cSQLite db;
            ASSERT_TRUE(db.Open(path, cSQL::kReadWrite)) << path;
            ASSERT_TRUE(db.Query("update pet_info set injection_info = '" + rules + "' where type = 1")) << path;
            ASSERT_TRUE(db.Close());
        }
    }
};

TEST_F(InjectionRequests, SuccessfulRuleRewritesGenomeStatsAndSkillsAndConsumesTheDonor)
{
    const std::uint32_t donor = AddDragon(2);
    // 3007 less the price leaves 7, which tells an exact charge from gold being emptied.
    SetGold(kRulePrice + 7);
    DragonStatus before;
    ASSERT_TRUE(user->GetDragonStatus(0, before));
    const DnaRecord receiverGenome = StoredGenome(0);

    TestKit::cScriptedRandom draws({}, 0); // every draw 0: the 60 % rule takes
    // Replaces the game's random source until the end of the scope. Declared after `draws`, it is
    // destroyed first, so the source outlives its use.
    TestKit::cScopedGameRandom scoped(draws);
    const Msg::DNAInjectionAns answer = ExpectSuccess<Msg::DNAInjectionAns>(Inject(0, donor));

    EXPECT_EQ(answer.gold, 7);
    EXPECT_EQ(StoredGold(), 7);
    EXPECT_EQ(user->GetPlayerInfo().gold, 7);
    ASSERT_EQ(answer.success, 1);

    // (4,3) now holds the donor's alleles and (4,9) is cleared; the rest stays.
    ASSERT_NO_FATAL_FAILURE(ExpectChromosome4(answer.genome, draws, {{3, 1}, {9, 0}}));
    // With the old chromosome 4 put back, the answer must equal the genome from before the
    // injection, which proves that the other chromosomes were not touched.
    DnaRecord untouched = answer.genome;
    untouched.cms[4] = receiverGenome.cms[4];
    EXPECT_EQ(untouched, receiverGenome);
    EXPECT_EQ(StoredGenome(0), answer.genome);
    DnaRecord held;
    ASSERT_TRUE(user->GetDragonGenome(0, held));
    EXPECT_EQ(held, answer.genome);

    // Full hit and magic points at the new maxima; level and experience stay.
    const DragonStatus& s = answer.status;
    EXPECT_EQ(s.current_hp, s.max_hp);
    EXPECT_EQ(s.pure_max_hp, s.max_hp);
    EXPECT_EQ(s.current_mp, s.max_mp);
    EXPECT_EQ(s.pure_agility, s.agility);
    EXPECT_EQ(s.level, before.level);
    EXPECT_EQ(s.total_exp, before.total_exp);
    EXPECT_EQ(s.ability_point, before.ability_point);
    DragonStatus heldStatus;
    ASSERT_TRUE(user->GetDragonStatus(0, heldStatus));
    EXPECT_EQ(heldStatus, s);
    // The stored row must carry the new values too; three columns are joined so that one
    // comparison covers them.
    EXPECT_EQ(Scalar("select max_hp || '/' || current_mp || '/' || agility from dragon_info where id = 0 and" + Key()),
              std::to_string(s.max_hp) + "/" + std::to_string(s.current_mp) + "/" + std::to_string(s.agility));

    // The skills in the reply are the stored and held ones.
    std::vector<std::uint32_t> replied;
    for (const Msg::InjectionSkill& k : answer.skills) {
        EXPECT_EQ(k.listed, 1);
        replied.push_back(k.skill_id);
    }
    // StoredSkills returns its ids in ascending order, so the reply is brought into the same
    // order.
    std::sort(replied.begin(), replied.end());
    EXPECT_EQ(replied, StoredSkills(0));
    DragonInfo receiver;
    ASSERT_TRUE(user->GetDragonInfo(0, receiver));
    EXPECT_EQ(receiver.skills.size(), answer.skills.size());

    EXPECT_FALSE(user->CheckDragonID(donor));
    // The donor must leave both tables, as its genome is stored apart from its main row.
    EXPECT_EQ(Count("dragon_info where id = " + std::to_string(donor) + " and" + Key()), 0);
    EXPECT_EQ(Count("dragon_genome where dragon_id = " + std::to_string(donor) + " and" + Key()), 0);
}

TEST_F(InjectionRequests, FailedDrawsStillCostThePriceAndTheDonor)
{
    const std::uint32_t donor = AddDragon(2);
    // Adds the price to whatever gold the character already has; the expected values below are
    // relative to the sum.
    ASSERT_TRUE(user->SaveGold(kRulePrice));
    const std::int32_t gold = user->GetPlayerInfo().gold;
    const DnaRecord genome = StoredGenome(0);
    DragonInfo receiver;
    ASSERT_TRUE(user->GetDragonInfo(0, receiver));

    TestKit::cScriptedRandom draws({}, 99); // 99 % 100 is never below 60
    TestKit::cScopedGameRandom scoped(draws);
    const Msg::DNAInjectionAns answer = ExpectSuccess<Msg::DNAInjectionAns>(Inject(0, donor));
    EXPECT_EQ(answer.success, 0);
    EXPECT_EQ(answer.gold, gold - kRulePrice);
    EXPECT_EQ(StoredGold(), gold - kRulePrice);
    EXPECT_EQ(StoredGenome(0), genome);
    DragonInfo after;
    ASSERT_TRUE(user->GetDragonInfo(0, after));
    EXPECT_EQ(after.genome, receiver.genome);
    EXPECT_EQ(after.status, receiver.status);
    EXPECT_FALSE(user->CheckDragonID(donor));
    // Only the receiver is left of the two dragons.
    EXPECT_EQ(Count("dragon_info where" + Key()), 1);
}

TEST_F(InjectionRequests, RefusalsChargeNothingAndKeepBothDragons)
{
    const std::uint32_t brookfin = AddDragon(2);
    const std::uint32_t hearthling = AddDragon(1);
    // One short of the price, and unchanged through the table below.
    SetGold(kRulePrice - 1);
    const auto unchanged = [&] {
        EXPECT_EQ(StoredGold(), kRulePrice - 1);
        EXPECT_EQ(user->GetPlayerInfo().gold, kRulePrice - 1);
        // The starting dragon and the two added here.
        EXPECT_EQ(user->GetDragonCount(), 3u);
        EXPECT_EQ(Count("dragon_info where" + Key()), 3);
    };

    // Gold is short in each of these rows, yet only the last one reports it, so the checks on the
    // ids and on the pair of kinds come before the check on gold.
    const struct {
        std::uint32_t receiver;
        std::uint32_t donor;
        std::uint32_t code;
    } refused[] = {
        {0, 0, eBRPE_INVALID_VALUE},          // one dragon for both
        {0, 0x7FFF0000, eBRPE_INVALID_VALUE}, // not the character's
        {0x7FFF0000, brookfin, eBRPE_INVALID_VALUE},
        {0, hearthling, eBRPE_PROCESS_ERROR}, // no rule for this pair of kinds
        {0, brookfin, eBRPE_NOT_ENOUGH_GOLD}, // one gold short
    };
    for (const auto& c : refused) {
        ExpectFailure(Inject(c.receiver, c.donor), c.code);
        unchanged();
    }
    cStdPacket shortBody(Msg::DNAInjectionReq::kId);
    // Holds the receiver only; the donor id is missing.
    shortBody.WriteU32(0);
    ExpectFailure(shortBody, eBRPE_INVALID_VALUE);

    // The gold now covers the price exactly, so the unhatched donor is the one obstacle left. The
    // flag is changed in memory only and put back afterwards.
    ASSERT_TRUE(user->SaveGold(1));
    user->FindDragonInfo(brookfin)->is_hatching = 0;
    ExpectFailure(Inject(0, brookfin), eBRPE_NOTHING_TO_DO);
    user->FindDragonInfo(brookfin)->is_hatching = 1;
    EXPECT_EQ(StoredGold(), kRulePrice);
}

TEST_F(InjectionRequests, RuleOutsideTheGenomeFailsBeforeAnyGoldIsTaken)
{
    const std::uint32_t donor = AddDragon(2);
    ASSERT_TRUE(user->SaveGold(10000));
    const std::int32_t gold = user->GetPlayerInfo().gold;
    // A good rule and one that names chromosome 22, both for Brookfin donors.
    SetRules("2,4,3,4,3,4,9,100,3000,2,4,3,22,3,4,9,100,3000");
    // A draw of 0 is below 100 but not below 0, so a 100 % rule takes and a 0 % rule does not.
    TestKit::cScriptedRandom draws({}, 0);
    TestKit::cScopedGameRandom scoped(draws);
    // The faulty rule stands second, so this also shows that the good rule before it is neither
    // applied nor charged.
    ExpectFailure(Inject(0, donor), eBRPE_PROCESS_ERROR);
    EXPECT_EQ(StoredGold(), gold);
    EXPECT_EQ(user->GetPlayerInfo().gold, gold);
    EXPECT_TRUE(user->CheckDragonID(donor));
    EXPECT_EQ(Count("dragon_info where" + Key()), 2);

    // Two rules at 100 % and 0 %: the price is their sum, only the first
    // takes. The receiver's chromosome 4 is all ones, so only the first
    // rule's cleared locus goes to 0.
    DnaRecord receiver = user->FindDragonInfo(0)->genome;
    receiver.cms[4] = 0xFFFFFFFFu;
    // The row and the held copy get the same genome, so the request starts from equal states.
    ASSERT_TRUE(DB::UpdateDragonGenome(account, 0, 0, 0, receiver));
    ASSERT_TRUE(user->SetDragonGenome(0, receiver));
    // The price is 3000 + 500 = 3500 even though the second rule cannot take. That rule would
    // clear (4,6), so the 1 expected at locus 6 below shows that it was not applied.
    SetRules("2,4,3,4,3,4,9,100,3000,2,4,5,4,5,4,6,0,500");
    // The donor from the refused request is used again, which works only because that refusal kept
    // it.
    const Msg::DNAInjectionAns answer = ExpectSuccess<Msg::DNAInjectionAns>(Inject(0, donor));
    EXPECT_EQ(answer.gold, gold - 3500);
    EXPECT_EQ(StoredGold(), gold - 3500);
    ASSERT_EQ(answer.success, 1);
    ASSERT_NO_FATAL_FAILURE(ExpectChromosome4(answer.genome, draws, {{9, 0}, {6, 1}}));
    EXPECT_EQ(StoredGenome(0), answer.genome);
}

} // namespace
} // namespace Lumra
