/*
 * Checks how mail contents and jewels move through the inventory of a logged-in character,
 * comparing the list in memory with the item_slot rows after each step. Both sides are reduced to
 * the same map of position to item and count, so one expected value serves for both. Mails are
 * built as database rows plus the record that ReceiveMail takes. Jewels start as inventory items,
 * become a row in using_list_of_jewels when equipped, and return to the inventory when cleared.
 * The character starts each test with 100 gold, 50 cash and 10 tokens.
 */
#include "server/testkit/LoggedInUserFixture.h"

#include "gamedata/MailRecords.h"
#include "server/db/DBMail.h"

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

namespace Lumra {
namespace {

constexpr std::uint32_t kHerb = 101;   // group item: 99 per position
constexpr std::uint32_t kSword = 2;    // one per position, one jewel slot
constexpr std::uint32_t kGarnet = 186; // a jewel, group item

// (page, position) -> (item id, count) of the non-empty entries.
using Holdings = std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<std::uint32_t, std::uint32_t>>;

class MailJewelTest : public TestKit::cLoggedInUserTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as it provides the user whose inventory is emptied
        // next.
        TestKit::cLoggedInUserTest::SetUp();
        SetInventory({});
    }

    // A sword at (0, 0) and a stack of `garnets` garnets at (0, 1), as the
    // jewel calls take them.
    void PutSwordAndGarnets(std::uint16_t garnets, InvenSlot& sword, InvenSlot& garnet)
    {
        // Both pushes pass the same trailing zeros, yet the garnets land at (0, 1): PushItem
        // chooses the position. A failed ASSERT leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(user->PushItem(Slot(kSword, 1, 0, 0)));
        ASSERT_TRUE(user->PushItem(Slot(kGarnet, garnets, 0, 0)));
        sword = At(0, 0);
        garnet = At(0, 1);
        ASSERT_EQ(sword.item_id, kSword);
        ASSERT_EQ(garnet.item_id, kGarnet);
        ASSERT_EQ(garnet.count, garnets);
    }

    // The in-memory entry at a position (an empty record when there is none).
    InvenSlot At(std::uint32_t page, std::uint32_t position) const
    {
        for (const InvenSlot& s : user->GetPlayerInfo().inventory) {
            if (s.slot_idx == page && s.inven_idx == position) {
                return s;
            }
        }
        return InvenSlot{};
    }

    Holdings Memory() const
    {
        Holdings h;
        for (const InvenSlot& s : user->GetPlayerInfo().inventory) {
            if (s.item_id != 0) {
                h[{s.slot_idx, s.inven_idx}] = {s.item_id, s.count};
            }
        }
        return h;
    }

    // The character's item_slot rows, one per piece, grouped by position.
    Holdings Stored()
    {
        Holdings h;
        // Rows are summed per position and item and joined as text: a sword and two garnets read
        // "0:0:2:1 0:1:186:2".
        const std::string rows = Scalar(
            "select group_concat(slot_idx || ':' || inven_idx || ':' || id || ':' || n, ' ') from (select slot_idx, "
            "inven_idx, id, sum(count) as n from item_slot where user_id = 7 and pc_server_num = 1 and "
            "pc_char_slot_num = 2 group by slot_idx, inven_idx, id order by slot_idx, inven_idx)");
        std::size_t at = 0;
        while (at < rows.size()) {
            std::size_t end = rows.find(' ', at);
            if (end == std::string::npos) {
                // The last entry has no space after it, so it runs to the end of the text. `at`
                // then becomes size + 1, which ends the loop.
                end = rows.size();
            }
            unsigned page = 0, position = 0, item = 0, count = 0;
            std::sscanf(rows.substr(at, end - at).c_str(), "%u:%u:%u:%u", &page, &position, &item, &count);
            h[{page, position}] = {item, count};
            at = end + 1;
        }
        return h;
    }

    // A mail from account 9 to this character holding `items` (one generated item each).
    MailInfo Mail(const std::vector<std::uint32_t>& items, std::int32_t gold, std::int32_t cash, std::int32_t token,
                  std::uint32_t toUser = kUser, std::uint16_t toSlot = kSlot)
    {
        std::vector<std::uint64_t> ids;
        MailInfo mail;
        for (const std::uint32_t item : items) {
            // Generated ids start at 5000 and rise through the test, so a query can pick out the
            // mailed items with id >= 5000.
            const std::uint64_t id = m_nextGenerated++;
            Exec("insert into generated_item values(" + std::to_string(id) + "," + std::to_string(item) +
                 ",0,-1,1,9,1,0,datetime('now','localtime'),datetime('now','localtime'),0);");
            ids.push_back(id);
            mail.items.push_back({id, item, 0});
        }
        EXPECT_TRUE(DB::AddMailBox(kServer, 9, 0, toUser, toSlot, gold, cash, token, ids));
        // AddMailBox does not hand back the id here, so the highest one is read. This holds only
        // while no other mail is added in between.
        mail.id = static_cast<std::uint64_t>(Number("select max(id) from mailbox"));
        mail.gold = gold;
        mail.cash = cash;
        mail.token = token;
        return mail;
    }

