// The character load reply read back field by field and compared with the
// rows it was built from, down to its last byte.
#include "framework/GameClock.h"
#include "server/testkit/LoadedCharacterFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Lumra {
namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr std::uint32_t kReplyHerb = 101; // group item
constexpr std::uint32_t kReplyStaff = 1;  // equipment

// Gives the load tests direct access to the tables: Query, Number and N turn rows into values to
// compare with, and Load fetches the reply they are compared to.
class CharacterLoadReply : public TestKit::cLoadedCharacterTest {
protected:
    CharacterLoadReply() : cLoadedCharacterTest(u"Ember", 0) {}

    // Every row of a query, each column as text ("" for NULL).
    Rows Query(const std::string& sql)
    {
        cSQLStatement st;
        EXPECT_TRUE(GetUserDB()->Prepare(sql, st)) << GetUserDB()->LastError() << "\n" << sql;
        Rows rows;
        // Whatever is not a row ends the loop, so a step that fails looks like the end of the
        // result. Callers that need rows check the size themselves.
        while (st.Step() == cSQLStatement::kRow) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int c = 0; c < st.ColumnCount(); ++c) {
                const char* text = st.ColumnText(c);
                row.emplace_back(text != nullptr ? text : "");
            }
        }
        return rows;
    }
    // The leading "0" turns an empty result into 0 instead of an exception. It suits values that
    // are not negative: "-5" would become "0-5" and be read as 0. N, which has no such prefix,
    // keeps the sign.
    long long Number(const std::string& sql) { return std::stoll("0" + Scalar(sql)); }
    static long long N(const std::string& text) { return text.empty() ? 0 : std::stoll(text); }

    // Unlike the text in some other tests this one has no "where" of its own; the spaces at both
    // ends let it stand between "where" and a following "and" or "order by".
    std::string Key() const
    {
        return " user_id = " + std::to_string(account) + " and pc_server_num = 0 and pc_char_slot_num = 0 ";
    }

    cStdPacket Load(std::uint8_t& result)
    {
        // Message 10 asks for the load and carries the account, the server and the character slot;
        // message 11 answers it. Exchange returns the result code on its own, so the steps start
        // reading at the slot count.
        cStdPacket load(10);
        load.WriteU32(account).WriteU16(0).WriteU16(0);
        return Exchange(load, result);
    }
};

// Reads little-endian values and counts what it could not read.
struct Reader {
    cStdPacket& p;
    std::uint32_t U32()
    {
        std::uint32_t v = 0;
        p.ReadU32(v);
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint16_t U16()
    {
        std::uint16_t v = 0;
        p.ReadU16(v);
        return v;
    }
    std::uint8_t U8()
    {
        std::uint8_t v = 0;
        p.ReadU8(v);
        return v;
    }
    float F32()
    {
        float v = 0;
        p.ReadU32(v);
        return v;
    }
    std::u16string Text()
    {
        std::u16string v;
        p.ReadWString(v);
        return v;
    }
    // Consumes the bytes as well as checking them, so the call is needed to reach the next record
    // even where the padding itself is of no interest.
    void Zeros(int n)
    {
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(U8(), 0) << "padding byte " << i;
        }
    }
};

