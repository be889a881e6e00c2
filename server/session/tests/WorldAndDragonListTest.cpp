/*
 * Sends the region, pet book, daily reward and dragon requests as the client would, then checks
 * reply bytes against the user database and the in-memory user. Success hands back an accepted
 * reply whose body is read field by field, while refusals go through ExpectFailure with the
 * expected code. State is set up first through SQL or SetDragonInfo, and renaming a table away is
 * how a test makes the server's database work fail. Many locals start at a value the reply should
 * not hold, so a read that stored nothing shows up.
 */
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/WorldMessages.h"
#include "server/testkit/RequestTestKit.h"
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// A session with a logged-in account whose character is loaded, driven from
// the client end of the in-process network.
class WorldAndDragonList : public TestKit::cRequestTest {
protected:
    WorldAndDragonList() : cRequestTest(u"Cinder", 1) {}

    // The reply comes back positioned after the result byte, so callers start with the body. A
    // refusal is a non-fatal failure: the test goes on with a reply whose error code has already
    // been read.
    cStdPacket Success(const cStdPacket& request)
    {
        std::uint8_t result = 0;
        cStdPacket reply = Exchange(request, result);
        if (result != kReplySuccess) {
            std::uint32_t code = 0;
            reply.ReadU32(code);
            ADD_FAILURE() << "request " << request.GetId() << " refused with " << code;
        }
        return reply;
    }

    // The character's pc_info row.
    std::string CharacterRow() const
    {
        // Slot 1 repeats the constructor's argument. If the two differed, the updates would match
        // no row, which SQLite does not report as an error.
        return " where user_id = " + std::to_string(account) + " and server_num = 0 and char_slot_num = 1";
    }
    // The character last came in long ago, `days` days of attendance counted.
    void LastCameLongAgo(int days)
    {
        // A fatal assertion here leaves just this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(GetUserDB()->Execute("update pc_info set connect_hours = '2000-01-01 00:00:00', attendance = " +
                                         std::to_string(days) + CharacterRow() + ";"));
    }
    void SetRewardDays(const std::string& values)
    {
        // SQLite looks up an unqualified table name in temp first, so these rows hide a table of
        // the same name in the main or an attached database.
        ASSERT_TRUE(GetUserDB()->Execute("create temp table comp_of_every_day(day INTEGER, info TEXT);"));
        ASSERT_TRUE(GetUserDB()->Execute("insert into temp.comp_of_every_day values " + values + ";"));
    }

    static DragonInfo Dragon(std::uint32_t id, std::u16string_view name, std::size_t skills)
    {
        DragonInfo d;
        // Copies the characters without a terminator, so the name must fit in d.name. A
        // 16-character name leaves no room for a zero in the 16-character reply field.
        std::memcpy(d.name, name.data(), name.size() * sizeof(char16_t));
        d.id = id;
        d.type = static_cast<std::uint16_t>(100 + id);
        d.health = 4;
        d.is_hatching = 1;
        for (std::size_t i = 0; i < skills; ++i) {
            DragonSkill s;
            s.skill_id = static_cast<std::uint32_t>(500 + i);
            s.current_level = 3;
            s.is_learn = 1;
            d.skills.push_back(s);
        }
        return d;
    }

    static cStdPacket PetList(const std::vector<std::uint32_t>& ids, std::uint8_t last)
    {
        cStdPacket p(Msg::GetPlayerPetListReq::kId);
        Msg::GetPlayerPetListReq{ids, last}.Write(p);
        return p;
    }
};

