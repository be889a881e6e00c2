/*
 * Checks the dragon side of the user data model: lookup, removal, naming, hatching, habitats,
 * hospital entries, healing and gene injection. Dragons are found by id, mostly through one
 * virtual index lookup, and removing a dragon also takes it out of the decks. The cTestUserData
 * fixture counts the lookup and deck-erase calls and can make the erase fail, which exposes how
 * the methods call each other. Time-dependent results come from a fake clock.
 */
#include "gamedata/testkit/ModelFixtures.h"

#include "framework/testkit/FakeClock.h"
#include "gamedata/InjectionEntry.h"

#include <gtest/gtest.h>

#include <string>

using namespace Lumra;
using TestKit::cTestUserData;
using TestKit::Deck;
using TestKit::MakeDragon;

TEST(DragonModel, DeletingMovesLaterDragonsUp)
{
    cTestUserData m;
    for (std::uint32_t id : {10u, 20u, 30u}) {
        m.AddDragonInfo(MakeDragon(id));
    }
    // Removal closes the gap, so dragon 30 moves from index 2 to 1. An index held across a delete
    // no longer names the same dragon.
    EXPECT_TRUE(m.DeleteDragon(20));
    int index = -1;
    EXPECT_TRUE(m.GetDragonIdx(30, index));
    EXPECT_EQ(index, 1);
    std::uint32_t id = 0;
    EXPECT_TRUE(m.GetDragonID(1, id));
    EXPECT_EQ(id, 30u);
    EXPECT_FALSE(m.GetDragonID(2, id));
    EXPECT_FALSE(m.GetDragonID(-1, id));
    EXPECT_FALSE(m.DeleteDragon(20));
    // Still one call after two deletes: an unknown id is refused before the decks are touched.
    EXPECT_EQ(m.eraseCalls, 1);

    // A failed deck clean-up is reported although the dragon is gone.
    m.failErase = true;
    EXPECT_FALSE(m.DeleteDragon(10));
    EXPECT_FALSE(m.CheckDragonID(10));
}

TEST(DragonModel, AccessorsGoThroughTheVirtualLookup)
{
    cTestUserData m;
    m.AddDragonInfo(MakeDragon(5));
    const int before = m.idxCalls;
    DragonStatus s;
    s.level = 7;
    EXPECT_TRUE(m.SetDragonStatus(5, s));
    std::uint32_t level = 0;
    EXPECT_TRUE(m.GetDragonLevel(5, level));
    EXPECT_EQ(level, 7u);
    EXPECT_TRUE(m.SetDragonHealth(5, 4));
    std::uint32_t health = 0;
    EXPECT_TRUE(m.GetDragonHealth(5, health));
    EXPECT_EQ(health, 4u);
    // Two setters and two getters made exactly one lookup each. An accessor that searched the list
    // directly would bypass an override and break this count.
    EXPECT_EQ(m.idxCalls - before, 4);

    EXPECT_FALSE(m.SetDragonHealth(6, 1));
    EXPECT_FALSE(m.GetDragonLevel(6, level));
    EXPECT_EQ(m.FindDragonInfo(6), nullptr);
    ASSERT_NE(m.FindDragonInfo(5), nullptr);

    m.SetDragonSkill(5, {DragonSkill{0, 3, 0, 0, 0, 0, 1}, DragonSkill{0, 8, 0, 1, 0, 0, 2}});
    int idx = -1;
    EXPECT_TRUE(m.GetDragonSkillIdx(5, 8, idx));
    EXPECT_EQ(idx, 1);
    std::uint8_t flag = 9;
    EXPECT_TRUE(m.IsDragonSkillLearn(5, 8, flag));
    EXPECT_EQ(flag, 1);
    // The return value says whether the dragon exists and the flag whether it has the skill, so
    // callers need both: skill 4 gives true with flag 0, unknown dragon 6 gives false.
    EXPECT_TRUE(m.CheckDragonSkill(5, 4, flag));
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(m.CheckDragonSkill(6, 3, flag));

    DragonInfo copy;
    EXPECT_TRUE(m.GetDragonInfo(5, copy));
    EXPECT_EQ(copy.skills.size(), 2u);
}