// The load reply read in the order it is written, a step a part of it; the
// steps share the reply and what earlier parts read.
class CharacterLoadFields : public CharacterLoadReply {
protected:
    void SeedEveryList()
    {
        key = Key();
        // pc_info names its server and slot columns differently from the other tables, so it needs
        // a key text of its own.
        pcKey = " user_id = " + std::to_string(account) + " and server_num = 0 and char_slot_num = 0 ";

        // Rows for every list, so that each record layout is read at least once.
        Exec("delete from item_slot where" + key + ";");
        // Without a column list the values follow the order of the table: item, level, count,
        // colour, page and position come after the character's key. The first two rows are single
        // herbs at page 0, position 3, which the reply must merge to a count of 2; the third is
        // the staff at page 1, position 0.
        Exec("insert into item_slot values(" + std::to_string(account) + ",0,0,101,0,1,-1,0,3,9001),(" +
             std::to_string(account) + ",0,0,101,0,1,-1,0,3,9002),(" + std::to_string(account) +
             ",0,0,1,4,1,16746496,1,0,9003);");
        Exec("update pc_info set gold = 4321, token = 17, attendance = 5, self_introduction = 'Hi there', "
             "connect_hours = "
             "datetime('now','localtime','-2 days') where" +
             pcKey + ";");
        // 400 seconds are two stamina intervals of 180 seconds and 40 left over. The load should
        // therefore raise stamina from 10 to 12 and keep the 40 seconds, as Assistant checks.
        Exec("update assistant_info set current_stamina = 10, update_stamina_time = "
             "datetime('now','localtime','-400 seconds'), health = 1 where" +
             key + ";");
        assistantId = Scalar("select id from assistant_info where" + key + " limit 1");
        // Two rows for the same assistant, with different ages and flags, so that Hospital can
        // tell which of them was sent.
        Exec("insert into assistant_cure_state values(" + std::to_string(account) + ",0,0," + assistantId +
             ",datetime('now','localtime','-20 seconds'),0),(" + std::to_string(account) + ",0,0," + assistantId +
             ",datetime('now','localtime','-5 seconds'),1);");
        Exec("insert into dragon_cure_state values(" + std::to_string(account) +
             ",0,0,0,datetime('now','localtime','-30 seconds'),1);");
        Exec("insert into making_item_state values(" + std::to_string(account) +
             ",0,0,1,1,datetime('now','localtime','-1 day'),2,0,0);");
        Exec("delete from mailbox;");
        // Each text packs the received flag and the age: for "0,'-8 days'" substr(0, 1) is 0 and
        // substr(2) is the quoted age. One letter is already received and one is eight days old,
        // which leaves two for the reply to count.
        for (const char* receipt_age : {"0,'-1 hours'", "1,'-1 hours'", "0,'-8 days'", "0,'-2 days'"}) {
            const std::string v(receipt_age);
            // The table was just emptied, so max(id) is null at first; ifnull makes it -1 and the
            // first letter gets id 0.
            Exec("insert into mailbox values((select ifnull(max(id), -1) + 1 from mailbox),0,9,0," +
                 std::to_string(account) + ",0,0,datetime('now','localtime'," + v.substr(2) + ")," + v.substr(0, 1) +
                 ",null,0,0,0);");
        }
    }

    void LoadTheReply()
    {
        std::uint8_t result = 0;
        // Assigns to the member that r refers to, so the reader sees the new packet without being
        // set up again.
        reply = Load(result);
        ASSERT_EQ(reply.GetId(), 11);
        ASSERT_EQ(result, kReplySuccess);
    }

    void CharacterRow()
    {
        // 2..12: the character row.
        const Rows pc = Query("select inven_slot_cnt, char_name, gold, self_introduction, inven_space_cnt, token, "
                              "sel_deck_id, attendance from pc_info where" +
                              pcKey);
        ASSERT_EQ(pc.size(), 1u);
        EXPECT_EQ(r.U8(), N(pc[0][0]));
        EXPECT_EQ(r.Text(), u"Ember");
        EXPECT_EQ(r.U16(), 0) << "server";
        EXPECT_EQ(r.U16(), 0) << "slot";
        EXPECT_EQ(r.I32(), 4321);
        EXPECT_EQ(r.Text(), u"Hi there");
        // Kept in the fixture because Inventory needs it as the upper limit for the number of
        // positions.
        spaces = r.U16();
        EXPECT_EQ(spaces, N(pc[0][4]));
        EXPECT_EQ(r.I32(), 17);
        EXPECT_EQ(r.U16(), N(pc[0][6])) << "selected deck";
        EXPECT_EQ(r.U16(), 5) << "attendance";
        EXPECT_EQ(r.U8(), 1) << "last collected two days ago";
    }