TEST_F(WorldAndDragonList, RegionsAndPetBookAreListed)
{
    cStdPacket regions = Success(cStdPacket(Msg::LoadLocalListReq::kId));
    std::uint32_t count = 99;
    regions.ReadU32(count);
    EXPECT_TRUE(regions.IsGood());
    // Each entry takes 8 bytes: region id 2, padding 2 and a 32-bit value 4. Three regions would
    // leave 24 bytes after the count.
    ASSERT_EQ(regions.Remaining(), count * 8u);
    // A new character has its first stage open: its region is listed, each
    // entry padded after the region id.
    const std::string firstRegion =
        Scalar("select region_id from user_adventure_stage_info where user_id = " + std::to_string(account) +
               " and enable_stage = 1 limit 1");
    ASSERT_FALSE(firstRegion.empty());
    bool listed = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t region = 0, padding = 9;
        std::uint32_t left = 0;
        regions.ReadU16(region).ReadU16(padding).ReadU32(left);
        EXPECT_EQ(padding, 0);
        EXPECT_GT(Count("user_adventure_stage_info where user_id = " + std::to_string(account) +
                        " and region_id = " + std::to_string(region)),
                  0)
            << "region " << region << " is one of the character's";
        listed = listed || std::to_string(region) == firstRegion;
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(regions.Remaining(), 0u);

    // The book is read once before rows are added, so the later check holds whatever entries the
    // character started with.
    cStdPacket empty = Success(cStdPacket(Msg::GetBookInfoReq::kId));
    count = 99;
    empty.ReadU32(count);
    std::vector<std::uint16_t> base(count);
    for (std::uint16_t& type : base) {
        empty.ReadU16(type);
    }
    EXPECT_TRUE(empty.IsGood());
    EXPECT_EQ(empty.Remaining(), 0u);

    // Another character's book stays out of it.
    ASSERT_TRUE(GetUserDB()->Execute("insert into user_pet_book values (" + std::to_string(account) + ", 0, 1, 31), (" +
                                     std::to_string(account) + ", 0, 2, 32), (" + std::to_string(account) +
                                     ", 0, 1, 33);"));
    cStdPacket book = Success(cStdPacket(Msg::GetBookInfoReq::kId));
    book.ReadU32(count);
    // Three rows went in but type 32 belongs to slot 2, so the book grows by two. Stopping here on
    // a mismatch also keeps types.end() - 2 valid below.
    ASSERT_EQ(count, base.size() + 2);
    std::vector<std::uint16_t> types(count);
    for (std::uint16_t& type : types) {
        book.ReadU16(type);
    }
    EXPECT_EQ(std::vector<std::uint16_t>(types.end() - 2, types.end()), (std::vector<std::uint16_t>{31, 33}));

    ASSERT_TRUE(GetUserDB()->Execute("alter table user_pet_book rename to book_away;"));
    ExpectFailure(cStdPacket(Msg::GetBookInfoReq::kId), eBRPE_PROCESS_ERROR);
}

TEST_F(WorldAndDragonList, DailyRewardIsMailedOncePerGameDay)
{
    // Day 0: items and money of every currency, one unknown currency and kind.
    SetRewardDays("(0, '1,209,5,0,0,100,0,1,7,0,2,3,0,9,50,4,1,1'), (1, '0,0,1000')");
    ASSERT_NO_FATAL_FAILURE(LastCameLongAgo(4));
    const long long itemsBefore = Count("generated_item");

    cStdPacket reply = Success(cStdPacket(Msg::GetCompOfEveryDayReq::kId));
    std::int32_t sinceFour = 0;
    std::uint32_t mails = 0;
    reply.ReadU32(sinceFour).ReadU32(mails);
    EXPECT_TRUE(reply.IsGood());
    EXPECT_EQ(reply.Remaining(), 0u);
    // The value is in milliseconds relative to four o'clock: just after midnight it is near
    // -14,400,000, and just before the next midnight near 72,000,000.
    EXPECT_GT(sinceFour, -4 * 3600 * 1000);
    EXPECT_LT(sinceFour, 20 * 3600 * 1000);
    EXPECT_EQ(mails, 1u);
    EXPECT_EQ(user->GetMailCount(), 1u);
    // The reward text is read in threes: 0,0,100 gives 100 gold, 0,1,7 gives 7 cash and 0,2,3
    // gives 3 tokens, while 0,9,50 and 4,1,1 add nothing. Four days were already counted, yet day
    // 0's row is paid, so the count is not used directly as the reward day.
    EXPECT_EQ(Scalar("select gold || ',' || cash || ',' || token from mailbox;"), "100,7,3");
    // The triple 1,209,5 makes five separate generated items, not one row with a count of 5.
    EXPECT_EQ(Count("generated_item") - itemsBefore, 5);
    EXPECT_EQ(Scalar("select attendance from pc_info" + CharacterRow() + ";"), "5");

    // The same game day: not due again.
    ExpectFailure(cStdPacket(Msg::GetCompOfEveryDayReq::kId), eBRPE_WRONG_STATE);
    EXPECT_EQ(Count("mailbox"), 1);
}

