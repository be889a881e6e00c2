// Message bodies byte for byte, counts the body cannot hold, and the record
// forms a reader must accept although the server never writes them.
#include "gamedata/DragonRecord.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/CultivationMessages.h"
#include "gamedata/messages/DeckMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/EventMessages.h"
#include "gamedata/messages/EventRunnerMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "gamedata/messages/PushMessages.h"
#include "gamedata/messages/WorldMessages.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace Lumra {
namespace {

using namespace MessageTest;
using Bytes = std::vector<std::uint8_t>;

// Builds a dragon with the given name and number of identical skills. The name may have at most 16
// characters, as the copy checks no bounds and adds no terminator.
DragonInfo NamedDragon(std::u16string_view name, std::size_t skills)
{
    DragonInfo d;
    std::copy(name.begin(), name.end(), d.name);
    d.id = 5;
    for (std::size_t i = 0; i < skills; ++i) {
        DragonSkill s;
        // Four different bytes, stored low byte first as 0D 0C 0B 0A, so the byte order is visible
        // in the encoded entry.
        s.skill_id = 0x0A0B0C0D;
        s.value = 1.0f;
        s.current_level = 2;
        s.is_training = 3;
        s.end_training = 4;
        s.is_learn = 5;
        d.skills.push_back(s);
    }
    return d;
}

TEST(MessageLayout, BodiesByteForByte)
{
    const Bytes deck = Encode(Msg::SetDeckReq{{{7, -2, 1, 0, 1}}});
    // After the 4-byte count, 7 takes four bytes, -2 takes two (FE FF), the next two values take
    // one each and the last takes four.
    EXPECT_EQ(deck, (Bytes{1, 0, 0, 0, 7, 0, 0, 0, 0xFE, 0xFF, 1, 0, 1, 0, 0, 0}));

    const Bytes regions = Encode(Msg::LoadLocalListAns{{{5, 1000}}});
    // 1000 is 0x3E8, stored as E8 03 00 00.
    EXPECT_EQ(regions, (Bytes{1, 0, 0, 0, 5, 0, 0, 0, 0xE8, 3, 0, 0}));

    // A name of 16 characters fills its field without a terminator.
    Msg::GetPlayerDragonListAns names{{Msg::DragonNameField(NamedDragon(u"Abcdefghijklmnop", 0))}};
    const Bytes nameField = Encode(names);
    ASSERT_EQ(nameField.size(), 4u + 32u);
    // The sixteenth character starts at byte 15 * 2 = 30 of the field, right up to its end.
    EXPECT_EQ(nameField[4 + 30], 'p');
    EXPECT_EQ(nameField[4 + 31], 0);

    // This reply is written in two parts into one packet, the head and then the payload, so it
    // cannot go through Encode. The head takes one byte and a 4-byte number; 1.0f follows as 00 00
    // 80 3F.
    cStdPacket notReady(kPacketGetCultivationAns);
    Msg::ReplyHead{0, 12}.Write(notReady);
    Msg::GetCultivationNotReady{1.0f}.Write(notReady);
    EXPECT_EQ(BodyOf(notReady), (Bytes{0, 12, 0, 0, 0, 0, 0, 0x80, 0x3F}));

    EXPECT_EQ(Encode(Msg::EventTalk{9, 3, 6}), (Bytes{9, 0, 0, 0, 3, 0, 0, 0, 6, 0, 0, 0}));
    // One byte and then two 4-byte numbers, the last being -1 as four FF bytes.
    EXPECT_EQ(Encode(Msg::EventPopupYesNoReq{1, 2, -1}), (Bytes{1, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Encode(Msg::GetCompOfEveryDayAns{-2, 3}), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0}));
}

TEST(MessageLayout, RecordSizes)
{
    // A dragon takes its fixed part, its name with terminator and 17 bytes a skill.
    const Bytes dragons = Encode(Msg::GetPlayerPetListAns{{{NamedDragon(u"Ab", 2)}}});
    // The 4 is the dragon count and the 6 is "Ab" with its terminator, at two bytes a character.
    EXPECT_EQ(dragons.size(), 4 + 6 + kDragonRecordFixedSize + 2 * kDragonRecordSkillSize);
    // Each skill entry: id, usable 1, value, 0, level, in training, ended, learned.
    const Bytes skill(dragons.begin() + 4 + 6 + 8, dragons.begin() + 4 + 6 + 8 + kDragonRecordSkillSize);
    EXPECT_EQ(skill, (Bytes{0x0D, 0x0C, 0x0B, 0x0A, 1, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 2, 3, 4, 5}));

    JewelPlacement jewel{1, 2, 3, 4, -1};
    // A set flag is followed by its list, here a 4-byte count and one 20-byte jewel. A cleared
    // flag is a single byte with nothing after it.
    EXPECT_EQ(Encode(Msg::JewelInfo{true, {jewel}, false, {}, {}}).size(), 1u + 4 + 20 + 1);
    // With the costume flag set, nine 24-byte costume entries follow, and then a 64-byte block
    // that is absent above.
    EXPECT_EQ(Encode(Msg::JewelInfo{false, {}, true, std::vector<CostumeSlot>(9), {}}).size(),
              1u + 1 + 4 + 9 * 24 + 64);
    EXPECT_EQ(Encode(Msg::DragonStatsUpdated{{{1, {}}}}).size(), 4u + 4 + 64);
    // The message is default-built, so its lists are empty and take just their 4-byte counts. This
    // sum of 211 bytes also gives the offsets used in the count test below.
    EXPECT_EQ(Encode(Msg::GetPlayerInfoAns{}).size(),
              24u + 4 + 4 + 4 + 4 + 94 + 4 + 3 * 4 + 4 + 4 + 4 + 3 * 4 + 3 * 8 + 4 + 4 + 4 + 1);
}

TEST(MessageLayout, CountsTheBodyCannotHoldAreRefused)
{
    DragonInfo ember = NamedDragon(u"Ember", 1);
    // The skill count of "Ember" is at 20: dragon count, 6 * 2 name bytes, then the id. The
    // costume count is at 2 because an unset jewel flag leaves just the two flag bytes before it.
    // In the character reply, 134 is 24 + 4 * 4 + 94, and the first recipe list follows 4 bytes
    // later.
    RunCases({
        CountTooLarge("account names", Msg::LoadUserListAns{{u"a"}}, 0),
        CountTooLarge("slots", Msg::GetUserPCSlotInfoAns{{{0, u"M"}}}, 0),
        CountTooLarge("dragon names", Msg::GetPlayerDragonListAns{{Msg::DragonNameField(ember)}}, 0),
        CountTooLarge("dragon ids", Msg::GetPlayerPetListReq{{1, 2}, 1}, 0),
        CountTooLarge("dragon records", Msg::GetPlayerPetListAns{{{ember}}}, 0),
        CountTooLarge("skills of a dragon record", Msg::GetPlayerPetListAns{{{ember}}}, 4 + 12 + 4),
        CountTooLarge("deck positions", Msg::SetDeckReq{{{1, 1, 0, 0, 1}}}, 0),
        CountTooLarge("regions", Msg::LoadLocalListAns{{{1, 2}}}, 0),
        CountTooLarge("pet book", Msg::GetBookInfoAns{{1}}, 0),
        CountTooLarge("harvest inventory", Msg::GetCultivationAns{1, {{}}}, 4),
        CountTooLarge("value changes", Msg::EventValueParams{{{1, 2}}}, 0),
        CountTooLarge("talk list", Msg::GetEventListAns{{{1, 2, 3, u"T"}}}, 0),
        CountTooLarge("opened events", Msg::EventOpen{1, {2}}, 4),
        CountTooLarge("reward inventory", Msg::EventReward{1, {{}}, 5}, 4),
        CountTooLarge("opened stages", Msg::EventAdventureModeOpen{1, {{1, 2}}}, 4),
        CountTooLarge("dragon stats", Msg::DragonStatsUpdated{{{1, {}}}}, 0),
        CountTooLarge("jewels", Msg::JewelInfo{true, {{}}, false, {}, {}}, 1),
        CountTooLarge("costume", Msg::JewelInfo{false, {}, true, {{}}, {}}, 2),
        CountTooLarge("character inventory", Msg::GetPlayerInfoAns{}, 24),
        CountTooLarge("character dragon ids", Msg::GetPlayerInfoAns{}, 36),
        CountTooLarge("assistant skills", Msg::GetPlayerInfoAns{}, 134),
        CountTooLarge("first recipe list", Msg::GetPlayerInfoAns{}, 138),
    });
}

TEST(MessageLayout, DragonRecordReaderTakesWhatTheServerNeverWrites)
{
    const Bytes plain = Encode(Msg::DragonsAdded{{{NamedDragon(u"Ab", 0)}}});
    // Offset of the skill count: the dragon count, "Ab" with its terminator, and the dragon id.
    const std::size_t skillCount = 4 + 6 + 4;

    // A skill entry whose usable flag is 0 ends after the flag.
    Bytes unusable = plain;
    // Sets the low byte of the count, which was 0, so the record now announces one skill.
    unusable[skillCount] = 1;
    // Skill id 7 in four bytes, then the usable flag 0.
    const Bytes entry{7, 0, 0, 0, 0};
    unusable.insert(unusable.begin() + static_cast<long>(skillCount + 4), entry.begin(), entry.end());
    cStdPacket packet = PacketWithBody(kPacketDragonsAdded, unusable);
    Msg::DragonsAdded added;
    ASSERT_TRUE(added.Read(packet));
    ASSERT_EQ(added.dragons.size(), 1u);
    // The fields that were not sent must keep their default values.
    DragonSkill expected;
    expected.skill_id = 7;
    EXPECT_EQ(added.dragons[0].skills, std::vector<DragonSkill>{expected});
    // Nothing may be left over: reading a full entry would have taken bytes that belong to the
    // fields after the skills.
    EXPECT_EQ(packet.Remaining(), 0u);

    // A name longer than the record's field is cut to fit.
    Bytes longName(plain.begin(), plain.begin() + 4);
    // Twenty letters, "a" to "t", four more than the name can keep; each takes two bytes, and the
    // zero pair after the loop ends the name.
    for (int i = 0; i < 20; ++i) {
        longName.push_back(static_cast<std::uint8_t>('a' + i));
        longName.push_back(0);
    }
    longName.push_back(0);
    longName.push_back(0);
    // Appends the rest of the plain record from its id on, skipping the old count and name.
    longName.insert(longName.end(), plain.begin() + 4 + 6, plain.end());
    packet = PacketWithBody(kPacketDragonsAdded, longName);
    // Reads into the message used above; finding the new dragon at index 0 shows that Read
    // replaces the old list.
    ASSERT_TRUE(added.Read(packet));
    EXPECT_EQ(std::u16string(added.dragons[0].name), u"abcdefghijklmnop");
    // A correct id shows that the reader passed over the four dropped letters and the terminator,
    // and did not stop after sixteen characters.
    EXPECT_EQ(added.dragons[0].id, 5u);
}

TEST(MessageLayout, WriteThatDoesNotFitIsRefused)
{
    Msg::LoadUserListAns many;
    // The letters alone take 400 * 16 * 2 = 12800 bytes, more than the packet can hold.
    many.names.assign(400, u"sixteen-letters!");
    cStdPacket packet(Msg::LoadUserListAns::kId);
    EXPECT_FALSE(many.Write(packet));
    EXPECT_TRUE(packet.IsOverflowed());
}

} // namespace
} // namespace Lumra