    void Inventory()
    {
        // 13: inventory, the two herb rows at (0, 3) merged; whatever else the load
        // itself handed out is stored too.
        std::map<std::pair<long long, long long>, std::vector<long long>> storedItems;
        // Grouping by page and position does in SQL the merging that the load has to do, so the
        // two herb rows become one entry with a count of 2.
        for (const auto& row : Query("select slot_idx, inven_idx, id, current_lev, sum(count), dyeing_color from "
                                     "item_slot where" +
                                     key + " group by slot_idx, inven_idx")) {
            // A colour is stored signed and sent unsigned: the mask turns the stored -1 into
            // 4294967295, the 0xFFFFFFFF found in the reply.
            storedItems[{N(row[0]), N(row[1])}] = {N(row[2]), N(row[3]), N(row[4]), N(row[5]) & 0xFFFFFFFF};
        }
        const std::uint32_t positions = r.U32();
        EXPECT_LE(positions, spaces);
        std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
        int filled = 0;
        // The count comes from the reply itself, so the loop also stops once the packet runs dry;
        // a wrong count cannot keep it going.
        for (std::uint32_t i = 0; i < positions && reply.IsGood(); ++i) {
            const std::uint32_t item = r.U32();
            const std::uint16_t level = r.U16(), count = r.U16();
            const std::uint32_t colour = r.U32(), page = r.U32(), position = r.U32();
            EXPECT_TRUE(seen.insert({page, position}).second) << "position listed twice";
            EXPECT_LT(position, 16u);
            if (item == kReplyHerb) {
                ++filled;
                EXPECT_EQ(std::make_tuple(level, count, colour, page, position),
                          std::make_tuple(std::uint16_t{0}, std::uint16_t{2}, 0xFFFFFFFFu, 0u, 3u));
            } else if (item == kReplyStaff) {
                ++filled;
                EXPECT_EQ(std::make_tuple(level, count, colour, page, position),
                          std::make_tuple(std::uint16_t{4}, std::uint16_t{1}, 16746496u, 1u, 0u));
            }
            // A position that is sent but not stored must be an empty one: item, level and count 0
            // and the colour 0xFFFFFFFF. A match is erased from the map, so what is left after the
            // loop are stored positions the reply did not mention.
            const auto stored = storedItems.find({page, position});
            if (stored == storedItems.end()) {
                EXPECT_EQ(std::make_tuple(item, level, count, colour),
                          std::make_tuple(0u, std::uint16_t{0}, std::uint16_t{0}, 0xFFFFFFFFu))
                    << "page " << page << " position " << position;
            } else {
                EXPECT_EQ((std::vector<long long>{item, level, count, colour}), stored->second)
                    << "page " << page << " position " << position;
                storedItems.erase(stored);
            }
        }
        EXPECT_EQ(filled, 2);
        EXPECT_TRUE(storedItems.empty()) << storedItems.size() << " stored positions not sent";

        // Elapsed times are read a moment apart from the load: the tolerances
        // allow for a slow, loaded machine, not for a wrong clock.
    }

    void ClockSinceFour()
    {
        // 14: milliseconds since today's 04:00, local time.
        const long long sinceFour =
            1000 *
            Number("select strftime('%s','now','localtime') - strftime('%s', date('now','localtime') || "
                   "' 04:00:00') + 86400") %
            86400000;
        // From 20 hours up the remainder stands for a time before 04:00 and is turned negative:
        // 82800000 at 03:00 becomes -3600000, one hour still to go. After 04:00 the value stays
        // below 20 hours, as the day ends there.
        const long long signedSinceFour = sinceFour >= 20 * 3600 * 1000LL ? sinceFour - 86400000 : sinceFour;
        EXPECT_NEAR(static_cast<double>(r.I32()), static_cast<double>(signedSinceFour), 10000.0);
    }

    void Habitats()
    {
        // 15: habitats.
        const Rows habitats = Query("select habitat_id, id, slot_size, strftime('%s','now','localtime') - "
                                    "strftime('%s', mating_time) from user_dragon_habitat where" +
                                    key + " order by id");
        ASSERT_EQ(r.U32(), habitats.size());
        for (const auto& h : habitats) {
            EXPECT_EQ(r.U32(), N(h[0]));
            EXPECT_EQ(r.U32(), N(h[1]));
            EXPECT_EQ(r.U32(), N(h[2]));
            EXPECT_NEAR(static_cast<double>(r.U32()), static_cast<double>(N(h[3])), 10.0);
        }
    }