TEST_F(WorldAndDragonList, FailedDailyRewardLeavesNothingBehind)
{
    SetRewardDays("(0, '1,209,5,0,0,100')");
    ASSERT_NO_FATAL_FAILURE(LastCameLongAgo(0));
    const long long itemsBefore = Count("generated_item");
    // Without its table the mail cannot be stored, so the request has to fail and leave no
    // generated items, attendance or connection time changed.
    ASSERT_TRUE(GetUserDB()->Execute("alter table mailbox rename to mail_away;"));
    ExpectFailure(cStdPacket(Msg::GetCompOfEveryDayReq::kId), eBRPE_PROCESS_ERROR);
    // The table returns before the last request, so that the missing reward day is what makes it
    // fail, not the missing mailbox.
    ASSERT_TRUE(GetUserDB()->Execute("alter table mail_away rename to mailbox;"));
    EXPECT_EQ(Count("generated_item"), itemsBefore);
    // Attendance 0 joined to the untouched time gives 02000-01-01 00:00:00. The reward therefore
    // stays due after the failure.
    EXPECT_EQ(Scalar("select attendance || connect_hours from pc_info" + CharacterRow() + ";"), "02000-01-01 00:00:00");
    EXPECT_EQ(user->GetMailCount(), 0u);

    // A reward day missing from the table.
    ASSERT_TRUE(GetUserDB()->Execute("update temp.comp_of_every_day set day = 7;"));
    ExpectFailure(cStdPacket(Msg::GetCompOfEveryDayReq::kId), eBRPE_PROCESS_ERROR);
}