TEST(DragonModel, MatingCountRunningOutRemovesTheDragon)
{
    cTestUserData m;
    DragonInfo last = MakeDragon(1);
    last.mating_count = 1;
    DragonInfo spent = MakeDragon(2);
    spent.mating_count = 0;
    DragonInfo fresh = MakeDragon(3);
    fresh.mating_count = 3;
    m.AddDragonInfo(last);
    m.AddDragonInfo(spent);
    m.AddDragonInfo(fresh);
    m.SetUserDeckList({Deck(0, 0, 1, 1), Deck(0, 1, 3), Deck(1, 0, 1, 1)});

    std::uint8_t removed = 9;
    EXPECT_TRUE(m.SubDragonMatingCount(3, removed));
    EXPECT_EQ(removed, 0);
    std::int16_t count = 0;
    m.GetDragonMatingCount(3, count);
    EXPECT_EQ(count, 2);

    // A count already at 0 is refused and neither goes negative nor removes the dragon; removal
    // happens on the step from 1 to 0.
    EXPECT_FALSE(m.SubDragonMatingCount(2, removed));
    m.GetDragonMatingCount(2, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m.GetDragonCount(), 3u);

    // Reaching 0 deletes the dragon, which also clears it from both decks and hands the lead of
    // deck 0 to dragon 3.
    EXPECT_TRUE(m.SubDragonMatingCount(1, removed));
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(m.CheckDragonID(1));
    EXPECT_FALSE(m.IsPetInDeck(1));
    EXPECT_EQ(m.GetUserDeckList()[1].leader, 1); // the other occupied position leads now
}

TEST(DragonModel, Names)
{
    cTestUserData m;
    m.AddDragonInfo(MakeDragon(1));
    const std::u16string sixteen(16, u'n');
    const std::u16string seventeen(17, u'n');
    EXPECT_TRUE(m.SetDragonName(1, sixteen.c_str()));
    // Sixteen units is the longest name accepted. None of the refused calls alters the stored
    // name, as the comparison below shows.
    EXPECT_FALSE(m.SetDragonName(1, seventeen.c_str()));
    EXPECT_FALSE(m.SetDragonName(1, u""));
    EXPECT_FALSE(m.SetDragonName(1, nullptr));
    EXPECT_FALSE(m.SetDragonName(2, u"Ash"));
    EXPECT_EQ(std::u16string(m.FindDragonInfo(1)->name), sixteen);

    EXPECT_TRUE(m.SetDragonName(1, u"Ember"));
    EXPECT_TRUE(m.HasDragonName(u"Ember"));
    EXPECT_FALSE(m.HasDragonName(u"ember"));
    EXPECT_FALSE(m.HasDragonName(u"Embers"));
    cTestUserData empty;
    // With no dragons there is nothing to match, so even an empty name is not found.
    EXPECT_FALSE(empty.HasDragonName(u""));
}

TEST(DragonModel, Hatching)
{
    TestKit::cFakeClock clock(10000000);
    cTestUserData m;
    DragonInfo young = MakeDragon(1);
    young.status.level = 1;
    young.status.current_exp = 100;
    young.nurturing.hunger_elapsed = 50;
    young.nurturing.loyalty_elapsed = 60;
    DragonInfo grown = MakeDragon(2);
    grown.status.level = 3;
    grown.status.current_exp = 7;
    m.AddDragonInfo(young);
    m.AddDragonInfo(grown);

    EXPECT_FALSE(m.SetDragonHatching(1, u""));
    EXPECT_FALSE(m.SetDragonHatching(1, std::u16string(17, u'x').c_str()));
    // A refused name leaves the hatching flag alone, so the call can be repeated with a valid one.
    EXPECT_EQ(m.FindDragonInfo(1)->is_hatching, 0);
    EXPECT_FALSE(m.SetDragonHatching(9, u"Nobody"));

    EXPECT_TRUE(m.SetDragonHatching(1, u"Pip"));
    const DragonInfo& d = *m.FindDragonInfo(1);
    // At level 1 the time is now plus a day, less 1000 ms per point of experience: 86,400,000 -
    // 100 * 1000 = 86,300,000.
    EXPECT_EQ(d.exp_time, 10000000u + 86300000u);
    EXPECT_EQ(std::u16string(d.name), u"Pip");
    EXPECT_EQ(d.nurturing.hunger_elapsed, 0u);
    EXPECT_EQ(d.nurturing.loyalty_elapsed, 0u);
    EXPECT_EQ(d.is_wait_state, 1);
    EXPECT_EQ(d.is_hatching, 1);

    EXPECT_TRUE(m.SetDragonHatching(2, u"Old"));
    // The level 3 dragon gets no added day, just the deduction of 7 * 1000, so its time lies in
    // the past.
    EXPECT_EQ(m.FindDragonInfo(2)->exp_time, 10000000u - 7000u);
}