    std::string Receipt(std::uint64_t mailId)
    {
        // Gives "0,0" for an unreceived mail and "1,1" for a received one. The parentheses are
        // needed because || binds tighter than IS NOT NULL in SQLite.
        return Scalar("select receipt || ',' || (the_date_of_receipt is not null) from mailbox where id = " +
                      std::to_string(mailId));
    }

    std::uint64_t m_nextGenerated = 5000;
};

TEST_F(MailJewelTest, MailContentsStackPlaceAndPay)
{
    ASSERT_TRUE(user->PushItem(Slot(kHerb, 97, 0, 0)));
    // The sword comes second in the mail but is placed last, because the three herbs are handled
    // together: 97 + 2 fills the stack to 99, and one is left over.
    const MailInfo mail = Mail({kHerb, kSword, kHerb, kHerb}, 40, 5, 3);
    ASSERT_TRUE(user->ReceiveMail(mail));

    // Two herbs top up the stack, the third opens the next free position,
    // then the sword takes the one after.
    const Holdings expected = {{{0, 0}, {kHerb, 99}}, {{0, 1}, {kHerb, 1}}, {{0, 2}, {kSword, 1}}};
    EXPECT_EQ(Memory(), expected);
    EXPECT_EQ(Stored(), expected);
    // All four items change form, including the two that vanished into an existing stack.
    EXPECT_EQ(Count("generated_item where id >= 5000 and possession_form = 0"), 4);
    EXPECT_EQ(Receipt(mail.id), "1,1");

    // The starting amounts plus the mail: 100 + 40, 50 + 5 and 10 + 3.
    EXPECT_EQ(user->GetPlayerInfo().gold, 140);
    EXPECT_EQ(user->GetUserInfo().cash, 55);
    EXPECT_EQ(user->GetPlayerInfo().token, 13);
    EXPECT_EQ(Number("select gold from pc_info where user_id = 7"), 140);
    EXPECT_EQ(Number("select cash from user_info where id = 7"), 55);
    EXPECT_EQ(Number("select token from pc_info where user_id = 7"), 13);

    // Money alone, no items.
    const MailInfo money = Mail({}, 0, 0, 7);
    ASSERT_TRUE(user->ReceiveMail(money));
    EXPECT_EQ(user->GetPlayerInfo().token, 20);
    EXPECT_EQ(Number("select token from pc_info where user_id = 7"), 20);
    EXPECT_EQ(Receipt(money.id), "1,1");
    EXPECT_EQ(Memory(), expected);
}

TEST_F(MailJewelTest, MailThatDoesNotFitIsRefusedWithoutATrace)
{
    // 32 positions: 31 swords leave one, the mail brings two.
    ASSERT_TRUE(user->PushItem(Slot(kSword, 31, 0, 0)));
    const Holdings before = Memory();
    const MailInfo mail = Mail({kSword, kSword}, 10, 0, 0);
    // The first sword would fit, but the mail is taken whole or not at all, and its gold stays
    // unpaid. No transaction is open here, so the unchanged rows are not the work of a rollback.
    EXPECT_FALSE(user->ReceiveMail(mail));
    EXPECT_EQ(Memory(), before);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Receipt(mail.id), "0,0");
    EXPECT_EQ(user->GetPlayerInfo().gold, 100);
    EXPECT_EQ(Number("select gold from pc_info where user_id = 7"), 100);

    // An item id of 0 is no item.
    MailInfo broken = Mail({}, 0, 0, 0);
    // Added to the record only; the mailbox row carries no items. ReceiveMail therefore has to
    // refuse it from the record it is given.
    broken.items.push_back({77, 0, 0});
    EXPECT_FALSE(user->ReceiveMail(broken));
    EXPECT_EQ(Receipt(broken.id), "0,0");
}

TEST_F(MailJewelTest, OnlyTheCharactersOwnUnreceivedMailIsReceived)
{
    const MailInfo other = Mail({}, 10, 0, 0, 9, 0); // another character's mail
    const MailInfo own = Mail({}, 10, 0, 0);
    ASSERT_TRUE(user->ReceiveMail(own));
    // Stands in for a caller's transaction: whatever a refused call wrote is undone, and the
    // results are kept in variables so that the checks run after the rollback.
    Exec("begin;");
    const bool second = user->ReceiveMail(own);
    const bool foreign = user->ReceiveMail(other);
    Exec("rollback;");
    EXPECT_FALSE(second) << "a mail is received once";
    EXPECT_FALSE(foreign) << "another character's mail is not ours to receive";
    EXPECT_EQ(Receipt(other.id), "0,0");
    // 100 + 10: only the first receipt paid.
    EXPECT_EQ(Number("select gold from pc_info where user_id = 7"), 110);
}