TEST_F(WorldAndDragonList, DragonNamesAndRecordsComeFromTheUser)
{
    ASSERT_TRUE(user->SetDragonInfo(std::vector<DragonInfo>{}));
    cStdPacket none = Success(cStdPacket(Msg::GetPlayerDragonListReq::kId));
    std::uint32_t count = 99;
    none.ReadU32(count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(none.Remaining(), 0u);

    const std::u16string fullName(16, u'z');
    ASSERT_TRUE(user->SetDragonInfo({Dragon(7, u"Ash", 0), Dragon(9, fullName, 2)}));
    cStdPacket names = Success(cStdPacket(Msg::GetPlayerDragonListReq::kId));
    names.ReadU32(count);
    ASSERT_EQ(count, 2u);
    // Two names of 16 two-byte characters each make 64 bytes, with no other data per dragon.
    ASSERT_EQ(names.Remaining(), 64u);
    char16_t field[16] = {};
    names.ReadBytes(field, sizeof field);
    // Comparing four characters includes the zero after Ash, which proves the short name is
    // terminated inside its field.
    EXPECT_EQ(std::u16string(field, 4), std::u16string(u"Ash\0", 4));
    names.ReadBytes(field, sizeof field);
    EXPECT_EQ(std::u16string(field, 16), fullName);

    ASSERT_EQ(user->GetUpdate(), 0);
    // The ids are asked for in the reverse of their stored order, and the records must follow the
    // request: 9 first, then 7.
    cStdPacket pets = Success(PetList({9, 7}, 0));
    pets.ReadU32(count);
    ASSERT_EQ(count, 2u);
    std::u16string name;
    std::uint32_t id = 0, skills = 0, skillId = 0, zero = 1, health = 0;
    std::uint8_t usable = 0, level = 0;
    float value = 1;
    pets.ReadWString(name).ReadU32(id).ReadU32(skills);
    EXPECT_EQ(name, fullName);
    EXPECT_EQ(id, 9u);
    ASSERT_EQ(skills, 2u);
    for (std::uint32_t i = 0; i < skills; ++i) {
        // A skill record is 17 bytes: 4 + 1 + 4 + 4 + 1, then the three bytes read into rest.
        pets.ReadU32(skillId).ReadU8(usable).ReadU32(value).ReadU32(zero).ReadU8(level);
        EXPECT_EQ(skillId, 500 + i);
        EXPECT_EQ(usable, 1);
        EXPECT_EQ(value, 0.0f);
        EXPECT_EQ(zero, 0u);
        EXPECT_EQ(level, 3);
        std::uint8_t rest[3] = {};
        pets.ReadBytes(rest, 3);
        EXPECT_EQ(rest[2], 1); // learned
    }
    std::uint8_t head[15] = {};
    std::uint16_t type = 0;
    pets.ReadU32(health).ReadBytes(head, sizeof head).ReadU16(type);
    EXPECT_EQ(health, 4u);
    EXPECT_EQ(head[5], 1); // hatched
    // Dragon() sets the type to 100 + id, so id 9 gives 109.
    EXPECT_EQ(type, 109);
    // These 252 bytes are skipped unchecked to reach the second dragon's name. A wrong size would
    // misalign the reads that follow.
    std::uint8_t tail[64 + 160 + 28] = {};
    pets.ReadBytes(tail, sizeof tail).ReadWString(name).ReadU32(id).ReadU32(skills);
    EXPECT_EQ(name, u"Ash");
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(skills, 0u);
    EXPECT_TRUE(pets.IsGood());
    // The second record has no skills, so after its skill count 21 + 252 = 273 bytes remain, and
    // nothing may follow them.
    EXPECT_EQ(pets.Remaining(), 4u + 4 + 2 + 4 + 2 + 2 + 1 + 2 + sizeof tail);
    // The batch was sent with last = 0, so the update flag must still be off.
    EXPECT_EQ(user->GetUpdate(), 0);

    // The last batch, even an empty one, switches the update on.
    cStdPacket last = Success(PetList({}, 1));
    last.ReadU32(count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(user->GetUpdate(), 1);
}

TEST_F(WorldAndDragonList, PetListRefusesForeignIdsAndShortBodies)
{
    ASSERT_TRUE(user->SetDragonInfo({Dragon(7, u"Ash", 1)}));
    // One foreign id refuses the whole request, even though 7 is owned. The last flag is set here,
    // so the check below shows that a refused batch does not switch the update on.
    ExpectFailure(PetList({7, 8}, 1), eBRPE_PROCESS_ERROR); // 8 is not the character's
    EXPECT_EQ(user->GetUpdate(), 0);

    // These bodies are written by hand to break the layout of count, ids and flag: noFlag ends
    // after its one id, and bigCount announces 1000 ids but carries one. The loop adds a packet
    // with no body at all.
    cStdPacket noFlag(200);
    noFlag.WriteU32(1).WriteU32(7);
    cStdPacket bigCount(200);
    bigCount.WriteU32(1000).WriteU32(7).WriteU8(1);
    for (const cStdPacket& request : {cStdPacket(200), noFlag, bigCount}) {
        ExpectFailure(request, eBRPE_INVALID_VALUE);
    }
    EXPECT_EQ(user->GetUpdate(), 0);
}

} // namespace
} // namespace Lumra