TEST(DragonModel, FreeHabitatSlots)
{
    cTestUserData m;
    // Habitat 100 has three slots with 0 and 2 taken, leaving 1. Habitat 200 has both slots taken.
    // Habitat 300 has two, and its dragons sit outside them, leaving 0 and 1.
    m.SetDragonHabitatList({DragonHabitat{1, 100, 3, 0}, DragonHabitat{1, 200, 2, 0}, DragonHabitat{1, 300, 2, 0}});
    DragonInfo waiting = MakeDragon(3, 100, 2);
    waiting.is_wait_state = 0; // counts whatever its state
    m.AddDragonInfo(MakeDragon(1, 100, 0));
    m.AddDragonInfo(waiting);
    m.AddDragonInfo(MakeDragon(4, 200, 0));
    m.AddDragonInfo(MakeDragon(5, 200, 1));
    m.AddDragonInfo(MakeDragon(6, 300, 7));  // outside its habitat: occupies nothing
    m.AddDragonInfo(MakeDragon(7, 300, -1)); // likewise

    std::uint16_t slot = 99;
    EXPECT_TRUE(m.GetDragonHabitatEmptyIdx(100, slot));
    EXPECT_EQ(slot, 1);
    std::vector<std::uint16_t> list;
    EXPECT_TRUE(m.GetDragonHabitatEmptyList(100, list));
    EXPECT_EQ(list, (std::vector<std::uint16_t>{1}));

    EXPECT_FALSE(m.GetDragonHabitatEmptyIdx(200, slot)); // full
    // A full habitat counts as success with an empty list here, whereas the single-slot lookup
    // above returns false. An unknown habitat fails in both.
    EXPECT_TRUE(m.GetDragonHabitatEmptyList(200, list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(m.GetDragonHabitatEmptyIdx(999, slot));
    EXPECT_FALSE(m.GetDragonHabitatEmptyList(999, list));

    std::vector<HabitatSlot> all;
    EXPECT_TRUE(m.GetDragonHabitatEmptyListAll(all));
    EXPECT_EQ(all, (std::vector<HabitatSlot>{{100, 1}, {300, 0}, {300, 1}}));

    m.AddDragonHabitat(DragonHabitat{1, 400, 0, 0});
    m.AddDragonHabitat(DragonHabitat{1, 500, 1, 0});
    // The list is rebuilt, not extended, and holds the slots found before habitat 400. The free
    // slot of habitat 500 is missing, so a false return means a partial list.
    EXPECT_FALSE(m.GetDragonHabitatEmptyListAll(all));
    EXPECT_EQ(all.size(), 3u); // the walk stopped at the habitat with no slots
    EXPECT_FALSE(m.GetDragonHabitatEmptyIdx(400, slot));
    EXPECT_FALSE(m.GetDragonHabitatEmptyList(400, list));
}

TEST(DragonModel, HabitatRecords)
{
    cTestUserData m;
    m.SetDragonHabitatList({DragonHabitat{1, 100, 3, 500}});
    EXPECT_TRUE(m.CheckDragonHabitat(100));
    // The key is the second value, 100; the leading 1 does not identify the habitat.
    EXPECT_FALSE(m.CheckDragonHabitat(1));
    EXPECT_TRUE(m.SetDragonHabitatMatingTime(100));
    DragonHabitat h;
    EXPECT_TRUE(m.GetDragonHabitatByID(100, h));
    EXPECT_EQ(h.mating_elapsed, 0u);
    h.slot_size = 5;
    EXPECT_TRUE(m.UpdateDragonHabitat(h));
    EXPECT_EQ(m.GetDragonHabitatList()[0].slot_size, 5u);
    h.id = 101;
    EXPECT_FALSE(m.UpdateDragonHabitat(h));
    EXPECT_FALSE(m.SetDragonHabitatMatingTime(101));
}

TEST(DragonModel, HospitalEntries)
{
    cTestUserData m;
    m.SetCureStateList(1, {CureState{7, 100, 2000, 0.5f, 0}});
    CureState c{1, 2, 3, 4.0f, 1};
    EXPECT_FALSE(m.GetDragonCureState(8, c));
    // A failed lookup resets the output to defaults, so values held before the call are lost.
    EXPECT_EQ(c, CureState{});
    EXPECT_TRUE(m.UpdateDragonCureState(7, CureState{7, 100, 2000, 1.0f, 1}));
    EXPECT_TRUE(m.GetDragonCureState(7, c));
    EXPECT_EQ(c.is_full_recovery, 1);
    EXPECT_FALSE(m.UpdateDragonCureState(8, c));
}

TEST(DragonModel, CureForDeckPetsRestoresBaseStats)
{
    cTestUserData m;
    DragonInfo d = MakeDragon(1);
    d.health = 6;
    d.status.current_hp = 3;
    d.status.max_hp = 120;
    d.status.pure_max_hp = 100;
    d.status.pure_max_mp = 40;
    d.status.striking_power = 50;
    d.status.pure_striking_power = 30;
    d.status.pure_defensive_power = 20;
    d.status.pure_agility = 10;
    m.AddDragonInfo(d);
    m.AddDragonInfo(MakeDragon(2)); // not in the selected deck
    m.SetUserDeckList({Deck(1, 0, 1), Deck(1, 1, 0), Deck(1, 2, 55), Deck(2, 0, 2)});

    m.SetSelDeckID(3);
    // The deck to heal comes from the earlier SetSelDeckID call, not from an argument.
    EXPECT_FALSE(m.SetCureForDeckPets()); // no such deck
    m.SetSelDeckID(1);
    EXPECT_TRUE(m.SetCureForDeckPets()); // the missing dragon 55 is passed over

    const DragonInfo& healed = *m.FindDragonInfo(1);
    EXPECT_EQ(healed.health, 0u);
    EXPECT_EQ(healed.is_wait_state, 1);
    // Healing fills up to the pure maximum of 100, and max_hp itself drops from 120 to 100.
    // Striking power likewise falls from 50 to its pure value of 30.
    EXPECT_EQ(healed.status.current_hp, 100);
    EXPECT_EQ(healed.status.max_hp, 100);
    EXPECT_EQ(healed.status.current_mp, 40);
    EXPECT_EQ(healed.status.max_mp, 40);
    EXPECT_EQ(healed.status.striking_power, 30u);
    EXPECT_EQ(healed.status.defensive_power, 20u);
    EXPECT_EQ(healed.status.agility, 10u);
    EXPECT_EQ(m.FindDragonInfo(2)->is_wait_state, 0);
}

TEST(DragonModel, InjectionCopiesDonorAllelesAndClearsALocus)
{
    cTestUserData m;
    DragonInfo target = MakeDragon(1);
    target.genome.cms[5] = 0xFFFFFFFFu;
    target.genome.sex_cms = 0x0ABCDEF1u;
    DragonInfo donor = MakeDragon(2);
    // One word holds two alleles per locus, at bit n and bit 16 + n, so locus 7 uses bits 7 and
    // 23.
    donor.genome.cms[4] = (1u << (16 + 7)) | (1u << 7); // both alleles of locus 7 set
    m.AddDragonInfo(target);
    m.AddDragonInfo(donor);

    InjectionEntry e = Injection(4, 7, 4, 7, 5, 2);
    DnaRecord out;
    EXPECT_TRUE(m.GetInjectionGenome(1, 2, {e}, out));
    EXPECT_EQ(out.cms[4], (1u << 23) | (1u << 7));
    // Clearing locus 2 of chromosome 5 drops bits 2 and 18 and keeps the rest of the word.
    EXPECT_EQ(out.cms[5], 0xFFFFFFFFu & ~((1u << 18) | (1u << 2)));
    EXPECT_EQ(out.sex_cms, 0x0ABCDEF1u);
    EXPECT_EQ(m.FindDragonInfo(1)->genome, target.genome); // the dragon itself is not changed

    // With no entries the result is the target's own genome, which is the base the entries are
    // applied to.
    EXPECT_TRUE(m.GetInjectionGenome(1, 2, {}, out));
    EXPECT_EQ(out, target.genome);

    EXPECT_FALSE(m.GetInjectionGenome(1, 3, {e}, out));
    // An entry naming a chromosome outside the genome fails the injection.
    e.cleared_chromosome = 22;
    // Chromosome words run from 0 to 21, so 22 is the first index refused.
    EXPECT_FALSE(m.GetInjectionGenome(1, 2, {e}, out));
}