    void DragonIds()
    {
        // 16: every dragon's id; the account's first dragon on the server is 0.
        const Rows dragons = Query("select id from dragon_info where" + key + " order by id");
        // Sets, so the order in which the reply lists the dragons is left open; only which ids it
        // holds is compared.
        std::set<std::uint32_t> storedIds, sentIds;
        for (const auto& d : dragons) {
            storedIds.insert(static_cast<std::uint32_t>(N(d[0])));
        }
        const std::uint32_t dragonCount = r.U32();
        for (std::uint32_t i = 0; i < dragonCount && reply.IsGood(); ++i) {
            sentIds.insert(r.U32());
        }
        EXPECT_EQ(sentIds, storedIds);
        // Id 0 is a real dragon. That is why the decks below need a separate flag for an empty
        // place and cannot use 0 for it.
        EXPECT_EQ(sentIds.count(0), 1u);
    }

    void Assistant()
    {
        // 17..24: the assistant, its stamina brought up to date first.
        const Rows as =
            Query("select id, char_id, health, arena_point, maximum_cost, current_stamina, max_stamina, "
                  "is_wait_state, current_hp, max_hp, current_mp, max_mp, level, total_exp, current_exp, "
                  "striking_power, defensive_power, agility, pure_max_hp, pure_max_mp, pure_striking_power, "
                  "pure_defensive_power, pure_agility, ability_point, hair_id, hair_color, "
                  "strftime('%s','now','localtime') - strftime('%s', update_stamina_time) "
                  "from assistant_info where" +
                  key);
        ASSERT_EQ(as.size(), 1u);
        const auto& a = as[0];
        EXPECT_EQ(r.U8(), N(a[0]));
        EXPECT_EQ(r.U32(), N(a[1])) << "character id";
        EXPECT_EQ(r.U32(), 1u) << "health";
        EXPECT_EQ(r.I32(), N(a[3])) << "arena points";
        EXPECT_EQ(r.U16(), N(a[4])) << "maximum cost";
        EXPECT_EQ(r.U16(), 12) << "two whole intervals of 400 seconds";
        EXPECT_EQ(N(a[5]), 12) << "stored too";
        EXPECT_EQ(r.U16(), N(a[6])) << "maximum stamina";
        // 400 - 2 * 180 = 40: the clock moves forward by the whole intervals only. Set to the
        // present instead, it would lose the 40 seconds already waited for the next point. The
        // reply gives the same remainder in milliseconds.
        EXPECT_NEAR(static_cast<double>(N(a[26])), 40.0, 10.0) << "the remainder is kept";
        EXPECT_NEAR(static_cast<double>(r.U32()), 40000.0, 10000.0) << "since the stamina clock";
        EXPECT_EQ(r.U8(), N(a[7])) << "waiting";
        // Columns 8 to 23 of the query, from current_hp to ability_point, are in the order of the
        // reply, so a loop can cover them. A column moved in the query would shift every
        // comparison after it.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(r.U32(), static_cast<std::uint32_t>(N(a[8 + i]))) << "status value " << i;
        }
        EXPECT_EQ(r.U16(), N(a[24])) << "hair";
        EXPECT_EQ(r.U32(), static_cast<std::uint32_t>(N(a[25]))) << "hair colour";

