// Item exchange and sale board messages written and read back, with every
// shorter body and every count beyond the body refused.
#include "gamedata/messages/ExchangeMessages.h"
#include "gamedata/messages/SaleBoardMessages.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using namespace MessageTest;

// Builds the page request shared by the exchange and sale board cases. Flag 0 means a search text
// follows; the case with flag 1 passes an empty text.
Msg::LoadItemExchangeListReq ExchangePage(std::uint8_t noSearch, std::u16string search)
{
    Msg::LoadItemExchangeListReq r;
    r.mode = 2;
    r.list = Msg::kExchangeMarket | 4;
    // Eight different bytes, so a swapped or truncated half cannot survive the round trip.
    r.lowest_id = 0x0102030405060708ull;
    r.highest_id = 9;
    r.page_size = 50;
    r.no_search = noSearch;
    r.search = std::move(search);
    return r;
}

// Quotes, backslashes and a line break must come back unchanged, since the messages carry text
// without escaping it. The writer is left to the caller because not every list sends it.
Msg::SaleBoardEntry Post(std::uint64_t id, std::u16string writer)
{
    return {id, 7, -3, u"Ti'tle\\", u"A \"calm\" one\nsecond line", std::move(writer)};
}

TEST(ExchangeMessages, RoundTrip)
{
    const ItemExchangeListEntry post{0x1122334455667788ull, 101, 0xFFFFFFFFu, 250, 513, 99};
    // The last argument of CountTooLarge is the byte offset of the count, 0 here because these
    // answers begin with it.
    RunCases({
        RoundTrip("write", Msg::WriteItemExchangeReq{101, 2, 17, 99, -5}),
        RoundTrip("write answer", Msg::WriteItemExchangeAns{{{101, 1, 3, 0xFFFFFFFFu, 0, 2}, {}}}),
        CountTooLarge("write answer count", Msg::WriteItemExchangeAns{{{101, 1, 3, 0xFFFFFFFFu, 0, 2}}}, 0),
        RoundTrip("list with a search", ExchangePage(0, u"50%_\\'")),
        RoundTrip("list without a search", ExchangePage(1, u"")),
        RoundTrip("list answer", Msg::LoadItemExchangeListAns{{post, post}, 1, 0}),
        RoundTrip("empty list answer", Msg::LoadItemExchangeListAns{{}, 0, 1}),
        CountTooLarge("list answer count", Msg::LoadItemExchangeListAns{{post}, 1, 1}, 0),
        RoundTrip("cancel", Msg::CancelItemExchangeReq{0xFEDCBA9876543210ull}),
        RoundTrip("cancel answer", Msg::CancelItemExchangeAns{}),
        RoundTrip("buy", Msg::BuyingItemExchangeReq{5, 255}),
        RoundTrip("buy answer", Msg::BuyingItemExchangeAns{-1}),
    });

    // Request 127 is 18 bytes; a post in the list takes 23.
    EXPECT_EQ(Encode(Msg::WriteItemExchangeReq{1, 2, 3, 4, 5}),
              (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 5, 0, 0, 0}));
    // The wire order differs from the member order: the final member, 8, is written as one byte
    // before the two bytes of 0x0607. The total is 4 for the count, 23 for the post and 2 for the
    // closing flags.
    EXPECT_EQ(Encode(Msg::LoadItemExchangeListAns{{{2, 3, 4, 5, 0x0607, 8}}, 1, 0}),
              (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0,
                                         0, 4, 0, 0, 0, 5, 0, 0, 0, 8, 7, 6, 1, 0}));

    // A body that ends before the no-search flag reads as a search whose text
    // is missing.
    cStdPacket noFlag(Msg::LoadItemExchangeListReq::kId);
    // These 28 bytes stop just before the flag. A missing flag must not pass for "no search", so
    // the read fails.
    noFlag.WriteU32(0).WriteU32(1).WriteU64(0).WriteU64(0).WriteU32(20);
    Msg::LoadItemExchangeListReq back;
    EXPECT_FALSE(back.Read(noFlag));
    cStdPacket flagZero(Msg::LoadItemExchangeListReq::kId);
    // The same 28 bytes followed by flag 0 and a text are complete. The message object is reused
    // after the failed read, so reading must replace what it held.
    flagZero.WriteU32(0).WriteU32(1).WriteU64(0).WriteU64(0).WriteU32(20).WriteU8(0).WriteWString(u"ab");
    ASSERT_TRUE(back.Read(flagZero));
    EXPECT_EQ(back.search, u"ab");
}

TEST(SaleBoardMessages, RoundTrip)
{
    // The count offset is 4 here, as a four-byte list value comes first. Posts of a user's own
    // list are given an empty writer, because a name would not be sent and could not come back
    // equal.
    RunCases({
        RoundTrip("list", Msg::LoadSaleBoardListReq{ExchangePage(0, u"x%")}),
        RoundTrip("board answer",
                  Msg::LoadSaleBoardListAns{Msg::kSaleBoardOthers, {Post(1, u"Bea"), Post(2, u"")}, 1, 1}),
        RoundTrip("own answer", Msg::LoadSaleBoardListAns{Msg::kSaleBoardOthers | 1, {Post(3, u"")}, 0, 1}),
        RoundTrip("empty answer", Msg::LoadSaleBoardListAns{0, {}, 0, 0}),
        CountTooLarge("board answer count", Msg::LoadSaleBoardListAns{Msg::kSaleBoardOthers, {Post(1, u"B")}, 0, 0}, 4),
        CountTooLarge("own answer count", Msg::LoadSaleBoardListAns{0, {Post(1, u"")}, 0, 0}, 4),
        RoundTrip("write", Msg::WriteSaleBoardReq{9, 500, u"T'", u"D\\"}),
        RoundTrip("write answer", Msg::WriteSaleBoardAns{0}),
        RoundTrip("cancel", Msg::CancleSaleBoardReq{3}),
        RoundTrip("cancel answer", Msg::CancleSaleBoardAns{12}),
        RoundTrip("modify", Msg::ModificationSaleBoardReq{3, u"new", u"words"}),
        RoundTrip("modify answer", Msg::ModificationSaleBoardAns{}),
    });

    // Only the board carries the writers' names.
    const Msg::SaleBoardEntry post{1, 2, 3, u"T", u"D", u"Bea"};
    const std::vector<std::uint8_t> own = Encode(Msg::LoadSaleBoardListAns{0, {post}, 0, 1});
    const std::vector<std::uint8_t> board = Encode(Msg::LoadSaleBoardListAns{Msg::kSaleBoardOthers, {post}, 0, 1});
    // Four bytes of list value, four of count, the post without its writer and two closing bytes:
    // 4 + 4 + 24 + 2 = 34.
    EXPECT_EQ(own.size(), 4 + 4 + Msg::SaleBoardEntryWireSize(post, false) + 2);
    // The name "Bea" adds 8 bytes, two for each of its three units and two more, so the board
    // answer takes 42.
    EXPECT_EQ(board.size(), own.size() + 8);
    // In order: the 8-byte id, two 4-byte numbers, the one-unit title and description at 4 bytes
    // each, and the writer at 8, making 32.
    EXPECT_EQ(Msg::SaleBoardEntryWireSize(post, true), 8 + 4 + 4 + 4 + 4 + 8u);
}

} // namespace
} // namespace Lumra