TEST_F(MailJewelTest, JewelGoesIntoTheItemAndComesBackOut)
{
    InvenSlot sword, garnet;
    ASSERT_NO_FATAL_FAILURE(PutSwordAndGarnets(1, sword, garnet));

    ASSERT_TRUE(user->EquipJewel(sword, garnet, 0));
    const Holdings swordOnly = {{{0, 0}, {kSword, 1}}};
    EXPECT_EQ(Memory(), swordOnly) << "the last garnet left its position";
    EXPECT_EQ(Stored(), swordOnly);
    // In order: garnet 186, in item 2, at page 0, position 0, jewel slot 0.
    EXPECT_EQ(Scalar("select jewel_item_id || ',' || equip_item_id || ',' || pc_equip_slot_idx || ',' || "
                     "pc_equip_inven_idx || ',' || jewel_slot_idx from using_list_of_jewels where user_id = 7"),
              "186,2,0,0,0");

    // The placements are pushed to the client whole.
    session.sent.clear();
    ASSERT_TRUE(user->UpdateJewelInfo(true, false));
    ASSERT_EQ(session.sent.size(), 1u);
    cStdPacket pushed = session.sent[0];
    EXPECT_EQ(pushed.GetId(), cBrisaleUser::kPushJewelInfo);
    // The start values differ from the expected ones, 9 against 0 for example, so a field that was
    // never read fails the comparison.
    std::uint8_t marker = 0, jewels = 0, slot = 9, costume = 9;
    std::uint32_t count = 0, jewel = 0, item = 0, page = 9, position = 9;
    std::uint8_t pad[3] = {1, 1, 1};
    pushed.ReadU8(marker).ReadU8(jewels).ReadU32(count);
    // One record per jewel: four 32-bit values, the slot byte and three zero bytes of padding, 20
    // bytes in all. The costume byte follows the last record.
    pushed.ReadU32(jewel).ReadU32(item).ReadU32(page).ReadU32(position).ReadU8(slot).ReadBytes(pad, 3);
    pushed.ReadU8(costume);
    EXPECT_TRUE(pushed.IsGood());
    EXPECT_EQ(std::tie(marker, jewels, count, costume), std::make_tuple(1, 1, 1u, 0));
    EXPECT_EQ(std::tie(jewel, item, page, position, slot), std::make_tuple(kGarnet, kSword, 0u, 0u, 0));
    EXPECT_EQ(pad[0] | pad[1] | pad[2], 0);
    // Together with IsGood this fixes the payload length: 1 + 1 + 4 + 20 + 1 = 27 bytes, none
    // missing and none over.
    EXPECT_EQ(pushed.Remaining(), 0u);
    ASSERT_EQ(user->GetJewelList().size(), 1u);

    // Out again: the freed position takes it.
    ASSERT_TRUE(user->ClearJewel(sword, kGarnet, 0));
    const Holdings both = {{{0, 0}, {kSword, 1}}, {{0, 1}, {kGarnet, 1}}};
    EXPECT_EQ(Memory(), both);
    EXPECT_EQ(Stored(), both);
    EXPECT_EQ(Count("using_list_of_jewels"), 0);

    // Nothing left in the slot to take out.
    EXPECT_FALSE(user->ClearJewel(sword, kGarnet, 0));
    EXPECT_EQ(Memory(), both);
    EXPECT_EQ(Stored(), both);
}

TEST_F(MailJewelTest, ClearedJewelJoinsItsStackOrIsRefused)
{
    InvenSlot sword, garnet;
    ASSERT_NO_FATAL_FAILURE(PutSwordAndGarnets(1, sword, garnet));
    ASSERT_TRUE(user->EquipJewel(sword, garnet, 0));

    // Three garnets meanwhile at (0, 1): the cleared one joins them.
    ASSERT_TRUE(user->PushItem(Slot(kGarnet, 3, 0, 0)));
    ASSERT_TRUE(user->ClearJewel(sword, kGarnet, 0));
    const Holdings joined = {{{0, 0}, {kSword, 1}}, {{0, 1}, {kGarnet, 4}}};
    EXPECT_EQ(Memory(), joined);
    EXPECT_EQ(Stored(), joined);
}

TEST_F(MailJewelTest, JewelRefusalsChangeNothing)
{
    InvenSlot sword, garnets;
    // Two garnets, so that the untouched record can serve as the stack case: EquipJewel takes a
    // record with a count of 1 only.
    ASSERT_NO_FATAL_FAILURE(PutSwordAndGarnets(2, sword, garnets));
    const Holdings before = Memory();
    ASSERT_EQ(Stored(), before);

    InvenSlot wrongItem = garnets;
    wrongItem.item_id = kHerb; // the position holds garnets
    InvenSlot nowhere = garnets;
    nowhere.inven_idx = 9; // an empty position
    const struct {
        const char* what;
        InvenSlot jewel;
    } cases[] = {
        {"another item at the jewel's position", wrongItem},
        {"nothing at the jewel's position", nowhere},
        {"a stack, not one jewel", garnets},
    };
    // Both copies are compared after each case, so a change is reported with the label of the call
    // that made it.
    for (const auto& c : cases) {
        EXPECT_FALSE(user->EquipJewel(sword, c.jewel, 0)) << c.what;
        EXPECT_EQ(Memory(), before) << c.what;
        EXPECT_EQ(Stored(), before) << c.what;
    }
    EXPECT_EQ(Count("using_list_of_jewels"), 0);
}

} // namespace
} // namespace Lumra