        const Rows skills = Query("select id, current_level, is_training, end_training, is_learn from assistant_skill "
                                  "where" +
                                  key + " and assistant_id = " + assistantId);
        ASSERT_EQ(r.U32(), skills.size());
        for (const auto& s : skills) {
            EXPECT_EQ(r.U32(), N(s[0]));
            EXPECT_EQ(r.U8(), 1);
            const float progress = r.F32();
            EXPECT_TRUE(progress >= 0.0f && progress <= 1.0f) << progress;
            EXPECT_EQ(r.U32(), 0u);
            EXPECT_EQ(r.U8(), N(s[1]));
            EXPECT_EQ(r.U8(), N(s[2]));
            EXPECT_EQ(r.U8(), N(s[3]));
            EXPECT_EQ(r.U8(), N(s[4]));
        }
    }

    void Recipes()
    {
        // 25: known recipes of kinds 1, 2 and 4, each kind a mask over the item's attribute.
        for (const int bit : {0x1, 0x6, 0x1080}) {
            // The three lists follow one another in the reply, each with its own count. A mask
            // matches on one shared bit: an attribute of 0x4 gives 0x4 & 0x6 = 0x4 and falls in
            // the second list. The rowid order is the order in which the reply must list the
            // recipes.
            const Rows recipes = Query("select m.item_id, m.making_time, m.price, m.level_min from pc_making_item_list "
                                       "p join making_item_info m "
                                       "on m.item_id = p.item_id join item i on i.id = p.item_id where" +
                                       std::string(" p.user_id = ") + std::to_string(account) +
                                       " and p.pc_server_num = 0 and p.pc_char_slot_num = 0 and (i.attribute & " +
                                       std::to_string(bit) + ") order by p.rowid");
            const std::uint32_t count = r.U32();
            ASSERT_EQ(count, recipes.size()) << "attribute " << bit;
            for (const auto& m : recipes) {
                EXPECT_EQ(r.U32(), N(m[0]));
                EXPECT_EQ(r.U32(), N(m[1]));
                EXPECT_EQ(r.I32(), N(m[2]));
                EXPECT_EQ(r.U32(), N(m[3]));
                const Rows parts = Query("select ingredient_item_id, number_of_required from making_ingredient_items "
                                         "where item_id = " +
                                         m[0]);
                // Multisets leave the order of the ingredients open but still notice if one is
                // listed twice or not often enough.
                std::multiset<std::pair<long long, long long>> stored, sent;
                for (const auto& part : parts) {
                    stored.insert({N(part[0]), N(part[1])});
                }
                ASSERT_EQ(r.U32(), parts.size()) << "recipe " << m[0];
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    const std::uint32_t ingredient = r.U32();
                    const std::uint16_t required = r.U16();
                    EXPECT_EQ(r.U16(), 0);
                    sent.insert({ingredient, required});
                }
                EXPECT_EQ(sent, stored) << "recipe " << m[0];
            }
        }
    }

    void Decks()
    {
        // 26: decks; the new character's first dragon (id 0) leads the first deck.
        const Rows decks = Query("select deck_id, deck_index, ifnull(pet_id, 0), pet_id is null, leader is not null "
                                 "from user_deck_info where" +
                                 key + " order by deck_id, deck_index");
        ASSERT_EQ(r.U32(), decks.size());
        int leaders = 0;
        for (const auto& d : decks) {
            // The values are read into variables first because C++ does not fix the order in which
            // function arguments are evaluated; reads placed directly in make_tuple could take the
            // fields in the wrong order. The same holds for the costume parts.
            const std::uint32_t pet = r.U32();
            const auto deck = static_cast<std::int16_t>(r.U16());
            const std::uint8_t position = r.U8(), empty = r.U8(), leader = r.U8();
            r.Zeros(3);
            EXPECT_EQ(std::make_tuple(pet, deck, position, empty, leader),
                      std::make_tuple(static_cast<std::uint32_t>(N(d[2])), static_cast<std::int16_t>(N(d[0])),
                                      static_cast<std::uint8_t>(N(d[1])), static_cast<std::uint8_t>(N(d[3])),
                                      static_cast<std::uint8_t>(N(d[4]))));
            if (leader != 0) {
                ++leaders;
                EXPECT_EQ(pet, 0u);
                EXPECT_EQ(empty, 0);
            }
        }
        // One leader over all decks together, not one for each deck.
        EXPECT_EQ(leaders, 1);
    }

    void MailAndMaking()
    {
        // 27: unreceived mail still within its keeping time: the hour-old and the two-day-old one.
        EXPECT_EQ(r.U32(), 2u);

        // 28: the making ordered a day ago is done.
        ASSERT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U32(), 1u) << "shop kind";
        EXPECT_EQ(r.U32(), 1u) << "item";
        // A tick value and not a duration. The unsigned difference holds even when the order is
        // older than the clock: one hour after the clock started, at 3600000, the order's tick
        // wraps to 4212167296, and subtracting it still gives 86400000.
        const std::uint32_t makingClock = r.U32();
        EXPECT_NEAR(static_cast<double>(timeGetTime() - makingClock), 86400000.0, 10000.0);
        EXPECT_EQ(r.U32(), 2u) << "count";
        EXPECT_EQ(r.F32(), 1.0f);
        EXPECT_EQ(r.U32(), 0u) << "making id";
        EXPECT_EQ(r.U8(), 1) << "done";
        r.Zeros(3);
    }

    void Hospital()
    {
        // 29, 30: hospital; only the first assistant row is sent.
        const long long assistantCure = Number("select sum(cure_time) from health_info where attr & 1");
        ASSERT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U32(), N(assistantId));
        // The tolerance accepts 15100 to 24900 ms. The second row, seeded 5 seconds back, falls
        // outside it, so this shows that the older row was the one sent.
        EXPECT_NEAR(static_cast<double>(timeGetTime() - r.U32()), 20000.0, 4900.0);
        EXPECT_EQ(r.U32(), static_cast<std::uint32_t>(assistantCure));
        const float cureProgress = r.F32();
        EXPECT_TRUE(cureProgress >= 0.0f && cureProgress <= 1.0f);
        EXPECT_EQ(r.U8(), 0) << "first row not fully recovered";
        r.Zeros(3);
        ASSERT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U32(), 0u) << "dragon 0";
        EXPECT_NEAR(static_cast<double>(timeGetTime() - r.U32()), 30000.0, 4900.0);
        // The cure time and the progress of the dragon are read only to get past them; what
        // follows is the recovered flag, seeded as 1.
        r.U32();
        r.F32();
        EXPECT_EQ(r.U8(), 1);
        r.Zeros(3);
    }

    void Costumes()
    {
        // 31: nine costume parts; a part is the lowest of bits 0..8 of the row's attribute.
        const Rows worn =
            Query("select e.item_id, e.pc_slot_idx, e.pc_inven_idx, c.offset_x, c.offset_y, c.layer, "
                  "e.is_equip, e.costume_attribute from costume_equip_info e left join costume_info c on "
                  "c.item_id = e.item_id where" +
                  std::string(" e.user_id = ") + std::to_string(account) +
                  " and e.pc_server_num = 0 and e.pc_char_slot_num = 0 and e.assistant_id = " + assistantId);
        ASSERT_EQ(r.U32(), 9u);
        int wornParts = 0;
        for (int part = 0; part < 9; ++part) {
            const std::vector<std::string>* row = nullptr;
            for (const auto& w : worn) {
                const long long attribute = N(w[7]);
                int lowest = 0;
                // Finds the lowest set bit: 0xC has bits 2 and 3 and gives part 2. With none of
                // the nine bits set the count stops at 9, which the line below turns into part 0.
                while (lowest < 9 && (attribute & (1LL << lowest)) == 0) {
                    ++lowest;
                }
                if ((lowest == 9 ? 0 : lowest) == part) {
                    row = &w;
                }
            }
            const std::uint32_t item = r.U32(), page = r.U32(), position = r.U32();
            const std::int32_t x = r.I32(), y = r.I32();
            const std::uint16_t layer = r.U16();
            const std::uint8_t equipped = r.U8();
            r.Zeros(1);
            // A part with no stored row is still sent, as a record of zeros, so the reply has nine
            // records whatever the character wears.
            if (row == nullptr) {
                EXPECT_EQ(std::make_tuple(item, page, position, x, y, layer, equipped),
                          std::make_tuple(0u, 0u, 0u, 0, 0, std::uint16_t{0}, std::uint8_t{0}))
                    << "part " << part;
                continue;
            }
            ++wornParts;
            const auto& w = *row;
            EXPECT_EQ(std::make_tuple(item, page, position, x, y, layer, equipped),
                      std::make_tuple(static_cast<std::uint32_t>(N(w[0])), static_cast<std::uint32_t>(N(w[1])),
                                      static_cast<std::uint32_t>(N(w[2])), static_cast<std::int32_t>(N(w[3])),
                                      static_cast<std::int32_t>(N(w[4])), static_cast<std::uint16_t>(N(w[5])),
                                      static_cast<std::uint8_t>(N(w[6]))))
                << "part " << part;
        }
        // Had two rows led to the same part, only the later one would have been compared. Equal
        // counts show that each stored row had a part to itself.
        EXPECT_EQ(wornParts, static_cast<int>(worn.size()));
    }

    void ShopLists()
    {
        // 32: shop lists of kinds 1, 2 and 4.
        for (const std::uint32_t kind : {1u, 2u, 4u}) {
            const Rows items = Query("select item_id from pc_shop_sell_list where" + key +
                                     " and local_id = " + std::to_string(kind) + " order by rowid");
            // The kind stands before the count and is sent even when its list is empty, so each of
            // the three lists takes at least these two values.
            EXPECT_EQ(r.U32(), kind);
            ASSERT_EQ(r.U32(), items.size()) << "kind " << kind;
            for (const auto& i : items) {
                EXPECT_EQ(r.U32(), N(i[0]));
            }
        }
    }

    void CultivationPlots()
    {
        // 33: cultivation plots with the time until ripe.
        const Rows plots = Query("select u.id, u.cultivation_list_id, u.level, (strftime('%s', u.update_time) - "
                                 "strftime('%s','now','localtime')) * 1000 + c.delay from user_cultivation_list u "
                                 "left join cultivation_list c on c.id = u.id where" +
                                 std::string(" u.user_id = ") + std::to_string(account) +
                                 " and u.pc_server_num = 0 and u.pc_char_slot_num = 0 order by u.id");
        ASSERT_EQ(r.U32(), plots.size());
        for (const auto& p : plots) {
            EXPECT_EQ(r.U32(), N(p[0]));
            EXPECT_EQ(r.U32(), N(p[1]));
            EXPECT_EQ(r.U32(), N(p[2]));
            const std::int32_t left = r.I32();
            EXPECT_NEAR(static_cast<double>(left), static_cast<double>(N(p[3])), 10000.0) << "plot " << p[0];
            const std::uint8_t ripe = r.U8();
            EXPECT_LE(ripe, 1);
        }
    }

    void CurrentEvents()
    {
        // 34: the current events as stored.
        const Rows events = Query("select event_id, event_pc, condition_pc, value_param from user_current_event "
                                  "where" +
                                  key + " order by rowid");
        ASSERT_EQ(r.U32(), events.size());
        // Without this an empty table would match an empty list, and the loop below would check
        // nothing.
        ASSERT_FALSE(events.empty()) << "a new character runs its tutorial";
        for (const auto& e : events) {
            EXPECT_EQ(r.U32(), N(e[0]));
            EXPECT_EQ(r.U32(), N(e[1]));
            EXPECT_EQ(r.U32(), N(e[2]));
            EXPECT_EQ(r.U32(), N(e[3]));
            // The value is unsigned, so this limit of 86400000 ms also catches a time that ran
            // below zero, as that would show up as a very large number.
            EXPECT_LE(r.U32(), 24u * 3600 * 1000) << "time left of event " << e[0];
        }
    }

    void ClearedStages()
    {
        // 35: cleared stages over all stages.
        const double all = static_cast<double>(Number("select count(*) from adventure_stage_info"));
        const double cleared = static_cast<double>(
            Number("select count(*) from user_adventure_stage_info where" + key + " and clear_count > 0"));
        // Guards the division, and with no stages at all the ratio would say nothing. The
        // comparison is made as float because that is how the reply carries it.
        ASSERT_GT(all, 0.0);
        EXPECT_FLOAT_EQ(r.F32(), static_cast<float>(cleared / all));
    }

    void FirstStage()
    {
        // 36, 37: a new character stands in its first stage: region, stage, the
        // open regions with their time left, and the stage's row.
        const Rows stage = Query("select region_id, adventure_stage_info_id, enable_stage, clear_count, step, "
                                 "ifnull(last_clear_step, -1) from user_adventure_stage_info where" +
                                 key + " and is_in_progress = 1 order by rowid limit 1");
        ASSERT_EQ(stage.size(), 1u);
        const auto& st = stage[0];
        ASSERT_EQ(r.U8(), 1);
        EXPECT_EQ(r.U16(), N(st[0])) << "region";
        EXPECT_EQ(r.U16(), N(st[1])) << "stage";
        const std::uint32_t regionCount = r.U32();
        // Eight bytes a region: the id, two bytes of padding and the time left, which is read
        // without a check. Each region must have at least one stage row of this character.
        for (std::uint32_t i = 0; i < regionCount && reply.IsGood(); ++i) {
            const std::uint16_t region = r.U16();
            EXPECT_EQ(r.U16(), 0) << "padding";
            r.U32();
            EXPECT_GT(Number("select count(*) from user_adventure_stage_info where" + key +
                             " and region_id = " + std::to_string(region)),
                      0)
                << "region " << region;
        }
        ASSERT_EQ(r.U32(), 1u) << "one row for the stage";
        EXPECT_EQ(r.U8(), N(st[2])) << "enabled";
        EXPECT_EQ(r.U32(), N(st[3])) << "clear count";
        r.U32(); // entry level: from the stage script
        EXPECT_EQ(r.I32(), N(st[4])) << "step";
        EXPECT_EQ(r.I32(), N(st[5])) << "last cleared step";
        EXPECT_EQ(r.U16(), N(st[1])) << "stage id";
        r.U16(); // stamina cost: from the stage script
        // A text of variable length, read only so that the value after it is found; its content is
        // not compared.
        r.Text();
        r.U32(); // time left
        // The two checks close the whole walk. A good packet shows that no read along the way ran
        // past its end, and nothing remaining shows that the steps covered every byte.
        EXPECT_TRUE(reply.IsGood());
        EXPECT_EQ(reply.Remaining(), 0u) << "nothing after the stage row";
    }

    std::string key;
    std::string pcKey;
    std::string assistantId;
    std::uint16_t spaces = 0; // inventory positions, from the character row
    cStdPacket reply;
    // Holds a reference to the reply above, so both share one read position, and looking at
    // reply.IsGood() tells how the reader's calls went.
    Reader r{reply};
};

// The steps must run in this order, since each one starts where the one before stopped reading. A
// failed ASSERT leaves only the step it is in; the wrapper ends the test there, because after a
// wrong count the later steps would read from the wrong place.
TEST_F(CharacterLoadFields, EveryFieldComesFromTheCharactersRows)
{
    ASSERT_NO_FATAL_FAILURE(SeedEveryList());
    ASSERT_NO_FATAL_FAILURE(LoadTheReply());
    ASSERT_NO_FATAL_FAILURE(CharacterRow());
    ASSERT_NO_FATAL_FAILURE(Inventory());
    ASSERT_NO_FATAL_FAILURE(ClockSinceFour());
    ASSERT_NO_FATAL_FAILURE(Habitats());
    ASSERT_NO_FATAL_FAILURE(DragonIds());
    ASSERT_NO_FATAL_FAILURE(Assistant());
    ASSERT_NO_FATAL_FAILURE(Recipes());
    ASSERT_NO_FATAL_FAILURE(Decks());
    ASSERT_NO_FATAL_FAILURE(MailAndMaking());
    ASSERT_NO_FATAL_FAILURE(Hospital());
    ASSERT_NO_FATAL_FAILURE(Costumes());
    ASSERT_NO_FATAL_FAILURE(ShopLists());
    ASSERT_NO_FATAL_FAILURE(CultivationPlots());
    ASSERT_NO_FATAL_FAILURE(CurrentEvents());
    ASSERT_NO_FATAL_FAILURE(ClearedStages());
    ASSERT_NO_FATAL_FAILURE(FirstStage());
}

} // namespace
} // namespace Lumra
